#include "replay/RunReplay.h"

#include "picture/PictureSet.h"
#include "platform/threads/WorkerPool.h"
#include "platform/graphics/bmp/BmpWriter.h"
#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "replay/OutputFile.h"
#include "replay/PngWriter.h"
#include "replay/ReplayMessages.h"
#include "replay/RunEvents.h"

#include <new>
#include <optional>
#include <string>

namespace vell::replay {

namespace {

void LoadPictures(TPictureSet& pictures, const TPictureFiles& files)
{
    try {
        LoadPictureSet(pictures, files);
    } catch (const Exception& error) {
        // "Cannot open file %s" names the file already; the others do not,
        // and with three files the user needs to know which.
        if (error.Fault() == TFault::FileOpen)
            throw;
        throw Exception(error.FileName() + ": " + error.Message(), error.Fault());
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
        throw Exception(FillMessage(messages::EmptyPicture, files.Landscape), TFault::Dimensions);
    // The effects rely on Landscape and Work having one size; two loads of
    // one file differ only if it was replaced in between.
    if (pictures.Work->Width() != pictures.Landscape->Width() || pictures.Work->Height() != pictures.Landscape->Height())
        throw Exception(FillMessage(messages::LandscapeChanged, files.Landscape), TFault::Dimensions);

    {
        std::optional<TProgress> progress;
        if (ProgressSink)
            progress.emplace(TotalEvents(Options.Events), ProgressSink);
        RunEvents(pictures, Options.Events, [&](std::int64_t done) {
            if (progress)
                progress->Step(done);
        });
    }

    // The output runs on this thread alone: the helpers' stacks are better
    // given back to it.
    threads::EndHelpers();
    const TPixelStore& result = pictures.Work->Store();
    try {
        if (OutputFormat(Options) == TOutputFormat::Png) {
            WriteOutput(Options.Out, EncodePng(result));
            return;
        }
        // Streamed from the store: a picture of gigabytes needs no second copy.
        WriteOutput(Options.Out, [&](TByteSink& file) {
            WriteBmp(result, [&](std::span<const std::uint8_t> piece) { file.Write(piece); });
        });
    } catch (const std::bad_alloc&) {
        // As a picture that cannot be read is named, so is the output.
        throw Exception(FillMessage(messages::CannotWrite, ShownName(Options.Out)) + ": " +
                            std::string(messages::OutOfMemory),
                        TFault::Write);
    }
}

} // namespace vell::replay
