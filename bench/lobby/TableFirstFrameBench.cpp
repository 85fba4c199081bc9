// The first frame of the hold'em table as the game shows it: the window (here the software
// canvas) is there from the launch, the login, the lobby, the room list and the game's preparation
// run before it, and the frame timed is the one drawn as soon as the table scene is up. At 1280 x
// 720 (the @2x art) and 1920 x 1080 (its own art).
#include <benchmark/benchmark.h>

#include <memory>

#include "../games/TableBench.h"
#include "CGameConfig.h"
#include "Constants.h"
#include "GamePokerUSScene.h"
#include "GlobalVar.h"
#include "ResetAll.h"
#include "scene/Director.h"
#include "sdl/SoftwareCanvas.h"

namespace {

void BM_HoldemTableOpeningFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto canvas = eng::SoftwareCanvas::create(width, height);
        const bool seated =
            canvas &&
            tablebench::openTable(kGamePokerUS, {Constants::ASS_TEX_CARDGAME, Constants::ASS_TEX_TABLE},
                                  width, height) &&
            tablebench::runUntil(
                [] { return dynamic_cast<GamePokerUSScene*>(GlobalVar::curScene) != nullptr; }, 20);
        // The tick that puts the table on the screen; its picture is the frame timed.
        if (seated) eng::Director::getInstance()->mainLoop(tablebench::kDt);
        state.ResumeTiming();
        if (!seated) {
            state.SkipWithError("the hold'em table never came");
            break;
        }
        benchmark::DoNotOptimize(canvas->renderRunningScene());
        state.PauseTiming();
        canvas.reset();
        testsupport::resetAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HoldemTableOpeningFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
