// One software-rendered frame of a full hold'em table mid-hand at 1280 x 720: the real table
// scene on the generated art, seated through the room list against the local server and its
// bots, with the flop on the board and the player's action bar up.
#include <benchmark/benchmark.h>

#include <cstdlib>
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
#include "GamePokerUSScene.h"
#include "GameMsgHandle.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "NetworkManager.h"
#include "PokerBar.h"
#include "ResetAll.h"
#include "UtilAsset.h"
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

constexpr float kDt = 0.025f;

bool runUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        if (done()) return true;
        eng::Director::getInstance()->mainLoop(kDt);
    }
    return done();
}

PokerUSData handState() {
    auto* logic = GlobalVar::room ? dynamic_cast<CLIENT::GameLogicPokerUS*>(GlobalVar::room->getGameLogic()) : nullptr;
    return logic ? logic->getGameData() : PokerUSData(PokerUSData_init_zero);
}

// Logs in, enters the hold'em room list and quick-plays; then checks (folding to bets) until the
// player is on turn with the flop dealt. False when that did not happen.
bool seatMidHand() {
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
    eng::Configuration::getInstance()->loadConfigFile("localization.plist");
    srand48(20261227);
    CLIENT::GameMsgHandle::attach();
    LoginScene::registerWithAppBase();
    LobbyScene::registerWithAppBase();
    VantoScene::registerWithAppBase();
    GamePokerUSScene::registerTable();
    GlobalVar::myData.acceptTerm = true;

    director->runWithScene(LoginScene::scene());
    director->mainLoop(kDt);
    CLIENT::NetworkManager::getInstance()->connect("");
    if (!runUntil([] { return dynamic_cast<LobbyScene*>(GlobalVar::curScene) && GlobalVar::myInfo; }, 20)) return false;
    CommandRequestJoinGameServer join = CommandRequestJoinGameServer_init_zero;
    join.cmdId = kCmdRequestJoinGameServer;
    join.gameSvrId = kGamePokerUS;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&join, CommandRequestJoinGameServer_fields, 17);
    if (!runUntil([] { return dynamic_cast<VantoRooms*>(GlobalVar::curScene) != nullptr; }, 20)) return false;
    util_loadTexAtl(Constants::ASS_TEX_CARDGAME, false);
    util_loadTexAtl(Constants::ASS_TEX_TABLE, false);
    dynamic_cast<VantoRooms*>(GlobalVar::curScene)->sendQJoinRoom();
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
    if (!seatMidHand()) {
        state.SkipWithError("no hand with the flop on the board reached the player");
        return;
    }
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    if (!canvas) {
        state.SkipWithError("no software canvas");
        return;
    }
    for (auto _ : state) {
        eng::Director::getInstance()->mainLoop(kDt);
        benchmark::DoNotOptimize(canvas->renderRunningScene());
    }
    testsupport::resetAll();
}
BENCHMARK(BM_HoldemTableFrameMidHand)->Unit(benchmark::kMillisecond);
