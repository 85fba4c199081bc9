// A full hold'em table (all seven chairs taken, cards dealt, the bets' labels out) drawn as the
// game draws it on a 16:9 and a 4:3 window in both languages: the felt and every seat on the
// screen, the top seats clear of the jackpot counter, and the screen check clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "CRoom.h"
#include "HoldemTable.h"
#include "HoldemTableFixture.h"
#include "MenuQuitRoom.h"
#include "PokerChair.h"
#include "ScreenDriver.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "VantoApp.h"
#include "VantoScene.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/Helper.h"

namespace {

using testsupport::brightness;
using testsupport::worldBox;

// Fills every free chair with a bot as soon as the player sits, so the first hand is played by
// seven.
class FillingHoldemReferee : public ListeningHoldemReferee {
  public:
    void onUserJoinRoom(CUserInfo* user, int chair) override {
        ListeningHoldemReferee::onUserJoinRoom(user, chair);
        if (!user || user->isBot()) return;
        for (int i = 0; i < 7 && room && room->hasFreeSeat(); ++i) addAutoBot();
    }
};

struct Shape {
    const char* name;
    int width, height;  // the window, in pixels
};
const Shape kShapes[] = {{"169", 1280, 720}, {"43", 1024, 768}};
const char* const kLanguages[] = {"vn", "en"};

class HoldemFullTablePictureTest : public HoldemTableFixture,
                                   public ::testing::WithParamInterface<std::tuple<Shape, const char*>> {
  protected:
    void SetUp() override {
        HoldemTableFixture::SetUp();
        CBaseServer::setGameLogicFactory([](int kind, int) -> SERVER::CAbstractGameLogic* {
            return kind == kGamePokerUS ? new FillingHoldemReferee() : nullptr;
        });
        // The design space the launch gives this window.
        const Shape shape = std::get<0>(GetParam());
        const DensityRow row = VantoApp::selectDensity(shape.width, shape.height);
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        view->setFrameSize(shape.width, shape.height);
        view->setDesignResolutionSize(row.designWidth, row.designHeight, row.policy);
        eng::UserDefault::getInstance()->setStringForKey("lang", std::get<1>(GetParam()));
    }
    std::string pictureName(const std::string& what) const {
        return std::string(VANTO_TEST_OUTPUT) + "/" + what + "_" + std::get<0>(GetParam()).name + "_" +
               std::get<1>(GetParam()) + ".png";
    }
    std::unique_ptr<eng::SoftwareCanvas> render(const std::string& what) {
        const Shape shape = std::get<0>(GetParam());
        return testsupport::renderPicture(shape.width, shape.height, pictureName(what));
    }
    static eng::Size screen() { return eng::Director::getInstance()->getVisibleSize(); }
    static bool onScreen(const eng::Rect& box) {
        return testsupport::inside(box, eng::Rect(0, 0, screen().width, screen().height));
    }
    eng::ui::Widget* widget(const std::string& name) const {
        return eng::ui::Helper::seekWidgetByName(table->getPanel()->getRootWidget(), name);
    }
    // The seats whose bet label is out.
    int betLabelsShown() const {
        int shown = 0;
        for (int s = 0; s < 7; ++s) {
            eng::ui::Widget* bet = widget("betBg" + std::to_string(s));
            shown += bet && bet->isVisible();
        }
        return shown;
    }
    // Every chair taken, the player's cards dealt, his turn and at least three bet labels out;
    // the player calls or checks whatever else comes his way.
    bool untilFullTableAtMyTurn() {
        double answered = gameTime();
        return runUntil(
            [&] {
                const PokerUSData d = state();
                const std::vector<TableEvent> turns = table->of("turn");
                if (turns.empty() || turns.back().chair != myChair() || turns.back().t <= answered)
                    return false;
                if (GlobalVar::room->getNumUserPlaying() == 7 && playingThisHand() && betLabelsShown() >= 3)
                    return true;
                answered = turns.back().t;
                table->actionBar->betMoney = d.roundBet - d.handBet[myChair()];
                table->actionBar->sendMsg(table->actionBar->betMoney > 0 ? 4 : 3);
                return false;
            },
            900);
    }
};

}  // namespace

TEST_P(HoldemFullTablePictureTest, EverySeatTheFeltAndTheBetsFitTheScreen) {
    ASSERT_TRUE(openTable());
    ASSERT_TRUE(untilFullTableAtMyTurn());
    frames(40);  // the deal's flights landed, the bar lit
    auto canvas = render("holdem_full");
    ASSERT_NE(canvas, nullptr);
    const eng::Size size = screen();
    PokerChair* seats = table->getPanel();

    // The felt: the backdrop it is drawn on spans the screen's width exactly and covers its
    // height; the screen's side edges, mid-height, show the dark rim round the felt, not felt.
    eng::Node* backdrop = table->getChildByTag(VantoScene::kTagBackground);
    ASSERT_NE(nullptr, backdrop);
    const eng::Rect felt = worldBox(backdrop);
    EXPECT_NEAR(felt.getMinX(), 0.0f, 1.0f) << "the felt's backdrop runs off the left side";
    EXPECT_NEAR(felt.getMaxX(), size.width, 1.0f) << "the felt's backdrop runs off the right side";
    EXPECT_LE(felt.getMinY(), 0.5f);
    EXPECT_GE(felt.getMaxY(), size.height - 0.5f);
    eng::Node* plate = widget("imgJackpotHolder");
    ASSERT_NE(nullptr, plate);
    const eng::Rect plateBox = worldBox(plate);
    // Beside the lower side seats (1 at the left, 6 at the right) lies felt; level with them the
    // screen's edges show the dark rim.
    for (int s : {1, 6}) {
        eng::ui::Widget* frame = widget("avaNo" + std::to_string(s));
        ASSERT_NE(nullptr, frame);
        const eng::Rect box = worldBox(frame);
        const bool left = s == 1;
        const eng::Vec2 inside(left ? box.getMinX() - 20 : box.getMaxX() + 20, box.getMidY());
        const eng::Vec2 edge(left ? 6.0f : size.width - 6.0f, box.getMidY());
        EXPECT_LT(canvas->getPixelAt(edge).g + 15, canvas->getPixelAt(inside).g)
            << (left ? "left" : "right") << ": the felt runs to the screen's edge";
    }

    // All seven seats are taken and drawn wholly on the screen, with room for the turn's ring
    // round them; a seat's frame shows its avatar.
    eng::Sprite* ring = util_getSprite(std::string(Constants::ASS_ICO_TIMER) + "1");
    for (int s = 0; s < 7; ++s) {
        eng::ui::Widget* frame = widget("avaNo" + std::to_string(s));
        ASSERT_NE(nullptr, frame);
        EXPECT_TRUE(frame->isVisible()) << "seat " << s;
        const eng::Rect box = worldBox(frame);
        const float overhang =
            std::max(0.0f, (ring->getContentSize().height - frame->getContentSize().height) / 2) *
            seats->getScale();
        EXPECT_TRUE(onScreen(eng::Rect(box.getMinX(), box.getMinY() - overhang, box.size.width,
                                       box.size.height + 2 * overhang)))
            << "seat " << s << " (or its turn's ring) is cut by the screen's edge";
        EXPECT_GT(brightness(canvas->getPixelAt(eng::Vec2(box.getMidX(), box.getMidY()))), 60)
            << "seat " << s << " is drawn";
    }

    // The top seats' cards and bet labels keep off the jackpot counter and its plate.
    eng::Node* counter = seats->getRootWidget()->getChildByTag(ChairUI::TAG_JACKPOT_COUNTER);
    ASSERT_NE(nullptr, counter);
    for (int s : {3, 4}) {
        int cards = 0;
        for (int k = 1; k <= 2; ++k) {
            // A card the player cannot see is shown by its face-down slot.
            eng::Node* card = seats->getChildByTag(ChairUI::TAG_CARD + 100 * s + k);
            if (!card) card = widget(seats->foldSlotName(s, k - 1));
            if (!card || !card->isVisible()) continue;
            ++cards;
            EXPECT_FALSE(testsupport::overlap(worldBox(card), plateBox)) << "seat " << s << " card " << k;
            EXPECT_TRUE(onScreen(worldBox(card))) << "seat " << s << " card " << k;
        }
        EXPECT_EQ(2, cards) << "seat " << s << " holds two dealt cards";
        for (int tag : {ChairUI::TAG_BET + 2 * s, ChairUI::TAG_BET_CHIP + 2 * s}) {
            eng::Node* bet = seats->getChildByTag(tag);
            if (!bet || !bet->isVisible()) continue;
            EXPECT_FALSE(testsupport::overlap(worldBox(bet), plateBox)) << "seat " << s << " bet " << tag;
            EXPECT_FALSE(testsupport::overlap(worldBox(bet), worldBox(counter))) << "seat " << s;
        }
        eng::ui::Widget* betBg = widget("betBg" + std::to_string(s));
        if (betBg && betBg->isVisible()) {
            EXPECT_FALSE(testsupport::overlap(worldBox(betBg), plateBox)) << "seat " << s << " bet plate";
        }
    }
}

// The table's back button opens the quit menu over the full table: its three items (stand up,
// back to the room list, back to the lobby), each a picture and its caption, on the strip along
// the top, all on the screen.
TEST_P(HoldemFullTablePictureTest, TheOpenQuitMenuShowsItsThreeItems) {
    ASSERT_TRUE(openTable());
    ASSERT_TRUE(untilFullTableAtMyTurn());
    ASSERT_NE(nullptr, table->quitMenu);
    ASSERT_TRUE(testsupport::ScreenDriver().tap(MenuQuitRoom::kNameButton));
    frames(20);  // the items slid in
    ASSERT_TRUE(table->quitMenu->isPanelVisible());
    auto canvas = render("holdem_quitmenu");
    ASSERT_NE(canvas, nullptr);
    eng::Node* items = table->quitMenu->getChildByTag(MenuQuitRoom::kTagPanel);
    ASSERT_NE(nullptr, items);
    const struct {
        int tag;
        const char* key;
    } kItems[] = {{MenuQuitRoom::kTagStand, "stand"},
                  {MenuQuitRoom::kTagRoomList, "outrooms"},
                  {MenuQuitRoom::kTagLobby, "outlobby"}};
    float lastRight = -1;
    for (const auto& item : kItems) {
        eng::Node* node = items->getChildByTag(item.tag);
        ASSERT_NE(nullptr, node) << item.key;
        eng::Node* picture = node->getChildByTag(item.tag);
        auto* caption =
            dynamic_cast<eng::Label*>(node->getChildByTag(item.tag + MenuQuitRoom::kLabelTagOffset));
        ASSERT_NE(nullptr, picture) << item.key;
        ASSERT_NE(nullptr, caption) << item.key;
        EXPECT_EQ(util_getText(item.key), caption->getString());
        const eng::Rect pictureBox = worldBox(picture), captionBox = worldBox(caption);
        EXPECT_TRUE(onScreen(pictureBox)) << item.key;
        EXPECT_TRUE(onScreen(captionBox)) << item.key;
        EXPECT_GT(pictureBox.getMinX(), lastRight) << item.key << " follows the item before it";
        lastRight = captionBox.getMaxX();
        // The item's picture is drawn (a plain strip is black there) and its caption has ink.
        EXPECT_GT(brightness(canvas->getPixelAt(eng::Vec2(pictureBox.getMidX(), pictureBox.getMidY()))), 60)
            << item.key << "'s picture";
        EXPECT_TRUE(testsupport::anyBright(*canvas, captionBox, 180)) << item.key << "'s caption";
    }
    // The strip under the items is dark, and the items stand on it, under the screen's top edge.
    const eng::Rect strip = worldBox(items->getChildren().front());
    EXPECT_LT(brightness(canvas->getPixelAt(eng::Vec2(lastRight + 40, strip.getMidY()))), 30);
}

INSTANTIATE_TEST_SUITE_P(ShapesAndLanguages, HoldemFullTablePictureTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

namespace {

class PokerChairShiftTest : public HoldemFixture {};

}  // namespace

// The free space above the panel lifts the jackpot counter and the two top seats (3 and 4) by
// that space in the panel's own units; every other seat and the board stay where they were.
TEST_F(PokerChairShiftTest, TheShiftLiftsTheCounterAndTheTopSeatsOnly) {
    ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_CARDGAME, false));
    ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_TABLE, false));
    PokerChair* panel = PokerChair::create();
    ASSERT_NE(nullptr, panel);
    panel->loadGUI(Constants::UI_G_POKER);
    panel->setScale(0.8f);
    const float h0 = panel->getContentSize().height;
    struct Case {
        std::string name;
        bool lifted;
    };
    std::vector<Case> cases = {{"imgJackpotHolder", true}, {"imgJackpotLight", true}, {"imgJackpot", true},
                               {"imgJackpot1", true},      {"potBg", false},          {"pCards2", false}};
    for (int s = 0; s < 7; ++s) {
        const bool top = s == 3 || s == 4;
        const std::string n = std::to_string(s);
        for (const char* prefix : {"avaNo", "icoInvite", "emptyAva", "icoSit", "betBg"})
            cases.push_back({prefix + n, top});
        cases.push_back({panel->foldSlotName(s, 0), top});
        cases.push_back({panel->foldSlotName(s, 1), top});
    }
    std::vector<float> before;
    for (const Case& c : cases) {
        eng::ui::Widget* w = eng::ui::Helper::seekWidgetByName(panel->getRootWidget(), c.name);
        ASSERT_NE(nullptr, w) << c.name;
        before.push_back(w->getPositionY());
    }
    panel->shiftTop(40.0f);
    for (size_t i = 0; i < cases.size(); ++i) {
        eng::ui::Widget* w = eng::ui::Helper::seekWidgetByName(panel->getRootWidget(), cases[i].name);
        EXPECT_FLOAT_EQ(before[i] + (cases[i].lifted ? 50.0f : 0.0f), w->getPositionY()) << cases[i].name;
    }
    EXPECT_FLOAT_EQ(h0 + 40.0f, panel->getContentSize().height) << "the panel grows by the space";
}
