// What a player sees of the hold'em table, drawn by the software canvas at 1280 x 720 in both
// languages, mid-hand and at the showdown: pixel probes where the table puts its elements. The
// PNGs stay in the build tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HoldemFixture.h"
#include "HoldemTable.h"
#include "MenuQuitRoom.h"
#include "PokerHelp.h"
#include "ScreenDriver.h"
#include "ServerSeed.h"
#include "UtilText.h"
#include "VantoRooms.h"
#include "resources/UserDefault.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/Button.h"
#include "ui/Helper.h"

namespace {

using testsupport::brightness;

// The canvas is probed in design coordinates (2560 x 1440, origin at the bottom left).
eng::Color4B pixel(const eng::SoftwareCanvas& canvas, const eng::Vec2& design) {
    return canvas.getPixelAt(design);
}

class HoldemPictureTest : public HoldemFixture {
  protected:
    void SetUp() override {
        HoldemFixture::SetUp();
        VantoScene::setTableFactory(kGamePokerUS,
                                    [] { return static_cast<VantoScene*>(RecordingHoldem::create()); });
    }
    static std::string out(const std::string& name) { return std::string(VANTO_TEST_OUTPUT) + "/" + name; }
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name,
                                                       const testsupport::ScreenCheckOptions& check = {}) {
        return testsupport::renderPicture(1280, 720, out(name), check);
    }
    // The hold'em table, built after the language is chosen; false when it did not come up.
    bool openTableIn(const char* lang) {
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        enterHoldemTable();
        table = current<RecordingHoldem>();
        return table != nullptr;
    }
    // The design-space centre of a node.
    static eng::Vec2 centre(eng::Node* node) {
        const eng::Size s = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    RecordingHoldem* table = nullptr;
};

// One table per language, built after the language is chosen, as the game builds it: the player
// changes the language in the lobby, and every table he opens afterwards reads its texts in it.
class HoldemLanguagePictureTest : public HoldemPictureTest,
                                  public ::testing::WithParamInterface<const char*> {};

const char* const kLanguages[] = {"vn", "en"};

// A node's bounding box in design (world) space.
eng::Rect worldBox(eng::Node* node) {
    const eng::Rect box = node->getBoundingBox();
    eng::Node* parent = node->getParent();
    if (!parent) return box;
    const eng::Vec2 a = parent->convertToWorldSpace(box.origin);
    const eng::Vec2 b = parent->convertToWorldSpace(box.origin + eng::Vec2(box.size.width, box.size.height));
    return eng::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

// The share of bright pixels in a rectangle: a word in a bitmap font leaves most of its box dark,
// a missing-glyph box fills it.
float inkShare(const eng::SoftwareCanvas& canvas, const eng::Rect& rect) {
    int bright = 0, all = 0;
    for (float x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 2)
        for (float y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 2, ++all)
            bright += brightness(canvas.getPixelAt(eng::Vec2(x, y))) > 170;
    return all ? static_cast<float>(bright) / all : 0.0f;
}

// Every caption under a free seat is in the language of the picture: "invite" while the player
// sits, "sit" while he watches.
void expectSeatCaptionsInLanguage(ChairUI* seats) {
    const std::string invite = util_getText("invite"), sit = util_getText("sit");
    for (int s = 0; s < seats->seatCount(); ++s) {
        auto* label =
            dynamic_cast<eng::Label*>(seats->getRootWidget()->getChildByName("ChaiUI_" + std::to_string(s)));
        if (!label || !label->isVisible()) continue;
        EXPECT_TRUE(label->getString() == invite || label->getString() == sit)
            << "seat " << s << " reads \"" << label->getString() << "\"";
    }
}

}  // namespace

TEST_P(HoldemLanguagePictureTest, MidHandTheBarTheBoardAndTheSeatsAreDrawn) {
    const char* lang = GetParam();
    ASSERT_TRUE(openTableIn(lang));
    // A hand with the flop on the table and the player to act.
    double answered = gameTime();
    ASSERT_TRUE(runUntil(
        [&] {
            const PokerUSData d = state();
            const std::vector<TableEvent> turns = table->of("turn");
            if (!turns.empty() && turns.back().chair == myChair() && turns.back().t > answered) {
                answered = turns.back().t;
                if (d.publicCards.cardCount >= 3) return true;
                table->actionBar->betMoney = d.roundBet - d.handBet[myChair()];
                table->actionBar->sendMsg(table->actionBar->betMoney > 0 ? 0 : 3);
            }
            return false;
        },
        600));
    frames(12);  // the turn's bar and the cards settled
    auto canvas = render(std::string("holdem_midhand_") + lang + ".png");
    ASSERT_NE(canvas, nullptr);
    // The bar's fold button: red, lit, along the bottom.
    eng::ui::Button* fold = table->actionBar->getButton(1);
    ASSERT_TRUE(fold->isVisible());
    const eng::Color4B red = pixel(*canvas, centre(fold) + eng::Vec2(-150, 0));
    EXPECT_GT(red.r, 150) << "the fold button is red";
    EXPECT_LT(red.g, 120);
    // The help button at the left edge above the bar.
    eng::Node* help = table->getHelp();
    ASSERT_NE(nullptr, help);
    EXPECT_GT(brightness(pixel(*canvas, centre(help))), 60);
    // The jackpot plate at the top of the table centre.
    eng::Node* plate =
        eng::ui::Helper::seekWidgetByName(table->getPanel()->getRootWidget(), "imgJackpotHolder");
    ASSERT_NE(nullptr, plate);
    const eng::Size ps = plate->getContentSize();
    const eng::Color4B gold =
        pixel(*canvas, plate->convertToWorldSpace(eng::Vec2(ps.width / 2, ps.height - 2)));
    EXPECT_GT(gold.r, 150) << "the plate's gold edge";
    ChairUI* seats = table->getPanel();
    expectSeatCaptionsInLanguage(seats);
    // The pot's amount is drawn in glyphs: some ink, far from a filled box.
    eng::Node* pot = eng::ui::Helper::seekWidgetByName(seats->getRootWidget(), "potMoney");
    ASSERT_NE(nullptr, pot);
    ASSERT_TRUE(pot->isVisible());
    const float potInk = inkShare(*canvas, worldBox(pot));
    EXPECT_GT(potInk, 0.05f) << "the pot's digits are drawn";
    EXPECT_LT(potInk, 0.35f) << "the pot's digits are not boxes (a row of them fills near half its box)";
    // The jackpot counter reads as one number in its box, the coin beside its first digit.
    eng::Node* counter = seats->getRootWidget()->getChildByTag(ChairUI::TAG_JACKPOT_COUNTER);
    eng::Node* coin = eng::ui::Helper::seekWidgetByName(seats->getRootWidget(), "imgJackpot");
    ASSERT_NE(nullptr, counter);
    ASSERT_NE(nullptr, coin);
    const eng::Rect digits = worldBox(counter), coinBox = worldBox(coin), plateBox = worldBox(plate);
    EXPECT_LT(coinBox.getMaxX(), digits.getMinX()) << "the coin stays off the first digit";
    EXPECT_GE(digits.getMinX(), plateBox.getMinX());
    EXPECT_LE(digits.getMaxX(), plateBox.getMaxX()) << "the digits stay inside the holder";
    EXPECT_GE(coinBox.getMinX(), plateBox.getMinX());
    // The player's own cards leave his money label free; his name is clear of the owner's crown.
    eng::Node* money = seats->getChildByTag(ChairUI::TAG_MONEY);
    ASSERT_NE(nullptr, money);
    for (int k = 1; k <= 2; ++k) {
        eng::Node* card = seats->getChildByTag(ChairUI::TAG_CARD + k);
        ASSERT_NE(nullptr, card) << "own card " << k;
        EXPECT_FALSE(worldBox(card).intersectsRect(worldBox(money)))
            << "own card " << k << " covers the money";
    }
    eng::Node* name = seats->getChildByTag(ChairUI::TAG_NAME);
    eng::Node* crown = seats->getChildByTag(ChairUI::TAG_OWNER);
    ASSERT_NE(nullptr, name);
    if (crown && crown->isVisible() && seats->ownerSeat == 0) {
        EXPECT_FALSE(worldBox(crown).intersectsRect(worldBox(name))) << "the crown cuts the name";
    }
    // The turn timer is a ring around the player's seat: the frame inside it, its green edge drawn.
    eng::Node* timer = seats->getRootWidget()->getChildByTag(ChairUI::TAG_TIMER);
    eng::Node* frame = eng::ui::Helper::seekWidgetByName(seats->getRootWidget(), "avaNo0");
    ASSERT_NE(nullptr, timer);
    ASSERT_NE(nullptr, frame);
    const eng::Rect ring = worldBox(timer), seat = worldBox(frame);
    EXPECT_TRUE(ring.containsPoint(seat.origin) &&
                ring.containsPoint(seat.origin + eng::Vec2(seat.size.width, seat.size.height)))
        << "the ring goes round the seat";
    EXPECT_LT(ring.size.width, seat.size.width * 1.3f) << "the ring hugs its seat";
    const eng::Color4B edge = pixel(*canvas, eng::Vec2(ring.getMinX() + 8, ring.getMidY()));
    EXPECT_GT(edge.g, 120) << "the ring's left side is drawn";
    EXPECT_LT(edge.r, 120);
}

namespace {

bool anyYellow(const eng::SoftwareCanvas& canvas, const eng::Rect& rect) {
    for (float x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 4)
        for (float y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 4) {
            const eng::Color4B c = canvas.getPixelAt(eng::Vec2(x, y));
            if (c.r > 200 && c.g > 180 && c.b < 90) return true;
        }
    return false;
}

}  // namespace

TEST_P(HoldemLanguagePictureTest, AtTheShowdownTheHandsNameShowsOverTheTableAndTheBarIsGone) {
    const char* lang = GetParam();
    // The same hands every run: whether a showdown came in time was luck of the clock.
    ServerSeed::set(7);
    ASSERT_TRUE(openTableIn(lang));
    // Checks along (folding to bets) until a showdown of two hands or more.
    double answered = gameTime();
    size_t seen = table->resultStates.size();
    ASSERT_TRUE(runUntil(
        [&] {
            if (table->resultStates.size() > seen) {
                seen = table->resultStates.size();
                int in = 0;
                const PokerUSData& d = table->resultStates.back();
                for (int c = 0; c < static_cast<int>(d.playerState_count); ++c) in += d.playerState[c] == 1;
                // Whether a jackpot show came first is the flag the result was shown with: the
                // room's countdown has already moved on to the next hand by now.
                if (in >= 2 && !table->resultJackpots.back()) return true;
            }
            const std::vector<TableEvent> turns = table->of("turn");
            if (!turns.empty() && turns.back().chair == myChair() && turns.back().t > answered) {
                answered = turns.back().t;
                const PokerUSData d = state();
                table->actionBar->sendMsg(d.roundBet > d.handBet[myChair()] ? 1 : 3);
            }
            return false;
        },
        1800));
    frames(20);  // half a second into the pay-out
    auto canvas = render(std::string("holdem_showdown_") + lang + ".png");
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(table->actionBar->isVisible());
    expectSeatCaptionsInLanguage(table->getPanel());
    // The bar's place is empty: no lit button along the bottom.
    for (int n = 1; n <= 5; ++n) {
        const eng::Color4B c = pixel(*canvas, centre(table->actionBar->getButton(n)));
        EXPECT_LT(brightness(c), 100) << "button " << n << " is not drawn";
    }
    // The winner's hand name: a yellow toast over the middle of the seats panel.
    PokerChair* panel = table->getPanel();
    const eng::Vec2 middle(
        panel->getPositionX() + panel->getContentSize().width * 0.5f * panel->getScaleX(),
        panel->getPositionY() + panel->getContentSize().height * 0.5f * panel->getScaleY());
    EXPECT_TRUE(anyYellow(*canvas, eng::Rect(middle.x - 500, middle.y - 80, 1000, 160))) << "the hand's name";
}

INSTANTIATE_TEST_SUITE_P(Languages, HoldemLanguagePictureTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(HoldemPictureTest, TheRaisePanelShowsTheCoinStackAndTheQuickBetsAtTheRightEdge) {
    eng::UserDefault::getInstance()->setStringForKey("lang", "en");
    enterHoldemTable();
    table = current<RecordingHoldem>();
    ASSERT_NE(nullptr, table);
    ASSERT_TRUE(runUntil(
        [&] { return !table->of("turn").empty() && table->of("turn").back().chair == myChair(); }, 300));
    frames(4);
    table->actionBar->changeState(1);
    table->actionBar->setDisableState(1);
    ASSERT_TRUE(testsupport::ScreenDriver().tap("bt5"));
    frames(2);
    ASSERT_TRUE(table->actionBar->isRaisePanelOpen());
    // The panel's backdrop runs to the screen's right edge by design. The seats' invite and sit
    // icons under the panel's opaque backing are neither seen nor touched.
    testsupport::ScreenCheckOptions check;
    check.exempt = {"raiseBackdrop"};
    eng::Node* backing =
        eng::ui::Helper::seekNodeByName(table->actionBar->getRaisePanel(), PokerBar::kNameRaiseBacking);
    ASSERT_NE(nullptr, backing);
    for (int s = 0; s < 7; ++s)
        for (const char* prefix : {"icoInvite", "icoSit"}) {
            const std::string name = prefix + std::to_string(s);
            eng::Node* icon = eng::ui::Helper::seekWidgetByName(table->getPanel()->getRootWidget(), name);
            if (icon && testsupport::overlap(testsupport::worldBox(icon), testsupport::worldBox(backing)))
                check.exempt.push_back(name);
        }
    auto canvas = render("holdem_raise_en.png", check);
    ASSERT_NE(canvas, nullptr);
    // The coins stand on the slider's track near the right edge; the quick bets left of them.
    eng::Node* panel = table->actionBar->getRaisePanel();
    bool coins = false;
    for (float y = 300; y < 1300 && !coins; y += 10)
        for (float x = 2100; x < 2560 && !coins; x += 10)
            coins = brightness(pixel(*canvas, eng::Vec2(x, y))) > 120;
    EXPECT_TRUE(coins) << "the coin stack is drawn";
    for (int k = 0; k < 4; ++k) {
        eng::Node* quick = panel->getChildByTag(PokerBar::kTagQuickBetFirst + k);
        ASSERT_NE(nullptr, quick);
        const eng::Vec2 p = quick->convertToWorldSpace(eng::Vec2(20, 90));
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, 2560);
        EXPECT_GT(brightness(pixel(*canvas, p)), 25) << "quick bet " << k << " is on the screen";
    }
}

// On a 4:3 screen (1920 x 1440 units) the whole table stays in view: every seat, the bar's
// buttons, the help button and the jackpot plate, with no caption running out of its button.
TEST_P(HoldemLanguagePictureTest, AtFourThreeEverythingStaysOnTheScreen) {
    const char* lang = GetParam();
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    view->setFrameSize(1440, 1080);
    view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
    ASSERT_TRUE(openTableIn(lang));
    ASSERT_TRUE(untilMyTurn());
    frames(12);
    auto canvas = eng::SoftwareCanvas::create(960, 720);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->renderRunningScene());
    canvas->savePng(out(std::string("holdem43_") + lang + ".png"));
    auto onScreen = [](eng::Node* node, const std::string& what) {
        ASSERT_NE(node, nullptr) << what;
        const eng::Rect box = worldBox(node);
        EXPECT_GE(box.getMinX(), -0.5f) << what;
        EXPECT_LE(box.getMaxX(), 1920.5f) << what;
        EXPECT_GE(box.getMinY(), -0.5f) << what;
        EXPECT_LE(box.getMaxY(), 1440.5f) << what;
    };
    ChairUI* seats = table->getPanel();
    for (int s = 0; s < seats->seatCount(); ++s)
        onScreen(eng::ui::Helper::seekWidgetByName(seats->getRootWidget(), "avaNo" + std::to_string(s)),
                 "seat " + std::to_string(s));
    for (int n = 1; n <= 5; ++n) {
        eng::ui::Button* button = table->actionBar->getButton(n);
        if (!button || !button->isVisible()) continue;
        onScreen(button, "bar button " + std::to_string(n));
    }
    onScreen(table->getHelp(), "the help button");
    onScreen(eng::ui::Helper::seekWidgetByName(seats->getRootWidget(), "imgJackpotHolder"),
             "the jackpot plate");
}

// The help popup over the table: ten rows of a hand class's name and its five mini cards, every
// name inside the popup's background and clear of the cards, the whole popup on the screen.
TEST_P(HoldemLanguagePictureTest, TheHelpPopupListsTheHandClassesInsideItsPanel) {
    const char* lang = GetParam();
    ASSERT_TRUE(openTableIn(lang));
    auto* help = dynamic_cast<PokerHelp*>(table->getHelp());
    ASSERT_NE(help, nullptr);
    eng::Node* popup = help->openPopup();
    ASSERT_NE(popup, nullptr);
    frames(2);
    auto canvas = render(std::string("holdem_help_") + lang + ".png");
    ASSERT_NE(canvas, nullptr);
    eng::Rect panel;
    std::vector<eng::Rect> names, cards;
    for (eng::Node* child : popup->getChildren()) {
        if (child->getLocalZOrder() == 0)
            panel = worldBox(child);
        else if (child->getLocalZOrder() == 3)
            names.push_back(worldBox(child));
        else if (child->getLocalZOrder() == 2)
            cards.push_back(worldBox(child));
    }
    ASSERT_EQ(names.size(), 10u);
    ASSERT_EQ(cards.size(), 50u);
    EXPECT_GE(panel.getMinX(), 0.0f);
    EXPECT_LE(panel.getMaxX(), 2560.0f);
    EXPECT_GE(panel.getMinY(), 0.0f);
    EXPECT_LE(panel.getMaxY(), 1440.0f);
    for (const eng::Rect& name : names) {
        EXPECT_GE(name.getMinX(), panel.getMinX());
        EXPECT_LE(name.getMaxY(), panel.getMaxY());
        for (const eng::Rect& card : cards)
            EXPECT_FALSE(name.intersectsRect(card)) << "a name runs into the cards";
    }
}

// The road a player takes to change the language: from a table back to the lobby, the language
// chosen there (the settings dialog stores it and rebuilds the lobby), then a table again. The
// new table's texts are all in the new language: the free seats' captions and the bar's buttons.
TEST_F(HoldemPictureTest, ALanguageChosenInTheLobbyReachesTheNextTable) {
    eng::UserDefault::getInstance()->setStringForKey("lang", "vn");
    enterHoldemTable();
    table = current<RecordingHoldem>();
    ASSERT_NE(nullptr, table);
    expectSeatCaptionsInLanguage(table->getPanel());
    MenuQuitRoom::quit2Lobby();
    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
    frames(2);

    eng::UserDefault::getInstance()->setStringForKey("lang", "en");
    eng::Director::getInstance()->replaceScene(LobbyScene::scene());
    frames(2);
    ASSERT_NE(current<LobbyScene>(), nullptr);
    joinGameServer(kGamePokerUS);
    ASSERT_TRUE(runUntil([] { return current<VantoRooms>() && current<VantoRooms>()->getListCount() > 0; }));
    current<VantoRooms>()->sendQJoinRoom();
    ASSERT_TRUE(runUntil(
        [] { return current<RecordingHoldem>() && GlobalVar::room && GlobalVar::room->getGameLogic(); }));
    frames(2);
    table = current<RecordingHoldem>();
    ASSERT_TRUE(untilMyTurn());
    frames(4);
    SCOPED_TRACE("after the switch to English");
    expectSeatCaptionsInLanguage(table->getPanel());
    int captions = 0;
    for (int s = 0; s < table->getPanel()->seatCount(); ++s) {
        auto* label = dynamic_cast<eng::Label*>(
            table->getPanel()->getRootWidget()->getChildByName("ChaiUI_" + std::to_string(s)));
        captions += label && label->isVisible() && label->getString() == "Invite";
    }
    EXPECT_GT(captions, 0) << "some free seat offers an invitation";
    auto* fold =
        dynamic_cast<eng::Label*>(table->actionBar->getButton(1)->getChildByTag(PokerBar::kTagCaption));
    ASSERT_NE(fold, nullptr);
    EXPECT_EQ(fold->getString(), "Fold");
}
