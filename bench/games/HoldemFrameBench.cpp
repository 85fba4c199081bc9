// One software-rendered frame of a full hold'em table mid-hand at 1280 x 720 and 1920 x 1080, on the
// art and scale the game picks for that window: the real table scene on the generated art, seated
// through the room list against the local server and its bots, with the flop on the board and the
// player's action bar up. The steady frame and the first frame (every picture decoded) apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "CGameConfig.h"
#include "ClientMsgHandle.h"
#include "ClientPokerUS.h"
#include "ClientRoom.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GameMsgHandle.h"
#include "GamePokerUSScene.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "NetworkManager.h"
#include "PokerBar.h"
#include "ResetAll.h"
#include "SdlReference.h"
#include "TableBench.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "VantoApp.h"
#include "VantoRooms.h"
#include "VantoScene.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"

namespace {

using tablebench::kDt;
using tablebench::runUntil;

PokerUSData handState() {
    auto* logic =
        GlobalVar::room ? dynamic_cast<CLIENT::GameLogicPokerUS*>(GlobalVar::room->getGameLogic()) : nullptr;
    return logic ? logic->getGameData() : PokerUSData(PokerUSData_init_zero);
}

// Logs in, enters the hold'em room list and quick-plays; then checks (folding to bets) until the
// player is on turn with the flop dealt. False when that did not happen.
bool seatMidHand(int width, int height) {
    if (!tablebench::openTable(kGamePokerUS, {Constants::ASS_TEX_CARDGAME, Constants::ASS_TEX_TABLE}, width,
                               height))
        return false;
    if (!runUntil([] { return dynamic_cast<GamePokerUSScene*>(GlobalVar::curScene) && GlobalVar::room; }, 20))
        return false;
    int answeredTurn = -1;
    double answeredAt = -1;
    return runUntil(
        [&] {
            auto* table = dynamic_cast<GamePokerUSScene*>(GlobalVar::curScene);
            const PokerUSData d = handState();
            const int me = GlobalVar::room ? GlobalVar::room->myChair : -1;
            if (!table || d.turnChair != me || d.state != 4 || !table->actionBar->isVisible()) return false;
            if (d.publicCards.cardCount >= 3) return true;
            const double now = eng::Director::getInstance()->getTotalTime();
            if (answeredTurn == d.turnChair && now - answeredAt < 2) return false;
            answeredTurn = d.turnChair;
            answeredAt = now;
            table->actionBar->sendMsg(d.roundBet > d.handBet[me] ? 1 : 3);
            return false;
        },
        1800);
}

}  // namespace

static void BM_HoldemTableFrameMidHand(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    if (!seatMidHand(width, height)) {
        state.SkipWithError("no hand with the flop on the board reached the player");
        return;
    }
    auto canvas = eng::SoftwareCanvas::create(width, height);
    if (!canvas) {
        state.SkipWithError("no software canvas");
        return;
    }
    // The first frame decodes every picture: it has its own benchmark below.
    eng::Director::getInstance()->mainLoop(kDt);
    canvas->renderRunningScene();
    // How much of the frame the static layer held, on average (draws).
    double held = 0;
    for (auto _ : state) {
        eng::Director::getInstance()->mainLoop(kDt);
        benchmark::DoNotOptimize(canvas->renderRunningScene());
        held += static_cast<double>(canvas->getRenderer().getStaticDrawCount());
    }
    state.counters["static_draws"] = held / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    testsupport::resetAll();
}
BENCHMARK(BM_HoldemTableFrameMidHand)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The mid-hand table's first frame on a new canvas (a new window): the pictures are decoded
// already, but each becomes a texture of that canvas. Not what opening a screen costs: the game's
// window outlives its screens, and the table's opening frame there is BM_HoldemTableOpeningFrame
// in bench_lobby.
static void BM_HoldemTableFrameOnANewCanvas(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    if (!seatMidHand(width, height)) {
        state.SkipWithError("no hand with the flop on the board reached the player");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto canvas = eng::SoftwareCanvas::create(width, height);
        eng::Director::getInstance()->mainLoop(kDt);
        state.ResumeTiming();
        benchmark::DoNotOptimize(canvas->renderRunningScene());
        state.PauseTiming();
        canvas.reset();
        state.ResumeTiming();
    }
    testsupport::resetAll();
}
BENCHMARK(BM_HoldemTableFrameOnANewCanvas)->Args({1280, 720})->Unit(benchmark::kMillisecond)->Iterations(10);

// The yardstick, in the same run: SDL's own software renderer drawing the frame's quads one
// SDL_RenderCopy each, with the same game frame stepped before it; stretching linearly as the
// canvas does (third argument 1) or by SDL's default, nearest (0).
static void BM_HoldemSdlRendererSameQuads(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    if (!seatMidHand(width, height)) {
        state.SkipWithError("no hand with the flop on the board reached the player");
        return;
    }
    tablebench::SdlReference reference(width, height, state.range(2) != 0);
    if (!reference.ok()) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    director->mainLoop(kDt);  // the frame's draws land in the recorder
    reference.take(director->getRenderRecorder()->getDraws());
    reference.drawFrame();  // every picture decoded
    for (auto _ : state) {
        director->mainLoop(kDt);
        reference.take(director->getRenderRecorder()->getDraws());
        reference.drawFrame();
    }
    state.counters["quads"] = static_cast<double>(reference.quadCount());
    testsupport::resetAll();
}
BENCHMARK(BM_HoldemSdlRendererSameQuads)
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond);

// What stepping the game and recording its frame costs alone, in both figures above.
static void BM_HoldemStepAndRecord(benchmark::State& state) {
    if (!seatMidHand(1280, 720)) {
        state.SkipWithError("no hand with the flop on the board reached the player");
        return;
    }
    for (auto _ : state) eng::Director::getInstance()->mainLoop(kDt);
    testsupport::resetAll();
}
BENCHMARK(BM_HoldemStepAndRecord)->Unit(benchmark::kMillisecond);
