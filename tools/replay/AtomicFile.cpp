#include "replay/AtomicFile.h"

#include "platform/files/FileError.h"
#include "platform/files/OutputSystem.h"
#include "platform/system/Interrupt.h"
#include "replay/FileSink.h"

#include "platform/graphics/Messages.h"

#include <string>
#include <string_view>
#include <utility>

namespace vell::replay {

namespace {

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

void WriteFileAtomically(const std::string& Target, const std::string& Shown, const TEncoder& Encode)
{
    TTemporaryFile temporary(os::CreateTemporaryBeside(Target, Shown));
    TFileSink sink(temporary.File(), Shown, TFileSink::TFlush::AsItGoes);
    Encode(sink);
    if (const std::error_code error = os::FlushToDisk(temporary.File())) {
        // Where an interrupt can cut the flush short, it is the reason.
        os::StopIfInterrupted();
        throw FileError(messages::CannotWrite, Shown, error, TFault::Write);
    }
    if (const std::error_code error = temporary.Close())
        throw FileError(messages::CannotWrite, Shown, error, TFault::Write);
    // The last moment at which an interrupt leaves the old file in place.
    os::StopIfInterrupted();
    if (const std::error_code error = os::PutInPlace(temporary.Path(), Target))
        throw FileError(messages::FCreateError, Shown, error, TFault::FileCreate);
    temporary.Keep();
    // The result is complete and in place: a folder that cannot be synced,
    // or no memory left for its name, is no failure of the run.
    try {
        os::SyncFolderOf(Target);
    } catch (...) {
    }
}

} // namespace vell::replay
