#pragma once

namespace vell {

class TRastrum;

// Brightens a patch of Work at a random place through Lens. Takes two
// values of the program-wide random sequence.
void LensLight(const TRastrum* Landscape, const TRastrum* Lens, TRastrum* Work);

} // namespace vell
