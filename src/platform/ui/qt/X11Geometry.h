#pragma once

#include <QRect>

class QWindow;

namespace vell {

// Gives a top-level window on X11 exactly `client`, in device pixels. At a
// scale above 1 Qt asks the window manager to size the window in steps of
// one logical pixel, so a client of an odd number of device pixels is
// rounded away; this takes those steps out of the window's size hints
// first. Returns false where the window is not on X11, or the program was
// built without libxcb.
bool SetX11ClientGeometry(QWindow& window, const QRect& client);

} // namespace vell
