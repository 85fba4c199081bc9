// The seats panel's seats and chairs: the mapping between the server's chairs and the screen
// seats, the turning of the table when the player sits down, seat ids, the sit states with the
// invite and sit buttons, and numbers outside the table.
#include "CGameConfig.h"
#include "ChairFixture.h"
#include "CommandIds.h"
#include "Room.pb.h"
#include "support/ScreenDriver.h"

namespace {

// Checks the arithmetic that places the server's chairs round the screen and everything that has
// to move when it changes. The base, sit0, is the chair shown at seat 0; a chair's seat is (chair
// - sit0 + seats) % seats, and sChair turns that round. The seat() helper takes a chair number,
// while most panel calls, getUidByChair among them, take a screen seat, so the two differ unless
// the base is 0. A player whose chair equals the number of seats is a watcher. Seat ids and the
// player's own chair decide which buttons a seat offers, and updateAllPlayerPos carries a seat's
// data along when the base moves.
class ChairUISeatsTest : public ChairFixture {};

TEST_F(ChairUISeatsTest, ChairsMapToSeatsAroundTheSeatedPlayer) {
    open("tldlChair", 4, 1);
    panel->updateAllPlayerPos(1);
    EXPECT_EQ(panel->cChair(1), 0) << "the player sits at the bottom";
    EXPECT_EQ(panel->cChair(3), 2);
    // Chair 0 lies before the base, so it wraps round: (0 - 1 + 4) % 4 = 3.
    EXPECT_EQ(panel->cChair(0), 3);
    EXPECT_EQ(panel->sChair(2), 3);
    for (int chair = 0; chair < 4; ++chair) EXPECT_EQ(panel->sChair(panel->cChair(chair)), chair) << chair;
}

TEST_F(ChairUISeatsTest, AWatcherSeesTheTableTurnedByTheFirstChairAskedFor) {
    open("tldlChair", 4, 4);
    // A watcher has no chair to turn the table by, so the base stays at -1 until a chair is first
    // asked for.
    EXPECT_EQ(panel->sit0, -1);
    EXPECT_EQ(panel->cChair(2), 0);
    EXPECT_EQ(panel->sit0, 2);
    // With base 2 this is (1 - 2 + 4) % 4 = 3.
    EXPECT_EQ(panel->cChair(1), 3);
    EXPECT_EQ(panel->sChair(3), 1);
    EXPECT_EQ(panel->cChair(0), 2) << "later chairs do not move the base";
}

TEST_F(ChairUISeatsTest, NumbersOutsideTheTableAreRefused) {
    open("tldlChair", 4, 0);
    panel->updateAllPlayerPos(0);
    // The log is emptied first, so that the two messages found at the end can come just from the
    // calls below.
    eng::LogCapture::clear();
    EXPECT_EQ(panel->cChair(4), -1);
    EXPECT_EQ(panel->cChair(-1), -1);
    EXPECT_EQ(panel->sChair(4), -1);
    EXPECT_EQ(panel->setUid(4, 9), 0);
    EXPECT_EQ(panel->setUid(7, 9), 0) << "past the seven seats of the panel";
    EXPECT_EQ(panel->setUid(-1, 9), 0);
    // These calls give no result to check, so the proof comes afterwards, from the unchanged base,
    // the missing label and the unset turn.
    panel->updateUserInfo(5, "ghost", "");
    panel->updateUserInfo(9, int64_t{100}, int64_t{50});
    panel->updateCards(6, nullptr, true);
    panel->changeTurn(4, 10.0f, 1.0f);
    panel->fold(-2);
    panel->setState(4, 1);
    panel->updateAllPlayerPos(8);
    EXPECT_EQ(panel->sit0, 0) << "the base stays";
    EXPECT_EQ(panel->getChildByTag(ChairUI::TAG_NAME + 5), nullptr);
    EXPECT_EQ(panel->turnSeat, -1);
    EXPECT_TRUE(eng::LogCapture::contains("not a seat of this table"));
    EXPECT_TRUE(eng::LogCapture::contains("not a chair of this table"));
}

TEST_F(ChairUISeatsTest, ASeatIdIsNeverOverwrittenByAnother) {
    open("tldlChair", 4, 0);
    EXPECT_EQ(panel->setUid(2, 55), 1);
    // A result of 0 means refused, and the check below shows that 55 is still in place. The seat
    // has to be emptied with -1 before another id fits.
    EXPECT_EQ(panel->setUid(2, 77), 0);
    EXPECT_EQ(panel->getUidByChair(2), 55);
    EXPECT_EQ(panel->setUid(2, static_cast<unsigned>(-1)), 1);
    EXPECT_EQ(panel->setUid(2, 77), 1);
    EXPECT_EQ(panel->getChairByUid(77), 2);
    EXPECT_EQ(panel->getChairByUid(1234), -1);
    EXPECT_EQ(panel->getChairByUid(static_cast<unsigned>(-1)), -1) << "the empty id names no player";
}

TEST_F(ChairUISeatsTest, TheFirstTimeSetUpActsOnce) {
    open("pokerChair", 7, 0);
    ASSERT_NE(panel->seatCards[3], nullptr);
    // The first element of a seat's cards is their count; the cards follow it.
    EXPECT_EQ(panel->seatCards[3][0], 0);
    EXPECT_EQ(panel->cardSlotCount, 30) << "the base's count when the game's panel sets none";
    panel->setUid(3, 42);
    int cards[] = {2, 5, 9};
    panel->updateCards(3, cards, false);
    // A second set-up must leave the id and the cards alone, or it would wipe a table already in
    // play.
    panel->initFirstTime();
    EXPECT_EQ(panel->getUidByChair(3), 42);
    EXPECT_EQ(panel->seatCards[3][0], 2);
}

TEST_F(ChairUISeatsTest, AGamePanelsCardCountIsKept) {
    open("pokerChair", 7, 0, 2);
    EXPECT_EQ(panel->cardSlotCount, 2);
}

TEST_F(ChairUISeatsTest, EmptySeatsOfferInvitesWhileSeatedAndSeatsWhileWatching) {
    open("tldlChair", 4, 0);
    panel->updateAllPlayerPos(0);
    seat(0, 1, "me", 500000);
    seat(2, 20, "bot", 300000);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        const bool taken = s == 0 || s == 2;
        // State 0 is a taken seat, 1 offers an invitation and 2 offers a place to sit.
        EXPECT_EQ(panel->seatState[s], taken ? 0 : 1);
        EXPECT_EQ(widget("avaNo" + std::to_string(s))->isVisible(), taken);
        EXPECT_EQ(widget("emptyAva" + std::to_string(s))->isVisible(), !taken);
        EXPECT_EQ(widget("icoInvite" + std::to_string(s))->isVisible(), !taken);
        EXPECT_FALSE(widget("icoSit" + std::to_string(s))->isVisible());
        EXPECT_EQ(widget("icoInvite" + std::to_string(s))->getOpacity(), 200);
        eng::Node* label = panel->getRootWidget()->getChildByName("ChaiUI_" + std::to_string(s));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->isVisible(), !taken);
    }
    // The button's tag carries its seat: 10 + seat for inviting, 20 + seat for sitting.
    EXPECT_EQ(widget("icoInvite1")->getTag(), 11);
    EXPECT_EQ(dynamic_cast<eng::Label*>(panel->getRootWidget()->getChildByName("ChaiUI_1"))->getString(),
              util_getConfig("invite").asString());

    // The player stands up: the same seats now offer a place.
    panel->setUid(0, static_cast<unsigned>(-1));
    // Chair 4 of a four-seat table makes the player a watcher. Both the id and the chair are
    // changed before validateAllSitStates, which works the states out again from them.
    room->myChair = 4;
    panel->validateAllSitStates();
    // Seat 2 is left out because the bot still sits there.
    for (int s : {0, 1, 3}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(panel->seatState[s], 2);
        EXPECT_TRUE(widget("icoSit" + std::to_string(s))->isVisible());
        EXPECT_FALSE(widget("icoInvite" + std::to_string(s))->isVisible());
        EXPECT_EQ(widget("icoSit" + std::to_string(s))->getTag(), 20 + s);
    }
    EXPECT_EQ(dynamic_cast<eng::Label*>(panel->getRootWidget()->getChildByName("ChaiUI_3"))->getString(),
              util_getConfig("sit").asString());
}

TEST_F(ChairUISeatsTest, OneInvitationPerGameThenTheButtonsOnlyClick) {
    // The player at chair 1, so that a seat's chair differs from its number.
    open("tldlChair", 4, 1);
    // With base 1, seat 2 is chair (2 + 1) % 4 = 3 and seat 1 is chair 2, so a request that sent
    // the seat number by mistake would show.
    panel->updateAllPlayerPos(1);
    seat(1, 1, "me", 500000);
    GlobalVar::curGameSvrId = kGameTLMN;
    sounds();
    keepRequests();
    testsupport::ScreenDriver driver;
    ASSERT_TRUE(driver.tap("icoInvite2"));
    EXPECT_FALSE(panel->invitesAllowed);
    for (int s = 1; s < 4; ++s) {
        EXPECT_FALSE(widget("icoInvite" + std::to_string(s))->isVisible()) << s;
        EXPECT_FALSE(panel->getRootWidget()->getChildByName("ChaiUI_" + std::to_string(s))->isVisible()) << s;
    }
    EXPECT_EQ(sounds(), std::vector<std::string>{"click.mp3"});
    std::vector<CommandRequestInvitePlay> sent =
        keptAs<CommandRequestInvitePlay>(CommandRequestInvitePlay_fields);
    ASSERT_EQ(1u, sent.size()) << "one invitation request";
    EXPECT_EQ(kCmdRequestInvitePlay, sent[0].cmdId);
    EXPECT_EQ(3, sent[0].chair) << "seat 2, two places on from the player's chair 1";
    EXPECT_EQ(12, sent[0].roomId);
    EXPECT_EQ(kGameTLMN, sent[0].gameSvrId);
    EXPECT_EQ(0u, sent[0].uid) << "the server picks whom to invite";

    // Shown again before the next game, a button only clicks.
    panel->validateAllSitStates();
    ASSERT_TRUE(driver.tap("icoInvite1"));
    EXPECT_TRUE(keptAs<CommandRequestInvitePlay>(CommandRequestInvitePlay_fields).empty());
    EXPECT_EQ(sounds(), std::vector<std::string>{"click.mp3"});

    // A game start re-arms it.
    panel->invitesAllowed = true;
    ASSERT_TRUE(driver.tap("icoInvite1"));
    sent = keptAs<CommandRequestInvitePlay>(CommandRequestInvitePlay_fields);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(2, sent[0].chair);
}

TEST_F(ChairUISeatsTest, TurningTheTableMovesEverySeatWithItsPlayer) {
    open("tldlChair", 4, 4, 3);
    // A watcher whose first chair seen was 2.
    panel->updateAllPlayerPos(2);
    ASSERT_EQ(panel->sit0, 2);
    seat(3, 33, "Chair3", 300000, 2000);  // seat 1
    seat(0, 10, "Chair0", 400000);        // seat 2
    // Three cards follow the count: 2, 7 and -1, which stands for a card not known.
    int cards[] = {3, 2, 7, -1};
    panel->updateCards(1, cards, true);
    panel->fold(2);
    panel->updateUserInfo(1, true);  // dealer
    panel->updateRoomOwner(2);
    panel->changeTurn(1, 10.0f, 1.0f);
    ASSERT_NE(rootChild(ChairUI::TAG_TIMER + 1), nullptr);

    // The watcher sits down at chair 3: t = 4 + 2 - 3 = 3.
    room->myChair = 3;
    // Each old seat s moves to (s + 3) % 4: seat 1 to 0, seat 2 to 1, and the empty seat 3 to 2,
    // which is why seat 2 has no id below.
    panel->updateAllPlayerPos(3);
    EXPECT_EQ(panel->sit0, 3);
    EXPECT_EQ(panel->getUidByChair(0), 33) << "old seat 1 (chair 3) is now at the bottom";
    EXPECT_EQ(panel->getUidByChair(1), 10) << "old seat 2 moved to seat 1";
    EXPECT_EQ(panel->getUidByChair(2), -1);
    EXPECT_EQ(panel->seatName[0], "Chair3");
    EXPECT_EQ(panel->seatMoney[0], 300000);
    EXPECT_EQ(panel->seatBet[0], 2000);
    // The dealer, the owner, the turn and the fold are kept by seat number, so each must be moved
    // by the same shift as the players or it would point at someone else.
    EXPECT_EQ(panel->dealerSeat, 0);
    EXPECT_EQ(panel->ownerSeat, 1);
    EXPECT_EQ(panel->turnSeat, 0);
    EXPECT_EQ(panel->seatFolded[1], 1);
    EXPECT_EQ(panel->seatFolded[2], 0);
    EXPECT_EQ(labelText(ChairUI::TAG_NAME + 0), "Chair3");
    EXPECT_EQ(labelText(ChairUI::TAG_NAME + 1), "Chair0");
    EXPECT_EQ(child(ChairUI::TAG_NAME + 2), nullptr);

    // The timer went with its seat, to the new seat's frame.
    EXPECT_EQ(rootChild(ChairUI::TAG_TIMER + 1), nullptr);
    eng::Node* timer = rootChild(ChairUI::TAG_TIMER + 0);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getPosition(), widget("avaNo0")->getPosition());
    // The cards are drawn at the new place and nothing is left at the old one; the player's
    // own hand now fans out.
    EXPECT_EQ(child(ChairUI::TAG_CARD + 101), nullptr);
    // Card tags step by 100 per seat, so the first card of seat 1 is at 101 and that of seat 0 at
    // 1.
    ASSERT_NE(child(ChairUI::TAG_CARD + 1), nullptr);
    EXPECT_FLOAT_EQ(child(ChairUI::TAG_CARD + 1)->getRotation(), -5.0f);
    EXPECT_TRUE(widget("imgFold002")->isVisible());
    EXPECT_FALSE(widget("imgFold102")->isVisible());
    // The folded seat stays grey at its new place; its old place is plain again.
    EXPECT_EQ(widget("avaNo1")->getOpacity(), 51);
    EXPECT_EQ(widget("avaNo0")->getOpacity(), 255);
    EXPECT_EQ(child(ChairUI::TAG_NAME + 1)->getColor(), eng::Color3B(166, 166, 166));
    EXPECT_EQ(child(ChairUI::TAG_NAME + 0)->getColor(), eng::Color3B::WHITE);
}

TEST_F(ChairUISeatsTest, TurningToTheSameBaseChangesNothing) {
    open("tldlChair", 4, 4);
    panel->updateAllPlayerPos(2);
    seat(3, 33, "Chair3", 300000);
    // The same base gives a shift of 4 + 2 - 2 = 4, a full turn, so nobody may move or lose a
    // name.
    panel->updateAllPlayerPos(2);
    EXPECT_EQ(panel->getUidByChair(1), 33);
    EXPECT_EQ(labelText(ChairUI::TAG_NAME + 1), "Chair3");
}

TEST_F(ChairUISeatsTest, AvatarPicturesMoveWithTheirSeats) {
    open("tldlChair", 4, 4);
    panel->updateAllPlayerPos(0);
    seat(1, 21, "Left", 300000);
    panel->updateUserInfo(1, "Left", "avt_02.png");
    ASSERT_NE(rootChild(ChairUI::TAG_AVATAR + 1), nullptr);
    room->myChair = 3;
    panel->updateAllPlayerPos(3);  // t = 4 + 0 - 3 = 1: seat 1 goes to seat 2
    // The old tag must be free again, or a picture set for seat 1 later would clash with the one
    // that moved.
    EXPECT_EQ(rootChild(ChairUI::TAG_AVATAR + 1), nullptr);
    eng::Node* picture = rootChild(ChairUI::TAG_AVATAR + 2);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), widget("avaNo2")->getPosition() + eng::Vec2(0, -2));
}

}  // namespace
