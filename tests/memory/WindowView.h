#pragma once

// What the window sweep needs of the toolkit under the window: its message
// loop run for a while, and what a window shows. One form per toolkit:
// qt/ (on Qt's offscreen platform), win32/.

#include "platform/ui/Form.h"

#include <cstdint>
#include <vector>

namespace vell::test {

void RunMessagesFor(int Milliseconds);

// The form's client area as 0x00RRGGBB, row by row from the top.
struct TWindowPixels {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint32_t> Pixels;
    friend bool operator==(const TWindowPixels&, const TWindowPixels&) = default;
};
TWindowPixels WindowPixels(const TForm& Form);

} // namespace vell::test
