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
#include "UtilAsset.h"
#include "UtilText.h"
#include "VantoRooms.h"
#include "VantoScene.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"

namespace {

constexpr float kDt = 0.025f;

bool runUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        if (done()) return true;
        eng::Director::getInstance()->mainLoop(kDt);
    }
    return done();
}

SlotScene* machine() {
    return dynamic_cast<SlotScene*>(GlobalVar::curScene);
}

// Logs in, enters the slot room list and quick-plays; false when the machine did not come up.
bool seatAtMachine() {
    testsupport::resetAll();
    char pattern[] = "/tmp/vanto_bench_XXXXXX";
    const std::string writable = std::string(mkdtemp(pattern)) + "/";
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = eng::GLView::create("bench");
    view->setFrameSize(1280, 720);
    view->setDesignResolutionSize(2560, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
    director->setOpenGLView(view);
    director->setRenderer(director->getRenderRecorder());
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setDefaultResourceRootPath(VANTO_RESOURCES);
    files->setWritablePath(writable);
    const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
    files->setSearchPaths({assets + "@4x/", assets + "shared/", std::string(VANTO_RESOURCES) + "/"});
    director->setContentScaleFactor(1.0f);
    util_loadTexts();
    srand48(20261227);
    CLIENT::GameMsgHandle::attach();
    LoginScene::registerWithAppBase();
    LobbyScene::registerWithAppBase();
    VantoScene::registerWithAppBase();
    SlotScene::registerTable();
    GlobalVar::myData.acceptTerm = true;

    director->runWithScene(LoginScene::scene());
    director->mainLoop(kDt);
    CLIENT::NetworkManager::getInstance()->connect("");
    if (!runUntil([] { return dynamic_cast<LobbyScene*>(GlobalVar::curScene) && GlobalVar::myInfo; }, 20))
        return false;
    CommandRequestJoinGameServer join = CommandRequestJoinGameServer_init_zero;
    join.cmdId = kCmdRequestJoinGameServer;
    join.gameSvrId = kGameSlotMachine;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&join, CommandRequestJoinGameServer_fields, 17);
    if (!runUntil([] { return dynamic_cast<VantoRooms*>(GlobalVar::curScene) != nullptr; }, 20)) return false;
    util_loadTexAtl(Constants::ASS_TEX_SLOT, false);
    util_loadTexAtl(Constants::ASS_TEX_TABLE, false);
    dynamic_cast<VantoRooms*>(GlobalVar::curScene)->sendQJoinRoom();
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
