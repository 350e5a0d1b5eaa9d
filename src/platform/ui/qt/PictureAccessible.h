#pragma once

#include <string>

class QWidget;

namespace vell {

// Shows assistive technology the picture that fills a form's client area
// as a graphic of its own, the last child of the window, so that the
// window keeps its caption as its name.
void SetPictureAccessible(QWidget& form, const std::string& name, const std::string& description);

} // namespace vell
