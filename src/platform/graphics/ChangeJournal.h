#pragma once

#include "Rect.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vell {

class TBitmap;

// What a window that shows a picture knows has changed in it since it last
// drew it: a short list of single pixels, as whoever changed them told it.
// The list counts only while the picture's version shows no other change:
// a change nobody listed (any writable access, a new store) makes what
// changed unknown, and the window draws the picture whole.
class TChangeJournal {
public:
    // Starts a new watch of Picture as it is now and forgets what was
    // listed. The token it returns names the watch; the list holds at most
    // MostPixels.
    std::uint64_t Watch(const TBitmap& Picture, std::size_t MostPixels);

    // Whether a watch of Picture would list pixels reported now: a writer
    // need not list what it writes otherwise.
    bool Listening(const TBitmap& Picture) const noexcept;
    // Room for a writer to list up to Count pixels in, before it reports
    // them through PixelsChanged; kept from one writer to the next.
    std::span<TPixelAt> Room(std::size_t Count)
    {
        FRoom.resize(Count);
        return FRoom;
    }

    // Picture, at version Before, has since changed in Pixels and nothing
    // else. Listed while the watch has heard of every change up to Before
    // and the list stays short enough; otherwise what changed is unknown.
    void PixelsChanged(const TBitmap& Picture, std::uint64_t Before, std::span<const TPixelAt> Pixels);

    // The pixels Picture changed since the watch Token began, or nothing
    // when other changes may have happened, or when another watch has begun
    // since.
    std::span<const TPixelAt> PixelsSince(std::uint64_t Token, const TBitmap& Picture, bool& Known) const noexcept;

private:
    std::uint64_t FWatch = 0;
    std::uint64_t FPicture = 0; // the watched picture's identity
    std::uint64_t FVersion = 0; // its version once the listed changes were made
    bool FKnown = false;
    std::size_t FMostPixels = 0;
    std::vector<TPixelAt> FPixels;
    std::vector<TPixelAt> FRoom;
};

} // namespace vell
