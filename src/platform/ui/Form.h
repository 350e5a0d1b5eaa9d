#pragma once

#include "platform/graphics/Rect.h"
#include "platform/ui/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vell {

class TCanvas;
class TControl;
class TFormCanvas;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// A colour as 0x00BBGGRR.
using TColor = std::uint32_t;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlack = 0x000000;

// A negative Height is the height of the characters in pixels.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = -11;
};

// A top-level window. It owns its controls and timers and destroys them
// with itself. Left, Top, Width and Height are those of the outer frame;
// until the window manager has given the window a frame, the client area
// takes the outer size.
class TForm : public TComponent {
public:
    TForm();
    ~TForm() override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int Left, int Top, int Width, int Height);

    int ClientWidth() const;
    int ClientHeight() const;
    TRect ClientRect() const;

    std::string Caption() const;
    void SetCaption(const std::string& Value);

    TColor Color() const noexcept { return FColor; }
    void SetColor(TColor Value);

    const TFont& Font() const noexcept { return FFont; }
    // Falls back to the desktop's sans-serif face at the same pixel height
    // when the named face is not installed.
    void SetFont(const TFont& Value);
    // The face actually used.
    std::string FontFamily() const;

    // The picture in the client area, as assistive technology reads it:
    // a graphic inside the window, which keeps its caption as its name.
    // Set it before the form is first shown.
    void SetAccessiblePicture(const std::string& Name, const std::string& Description);

    // The client area's canvas.
    TCanvas* Canvas();

    void Show();
    // Asks the window to close: runs OnClose, and when the action is not
    // caNone hides it; closing the main form ends the application.
    void Close();
    bool Visible() const;

    // The control that has the focus, if any.
    TControl* ActiveControl() const;

    // Controls in their tab order.
    std::vector<TControl*> TabChain() const;
    void UpdateTabChain();

    TNotifyEvent OnCreate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;

    // The backend's native window (a Qt widget, a Win32 window).
    class TNative;
    TNative& Native() const noexcept { return *FNative; }

protected:
    // Creates a component owned by this form.
    template <class T>
    T* CreateComponent()
    {
        auto component = std::make_unique<T>(*this);
        T* created = component.get();
        FComponents.push_back(std::move(component));
        return created;
    }

private:
    friend class TApplication;
    void DoCreate();
    void DoClose(bool& accept);

    std::unique_ptr<TNative> FNative;
    std::unique_ptr<TFormCanvas> FCanvas;
    std::vector<std::unique_ptr<TComponent>> FComponents;
    TColor FColor = clWhite;
    TFont FFont;
};

} // namespace vell
