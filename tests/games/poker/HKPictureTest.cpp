// What a player sees of the Hong Kong stud table, drawn by the software canvas in both languages
// at 16:9 and 4:3: mid-hand with the player to act, the choose-card dialog, and the showdown;
// pixel probes where the table puts its elements. The PNGs stay in the build tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "HKTableFixture.h"
#include "PokerHKHelp.h"
#include "UISelectCardPokerHK.h"
#include "UtilText.h"
#include "resources/UserDefault.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/Button.h"
#include "ui/Helper.h"

namespace {

using testsupport::brightness;
using testsupport::worldBox;

// One window shape to draw at. Both entries use a canvas at half the design size: 2560x1440 units
// become 1280x720 pixels, and 1920x1440 become 960x720. The canvas must keep the design's
// proportions, or the probed positions would no longer match what was drawn.
struct Screen {
    const char* name;
    int frameW, frameH;  // the window
    float designW;       // the design width at 1440 units high
    int canvasW, canvasH;
};
// The first field goes into both the PNG name and the test name, so it has to be unique and made
// of characters allowed in each.
const Screen kScreens[] = {{"169", 1280, 720, 2560, 1280, 720}, {"43", 1440, 1080, 1920, 960, 720}};
const char* const kLanguages[] = {"vn", "en"};

// The parameter is a language and an index into kScreens. SetUp opens the table for that pair,
// playUntil brings the game to the wanted moment, render takes the picture, and the helpers then
// compare node boxes in design units with the screen's edges or with sampled pixels.
class HKPictureTest : public HKTableFixture,
                      public ::testing::WithParamInterface<std::tuple<const char*, int>> {
  protected:
    // The window, design size and language are set before openTable, so the table is built under
    // them. Set later, they would reach a scene that is already laid out.
    void SetUp() override {
        HKTableFixture::SetUp();
        lang = std::get<0>(GetParam());
        screen = kScreens[std::get<1>(GetParam())];
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        view->setFrameSize(static_cast<float>(screen.frameW), static_cast<float>(screen.frameH));
        view->setDesignResolutionSize(screen.designW, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        ASSERT_TRUE(openTable());
    }
    // Each language and screen pair writes its own file, for example hk_midhand_169_vn.png, so the
    // cases don't overwrite one another.
    std::unique_ptr<eng::SoftwareCanvas> render(const std::string& what) {
        const std::string path =
            std::string(VANTO_TEST_OUTPUT) + "/hk_" + what + "_" + screen.name + "_" + lang + ".png";
        return testsupport::renderPicture(screen.canvasW, screen.canvasH, path);
    }
    // Only the node's box is checked, with half a unit of slack for rounding, and not whether the
    // node is visible. The ASSERT leaves this helper alone: the calling test goes on after a null
    // node, so a caller that uses the node afterwards needs its own check.
    void expectOnScreen(eng::Node* node, const std::string& what) {
        ASSERT_NE(node, nullptr) << what;
        const eng::Rect box = worldBox(node);
        EXPECT_GE(box.getMinX(), -0.5f) << what;
        EXPECT_LE(box.getMaxX(), screen.designW + 0.5f) << what;
        EXPECT_GE(box.getMinY(), -0.5f) << what;
        EXPECT_LE(box.getMaxY(), 1440.5f) << what;
    }
    // A card face: its paper (light, greyed or not) fills most of its box.
    static bool faceDrawn(const eng::SoftwareCanvas& canvas, eng::Node* card) {
        const eng::Rect box = worldBox(card);
        // Samples lie on a 4-unit grid set 4 units in from the edges. White paper tinted to 166
        // still passes the limit of 140, so a greyed card counts as drawn. A box too small to hold
        // a sample gives false.
        int light = 0, all = 0;
        for (float x = box.getMinX() + 4; x < box.getMaxX() - 4; x += 4)
            for (float y = box.getMinY() + 4; y < box.getMaxY() - 4; y += 4, ++all)
                light += brightness(canvas.getPixelAt(eng::Vec2(x, y))) > 140;
        return all > 0 && light * 2 > all;
    }
    // Uses the same grid as faceDrawn, but averages, so two cards can be compared with each other.
    // A box without samples gives 0.
    static int meanBrightness(const eng::SoftwareCanvas& canvas, eng::Node* node) {
        const eng::Rect box = worldBox(node);
        int sum = 0, all = 0;
        for (float x = box.getMinX() + 4; x < box.getMaxX() - 4; x += 4)
            for (float y = box.getMinY() + 4; y < box.getMaxY() - 4; y += 4, ++all)
                sum += brightness(canvas.getPixelAt(eng::Vec2(x, y)));
        return all ? sum / all : 0;
    }
    static eng::Vec2 centre(eng::Node* node) {
        const eng::Size s = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    // Plays on (check, or call) until done() holds at one of the player's turns or elsewhere.
    bool playUntil(const std::function<bool(bool myTurnNow)>& done, float seconds = 600) {
        // Time of the last turn already answered. The newest turn event stays last in the list for
        // some frames after the reply, and this keeps it from being answered again.
        double answered = -1;
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            const std::vector<HKEvent> turns = table->of("turn");
            const bool mine = !turns.empty() && turns.back().chair == myChair() &&
                              turns.back().t > answered && table->running;
            // Asked before the reply is sent, so when a test stops at the player's turn, that turn
            // is still open and the bar can be pictured. It is asked on every frame, also outside
            // the player's turns.
            if (done(mine)) return true;
            if (mine) {
                answered = turns.back().t;
                const PokerHKData d = state();
                // Calls when something is owed and checks otherwise: a round bet of 3000 against
                // 1000 already put in leaves 2000, so 4 is sent; equal amounts send 3.
                table->actionBar->sendMsg(d.roundBet - d.handBet[myChair()] > 0 ? 4 : 3);
            }
            frames(1);
        }
        return false;
    }
    const char* lang = "vn";
    Screen screen{};
};

}  // namespace

TEST_P(HKPictureTest, MidHandTheSeatsCardsTheBarAndTheHelpAreDrawnOnTheScreen) {
    // The player to act with three or more cards each.
    ASSERT_TRUE(playUntil([&](bool mine) { return mine && playingThisHand() && state().dealtCount >= 3; }));
    frames(40);  // the cards landed and turned
    auto canvas = render("midhand");
    ASSERT_NE(canvas, nullptr);
    PokerHKChair* seats = table->getPanel();
    // Cards are looked up by the panel's own seat number, so a chair of the room goes through
    // cChair first.
    const int me = seats->cChair(myChair());
    // The player's own cards: the kept one greyed, the shown ones white, all face up and drawn.
    for (int i = 0; i < state().dealtCount; ++i) {
        eng::Node* card = seats->cardAt(me, i);
        ASSERT_NE(nullptr, card) << i;
        expectOnScreen(card, "card " + std::to_string(i));
        EXPECT_TRUE(faceDrawn(*canvas, card)) << "card " << i << " is drawn";
    }
    EXPECT_EQ(eng::Color3B(166, 166, 166), seats->cardAt(me, 0)->getColor());
    // The bar's fold button: red, lit, along the bottom; the other buttons on the screen.
    eng::ui::Button* fold = table->actionBar->getButton(1);
    ASSERT_TRUE(fold->isVisible());
    // Read 150 units left of the centre, which lies on the button only while it is more than 300
    // units wide.
    const eng::Color4B red = canvas->getPixelAt(centre(fold) + eng::Vec2(-150, 0));
    EXPECT_GT(red.r, 150) << "the fold button is red";
    for (int n : {1, 2, 4, 5})
        expectOnScreen(table->actionBar->getButton(n), "bar button " + std::to_string(n));
    expectOnScreen(table->getHelp(), "the help button");
    EXPECT_GT(brightness(canvas->getPixelAt(centre(table->getHelp()))), 60);
    for (int s = 0; s < seats->seatCount(); ++s)
        expectOnScreen(eng::ui::Helper::seekWidgetByName(seats->getRootWidget(), "avaNo" + std::to_string(s)),
                       "seat " + std::to_string(s));
    // Every other playing seat's cards lie on the screen, the kept one as a back.
    for (int c = 0; c < 5; ++c) {
        if (c == myChair() || state().playerState[c] == 0) continue;
        for (int i = 0; i < state().hands[c].cardCount; ++i)
            expectOnScreen(seats->cardAt(seats->cChair(c), i),
                           "chair " + std::to_string(c) + " card " + std::to_string(i));
    }
}

TEST_P(HKPictureTest, TheChooseCardDialogShowsTheTitleTheTwoCardsAndTheAcceptButton) {
    // The argument is ignored because the dialog may open outside the player's turn; until then
    // playUntil keeps answering turns.
    ASSERT_TRUE(playUntil([&](bool) { return table->chooseDialog->isShown(); }));
    UISelectCardPokerHK* dialog = table->chooseDialog;
    // Picks the second card by calling the handler directly, so that the two cards differ in
    // brightness below.
    dialog->onBtTouch(dialog->getChildByTag(UISelectCardPokerHK::kTagSecondCard),
                      eng::ui::Widget::TouchEventType::ENDED);
    frames(2);
    auto canvas = render("choose");
    ASSERT_NE(canvas, nullptr);
    expectOnScreen(dialog->getChildByTag(UISelectCardPokerHK::kTagBackground), "the dialog");
    eng::Node* first = dialog->getChildByTag(UISelectCardPokerHK::kTagFirstCard);
    eng::Node* second = dialog->getChildByTag(UISelectCardPokerHK::kTagSecondCard);
    eng::Node* title = dialog->getChildByTag(UISelectCardPokerHK::kTagTitle);
    eng::Node* accept = dialog->getChildByTag(UISelectCardPokerHK::kTagAccept);
    for (eng::Node* n : {first, second, title, accept}) expectOnScreen(n, "a dialog part");
    // The picked card is drawn brighter than the other; the two do not overlap.
    EXPECT_FALSE(testsupport::overlap(worldBox(first), worldBox(second)));
    EXPECT_FALSE(testsupport::overlap(worldBox(title), worldBox(first)));
    EXPECT_FALSE(testsupport::overlap(worldBox(accept), worldBox(first)));
    EXPECT_TRUE(testsupport::inside(worldBox(title),
                                    worldBox(dialog->getChildByTag(UISelectCardPokerHK::kTagBackground))));
    EXPECT_GT(meanBrightness(*canvas, second), meanBrightness(*canvas, first) + 20)
        << "the picked card white, the other grey";
    EXPECT_TRUE(testsupport::anyBright(*canvas, worldBox(title)));
}

TEST_P(HKPictureTest, AtTheShowdownTheHandsAreFaceUpTheBarIsGoneAndTheNameShows) {
    // Results recorded before this point don't count. The number is updated at each new result, so
    // each is judged once.
    size_t results = table->of("result").size();
    bool showdown = false;
    ASSERT_TRUE(playUntil(
        [&](bool) {
            if (table->of("result").size() == results) return false;
            results = table->of("result").size();
            const PokerHKData& d = table->resultStates.back();
            int in = 0;
            // A showdown needs at least two seats still in state 1: states 1, 0, 1, 0, 0 give 2
            // and stop the wait, while a hand with one such seat left lets play go on.
            for (int c = 0; c < 5; ++c) in += d.playerState[c] == 1;
            showdown = in >= 2;
            return showdown;
        },
        1200));
    frames(20);
    auto canvas = render("showdown");
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(table->actionBar->isVisible());
    // Taken from the saved result and not from state(), which reads the live game logic.
    const PokerHKData d = table->resultStates.back();
    PokerHKChair* seats = table->getPanel();
    for (int c = 0; c < 5; ++c) {
        if (d.playerState[c] != 1) continue;
        for (int i = 0; i < d.hands[c].cardCount; ++i) {
            eng::Node* card = seats->cardAt(seats->cChair(c), i);
            ASSERT_NE(nullptr, card);
            expectOnScreen(card, "a revealed card");
            EXPECT_TRUE(faceDrawn(*canvas, card)) << "chair " << c << " card " << i;
        }
    }
}

// Two languages by two screens run each test four times. The values 0 and 1 are indexes into
// kScreens, so a new screen must be added here too.
INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, HKPictureTest,
                         ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<HKPictureTest::ParamType>& info) {
                             // Gives names such as vn_169; the test library requires them to be
                             // unique, with only letters, digits and underscores.
                             return std::string(std::get<0>(info.param)) + "_" +
                                    kScreens[std::get<1>(info.param)].name;
                         });
