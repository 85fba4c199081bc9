// One frame of the fullest table the games have, the seven-seat hold'em panel on the generated
// art: every seat taken with name, avatar, money and bet chip, two cards each, the five public
// cards, the pot, the dealer icon, a turn timer, the jackpot counter and a chat bubble. Drawn by the software
// renderer at 1280 x 720, and once more with the render recorder that the tests use.
#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <string>

#include "ChairUI.h"
#include "ChatBubble.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "nodes/CreateWith.h"
#include "nodes/Sprite.h"
#include "render/RenderRecorder.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "sdl/SoftwareCanvas.h"
#include "ui/LayoutReader.h"

namespace {

// A chair panel on the poker layout with two card slots, matching the two cards that Table gives
// each chair.
class BenchChair : public ChairUI {
  public:
    static BenchChair* create() {
        return eng::createWith(new (std::nothrow) BenchChair(), [](BenchChair* panel) {
            if (!panel->init()) return false;
            panel->cardSlotCount = 2;
            return panel->loadGUI(Constants::UI_G_POKER) != nullptr;
        });
    }
};

// Indexed by chair, so it needs one entry for each of the seven chairs filled in Table.
const char* const kNames[] = {"Tôi", "Hoàng Long", "Minh", "Thu Trang", "Bảo Ngọc", "Đức Anh", "Lan"};

// Builds the whole scene in its constructor and takes it down in its destructor. Both work on
// process-wide singletons and GlobalVar, so two Tables must not be alive at once.
struct Table {
    std::unique_ptr<CLIENT::CRoom> room = std::make_unique<CLIENT::CRoom>();
    eng::Scene* scene = nullptr;

    explicit Table(int width, int height) {
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        eng::GLView* view = eng::GLView::create("bench");
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        // Positions below are in 2560 x 1440 design units whatever the frame size; at 1280 x 720
        // each unit is half a pixel on both axes.
        view->setDesignResolutionSize(2560, 1440, eng::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        // Frames run by mainLoop() go to the recorder, in the setup too; the software benchmark
        // draws the scene through its own canvas instead.
        director->setRenderer(director->getRenderRecorder());
        director->setContentScaleFactor(1.0f);
        const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setDefaultResourceRootPath(VANTO_RESOURCES);
        files->setSearchPaths(
            {assets + "@4x/", assets + "shared/", assets + "avt/", std::string(VANTO_RESOURCES) + "/"});
        eng::Configuration::getInstance()->loadConfigFile("localization.plist");
        for (const char* atlas : {Constants::ASS_TEX_GUI, Constants::ASS_TEX_BASE,
                                  Constants::ASS_TEX_CARDGAME, Constants::ASS_TEX_TABLE})
            util_loadTexAtl(atlas, false);

        room->init(1, 7, 10, 25);
        room->myChair = 0;
        // A borrowed pointer: the unique_ptr member keeps ownership, and the destructor clears the
        // global before that member is destroyed.
        GlobalVar::room = room.get();
        GlobalVar::myData.inRoom = true;

        scene = eng::Scene::create();
        // Table's own reference, released in the destructor, keeps the scene valid for
        // renderScene() however long the director holds it.
        scene->retain();
        director->runWithScene(scene);
        eng::Sprite* felt = util_getSpriteFromImageJPG("bg_table_0");
        if (felt) {
            // The centre of the design area. Each axis is scaled by itself to cover it, so an
            // image 1280 wide gets an x scale of 2, and z order -1 keeps it behind the panel.
            felt->setPosition(1280, 720);
            felt->setScale(2560 / felt->getContentSize().width, 1440 / felt->getContentSize().height);
            scene->addChild(felt, -1);
        }
        BenchChair* panel = BenchChair::create();
        scene->addChild(panel);
        panel->initFirstTime();
        panel->updateAllPlayerPos(0);
        for (int chair = 0; chair < 7; ++chair) {
            panel->setUid(chair, 100 + chair);
            panel->updateUserInfo(chair, kNames[chair],
                                  ("avt_0" + std::to_string(chair + 1) + ".png").c_str());
            // Amounts differ by chair so that the labels vary in length: chair 0 gets 150000 and
            // 1000, chair 6 gets 1650000 and 49000. The int64_t operands keep both sums 64-bit.
            panel->updateUserInfo(chair, int64_t{150000} + 250000 * chair,
                                  int64_t{1000} * (chair + 1) * (chair + 1));
            // The first element is the number of cards and the ids follow. Only chair 0, which is
            // myChair, gets real ids; the others get -1.
            int cards[] = {2, chair == 0 ? 51 : -1, chair == 0 ? 47 : -1};
            panel->updateCards(chair, cards, true);
        }
        panel->validateAllSitStates();
        panel->updateUserInfo(1, true);
        panel->updateRoomOwner(0);
        panel->updateJackpot(12345678, false);
        // Laid out like the hands above: the leading 5 is the count, followed by five card ids.
        int board[] = {5, 3, 12, 25, 38, 44};
        panel->showPublicCards(5, board);
        panel->updatePotMoney(87500, false);
        panel->changeTurn(1, 20.0f, 1.0f);
        // 120 steps of 0.025 make 3 simulated seconds, well short of the 20 given to changeTurn().
        for (int i = 0; i < 120; ++i) director->mainLoop(0.025f);  // the public cards have turned
        // A chat line over a top seat; the frames below do not advance time, so it stays.
        ChatBubble::showForChair(scene, panel, "xin chào cả bàn, chơi vui nhé", 3);
    }
    // The scene and the director let go of their nodes before the shared caches are emptied.
    // Emptying them makes the next Table load its art afresh instead of inheriting this one's.
    ~Table() {
        scene->release();
        GlobalVar::room = nullptr;
        eng::Director::getInstance()->reset();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::ui::LayoutReader::getInstance()->purge();
    }
};

void BM_ChairFrameSoftware(benchmark::State& state) {
    Table table(1280, 720);
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    if (!canvas) {
        state.SkipWithError("no software canvas");
        return;
    }
    canvas->renderScene(table.scene);  // textures decoded once, as in a running game
    // The optional snapshot is written before the loop, so saving it is not timed.
    if (const char* out = std::getenv("VANTO_SNAPSHOT_DIR"))
        canvas->savePng(std::string(out) + "/chairs_bench.png");
    for (auto _ : state) {
        canvas->renderScene(table.scene);
        benchmark::DoNotOptimize(canvas->getPixel(0, 0));
    }
}
BENCHMARK(BM_ChairFrameSoftware)->Unit(benchmark::kMillisecond);

void BM_ChairFrameRecorder(benchmark::State& state) {
    Table table(1280, 720);
    eng::Director* director = eng::Director::getInstance();
    // A zero time step runs the director's full frame without moving the clock, so each iteration
    // works on the same moment of the table.
    for (auto _ : state) director->mainLoop(0.0f);
    state.counters["draws"] = static_cast<double>(director->getRenderRecorder()->getDraws().size());
}
BENCHMARK(BM_ChairFrameRecorder)->Unit(benchmark::kMicrosecond);

}  // namespace
