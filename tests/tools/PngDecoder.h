#pragma once

#include <cstdint>
#include <vector>

namespace vell::test {

// The codes of a PNG header's colour type and interlace method.
inline constexpr int PngColourRgb = 2;
inline constexpr int PngNotInterlaced = 0;

struct TDecodedPng {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    int BitDepth = 0;
    int ColourType = -1;
    int Interlace = -1;
    std::vector<std::uint8_t> Rgb; // top row first; only for 8-bit RGB, not interlaced
    bool Failed = false;           // the decoder refused the file
};

// `file` as a decoder other than the tool's own encoder reads it, with no
// conversion asked for: libpng, or on Windows the Windows Imaging Component.
TDecodedPng DecodePng(const std::vector<std::uint8_t>& file);

} // namespace vell::test
