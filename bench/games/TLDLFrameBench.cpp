// One software-rendered frame of a four-seat Tiến lên table mid-game at 1280 x 720: the real
// table scene on the generated art, seated through the room list against the local server and its
// bots, the player's hand in his row and thrown cards on the table. The first frame is drawn
// before the timing starts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "CGameConfig.h"
#include "ClientMsgHandle.h"
#include "ClientRoom.h"
#include "ClientTLMN.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GameMsgHandle.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "NetworkManager.h"
#include "ResetAll.h"
#include "TLDLChair.h"
#include "TLDLScene.h"
#include "TableBench.h"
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

using tablebench::kDt;
using tablebench::runUntil;

TLMNData gameState() {
    auto* logic =
        GlobalVar::room ? dynamic_cast<CLIENT::CGameLogicTLMN*>(GlobalVar::room->getGameLogic()) : nullptr;
    return logic ? logic->getGameData() : TLMNData(TLMNData_init_zero);
}

// Logs in, enters the hold'em room list and quick-plays; then checks (folding to bets) until the
// player is on turn with the flop dealt. False when that did not happen.
// Logs in, enters the Tiến lên room list and quick-plays; then runs until the player holds cards
// and at least two thrown cards lie on the table. False when that did not happen.
bool seatMidGame() {
    if (!tablebench::openTable(kGameTLMN, {Constants::ASS_TEX_CARDGAME, Constants::ASS_TEX_TABLE}))
        return false;
    if (!runUntil([] { return dynamic_cast<TLDLScene*>(GlobalVar::curScene) && GlobalVar::room; }, 20))
        return false;
    return runUntil(
        [] {
            auto* table = dynamic_cast<TLDLScene*>(GlobalVar::curScene);
            TLDLChair* panel = table ? table->getPanel() : nullptr;
            if (!panel || !panel->getCardsNode() || !GlobalVar::room) return false;
            const TLMNData d = gameState();
            const int me = GlobalVar::room->myChair;
            if (d.state != 7 || me < 0 || me >= static_cast<int>(d.hands_count) || d.hands[me].cardCount < 6)
                return false;
            int thrown = 0;
            for (eng::Node* card : panel->getCardsNode()->getChildren())
                thrown += card->getTag() == TLDLChair::kTagTableCard;
            return thrown >= 2;
        },
        1800);
}

}  // namespace

static void BM_TienLenTableFrameMidGame(benchmark::State& state) {
    if (!seatMidGame()) {
        state.SkipWithError("no game with cards on the table reached the player");
        return;
    }
    // The thrown cards land and the hand settles; the first frame is drawn untimed.
    for (int i = 0; i < 20; ++i) eng::Director::getInstance()->mainLoop(kDt);
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    if (!canvas || !canvas->renderRunningScene()) {
        state.SkipWithError("no software canvas");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(canvas->renderRunningScene());
    testsupport::resetAll();
}
BENCHMARK(BM_TienLenTableFrameMidGame)->Unit(benchmark::kMillisecond);
