// Whole Hong Kong stud games: the ante and the deal, choosing the shown card,
// the opener of each round, the face-up deals and the result.
#include "PokerTableFixture.h"
#include "logic/GameLogicPokerHK.h"

namespace {

using SERVER::GameLogicPokerHK;
using SERVER::PokerTable;

// Each player in the game pays this at the start, so three players open with a pot of 1500, and
// heads-up a player whose opponent drops out at once ends 500 ahead.
constexpr int64_t kAnte = 500;
constexpr int kFirstId = 24;  // the 8 of spades: the lowest card of the deck

// The tests seat players, fix the cards where the outcome depends on them, and tick the room until
// an awaited message or turn arrives. Where a human acts, the move goes through a request and its
// result code is checked. Choosing comes before betting: a bet is refused until the shown cards
// are settled.
class PokerHKGameTest : public PokerTableFixture<GameLogicPokerHK> {
  protected:
    // The untaxed table lets stacks be checked to the chip, as in 40000 + 500 after a
    // disconnection.
    GameLogicPokerHK* openHK() { return openNoTax(kGamePokerHK); }
    // Returns the referee's code, 0 when the choice is accepted, so a test can assert refusals as
    // well as successes. A legal index is 0 or 1, a position within the two cards dealt face down.
    int choose(int chair, int index) {
        CommandRequestChoosePublicCard req = CommandRequestChoosePublicCard_init_zero;
        req.cmdId = kCmdRequestChoosePublicCard;
        req.index = index;
        return requestFromChair(chair, &req, CommandRequestChoosePublicCard_fields);
    }
    // Hands are listed by chair, so a chair nobody plays still takes its place in the list. Call
    // it before the game starts, because the five cards of every chair are already fixed at the
    // deal.
    void dealHK(const std::vector<std::string>& perChair) { presetDeal(perChair, "", 5, kFirstId); }
};

TEST_F(PokerHKGameTest, BotsPlayAWholeGameFromAnteToPayout) {
    GameLogicPokerHK* hk = openHK();
    ASSERT_NE(hk, nullptr);
    seatBot(0, 40000);
    seatBot(2, 40000);
    seatBot(4, 40000);
    reseed(31, 31);
    clearSends();
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    const size_t startAt = sends.size();
    const auto start =
        lastAs<CommandNotifyStartGamePokerHK>(kCmdNotifyStartGame, CommandNotifyStartGamePokerHK_fields);
    EXPECT_EQ(start.seconds, 15);
    const PokerHKData& d = start.data;
    EXPECT_EQ(d.state, PokerTable::kStateChoosing);
    // Nobody has the turn while cards are being chosen, which the referee reports as -2.
    EXPECT_EQ(d.turnChair, -2);
    EXPECT_EQ(d.dealtCount, 2);
    EXPECT_EQ(d.deck_count, 28);
    EXPECT_EQ(d.deckCount, 28 - 25);  // five cards for every chair, players or not
    EXPECT_EQ(d.pot, 3 * kAnte);
    EXPECT_EQ(d.roundBet, kAnte);
    for (int c = 0; c < 5; ++c) {
        const bool in = c % 2 == 0;
        EXPECT_EQ(d.playerState[c], in ? PokerTable::kPlayerIn : PokerTable::kPlayerOut) << c;
        EXPECT_EQ(d.handBet[c], in ? kAnte : 0) << c;
        // An empty chair shows no cards although five were set aside for it. The array in the
        // message has five entries either way, and cardCount tells how many of them count.
        EXPECT_EQ(d.hands[c].cardCount, in ? 2 : 0) << c;
        EXPECT_EQ(d.hands[c].cards_count, 5) << c;
        EXPECT_EQ(d.hands[c].cardFlags[0] + d.hands[c].cardFlags[1], 0) << "dealt face down";
    }
    // Rebuilds the whole deck: the 3 cards left over plus 5 chairs of 5 pre-dealt cards must give
    // 28 different ids, so no card is lost or dealt twice.
    std::vector<int> cards(d.deck, d.deck + d.deckCount);
    for (int c = 0; c < 5; ++c) {
        const _CardGroup& pre = hk->getPreDealtHand(c);
        cards.insert(cards.end(), pre.cards, pre.cards + pre.cardCount);
    }
    EXPECT_EQ(cards.size(), 28u);
    expectDistinct(cards, "stud deal");
    for (int id : cards) EXPECT_GE(id, kFirstId) << "every card from 8 to ace";
    noteGameStart();

    // Each bot shows a card 4 to 10 seconds after the start; the first turn follows a second later.
    ASSERT_TRUE(tickUntil(kCmdNotifyChangeTurn, 16));
    const auto chosen = allAs<CommandNotifyChoosePublicCard>(kCmdNotifyChoosePublicCard,
                                                             CommandNotifyChoosePublicCard_fields);
    ASSERT_EQ(chosen.size(), 3u);
    for (const auto& c : chosen) EXPECT_EQ(c.index, 0);
    EXPECT_EQ(hk->getTurnChair(), hk->findOpener());
    EXPECT_GT(sends.size(), startAt);

    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult));
    expectMoneyConserved("stud bots");
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    EXPECT_EQ(result.winnerChairs_count, 1);
    EXPECT_EQ(result.tableMoney_count, 5);
    EXPECT_EQ(result.seconds, 12);
    // A deal has one entry per chair, with -1 for a chair that gets no card. Only the empty chairs
    // 1 and 3 are checked, because a bot that folded has -1 as well.
    for (const auto& deal :
         allAs<CommandNotifyDealCardPokerHK>(kCmdNotifyDealCard, CommandNotifyDealCardPokerHK_fields)) {
        ASSERT_EQ(deal.cards_count, 5);
        EXPECT_EQ(deal.cards[1], -1);
        EXPECT_EQ(deal.cards[3], -1);
    }
    // One tick more than the 12 seconds announced with the result.
    ASSERT_TRUE(tickUntil(kCmdNotifyGameEnd, 13));
}

TEST_F(PokerHKGameTest, AHumanChoosesHisCardAndBetsAgainstABot) {
    GameLogicPokerHK* hk = openHK();
    seatHuman(0, 40000);
    seatBot(2, 40000);
    CUserInfo* viewer = addViewer();
    dealHK({"Ah As Ad Ac Kh", "", "8c 9d Jh 10s 8h"});
    EXPECT_EQ(choose(0, 0), kErrIllegalMove);  // no game yet
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    // The bare header carries the command id but no index, so the request is refused as malformed
    // and not as an illegal move.
    Command header = Command_init_zero;
    header.cmdId = kCmdRequestChoosePublicCard;
    std::vector<uint8_t> noIndex;
    ASSERT_TRUE(pbutil::encode(Command_fields, &header, 16, noIndex));
    EXPECT_EQ(requestBytes(userAt(0), kCmdRequestChoosePublicCard, noIndex), kErrBadCommand);
    EXPECT_EQ(choose(0, 2), kErrIllegalMove);
    // The index stays 0, which a seated player could choose, so the refusal can only come from the
    // viewer having no seat.
    CommandRequestChoosePublicCard fromViewer = CommandRequestChoosePublicCard_init_zero;
    fromViewer.cmdId = kCmdRequestChoosePublicCard;
    EXPECT_EQ(request(viewer, &fromViewer, CommandRequestChoosePublicCard_fields), kErrNotAtTable);
    ASSERT_EQ(choose(0, 1), 0);
    EXPECT_EQ(hk->getHand(0).cardFlags[1], 1);
    const auto mine = lastAs<CommandNotifyChoosePublicCard>(kCmdNotifyChoosePublicCard,
                                                            CommandNotifyChoosePublicCard_fields);
    EXPECT_EQ(mine.chair, 0);
    EXPECT_EQ(mine.index, 1);
    EXPECT_EQ(choose(0, 0), kErrAlreadyActed) << "a second choice";
    // The one left is the bot: no tick has passed since the start, and bots wait at least 4
    // seconds.
    EXPECT_EQ(hk->getChooseLeft(), 1);
    EXPECT_EQ(bet(0, 0), kErrWrongState) << "no betting while cards are chosen";
    ASSERT_TRUE(tickUntilTurn(0, 20));  // his ace showing opens
    // A bet of 0 is a check, possible because the opener owes nothing yet.
    ASSERT_EQ(bet(0, 0), 0);
    ASSERT_TRUE(tickUntilTurn(2, 5));
    EXPECT_EQ(bet(0, 0), kErrNotYourTurn) << "the bot's turn";

    // Counting the calls proves that the human got further turns; if the bot had folded early, the
    // rest of the test could pass without them. Betting exactly what is due keeps him in until the
    // showdown.
    int myTurns = 0;
    ASSERT_TRUE(playUntilResult([&](int c) {
        ++myTurns;
        return due(c);
    }));
    EXPECT_GT(myTurns, 0);
    expectMoneyConserved("human and bot");
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    EXPECT_EQ(result.winnerChairs[0], 0);  // four aces
}

TEST_F(PokerHKGameTest, WhoDoesNotChooseInFifteenSecondsShowsHisFirstCard) {
    GameLogicPokerHK* hk = openHK();
    seatHuman(0, 40000);
    seatHuman(3, 40000);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    EXPECT_EQ(hk->findOpener(), 0);  // nothing shows yet: the lower chair
    // The tick of the start plus these 13 make 14, one short of the limit, so no card may be shown
    // yet.
    tickRoom(13);
    EXPECT_EQ(countSends(kCmdNotifyChoosePublicCard), 0);
    tickRoom(1);  // the start's own tick was the first of the fifteen
    const auto shown = allAs<CommandNotifyChoosePublicCard>(kCmdNotifyChoosePublicCard,
                                                            CommandNotifyChoosePublicCard_fields);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].chair, 0);
    EXPECT_EQ(shown[1].chair, 3);
    EXPECT_EQ(shown[0].index, 0);
    // Betting does not begin on the tick that shows the cards: the referee waits in this state and
    // gives the first turn one tick later.
    EXPECT_EQ(hk->getState(), PokerTable::kStateBetween);
    ASSERT_TRUE(tickUntil(kCmdNotifyChangeTurn, 1));
}

struct OpenerCase {
    const char* name;
    std::vector<std::string> hands;  // the first card is the one shown
    int opener;
};

class PokerHKOpenerTest : public PokerHKGameTest, public ::testing::WithParamInterface<OpenerCase> {};

TEST_P(PokerHKOpenerTest, TheBestCardsShowingOpenEachRound) {
    GameLogicPokerHK* hk = openHK();
    seatHuman(0, 40000);
    seatHuman(1, 40000);
    seatHuman(2, 40000);
    dealHK(GetParam().hands);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    // The last choice ends the choosing at once, so the first turn is due within 2 ticks and not
    // after the 15-second limit.
    for (int c = 0; c < 3; ++c) ASSERT_EQ(choose(c, 0), 0);
    EXPECT_EQ(hk->findOpener(), GetParam().opener);
    ASSERT_TRUE(tickUntil(kCmdNotifyChangeTurn, 2));
    EXPECT_EQ(hk->getTurnChair(), GetParam().opener);
}

// In the first case the ace beats king and queen, so chair 1 opens. In the second three aces are
// equal in kind and the heart of chair 2 wins. In the third the nines of chairs 0 and 1 tie in
// kind, and the heart beats the spade although chair 0 is lower. The cases are named by number
// because test names cannot contain spaces.
INSTANTIATE_TEST_SUITE_P(
    FaceUp, PokerHKOpenerTest,
    ::testing::Values(OpenerCase{"the highest card", {"Ks 8c", "As 9c", "Qh 10c"}, 1},
                      OpenerCase{"the higher suit of equal kinds", {"Ad 8c", "As 9c", "Ah 10c"}, 2},
                      OpenerCase{
                          "a lower chair is not favoured without equality", {"9s 8c", "9h 10c", "8d Jc"}, 1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Both seats are human, so the referee's flag is read directly and no bot's random choice can
// disturb the result.
TEST_F(PokerHKGameTest, AHugeRaiseFromTheHumanWhoWillWinMakesTheBotsWary) {
    GameLogicPokerHK* hk = openHK();
    seatHuman(0, 100000);
    seatHuman(1, 100000);
    dealHK({"Ah As Ad Ac Kh", "8c 9d Jh 10s 8h"});
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    ASSERT_EQ(choose(0, 0), 0);
    ASSERT_EQ(choose(1, 0), 0);
    ASSERT_TRUE(tickUntilTurn(0));  // the ace showing opens
    ASSERT_EQ(bet(0, kAnte), 0);
    EXPECT_EQ(hk->getLastBet(0), kAnte);
    EXPECT_FALSE(hk->isBigRaise()) << "not before the third card";
    ASSERT_TRUE(tickUntilTurn(1));
    ASSERT_EQ(bet(1, due(1)), 0);
    ASSERT_TRUE(tickUntil(kCmdNotifyDealCard, 3));
    ASSERT_EQ(hk->getDealtCount(), 3);
    ASSERT_TRUE(tickUntilTurn(0));
    // This puts 5000 into a pot of 2000, made of two antes and two bets of 500. The raise comes
    // with three cards dealt, from the player who holds four aces.
    ASSERT_EQ(bet(0, 10 * kAnte), 0);
    EXPECT_TRUE(hk->isBigRaise());
    ASSERT_TRUE(tickUntilTurn(1));
    // A bet of -1 is a fold, and it is also what the referee keeps as the player's last bet.
    ASSERT_EQ(bet(1, -1), 0);
    EXPECT_EQ(hk->getLastBet(1), -1);
}

// Leaving the connection counts as a fold even before any turn exists. One player then remains, so
// the result follows within a tick: he paid 500 and takes the pot of 1000, ending at 40500.
TEST_F(PokerHKGameTest, ADisconnectionWhileChoosingEndsAHeadsUpGame) {
    GameLogicPokerHK* hk = openHK();
    CUserInfo* stays = seatHuman(0, 40000);
    CUserInfo* gone = seatHuman(1, 40000);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    ASSERT_EQ(disconnect(gone), 0);
    EXPECT_EQ(hk->getPlayerState(1), PokerTable::kPlayerFolded);
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 1));
    EXPECT_EQ(stays->tableMoney, 40000 + kAnte);
}

}  // namespace
