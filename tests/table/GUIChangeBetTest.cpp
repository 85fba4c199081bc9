// The bet change: the owner's request and its refusals, the players' accept-or-leave box with its
// countdown and money check, and the owner's own countdown.
#include <cstdint>
#include <string>

#include "CGameConfig.h"
#include "CommandIds.h"
#include "DlgMgr.h"
#include "GUIChangeBet.h"
#include "MsgBox.h"
#include "ShopHooks.h"
#include "TableFixture.h"
#include "UtilText.h"
#include "nodes/Label.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

// Drives the bet change from both sides by calling the table and the dialog directly and reading
// the messages that would go to the server. The helper table() opens a room with a chosen owner
// and a money ratio of 10, which decides whether showGUIConfirmChangeBet gives the answering box
// or the owner's bare countdown. Simulated time is moved on with run(), and deliver() comes before
// each look at the sent messages. The dialogs are found through the dialog manager's current
// dialog, so a box on top hides the one below from box().
class GUIChangeBetTest : public TableFixture {
  protected:
    // Two seated players; the owner is chair `owner`.
    PanelTable* table(int owner) {
        openRoom(kHoldem, 7, 1, false);
        room->ownerChair = owner;
        GlobalVar::curGameSvrConfig = &server;
        server.minMoneyRatio = 10;
        return showTable();
    }
    // The global config points at a member of this fixture, and the shop hooks hold references to
    // locals of the test, so both are cleared before those objects are gone.
    void TearDown() override {
        GlobalVar::curGameSvrConfig = nullptr;
        ShopHooks::clear();
        TableFixture::TearDown();
    }
    static GUIChangeBet* box() { return dynamic_cast<GUIChangeBet*>(DlgMgr::getInstance()->getCurrentDlg()); }
    static std::string countdown(GUIChangeBet* dlg) {
        eng::Node* node = dlg->getChildByTag(GUIChangeBet::kTagCountdown);
        auto* label = dynamic_cast<eng::Label*>(node);
        if (!label && node)
            label = dynamic_cast<eng::Label*>(node->getChildByTag(GUIChangeBet::kTagCountdown));
        return label ? label->getString() : "<none>";
    }

    SGameSvrParam server = SGameSvrParam_init_zero;
};

}  // namespace

TEST_F(GUIChangeBetTest, APlayersBoxCountsDownAndLeavesTheRoomAtZero) {
    PanelTable* t = table(1);
    t->showGUIConfirmChangeBet(10, 10000, 20000);
    GUIChangeBet* dlg = box();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->isOwnerCountdown());
    EXPECT_EQ(20000, dlg->announcedBet);
    EXPECT_EQ("10", countdown(dlg)) << "the seconds first";
    run(1.0f);
    EXPECT_EQ("8", countdown(dlg));
    // This reaches 1.0 + 7.8 = 8.8 s, just short of nine, so the box must still be up and nothing
    // sent. The next 0.3 s brings it to 9.1 s.
    run(7.8f);
    EXPECT_EQ(dlg, box());
    deliver();
    EXPECT_TRUE(sent.empty());
    run(0.3f);
    EXPECT_EQ(nullptr, box()) << "gone after 9 s";
    deliver();
    EXPECT_EQ(1, countSent(kCmdRequestLeftRoom));
}

TEST_F(GUIChangeBetTest, TheBoxShowsBothBetsShortened) {
    PanelTable* t = table(1);
    t->showGUIConfirmChangeBet(10, 10000, 20000);
    GUIChangeBet* dlg = box();
    ASSERT_NE(dlg, nullptr);
    std::string shown;
    // Only labels directly under the dialog are gathered. The bar between them keeps the ends of
    // two texts from joining into a false match.
    for (eng::Node* child : dlg->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(child)) shown += l->getString() + "|";
    EXPECT_NE(shown.find("$" + util_moneyShorten(10000)), std::string::npos) << shown;
    EXPECT_NE(shown.find("$" + util_moneyShorten(20000)), std::string::npos) << shown;
}

TEST_F(GUIChangeBetTest, TheOwnersCountdownEndsWithoutSendingAnything) {
    PanelTable* t = table(kMe);
    t->showGUIConfirmChangeBet(10, 10000, 20000);
    GUIChangeBet* dlg = box();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isOwnerCountdown());
    EXPECT_EQ("10", countdown(dlg));
    // Past the same nine seconds that make a player leave, the owner's box just closes.
    run(9.2f);
    EXPECT_EQ(nullptr, box());
    deliver();
    EXPECT_TRUE(sent.empty());
}

TEST_F(GUIChangeBetTest, APlayerAloneOrWatchingGetsNoBox) {
    PanelTable* t = table(1);
    // With chair 1 empty the local player is the only one left, so there is nobody to change the
    // bet for.
    t->handleUserLeftRoom(players[1].get(), 1);
    t->showGUIConfirmChangeBet(10, 10000, 20000);
    EXPECT_EQ(nullptr, box()) << "alone";
    t->handleUserJoinRoom(players[1].get(), 1);
    room->myChair = 9;  // a watching place
    t->showGUIConfirmChangeBet(10, 10000, 20000);
    EXPECT_EQ(nullptr, box()) << "watching";
}

TEST_F(GUIChangeBetTest, AcceptingNeedsTheNewBetTimesTheRatio) {
    PanelTable* t = table(1);
    bool topup = false, freeChips = false;
    // The hooks stand in for the shop windows, so each flag tells which way the answer was routed.
    ShopHooks::get().showTopup = [&topup] { topup = true; };
    ShopHooks::get().showFreeChip = [&freeChips] { freeChips = true; };
    // Exactly enough: the box closes and the player stays.
    players[0]->tableMoney = 200000;
    // The money needed is the new bet times the ratio: 20000 x 10 = 200000, which is just what the
    // player has.
    t->showGUIConfirmChangeBet(10, 10000, 20000);
    ASSERT_NE(box(), nullptr);
    box()->ok(nullptr, Touch::ENDED);
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
    // Longer than the whole countdown, so one still running after the acceptance would show up as
    // a leave request.
    run(10.0f);
    deliver();
    EXPECT_TRUE(sent.empty()) << "an accepted bet never leaves";

    // One chip short: the not-eligible box opens over the players' box.
    players[0]->tableMoney = 199999;
    t->showGUIConfirmChangeBet(10, 10000, 20000);
    GUIChangeBet* dlg = box();
    ASSERT_NE(dlg, nullptr);
    dlg->ok(nullptr, Touch::ENDED);
    auto* notEligible = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(notEligible, nullptr);
    EXPECT_TRUE(notEligible->hasTwoButtons()) << "top-up and free chips";
    EXPECT_EQ(2u, DlgMgr::getInstance()->getDlgsList().size()) << "the players' box stays under it";
    notEligible->onAnswer(false);
    EXPECT_TRUE(freeChips);
    EXPECT_FALSE(topup);
    // The first answer closed only the upper box, so the same dialog can be accepted again. The
    // money is still short and a new not-eligible box opens, this time answered with true for the
    // top-up.
    dlg->ok(nullptr, Touch::ENDED);
    dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg())->onAnswer(true);
    EXPECT_TRUE(topup);
}

TEST_F(GUIChangeBetTest, CancelLeavesTheRoom) {
    PanelTable* t = table(1);
    t->showGUIConfirmChangeBet(10, 10000, 20000);
    ASSERT_NE(box(), nullptr);
    box()->cancel(nullptr, Touch::ENDED);
    EXPECT_EQ(nullptr, box());
    deliver();
    EXPECT_EQ(1, countSent(kCmdRequestLeftRoom));
}

TEST_F(GUIChangeBetTest, TheButtonExplainsRefusalsAndOtherwiseAsks) {
    PanelTable* t = table(1);
    GUIChangeBet::onOpenGUI(nullptr, Touch::ENDED);
    auto* refusal = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(util_getText("notOwner"), refusal->getText());
    // Answering closes the refusal, so that the next current dialog is the one opened by the next
    // press.
    refusal->onAnswer(true);

    room->ownerChair = kMe;
    t->startGame(0);
    GUIChangeBet::onOpenGUI(nullptr, Touch::ENDED);
    refusal = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(util_getText("roundNotFinish"), refusal->getText());
    refusal->onAnswer(true);
    deliver();
    EXPECT_TRUE(sent.empty());

    // The flag is cleared by hand to end the game without playing out a result.
    t->running = false;
    // The touch's beginning must do nothing: exactly one message is expected after both calls.
    GUIChangeBet::onOpenGUI(nullptr, Touch::BEGAN);
    GUIChangeBet::onOpenGUI(nullptr, Touch::ENDED);
    deliver();
    ASSERT_EQ(1u, sent.size());
    CommandRequestChangeMinBet request = CommandRequestChangeMinBet_init_zero;
    ASSERT_TRUE(pbutil::decode(CommandRequestChangeMinBet_fields, sent[0].data(), sent[0].size(), &request));
    EXPECT_EQ(kCmdRequestChangeMinBet, request.cmdId);
    // No bet has been chosen at this point, so the request carries -1 and no seconds.
    EXPECT_EQ(-1, request.minBet);
    EXPECT_EQ(0, request.seconds);
}

TEST_F(GUIChangeBetTest, SettingTheCurrentBetOrOneBeyondTheWireSendsNothing) {
    table(kMe);
    GUIChangeBet::sendChangeBet(kBet, false);
    // The cast comes before the shift because shifting a plain int by 40 is undefined. The value
    // is 1,099,511,627,776.
    GUIChangeBet::sendChangeBet(int64_t(1) << 40, false);
    deliver();
    EXPECT_TRUE(sent.empty());
    GUIChangeBet::sendChangeBet(5000, false);
    deliver();
    ASSERT_EQ(1u, sent.size());
    CommandRequestChangeMinBet request = CommandRequestChangeMinBet_init_zero;
    ASSERT_TRUE(pbutil::decode(CommandRequestChangeMinBet_fields, sent[0].data(), sent[0].size(), &request));
    // The chosen bet travels in the same message type as the opening request, and only the command
    // id tells them apart.
    EXPECT_EQ(kCmdNotifyChangeMinBet, request.cmdId);
    EXPECT_EQ(5000, request.minBet);
}

TEST_F(GUIChangeBetTest, TheOwnersButtonShowsOnlyBetweenGames) {
    PanelTable* t = table(kMe);
    ASSERT_NE(t->changeBetButton, nullptr);
    EXPECT_TRUE(t->changeBetButton->isVisible());
    t->startGame(0);
    EXPECT_FALSE(t->changeBetButton->isVisible());
    t->handleGameResult(nullptr, 0, nullptr, nullptr, 0);
    run(0.4f);
    EXPECT_TRUE(t->changeBetButton->isVisible());
    room->ownerChair = 1;
    // Writing the owner's chair alone updates nothing on screen; the join makes the table decide
    // again whether the button is shown.
    t->handleUserJoinRoom(players[1].get(), 1);
    EXPECT_FALSE(t->changeBetButton->isVisible());
}

TEST_F(GUIChangeBetTest, ALeaveThatLeavesOneSeatClosesTheBoxAndAGameStartToo) {
    PanelTable* t = table(1);
    t->showGUIConfirmChangeBet(10, 10000, 20000);
    ASSERT_NE(box(), nullptr);
    t->handleUserLeftRoom(players[1].get(), 1);
    EXPECT_EQ(nullptr, box());
    t->handleUserJoinRoom(players[1].get(), 1);
    t->showGUIConfirmChangeBet(10, 10000, 20000);
    ASSERT_NE(box(), nullptr);
    t->startGame(0);
    EXPECT_EQ(nullptr, box());
    deliver();
    // Both closings came from the table, not from the player, so neither may turn into a leave
    // request.
    EXPECT_TRUE(sent.empty());
}

TEST_F(GUIChangeBetTest, TheNotEligibleAnswerOutlivesThePlayersBox) {
    PanelTable* t = table(1);
    bool freeChips = false;
    ShopHooks::get().showFreeChip = [&freeChips] { freeChips = true; };
    players[0]->tableMoney = 1000;
    t->showGUIConfirmChangeBet(3, 10000, 20000);
    ASSERT_NE(box(), nullptr);
    box()->ok(nullptr, Touch::ENDED);
    auto* notEligible = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(notEligible, nullptr);
    // The extra reference keeps the box alive for the late answer, even if the dialog manager
    // drops it when the countdown ends. The release at the end balances it.
    notEligible->retain();
    run(3.0f);
    deliver();
    EXPECT_EQ(1, countSent(kCmdRequestLeftRoom)) << "the countdown ran out under the box";
    notEligible->onAnswer(false);
    EXPECT_TRUE(freeChips);
    notEligible->release();
}
