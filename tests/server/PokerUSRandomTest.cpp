// Many seeded hold'em games of bots and a human who acts at random, legal or
// not, with the table's invariants checked after every message the server sends.
#include <random>
#include <string>

#include "Command.pb.h"
#include "PokerTableFixture.h"
#include "logic/GameLogicPokerUS.h"

namespace {

using SERVER::GameLogicPokerUS;
using SERVER::PokerTable;

class PokerUSRandomTest : public PokerTableFixture<GameLogicPokerUS> {
protected:
    void checkAfterMessage(const SentRecord& s) {
        GameLogicPokerUS* us = ref();
        // Without a referee or a table there is no state to check, so such a message is passed
        // over.
        if (!us || !table()) return;
        const std::string where = "after message " + std::to_string(s.cmdId) + " of game " + std::to_string(games);
        expectTableSound(where);
        EXPECT_LE(us->getRaiseCount(), 2) << where;
        EXPECT_LE(us->getPublicCards().cardCount, 5) << where;
        switch (s.cmdId) {
            case kCmdNotifyStartGame: {
                noteGameStart();
                const PokerUSData data = us->getGameData();
                // Deck, hands and the board drawn in advance go into one list, so a card dealt
                // twice, or dealt and still in the deck, shows up as a duplicate.
                std::vector<int> cards(data.deck, data.deck + data.deckCount);
                for (int c = 0; c < 7; ++c) {
                    const _CardGroup& h = us->getHand(c);
                    cards.insert(cards.end(), h.cards, h.cards + h.cardCount);
                }
                const _CardGroup& board = us->getPreDealtBoard();
                cards.insert(cards.end(), board.cards, board.cards + board.cardCount);
                expectDistinct(cards, where);
                break;
            }
            case kCmdNotifyChangeTurn: {
                const int turn = us->getTurnChair();
                EXPECT_EQ(us->getPlayerState(turn), PokerTable::kPlayerIn) << where;
                // A player who is all in must not get the turn. An empty chair counts as 0 chips,
                // so it fails here instead of dereferencing null.
                EXPECT_GT(userAt(turn) ? userAt(turn)->tableMoney : 0, 0) << where;
                break;
            }
            case kCmdNotifyDealCard:
                // Each street may only uncover the board fixed at the start, in its order; a card
                // drawn afresh would not match.
                for (int i = 0; i < us->getPublicCards().cardCount; ++i)
                    EXPECT_EQ(us->getPublicCards().cards[i], us->getPreDealtBoard().cards[i]) << where;
                break;
            case kCmdNotifyGameResult:
                // The text in where was built before this step, so a failure at the result still
                // names the game that just ended.
                ++games;
                expectMoneyConserved(where);
                break;
            default:
                break;
        }
    }
};

TEST_F(PokerUSRandomTest, SeededGamesKeepTheirInvariantsAfterEveryMessage) {
    // The empty callback is the place where the next test puts its departures; here nobody goes.
    playSeededGames(
        kGamePokerUS, {1, 2, 3, 4, 5, 6}, 50, [this](const SentRecord& s) { checkAfterMessage(s); }, [] {},
        [this](int chair) { randomHumanBet(chair); });
}

// Now and then a seated player stands up, leaves or disconnects in the middle of a game, whatever
// he bet: his chips go to the players who stay, and a win is never lost while one of them is seated.
TEST_F(PokerUSRandomTest, PlayersWhoGoInTheMiddleOfAGameLeaveNoChipsUnpaid) {
    // A generator of its own keeps the choice of who goes apart from the draws of the game.
    std::mt19937 going;
    auto check = [this](const SentRecord& s) {
        checkAfterMessage(s);
        if (s.cmdId != kCmdNotifyGameResult) return;
        bool anyoneSeated = false;
        for (int c = 0; c < ref()->getChairs(); ++c) {
            // Only a chair that plays this game counts; one waiting for the next game does not
            // oblige the table to pay out.
            anyoneSeated = anyoneSeated || (userAt(c) && table()->getUserByChair(c)->status == kSeatPlaying);
        }
        if (anyoneSeated) {
            EXPECT_EQ(ref()->getLastResult().unpaid, 0) << "game " << games;
        }
    };
    auto maybeGo = [this, &going] {
        GameLogicPokerUS* us = ref();
        // The draw stands last in the condition, so numbers are used up only while a game runs,
        // and about one call in five goes on.
        if (!us || us->getState() == PokerTable::kStateIdle || going() % 5 != 0) return;
        const int chair = static_cast<int>(going() % static_cast<uint32_t>(us->getChairs()));
        CUserInfo* user = userAt(chair);
        // The drawn chair may be empty or waiting, and then nobody goes this time.
        if (!user || table()->getUserByChair(chair)->status != kSeatPlaying) return;
        switch (going() % 3) {
            case 0: disconnect(user); break;
            case 1: leave(user); break;
            default: {
                CommandRequestStandUp up = CommandRequestStandUp_init_zero;
                up.cmdId = kCmdRequestStandUp;
                requestFromChair(chair, &up, CommandRequestStandUp_fields);
                break;
            }
        }
    };
    going.seed(7);
    playSeededGames(kGamePokerUS, {11, 12, 13, 14}, 30, check, maybeGo, [this](int chair) { randomHumanBet(chair); });
}

}  // namespace
