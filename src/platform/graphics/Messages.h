/*
 * Holds the fixed texts as compile-time views of string literals, which stay valid for the whole
 * run.
 */
#pragma once

#include <string_view>

// Every text the platform layer shows a user, in one place.
namespace vell::messages {

// FillMessage puts the file name where "%s" stands; it fills one place, so a second would reach
// the user as written.
inline constexpr std::string_view FOpenError = "Cannot open file %s";
// Shared by every EInvalidGraphic and by SetPixelFormat's refusal; the fault tells them apart.
inline constexpr std::string_view InvalidBitmap = "Bitmap image is not valid";
inline constexpr std::string_view ReadError = "Stream read error";
inline constexpr std::string_view WriteError = "Stream write error";
inline constexpr std::string_view FCreateError = "Cannot create file %s";
inline constexpr std::string_view CannotWrite = "Cannot write file %s";
inline constexpr std::string_view CannotCreateFolder = "Cannot create folder %s";
// For rows below 0 or from Height on, except row 0 of an empty picture, which yields null.
inline constexpr std::string_view ScanLineRange = "Scan line index out of range";
inline constexpr std::string_view BitmapTooLarge = "Bitmap image is too large";
inline constexpr std::string_view OutOfTimers = "Not enough timers available";
inline constexpr std::string_view WindowCreation = "Error creating window";
inline constexpr std::string_view OutOfMemory = "Out of memory";
inline constexpr std::string_view UnknownFailure = "Unknown exception";
inline constexpr std::string_view NoDisplay =
    "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); vell-replay needs none";

} // namespace vell::messages
