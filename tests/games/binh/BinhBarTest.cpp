// The Mậu binh bar's states and its one-second lock, what its special-hand button sends, the
// help's rows, and the wait headband of a player who sits down while a hand runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "BinhHelpBt.h"
#include "ScriptedBinhFixture.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "ui/Button.h"

namespace {

class BinhBarTest : public ScriptedBinhFixture {
  protected:
    bool shown(const char* name) const {
        eng::ui::Button* bt = table->bar->button(name);
        return bt && bt->isVisible();
    }
};

TEST_F(BinhBarTest, EachStateOffersItsButtons) {
    open(0, {1});
    BinhBar* bar = table->bar;
    struct Case {
        int state;
        bool resort, ready, bao;
    };
    const Case cases[] = {{0, true, false, false},
                          {1, false, true, false},
                          {2, false, true, true},
                          {-1, false, false, false},
                          {7, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        bar->setState(c.state);
        EXPECT_EQ(shown("bt_resort"), c.resort);
        EXPECT_EQ(shown("bt_ready"), c.ready);
        EXPECT_EQ(shown("bt_bao"), c.bao);
    }
    // The captions of the layout's buttons.
    auto caption = [&](const char* name) {
        auto* label = dynamic_cast<eng::Label*>(bar->button(name)->getChildByTag(BinhBar::kTagCaption));
        return label ? label->getString() : std::string("<none>");
    };
    EXPECT_EQ(caption("bt_ready"), util_getText("binhStr"));
    EXPECT_EQ(caption("bt_bao"), util_getText("baoStr"));
    EXPECT_EQ(caption("bt_resort"), util_getText("resortStr"));
}

TEST_F(BinhBarTest, TheLockRestoresThePressesStateUnlessTheBarIsClosed) {
    open(0, {1});
    BinhBar* bar = table->bar;
    bar->setState(BinhBar::kStateSpecial);
    bar->disableBtsFor1Sec();
    EXPECT_FALSE(shown("bt_ready"));
    bar->setState(BinhBar::kStateShown);  // arrives during the lock: overwritten at its end
    frames(42);
    EXPECT_TRUE(shown("bt_ready"));
    EXPECT_TRUE(shown("bt_bao"));
    EXPECT_FALSE(shown("bt_resort"));
    // Closed during the lock: nothing comes back.
    bar->disableBtsFor1Sec();
    bar->setState(BinhBar::kStateNone);
    frames(42);
    EXPECT_FALSE(shown("bt_ready"));
    EXPECT_FALSE(shown("bt_bao"));
}

TEST_F(BinhBarTest, TheSpecialButtonDeclaresTheTypeTheCardsHold) {
    open(0, {1});
    const char* sixPairs = "2s 3h 2h 3s 4s | 5h 4h 5s 6h 6s | 7h 7s Kd";
    start({0, 1}, {sixPairs, "Js Jh Jd 5c 5d | 10s 10h 6c 6d 7c | 9s 9h 8c"});
    frames(100);
    ASSERT_TRUE(shown("bt_bao"));
    EXPECT_EQ(labelIn(panel->zoomPanel(), "lblBinhLung0"), util_getText("binh6pairs"));
    _CardGroup cards = table->bar->arrangement;
    EXPECT_EQ(BinhChair::rules().getBinhType(cards), 4);
    table->bar->clickHandler(table->bar->button("bt_bao"), eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(panel->zoomPanel()->isVisible()) << "the compact hand once declared";
    EXPECT_EQ(table->bar->barState, BinhBar::kStateShown);
    frames(42);
    EXPECT_TRUE(shown("bt_resort"));
}

TEST_F(BinhBarTest, TheHelpListsNineRowsInTheTablesWording) {
    open(0, {1});
    BinhHelpBt* help = table->help;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->rowCount, 9);
    EXPECT_EQ(help->rowNames[0], "groupHighCardHK");
    EXPECT_EQ(help->rowNames[3], "groupThreeKindsHK");
    EXPECT_EQ(help->rowNames[5], "groupFlushHK");
    EXPECT_EQ(help->rowNames[8], "groupRoyalFlush");
    EXPECT_EQ(help->processPlayerCardGroup(), -1);
    eng::Node* popup = help->openPopup();
    ASSERT_NE(popup, nullptr);
    int names = 0;
    for (eng::Node* child : popup->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) {
            ++names;
            EXPECT_FALSE(label->getString().empty());
            EXPECT_EQ(label->getColor(), eng::Color3B::WHITE) << "no row highlighted";
        }
    EXPECT_EQ(names, 9);
}

TEST_F(BinhBarTest, SittingDownDuringAHandShowsTheWaitHeadband) {
    open(4, {1, 2});
    start({1, 2},
          {"Js Jh Jd 5c 5d | 10s 10h 6c 6d 7c | 9s 9h 8c", "As Ah Ad Ac 2c | Ks Kh Kd 3c 3d | Qs Qh 4c"});
    frames(4);
    EXPECT_FALSE(panel->zoomPanel()->isVisible()) << "a watcher gets no arrangement panel";
    room->setRoomState(1);
    room->myChair = 0;
    table->handleUserJoinRoom(me.get(), 0);
    EXPECT_NE(table->waitHeadband, nullptr);
}

// One player showing his hand ends his own dial and shuffle only: the others' shuffles go on, and
// the player's reminder still comes six seconds before his time runs out.
TEST_F(BinhBarTest, AnotherPlayersReadinessStopsOnlyHisOwnSeat) {
    open(0, {1, 2});
    start({0, 1, 2},
          {"As Ah Ad Ac 2c | Ks Kh Kd 3c 3d | Qs Qh 4c", "Js Jh Jd 5c 5d | 10s 10h 6c 6d 7c | 9s 9h 8c",
           "8s 8h 8d 2s 2h | 7s 7h 6s 6h 3s | 5s 5h 4s"});
    frames(120);
    const int s1 = panel->cChair(1);
    const int s2 = panel->cChair(2);
    ASSERT_NE(panel->getActionByTag(BinhChair::kActionSwapBase + s2), nullptr);
    ASSERT_NE(panel->getActionByTag(BinhChair::kActionRemind), nullptr);
    table->binhReady(1, true);
    EXPECT_EQ(panel->getActionByTag(BinhChair::kActionSwapBase + s1), nullptr);
    EXPECT_NE(panel->getActionByTag(BinhChair::kActionSwapBase + s2), nullptr);
    EXPECT_NE(panel->getActionByTag(BinhChair::kActionRemind), nullptr);
    EXPECT_EQ(labelText("lblBinhLung" + std::to_string(s1)), util_getText("readyBinh"));
    // The reminder: the arrow on the ready button at 63 s of the 70.
    sounds();
    frames(static_cast<int>((70 - 1 - 6 - 3.0f) / kDt) + 4);
    const std::vector<std::string> played = sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), Constants::ASS_SND_TIMEOUT), played.end());
}

// A watcher's copy of the bottom seat's backs goes with the hand: none is left to stand for a
// card of the next hand he plays.
TEST_F(BinhBarTest, AWatchersBacksLeaveWithTheHand) {
    open(4, {0, 1});
    start({0, 1},
          {"Js Jh Jd 5c 5d | 10s 10h 6c 6d 7c | 9s 9h 8c", "As Ah Ad Ac 2c | Ks Kh Kd 3c 3d | Qs Qh 4c"});
    frames(40);
    auto cardsInZoom = [&] {
        int n = 0;
        for (eng::Node* child : panel->zoomPanel()->getChildren())
            n += child->getTag() >= BinhChair::kTagCard;
        return n;
    };
    ASSERT_EQ(panel->cChair(0), 0);
    EXPECT_EQ(cardsInZoom(), 13);
    result({0, 1},
           {"Js Jh Jd 5c 5d | 10s 10h 6c 6d 7c | 9s 9h 8c", "As Ah Ad Ac 2c | Ks Kh Kd 3c 3d | Qs Qh 4c"},
           {1, 1}, {-3000, 3000});
    watch(20.0f);
    EXPECT_EQ(cardsInZoom(), 0);
}

}  // namespace
