/*
 * Places a window by talking to the X server over Qt's own connection. It reads the window's size
 * hints, clears their step and base size, writes them back and then sends the geometry. That order
 * matters: a window manager still holding the steps could round the new size.
 */
#include "platform/ui/qt/X11Geometry.h"

#include <QWindow>

#if defined(VELL_WITH_XCB)
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#endif

namespace vell {

#if defined(VELL_WITH_XCB)

namespace {

// WM_SIZE_HINTS as ICCCM lays it out: 18 32-bit fields.
constexpr std::size_t HintFields = 18;
constexpr std::uint32_t ResizeIncrement = 1u << 6; // PResizeInc
constexpr std::uint32_t BaseSize = 1u << 8;        // PBaseSize
constexpr std::size_t IncrementAt = 9, BaseAt = 15;

} // namespace

bool SetX11ClientGeometry(QWindow& window, const QRect& client)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if there is none yet.
    const auto id = static_cast<xcb_window_t>(window.winId());

    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, HintFields);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // Stays zero where the property is missing or short; a zero flag word means no hint is set.
    std::array<std::uint32_t, HintFields> hints{};
    if (reply && reply->format == 32)
        std::memcpy(hints.data(), xcb_get_property_value(reply.get()),
                    std::min<std::size_t>(static_cast<std::size_t>(xcb_get_property_value_length(reply.get())),
                                          sizeof hints));
    // Only these two flags go; other hints, such as a minimum size, are written back as read.
    hints[0] &= ~(ResizeIncrement | BaseSize);
    hints[IncrementAt] = hints[IncrementAt + 1] = 0;
    hints[BaseAt] = hints[BaseAt + 1] = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        HintFields, hints.data());

    // Values must follow the mask's bits from lowest to highest. A negative x survives the cast:
    // -8 travels as 0xFFFFFFF8, which the server reads as signed.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(client.x()), static_cast<std::uint32_t>(client.y()),
                                    static_cast<std::uint32_t>(client.width()),
                                    static_cast<std::uint32_t>(client.height())};
    xcb_configure_window(connection, id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    // xcb buffers requests until a flush. True then means they were sent, not that the window
    // manager agreed.
    xcb_flush(connection);
    return true;
}

#else

// Built without libxcb: Qt's own sizing, to within one logical pixel.
bool SetX11ClientGeometry(QWindow& /*window*/, const QRect& /*client*/)
{
    return false;
}

#endif

} // namespace vell
