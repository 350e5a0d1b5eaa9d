/*
 * Processes Qt events for the time asked, and copies the presented image of the form's widget out
 * as plain pixels.
 */
#include "ui/WindowDriver.h"

#include "platform/ui/Form.h"
#include "ui/UiSupport.h"

#include <QImage>

namespace vell::test {

void RunLoopFor(int Milliseconds)
{
    ProcessFor(Milliseconds);
}

std::vector<std::uint32_t> ClientOnScreen(TForm& Form, std::int32_t& Width, std::int32_t& Height)
{
    const QImage shown = Presented(*Widget(Form));
    // The smaller of image and client size, so that pixel() stays inside the image.
    Width = std::min(shown.width(), Form.ClientWidth());
    Height = std::min(shown.height(), Form.ClientHeight());
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
    // QImage::pixel gives 0xAARRGGBB; the mask drops alpha.
    for (std::int32_t y = 0; y < Height; ++y)
        for (std::int32_t x = 0; x < Width; ++x)
            pixels.push_back(shown.pixel(x, y) & 0xFFFFFFu);
    return pixels;
}

} // namespace vell::test
