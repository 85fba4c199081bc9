// One software-rendered frame of the Mậu binh table at 1280 x 720 while the player drags a card:
// the real table scene on the generated art, seated through the room list against the local
// server and its bots, the thirteen cards in the arrangement panel and one of them lifted under
// the finger over the others.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "BinhChair.h"
#include "BinhScene.h"
#include "CGameConfig.h"
#include "ClientMsgHandle.h"
#include "ClientRoom.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GameMsgHandle.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "NetworkManager.h"
#include "ResetAll.h"
#include "TableBench.h"
#include "UtilAsset.h"
#include "VantoApp.h"
#include "VantoRooms.h"
#include "VantoScene.h"
#include "events/EventDispatcher.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"

namespace {

using tablebench::kDt;
using tablebench::runUntil;

// Logs in, enters the Mậu binh room list and quick-plays; then waits for a hand the player
// arranges, and lifts its first card halfway towards the top row. False when that did not happen.
bool seatMidDrag() {
    if (!tablebench::openTable(
            kGameBinh, {Constants::ASS_TEX_CARDGAME, Constants::ASS_TEX_TABLE, Constants::ASS_TEX_EMO}))
        return false;
    if (!runUntil([] { return dynamic_cast<BinhScene*>(GlobalVar::curScene) && GlobalVar::room; }, 20))
        return false;
    BinhChair* panel = nullptr;
    if (!runUntil(
            [&] {
                auto* table = dynamic_cast<BinhScene*>(GlobalVar::curScene);
                panel = table ? table->getPanel() : nullptr;
                return panel && panel->orderEnabled && !panel->cardsLocked && panel->myCardAt(0);
            },
            300))
        return false;
    eng::Node* lifted = panel->myCardAt(0);
    eng::Node* target = panel->myCardAt(11);
    auto centre = [](eng::Node* n) {
        return n->convertToWorldSpace(
            eng::Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
    };
    const eng::Vec2 from = centre(lifted);
    const eng::Vec2 to = (centre(lifted) + centre(target)) * 0.5f;
    eng::Director* director = eng::Director::getInstance();
    eng::EventDispatcher* input = director->getEventDispatcher();
    input->injectTouchBegan(1, from);
    director->mainLoop(kDt);
    for (int i = 1; i <= 4; ++i) {
        input->injectTouchMoved(1, from + (to - from) * (i / 4.0f));
        director->mainLoop(kDt);
    }
    return panel->pickedCard == lifted;
}

}  // namespace

static void BM_BinhTableFrameWhileDragging(benchmark::State& state) {
    if (!seatMidDrag()) {
        state.SkipWithError("no hand reached the player's arrangement panel");
        return;
    }
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    if (!canvas) {
        state.SkipWithError("no software canvas");
        return;
    }
    // The first frame loads what the picture needs; the steady frames are timed.
    canvas->renderRunningScene();
    for (auto _ : state) {
        eng::Director::getInstance()->mainLoop(kDt);
        benchmark::DoNotOptimize(canvas->renderRunningScene());
    }
    eng::Director::getInstance()->getEventDispatcher()->injectTouchEnded(1, eng::Vec2());
    testsupport::resetAll();
}
BENCHMARK(BM_BinhTableFrameWhileDragging)->Unit(benchmark::kMillisecond);
