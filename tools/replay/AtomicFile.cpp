#include "replay/AtomicFile.h"

#include "replay/FileError.h"
#include "replay/FileSink.h"
#include "replay/Interrupt.h"
#include "replay/OutputSystem.h"
#include "replay/ReplayMessages.h"

#include "platform/graphics/Messages.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace vell::replay {

namespace {

constexpr std::string_view RandomPart = "XXXXXX";

// The temporary file: closed, and removed unless it was put into place.
class TTemporaryFile {
public:
    explicit TTemporaryFile(os::TTemporary file) : FFile(std::move(file)) {}
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile()
    {
        if (FOpen)
            (void)os::Close(FFile.File);
        if (!FKept)
            os::Remove(FFile.Path);
    }

    os::TFile File() const noexcept { return FFile.File; }
    const std::string& Path() const noexcept { return FFile.Path; }

    std::error_code Close() noexcept
    {
        FOpen = false;
        return os::Close(FFile.File);
    }
    void Keep() noexcept { FKept = true; }

private:
    os::TTemporary FFile;
    bool FOpen = true;
    bool FKept = false;
};

} // namespace

std::string TemporaryPattern(std::string_view FileName, std::size_t NameMax)
{
    const std::size_t added = 1 + TemporaryMark.size() + RandomPart.size();
    std::size_t keep = NameMax > added ? std::min(FileName.size(), NameMax - added) : 0;
    // Back off to the start of a character: a byte 10xxxxxx continues one.
    if (keep < FileName.size())
        while (keep > 0 && (static_cast<unsigned char>(FileName[keep]) & 0xC0) == 0x80)
            --keep;
    std::string pattern = ".";
    pattern.append(FileName.substr(0, keep));
    pattern.append(TemporaryMark);
    pattern.append(RandomPart);
    return pattern;
}

void WriteFileAtomically(const std::string& Target, const std::string& Shown, const TEncoder& Encode)
{
    TTemporaryFile temporary(os::CreateTemporaryBeside(Target, Shown));
    TFileSink sink(temporary.File(), Shown, TFileSink::TFlush::AsItGoes);
    Encode(sink);
    if (const std::error_code error = os::FlushToDisk(temporary.File())) {
        // Where an interrupt can cut the flush short, it is the reason.
        StopIfInterrupted();
        throw FileError(messages::CannotWrite, Shown, error, TFault::Write);
    }
    if (const std::error_code error = temporary.Close())
        throw FileError(messages::CannotWrite, Shown, error, TFault::Write);
    // The last moment at which an interrupt leaves the old file in place.
    StopIfInterrupted();
    if (const std::error_code error = os::PutInPlace(temporary.Path(), Target))
        throw FileError(vell::messages::FCreateError, Shown, error, TFault::FileCreate);
    temporary.Keep();
    // The result is complete and in place: a folder that cannot be synced,
    // or no memory left for its name, is no failure of the run.
    try {
        os::SyncFolderOf(Target);
    } catch (...) {
    }
}

} // namespace vell::replay
