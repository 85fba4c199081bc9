// Pictures, frames, blank buttons, atlases, layout preloading, sounds and avatar addresses.
#include <cstdio>
#include <fstream>

#include "CUserInfo.h"
#include "Constants.h"
#include "UiTestEnv.h"
#include "UtilAsset.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"
#include "ui/Button.h"

namespace {

// Registers a frame by name and size alone. The picture file it names is not needed, as the tests
// look only at names, sizes and reference counts.
void addFrame(const std::string& name, float w = 10, float h = 10) {
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::create("none.png", eng::Rect(0, 0, w, h)), name);
}

// Binary mode keeps the bytes as given, and the stream closes on return, so the file can be read
// at once.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A 1 x 1 picture that any decoder reads.
const unsigned char kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                              0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                              0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
                              0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
                              0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00,
                              0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

}  // namespace

TEST_F(UiTest, PicturesComeFromTheFrameThenThePngThenTheJpg) {
    addFrame("ico_avatar.png", 160, 160);
    // The name is given without an ending, although the frame was stored with .png. A non-null
    // sprite frame shows that the picture came from the cache; the pictures read from files below
    // are told by their texture names.
    eng::Sprite* frame = util_getSprite("ico_avatar");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->getSpriteFrame(), nullptr);
    EXPECT_EQ(frame->getContentSize().width, 160);

    // The full-screen backgrounds are files, and only as .jpg.
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_LOGIN);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getSpriteFrame(), nullptr);
    EXPECT_NE(background->getTextureName().find("bg_login.jpg"), std::string::npos)
        << background->getTextureName();

    // The length is passed because the picture holds zero bytes. A string built from the pointer
    // alone would end after the first 8.
    const std::string png(reinterpret_cast<const char*>(kPng), sizeof kPng);
    writeFile(dir.path + "only_png.png", png);
    eng::FileUtils::getInstance()->addSearchPath(dir.path);
    eng::Sprite* file = util_getSprite("only_png");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->getTextureName().find("only_png.png"), std::string::npos);

    // The helpers for a single format give null when there is no file. Only util_getSprite turns
    // that into an empty sprite, so callers of these two must check.
    EXPECT_EQ(util_getSpriteFromImageJPG("nothing_at_all"), nullptr);
    EXPECT_EQ(util_getSpriteFromImage("nothing_at_all"), nullptr);
    // A name nothing knows: a log line and an empty stand-in rather than a null the screen trips on.
    eng::Sprite* missing = util_getSprite("nothing_at_all");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize().width, 0);
    EXPECT_TRUE(logged("nothing_at_all"));
    // The frame check also takes the name without its ending.
    EXPECT_TRUE(util_checkHasFrameName("ico_avatar"));
    EXPECT_FALSE(util_checkHasFrameName("nothing_at_all"));
    EXPECT_EQ(util_getAssetName("bt_blank_green"), "bt_blank_green.png");
}

TEST_F(UiTest, FrameSequencesStopAtTheFirstMissingNumberAndAreRetained) {
    // Going up to 12 covers numbers of two digits, which are put in without leading zeros.
    for (int i = 1; i <= 12; ++i) addFrame("ico_timer_" + std::to_string(i) + ".png");
    std::vector<eng::SpriteFrame*> all = util_getSpriteFrames("ico_timer_#", "#", 1);
    EXPECT_EQ(all.size(), 12u);
    // The caller owns one reference to each returned frame and must release it. Reading all[0]
    // after the loop is still valid only because the cache holds another.
    const unsigned int held = all[0]->getReferenceCount();
    for (eng::SpriteFrame* frame : all) frame->release();
    EXPECT_EQ(all[0]->getReferenceCount(), held - 1);  // the cache keeps its own

    eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("ico_timer_5.png");
    // Frames 6 to 12 are still in the cache, but the search goes up one number at a time and ends
    // at the gap, so only 1 to 4 come back.
    std::vector<eng::SpriteFrame*> four = util_getSpriteFrames("ico_timer_#", "#", 1);
    EXPECT_EQ(four.size(), 4u);
    for (eng::SpriteFrame* frame : four) frame->release();
    // Every placeholder is replaced, and a start past the end gives nothing.
    addFrame("a1_b1.png");
    // Number 1 gives a1_b1, which exists; number 2 gives a2_b2, which does not, so the list ends
    // with one frame.
    std::vector<eng::SpriteFrame*> twice = util_getSpriteFrames("a#_b#", "#", 1);
    ASSERT_EQ(twice.size(), 1u);
    twice[0]->release();
    EXPECT_TRUE(util_getSpriteFrames("ico_timer_#", "#", 13).empty());
    // A pattern without its placeholder would find the same frame for ever: nothing, and a log line.
    EXPECT_TRUE(util_getSpriteFrames("a1_b1", "#", 1).empty());
    EXPECT_TRUE(util_getSpriteFrames("a1_b1", "", 1).empty());
    EXPECT_TRUE(logged("holds no"));
}

TEST_F(UiTest, BlankButtonsTakeTheirPictureFontAndTitle) {
    setLanguage("en");
    ASSERT_TRUE(util_loadTexAtl("base", false));
    eng::Scene* scene = runScene();
    int touched = 0;
    // The first argument is a text key, not the title itself: "accept" shows as "OK" because the
    // language was set to English beforehand.
    eng::ui::Button* normal = util_getButtonNormal(
        "accept", [&](eng::Ref*, eng::ui::Widget::TouchEventType) { ++touched; }, eng::Color3B(1, 2, 3));
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->getTitleText(), "OK");
    EXPECT_EQ(normal->getTitleFontName(), "myriadBig.fnt");
    EXPECT_EQ(normal->getTitleColor(), eng::Color3B(1, 2, 3));
    EXPECT_EQ(normal->getContentSize().width,
              util_getSprite(Constants::ASS_BT_BLANK_GREEN)->getContentSize().width)
        << "the picture's own size";
    eng::ui::Button* alternative = util_getButtonAlternative("no_such_key", nullptr, eng::Color3B::WHITE);
    ASSERT_NE(alternative, nullptr);
    EXPECT_EQ(alternative->getTitleText(), "no_such_key");  // a key without a text shows as itself

    normal->setPosition(500, 500);
    scene->addChild(normal);
    frames(1);
    // The button was placed with its anchor at this point, and the frame before the tap lets the
    // scene take it in. The callback runs once for each touch phase, not once for each click.
    tap(500, 500);
    EXPECT_GE(touched, 2);  // began and ended at least
}

// A title longer than its blank button is shrunk to stay inside it with a margin at each end; a
// short one keeps its natural size, and a retitled button is fitted again.
TEST_F(UiTest, ABlankButtonsTitleStaysInsideIt) {
    setLanguage("en");
    ASSERT_TRUE(util_loadTexAtl("base", false));
    runScene();
    // The label's content size leaves out its own scale, so the width as drawn is the product of
    // the two.
    auto titleBox = [](eng::ui::Button* b) {
        eng::Label* title = b->getTitleRenderer();
        return title->getContentSize().width * title->getScaleX();
    };
    eng::ui::Button* short_ = util_getButtonNormal("accept", nullptr, eng::Color3B::WHITE);
    ASSERT_NE(short_, nullptr);
    EXPECT_FLOAT_EQ(short_->getTitleRenderer()->getScaleX(), 1.0f);
    eng::ui::Button* long_ = util_getButtonAlternative("a caption far too long for any blank button", nullptr,
                                                       eng::Color3B::WHITE);
    ASSERT_NE(long_, nullptr);
    // The margin is 24 units at each end, so a button 300 wide would leave 252 for its title.
    const float inner = long_->getContentSize().width - 2 * 24;
    EXPECT_LT(long_->getTitleRenderer()->getScaleX(), 1.0f);
    EXPECT_NEAR(titleBox(long_), inner, 1.0f);
    long_->setTitleText("OK");
    // Call this after a new title is set. The scale is worked out afresh from the new text, not
    // from the scale left by the long one, so it can go back up to 1.
    util_fitButtonTitle(long_);
    EXPECT_FLOAT_EQ(long_->getTitleRenderer()->getScaleX(), 1.0f) << "a shorter title gets its size back";
    util_fitButtonTitle(nullptr);  // nothing to fit, no harm
}

TEST_F(UiTest, FittingANodeToTheScreen) {
    // The visible screen is 2560 x 1440.
    struct Case {
        float w, h;
        bool cover;
        float scale;
    } cases[] = {
        {5120, 1440, false, 0.5f},  // wider: fitted to the width
        {5120, 1440, true, 1.0f},   // wider, then too short to cover the height: grown to it
        {1280, 720, true, 2.0f},    // smaller, cover: grown to the height
        {1280, 720, false, 1.0f},   // smaller, fit: left as it is
        {1280, 2880, false, 0.5f},  // taller, fit: shrunk to the height
        {1280, 2880, true, 1.0f},   // taller, cover: already covers
    };
    // Without cover a node is only ever shrunk: 2560 / 5120 = 0.5 and 1440 / 2880 = 0.5, while the
    // small one stays at 1. With cover the height decides: 1440 / 720 = 2. The wide node first
    // shrinks to 0.5, which leaves it 720 high, and is then set back to 1 to reach 1440.
    for (const Case& c : cases) {
        eng::Node* node = eng::Node::create();
        node->setContentSize(eng::Size(c.w, c.h));
        util_resize4scr(node, c.cover);
        EXPECT_FLOAT_EQ(node->getScale(), c.scale) << c.w << " x " << c.h << (c.cover ? " cover" : " fit");
    }
}

TEST_F(UiTest, AtlasesLoadAndDropAllEvenWhenTheNextOneFails) {
    EXPECT_TRUE(util_loadTexAtl("base", false));
    EXPECT_TRUE(util_checkHasFrameName(Constants::ASS_BG_MSGBOX));
    // With false as the second argument the new atlas is added to those already loaded, so the
    // message box frame from the first one is still found.
    EXPECT_TRUE(util_loadTexAtl("cardgame", false));
    EXPECT_TRUE(util_checkHasFrameName(Constants::ASS_BG_MSGBOX));

    // With true the old frames are dropped before the new atlas is known to load. After a failure
    // there are no frames at all, and the caller has to load an atlas again before it builds any
    // screen.
    EXPECT_FALSE(util_loadTexAtl("no_such_atlas", true));
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    EXPECT_TRUE(logged("no_such_atlas.plist"));

    EXPECT_TRUE(util_loadTexAtl("cardgame", false));
    EXPECT_TRUE(util_checkHasFrameName("ico_card0"));
    // Takes the atlas's frames out of the cache again, so a name that was found a moment ago no
    // longer is.
    util_removeTexAtl("cardgame");
    EXPECT_FALSE(util_checkHasFrameName("ico_card0"));

    // A broken frame list is a failure too, never a crash.
    writeFile(dir.path + "broken.plist", "<plist><dict><key>frames</key><string>oops");
    eng::FileUtils::getInstance()->addSearchPath(dir.path);
    EXPECT_FALSE(util_loadTexAtl("broken", false));
}

TEST_F(UiTest, LayoutFilesAreReadInOrderBeforeTheirCallback) {
    const char* layout = R"({"type": "Panel", "name": "root", "size": [100, 50]})";
    for (const char* name : {"one.json", "two.json", "three.json"}) writeFile(dir.path + name, layout);
    // This one is damaged because its size has one number instead of two.
    writeFile(dir.path + "bad.json", R"({"type": "Panel", "size": [100]})");
    eng::FileUtils::getInstance()->addSearchPath(dir.path);
    eng::Scene* scene = runScene();
    eng::Node* node = eng::Node::create();
    // The loading is tied to this node. It sits in the running scene so that frames can drive the
    // work, and the last part of the test removes it to stop that work.
    scene->addChild(node);

    bool done = false;
    bool allReadWhenDone = false;
    // Cleared so that the lines can be counted exactly: one total, three queued files and one
    // start make 5.
    eng::LogCapture::clear();
    util_loadUICfgFiles(
        {"one.json", "two.json", "three.json"},
        [&] {
            done = true;
            eng::ui::LayoutReader* reader = eng::ui::LayoutReader::getInstance();
            // Checked inside the callback, so it proves that the files were in the reader's cache
            // by then and not merely some time later.
            allReadWhenDone = reader->isCached("one.json") && reader->isCached("two.json") &&
                              reader->isCached("three.json");
        },
        node);
    std::vector<std::string> lines = eng::LogCapture::lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("total ui files: 3"), std::string::npos);
    EXPECT_NE(lines[1].find("queue one.json"), std::string::npos);
    EXPECT_NE(lines[3].find("queue three.json"), std::string::npos);
    EXPECT_NE(lines[4].find("start load ui files"), std::string::npos);
    EXPECT_FALSE(done);  // nothing is read before the next frame
    frames(2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(allReadWhenDone);

    // A damaged file is logged and the rest still load; a node removed first stops it all.
    bool badDone = false;
    util_loadUICfgFiles(
        {"bad.json"}, [&] { badDone = true; }, node);
    frames(2);
    // The callback comes even when a file could not be read. It means that the list has been
    // worked through, not that each layout is usable.
    EXPECT_TRUE(badDone);
    EXPECT_TRUE(logged("bad.json"));
    bool never = false;
    util_loadUICfgFiles(
        {"one.json"}, [&] { never = true; }, node);
    // Removed before any frame has run, so even the first file is not reached. The callback is
    // then dropped without a call, and code that waits for it must not outlive its node.
    node->removeFromParent();
    frames(3);
    EXPECT_FALSE(never);
}

TEST_F(UiTest, SoundsPlayOnlyWhileAudioIsOn) {
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    // The returned id names the playing sound. 0xFFFFFFFF is what the call returns when nothing is
    // played, as the part with audio off shows.
    const unsigned int id = util_playSound("click.mp3", false);
    EXPECT_NE(id, 0xFFFFFFFFu);
    ASSERT_EQ(audio->getRecords().size(), 1u);
    EXPECT_EQ(audio->getRecords()[0].pitch, 1.0f);
    EXPECT_EQ(audio->getRecords()[0].gain, 1.0f);
    const unsigned int reel = util_playSound("spin.mp3", true);
    EXPECT_TRUE(audio->isEffectPlaying(reel));
    // Takes the id from util_playSound and ends that one effect.
    util_stopMusic(reel);
    EXPECT_FALSE(audio->isEffectPlaying(reel));

    // The setting is read at each call, so changing the flag is enough. The records are cleared
    // next, so that the final check counts only calls made with audio off.
    GlobalVar::myData.enableAudio = false;
    audio->clearRecords();
    EXPECT_EQ(util_playSound("click.mp3", false), 0xFFFFFFFFu);
    EXPECT_EQ(util_playSound("spin.mp3", true), 0xFFFFFFFFu);
    util_playSoundNoResponse("click.mp3", false);
    util_playMusic("music.mp3", true);
    EXPECT_TRUE(audio->getRecords().empty());
}

TEST_F(UiTest, AvatarAddressesAndTheStoredAmount) {
    CUserInfo social{SUserLoginData{}};
    social.loginType = "f";
    social.userName = "1234567";
    social.avatar = "avt_03";
    CUserInfo guest{SUserLoginData{}};
    guest.loginType = "g";
    guest.avatar = "avt_03";
    // A guest's avatar is a picture name and comes back unchanged. The social user has the same
    // avatar value, but its address is built from userName, as the loop below shows.
    EXPECT_EQ(util_getAvaUrl(&guest), "avt_03");

    struct Case {
        float scale;
        const char* side;
    } cases[] = {{0.25f, "69"}, {0.5f, "139"}, {1.0f, "278"}, {2.0f, "556"}};
    // The side is 278 times the content scale with the fraction dropped: 278 * 0.25 = 69.5 gives
    // 69, and 278 * 2 = 556. The factor is read at each call, so addresses made before a change
    // keep their old size.
    for (const Case& c : cases) {
        director->setContentScaleFactor(c.scale);
        const std::string url = util_getAvaUrlFB("1234567");
        // An @ left in the address would mean that a placeholder was not filled in.
        EXPECT_EQ(url.find("@"), std::string::npos) << url;
        EXPECT_NE(url.find("1234567"), std::string::npos) << url;
        // The expected address starts from the same template constant, so the test checks how it
        // is filled and not its wording.
        std::string expected = Constants::CONST_URL_FBAVA;
        util_replace(expected, "@id", "1234567");
        util_replace(expected, "@w", c.side);
        util_replace(expected, "@h", c.side);
        EXPECT_EQ(url, expected);
        EXPECT_EQ(util_getAvaUrl(&social), expected);
    }

    // -1 means that no amount has been stored yet, which keeps it apart from a stored 0.
    EXPECT_EQ(util_getUserGold(), -1.0);
    const int flushes = eng::UserDefault::getInstance()->getFlushCount();
    util_saveUserGold(1234.5);
    EXPECT_EQ(util_getUserGold(), 1234.5);
    // Each save flushes once, so the amount is written out at once and does not wait for a later
    // save.
    EXPECT_EQ(eng::UserDefault::getInstance()->getFlushCount(), flushes + 1);
}
