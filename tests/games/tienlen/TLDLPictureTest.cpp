// What a player sees of the Tiến lên tables, drawn by the software canvas in both languages at
// 16:9 (2560 x 1440 units) and 4:3 (1920 x 1440): a hand mid-game with a pair on the table, a
// chop's banner, and a result of each kind. Pixel probes where the table puts its elements; every
// card, seat, button and banner inside the screen. The PNGs stay in the build tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "TienLenFixture.h"
#include "UiScreen.h"
#include "UtilText.h"
#include "resources/UserDefault.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/AutoFadeText.h"
#include "ui/Helper.h"
#include "ui/TextBMFont.h"

namespace {

using testsupport::brightness;
using testsupport::worldBox;

// Walks the ids upward from 0, so the hand comes out ascending and the same on every run; with {3,
// 7} taken and n = 13 it gives 0, 1, 2, 4, 5, 6 and 8 to 14. If fewer than n ids are free, the
// result is shorter.
std::vector<int> others(const std::vector<int>& taken, size_t n) {
    std::vector<int> out;
    for (int id = 0; id < 52 && out.size() < n; ++id)
        if (std::find(taken.begin(), taken.end(), id) == taken.end()) out.push_back(id);
    return out;
}

// The parameter is a pair: the language key and whether the screen is wide. The helpers read both,
// so a test body holds one scenario for all the combinations and must not assume a width or a
// wording.
class TLDLPictureTest : public TienLenFixture,
                        public ::testing::WithParamInterface<std::tuple<const char*, bool>> {
  protected:
    const char* lang() const { return std::get<0>(GetParam()); }
    bool wide() const { return std::get<1>(GetParam()); }
    float W() const { return wide() ? 2560.0f : 1920.0f; }
    // Language and shape are both part of the file name, so one run does not overwrite another's
    // picture: "hand" in Vietnamese on the wide screen becomes tienlen_hand_vn_169.png.
    std::string name(const std::string& what) const {
        return std::string(VANTO_TEST_OUTPUT) + "/tienlen_" + what + "_" + lang() +
               (wide() ? "_169" : "_43") + ".png";
    }
    // Language and resolution must be set before enterTable, since the scene is built with
    // whatever is current then. The 4:3 case scales 1440 x 1080 pixels by 1080 / 1440 = 0.75,
    // which makes the width 1440 / 0.75 = 1920 units, the value W() returns.
    void open(int kind, size_t players) {
        eng::UserDefault::getInstance()->setStringForKey("lang", lang());
        if (!wide()) {
            eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
            view->setFrameSize(1440, 1080);
            view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
        }
        quietReferee() = true;
        enterTable(kind);
        ASSERT_TRUE(runUntil([players] { return occupiedChairs().size() >= players; }, 120));
        chairs = occupiedChairs();
    }
    // Turns hands listed in the order of `chairs` into hands indexed by chair number, which
    // deliverStart takes. A chair without a listed hand gets an empty one.
    void deal(const std::vector<std::vector<int>>& byOrder) {
        std::vector<std::vector<int>> hands(4);
        for (size_t i = 0; i < byOrder.size() && i < chairs.size(); ++i) hands[chairs[i]] = byOrder[i];
        deliverStart(hands, -1, 5);
        frames(static_cast<int>(3.0f / kDt));  // the deal has landed and the bar is on
    }
    // The canvas has half the design size on both axes, 1280 x 720 for 2560 x 1440, while the
    // tests probe it with world positions. The PNG is written before a test makes its checks, so a
    // failed probe still leaves a picture to look at.
    std::unique_ptr<eng::SoftwareCanvas> render(const std::string& what) {
        auto canvas = eng::SoftwareCanvas::create(wide() ? 1280 : 960, 720);
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return canvas;
        EXPECT_TRUE(canvas->renderRunningScene());
        canvas->savePng(name(what));
        return canvas;
    }
    // Half a unit of slack on every side absorbs float rounding for a node that touches the edge
    // of the screen.
    void onScreen(eng::Node* node, const std::string& what) const {
        ASSERT_NE(node, nullptr) << what;
        const eng::Rect box = worldBox(node);
        EXPECT_GE(box.getMinX(), -0.5f) << what;
        EXPECT_LE(box.getMaxX(), W() + 0.5f) << what;
        EXPECT_GE(box.getMinY(), -0.5f) << what;
        EXPECT_LE(box.getMaxY(), 1440.5f) << what;
    }
    // Every seat, card and bar button inside the screen; captions inside their buttons.
    void everythingOnScreen() {
        // The count must come from the panel: the two-seat table has no "avaNo2", and a fixed 4
        // would fail there on a null widget.
        for (int s = 0; s < panel->seatCount(); ++s)
            onScreen(eng::ui::Helper::seekWidgetByName(panel->getRootWidget(), "avaNo" + std::to_string(s)),
                     "seat " + std::to_string(s));
        for (eng::Node* card : panel->getCardsNode()->getChildren())
            onScreen(card, "card " + std::to_string(card->getTag()));
        for (const char* b : {"bt_sort", "bt_fold", "bt_throw"}) {
            eng::ui::Button* button = bar->getButton(b);
            // A hidden button is no failure, because the bar is gone once a result is on; a button
            // that is shown must have a caption.
            if (!button || !robot::UiScreen::shown(button)) continue;
            onScreen(button, b);
            eng::Node* caption = button->getChildByTag(TLDLBar::kTagCaption);
            ASSERT_NE(nullptr, caption);
            EXPECT_TRUE(testsupport::inside(worldBox(caption), worldBox(button))) << b << " caption";
        }
    }
    // The room's name and bet: on the screen, clear of the jackpot counter it would show
    // through, and of every seat.
    void roomInfoInTheClear() {
        eng::Node* info = table->getChildByTag(VantoScene::kTagRoomInfo);
        ASSERT_NE(nullptr, info);
        onScreen(info, "room info");
        const eng::Rect box = worldBox(info);
        for (const char* name : {"imgJackpotHolder", "imgJackpot"})
            EXPECT_FALSE(box.intersectsRect(worldBox(panel->layoutWidget(name))))
                << "room info under " << name;
        for (int s = 0; s < panel->seatCount(); ++s)
            EXPECT_FALSE(box.intersectsRect(worldBox(
                eng::ui::Helper::seekWidgetByName(panel->getRootWidget(), "avaNo" + std::to_string(s)))))
                << "room info over seat " << s;
    }
    std::vector<int> chairs;
};

TEST_P(TLDLPictureTest, AHandMidGameWithAPairOnTheTable) {
    open(kGameTLMN, 4);
    // Dividing an id by 4 gives its kind, 0 for the 3s up to 12 for the 2s. These thirteen ids
    // give 0 to 12 once each, so the hand holds no pair.
    const std::vector<int> mine = {2, 6, 11, 15, 19, 22, 26, 31, 35, 39, 42, 46, 51};
    // The lowest free ids start with 0 and 1, two 3s, so theirs[0] and theirs[1] are the pair
    // thrown below.
    const std::vector<int> theirs = others(mine, 13);
    std::vector<int> taken = mine;
    taken.insert(taken.end(), theirs.begin(), theirs.end());
    // Both earlier hands are excluded, so no card is dealt twice.
    const std::vector<int> third = others(taken, 13);
    deal({mine, theirs, third});
    deliverTurn(chairs[1]);
    deliverThrow(chairs[1], {theirs[0], theirs[1]}, 2);
    deliverTurn(myChair());
    frames(20);
    tapCard(mine[4]);
    frames(2);
    auto canvas = render("hand");
    ASSERT_NE(canvas, nullptr);
    everythingOnScreen();
    roomInfoInTheClear();
    // The player's cards: cream faces, the picked one standing above the others.
    for (int id : mine) {
        eng::Node* s = handSprite(id);
        ASSERT_NE(nullptr, s);
        // The point is given in the sprite's own space, near its lower left corner, so the probe
        // follows the picked card upward too.
        const eng::Vec2 p = s->convertToWorldSpace(
            eng::Vec2(s->getContentSize().width * 0.15f, s->getContentSize().height * 0.1f));
        EXPECT_GT(brightness(canvas->getPixelAt(p)), 170) << "card " << id << " is drawn face up";
    }
    // The pair on the table lies face up in the middle.
    int onTable = 0;
    for (eng::Node* card : panel->getCardsNode()->getChildren()) {
        if (card->getTag() != TLDLChair::kTagTableCard) continue;
        ++onTable;
        const eng::Rect box = worldBox(card);
        EXPECT_GT(box.getMidY(), 500.0f);
        EXPECT_LT(box.getMidY(), 1100.0f);
    }
    EXPECT_EQ(2, onTable);
    // On his turn the throw button is lit yellow, the pass button red.
    const eng::Color4B toss =
        canvas->getPixelAt(worldBox(bar->getButton("bt_throw")).origin + eng::Vec2(30, 60));
    // Yellow means red and green high with blue low. The probe sits 30 units right of and 60 above
    // the button's lower left corner.
    EXPECT_GT(toss.r, 150);
    EXPECT_GT(toss.g, 120);
    EXPECT_LT(toss.b, 110);
    const eng::Color4B pass =
        canvas->getPixelAt(worldBox(bar->getButton("bt_fold")).origin + eng::Vec2(30, 60));
    EXPECT_GT(pass.r, 150);
    // Low green is what tells this red from the yellow of the throw button.
    EXPECT_LT(pass.g, 110);
}

TEST_P(TLDLPictureTest, AChopBannerOverTheTable) {
    open(kGameTLMN, 3);
    const std::vector<int> pairs = {0, 1, 4, 5, 8, 9, 12, 13};
    std::vector<int> mine = pairs;
    // Five single cards fill the hand to 13 without making a fifth consecutive pair.
    for (int id : {20, 30, 40, 44, 47}) mine.push_back(id);
    std::vector<int> theirs = {48};
    // Card 48 is already in the hand, so the size limit takes only twelve of the thirteen
    // candidates.
    for (int id : others(mine, 13))
        if (id != 48 && theirs.size() < 13) theirs.push_back(id);
    deal({mine, theirs});
    deliverThrow(chairs[1], {48}, TLDLScene::kTypeSingleTwo);
    // An empty throw of type -1 is a pass. The chop below therefore comes from a player who has
    // passed, while the turn is at another chair.
    deliverThrow(myChair(), {}, -1);
    deliverTurn(chairs[2]);
    frames(10);
    deliverThrow(myChair(), pairs, TLDLScene::kTypeFourPairs);
    // The banner comes 1.5 s after the chop, so at 1.7 s it is on the screen.
    frames(static_cast<int>(1.7f / kDt));
    auto canvas = render("chop");
    ASSERT_NE(canvas, nullptr);
    eng::Node* banner = robot::UiScreen::findShownText(util_getText("tl4doithong"));
    ASSERT_NE(nullptr, banner);
    onScreen(banner, "the banner");
    EXPECT_TRUE(testsupport::anyBright(*canvas, worldBox(banner), 160)) << "the banner's text is drawn";
    everythingOnScreen();
}

TEST_P(TLDLPictureTest, AResultOfEachKind) {
    // All three tables run in one test, so the kind goes into the trace and into the picture's
    // name; otherwise the last picture would replace the others.
    for (int kind : {kGameTLMN, kGameTLMNSolo, kGameTLMNRank}) {
        SCOPED_TRACE(kind);
        if (kind != kGameTLMN) {
            // A fresh client for the next table.
            TearDown();
            SetUp();
        }
        // The two-seat table can't fill a third chair, so waiting for three players there would
        // time out.
        open(kind, kind == kGameTLMNSolo ? 2 : 3);
        const std::vector<int> mine = {3, 7};
        const std::vector<int> theirs = others(mine, 13);
        deal({mine, theirs});
        const int me = myChair(), them = chairs[1];
        const int64_t bet = GlobalVar::room->minBet;
        // Amounts are indexed by chair number and keep four entries even at the two-seat table.
        std::vector<int64_t> changes(4, 0);
        changes[me] = 13 * bet;
        changes[them] = -13 * bet;
        // The ranked table gets its places before the result: 0 is the first place, 4 a chair that
        // is out without one.
        if (kind == kGameTLMNRank) {
            deliverRank(me, 0, 13 * bet);
            deliverRank(them, 4, -13 * bet);
        }
        deliverResult(me, changes);
        // The losers' marks come 4 s after the result; the picture is taken just past that.
        frames(static_cast<int>(4.3f / kDt));
        auto canvas = render(std::string("result") + std::to_string(kind));
        ASSERT_NE(canvas, nullptr);
        everythingOnScreen();
        // The winner's overall amount in yellow under his seat.
        auto* total = dynamic_cast<eng::ui::TextBMFont*>(panel->layoutWidget("totalMoney0"));
        ASSERT_NE(nullptr, total);
        EXPECT_EQ("+ $" + util_moneyShorten(13 * bet), total->getString());
        onScreen(total, "the winner's amount");
        // The loser's revealed hand lies face up at his seat.
        for (int id : theirs) {
            eng::Node* s = handSprite(id);
            ASSERT_NE(nullptr, s) << id;
            onScreen(s, "revealed card");
        }
        EXPECT_FALSE(bar->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, TLDLPictureTest,
                         ::testing::Combine(::testing::Values("vn", "en"), ::testing::Values(true, false)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, bool>>& info) {
                             // A test name may hold only letters, digits and underscores, hence
                             // "vn_16x9" and not "16:9".
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_16x9" : "_4x3");
                         });

}  // namespace
