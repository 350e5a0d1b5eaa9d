#include "replay/Replay.h"

#include "picture/PictureSet.h"
#include "platform/threads/WorkerPool.h"
#include "platform/graphics/BmpWriter.h"
#include "platform/graphics/Exceptions.h"
#include "replay/AtomicFile.h"
#include "replay/ReplayMessages.h"
#include "replay/ReplayRunner.h"

#include <optional>

namespace vell::replay {

namespace {

// Which file a failed LoadPictureSet was reading: the last picture it made
// is the one that failed.
const std::string& FailedFile(const TPictureSet& pictures, const TPictureFiles& files)
{
    if (pictures.Lens)
        return files.Lens;
    if (pictures.Work)
        return files.Landscape;
    if (pictures.Leafs)
        return files.Leafs;
    return files.Landscape;
}

void LoadPictures(TPictureSet& pictures, const TPictureFiles& files)
{
    try {
        LoadPictureSet(pictures, files);
    } catch (const Exception& error) {
        // "Cannot open file %s" names the file already; the others do not,
        // and with three files the user needs to know which.
        if (error.Fault() == TFault::FileOpen)
            throw;
        throw Exception(FailedFile(pictures, files) + ": " + error.Message(), error.Fault());
    }
}

} // namespace

void RunReplay(const TReplayOptions& Options, const TProgress::TSink& ProgressSink)
{
    if (Options.Threads)
        threads::SetCount(*Options.Threads);
    const TPictureFiles files = PictureFiles(Options);
    TPictureSet pictures;
    LoadPictures(pictures, files);

    // A landscape file of 0 bytes loads as an empty picture, as in the
    // window; a BMP cannot hold one.
    if (pictures.Work->Empty())
        throw Exception(FormatMessage(messages::EmptyPicture, files.Landscape), TFault::Dimensions);
    // The effects rely on Landscape and Work having one size; two loads of
    // one file differ only if it was replaced in between.
    if (pictures.Work->Width() != pictures.Landscape->Width() || pictures.Work->Height() != pictures.Landscape->Height())
        throw Exception(FormatMessage(messages::LandscapeChanged, files.Landscape), TFault::Dimensions);

    {
        std::optional<TProgress> progress;
        if (ProgressSink)
            progress.emplace(TotalEvents(Options.Events), ProgressSink);
        RunEvents(pictures, Options.Events, [&](std::int64_t done) {
            if (progress)
                progress->Step(done);
        });
    }

    WriteFileAtomically(Options.Out, EncodeBmp(pictures.Work->Store()));
}

} // namespace vell::replay
