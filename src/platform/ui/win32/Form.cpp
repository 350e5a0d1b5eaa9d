#include "platform/ui/Form.h"

#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/win32/FormCanvas.h"
#include "platform/ui/win32/Native.h"

#include <algorithm>

namespace vell {

namespace {

constexpr wchar_t FormClass[] = L"TForm";
constexpr UINT DesignDpi = 96;
// The icon the resource script gives the program.
constexpr WORD ProgramIcon = 1;

// 0x00BBGGRR as a 32-bit pixel's 0x00RRGGBB.
std::uint32_t Pixel(TColor color)
{
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

} // namespace

class TForm::TNative {
public:
    explicit TNative(TForm& form);
    ~TNative();
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;

    HWND Handle = nullptr;
    UINT Dpi = DesignDpi;
    HFONT Font = nullptr;
    HBRUSH Background = nullptr;
    // The outer bounds as laid out for 96 dots per inch.
    RECT Design{0, 0, 0, 0};
    // The control that had the focus when the window was last deactivated.
    HWND LastFocus = nullptr;

    void MakeFont();
    void MakeBackground();
    void ApplyBounds();
    void Activate();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void PressFocusedButton();
    void ChangeDpi(UINT dpi, const RECT& suggested);

    TForm& FForm;
};

namespace {

void RegisterFormClass(WNDPROC windowProc)
{
    static const bool registered = [windowProc] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProc;
        // A size change repaints the whole client area, so that the picture
        // is drawn whole at the new size, never left cropped or in layers.
        windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hIcon = static_cast<HICON>(::LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(ProgramIcon),
                                                             IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
        windowClass.hIconSm = static_cast<HICON>(
            ::LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(ProgramIcon), IMAGE_ICON,
                         ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
        windowClass.lpszClassName = FormClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

} // namespace

LRESULT CALLBACK TForm::TNative::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* native = static_cast<TNative*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        native->Handle = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native));
    }
    auto* native = reinterpret_cast<TNative*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!native)
        return ::DefWindowProcW(window, message, wParam, lParam);
    // Nothing may unwind through the system's frames.
    try {
        return native->Dispatch(message, wParam, lParam);
    } catch (...) {
        Application->HandleException(&native->FForm);
        return 0;
    }
}

TForm::TNative::TNative(TForm& form) : FForm(form)
{
    RegisterFormClass(WindowProc);
    ::CreateWindowExW(0, FormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    if (!Handle)
        throw EOutOfResources(messages::WindowCreation, TFault::Window);
    Dpi = ::GetDpiForWindow(Handle);
    if (Dpi == 0)
        Dpi = DesignDpi;
}

TForm::TNative::~TNative()
{
    ::SetWindowLongPtrW(Handle, GWLP_USERDATA, 0);
    ::DestroyWindow(Handle);
    if (Font)
        ::DeleteObject(Font);
    if (Background)
        ::DeleteObject(Background);
}

void TForm::TNative::MakeFont()
{
    const TFont& font = FForm.FFont;
    const HFONT made = ::CreateFontW(::MulDiv(font.Height, static_cast<int>(Dpi), DesignDpi), 0, 0, 0, FW_NORMAL,
                                     FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, os::WideFromUtf8(font.Name).c_str());
    if (!made)
        return;
    for (const auto& component : FForm.FComponents)
        if (auto* control = dynamic_cast<TControl*>(component.get()))
            ::SendMessageW(vell::Handle(*control), WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    if (Font)
        ::DeleteObject(Font);
    Font = made;
}

void TForm::TNative::MakeBackground()
{
    if (Background)
        ::DeleteObject(Background);
    Background = ::CreateSolidBrush(FForm.FColor);
    ::InvalidateRect(Handle, nullptr, TRUE);
}

// The position stays where it was laid out; the size scales with the dots
// per inch, as the controls and the font do.
void TForm::TNative::ApplyBounds()
{
    ::SetWindowPos(Handle, nullptr, Design.left, Design.top, ::MulDiv(Design.right - Design.left, Dpi, DesignDpi),
                   ::MulDiv(Design.bottom - Design.top, Dpi, DesignDpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TForm::TNative::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND: {
        // Before a paint the system asks for the form's colour; controls
        // drawing their parent's background behind them ask the same.
        RECT area;
        ::GetClipBox(reinterpret_cast<HDC>(wParam), &area);
        ::FillRect(reinterpret_cast<HDC>(wParam), &area, Background);
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // A check box and a track bar have no face: around them they show
        // the form's colour.
        ::SetBkColor(reinterpret_cast<HDC>(wParam), FForm.FColor);
        return reinterpret_cast<LRESULT>(Background);
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (auto* control = TControl::TNative::Of(reinterpret_cast<HWND>(lParam)); control && control->OnScroll) {
            control->OnScroll();
            return 0;
        }
        break;
    case WM_COMMAND:
        if (auto* control = TControl::TNative::Of(reinterpret_cast<HWND>(lParam)); control && control->OnCommand) {
            control->OnCommand(HIWORD(wParam));
            return 0;
        }
        // Return or the keypad's Enter, as the dialog manager reports them.
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
            PressFocusedButton();
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = ::GetFocus();
            if (focus && ::IsChild(Handle, focus))
                LastFocus = focus;
        } else {
            Activate();
        }
        return 0;
    case WM_SHOWWINDOW:
        if (!wParam && FForm.FCanvas)
            FForm.FCanvas->DropPendingCopies();
        break;
    case WM_CLOSE: {
        bool accept = true;
        FForm.DoClose(accept);
        if (accept)
            ::ShowWindow(Handle, SW_HIDE);
        return 0;
    }
    case WM_DPICHANGED:
        ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(Handle, message, wParam, lParam);
}

void TForm::TNative::Paint()
{
    TRegion update;
    ::GetUpdateRgn(Handle, update.Handle(), FALSE);
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(Handle, &paint);
    const TRect area = Rect(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
    FForm.FCanvas->PaintEvent(dc, update, area, Pixel(FForm.FColor), [this] { CallEvent(FForm.OnPaint, &FForm); });
    ::EndPaint(Handle, &paint);
}

// The focus goes back where it was, or to the first control in tab order.
void TForm::TNative::Activate()
{
    if (LastFocus && ::IsWindow(LastFocus) && ::IsChild(Handle, LastFocus)) {
        ::SetFocus(LastFocus);
        return;
    }
    for (TControl* control : FForm.TabChain()) {
        const HWND child = vell::Handle(*control);
        if (::IsWindowVisible(child) && ::IsWindowEnabled(child) && (::GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)) {
            ::SetFocus(child);
            return;
        }
    }
}

// As on the desktop elsewhere: Return and Enter press the focused button,
// unless Shift or Ctrl is held (Alt makes them system keys, which never
// come here).
void TForm::TNative::PressFocusedButton()
{
    if (::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0)
        return;
    const HWND focus = ::GetFocus();
    if (!focus || !::IsChild(Handle, focus))
        return;
    const LRESULT code = ::SendMessageW(focus, WM_GETDLGCODE, 0, 0);
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        ::SendMessageW(focus, BM_CLICK, 0, 0);
}

// Another monitor's dots per inch: the layout and the font scale, and the
// window takes the rectangle the system suggests.
void TForm::TNative::ChangeDpi(UINT dpi, const RECT& suggested)
{
    Dpi = dpi;
    MakeFont();
    for (const auto& component : FForm.FComponents)
        if (auto* control = dynamic_cast<TControl*>(component.get())) {
            const RECT& design = control->Native().Design;
            control->SetBounds(design.left, design.top, design.right - design.left, design.bottom - design.top);
        }
    ::SetWindowPos(Handle, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND Handle(const TForm& Form) noexcept
{
    return Form.Native().Handle;
}

UINT Dpi(const TForm& Form) noexcept
{
    return Form.Native().Dpi;
}

int Scaled(const TForm& Form, int Design) noexcept
{
    return ::MulDiv(Design, static_cast<int>(Form.Native().Dpi), DesignDpi);
}

HFONT FontHandle(const TForm& Form) noexcept
{
    return Form.Native().Font;
}

TForm::TForm() : FNative(std::make_unique<TNative>(*this)), FCanvas(std::make_unique<TFormCanvas>(FNative->Handle))
{
    SetColor(FColor);
    SetFont(FFont);
}

TForm::~TForm()
{
    // Controls first: each destroys its own window, a child of ours.
    while (!FComponents.empty())
        FComponents.pop_back();
}

namespace {

RECT WindowBounds(HWND window)
{
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    return bounds;
}

} // namespace

int TForm::Left() const { return WindowBounds(FNative->Handle).left; }
int TForm::Top() const { return WindowBounds(FNative->Handle).top; }
int TForm::Width() const
{
    const RECT r = WindowBounds(FNative->Handle);
    return r.right - r.left;
}
int TForm::Height() const
{
    const RECT r = WindowBounds(FNative->Handle);
    return r.bottom - r.top;
}

void TForm::SetBounds(int Left, int Top, int Width, int Height)
{
    FNative->Design = RECT{Left, Top, Left + Width, Top + Height};
    FNative->ApplyBounds();
}

int TForm::ClientWidth() const
{
    RECT client{};
    ::GetClientRect(FNative->Handle, &client);
    return client.right;
}

int TForm::ClientHeight() const
{
    RECT client{};
    ::GetClientRect(FNative->Handle, &client);
    return client.bottom;
}

std::string TForm::Caption() const
{
    return WindowText(FNative->Handle);
}

void TForm::SetCaption(const std::string& Value)
{
    ::SetWindowTextW(FNative->Handle, os::WideFromUtf8(Value).c_str());
}

void TForm::SetColor(TColor Value)
{
    FColor = Value;
    FNative->MakeBackground();
}

void TForm::SetFont(const TFont& Value)
{
    FFont = Value;
    FNative->MakeFont();
}

std::string TForm::FontFamily() const
{
    const HDC dc = ::GetDC(FNative->Handle);
    const HGDIOBJ previous = ::SelectObject(dc, FNative->Font);
    wchar_t face[LF_FACESIZE] = {};
    const int length = ::GetTextFaceW(dc, LF_FACESIZE, face);
    ::SelectObject(dc, previous);
    ::ReleaseDC(FNative->Handle, dc);
    return os::Utf8FromWide(std::wstring_view(face, length > 0 ? static_cast<std::size_t>(length - 1) : 0));
}

// The client area is the picture, under the controls; the window itself
// keeps its caption as its name.
void TForm::SetAccessiblePicture(const std::string& Name, const std::string& Description)
{
    SetAccessibleText(FNative->Handle, TAccessibleText::Name, Name);
    SetAccessibleText(FNative->Handle, TAccessibleText::Description, Description);
}

TCanvas* TForm::Canvas()
{
    return FCanvas.get();
}

void TForm::Show()
{
    // The main window honours how the program was started (a shortcut set
    // to open minimised, say).
    ::ShowWindow(FNative->Handle, Application->MainForm() == this ? SW_SHOWDEFAULT : SW_SHOWNORMAL);
    ::SetForegroundWindow(FNative->Handle);
    ::UpdateWindow(FNative->Handle);
    // The first control in tab order takes the focus, as on activation.
    if (!ActiveControl())
        FNative->Activate();
}

void TForm::Close()
{
    ::SendMessageW(FNative->Handle, WM_CLOSE, 0, 0);
}

bool TForm::Visible() const
{
    return ::IsWindowVisible(FNative->Handle) != FALSE;
}

void TForm::UpdateTabChain()
{
    // The dialog manager moves the focus through the controls in their
    // order among the window's children.
    HWND after = HWND_TOP;
    for (TControl* control : TabChain()) {
        ::SetWindowPos(vell::Handle(*control), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = vell::Handle(*control);
    }
}

TControl* TForm::ActiveControl() const
{
    HWND focus = ::GetFocus();
    while (focus && ::GetParent(focus) != FNative->Handle)
        focus = ::GetParent(focus);
    if (!focus)
        return nullptr;
    for (const auto& component : FComponents)
        if (auto* control = dynamic_cast<TControl*>(component.get()); control && vell::Handle(*control) == focus)
            return control;
    return nullptr;
}

} // namespace vell
