#include "memory/WindowView.h"

#include "platform/ui/win32/Native.h"

namespace vell::test {

void RunMessagesFor(int milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    do {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(1);
    } while (::GetTickCount64() < end);
}

TWindowPixels WindowPixels(const TForm& form)
{
    const HWND window = Handle(form);
    // Painted now, whatever is still to be painted.
    ::UpdateWindow(window);
    RECT client{};
    ::GetClientRect(window, &client);
    TWindowPixels shown{client.right, client.bottom, {}};
    shown.Pixels.resize(static_cast<std::size_t>(shown.Width) * static_cast<std::size_t>(shown.Height));
    const HDC screen = ::GetDC(window);
    const HDC memory = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, shown.Width, shown.Height);
    const HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, shown.Width, shown.Height, screen, 0, 0, SRCCOPY);
    ::SelectObject(memory, previous);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shown.Width;
    info.bmiHeader.biHeight = -shown.Height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(shown.Height), shown.Pixels.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, screen);
    for (std::uint32_t& pixel : shown.Pixels)
        pixel &= 0xFFFFFFu;
    return shown;
}

} // namespace vell::test
