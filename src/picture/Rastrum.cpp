#include "picture/Rastrum.h"

#include "platform/graphics/PixelStore.h"

namespace vell {

void TRastrum::Changed(TObject* Sender)
{
    TBitmap::Changed(Sender);
    // The row length is that of a 24-bit row whatever the store's depth:
    // until the picture is converted the two fields do not fit its pixels.
    FLineBytes = static_cast<std::int32_t>(RowBytes(Width(), 24));
    FScanLine0 = ScanLine(0);
}

} // namespace vell
