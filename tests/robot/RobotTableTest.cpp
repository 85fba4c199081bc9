// The robot at a hold'em table, on a stand-in screen built here with the widget names the
// table's Parts give (the action bar "bt1".."bt5" with the pre-select box "chbx1", the public
// cards "pCards0".."pCards4", face cards drawn from "ico_card" + id): it presses only on its turn,
// only buttons drawn in full, folds rubbish facing a bet, checks rubbish when it may, and never
// folds aces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardUtils.h"
#include "RobotGame.h"
#include "RobotPlayer.h"
#include "RobotSession.h"
#include "RobotTable.h"
#include "UiScreen.h"
#include "UtilNode.h"
#include "VantoScene.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"

namespace {

using robot::RobotPlayer;
using robot::RobotSession;
using robot::RobotTable;

// Cards as a player reads them: kind 2..A (0..12) and suit 0..3.
int card(int kind, int suit) {
    return CardUtils::getCardId(kind, suit);
}
constexpr int kSeven = 5, kTwo = 0, kAce = 12;

class RobotTableTest : public RobotGame {
  protected:
    void SetUp() override {
        RobotGame::SetUp();
        launch();
        RobotSession toLobby(3);
        ASSERT_TRUE(toLobby.runUntil([] { return RobotPlayer::screenName() == "lobby"; }, 60.0));
        // The card faces, as a table's preparation loads them.
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cardgame.plist"));
    }

    // A table with the bar in the given state: on our turn or in pre-select mode, with check
    // offered or not (then the call is), our two cards face up and no public cards.
    void showTable(bool ourTurn, bool canCheck, std::vector<int> hand) {
        VantoScene* table = VantoScene::create();
        for (int n = 1; n <= 5; ++n) {
            eng::ui::Button* b =
                eng::ui::Button::create("bt_bottom_bar.png", "", "", eng::ui::TextureResType::PLIST);
            b->setName("bt" + std::to_string(n));
            b->setTag(n);
            b->setPosition(eng::Vec2(300.0f + 400.0f * n, 120.0f));
            b->addClickEventListener([this, n](eng::Ref*) { pressed.push_back(n); });
            const bool dim = (n == RobotTable::kCheck && !canCheck) || (n == RobotTable::kCheckOrFold) ||
                             (n == RobotTable::kCall && canCheck);
            if (dim) b->setOpacity(64);
            table->addChild(b, 4);
        }
        eng::ui::CheckBox* box = eng::ui::CheckBox::create(
            "ico_checkbox_unselected.png", "ico_checkbox_selected.png", eng::ui::TextureResType::PLIST);
        box->setName("chbx1");
        box->setVisible(!ourTurn);
        table->addChild(box, 4);
        for (int i = 0; i < 5; ++i) {
            eng::ui::ImageView* slot =
                eng::ui::ImageView::create("ico_card_back.png", eng::ui::TextureResType::PLIST);
            slot->setName("pCards" + std::to_string(i));
            slot->setVisible(false);
            table->addChild(slot, 1);
        }
        for (size_t i = 0; i < hand.size(); ++i) {
            eng::Sprite* face =
                eng::Sprite::createWithSpriteFrameName("ico_card" + std::to_string(hand[i]) + ".png");
            ASSERT_NE(face, nullptr);
            face->setPosition(1200.0f + 150.0f * i, 500.0f);
            table->addChild(face, 10);
        }
        eng::Director::getInstance()->replaceScene(util_createSceneWithLayer(table));
        eng::Director::getInstance()->mainLoop(RobotSession::kDt);
        ASSERT_EQ(RobotPlayer::currentScreen(), RobotPlayer::Screen::kTable);
    }

    // The robot's looks over a few seconds; the buttons it pressed.
    std::vector<int> play(uint32_t seed) {
        RobotPlayer robot(seed);
        for (int i = 0; i < 200; ++i) {
            eng::Director::getInstance()->mainLoop(RobotSession::kDt);
            robot.step(RobotSession::kDt);
        }
        return pressed;
    }

    std::vector<int> pressed;
};

TEST_F(RobotTableTest, ReadsItsOwnCardsAndTheBarAsTheScreenShowsThem) {
    showTable(true, false, {card(kAce, 0), card(kAce, 3)});
    const RobotTable::Bar bar = RobotTable::readBar();
    EXPECT_TRUE(bar.present);
    EXPECT_TRUE(bar.myTurn);
    EXPECT_FALSE(bar.canCheck) << "a dimmed check";
    EXPECT_TRUE(bar.canCall);
    EXPECT_TRUE(bar.canRaise);
    EXPECT_EQ(RobotTable::faceCards(), (std::vector<int>{card(kAce, 0), card(kAce, 3)}));
    EXPECT_TRUE(RobotTable::publicCards().empty()) << "hidden public slots show nothing";
    EXPECT_GT(RobotTable::handStrength(), 0.6);
}

TEST_F(RobotTableTest, PressesNothingWhileAnotherPlayerActs) {
    showTable(false, true, {card(kSeven, 0), card(kTwo, 1)});
    EXPECT_FALSE(RobotTable::readBar().myTurn);
    EXPECT_TRUE(play(1).empty());
}

TEST_F(RobotTableTest, PlaysEachTurnOnceByTheStrengthOfItsCards) {
    struct Case {
        const char* what;
        bool canCheck;
        std::vector<int> hand;
        std::vector<int> allowed;  // the buttons it may press, once
    };
    const std::vector<Case> cases = {
        {"seven-two facing a bet folds", false, {card(kSeven, 0), card(kTwo, 1)}, {RobotTable::kFold}},
        {"seven-two with nothing to call checks",
         true,
         {card(kSeven, 0), card(kTwo, 1)},
         {RobotTable::kCheck}},
        {"aces facing a bet never fold",
         false,
         {card(kAce, 0), card(kAce, 3)},
         {RobotTable::kCall, RobotTable::kRaise}},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            pressed.clear();
            showTable(true, c.canCheck, c.hand);
            const std::vector<int> got = play(seed);
            ASSERT_FALSE(got.empty()) << "it pressed nothing";
            for (int n : got)
                EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), n), c.allowed.end())
                    << "pressed bt" << n;
            // A raise is button 5 twice (open the panel, confirm); anything else is one press.
            EXPECT_LE(got.size(), got[0] == RobotTable::kRaise ? 2u : 1u);
        }
    }
}

// The bar that stays up while the flop comes is a new turn: the robot acts again, once.
TEST_F(RobotTableTest, ANewBettingRoundIsANewTurn) {
    showTable(true, true, {card(kSeven, 0), card(kTwo, 1)});
    RobotPlayer robot(2);
    auto look = [&robot] {
        for (int i = 0; i < 40; ++i) {
            eng::Director::getInstance()->mainLoop(RobotSession::kDt);
            robot.step(RobotSession::kDt);
        }
    };
    look();
    ASSERT_EQ(pressed, (std::vector<int>{RobotTable::kCheck}));
    const int flop[] = {card(kAce, 1), card(kSeven, 2), card(kTwo, 2)};
    for (int i = 0; i < 3; ++i) {
        auto* slot =
            dynamic_cast<eng::ui::ImageView*>(robot::UiScreen::findByName("pCards" + std::to_string(i)));
        ASSERT_NE(slot, nullptr);
        slot->loadTexture("ico_card" + std::to_string(flop[i]) + ".png", eng::ui::TextureResType::PLIST);
        slot->setVisible(true);
    }
    EXPECT_EQ(RobotTable::publicCards().size(), 3u);
    look();
    // Two pair on the flop: a check or more, but one action.
    ASSERT_EQ(pressed.size() - 1, pressed.back() == RobotTable::kRaise ? 2u : 1u)
        << "pressed " << pressed.size();
    EXPECT_NE(pressed.back(), RobotTable::kFold);
}

// A hand ends when none of the cards dealt to it shows any more; showing more cards (the
// showdown) ends nothing.
TEST_F(RobotTableTest, CountsAHandWhenItsCardsAreGone) {
    RobotPlayer robot(1);
    auto look = [&robot] {
        for (int i = 0; i < 40; ++i) {
            eng::Director::getInstance()->mainLoop(RobotSession::kDt);
            robot.step(RobotSession::kDt);
        }
    };
    showTable(false, true, {card(kSeven, 0), card(kTwo, 1)});
    look();
    showTable(false, true, {card(kSeven, 0), card(kTwo, 1), card(kAce, 0), card(kAce, 3)});
    look();
    EXPECT_EQ(robot.getCounts().handsSeen, 0) << "the showdown shows more cards";
    showTable(false, true, {card(kAce, 2), card(kTwo, 3)});
    look();
    EXPECT_EQ(robot.getCounts().handsSeen, 1) << "the next hand's cards took their place";
    showTable(false, true, {});
    look();
    EXPECT_EQ(robot.getCounts().handsSeen, 2) << "the table cleared its cards";
}

// The quit menu and the emoticons take two looks each: the button that opens, then the choice.
TEST_F(RobotTableTest, LeavesThroughTheQuitMenuAndSendsAnEmoticonOnlyWhenItsButtonShows) {
    showTable(false, true, {});
    eng::Node* table = robot::UiScreen::scene();
    int lobbyChosen = 0, emoticonsSent = 0;
    eng::Node* item = eng::Node::create();
    item->setName("itemOutLobby");
    item->setContentSize(eng::Size(300, 150));
    item->setPosition(200, 1100);
    item->setVisible(false);
    util_addNodeClickCallback(
        item, [&] { ++lobbyChosen; }, true);
    table->addChild(item, 20);
    eng::ui::Button* menu =
        eng::ui::Button::create("bt_lobby_back.png", "", "", eng::ui::TextureResType::PLIST);
    menu->setName("btQuitMenu");
    menu->setPosition(eng::Vec2(100, 1340));
    menu->addClickEventListener([item](eng::Ref*) { item->setVisible(!item->isVisible()); });
    table->addChild(menu, 20);

    EXPECT_EQ(RobotTable::leaveToLobby(), RobotTable::kMenuOpened);
    EXPECT_EQ(lobbyChosen, 0);
    EXPECT_EQ(RobotTable::leaveToLobby(), RobotTable::kLeaveAsked);
    EXPECT_EQ(lobbyChosen, 1);
    menu->setVisible(false);
    item->setVisible(false);
    EXPECT_EQ(RobotTable::leaveToLobby(), RobotTable::kNoQuitMenu);

    eng::ui::Button* emo =
        eng::ui::Button::create("bt_bottom_bar.png", "", "", eng::ui::TextureResType::PLIST);
    emo->setName("btEmo");
    emo->setPosition(eng::Vec2(2400, 200));
    eng::Node* picker = eng::Node::create();
    picker->setName("emoPicker");
    picker->setVisible(false);
    for (int n = 0; n < 3; ++n) {
        eng::Node* face = eng::Node::create();
        face->setName("emo" + std::to_string(n));
        face->setContentSize(eng::Size(100, 100));
        face->setPosition(1800.0f + 150.0f * n, 600.0f);
        util_addNodeClickCallback(
            face, [&] { ++emoticonsSent; }, true);
        picker->addChild(face);
    }
    emo->addClickEventListener([picker](eng::Ref*) { picker->setVisible(true); });
    // The table's combo is built hidden: nothing to touch.
    emo->setVisible(false);
    table->addChild(emo, 20);
    table->addChild(picker, 21);
    EXPECT_FALSE(RobotTable::sendEmoticon(5));
    emo->setVisible(true);
    EXPECT_TRUE(RobotTable::sendEmoticon(5));
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(emoticonsSent, 0);
    EXPECT_TRUE(RobotTable::sendEmoticon(5));
    EXPECT_EQ(emoticonsSent, 1);
}

}  // namespace

namespace {

TEST(RobotReading, ReadsMoneyAsTheScreenWritesIt) {
    struct Case {
        const char* text;
        int64_t chips;
    };
    const Case cases[] = {
        {"$300K", 300000}, {"300K", 300000}, {"12,5K", 12500},   {"$1,5M", 1500000}, {"999", 999},
        {"1,234", 1234},   {"$0", 0},        {"2B", 2000000000}, {"", -1},           {"$", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(robot::RobotPlayer::shownMoney(c.text), c.chips) << c.text;
}

}  // namespace
