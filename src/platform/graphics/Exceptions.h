#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace vell {

// Why an exception was raised: which check refused a file or a store, or
// which operation failed. Users read the fixed message; tests and tools can
// tell the reasons apart.
enum class TFault {
    None,
    FileOpen,
    FileCreate,
    Truncated,        // the data ends before what the header announces
    Signature,        // no "BM" at the start
    HeaderSize,       // an info-header size no BMP version has
    Dimensions,       // width or height zero, negative or absurd, or no pixels
    Planes,
    BitCount,
    Compression,      // unknown, or not valid for the bit count
    Palette,          // colour count impossible for the depth or the file
    Masks,            // bit-field masks overlapping, not contiguous or past the depth
    PixelOffset,      // pixel data offset outside the file
    RleData,          // RLE stream malformed
    TooLarge,         // a store past the addressing limit, a file past 32-bit sizes
    RowLayout,        // a store's rows not packed as a BMP's: stride or size off
    ScanLineIndex,    // a row asked for outside the picture
    Write,            // writing a file out failed
    Timer,            // no timer to be had
    Window,           // no window to be had
};

// Base of every exception the platform layer raises. Message() is the text
// the error box shows.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message, TFault fault = TFault::None)
        : std::runtime_error(message), FFault(fault) {}
    std::string Message() const { return what(); }
    TFault Fault() const noexcept { return FFault; }

    // The file being read when it was raised, where a loader of several
    // files records it; the message stays the system's own.
    const std::string& FileName() const noexcept { return FFileName; }
    void SetFileName(std::string fileName) { FFileName = std::move(fileName); }

private:
    TFault FFault;
    std::string FFileName;
};

// Fills the one "%s" of a fixed text.
std::string FillMessage(std::string_view pattern, std::string_view argument);

class EFOpenError : public Exception {
public:
    explicit EFOpenError(std::string_view fileName);
};

class EFCreateError : public Exception {
public:
    explicit EFCreateError(std::string_view fileName);
};

class EReadError : public Exception {
public:
    explicit EReadError(TFault fault = TFault::Truncated);
};

class EWriteError : public Exception {
public:
    explicit EWriteError(TFault fault = TFault::Write);
};

class EInvalidGraphic : public Exception {
public:
    explicit EInvalidGraphic(TFault fault);
};

// A picture whose store our 32-bit row addressing could not reach.
class EBitmapTooLarge : public Exception {
public:
    EBitmapTooLarge();
};

class EInvalidGraphicOperation : public Exception {
public:
    explicit EInvalidGraphicOperation(std::string_view message, TFault fault);
};

// A failed allocation, as the error box and the tools report it.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory();
};

class EOutOfResources : public Exception {
public:
    explicit EOutOfResources(std::string_view message, TFault fault);
};

} // namespace vell
