// Presenting the whole of a 3840 x 2160 Work in the window (Work marked
// changed before each copy, so nothing is known to be shown already), from
// the copy to the pixels
// being in the window's image (BM_Present, through the repaint it asks for; BM_Draw,
// the canvas's drawing alone), against a plain fill of an image of the
// window's client size at 32 bits, and against one pass that reads the
// picture rows the window shows and writes that image. Runs on Qt's
// offscreen platform.

#include "support/FloorTarget.h"
#include "support/RatioReporter.h"

#include "effects/Noise.h"
#include "picture/Rastrum.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Stretch.h"
#include "platform/threads/WorkerPool.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/qt/FormCanvas.h"
#include "platform/ui/qt/Native.h"
#include "platform/ui/rows/RowKernels.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace vell::bench {
namespace {

constexpr int WorkWidth = 3840;
constexpr int WorkHeight = 2160;

const TBitmap& Work()
{
    static const std::unique_ptr<TBitmap> work = [] {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(WorkWidth, WorkHeight);
        std::mt19937 engine(7);
        for (int y = 0; y < WorkHeight; ++y) {
            std::uint8_t* row = bitmap->ScanLine(y);
            for (int i = 0; i < 3 * WorkWidth; ++i)
                row[i] = static_cast<std::uint8_t>(engine() >> 24);
        }
        return bitmap;
    }();
    return *work;
}

// Shows the form with a client area of width x height.
bool ShowSized(TForm& form, int width, int height)
{
    form.SetBounds(0, 0, width, height);
    form.Show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    form.SetBounds(0, 0, 2 * width - form.ClientWidth(), 2 * height - form.ClientHeight());
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return form.ClientWidth() == width && form.ClientHeight() == height;
}

// Args: client width, client height, threads.
void BM_Present(benchmark::State& state)
{
    threads::SetCount(static_cast<std::int32_t>(state.range(2)));
    TBitmap& work = const_cast<TBitmap&>(Work());
    TForm form;
    form.OnPaint = [&](TObject*) { form.Canvas()->CopyRect(form.ClientRect(), *work.Canvas(), Rect(0, 0, WorkWidth, WorkHeight)); };
    if (!ShowSized(form, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("the window did not take the size");
        return;
    }
    for (auto _ : state) {
        work.PixelsChanged();
        form.Canvas()->CopyRect(form.ClientRect(), *work.Canvas(), Rect(0, 0, WorkWidth, WorkHeight));
        // The copy is drawn by the repaint it asks for, once the loop runs.
        QCoreApplication::processEvents();
        benchmark::ClobberMemory();
    }
    threads::SetCount(threads::DefaultCount());
}

// The canvas's own part: the copy drawn into an image of the window's size
// inside a paint, without Qt's repaint around it. Args as BM_Present.
void BM_Draw(benchmark::State& state)
{
    threads::SetCount(static_cast<std::int32_t>(state.range(2)));
    TBitmap& work = const_cast<TBitmap&>(Work());
    TForm form;
    if (!ShowSized(form, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("the window did not take the size");
        return;
    }
    QImage image(form.ClientWidth(), form.ClientHeight(), QImage::Format_RGB32);
    auto& canvas = *static_cast<TFormCanvas*>(form.Canvas());
    for (auto _ : state) {
        work.PixelsChanged();
        QPainter painter(&image);
        canvas.PaintEvent(painter, form.ClientRect(), [&] {
            canvas.CopyRect(form.ClientRect(), *work.Canvas(), Rect(0, 0, WorkWidth, WorkHeight));
        });
        benchmark::ClobberMemory();
    }
    threads::SetCount(threads::DefaultCount());
}

// One noise tick on a 640 x 480 Work presented in the window, through the
// repaint it asks for: the tick's pixels drawn alone into the window's image,
// which then goes on the screen. Args: client width, client height.
void BM_PresentTick(benchmark::State& state)
{
    TRastrum landscape, work;
    landscape.SetSize(640, 480);
    work.SetSize(640, 480);
    TForm form;
    const auto present = [&] { form.Canvas()->CopyRect(form.ClientRect(), *work.Canvas(), Rect(0, 0, 640, 480)); };
    form.OnPaint = [&](TObject*) { present(); };
    if (!ShowSized(form, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("the window did not take the size");
        return;
    }
    present();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Noise(&landscape, &work);
        present();
        QCoreApplication::processEvents();
        benchmark::ClobberMemory();
    }
}

// What Qt's repaint costs around a copy: the same window repainted with no
// picture, so that the canvas only fills it with the window's colour.
void BM_RepaintWithoutPicture(benchmark::State& state)
{
    TForm form;
    if (!ShowSized(form, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("the window did not take the size");
        return;
    }
    for (auto _ : state) {
        Widget(form)->repaint();
        benchmark::ClobberMemory();
    }
}

// The floor: one pass writing every pixel of the window's 32-bit image.
void BM_Fill(benchmark::State& state)
{
    QImage image(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), QImage::Format_RGB32);
    std::uint32_t colour = 0xFF102030u;
    for (auto _ : state) {
        image.fill(colour++);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

// One plain pass over the bytes of a row, as fast as loads go.
VELL_FLOOR_TARGET std::uint64_t ReadRow(const std::uint8_t* row, std::size_t bytes)
{
    std::size_t i = 0;
    std::uint64_t seen = 0;
#if VELL_FLOOR_AVX2
    __m256i a = _mm256_setzero_si256(), b = a;
    for (; i + 64 <= bytes; i += 64) {
        a = _mm256_or_si256(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i)));
        b = _mm256_or_si256(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i + 32)));
    }
    seen = static_cast<std::uint64_t>(_mm256_extract_epi64(_mm256_or_si256(a, b), 0));
#endif
    for (; i < bytes; ++i)
        seen |= row[i];
    return seen;
}

// The least any presentation can cost: one pass that reads every picture
// row the window shows and writes every row of the window's image. A window
// smaller than the picture still reads each row it samples whole, since
// its pixels fall in every cache line of the row.
void BM_ReadShownRowsAndFill(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const TBitmap& work = Work();
    QImage image(width, height, QImage::Format_RGB32);
    // The plain store loop the window fills with too.
    const auto fill = RowKernels().Fill;
    std::uint32_t colour = 0xFF102030u;
    for (auto _ : state) {
        std::uint64_t seen = 0;
        std::int32_t previous = -1;
        for (int y = 0; y < height; ++y) {
            const std::int32_t sy = NearestSourceIndex(y, height, WorkHeight);
            if (sy != previous)
                seen |= ReadRow(work.ScanLine(sy), 3 * static_cast<std::size_t>(WorkWidth));
            previous = sy;
            fill(colour, static_cast<std::size_t>(width), reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
        }
        ++colour;
        benchmark::DoNotOptimize(seen);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

const int Sizes[][2] = {{457, 402}, {1920, 1080}, {3840, 2160}};

void Register()
{
    for (const auto& size : Sizes) {
        benchmark::RegisterBenchmark("BM_Fill", BM_Fill)->Args({size[0], size[1]})->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_ReadShownRowsAndFill", BM_ReadShownRowsAndFill)
            ->Args({size[0], size[1]})
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_RepaintWithoutPicture", BM_RepaintWithoutPicture)
            ->Args({size[0], size[1]})
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PresentTick", BM_PresentTick)
            ->Args({size[0], size[1]})
            ->Unit(benchmark::kMicrosecond);
        for (const int threads : {1, 4}) {
            benchmark::RegisterBenchmark("BM_Present", BM_Present)
                ->Args({size[0], size[1], threads})
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("BM_Draw", BM_Draw)
                ->Args({size[0], size[1], threads})
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

std::vector<Comparison> Comparisons()
{
    std::vector<Comparison> comparisons;
    for (const auto& size : Sizes)
        for (const int threads : {1, 4}) {
            const std::string wh = std::to_string(size[0]) + "/" + std::to_string(size[1]);
            comparisons.push_back({"BM_Present/" + wh + "/" + std::to_string(threads), "BM_Fill/" + wh});
            comparisons.push_back(
                {"BM_Present/" + wh + "/" + std::to_string(threads), "BM_ReadShownRowsAndFill/" + wh});
            comparisons.push_back({"BM_Draw/" + wh + "/" + std::to_string(threads), "BM_Fill/" + wh});
        }
    for (const auto& size : Sizes) {
        const std::string wh = std::to_string(size[0]) + "/" + std::to_string(size[1]);
        comparisons.push_back({"BM_RepaintWithoutPicture/" + wh, "BM_Fill/" + wh});
        comparisons.push_back({"BM_PresentTick/" + wh, "BM_RepaintWithoutPicture/" + wh});
        comparisons.push_back({"BM_ReadShownRowsAndFill/" + wh, "BM_Fill/" + wh});
    }
    return comparisons;
}

} // namespace
} // namespace vell::bench

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    vell::Application->Initialize();
    vell::bench::Register();
    const int result = vell::bench::RunWithRatios(argc, argv, vell::bench::Comparisons());
    vell::Application->Finalize();
    return result;
}
