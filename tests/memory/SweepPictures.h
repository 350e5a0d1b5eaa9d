#pragma once

// What the allocation sweeps share: three tiny pictures of other depths
// than the effects' (an RLE one and palette ones) in a folder of their own,
// the events, and the bytes a separate vell-replay makes of them: a
// process of its own, whose kept tables no failed run here has touched.

#include "tools/ToolProcess.h"

#include "support/BmpBytes.h"

#include "effects/Event.h"
#include "picture/PictureSet.h"
#include "platform/graphics/bmp/BmpWriter.h"
#include "platform/system/Utf8Path.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vell::test {

using TBytes = std::vector<std::uint8_t>;

// 4 × 3 in 8-bit RLE, 4 × 3 at 4 bits, 3 × 2 at 16 bits.
inline void WriteSweepPictures(const std::filesystem::path& dir)
{
    WriteFile(dir / "landscape.bmp",
              MakeBmp({.Width = 4, .Height = 3, .BitCount = 8, .Compression = 1,
                       .Palette = {0x102030, 0xF0E0D0, 0x40C080, 0x8000FF},
                       .Pixels = {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 1, 0, 3, 1, 0, 0, 0, 1}}));
    std::vector<std::uint32_t> palette;
    for (std::uint32_t k = 0; k < 16; ++k)
        palette.push_back(k * 0x0F1D2B % 0x1000000);
    WriteFile(dir / "leafs.bmp", MakeBmp({.Width = 4, .Height = 3, .BitCount = 4, .Palette = palette,
                                          .Pixels = {0x01, 0x23, 0, 0, 0x45, 0x67, 0, 0, 0x89, 0xAB, 0, 0}}));
    WriteFile(dir / "lens.bmp", MakeBmp({.Width = 3, .Height = 2, .BitCount = 16,
                                         .Pixels = {0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0, 0,
                                                    0xFF, 0x7F, 0x10, 0x42, 0x08, 0x21, 0, 0}}));
}

// Positions no other sweep in the program uses, so that the tables kept
// for them are made, and failed, in the sweep.
struct TSweepEvent {
    const char* Name;
    TEvent Event;
    const char* Argument; // vell-replay's
};

inline const TSweepEvent SweepEvents[] = {
    {"blend", {TEventKind::Blend, 37}, "blend=37"}, {"tint", {TEventKind::Tint, 63}, "tint=63"},
    {"blur", {TEventKind::Blur, 0}, "blur"},         {"light", {TEventKind::Light, 0}, "light"},
    {"tick", {TEventKind::Tick, 0}, "tick"},
};

// One event of every kind, on whatever pictures there are: none may fail
// or touch memory it should not.
inline void RunEveryKind(TPictureSet& pictures)
{
    for (const TEvent& event : {TEvent{TEventKind::Blend, 50}, TEvent{TEventKind::Tint, 50}, TEvent{TEventKind::Blur, 0},
                                TEvent{TEventKind::Light, 0}, TEvent{TEventKind::Tick, 0}})
        EXPECT_NO_THROW(RunEvent(pictures, event));
}

// A picture as far as the sweeps compare it: absent, or its store's form
// and bytes, with its row fields checked to fit the store.
inline std::string Shape(const std::unique_ptr<TRastrum>& picture)
{
    if (!picture)
        return "absent";
    if (picture->Empty())
        return "empty";
    const TPixelStore& store = picture->Store();
    EXPECT_EQ(store.BitsPerPixel(), 24);
    EXPECT_EQ(picture->LineBytes(), (picture->Width() * 3 + 3) / 4 * 4);
    EXPECT_EQ(picture->Row(0), store.Row(0));
    return std::to_string(picture->Width()) + "x" + std::to_string(picture->Height()) + ":" +
           std::string(reinterpret_cast<const char*>(store.Data()), store.Size());
}

// The shapes of Landscape, Leafs, Work and Lens, in the order start-up
// makes them.
using TShapes = std::array<std::string, 4>;

// Start-up stopped by a failure: the pictures before the one it stopped at
// are as Whole has them, that one is empty (or absent, where making the
// picture itself failed), and the later ones were never made. Returns the
// place of the one it stopped at.
inline std::size_t ExpectStoppedAtOnePicture(const TShapes& shapes, const TShapes& whole)
{
    std::size_t k = 0;
    while (k < 3 && shapes[k] == whole[k])
        ++k;
    EXPECT_TRUE(shapes[k] == "empty" || shapes[k] == "absent") << k;
    for (std::size_t later = k + 1; later < 4; ++later)
        EXPECT_EQ(shapes[later], "absent") << later;
    return k;
}

// vell-replay's output for `args` in `dir`.
inline TBytes ReplayedBytes(const std::filesystem::path& dir, std::vector<std::string> args, const std::string& out)
{
    args.insert(args.begin(), {"-o", out});
    const TToolRun run = RunTool(VELL_REPLAY_EXE, args, {.WorkingDir = dir});
    EXPECT_EQ(run.Status, 0) << run.Err;
    return ReadFile(dir / out);
}

} // namespace vell::test
