// Many seeded Hong Kong stud games of bots and a human who chooses and bets at
// random, legal or not, with the table's invariants checked after every message.
#include <random>
#include <string>

#include "PokerTableFixture.h"
#include "logic/GameLogicPokerHK.h"

namespace {

using SERVER::GameLogicPokerHK;
using SERVER::PokerTable;


// Plays seeded games in which the human at chair 0 acts at random, and inspects the table each
// time a message goes out. The checks compare the visible hands with the cards fixed at the deal,
// then add tests that suit the message: the full deck at the start, the player on turn, the cards
// dealt, the money at the result. The start must be noted before a result can be checked for
// conserved money.
class PokerHKRandomTest : public PokerTableFixture<GameLogicPokerHK> {
protected:
    void checkAfterMessage(const SentRecord& s) {
        GameLogicPokerHK* hk = ref();
        // A message can go out while there is no referee or table to inspect.
        if (!hk || !table()) return;
        const std::string where = "after message " + std::to_string(s.cmdId) + " of game " + std::to_string(games);
        expectTableSound(where);
        for (int c = 0; c < 5; ++c) {
            const _CardGroup& hand = hk->getHand(c);
            for (int i = 0; i < hand.cardCount; ++i) {
                EXPECT_EQ(hand.cards[i], hk->getPreDealtHand(c).cards[i]) << where;
                if (i >= 2) {
                    EXPECT_EQ(hand.cardFlags[i], 1) << where << ": cards after the first two lie face up";
                }
            }
            // Only players still in the game must hold as many cards as have been dealt; a folded
            // hand is not held to that count.
            if (hk->getPlayerState(c) == PokerTable::kPlayerIn) {
                EXPECT_EQ(hand.cardCount, hk->getDealtCount()) << where;
            }
        }
        switch (s.cmdId) {
            case kCmdNotifyStartGame: {
                noteGameStart();
                const PokerHKData data = hk->getGameData();
                std::vector<int> cards(data.deck, data.deck + data.deckCount);
                for (int c = 0; c < 5; ++c) {
                    const _CardGroup& pre = hk->getPreDealtHand(c);
                    cards.insert(cards.end(), pre.cards, pre.cards + pre.cardCount);
                }
                EXPECT_EQ(cards.size(), 28u) << where;
                expectDistinct(cards, where);
                break;
            }
            case kCmdNotifyChangeTurn:
                EXPECT_EQ(hk->getPlayerState(hk->getTurnChair()), PokerTable::kPlayerIn) << where;
                break;
            case kCmdNotifyDealCard: {
                CommandNotifyDealCardPokerHK deal = CommandNotifyDealCardPokerHK_init_zero;
                EXPECT_TRUE(s.decode(CommandNotifyDealCardPokerHK_fields, deal));
                // Checked in both directions: a player in the game must get a card, and a chair
                // out of it must get -1.
                for (int c = 0; c < 5; ++c)
                    EXPECT_EQ(deal.cards[c] == -1, hk->getPlayerState(c) != PokerTable::kPlayerIn) << where;
                break;
            }
            case kCmdNotifyGameResult:
                // The text in where was built before this step, so a failure here still carries
                // the number of the game that has just ended.
                ++games;
                expectMoneyConserved(where);
                break;
            default:
                break;
        }
    }

    int choose(int chair, int index) {
        CommandRequestChoosePublicCard req = CommandRequestChoosePublicCard_init_zero;
        req.cmdId = kCmdRequestChoosePublicCard;
        req.index = index;
        return requestFromChair(chair, &req, CommandRequestChoosePublicCard_fields);
    }
};

TEST_F(PokerHKRandomTest, SeededGamesKeepTheirInvariantsAfterEveryMessage) {
    // The choice is made on about one call in four, so it falls at varying moments of the choosing
    // time. The two flags stop a second choice, which would be refused with another code than the
    // one expected below. The random number is drawn last, only when a choice is possible.
    const auto choosesNow = [this] {
        GameLogicPokerHK* hk = ref();
        const _CardGroup& mine = hk->getHand(0);
        if (!userAt(0) || hk->getState() != PokerTable::kStateChoosing || hk->getPlayerState(0) != PokerTable::kPlayerIn ||
            mine.cardFlags[0] || mine.cardFlags[1] || human() % 4 != 0)
            return;
        // After a refused 2 both flags are still 0, so a later call can try again.
        const int index = static_cast<int>(human() % 3);  // 2 is refused
        EXPECT_EQ(choose(0, index), index < 2 ? 0 : kErrIllegalMove);
    };
    playSeededGames(
        kGamePokerHK, {11, 12, 13, 14, 15, 16}, 50, [this](const SentRecord& s) { checkAfterMessage(s); }, choosesNow,
        [this](int chair) { randomHumanBet(chair); });
}

}  // namespace
