/*
 * Reads a PNG from memory with libpng and hands back its header codes and, for 8-bit RGB without
 * interlacing, its pixels. DecodePng owns libpng's structs and the result, and ReadPng makes the
 * calls in the order libpng needs. libpng pulls its bytes through ReadFromMemory, which moves the
 * position in the shared TPngReadState. An error raised on the way jumps back into ReadPng and
 * ends up as Failed.
 */
#include "tools/PngDecoder.h"

#include <png.h>

#include <algorithm>

namespace vell::test {

namespace {

struct TPngReadState {
    const std::vector<std::uint8_t>* File;
    std::size_t At;
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto& state = *static_cast<TPngReadState*>(png_get_io_ptr(png));
    // Compared by subtraction, so a huge length cannot wrap: with 100 bytes and At at 90, a length
    // of 11 is an error. png_error does not return.
    if (length > state.File->size() - state.At)
        png_error(png, "the file ends early");
    std::copy_n(state.File->data() + state.At, length, data);
    state.At += length;
}

// libpng jumps back here on an error, so nothing here has a destructor to
// skip: the buffers belong to the caller.
bool ReadPng(png_structp png, png_infop info, TPngReadState& state, TDecodedPng& decoded)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // The result may be wider or taller than libpng reads by default.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_read_fn(png, &state, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    png_get_IHDR(png, info, &width, &height, &decoded.BitDepth, &decoded.ColourType, &decoded.Interlace, nullptr,
                 nullptr);
    // Any other format still counts as read, but only its three header codes are kept: Width and
    // Height stay 0 and Rgb empty.
    if (decoded.BitDepth != 8 || decoded.ColourType != PNG_COLOR_TYPE_RGB || decoded.Interlace != PNG_INTERLACE_NONE)
        return true;
    decoded.Width = width;
    decoded.Height = height;
    decoded.Rgb.resize(std::size_t{width} * 3 * height);
    for (png_uint_32 y = 0; y < height; ++y)
        png_read_row(png, decoded.Rgb.data() + std::size_t{y} * width * 3, nullptr);
    png_read_end(png, nullptr);
    return true;
}

static_assert(PngColourRgb == PNG_COLOR_TYPE_RGB && PngNotInterlaced == PNG_INTERLACE_NONE);

} // namespace

TDecodedPng DecodePng(const std::vector<std::uint8_t>& file)
{
    TDecodedPng decoded;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    TPngReadState state{&file, 0};
    decoded.Failed = !ReadPng(png, info, state, decoded);
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

} // namespace vell::test
