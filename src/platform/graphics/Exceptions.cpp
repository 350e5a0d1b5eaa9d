/*
 * Pairs each exception's text with its fault code and hands both to the base. The open and create
 * errors put a file name into their text through FillMessage, while EInvalidGraphicOperation and
 * EOutOfResources take the text from whoever throws.
 */
#include "Exceptions.h"

#include "Messages.h"

namespace vell {

std::string FillMessage(std::string_view pattern, std::string_view argument)
{
    std::string text(pattern);
    // Replaces the first "%s" only and never rescans, so a file name that itself holds "%s"
    // survives intact; a pattern without one comes back unchanged.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

EFOpenError::EFOpenError(std::string_view fileName)
    : Exception(FillMessage(messages::FOpenError, fileName), TFault::FileOpen) {}

EFCreateError::EFCreateError(std::string_view fileName)
    : Exception(FillMessage(messages::FCreateError, fileName), TFault::FileCreate) {}

EReadError::EReadError(TFault fault)
    : Exception(std::string(messages::ReadError), fault) {}

EWriteError::EWriteError(TFault fault)
    : Exception(std::string(messages::WriteError), fault) {}

EInvalidGraphic::EInvalidGraphic(TFault fault)
    : Exception(std::string(messages::InvalidBitmap), fault) {}

EBitmapTooLarge::EBitmapTooLarge()
    : Exception(std::string(messages::BitmapTooLarge), TFault::TooLarge) {}

// Passes no fault, so Fault() reads TFault::None.
EOutOfMemory::EOutOfMemory()
    : Exception(std::string(messages::OutOfMemory)) {}

EInvalidGraphicOperation::EInvalidGraphicOperation(std::string_view message, TFault fault)
    : Exception(std::string(message), fault) {}

EOutOfResources::EOutOfResources(std::string_view message, TFault fault)
    : Exception(std::string(message), fault) {}

} // namespace vell
