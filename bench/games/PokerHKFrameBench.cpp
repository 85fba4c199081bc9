// One software-rendered frame of a full Hong Kong stud table mid-hand at 1280 x 720: the real
// table scene on the generated art, seated through the room list against the local server and its
// bots, with three cards or more at every seat in the hand and the player's action bar up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "CGameConfig.h"
#include "ClientMsgHandle.h"
#include "ClientPokerHK.h"
#include "ClientRoom.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GameMsgHandle.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "NetworkManager.h"
#include "PokerHKBar.h"
#include "PokerHKScene.h"
#include "ResetAll.h"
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

PokerHKData handState() {
    auto* logic =
        GlobalVar::room ? dynamic_cast<CLIENT::GameLogicPokerHK*>(GlobalVar::room->getGameLogic()) : nullptr;
    return logic ? logic->getGameData() : PokerHKData(PokerHKData_init_zero);
}

int playing(const PokerHKData& d) {
    int n = 0;
    for (int c = 0; c < 5; ++c) n += d.playerState[c] == 1;
    return n;
}

// Logs in, enters the stud room list and quick-plays; then checks or calls until the player is
// on turn with three cards dealt at a table of four players or more (three after a minute, any
// after two). False when that did not happen.
bool seatMidHand() {
    if (!tablebench::openTable(kGamePokerHK, {Constants::ASS_TEX_CARDGAME, Constants::ASS_TEX_TABLE}))
        return false;
    if (!runUntil([] { return dynamic_cast<PokerHKScene*>(GlobalVar::curScene) && GlobalVar::room; }, 20))
        return false;
    double answeredAt = -1;
    const double start = eng::Director::getInstance()->getTotalTime();
    return runUntil(
        [&] {
            auto* table = dynamic_cast<PokerHKScene*>(GlobalVar::curScene);
            const PokerHKData d = handState();
            const int me = GlobalVar::room ? GlobalVar::room->myChair : -1;
            if (!table || me < 0 || me >= 5 || d.turnChair != me || !table->actionBar->isVisible())
                return false;
            const double now = eng::Director::getInstance()->getTotalTime();
            const bool full = playing(d) >= 4 || (playing(d) >= 3 && now - start > 60) || now - start > 120;
            if (d.dealtCount >= 3 && full) return true;
            if (now - answeredAt < 2) return false;
            answeredAt = now;
            table->actionBar->sendMsg(d.roundBet > d.handBet[me] ? 4 : 3);
            return false;
        },
        1800);
}

}  // namespace

static void BM_PokerHKTableFrameMidHand(benchmark::State& state) {
    if (!seatMidHand()) {
        state.SkipWithError("no hand with three cards dealt reached the player");
        return;
    }
    // The cards landed and turned over, then the first frame drawn outside the timing.
    for (int i = 0; i < 40; ++i) eng::Director::getInstance()->mainLoop(kDt);
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    if (!canvas) {
        state.SkipWithError("no software canvas");
        return;
    }
    canvas->renderRunningScene();
    for (auto _ : state) {
        eng::Director::getInstance()->mainLoop(kDt);
        benchmark::DoNotOptimize(canvas->renderRunningScene());
    }
    testsupport::resetAll();
}
BENCHMARK(BM_PokerHKTableFrameMidHand)->Unit(benchmark::kMillisecond);
