#include "platform/ui/Control.h"

#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "platform/ui/Form.h"
#include "platform/ui/win32/Native.h"

#include <initguid.h>

#include <oleacc.h>

namespace vell {

namespace {

constexpr wchar_t ControlProperty[] = L"vell.control";
// The annotation service's class, which MinGW's libraries do not carry.
constexpr CLSID AccPropServicesClass = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

// Control identifiers start above the dialog manager's own (IDOK, IDCANCEL...).
int NextControlId()
{
    static int next = 100;
    return next++;
}

} // namespace

void SetAccessibleText(HWND Window, TAccessibleText Which, const std::string& Value)
{
    IAccPropServices* services = nullptr;
    if (FAILED(::CoCreateInstance(AccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                  reinterpret_cast<void**>(&services))))
        return;
    const MSAAPROPID& property = Which == TAccessibleText::Name ? PROPID_ACC_NAME : PROPID_ACC_DESCRIPTION;
    (void)services->SetHwndPropStr(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                                   os::WideFromUtf8(Value).c_str());
    services->Release();
}

TControl::TNative::TNative(TForm& Owner, const wchar_t* ClassName, DWORD Style)
{
    // The form's window must exist already, being the parent. The control has no size until
    // SetBounds, and messages sent during creation find no property yet, so Of() gives null for
    // them.
    FHandle = ::CreateWindowExW(0, ClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | Style, 0, 0, 0, 0,
                                vell::Handle(Owner), reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())),
                                ::GetModuleHandleW(nullptr), nullptr);
    if (!FHandle)
        throw EOutOfResources(messages::WindowCreation, TFault::Window);
    ::SetPropW(FHandle, ControlProperty, this);
    ::SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(Owner)), FALSE);
}

// The property goes first, so messages sent while the window is being destroyed no longer lead to
// this object.
TControl::TNative::~TNative()
{
    ::RemovePropW(FHandle, ControlProperty);
    ::DestroyWindow(FHandle);
}

// Null for a null handle, as in a menu's WM_COMMAND, and for windows not made here.
TControl::TNative* TControl::TNative::Of(HWND Handle) noexcept
{
    return Handle ? static_cast<TNative*>(::GetPropW(Handle, ControlProperty)) : nullptr;
}

TControl::TControl(TForm& Owner, std::unique_ptr<TNative> Native) : FOwner(Owner), FNative(std::move(Native)) {}

// Defined where TNative is complete, as unique_ptr needs to delete it; this destroys the window
// too.
TControl::~TControl() = default;

namespace {

// Two points map as one rectangle: a screen left of 310 in a parent whose client area starts at
// 300 gives 10.
RECT BoundsInParent(HWND handle)
{
    RECT bounds{};
    ::GetWindowRect(handle, &bounds);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(handle), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

} // namespace

int TControl::Left() const { return BoundsInParent(FNative->Handle()).left; }
int TControl::Top() const { return BoundsInParent(FNative->Handle()).top; }
int TControl::Width() const
{
    const RECT r = BoundsInParent(FNative->Handle());
    return r.right - r.left;
}
int TControl::Height() const
{
    const RECT r = BoundsInParent(FNative->Handle());
    return r.bottom - r.top;
}

// Laid out for 96 dots per inch; each edge scales as the form's dots per
// inch do, now and when the window moves to another monitor. The edges are
// scaled and rounded, not the sizes, so that controls that meet at 96 dots
// per inch (the two sliders) meet at every scale, with no gap and no overlap.
void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    const RECT design{Left, Top, Left + Width, Top + Height};
    FNative->Design = design;
    const RECT edges{Scaled(FOwner, design.left), Scaled(FOwner, design.top), Scaled(FOwner, design.right),
                     Scaled(FOwner, design.bottom)};
    ::MoveWindow(FNative->Handle(), edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top, TRUE);
}

void TControl::SetTabOrder(int Value)
{
    FTabOrder = Value;
    // Restacks the form's controls at once, since the dialog manager follows their window order.
    FOwner.UpdateTabChain();
}

bool TControl::Focused() const
{
    return ::GetFocus() == FNative->Handle();
}

void TControl::SetFocus()
{
    ::SetFocus(FNative->Handle());
}

void TControl::SetAccessibleName(const std::string& Value)
{
    SetAccessibleText(FNative->Handle(), TAccessibleText::Name, Value);
    // A control without a caption of its own also carries the name as its
    // window text, where tools that read no annotations look.
    if (::GetWindowTextLengthW(FNative->Handle()) == 0)
        ::SetWindowTextW(FNative->Handle(), os::WideFromUtf8(Value).c_str());
}

void TControl::SetAccessibleDescription(const std::string& Value)
{
    SetAccessibleText(FNative->Handle(), TAccessibleText::Description, Value);
}

} // namespace vell
