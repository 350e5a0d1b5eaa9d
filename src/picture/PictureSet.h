#pragma once

#include "picture/Rastrum.h"

#include <memory>
#include <string>

namespace vell {

// The files the pictures come from; bare names are looked up in the
// working directory. The defaults are the names the window looks for.
struct TPictureFiles {
    std::string Landscape = "landscape.bmp";
    std::string Leafs = "leafs.bmp";
    std::string Lens = "lens.bmp";
};

// The four pictures the effects work on. A null picture is absent: it was
// never created because an earlier load failed.
struct TPictureSet {
    std::unique_ptr<TRastrum> Landscape;
    std::unique_ptr<TRastrum> Leafs;
    std::unique_ptr<TRastrum> Work;
    std::unique_ptr<TRastrum> Lens;
};

// Creates a picture, stores it in `Picture` at once, loads it from
// `FileName` and sets it to 24 bits. A failed load or conversion leaves it
// empty.
void LoadPicture(std::unique_ptr<TRastrum>& Picture, const std::string& FileName);

// Creates each picture, stores it at once, loads it and sets it to 24 bits,
// in the order Landscape, Leafs, Work (a second load of the landscape),
// Lens. The first failure propagates: the picture that failed stays empty
// and those after it stay absent. The exception keeps its type and message
// and names the file in FileName(); a failed allocation becomes
// EOutOfMemory so that it can name its file too.
void LoadPictureSet(TPictureSet& Pictures, const TPictureFiles& Files = {});

} // namespace vell
