// One software-rendered frame of the slot machine at 1280 x 720 while its reels spin at full
// speed: the real table scene on the generated art, reached through the room list against the
// local server. The reels are set spinning without a spin request, so they never land and every
// frame recycles symbols as a spin does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "CGameConfig.h"
#include "ClientMsgHandle.h"
#include "ClientRoom.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "NetworkManager.h"
#include "ResetAll.h"
#include "SlotScene.h"
#include "TableBench.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "VantoRooms.h"
#include "VantoScene.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"

namespace {

using tablebench::kDt;
using tablebench::runUntil;

SlotScene* machine() {
    return dynamic_cast<SlotScene*>(GlobalVar::curScene);
}

// Logs in, enters the slot room list and quick-plays; false when the machine did not come up.
bool seatAtMachine() {
    if (!tablebench::openTable(kGameSlotMachine, {Constants::ASS_TEX_SLOT, Constants::ASS_TEX_TABLE}))
        return false;
    return runUntil([] { return machine() && GlobalVar::room && machine()->readyToSpin; }, 20);
}

}  // namespace

static void BM_SlotFrameWhileTheReelsSpin(benchmark::State& state) {
    if (!seatAtMachine()) {
        state.SkipWithError("the slot machine did not come up");
        return;
    }
    machine()->spin();
    // Up to full speed, then one frame drawn before the timing starts.
    runUntil([] { return machine()->reelSpeed[2] <= machine()->maxReelSpeed; }, 5);
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    if (!canvas) {
        state.SkipWithError("no software canvas");
        return;
    }
    eng::Director::getInstance()->mainLoop(kDt);
    canvas->renderRunningScene();
    for (auto _ : state) {
        eng::Director::getInstance()->mainLoop(kDt);
        benchmark::DoNotOptimize(canvas->renderRunningScene());
    }
    if (!machine() || !machine()->spinning) state.SkipWithError("the reels stopped during the timing");
    testsupport::resetAll();
}
BENCHMARK(BM_SlotFrameWhileTheReelsSpin)->Unit(benchmark::kMillisecond);
