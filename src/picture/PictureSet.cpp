#include "picture/PictureSet.h"

namespace vell {

namespace {

void LoadInto(std::unique_ptr<TRastrum>& picture, const std::string& fileName)
{
    picture = std::make_unique<TRastrum>();
    picture->LoadFromFile(fileName);
    picture->SetPixelFormat(TPixelFormat::pf24bit);
}

} // namespace

void LoadPictureSet(TPictureSet& Pictures, const TPictureFiles& Files)
{
    LoadInto(Pictures.Landscape, Files.Landscape);
    LoadInto(Pictures.Leafs, Files.Leafs);
    LoadInto(Pictures.Work, Files.Landscape);
    LoadInto(Pictures.Lens, Files.Lens);
}

} // namespace vell
