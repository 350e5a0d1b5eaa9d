#include "picture/Rastrum.h"

namespace vell {

void TRastrum::Changed(TObject* Sender)
{
    TBitmap::Changed(Sender);
    // The row length is that of a 24-bit row whatever the store's depth:
    // until the picture is converted the two fields do not fit its pixels.
    // Widened only so that no width the store limit admits can overflow.
    FLineBytes = static_cast<std::int32_t>(((std::int64_t{Width()} * 24 + 31) & ~std::int64_t{31}) / 8);
    FScanLine0 = ScanLine(0);
}

} // namespace vell
