// Looks at the running vell window from another process, as a user's tools
// would, and checks it against the layout it is meant to have:
//   vell-window-probe layout DPI      each control's rectangle, class,
//                                     caption and tab order, the form's
//                                     frame, caption and dots per inch
//   vell-window-probe client          prints the client area on the screen:
//                                     X Y WIDTH HEIGHT, in device pixels
//   vell-window-probe position        prints the upper slider's position
//   vell-window-probe shows SHOT WORK...
//                                     whether the screenshot SHOT of the
//                                     client area is one of the pictures
//                                     WORK stretched over it by the
//                                     project's nearest-pixel rule, outside
//                                     the controls; prints which one
//   vell-window-probe errorbox TEXT   waits for the error box, checks its
//                                     title, icon, text and one button,
//                                     then presses OK
// Each check prints a line; the last line says how many passed and failed.
#include "app/FormLayout.h"
#include "picture/Rastrum.h"
#include "platform/graphics/Stretch.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Check adds to these two counts and Finish turns them into the exit status, so each mode has to
// report through Check for its result to count.
int passed = 0;
int failed = 0;

// A failed check is printed and counted but does not stop the run, so one run lists every mismatch
// it reaches. A caller that cannot go on after a failure returns Finish() itself.
void Check(bool ok, const std::string& what)
{
    (ok ? passed : failed)++;
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
}

int Finish()
{
    std::printf("%d passed, %d failed\n", passed, failed);
    // At least one check must have passed, so a run that ends with 0 passed and 0 failed gives 1
    // rather than success.
    return failed == 0 && passed > 0 ? 0 : 1;
}

std::string Narrow(const std::wstring& text)
{
    // The first call has no buffer and only measures. The length is passed explicitly, so no
    // terminator is counted or stored; empty text measures 0 and gives an empty string.
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(), length, nullptr, nullptr);
    return narrow;
}

// WM_GETTEXT, which the system carries across processes.
std::string Text(HWND window)
{
    // The 256 includes the terminator, so at most 255 characters come back. The zero fill makes a
    // window that gives no answer read as empty text.
    wchar_t text[256] = {};
    ::SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return Narrow(text);
}

std::string ClassName(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return Narrow(name);
}

HWND Wait(const wchar_t* className, const wchar_t* caption)
{
    // 200 tries with 50 ms between them wait about ten seconds, which lets the probe start before
    // the window is up.
    for (int i = 0; i < 200; ++i) {
        // A window that exists but is still hidden does not count as found, so the wait goes on
        // until it is shown.
        if (HWND found = ::FindWindowW(className, caption); found && ::IsWindowVisible(found))
            return found;
        ::Sleep(50);
    }
    return nullptr;
}

HWND Form()
{
    // Callers never see a null form: without a window this ends the process with one failed check
    // and the tally.
    HWND form = Wait(L"TForm", L"Form_vell");
    if (!form) {
        Check(false, "a visible window \"Form_vell\"");
        std::exit(Finish());
    }
    return form;
}

RECT InClient(HWND form, HWND child)
{
    // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points, its
    // corners, brings it into the form's client area, where the layout table and the screenshot's
    // pixels are counted.
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string Describe(const RECT& r)
{
    // Prints position and size rather than two corners: {200, 111, 657, 513} reads "200,111
    // 457x402".
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x"
           + std::to_string(r.bottom - r.top);
}

struct TControlRow {
    const char* Name;
    const char* Class;
    vell::layout::TBounds Bounds;
    const char* Caption; // a slider's is its accessible name
};

// The layout at 96 dots per inch, in tab order.
const TControlRow Layout[] = {
    {"button_blur", "Button", vell::layout::ButtonBlur, "Blur"},
    {"TrackBar1", "msctls_trackbar32", vell::layout::UpperSlider, "Leaf blend"},
    {"TrackBar3", "msctls_trackbar32", vell::layout::LowerSlider, "Tint fade"},
    {"CheckBox1", "Button", vell::layout::CheckBoxNoise, "Noise"},
    {"Button2", "Button", vell::layout::ButtonLight, "Light"},
};

int ScaledLength(int design, int dpi)
{
    // MulDiv rounds to the nearest whole number, halves upward for these lengths: 457 at 120 dots
    // per inch is 571.25 and gives 571, at 144 it is 685.5 and gives 686.
    return ::MulDiv(design, dpi, 96);
}

int CheckLayout(int dpi)
{
    const HWND form = Form();
    // Wine answers GetDpiForWindow for another process's window with 96;
    // the layout below shows the window's own.
    Check(::GetDpiForSystem() == static_cast<UINT>(dpi),
          "the screen has " + std::to_string(::GetDpiForSystem()) + " dots per inch, expected " + std::to_string(dpi));
    Check(Text(form) == "Form_vell", "caption \"Form_vell\"");
    RECT outer{};
    ::GetWindowRect(form, &outer);
    const vell::layout::TBounds& design = vell::layout::Form;
    const RECT expectedOuter{design.Left, design.Top, design.Left + ScaledLength(design.Width, dpi),
                             design.Top + ScaledLength(design.Height, dpi)};
    Check(::EqualRect(&outer, &expectedOuter), "outer frame " + Describe(outer) + ", expected " + Describe(expectedOuter));
    const LONG style = ::GetWindowLongW(form, GWL_STYLE);
    Check((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW, "sizeable, with system menu, minimise and maximise boxes");

    // The dialog manager's own walk from control to control.
    std::vector<HWND> chain;
    HWND first = ::GetNextDlgTabItem(form, nullptr, FALSE);
    for (HWND at = first; at && chain.size() < 10;) {
        chain.push_back(at);
        at = ::GetNextDlgTabItem(form, at, FALSE);
        if (at == first)
            break;
    }
    Check(chain.size() == std::size(Layout), "five controls in the tab chain, found " + std::to_string(chain.size()));
    for (std::size_t i = 0; i < std::size(Layout) && i < chain.size(); ++i) {
        const TControlRow& row = Layout[i];
        const HWND control = chain[i];
        const RECT r = InClient(form, control);
        // Each edge scaled and rounded on its own, so that edges that meet
        // at 96 dots per inch meet at every scale.
        const vell::layout::TBounds& b = row.Bounds;
        const RECT expected{ScaledLength(b.Left, dpi), ScaledLength(b.Top, dpi), ScaledLength(b.Left + b.Width, dpi),
                            ScaledLength(b.Top + b.Height, dpi)};
        const std::string name = std::string(row.Name) + " (tab order " + std::to_string(i) + ")";
        Check(ClassName(control) == row.Class, name + " is a " + row.Class + ": " + ClassName(control));
        Check(::EqualRect(&r, &expected), name + " at " + Describe(r) + ", expected " + Describe(expected));
        Check(Text(control) == row.Caption, name + " reads \"" + Text(control) + "\", expected \"" + row.Caption + "\"");
    }
    if (chain.size() == std::size(Layout)) {
        // The sliders meet: no line of picture between them, no overlap.
        const RECT upper = InClient(form, chain[1]);
        const RECT lower = InClient(form, chain[2]);
        Check(upper.bottom == lower.top, "TrackBar1 ends at " + std::to_string(upper.bottom) + ", TrackBar3 starts at "
                                             + std::to_string(lower.top));
    }
    for (std::size_t i = 1; i <= 2 && i < chain.size(); ++i) {
        const HWND bar = chain[i];
        const LONG barStyle = ::GetWindowLongW(bar, GWL_STYLE);
        const std::string name = Layout[i].Name;
        Check(::SendMessageW(bar, TBM_GETRANGEMIN, 0, 0) == 0 && ::SendMessageW(bar, TBM_GETRANGEMAX, 0, 0) == 100,
              name + " runs from 0 to 100");
        Check(::SendMessageW(bar, TBM_GETPOS, 0, 0) == (i == 1 ? 0 : 100), name + " stands at " + (i == 1 ? "0" : "100"));
        Check(::SendMessageW(bar, TBM_GETLINESIZE, 0, 0) == 1 && ::SendMessageW(bar, TBM_GETPAGESIZE, 0, 0) == 2,
              name + " moves by 1 a line and 2 a page");
        // Every value but the two ends, which the control always marks.
        Check(::SendMessageW(bar, TBM_GETNUMTICS, 0, 0) == 101, name + " has a tick at every value: "
              + std::to_string(::SendMessageW(bar, TBM_GETNUMTICS, 0, 0)));
        Check((barStyle & (TBS_VERT | TBS_TOP | TBS_BOTH | TBS_NOTICKS)) == 0 && (barStyle & TBS_AUTOTICKS),
              name + " is horizontal with its ticks below");
        Check(!(barStyle & TBS_ENABLESELRANGE), name + " shows no selection range");
    }
    if (chain.size() == std::size(Layout)) {
        const HWND box = chain[3];
        Check((::GetWindowLongW(box, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX, "CheckBox1 is a two-state check box");
        Check(::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_UNCHECKED, "CheckBox1 is unticked");
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(form, nullptr), &thread);
        Check(thread.hwndFocus == chain[0], "the focus is on button_blur");
    }
    return Finish();
}

// Makes no checks and prints no tally, so on success the output is just the four numbers for a
// script to read.
int PrintClient()
{
    const HWND form = Form();
    RECT client{};
    ::GetClientRect(form, &client);
    POINT origin{0, 0};
    ::ClientToScreen(form, &origin);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    return 0;
}

// How many pixels of the shot outside the controls differ from the
// picture stretched over the client area.
long Differing(const vell::TRastrum& shot, const vell::TRastrum& work, const std::vector<RECT>& controls, long& compared)
{
    long differ = 0;
    // Counted afresh for each picture. It depends only on the shot and the controls, so each
    // picture compared with the same shot gives the same number.
    compared = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const POINT at{x, y};
            // A control covers the picture, so its pixels say nothing about the stretching.
            // PtInRect leaves out the right and bottom edges, as the rectangles do.
            bool onControl = false;
            for (const RECT& r : controls)
                onControl = onControl || ::PtInRect(&r, at);
            if (onControl)
                continue;
            vell::TPixel24 want, got;
            work.ReadPixel(vell::NearestSourceIndex(x, shot.Width(), work.Width()),
                           vell::NearestSourceIndex(y, shot.Height(), work.Height()), want);
            shot.ReadPixel(x, y, got);
            ++compared;
            // The match is exact, with no tolerance, and a pixel that differs in several colours
            // counts once.
            if (want.Blue != got.Blue || want.Green != got.Green || want.Red != got.Red)
                ++differ;
        }
    return differ;
}

int PrintPosition()
{
    const HWND form = Form();
    // The inner call finds the first tab stop, button_blur in the layout, and the outer one the
    // stop after it, TrackBar1.
    const HWND upper = ::GetNextDlgTabItem(form, ::GetNextDlgTabItem(form, nullptr, FALSE), FALSE);
    std::printf("%ld\n", static_cast<long>(::SendMessageW(upper, TBM_GETPOS, 0, 0)));
    return 0;
}

int CheckShows(const char* shotFile, const std::vector<const char*>& workFiles)
{
    const HWND form = Form();
    RECT client{};
    ::GetClientRect(form, &client);
    vell::TRastrum shot;
    shot.LoadFromFile(shotFile);
    // Shot and pictures are both brought to 24 bits, the form in which Differing compares them.
    shot.SetPixelFormat(vell::TPixelFormat::pf24bit);
    Check(shot.Width() == client.right && shot.Height() == client.bottom,
          "the screenshot is the client area, " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    // The comparison takes shot pixels as client coordinates, so with another size its result
    // would mean nothing.
    if (shot.Width() != client.right || shot.Height() != client.bottom)
        return Finish();
    std::vector<RECT> controls;
    // Walks the form's direct children, whether or not they are tab stops.
    for (HWND child = ::GetWindow(form, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        controls.push_back(InClient(form, child));
    // -1 stands for no picture compared yet. The loop stops at the first exact match, so later
    // files are then not even loaded.
    long fewest = -1, compared = 0;
    std::size_t best = 0;
    for (std::size_t i = 0; i < workFiles.size() && fewest != 0; ++i) {
        vell::TRastrum work;
        work.LoadFromFile(workFiles[i]);
        work.SetPixelFormat(vell::TPixelFormat::pf24bit);
        const long differ = Differing(shot, work, controls, compared);
        // Strictly fewer, so a tie keeps the earlier file: counts of 40, 12 and 12 leave best at
        // 1. Without an exact match, the failure line names this closest picture.
        if (fewest < 0 || differ < fewest) {
            fewest = differ;
            best = i;
        }
    }
    Check(fewest == 0, std::to_string(compared) + " pixels outside the controls compared, " + std::to_string(fewest)
                           + " differ from " + workFiles[best] + " stretched");
    // The number is the picture's place among the WORK arguments, counted from 0.
    if (fewest == 0)
        std::printf("match: %zu\n", best);
    return Finish();
}

// OK is pressed whether or not the checks passed, so the box does not stay open after a mismatch.
// The press is posted, not sent, so the probe does not wait for the program to handle it.
int CheckErrorBox(const std::string& text)
{
    // The system's message box class.
    const HWND box = Wait(L"#32770", L"vell");
    Check(box != nullptr, "an error box titled \"vell\"");
    if (!box)
        return Finish();
    std::string shown;
    int buttons = 0;
    bool icon = false;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const std::string kind = ClassName(child);
        const LONG style = ::GetWindowLongW(child, GWL_STYLE);
        // The icon and the message are both of class Static; the style's type bits tell the icon
        // apart, and the other one is known by having text.
        if (kind == "Button")
            ++buttons;
        else if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON)
            icon = true;
        else if (kind == "Static" && !Text(child).empty())
            shown = Text(child);
    }
    Check(shown == text, "the error box says \"" + shown + "\"");
    Check(icon, "with an icon");
    Check(buttons == 1 && Text(::GetDlgItem(box, IDOK)) == "OK", "and one button, OK");
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
    return Finish();
}

// Maximises or restores the window, or gives it an outer size, as the
// frame's buttons and a drag of its corner do, and waits until it has
// painted.
int ChangeSize(const std::vector<const char*>& how)
{
    const HWND form = Form();
    const std::string what = how[0];
    if (what == "maximise")
        ::ShowWindow(form, SW_MAXIMIZE);
    else if (what == "restore")
        ::ShowWindow(form, SW_RESTORE);
    else if (how.size() == 2)
        ::SetWindowPos(form, nullptr, 0, 0, std::atoi(how[0]), std::atoi(how[1]),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        return 2;
    ::UpdateWindow(form);
    ::Sleep(300);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Device pixels, as the window itself sees them.
    ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "layout" && argc == 3)
            return CheckLayout(std::atoi(argv[2]));
        if (mode == "client" && argc == 2)
            return PrintClient();
        if (mode == "position" && argc == 2)
            return PrintPosition();
        if (mode == "shows" && argc >= 4)
            return CheckShows(argv[2], std::vector<const char*>(argv + 3, argv + argc));
        if (mode == "errorbox" && argc == 3)
            return CheckErrorBox(argv[2]);
        if (mode == "size" && (argc == 3 || argc == 4))
            return ChangeSize(std::vector<const char*>(argv + 2, argv + argc));
    } catch (const std::exception& e) {
        Check(false, e.what());
        return Finish();
    }
    std::fprintf(stderr, "usage: vell-window-probe layout DPI | client | position | shows SHOT WORK... | errorbox TEXT | size maximise|restore|WIDTH HEIGHT\n");
    return 2;
}
