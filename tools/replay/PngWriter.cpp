#include "replay/PngWriter.h"

#include "platform/graphics/Exceptions.h"

#include <png.h>

#include <new>

namespace vell::replay {

namespace {

// libpng reports errors by longjmp, so nothing with a destructor may live
// between the setjmp and the calls that can fail; the bytes and the outcome
// travel through this plain record instead.
struct TPngSink {
    std::vector<std::uint8_t>* Bytes;
    bool OutOfMemory;
};

void OnError(png_structp png, png_const_charp /*message*/)
{
    png_longjmp(png, 1);
}

// A warning does not spoil the file, and the tool prints one line only.
void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto& sink = *static_cast<TPngSink*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        sink.Bytes->insert(sink.Bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    // Outside the handler: the jump must not leave an exception behind.
    if (!grown) {
        sink.OutOfMemory = true;
        png_error(png, "out of memory");
    }
}

void OnFlush(png_structp /*png*/) {}

// libpng's and zlib's memory, through operator new like the rest of the
// program's, and a refusal noted: libpng then reports it as any other
// error, whose text is not the reason a user is owed.
png_voidp OnAllocate(png_structp png, png_alloc_size_t size)
{
    void* const bytes = ::operator new(size, std::nothrow);
    if (!bytes)
        *static_cast<bool*>(png_get_mem_ptr(png)) = true;
    return bytes;
}

void OnFree(png_structp /*png*/, png_voidp bytes)
{
    ::operator delete(bytes);
}

// Returns false when libpng gave up.
bool WriteImage(png_structp png, png_infop info, const TPixelStore& store, TPngSink& sink)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // libpng refuses pictures over a million pixels wide or tall unless told
    // otherwise; PNG itself allows 2^31 - 1.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_write_fn(png, &sink, OnWrite, OnFlush);
    // zlib's level 3 with libpng's own filter choice: at 3840 × 2160 it takes
    // under a second where the default level takes two, for a file 16% larger.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(store.Width()), static_cast<png_uint_32>(store.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The store keeps each pixel as blue, green, red; libpng swaps them on
    // its own copy of the row.
    png_set_bgr(png);
    for (std::int32_t y = 0; y < store.Height(); ++y)
        png_write_row(png, store.Row(y));
    png_write_end(png, nullptr);
    return true;
}

// The encoder's two structures, freed together.
class TPngEncoder {
public:
    TPngEncoder()
        : FPng(png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning, &FOutOfMemory, OnAllocate,
                                         OnFree)),
          FInfo(FPng ? png_create_info_struct(FPng) : nullptr)
    {
        if (!FInfo) {
            png_destroy_write_struct(&FPng, nullptr);
            throw std::bad_alloc();
        }
    }
    TPngEncoder(const TPngEncoder&) = delete;
    TPngEncoder& operator=(const TPngEncoder&) = delete;
    ~TPngEncoder() { png_destroy_write_struct(&FPng, &FInfo); }

    png_structp Png() const noexcept { return FPng; }
    png_infop Info() const noexcept { return FInfo; }
    // Whether libpng or zlib was refused memory.
    bool OutOfMemory() const noexcept { return FOutOfMemory; }

private:
    bool FOutOfMemory = false; // before FPng, which points to it
    png_structp FPng;
    png_infop FInfo;
};

} // namespace

std::vector<std::uint8_t> EncodePng(const TPixelStore& store)
{
    if (store.Empty() || store.Data() == nullptr || store.BitsPerPixel() != 24)
        throw EWriteError();

    std::vector<std::uint8_t> bytes;
    TPngSink sink{&bytes, false};
    const TPngEncoder encoder;
    if (!WriteImage(encoder.Png(), encoder.Info(), store, sink)) {
        if (sink.OutOfMemory || encoder.OutOfMemory())
            throw std::bad_alloc();
        throw EWriteError();
    }
    return bytes;
}

} // namespace vell::replay
