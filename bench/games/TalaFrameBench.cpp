// One software-rendered frame of a full Tá lả table at 1280 x 720: the real table scene on the
// generated art, seated through the room list against the local server, every seat showing its
// hand, its discards and three laid melds (all 52 cards on the table), the player's bar up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "CGameConfig.h"
#include "ClientMsgHandle.h"
#include "ClientRoom.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GameMsgHandle.h"
#include "GameTalaScene.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "NetworkManager.h"
#include "ResetAll.h"
#include "TableBench.h"
#include "TalaBar.h"
#include "TalaChair.h"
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

// Logs in, enters the Tá lả room list and quick-plays; then lays every seat's rows out in full.
// False when no table came up.
bool seatAtFullTable() {
    if (!tablebench::openTable(kGameTala, {Constants::ASS_TEX_CARDGAME, Constants::ASS_TEX_TABLE}))
        return false;
    if (!runUntil([] { return dynamic_cast<GameTalaScene*>(GlobalVar::curScene) && GlobalVar::room; }, 20))
        return false;
    runUntil([] { return false; }, 1.0f);
    auto* table = dynamic_cast<GameTalaScene*>(GlobalVar::curScene);
    TalaChair* panel = table->getPanel();
    panel->initFirstTime();
    table->getBar()->setVisible(true);
    table->getBar()->setState(TalaChair::kStateThrow, false);
    // Each seat: two hand cards, two discards and three melds of three: 13 cards, 52 in all.
    panel->setState(TalaChair::kStateEnd);
    int next = 0;
    for (int seat = 0; seat < TalaChair::kSeats; ++seat) {
        int* cards = ChairUI::prepareCardsMem(TalaChair::kSlots, TalaChair::kEmpty);
        for (int n : {1, 2, 11, 12, 15, 16, 17, 28, 29, 30, 41, 42, 43}) cards[n] = next++;
        panel->updateCards(seat, cards, true);
        ChairUI::deleteCardsMem(cards);
    }
    panel->setState(TalaChair::kStateNone);
    runUntil([] { return false; }, 1.0f);  // every card settled in its row
    return true;
}

}  // namespace

static void BM_TalaTableFrameMeldsLaid(benchmark::State& state) {
    if (!seatAtFullTable()) {
        state.SkipWithError("no Tá lả table came up");
        return;
    }
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    if (!canvas) {
        state.SkipWithError("no software canvas");
        return;
    }
    canvas->renderRunningScene();  // the first frame loads the pictures
    // The frame alone: the game's clock stands, so the bots' play does not redraw the rows.
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas->renderRunningScene());
    }
    testsupport::resetAll();
}
BENCHMARK(BM_TalaTableFrameMeldsLaid)->Unit(benchmark::kMillisecond);
