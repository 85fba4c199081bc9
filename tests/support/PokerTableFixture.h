#pragma once
// What the hold'em and Hong Kong stud tests share: a room of the game with its
// referee, bets as the client sends them, ticking until a message comes, and
// the money checks every showdown must pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CommandIds.h"
#include "Poker.pb.h"
#include "RoomHarness.h"
#include "logic/PokerTable.h"
#include "rules/CardText.h"

template <typename Referee>
class PokerTableFixture : public RoomHarness {
  protected:
    // Opens a room of the game at a level; tune may change the level record first.
    Referee* open(int kind, int level = 0, const Tune& tune = nullptr, int64_t bet = 0, int roomId = 0) {
        openRoom(
            kind, level, [] { return new Referee(); }, tune, bet, roomId);
        return ref();
    }
    // The same without taxes, so a test's sums stay round.
    Referee* openNoTax(int kind) {
        return open(kind, 0, [](SGameLogicParam& p) {
            p.winTax = 0;
            p.jackpotTax = 0;
        });
    }
    Referee* ref() const { return referee<Referee>(); }

    int bet(int chair, int64_t amount) {
        CommandRequestBetPokerUS req = CommandRequestBetPokerUS_init_zero;
        req.cmdId = kCmdRequestBet;
        req.amount = amount;
        return requestFromChair(chair, &req, CommandRequestBetPokerUS_fields);
    }
    // What the chair must add to stay in the round.
    int64_t due(int chair) const {
        return std::max<int64_t>(0, ref()->getRoundBet() - ref()->getHandBet(chair));
    }
    int showHand(int chair, uint32_t flag) {
        CommandRequestPublicCards req = CommandRequestPublicCards_init_zero;
        req.cmdId = kCmdRequestPublicCards;
        req.isShown = flag;
        return requestFromChair(chair, &req, CommandRequestPublicCards_fields);
    }

    // Ticks until the referee waits for this chair to act (its time-out pending).
    bool tickUntilTurn(int chair, int maxTicks = 120) {
        for (int i = 0; i < maxTicks; ++i) {
            if (ref() && ref()->getState() == SERVER::PokerTable::kStateWaitTurn &&
                ref()->getTurnChair() == chair && ref()->getDelayStep() == SERVER::PokerTable::kStepTimeOut)
                return true;
            tickRoom(1);
        }
        return false;
    }

    // Ticks until the next result; whenever a human holds the turn, act(chair) gives his bet.
    // False when no result came within maxTicks.
    template <typename Act>
    bool playUntilResult(Act act, int maxTicks = 600) {
        const size_t seen = sendsOf(kCmdNotifyGameResult).size();
        for (int i = 0; i < maxTicks; ++i) {
            if (sendsOf(kCmdNotifyGameResult).size() > seen) return true;
            const int turn = ref()->getTurnChair();
            const CUserInfo* u = userAt(turn);
            if (ref()->getState() == SERVER::PokerTable::kStateWaitTurn &&
                ref()->getDelayStep() == SERVER::PokerTable::kStepTimeOut && u && !u->isBot()) {
                EXPECT_EQ(bet(turn, act(turn)), 0) << "chair " << turn;
                continue;
            }
            tickRoom(1);
        }
        return sendsOf(kCmdNotifyGameResult).size() > seen;
    }

    // Every chair's table money now (0 for an empty seat).
    std::vector<int64_t> tableMoney() const {
        std::vector<int64_t> out;
        for (int c = 0; c < table()->getMaxUser(); ++c) {
            const CUserInfo* u = userAt(c);
            out.push_back(u ? u->tableMoney : 0);
        }
        return out;
    }

    // Remembers each chair's chips before the blinds or antes, from the referee's bets so far.
    void noteGameStart() {
        startMoney.clear();
        startJackpot = table()->getJackpotValue();
        for (int c = 0; c < ref()->getChairs(); ++c) {
            const CUserInfo* u = userAt(c);
            startMoney.push_back(u ? u->tableMoney + ref()->getHandBet(c) : 0);
        }
    }

    // The chips of a finished game: the pots paid what was bet less taxes and remainders, plus
    // the jackpot; the jackpot grew by its tax and paid 9 x (jackpot / 10); each player who
    // stayed holds what he brought less his bets plus his winnings.
    void expectMoneyConserved(const std::string& where) {
        const SERVER::PokerTable::SPotResult& r = ref()->getLastResult();
        int64_t bets = 0, won = 0;
        for (int c = 0; c < ref()->getChairs(); ++c) {
            bets += ref()->getHandBet(c);
            won += r.won[c];
            EXPECT_GE(r.won[c], 0) << where << " chair " << c;
        }
        EXPECT_EQ(ref()->getPot(), bets) << where;
        EXPECT_EQ(won + r.winTax + r.jackpotTax + r.remainder, bets + r.jackpotPaid) << where;
        // A payout leaves a tenth of the jackpot; the rest of that division is lost.
        const int64_t fed = startJackpot + r.jackpotTax;
        if (r.jackpotPaid > 0) {
            EXPECT_EQ(r.jackpotPaid, 9 * (fed / 10)) << where;
            EXPECT_EQ(table()->getJackpotValue(), fed / 10) << where;
        } else {
            EXPECT_EQ(table()->getJackpotValue(), fed) << where;
        }
        for (int c = 0; c < ref()->getChairs() && c < static_cast<int>(startMoney.size()); ++c) {
            const CUserInfo* u = userAt(c);
            if (!u || ref()->getPlayerState(c) == SERVER::PokerTable::kPlayerOut) continue;
            EXPECT_EQ(u->tableMoney, std::max<int64_t>(0, startMoney[c] - ref()->getHandBet(c)) + r.won[c])
                << where << " chair " << c;
        }
    }

    // What holds after every message: the pot is the sum of the bets; no table money is negative.
    void expectTableSound(const std::string& where) const {
        int64_t bets = 0;
        for (int c = 0; c < ref()->getChairs(); ++c) {
            bets += ref()->getHandBet(c);
            if (const CUserInfo* u = userAt(c)) {
                EXPECT_GE(u->tableMoney, 0) << where << " chair " << c;
            }
        }
        EXPECT_EQ(ref()->getPot(), bets) << where;
    }

    // No card twice among the hands, the deck and (for hold'em) the board.
    static void expectDistinct(const std::vector<int>& cards, const std::string& where) {
        std::set<int> seen;
        for (int id : cards) {
            EXPECT_TRUE(CardUtils::isValidCard(id)) << where << ": card " << id;
            EXPECT_TRUE(seen.insert(id).second)
                << where << ": card " << cardtext::pokerText(CardUtils::makeGroup({id})) << " twice";
        }
    }

    // Fixes the next deal: each chair's cards as text ("" leaves that chair to the filler), then
    // the extra cards (the hold'em board). Fillers are the lowest unused cards from firstId on.
    void presetDeal(const std::vector<std::string>& perChair, const std::string& extra, int perChairCount,
                    int firstId = 0) {
        std::set<int> used;
        std::vector<std::vector<int>> chairCards;
        for (const std::string& text : perChair) {
            chairCards.push_back(cardtext::cards(text, CardFamily::Poker));
            used.insert(chairCards.back().begin(), chairCards.back().end());
        }
        const std::vector<int> extraCards = cardtext::cards(extra, CardFamily::Poker);
        used.insert(extraCards.begin(), extraCards.end());
        int filler = firstId;
        std::vector<int> order;
        for (int c = 0; c < ref()->getChairs(); ++c) {
            std::vector<int> cards =
                c < static_cast<int>(chairCards.size()) ? chairCards[c] : std::vector<int>();
            while (static_cast<int>(cards.size()) < perChairCount) {
                while (used.count(filler)) ++filler;
                used.insert(filler);
                cards.push_back(filler);
            }
            order.insert(order.end(), cards.begin(), cards.end());
        }
        order.insert(order.end(), extraCards.begin(), extraCards.end());
        ref()->presetDeal(order);
    }

    // A random human's move: mostly legal, sometimes a refused one first, and never twice a turn.
    void randomHumanBet(int chair) {
        const int64_t owed = due(chair);
        const int64_t money = userAt(chair)->tableMoney;
        const int64_t unit = table()->getBet();
        const int pick = static_cast<int>(human() % 10);
        if (pick == 0 && owed > 0) {
            EXPECT_EQ(bet(chair, 0), kErrBetTooSmall);
        }
        if (pick == 1 && owed > 1 && owed - 1 < money) {
            EXPECT_EQ(bet(chair, owed - 1), kErrBetTooSmall);
        }
        int64_t amount;
        switch (pick) {
            case 2:
                amount = -1;
                break;
            case 3:
                amount = money * 2;
                break;  // all in
            case 4:
            case 5:
                amount = owed + unit * static_cast<int64_t>(1 + human() % 6);
                break;
            default:
                amount = owed;
                break;
        }
        EXPECT_EQ(bet(chair, amount), 0) << "chair " << chair << " bets " << amount;
        EXPECT_NE(bet(chair, owed), 0) << "a second move in one turn";
    }

    // Empty chairs get a new bot between games, so the table keeps playing.
    void refill() {
        constexpr int64_t kStack = 200000;
        for (int c = 1; c < ref()->getChairs(); ++c) {
            if (!userAt(c) && table()->getUserByChair(c)->status == kSeatEmpty) seatBot(c, kStack);
        }
        if (!userAt(0)) seatHuman(0, kStack);
    }

    std::vector<int64_t> startMoney;
    int64_t startJackpot = 0;
    std::mt19937 human;  // the random human's choices, apart from the server's generators
    int games = 0;       // results seen by a random run
};

// The showdown of hands given as text by chair, settled over a ranking: "" is a chair out of the
// game (folded, stood up, gone), "-" a chair in it with no hand (the last one left when everyone
// else folded, or a seated one when nobody is left in the game); `classify` evaluates five cards as
// the game does. With the chips paid and staked, so a test sees nothing appear or vanish.
struct SettledHands {
    SERVER::PokerTable::SPotResult result;
    int64_t paid = 0;
    int64_t staked = 0;
};
inline SettledHands settleHands(const std::vector<std::string>& hands, const std::vector<int>& ranking,
                                const std::vector<int64_t>& bets, int winTax, int jackpotTax,
                                _CardGroup (*classify)(_CardGroup hand),
                                SERVER::PokerTable::Compare compare) {
    // The search tables are filled by the server's start, which these tests do not run on their own.
    if (PokerRule::gDef[0].numSteps == 0) PokerRule::initRule();
    const int n = static_cast<int>(hands.size());
    _CardGroup groups[SERVER::PokerTable::kMaxChairs];
    int64_t staked[SERVER::PokerTable::kMaxChairs] = {};
    SettledHands out;
    for (int c = 0; c < n; ++c) {
        if (hands[c].empty() || hands[c] == "-") {
            groups[c] = CardUtils::emptyGroup();
            groups[c].groupType = hands[c].empty() ? PokerRule::TYPE_NONE : PokerRule::TYPE_HIGH_CARD;
        } else {
            groups[c] = classify(cardtext::poker(hands[c]));
        }
        staked[c] = bets[c];
        out.staked += bets[c];
    }
    out.result =
        SERVER::PokerTable::settlePots(ranking.data(), n, groups, staked, winTax, jackpotTax, compare);
    for (int c = 0; c < n; ++c) out.paid += out.result.won[c];
    return out;
}
