#pragma once

#include "picture/Rastrum.h"

namespace vell::bench {

// The effects as a first attempt writes them: one pixel at a time through
// ReadPixel and WritePixel, the slider effects and the light in long double.
// Rows outer, the order a cache favours. Baselines only; their results are
// not the program's. The blur's is the tests' reference
// (tests/support/ReferenceBlur.h), which gives the program's results.
void StraightforwardLeafBlend(const TRastrum& Leafs, const TRastrum& Landscape, TRastrum& Work, int Position);
void StraightforwardTintFade(const TRastrum& Landscape, TRastrum& Work, int Position);
void StraightforwardLensLight(const TRastrum& Landscape, const TRastrum& Lens, TRastrum& Work);
void StraightforwardNoise(const TRastrum& Landscape, TRastrum& Work);

// Memory floors: plain passes over the same bytes, doing no arithmetic
// worth the name.
void FloorReadTwoWriteOne(const TRastrum& A, const TRastrum& B, TRastrum& Out, int Width, int Height);
void FloorReadOneWriteOne(const TRastrum& A, TRastrum& Out, int Width, int Height);
// The same with the output streamed past the caches (where the machine
// can), as the slider passes stream theirs on large pictures: the floor
// that saves reading each output line before it is written.
void FloorReadTwoWriteOneStreamed(const TRastrum& A, const TRastrum& B, TRastrum& Out, int Width, int Height);
void FloorReadOneWriteOneStreamed(const TRastrum& A, TRastrum& Out, int Width, int Height);
// Reads Lens and the patch of Work under it at (X, Y), writes the patch.
void FloorPatch(const TRastrum& Lens, TRastrum& Work, int X, int Y);

} // namespace vell::bench
