// One software-rendered frame of a room list holding 40 rows, on the generated art, drawn at
// 1280 x 720 from the 2560 x 1440 design space.
#include <benchmark/benchmark.h>

#include <memory>

#include "Constants.h"
#include "GameConfig.pb.h"
#include "GlobalVar.h"
#include "RoomItem.h"
#include "RoomLists.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "sdl/SoftwareCanvas.h"
#include "ui/VScrollList.h"

namespace {

void BM_RoomListFrame40Rows(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = eng::GLView::create("bench");
    view->setFrameSize(1280, 720);
    view->setDesignResolutionSize(2560, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
    director->setOpenGLView(view);
    director->setContentScaleFactor(1.0f);
    const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
    eng::FileUtils::getInstance()->setSearchPaths(
        {assets + "@4x/", assets + "shared/", std::string(VANTO_RESOURCES) + "/"});
    eng::Configuration::getInstance()->loadConfigFile("localization.plist");
    util_loadTexAtl(Constants::ASS_TEX_GUI, false);
    util_loadTexAtl(Constants::ASS_TEX_BASE, false);

    // A hold'em game server of four levels, seven seats.
    static SGameSvrParam config = SGameSvrParam_init_zero;
    config.gameSvrId = 3;
    config.roomMaxUser = 7;
    config.minMoneyRatio = 20;
    config.maxMoneyRatio = 100;
    config.gameLogicParams_count = 4;
    for (int i = 0; i < 4; ++i) {
        SGameLogicParam& level = config.gameLogicParams[i];
        level.id = i;
        level.maxMoneyReq = -1;
        level.moneyBet_count = 3;
        for (int k = 0; k < 3; ++k) level.moneyBet[k] = 500 * (k + 1);
    }
    GlobalVar::curGameSvrConfig = &config;
    GlobalVar::curGameSvrId = 3;

    PokerRoomList* rooms = PokerRoomList::create();
    for (int i = 0; i < 40; ++i) {
        RoomItem* row = rooms->createItem();
        util_resize4scr(row, false);
        rooms->getRowList()->addAutoPosItem(row);
        row->setRoomInfo(0, 500 * (i % 3 + 1), i % 8, i % 2, 1000 * i, i, i % 5);
    }
    director->runWithScene(util_createSceneWithLayer(rooms));
    director->mainLoop(0.025f);
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    for (auto _ : state) benchmark::DoNotOptimize(canvas->renderRunningScene());
    GlobalVar::curGameSvrConfig = nullptr;
}
BENCHMARK(BM_RoomListFrame40Rows)->Unit(benchmark::kMillisecond);

}  // namespace
