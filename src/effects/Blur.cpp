#include "effects/Blur.h"

#include "picture/Rastrum.h"

#include <algorithm>

namespace vell {

// Placeholder: the straightforward in-place pass.
void Blur(const TRastrum* Landscape, TRastrum* Work)
{
    if (!Landscape || !Work || Landscape->Width() != Work->Width() || Landscape->Height() != Work->Height())
        return;
    for (std::int32_t x = 1; x < Landscape->Width() - 1; ++x)
        for (std::int32_t y = 1; y < Landscape->Height() - 1; ++y) {
            TPixel24 l, c, r, a, b, lr, la, lb, lc;
            Work->ReadPixel(x - 1, y, l);
            Work->ReadPixel(x, y, c);
            Work->ReadPixel(x + 1, y, r);
            Work->ReadPixel(x, y - 1, a);
            Landscape->ReadPixel(x, y + 1, lb);
            Landscape->ReadPixel(x + 1, y, lr);
            Landscape->ReadPixel(x, y - 1, la);
            Landscape->ReadPixel(x, y, lc);
            (void)b;
            const TPixel24 out{
                static_cast<std::uint8_t>((l.Blue + lc.Blue + r.Blue + a.Blue + lb.Blue) / 5),
                static_cast<std::uint8_t>((l.Green + c.Green + r.Green + la.Green + lb.Green) / 5),
                static_cast<std::uint8_t>((l.Red + c.Red + lr.Red + a.Red + lb.Red) / 5)};
            Work->WritePixel(x, y, out);
        }
}

} // namespace vell
