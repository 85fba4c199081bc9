// Many seeded Hong Kong stud games of bots and a human who chooses and bets at
// random, legal or not, with the table's invariants checked after every message.
#include <random>
#include <string>

#include "PokerTableFixture.h"
#include "logic/GameLogicPokerHK.h"

namespace {

using SERVER::GameLogicPokerHK;
using SERVER::PokerTable;

constexpr int64_t kStack = 200000;

class PokerHKRandomTest : public PokerTableFixture<GameLogicPokerHK> {
protected:
    void checkAfterMessage(const SentRecord& s) {
        GameLogicPokerHK* hk = ref();
        if (!hk || !table()) return;
        const std::string where = "after message " + std::to_string(s.cmdId) + " of game " + std::to_string(games);
        int64_t bets = 0;
        for (int c = 0; c < 5; ++c) {
            bets += hk->getHandBet(c);
            if (const CUserInfo* u = userAt(c)) EXPECT_GE(u->tableMoney, 0) << where;
            const _CardGroup& hand = hk->getHand(c);
            for (int i = 0; i < hand.cardCount; ++i) {
                EXPECT_EQ(hand.cards[i], hk->getPreDealtHand(c).cards[i]) << where;
                if (i >= 2) EXPECT_EQ(hand.cardFlags[i], 1) << where << ": cards after the first two lie face up";
            }
            if (hk->getPlayerState(c) == PokerTable::kPlayerIn) EXPECT_EQ(hand.cardCount, hk->getDealtCount()) << where;
        }
        EXPECT_EQ(hk->getPot(), bets) << where;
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
                for (int c = 0; c < 5; ++c)
                    EXPECT_EQ(deal.cards[c] == -1, hk->getPlayerState(c) != PokerTable::kPlayerIn) << where;
                break;
            }
            case kCmdNotifyGameResult:
                ++games;
                expectMoneyConserved(where);
                break;
            default:
                break;
        }
    }

    void humanTurn(int chair) {
        const int64_t owed = due(chair);
        const int64_t money = userAt(chair)->tableMoney;
        const int64_t unit = table()->getBet();
        const int pick = static_cast<int>(human() % 10);
        if (pick == 0 && owed > 0) EXPECT_EQ(bet(chair, 0), -14);
        int64_t amount;
        switch (pick) {
            case 1: amount = -1; break;
            case 2: amount = money + 1; break;
            case 3:
            case 4: amount = owed + unit * static_cast<int64_t>(1 + human() % 4); break;
            default: amount = owed; break;
        }
        EXPECT_EQ(bet(chair, amount), 0) << "chair " << chair << " bets " << amount;
    }

    int choose(int chair, int index) {
        CommandRequestChoosePublicCard req = CommandRequestChoosePublicCard_init_zero;
        req.cmdId = kCmdRequestChoosePublicCard;
        req.index = index;
        return requestFromChair(chair, &req, CommandRequestChoosePublicCard_fields);
    }

    void refill() {
        for (int c = 1; c < 5; ++c) {
            if (!userAt(c) && table()->getUserByChair(c)->status == kSeatEmpty) seatBot(c, kStack);
        }
        if (!userAt(0)) seatHuman(0, kStack);
    }

    std::mt19937 human;
    int games = 0;
};

TEST_F(PokerHKRandomTest, SeededGamesKeepTheirInvariantsAfterEveryMessage) {
    const unsigned seeds[] = {11, 12, 13, 14, 15, 16};
    constexpr int kGamesPerSeed = 50;
    for (unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        open(kGamePokerHK, static_cast<int>(seed % 2), nullptr, 0, static_cast<int>(seed));
        human.seed(seed);
        onSend = [this](const SentRecord& s) { checkAfterMessage(s); };
        reseed(seed, seed);
        refill();
        const int target = games + kGamesPerSeed;
        for (int tick = 0; tick < kGamesPerSeed * 400 && games < target && !HasFailure(); ++tick) {
            GameLogicPokerHK* hk = ref();
            ASSERT_NE(hk, nullptr);
            const CUserInfo* me = userAt(0);
            if (me && hk->getState() == PokerTable::kStateChoosing && hk->getPlayerState(0) == PokerTable::kPlayerIn &&
                !hk->getHand(0).cardFlags[0] && !hk->getHand(0).cardFlags[1] && human() % 4 == 0) {
                const int index = static_cast<int>(human() % 3);  // 2 is refused
                EXPECT_EQ(choose(0, index), index < 2 ? 0 : -17);
            }
            const int turn = hk->getTurnChair();
            const CUserInfo* u = userAt(turn);
            if (hk->getState() == PokerTable::kStateWaitTurn && hk->getDelayStep() == PokerTable::kStepTimeOut && u &&
                !u->isBot() && human() % 8 != 0) {
                humanTurn(turn);
            }
            tickRoom(1);
            if (table()->getRoomState() == SERVER::kRoomOpen) refill();
        }
        onSend = nullptr;
        EXPECT_GE(games, target) << "the games stalled";
    }
}

}  // namespace
