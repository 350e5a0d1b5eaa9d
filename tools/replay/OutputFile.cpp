/*
 * Carries encoded bytes to the place an output name leads to: standard output, a file already
 * open, one written in place, or one replaced as a whole. The caller's encoder runs once the route
 * is chosen, and bytes that are already complete go the same way, wrapped in a small encoder.
 */
#include "replay/OutputFile.h"

#include "platform/files/FileError.h"
#include "platform/files/OutputSystem.h"
#include "platform/graphics/Messages.h"
#include "platform/system/Interrupt.h"
#include "replay/AtomicFile.h"
#include "replay/FileSink.h"
#include "replay/ReplayMessages.h"
#include "replay/UsageError.h"

#include <string>

namespace vell::replay {

namespace {

void WriteInPlace(const std::string& path, const std::string& shown, const TEncoder& encode)
{
    // TFileSink does not own the file, so both ways out of this function have to close it.
    const os::TFile file = os::OpenStraight(path, shown);
    TFileSink sink(file, shown);
    try {
        encode(sink);
    } catch (...) {
        (void)os::Close(file);
        // The result of closing is dropped above, so that the encoder's own error is the one that
        // travels on.
        throw;
    }
    // A write can fail as late as the close, so its error counts as a failed write.
    if (const std::error_code error = os::Close(file))
        throw FileError(messages::CannotWrite, shown, error, TFault::Write);
}

} // namespace

std::string ShownName(const std::string& Name)
{
    return Name == StandardOutput ? "standard output" : Name;
}

void CheckOutput(const std::string& Name)
{
    if (Name == StandardOutput && os::IsTerminal(os::StandardOutput()))
        throw EUsageError(std::string(messages::StdoutIsTerminal));
}

void WriteOutput(const std::string& Name, const TEncoder& Encode)
{
    os::CatchEndingSignals();
    if (Name == StandardOutput) {
        TFileSink sink(os::StandardOutput(), ShownName(Name));
        return Encode(sink);
    }
    const os::TOutputPlace place = os::PlaceOf(Name);
    switch (place.Kind) {
    case os::TOutputPlace::TKind::Open: {
        TFileSink sink(place.File, Name);
        return Encode(sink);
    }
    case os::TOutputPlace::TKind::Straight:
        return WriteInPlace(place.Path, Name, Encode);
    case os::TOutputPlace::TKind::Replaced:
        return WriteFileAtomically(place.Path, Name, Encode);
    }
}

void WriteOutput(const std::string& Name, std::span<const std::uint8_t> Bytes)
{
    WriteOutput(Name, [Bytes](TByteSink& sink) { sink.Write(Bytes); });
}

} // namespace vell::replay
