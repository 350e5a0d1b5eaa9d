#pragma once

#include "ChangeJournal.h"
#include "Object.h"
#include "PixelFormat.h"
#include "PixelStore.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vell {

class TCanvas;

// A picture with a pixel store of its own. Every operation that gives the
// picture a new store ends with exactly one Changed(this); a failed one
// leaves the picture as it was and notifies nothing.
class TBitmap : public TObject {
public:
    TBitmap();
    ~TBitmap() override;

    // Reads a BMP file. A file of 0 bytes leaves an empty picture.
    // Throws EFOpenError, EInvalidGraphic, EReadError or EBitmapTooLarge.
    void LoadFromFile(const std::string& FileName);
    // The same from bytes already in memory.
    void LoadFromBytes(std::span<const std::uint8_t> Bytes);

    // Writes an uncompressed BMP of the picture's depth (24 bits at least).
    void SaveToFile(const std::string& FileName) const;

    TPixelFormat PixelFormat() const noexcept { return FStore.Format(); }
    // pf24bit converts a picture of any other depth into a new bottom-up
    // 24-bit store; on a 24-bit picture it does nothing.
    void SetPixelFormat(TPixelFormat Value);

    virtual std::int32_t Width() const noexcept { return FStore.Width(); }
    virtual std::int32_t Height() const noexcept { return FStore.Height(); }
    bool Empty() const noexcept { return FStore.Empty(); }

    // A new zero-filled store of the same depth (24 bits for a picture that
    // never had one).
    void SetSize(std::int32_t NewWidth, std::int32_t NewHeight);

    // Address of picture row Row (0 = top). Row 0 of an empty picture is
    // null; any other row outside the picture throws EInvalidGraphicOperation.
    std::uint8_t* ScanLine(std::int32_t Row);
    const std::uint8_t* ScanLine(std::int32_t Row) const;

    TCanvas* Canvas();

    bool Modified() const noexcept { return FModified; }
    const TPixelStore& Store() const noexcept { return FStore; }

    // The states of the picture's pixels, for whoever keeps what it saw of
    // them (a window's change journal, a pass it remembers). Version moves
    // on with each new store and each access that hands out writable pixels,
    // never with a read-only one: equal readings mean no change in between.
    // Identity is a number no other picture has had, so that a picture made
    // where a freed one was is never taken for it.
    std::uint64_t Version() const noexcept { return FVersion.load(std::memory_order_relaxed); }
    std::uint64_t Identity() const noexcept { return FIdentity; }

    // Moves Version on, for a writer whose addresses told nobody (the
    // picture's PixelToChange). Not one atomic step, for the writers on
    // several threads: each stores one more than some value it read, so
    // that after a reading every store lies above it, which is all Version
    // promises.
    void PixelsChanged() noexcept { FVersion.store(FVersion.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

    // What a window that shows the picture knows has changed in it: a
    // writer that knows its pixels (a noise tick) reports them here, and
    // the window's canvas reads them. Bookkeeping beside the pixels, so it
    // can be had from a picture that is only read.
    TChangeJournal& Changes() const noexcept { return FChanges; }

    TNotifyEvent OnChange;

protected:
    // Marks the picture modified and raises OnChange.
    virtual void Changed(TObject* Sender);

private:
    friend class TBitmapCanvas;
    void Commit(TPixelStore&& store);

    TPixelStore FStore;
    std::unique_ptr<TCanvas> FCanvas;
    std::atomic<std::uint64_t> FVersion{0};
    const std::uint64_t FIdentity;
    mutable TChangeJournal FChanges;
    bool FModified = false;
};

} // namespace vell
