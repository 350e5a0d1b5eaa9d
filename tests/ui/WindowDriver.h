#pragma once

// What the window behaviour tests need of a backend beyond the window
// layer's own types: running its message loop and reading the screen.
// One file per backend: qt/WindowDriver.cpp, win32/WindowDriver.cpp.

#include <cstdint>
#include <vector>

namespace vell {
class TForm;
}

namespace vell::test {

// Runs the message loop for about this long.
void RunLoopFor(int Milliseconds);

// The form's client area as it is on the screen, in device pixels,
// 0x00RRGGBB, rows top-down; Width and Height get its size.
std::vector<std::uint32_t> ClientOnScreen(TForm& Form, std::int32_t& Width, std::int32_t& Height);

} // namespace vell::test
