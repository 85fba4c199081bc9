// Many seeded hold'em games of bots and a human who acts at random, legal or
// not, with the table's invariants checked after every message the server sends.
#include <random>
#include <string>

#include "PokerTableFixture.h"
#include "logic/GameLogicPokerUS.h"

namespace {

using SERVER::GameLogicPokerUS;
using SERVER::PokerTable;

constexpr int64_t kBet = 500;
constexpr int64_t kStack = 200000;

class PokerUSRandomTest : public PokerTableFixture<GameLogicPokerUS> {
protected:
    void checkAfterMessage(const SentRecord& s) {
        GameLogicPokerUS* us = ref();
        if (!us || !table()) return;
        const std::string where = "after message " + std::to_string(s.cmdId) + " of game " + std::to_string(games);
        int64_t bets = 0;
        for (int c = 0; c < 7; ++c) {
            bets += us->getHandBet(c);
            if (const CUserInfo* u = userAt(c)) EXPECT_GE(u->tableMoney, 0) << where;
        }
        EXPECT_EQ(us->getPot(), bets) << where;
        EXPECT_LE(us->getRaiseCount(), 2) << where;
        EXPECT_LE(us->getPublicCards().cardCount, 5) << where;
        switch (s.cmdId) {
            case kCmdNotifyStartGame: {
                noteGameStart();
                const PokerUSData data = us->getGameData();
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
                EXPECT_GT(userAt(turn) ? userAt(turn)->tableMoney : 0, 0) << where;
                break;
            }
            case kCmdNotifyDealCard:
                for (int i = 0; i < us->getPublicCards().cardCount; ++i)
                    EXPECT_EQ(us->getPublicCards().cards[i], us->getPreDealtBoard().cards[i]) << where;
                break;
            case kCmdNotifyGameResult:
                ++games;
                expectMoneyConserved(where);
                break;
            default:
                break;
        }
    }

    // A human's move: mostly legal, sometimes a refused one first.
    void humanActs(int chair) {
        const int64_t owed = due(chair);
        const int64_t money = userAt(chair)->tableMoney;
        const int pick = static_cast<int>(human() % 10);
        if (pick == 0 && owed > 0) EXPECT_EQ(bet(chair, 0), -14);
        if (pick == 1 && owed > 1 && owed - 1 < money) EXPECT_EQ(bet(chair, owed - 1), -14);
        int64_t amount;
        switch (pick) {
            case 2: amount = -1; break;
            case 3: amount = money * 2; break;  // all in
            case 4:
            case 5: amount = owed + kBet * static_cast<int64_t>(1 + human() % 6); break;
            default: amount = owed; break;
        }
        EXPECT_EQ(bet(chair, amount), 0) << "chair " << chair << " bets " << amount;
        EXPECT_NE(bet(chair, owed), 0) << "a second move in one turn";
    }

    // Empty chairs get a new bot between games, so the table keeps playing.
    void refill() {
        for (int c = 1; c < 7; ++c) {
            if (!userAt(c) && table()->getUserByChair(c)->status == kSeatEmpty) seatBot(c, kStack);
        }
        if (!userAt(0)) seatHuman(0, kStack);
    }

    std::mt19937 human;
    int games = 0;
};

TEST_F(PokerUSRandomTest, SeededGamesKeepTheirInvariantsAfterEveryMessage) {
    const unsigned seeds[] = {1, 2, 3, 4, 5, 6};
    constexpr int kGamesPerSeed = 50;
    for (unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        open(kGamePokerUS, static_cast<int>(seed % 2), nullptr, 0, static_cast<int>(seed));  // a fresh room
        human.seed(seed);
        onSend = [this](const SentRecord& s) { checkAfterMessage(s); };
        reseed(seed, seed);
        refill();
        const int target = games + kGamesPerSeed;
        for (int tick = 0; tick < kGamesPerSeed * 400 && games < target && !HasFailure(); ++tick) {
            GameLogicPokerUS* us = ref();
            ASSERT_NE(us, nullptr);
            const int turn = us->getTurnChair();
            const CUserInfo* u = userAt(turn);
            if (us->getState() == PokerTable::kStateWaitTurn && us->getDelayStep() == PokerTable::kStepTimeOut && u &&
                !u->isBot() && human() % 8 != 0) {  // now and then he lets the time run out
                humanActs(turn);
            }
            tickRoom(1);
            if (table()->getRoomState() == SERVER::kRoomOpen) refill();
        }
        onSend = nullptr;
        EXPECT_GE(games, target) << "the games stalled";
    }
}

}  // namespace
