#include "ui/WindowDriver.h"

#include "platform/ui/Form.h"
#include "platform/ui/win32/Native.h"

#include <windows.h>

namespace vell::test {

void RunLoopFor(int Milliseconds)
{
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(Milliseconds);
    while (static_cast<LONG>(end - ::GetTickCount()) > 0) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(5);
    }
}

std::vector<std::uint32_t> ClientOnScreen(TForm& Form, std::int32_t& Width, std::int32_t& Height)
{
    const HWND window = Handle(Form);
    RECT client{};
    ::GetClientRect(window, &client);
    Width = client.right;
    Height = client.bottom;
    const HDC screen = ::GetDC(window);
    const HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = -Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP image = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = ::SelectObject(memory, image);
    ::BitBlt(memory, 0, 0, Width, Height, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> shown(pixels, pixels + static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
    ::SelectObject(memory, previous);
    ::DeleteObject(image);
    ::DeleteDC(memory);
    ::ReleaseDC(window, screen);
    for (std::uint32_t& pixel : shown)
        pixel &= 0xFFFFFFu;
    return shown;
}

} // namespace vell::test
