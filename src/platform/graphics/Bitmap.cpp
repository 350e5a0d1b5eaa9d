#include "Bitmap.h"

#include "BitmapCanvas.h"
#include "bmp/BmpReader.h"
#include "bmp/BmpWriter.h"
#include "Exceptions.h"
#include "FileSource.h"
#include "Messages.h"
#include "PixelConversion.h"

#include <fstream>
#include <utility>
#include <vector>

namespace vell {

namespace {
std::atomic<std::uint64_t> NextIdentity{0};
} // namespace

TBitmap::TBitmap() : FIdentity(NextIdentity.fetch_add(1, std::memory_order_relaxed) + 1) {}
TBitmap::~TBitmap() = default;

void TBitmap::LoadFromFile(const std::string& FileName)
{
    // Read by position, so that a hostile header is refused before the rest
    // of the file is read or a store is allocated for it.
    const TFileSource file(FileName);
    if (file.Size() == 0) {
        LoadFromBytes({});
        return;
    }
    Commit(ReadBmp(file));
}

void TBitmap::LoadFromBytes(std::span<const std::uint8_t> Bytes)
{
    if (Bytes.empty()) {
        // An empty file leaves an empty picture. A picture that had pixels
        // still hears of it, so that nobody keeps an address into them.
        const bool hadStore = FStore.Data() != nullptr;
        FStore = TPixelStore();
        if (hadStore)
            Changed(this);
        return;
    }
    Commit(ReadBmp(Bytes));
}

void TBitmap::SaveToFile(const std::string& FileName) const
{
    const std::vector<std::uint8_t> bytes = EncodeBmp(FStore);
    std::ofstream file(FileName, std::ios::binary | std::ios::trunc);
    if (!file)
        throw EFCreateError(FileName);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        throw EWriteError();
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (Value != TPixelFormat::pf24bit)
        throw EInvalidGraphicOperation(messages::InvalidBitmap, TFault::BitCount);
    if (FStore.BitsPerPixel() == 24 && !FStore.TopDown())
        return;
    if (FStore.Empty()) {
        // An empty picture stays empty but takes the depth.
        Commit(TPixelStore::Allocate(0, 0, 24));
        return;
    }
    Commit(ConvertToBgr24(FStore));
}

void TBitmap::SetSize(std::int32_t NewWidth, std::int32_t NewHeight)
{
    const int depth = FStore.BitsPerPixel() == 0 ? 24 : FStore.BitsPerPixel();
    TPixelStore store = TPixelStore::Allocate(NewWidth, NewHeight, depth);
    store.Palette = FStore.Palette;
    store.Masks = FStore.Masks;
    Commit(std::move(store));
}

std::uint8_t* TBitmap::ScanLine(std::int32_t Row)
{
    PixelsChanged();
    return const_cast<std::uint8_t*>(std::as_const(*this).ScanLine(Row));
}

const std::uint8_t* TBitmap::ScanLine(std::int32_t Row) const
{
    if (FStore.Empty() && Row == 0)
        return nullptr;
    if (Row < 0 || Row >= FStore.Height())
        throw EInvalidGraphicOperation(messages::ScanLineRange, TFault::ScanLineIndex);
    return FStore.Row(Row);
}

TCanvas* TBitmap::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(*this);
    return FCanvas.get();
}

void TBitmap::Changed(TObject* /*Sender*/)
{
    FModified = true;
    PixelsChanged();
    if (OnChange)
        OnChange(this);
}

void TBitmap::Commit(TPixelStore&& store)
{
    FStore = std::move(store);
    Changed(this);
}

} // namespace vell
