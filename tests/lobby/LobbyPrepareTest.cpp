// A game's asset preparation on the lobby before its room list opens, with the real local
// server in the process and the generated art: the game's atlases checked every time, its
// layouts read once per process after the call returns, the slot pack's check, the failure
// box when an atlas is missing, and quick play's join sent only from the room list.
#include <filesystem>
#include <string>
#include <vector>

#include "Command.pb.h"
#include "Constants.h"
#include "LobbyFixture.h"
#include "Room.pb.h"
#include "TempDir.h"
#include "UtilNode.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "resources/AudioEngine.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "ui/LayoutReader.h"
#include "ui/LoadingIcon.h"
#include "ui/ProgressBar.h"

namespace {

class LobbyPrepareTest : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        GlobalVar::myData.acceptTerm = true;
    }
    void TearDown() override {
        pbutil::setEncodeObserver(nullptr);
        LobbyFixture::TearDown();
    }
    LobbyScene* lobby() { return current<LobbyScene>(); }

    // The layout files the preparations queued so far, in order.
    static std::vector<std::string> layoutsRead() {
        std::vector<std::string> files;
        for (const std::string& line : eng::LogCapture::lines())
            if (line.rfind("queue ", 0) == 0) files.push_back(line.substr(6));
        return files;
    }
    std::string contentState() const {
        std::string text;
        std::string error;
        eng::FileUtils::getInstance()->readFileAtPath(dir.path + "downloadState.xml", &text, &error);
        return text;
    }
    // The art with some atlases left out, in a folder of its own.
    void useArtWithout(const std::vector<std::string>& missing) {
        const std::string art = std::string(VANTO_ASSETS_DIR) + "/@4x/";
        for (const auto& entry : std::filesystem::directory_iterator(art)) {
            const std::string name = entry.path().filename().string();
            bool skip = false;
            for (const std::string& m : missing) skip = skip || name.rfind(m + ".", 0) == 0;
            if (!skip) std::filesystem::copy_file(entry.path(), partial.path + name);
        }
        eng::FileUtils::getInstance()->setSearchPaths(
            {partial.path, std::string(VANTO_ASSETS_DIR) + "/shared/", std::string(VANTO_RESOURCES) + "/"});
        eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
        for (const char* atlas : {"cardgame", "table", "emo", "slot"})
            cache->removeSpriteFramesFromFile(std::string(atlas) + ".plist");
    }
    bool roomListShown() const {
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        return running && dynamic_cast<VantoRooms*>(running->getChildByTag(0)) != nullptr;
    }

    TempDir partial;
};

}  // namespace

// The first hold'em preparation reads "pokerChair" then "pokerBar" in the frames after the
// call and then runs its completion once; the second completes within the call. The lobby
// meanwhile shows only the loading icon.
TEST_F(LobbyPrepareTest, AGamesLayoutsAreReadOncePerProcessAfterTheCallReturns) {
    reachLobby();
    LobbyScene* scene = lobby();
    ASSERT_NE(scene, nullptr);
    eng::LogCapture::clear();
    int done = 0;
    scene->prepareGame(3, true, [&] { ++done; });
    EXPECT_EQ(0, done) << "not within the call the first time";
    EXPECT_TRUE(GlobalVar::isLaunchPoker) << "set before the files are read";
    ASSERT_EQ(1u, scene->getContentHolder()->getChildrenCount());
    EXPECT_NE(nullptr, dynamic_cast<LoadingIcon*>(
                           scene->getContentHolder()->getChildByTag(LobbyScene::kTagLoadingIcon)));
    EXPECT_EQ(nullptr, scene->getBottomBar()) << "the lobby is emptied";
    EXPECT_EQ(nullptr, scene->getGameList());
    EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("cardgame.plist"));
    EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("table.plist"));
    EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("emo.plist"));
    EXPECT_FALSE(eng::ui::LayoutReader::getInstance()->isCached("pokerChair.json")) << "read after the call";
    frames(4);
    EXPECT_EQ(1, done);
    EXPECT_TRUE(eng::ui::LayoutReader::getInstance()->isCached("pokerChair.json"));
    EXPECT_TRUE(eng::ui::LayoutReader::getInstance()->isCached("pokerBar.json"));
    EXPECT_EQ((std::vector<std::string>{"pokerChair.json", "pokerBar.json"}), layoutsRead());
    frames(4);
    EXPECT_EQ(1, done) << "exactly once";

    eng::LogCapture::clear();
    scene->prepareGame(3, true, [&] { ++done; });
    EXPECT_EQ(2, done) << "within the call the second time";
    EXPECT_TRUE(layoutsRead().empty());
}

// The three Tiến lên variants share their flag: the first decides which chair layout is read.
TEST_F(LobbyPrepareTest, TheTienLenVariantsShareOnePreparation) {
    reachLobby();
    LobbyScene* scene = lobby();
    ASSERT_NE(scene, nullptr);
    eng::LogCapture::clear();
    int done = 0;
    scene->prepareGame(1, true, [&] { ++done; });
    frames(4);
    ASSERT_EQ(1, done);
    EXPECT_EQ((std::vector<std::string>{"tldlChair.json", "tldlBar.json"}), layoutsRead());
    for (int variant : {2, 7}) {
        SCOPED_TRACE(variant);
        scene->prepareGame(variant, true, [&] { ++done; });
    }
    EXPECT_EQ(3, done) << "both at once";
    EXPECT_EQ(2u, layoutsRead().size()) << "nothing more queued";
}

// The slot machine's first preparation shows its pack's check on the icon (the label, and a bar
// that stays hidden because the packaged check reports no progress), preloads its three sounds
// and completes; its layout is read once.
TEST_F(LobbyPrepareTest, TheSlotPacksCheckRunsOnceAndPreloadsItsSounds) {
    reachLobby();
    LobbyScene* scene = lobby();
    ASSERT_NE(scene, nullptr);
    eng::LogCapture::clear();
    int done = 0;
    scene->prepareGame(5, true, [&] { ++done; });
    eng::Node* icon = scene->getContentHolder()->getChildByTag(LobbyScene::kTagLoadingIcon);
    ASSERT_NE(icon, nullptr);
    auto* label = dynamic_cast<eng::Label*>(icon->getChildByTag(LobbyScene::kTagCheckLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(util_getText("requestFileInfo"), label->getString());
    EXPECT_EQ(eng::Vec2(0, -250), label->getPosition());
    auto* bar = dynamic_cast<ProgressBar*>(icon->getChildByTag(LobbyScene::kTagCheckBar));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    for (const char* sound : {"firework1.mp3", "firework2.mp3", "win.mp3"})
        EXPECT_TRUE(eng::AudioEngine::getInstance()->isEffectPreloaded(sound)) << sound;
    EXPECT_TRUE(GlobalVar::isLaunchSlot);
    frames(4);
    EXPECT_EQ(1, done);
    EXPECT_FALSE(bar->isVisible()) << "no progress is ever reported";
    EXPECT_EQ(std::vector<std::string>{"slot.json"}, layoutsRead());

    scene->prepareGame(5, true, [&] { ++done; });
    EXPECT_EQ(2, done);
    icon = scene->getContentHolder()->getChildByTag(LobbyScene::kTagLoadingIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(nullptr, icon->getChildByTag(LobbyScene::kTagCheckLabel)) << "no second check";
}

// The progress report, were the check ever to give one: the bar shows and the label counts
// mebibytes.
TEST_F(LobbyPrepareTest, AProgressReportShowsTheBarAndTheMebibytes) {
    reachLobby();
    LobbyScene* scene = lobby();
    ASSERT_NE(scene, nullptr);
    setText("downloadStat", "@no @file @rec/@total");
    // The icon as the slot pack's check builds it.
    LoadingIcon* icon = LoadingIcon::create();
    scene->getContentHolder()->addChild(icon, 0, LobbyScene::kTagLoadingIcon);
    eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, "");
    icon->addChild(label, 0, LobbyScene::kTagCheckLabel);
    ProgressBar* bar = ProgressBar::create();
    bar->setVisible(false);
    icon->addChild(bar, 0, LobbyScene::kTagCheckBar);
    scene->progressCB("slot", 10, 3 * 1048576 / 2, 3 * 1048576, "1/1");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ("1/1 slot 1.5/3.0", label->getString());
    scene->progressCB("slot", 0, 5, 0, "1/1");
    EXPECT_EQ("1/1 slot 0.0/0.0", label->getString()) << "nothing expected yet";
}

// A game kind no server has: the lobby stays empty with its spinning icon.
TEST_F(LobbyPrepareTest, AnUnknownGameLeavesOnlyTheLoadingIcon) {
    reachLobby();
    LobbyScene* scene = lobby();
    ASSERT_NE(scene, nullptr);
    bool done = false;
    scene->prepareGame(8, true, [&] { done = true; });
    frames(10);
    EXPECT_FALSE(done);
    ASSERT_EQ(1u, scene->getContentHolder()->getChildrenCount());
    EXPECT_NE(nullptr, scene->getContentHolder()->getChildByTag(LobbyScene::kTagLoadingIcon));
    EXPECT_EQ(scene, current<LobbyScene>());
}

// A missing card atlas marks its pack stale (the other pack still loads), releases the room
// list that was waiting, shows the box over the lobby, and its answer goes back to the login
// scene; the completion never runs.
struct MissingAtlas {
    const char* missing;
    bool cardgameMarked;
    bool emoMarked;
};

class LobbyMissingAtlasTest : public LobbyPrepareTest, public ::testing::WithParamInterface<MissingAtlas> {};

TEST_P(LobbyMissingAtlasTest, MarksItsPackAndLeadsBackToLogin) {
    const MissingAtlas& c = GetParam();
    reachLobby();
    LobbyScene* scene = lobby();
    ASSERT_NE(scene, nullptr);
    joinGameServer(3);
    useArtWithout({c.missing});  // before the answer comes
    ASSERT_TRUE(runUntil([] { return DlgMgr::getInstance()->getCurrentDlg() != nullptr; }));
    EXPECT_EQ(scene, GlobalVar::curScene) << "the box opens on the lobby";
    EXPECT_EQ(nullptr, handle()->getKeptRoomList()) << "the waiting room list is let go";
    auto* box = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(util_getText("gameDataError"), box->getText());
    EXPECT_FALSE(box->closeOnOutsideTouch);
    EXPECT_EQ(scene, box->getParent());
    const std::string state = contentState();
    EXPECT_EQ(c.cardgameMarked, state.find("<verContentcardgame>-1") != std::string::npos) << state;
    EXPECT_EQ(c.emoMarked, state.find("<verContentemo>-1") != std::string::npos) << state;
    if (!c.emoMarked) {
        EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("emo.plist"));
    }
    frames(10);
    EXPECT_FALSE(roomListShown()) << "never shown";
    EXPECT_FALSE(GlobalVar::isLaunchPoker) << "no layouts queued";

    box->onAnswer(true);
    EXPECT_FALSE(FakeServer::getInstance()->isLoggedIn()) << "logged out";
    ASSERT_TRUE(runUntil([] { return current<LoginScene>() != nullptr; })) << "the login scene checks again";
}

INSTANTIATE_TEST_SUITE_P(EachPack, LobbyMissingAtlasTest,
                         ::testing::Values(MissingAtlas{"table", true, false},
                                           MissingAtlas{"emo", false, true},
                                           MissingAtlas{"cardgame", true, false}),
                         [](const ::testing::TestParamInfo<MissingAtlas>& info) {
                             return std::string(info.param.missing);
                         });

// A failed slot atlas also clears its flag, so the next preparation checks the pack again.
TEST_F(LobbyPrepareTest, AMissingSlotAtlasClearsItsFlag) {
    reachLobby();
    useArtWithout({"slot"});
    GlobalVar::isLaunchSlot = true;
    bool done = false;
    lobby()->prepareGame(5, true, [&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_FALSE(GlobalVar::isLaunchSlot);
    EXPECT_NE(std::string::npos, contentState().find("<verContentslot>-1"));
    ASSERT_NE(nullptr, dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg()));
}

// Quick play: the join leaves only once the room list is current, whether the game's layouts
// are still to be read (the first time in the process) or not, and the player is seated.
TEST_F(LobbyPrepareTest, QuickPlaysJoinLeavesFromTheRoomList) {
    reachLobby();
    std::vector<std::string> joins;
    pbutil::setEncodeObserver([&](const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length) {
        if (fields != CommandRequestJoinRoom_fields) return;
        CommandRequestJoinRoom request = CommandRequestJoinRoom_init_default;
        if (!pbutil::decode(fields, bytes, length, &request) || request.roomId != -1) return;
        joins.push_back(dynamic_cast<VantoRooms*>(GlobalVar::curScene) ? "from the room list" : "elsewhere");
    });
    for (bool prepared : {false, true}) {
        SCOPED_TRACE(prepared);
        ASSERT_NE(lobby(), nullptr);
        ASSERT_EQ(prepared, GlobalVar::isLaunchPoker);
        joins.clear();
        GlobalVar::myData.enterGameOnJoin = true;
        joinGameServer(3);
        ASSERT_TRUE(runUntil([] { return GlobalVar::curGameSvrId == 3; }));
        EXPECT_FALSE(GlobalVar::myData.enterGameOnJoin);
        ASSERT_TRUE(runUntil([&] { return !joins.empty(); }, 1.0f));
        EXPECT_EQ(std::vector<std::string>{"from the room list"}, joins);
        ASSERT_TRUE(runUntil([] { return GlobalVar::room != nullptr; })) << "seated";
        // Back to the lobby for the second pass.
        for (int attempt = 0; attempt < 40 && GlobalVar::room; ++attempt) {
            sendHeader(kCmdRequestLeftRoom);
            runUntil([] { return GlobalVar::room == nullptr; }, 3.0f);
        }
        ASSERT_EQ(nullptr, GlobalVar::room);
        sendHeader(kCmdRequestLeftGameServer);
        ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
        frames(2);
    }
}
