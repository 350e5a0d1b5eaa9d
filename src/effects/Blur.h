#pragma once

namespace vell {

class TRastrum;

// One blur pass over the inner pixels of Work, in place, pulling each part
// of the way back toward Landscape. The one-pixel border never changes.
void Blur(const TRastrum* Landscape, TRastrum* Work);

} // namespace vell
