/*
 * Keeps one list of changed pixels for one watched picture, trusted only while the stored identity
 * and version both match the picture's. Watch starts it, PixelsChanged extends it or gives it up
 * until the next Watch, and PixelsSince hands it to the holder of the current token.
 */
#include "ChangeJournal.h"

#include "Bitmap.h"

#include <atomic>

namespace vell {

namespace {
// Unique across journals, so that a watch of one never matches another's.
std::atomic<std::uint64_t> NextWatch{0};
} // namespace

std::uint64_t TChangeJournal::Watch(const TBitmap& Picture, std::size_t MostPixels)
{
    // Adding one keeps 0 free as a token that matches no watch.
    FWatch = NextWatch.fetch_add(1, std::memory_order_relaxed) + 1;
    FPicture = Picture.Identity();
    FVersion = Picture.Version();
    FKnown = true;
    FMostPixels = MostPixels;
    FPixels.clear();
    return FWatch;
}

bool TChangeJournal::Listening(const TBitmap& Picture) const noexcept
{
    return FKnown && Picture.Identity() == FPicture && Picture.Version() == FVersion;
}

void TChangeJournal::PixelsChanged(const TBitmap& Picture, std::uint64_t Before, std::span<const TPixelAt> Pixels)
{
    if (!FKnown)
        return;
    // The list never outgrows FMostPixels, so the subtraction cannot wrap: with a limit of 100 and
    // 90 listed, 11 more end the watch.
    if (Picture.Identity() != FPicture || Before != FVersion || Pixels.size() > FMostPixels - FPixels.size()) {
        FKnown = false;
        FPixels.clear();
        return;
    }
    FPixels.insert(FPixels.end(), Pixels.begin(), Pixels.end());
    // Takes in the version step of the reported write, so that the next report's Before can match.
    FVersion = Picture.Version();
}

std::span<const TPixelAt> TChangeJournal::PixelsSince(std::uint64_t Token, const TBitmap& Picture, bool& Known) const noexcept
{
    Known = FKnown && Token != 0 && Token == FWatch && Picture.Identity() == FPicture && Picture.Version() == FVersion;
    return Known ? std::span<const TPixelAt>(FPixels) : std::span<const TPixelAt>();
}

} // namespace vell
