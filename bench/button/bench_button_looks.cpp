// A face is painted on every mouse move over a button: each look, in each state, at the
// buttons' default 89 × 33 pixels.
#include <benchmark/benchmark.h>

#include <QImage>

#include "ui/button/draw/button_face.h"
#include "ui/button/draw/button_region.h"

using namespace ButtonDraw;

namespace {

constexpr int kWidth = 89;
constexpr int kHeight = 33;

// Paints one face per pass of the loop, for the style and visual state given by the two arguments;
// the image is made once outside the loop, so only the painting is timed.
void paintLook(benchmark::State& state) {
    const int style = int(state.range(0));
    FaceInput in;
    in.mState = int(state.range(1));
    in.BackColor = 0x00FFD1AD;
    in.mHasFocus = in.mParentActive = in.ShowFocusRect = true;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        // DoNotOptimize keeps the result and ClobberMemory makes the writes into the image count,
        // so the painting cannot be dropped.
        benchmark::DoNotOptimize(PaintFace(style, in, image));
        benchmark::ClobberMemory();
    }
}

// Every look in each of its three states, one after another in a single iteration: 16 × 3 = 48
// faces, the count that items processed uses.
void allLooks(benchmark::State& state) {
    FaceInput in;
    in.BackColor = 0x00FFD1AD;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int style = 0; style < 16; ++style) {
            for (int visual : {StateNormal, StateHot, StateDown}) {
                in.mState = visual;
                benchmark::DoNotOptimize(PaintFace(style, in, image));
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 48);
}

// Only the button's region is built here, with nothing painted, for three of the looks.
void region(benchmark::State& state) {
    const int style = int(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ButtonRegion(style, kWidth, kHeight));
    }
}

} // namespace

// ArgsProduct makes 16 styles × 3 states = 48 separate runs.
BENCHMARK(paintLook)
    ->ArgNames({"style", "state"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 15, 1), {StateNormal, StateHot, StateDown}});
BENCHMARK(allLooks);
BENCHMARK(region)->ArgName("style")->Arg(AmberGlow)->Arg(BlueRim)->Arg(PixelCapsule);

BENCHMARK_MAIN();
