// The Win32 window in its own process: what it shows after a size change.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Stretch.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/win32/Native.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vell {
namespace {

// A 5 by 3 picture whose every pixel has its own colour.
std::unique_ptr<TBitmap> Pattern()
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(5, 3);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) {
            std::uint8_t* pixel = bitmap->ScanLine(y) + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(10 + x);
            pixel[1] = static_cast<std::uint8_t>(100 + y);
            pixel[2] = static_cast<std::uint8_t>(200 + x + y);
        }
    return bitmap;
}

void Pump(DWORD milliseconds)
{
    const DWORD end = ::GetTickCount() + milliseconds;
    while (static_cast<LONG>(end - ::GetTickCount()) > 0) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(5);
    }
}

// The client area as it is on the screen, 0x00RRGGBB, rows top-down.
std::vector<std::uint32_t> OnScreen(HWND window, std::int32_t width, std::int32_t height)
{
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
    std::vector<std::uint32_t> shown(pixels, pixels + static_cast<std::size_t>(width) * height);
    ::SelectObject(memory, previous);
    ::DeleteObject(image);
    ::DeleteDC(memory);
    ::ReleaseDC(window, screen);
    for (std::uint32_t& pixel : shown)
        pixel &= 0xFFFFFFu;
    return shown;
}

struct TSizeChange {
    const char* Name;
    int Show;               // ShowWindow's command, or 0
    int Width, Height;      // the outer size otherwise
};

const TSizeChange SizeChanges[] = {
    {"grown in both directions", 0, 420, 330},
    {"grown in width only", 0, 520, 330},
    {"shrunk", 0, 230, 170},
    {"maximised", SW_MAXIMIZE, 0, 0},
    {"restored", SW_RESTORE, 0, 0},
};

class FormSizeTest : public ::testing::TestWithParam<TSizeChange> {};

// The platform's default repaints only what a growth uncovers and nothing
// when the window shrinks; the window draws the whole picture at every size.
TEST_P(FormSizeTest, ASizeChangeShowsTheWholePictureAtTheNewSize)
{
    Application->Initialize();
    const auto picture = Pattern();
    TForm form;
    form.OnPaint = [&](TObject*) { form.Canvas()->CopyRect(form.ClientRect(), *picture->Canvas(), Rect(0, 0, 5, 3)); };
    form.SetBounds(40, 40, 300, 220);
    form.Show();
    Pump(300);
    const HWND window = Handle(form);
    const TSizeChange& change = GetParam();
    if (change.Show)
        ::ShowWindow(window, change.Show);
    else
        ::SetWindowPos(window, nullptr, 0, 0, change.Width, change.Height, SWP_NOMOVE | SWP_NOZORDER);
    if (change.Show == SW_RESTORE) {
        Pump(200);
        ::ShowWindow(window, SW_MAXIMIZE);
        Pump(200);
        ::ShowWindow(window, SW_RESTORE);
    }
    Pump(300);

    RECT client{};
    ::GetClientRect(window, &client);
    const std::int32_t width = client.right, height = client.bottom;
    ASSERT_GT(width, 0);
    const std::vector<std::uint32_t> shown = OnScreen(window, width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int32_t sx = NearestSourceIndex(x, width, 5), sy = NearestSourceIndex(y, height, 3);
            const std::uint32_t expected = (200u + sx + sy) << 16 | (100u + sy) << 8 | (10u + sx);
            ASSERT_EQ(shown[static_cast<std::size_t>(y) * width + x], expected)
                << "at " << x << "," << y << " of " << width << "x" << height;
        }
    form.Close();
    Pump(50);
}

INSTANTIATE_TEST_SUITE_P(Changes, FormSizeTest, ::testing::ValuesIn(SizeChanges),
                         [](const auto& row) {
                             std::string name = row.param.Name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace vell
