/*
 * Decodes a PNG into header fields and tightly packed RGB rows with the Windows Imaging Component.
 * DecodePng first reads the header from the raw bytes, then passes only 8-bit, non-interlaced RGB
 * files on to ReadPixels. A file with a bad header or failed pixel decoding is marked Failed; one
 * of another kind comes back with its header fields and no pixels.
 */
#include "tools/PngDecoder.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <array>

namespace vell::test {

namespace {

using Microsoft::WRL::ComPtr;

// The header fields, which the component does not report as they stand:
// the signature and then the IHDR chunk, always first.
bool ReadHeader(const std::vector<std::uint8_t>& file, TDecodedPng& decoded)
{
    constexpr std::array<std::uint8_t, 16> start = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13, checksum
    // 4. The data starts at offset 16 with width and height, which puts the bit depth at 24, the
    // colour type at 25 and the interlace method at 28.
    if (file.size() < 33 || !std::equal(start.begin(), start.end(), file.begin()))
        return false;
    decoded.BitDepth = file[24];
    decoded.ColourType = file[25];
    decoded.Interlace = file[28];
    return true;
}

bool ReadPixels(const std::vector<std::uint8_t>& file, TDecodedPng& decoded)
{
    // Released when this function returns, which is before DecodePng calls CoUninitialize. The
    // stream reads straight from `file`, which therefore has to outlive it.
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)))
        return false;
    UINT width = 0, height = 0;
    WICPixelFormatGUID format{};
    if (FAILED(frame->GetSize(&width, &height)) || FAILED(frame->GetPixelFormat(&format)) ||
        format != GUID_WICPixelFormat24bppBGR)
        return false;
    decoded.Width = width;
    decoded.Height = height;
    // Widened before multiplying: 40000 x 40000 pixels need 4,800,000,000 bytes, more than 32 bits
    // hold.
    decoded.Rgb.resize(std::size_t{width} * 3 * height);
    const UINT rowBytes = width * 3;
    for (UINT y = 0; y < height; ++y) {
        const WICRect row{0, static_cast<INT>(y), static_cast<INT>(width), 1};
        std::uint8_t* into = decoded.Rgb.data() + std::size_t{y} * rowBytes;
        if (FAILED(frame->CopyPixels(&row, rowBytes, rowBytes, into)))
            return false;
        // Turns blue, green, red into red, green, blue: 10 20 30 becomes 30 20 10.
        for (UINT x = 0; x < rowBytes; x += 3)
            std::swap(into[x], into[x + 2]);
    }
    return true;
}

} // namespace

TDecodedPng DecodePng(const std::vector<std::uint8_t>& file)
{
    TDecodedPng decoded;
    if (!ReadHeader(file, decoded)) {
        decoded.Failed = true;
        return decoded;
    }
    if (decoded.BitDepth != 8 || decoded.ColourType != PngColourRgb || decoded.Interlace != PngNotInterlaced)
        return decoded;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    decoded.Failed = !ReadPixels(file, decoded);
    // Only a successful start is balanced, including the one that reports COM as already running.
    // If the thread uses another threading model the call fails, yet COM is usable and not ours to
    // close.
    if (SUCCEEDED(com))
        CoUninitialize();
    return decoded;
}

} // namespace vell::test
