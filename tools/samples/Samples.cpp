/*
 * Paints three pictures by formula alone: a 24-bit landscape, an 8-bit scatter of leaves and a
 * 24-bit round spot of light. Each function allocates its own store, fills it pixel by pixel and
 * returns it. Grain and leaves draw from sequences with fixed seeds, so one draw more or less, or
 * in another order, changes what is painted after it.
 */
#include "samples/Samples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vell::samples {

namespace {

// Our own generator, so the pictures are the same everywhere.
class TSequence {
public:
    explicit TSequence(std::uint32_t seed) : FState(seed) {}
    std::uint32_t Next() noexcept
    {
        // Unsigned arithmetic wraps at 32 bits, which serves as the modulus. The low eight bits
        // repeat soonest and are dropped; the 24 left keep Unit below 1.
        FState = FState * 1664525u + 1013904223u;
        return FState >> 8;
    }
    // A value in [0, 1).
    double Unit() noexcept { return Next() / double(1u << 24); }

private:
    std::uint32_t FState;
};

std::uint8_t Channel(double value)
{
    // Clamped before the cast, as converting a double that does not fit a byte is undefined. The
    // fraction is cut off: 143.4 gives 143.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

void Put(TPixelStore& store, std::int32_t x, std::int32_t y, double red, double green, double blue)
{
    std::uint8_t* pixel = store.Row(y) + 3 * x;
    pixel[0] = Channel(blue);
    pixel[1] = Channel(green);
    pixel[2] = Channel(red);
}

double Mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

TPixelStore MakeLandscape()
{
    TPixelStore store = TPixelStore::Allocate(LandscapeWidth, LandscapeHeight, 24);
    constexpr double horizon = 270.0;
    constexpr double sunX = 470.0, sunY = 105.0, sunRadius = 34.0;
    TSequence grain(7);

    // Three ranges of hills, the far ones paler.
    struct THill {
        double Base, Amplitude, Frequency, Phase;
        double Red, Green, Blue;
    };
    constexpr THill hills[] = {
        {250.0, 28.0, 0.011, 0.7, 120.0, 150.0, 170.0},
        {300.0, 34.0, 0.017, 2.1, 70.0, 140.0, 60.0},
        {370.0, 30.0, 0.009, 4.0, 40.0, 105.0, 30.0},
    };

    for (std::int32_t y = 0; y < LandscapeHeight; ++y)
        for (std::int32_t x = 0; x < LandscapeWidth; ++x) {
            // Sky from deep blue to a pale haze at the horizon.
            const double t = std::clamp(y / horizon, 0.0, 1.0);
            double red = Mix(40.0, 200.0, t), green = Mix(90.0, 220.0, t), blue = Mix(190.0, 235.0, t);
            const double sun = std::hypot(x - sunX, y - sunY);
            if (sun < sunRadius) {
                red = 255.0, green = 244.0, blue = 190.0;
            } else {
                // 1 at the sun's rim, about 0.37 forty pixels further out. Red is pulled most and
                // blue least, which warms the sky.
                const double glow = std::exp(-(sun - sunRadius) / 40.0);
                red = Mix(red, 255.0, glow * 0.8), green = Mix(green, 230.0, glow * 0.6), blue = Mix(blue, 170.0, glow * 0.3);
            }
            // Far to near, so a nearer hill paints over a farther one and over the sun.
            for (const THill& hill : hills) {
                const double top = hill.Base + hill.Amplitude * std::sin(x * hill.Frequency + hill.Phase)
                                 + hill.Amplitude * 0.35 * std::sin(x * hill.Frequency * 3.1 + hill.Phase * 1.7);
                if (y >= top) {
                    // 60 pixels below the ridge depth is 0.5 and the colour is scaled by 0.825;
                    // from 120 pixels on it stays at 0.65.
                    const double depth = std::min((y - top) / 120.0, 1.0);
                    red = hill.Red * (1.0 - 0.35 * depth);
                    green = hill.Green * (1.0 - 0.35 * depth);
                    blue = hill.Blue * (1.0 - 0.35 * depth);
                }
            }
            // One value for all three channels, so the grain shifts brightness by up to 5 either
            // way.
            const double speck = (grain.Unit() - 0.5) * 10.0;
            Put(store, x, y, red + speck, green + speck, blue + speck);
        }
    return store;
}

TPixelStore MakeLeafs()
{
    TPixelStore store = TPixelStore::Allocate(LandscapeWidth, LandscapeHeight, 8);
    // 0..63 dark foliage, 64..255 a leaf's shades from green to autumn red.
    store.Palette.resize(256);
    for (int i = 0; i < 64; ++i)
        store.Palette[i] = {static_cast<std::uint8_t>(10 + i / 4), static_cast<std::uint8_t>(35 + i / 2), static_cast<std::uint8_t>(12 + i / 4), 0};
    for (int i = 64; i < 256; ++i) {
        const double t = (i - 64) / 191.0;
        store.Palette[i] = {Channel(Mix(40.0, 20.0, t)), Channel(Mix(170.0, 90.0, t * t)), Channel(Mix(60.0, 220.0, t)), 0};
    }

    TSequence leaves(2024);
    for (std::int32_t y = 0; y < LandscapeHeight; ++y) {
        std::uint8_t* row = store.Row(y);
        // Noise gives 0..23 and the diagonal bands 0..19, at most 42 together: the background
        // stays within the foliage entries.
        for (std::int32_t x = 0; x < LandscapeWidth; ++x)
            row[x] = static_cast<std::uint8_t>(leaves.Next() % 24 + (x + y) % 40 / 2);
    }

    constexpr int leafCount = 140;
    for (int n = 0; n < leafCount; ++n) {
        const double cx = leaves.Unit() * LandscapeWidth, cy = leaves.Unit() * LandscapeHeight;
        const double length = 30.0 + leaves.Unit() * 45.0, width = length * (0.3 + 0.15 * leaves.Unit());
        const double angle = leaves.Unit() * std::numbers::pi;
        const int hue = 64 + static_cast<int>(leaves.Unit() * 150.0);
        const double c = std::cos(angle), s = std::sin(angle);
        // Enough at any angle, since width is less than half of length.
        const auto reach = static_cast<std::int32_t>(length) + 1;
        for (std::int32_t y = std::max(0, static_cast<std::int32_t>(cy) - reach); y < std::min(LandscapeHeight, static_cast<std::int32_t>(cy) + reach); ++y)
            for (std::int32_t x = std::max(0, static_cast<std::int32_t>(cx) - reach); x < std::min(LandscapeWidth, static_cast<std::int32_t>(cx) + reach); ++x) {
                // The offset from the leaf's centre, turned into its own axes: u is -1 and 1 at
                // the tips, v runs across. At u = 0.5 the leaf reaches to |v| = 0.75.
                const double u = ((x - cx) * c + (y - cy) * s) / length;
                const double v = (-(x - cx) * s + (y - cy) * c) / width;
                // A pointed leaf: its half-width shrinks toward both tips.
                const double half = 1.0 - u * u;
                if (std::abs(u) > 1.0 || std::abs(v) > half)
                    continue;
                const bool rib = std::abs(v) < 0.06;
                // The lower bound keeps a dark rib out of the foliage entries: hue 64 less 30
                // would be 34.
                const int shade = std::clamp(hue + static_cast<int>(v * 25.0) - (rib ? 30 : 0), 64, 255);
                store.Row(y)[x] = static_cast<std::uint8_t>(shade);
            }
    }
    return store;
}

TPixelStore MakeLens()
{
    TPixelStore store = TPixelStore::Allocate(LensSize, LensSize, 24);
    const double centre = (LensSize - 1) / 2.0, radius = LensSize / 2.0;
    for (std::int32_t y = 0; y < LensSize; ++y)
        for (std::int32_t x = 0; x < LensSize; ++x) {
            const double r = std::hypot(x - centre, y - centre) / radius;
            // Halfway out, 255 * 0.75 * 0.75 gives about 143. Beyond the radius the formula alone
            // would climb again toward the corners, so r >= 1 is set to black.
            const double light = r >= 1.0 ? 0.0 : 255.0 * (1.0 - r * r) * (1.0 - r * r);
            Put(store, x, y, light, light, light);
        }
    return store;
}

} // namespace vell::samples
