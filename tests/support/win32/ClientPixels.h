#pragma once

// What a window's client area shows on the display, as 0x00RRGGBB row by
// row from the top. The window is raised above every other first: under
// Wine the tests share one display with the consoles that other tests
// open, and a read of the display takes whatever covers the window.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace vell::test {

inline std::vector<std::uint32_t> ClientPixels(HWND window, std::int32_t& width, std::int32_t& height)
{
    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Painted now, whatever is still to be painted.
    ::UpdateWindow(window);
    RECT client{};
    ::GetClientRect(window, &client);
    width = client.right;
    height = client.bottom;
    const HDC screen = ::GetDC(window);
    const HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP image = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = ::SelectObject(memory, image);
    ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> shown(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    ::SelectObject(memory, previous);
    ::DeleteObject(image);
    ::DeleteDC(memory);
    ::ReleaseDC(window, screen);
    for (std::uint32_t& pixel : shown)
        pixel &= 0xFFFFFFu;
    return shown;
}

} // namespace vell::test
