#include "picture/PictureSet.h"

namespace vell {

void LoadPicture(std::unique_ptr<TRastrum>& Picture, const std::string& FileName)
{
    Picture = std::make_unique<TRastrum>();
    Picture->LoadFromFile(FileName);
    Picture->SetPixelFormat(TPixelFormat::pf24bit);
}

void LoadPictureSet(TPictureSet& Pictures, const TPictureFiles& Files)
{
    LoadPicture(Pictures.Landscape, Files.Landscape);
    LoadPicture(Pictures.Leafs, Files.Leafs);
    LoadPicture(Pictures.Work, Files.Landscape);
    LoadPicture(Pictures.Lens, Files.Lens);
}

} // namespace vell
