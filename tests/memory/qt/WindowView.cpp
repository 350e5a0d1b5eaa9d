/*
 * Hands the wait to ProcessFor and renders a form's widget into pixel words, top row first.
 */
#include "memory/WindowView.h"

#include "ui/UiSupport.h"

namespace vell::test {

void RunMessagesFor(int milliseconds)
{
    ProcessFor(milliseconds);
}

TWindowPixels WindowPixels(const TForm& form)
{
    const QImage image = Widget(form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    TWindowPixels shown{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        // Format_RGB32 keeps 0xFF in the top byte; the mask turns 0xFF102030 into 0x00102030.
        for (int x = 0; x < image.width(); ++x)
            shown.Pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return shown;
}

} // namespace vell::test
