// The hold'em room list holding 40, 400 and 4,000 rows, on the generated art with the art folder,
// design size and content scale the launch picks for the window (1280 x 720 draws the @2x art,
// 1920 x 1080 its own): opening the list (the screen built, its rows given, the rows of its window
// built, the scene entered and its first tick), the first frame after it opened, and the steady
// frame, apart, also once every row was built.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../games/TableBench.h"
#include "Constants.h"
#include "GameConfig.pb.h"
#include "GlobalVar.h"
#include "ResetAll.h"
#include "RoomItem.h"
#include "RoomLists.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "sdl/SoftwareCanvas.h"
#include "ui/VScrollList.h"

namespace {

constexpr float kDt = 0.025f;

// A hold'em game server of four levels, seven seats.
SGameSvrParam& holdemServer() {
    static SGameSvrParam config = [] {
        SGameSvrParam c = SGameSvrParam_init_zero;
        c.gameSvrId = 3;
        c.roomMaxUser = 7;
        c.minMoneyRatio = 20;
        c.maxMoneyRatio = 100;
        c.gameLogicParams_count = 4;
        for (int i = 0; i < 4; ++i) {
            SGameLogicParam& level = c.gameLogicParams[i];
            level.id = i;
            level.maxMoneyReq = -1;
            level.moneyBet_count = 3;
            for (int k = 0; k < 3; ++k) level.moneyBet[k] = 500 * (k + 1);
        }
        return c;
    }();
    return config;
}

// A fresh engine with the window's art and scale, the texts and the atlases the room list draws,
// loaded as the lobby's preparation loads them. The canvas, when given, stands for the game's
// window, which exists before any of it.
std::unique_ptr<eng::SoftwareCanvas> prepareWindow(int width, int height) {
    testsupport::resetAll();
    tablebench::useWindow(width, height);
    auto canvas = eng::SoftwareCanvas::create(width, height);
    eng::Configuration::getInstance()->loadConfigFile("localization.plist");
    util_loadTexAtl(Constants::ASS_TEX_GUI, false);
    util_loadTexAtl(Constants::ASS_TEX_BASE, false);
    GlobalVar::curGameSvrConfig = &holdemServer();
    GlobalVar::curGameSvrId = 3;
    return canvas;
}

// The room list with `rows` rows, given to the screen as an answer's rows are, entered.
PokerRoomList* openList(int rows) {
    PokerRoomList* rooms = PokerRoomList::create();
    std::vector<RoomRow> shown;
    shown.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        shown.push_back(RoomRow{0, 500 * (i % 3 + 1), i % 8, i % 2, 1000 * i, i, i % 5, true});
    rooms->showRows(std::move(shown));
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = util_createSceneWithLayer(rooms);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->mainLoop(kDt);
    return rooms;
}

void finish() {
    GlobalVar::curGameSvrConfig = nullptr;
    testsupport::resetAll();
}

void BM_RoomListOpen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto canvas = prepareWindow(1280, 720);
    for (auto _ : state) {
        openList(rows);
        state.PauseTiming();
        // The next list replaces this one; the old scene goes with the next tick.
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        eng::Director::getInstance()->mainLoop(kDt);
        state.ResumeTiming();
    }
    canvas.reset();
    finish();
}
BENCHMARK(BM_RoomListOpen)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);

// The frame drawn right after the list opened, on a window that was there before the list's
// art was loaded.
void BM_RoomListFirstFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto canvas = prepareWindow(width, height);
        openList(40);
        state.ResumeTiming();
        benchmark::DoNotOptimize(canvas->renderRunningScene());
        state.PauseTiming();
        canvas.reset();
        finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoomListFirstFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Steady frames of the open list, drawn once before the timing starts; with `allBuilt`, every
// row built first, as after a scroll through all of it.
void timeSteadyFrames(benchmark::State& state, int rows, int width, int height, bool allBuilt) {
    auto canvas = prepareWindow(width, height);
    PokerRoomList* rooms = openList(rows);
    if (allBuilt)
        for (int i = 0; i < rows; ++i) rooms->getRow(static_cast<size_t>(i));
    canvas->renderRunningScene();
    for (auto _ : state) {
        eng::Director::getInstance()->mainLoop(kDt);
        benchmark::DoNotOptimize(canvas->renderRunningScene());
    }
    canvas.reset();
    finish();
}

void BM_RoomListFrame(benchmark::State& state) {
    timeSteadyFrames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                     static_cast<int>(state.range(2)), false);
}
BENCHMARK(BM_RoomListFrame)
    ->Args({40, 1280, 720})
    ->Args({400, 1280, 720})
    ->Args({4000, 1280, 720})
    ->Args({40, 1920, 1080})
    ->Args({4000, 1920, 1080})
    ->Unit(benchmark::kMillisecond);

void BM_RoomListFrameAllBuilt(benchmark::State& state) {
    timeSteadyFrames(state, static_cast<int>(state.range(0)), 1280, 720, true);
}
BENCHMARK(BM_RoomListFrameAllBuilt)->Arg(40)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
