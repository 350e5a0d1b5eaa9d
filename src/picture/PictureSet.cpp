#include "picture/PictureSet.h"

#include "platform/graphics/Exceptions.h"

#include <new>

namespace vell {

namespace {

struct TLoadStep {
    std::unique_ptr<TRastrum> TPictureSet::*Picture;
    std::string TPictureFiles::*File;
};

// The window's creation order; Work starts as a second copy of the landscape.
constexpr TLoadStep LoadOrder[] = {
    {&TPictureSet::Landscape, &TPictureFiles::Landscape},
    {&TPictureSet::Leafs, &TPictureFiles::Leafs},
    {&TPictureSet::Work, &TPictureFiles::Landscape},
    {&TPictureSet::Lens, &TPictureFiles::Lens},
};

} // namespace

void LoadPicture(std::unique_ptr<TRastrum>& Picture, const std::string& FileName)
{
    Picture = std::make_unique<TRastrum>();
    try {
        Picture->LoadFromFile(FileName);
        Picture->SetPixelFormat(TPixelFormat::pf24bit);
    } catch (...) {
        // A conversion that failed leaves the file's own depth under row
        // fields made for 24 bits; empty, the picture is what a file that
        // could not be opened leaves, which every effect knows to skip.
        Picture->LoadFromBytes({});
        throw;
    }
}

void LoadPictureSet(TPictureSet& Pictures, const TPictureFiles& Files)
{
    for (const TLoadStep& step : LoadOrder) {
        const std::string& file = Files.*step.File;
        try {
            LoadPicture(Pictures.*step.Picture, file);
        } catch (Exception& error) {
            error.SetFileName(file);
            // A bare throw rethrows the same object; `throw error` would slice it to Exception.
            throw;
        } catch (const std::bad_alloc&) {
            EOutOfMemory error;
            error.SetFileName(file);
            throw error;
        }
    }
}

} // namespace vell
