// The showdown of both poker games: final ranking, side pots, taxes, the
// room's jackpot, the payout and the result message.
#include <algorithm>

#include "CBaseServer.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "Poker.pb.h"
#include "PokerTable.h"

namespace SERVER {

namespace {

int compareCopies(PokerTable::Compare compare, const _CardGroup& a, const _CardGroup& b) {
    _CardGroup x = a;
    _CardGroup y = b;
    return compare(&x, &y, true);
}

}  // namespace

PokerTable::SPotResult PokerTable::settlePots(const int* ranking, int count, const _CardGroup* groups,
                                              const int64_t* bets, int winTax, int jackpotTax,
                                              Compare compare) {
    SPotResult result;
    count = std::clamp(count, 0, kMaxChairs);
    int64_t left[kMaxChairs] = {};
    for (int i = 0; i < count; ++i) left[ranking[i]] = bets[ranking[i]];

    // A chair out of the game (folded, stood up, left or disconnected) can win nothing. What it put
    // in up to the highest bet of a chair still in the game lies in pots those chairs contest. What
    // it put in above that (a raise nobody called, layers only chairs out of the game matched) is
    // dead money of the top pot: the pot of the chairs in the game who put in the most, won by the
    // best hand among them (all of them on a tie). Its opener is the first chair of the ranking in
    // the game with that highest bet; it opens the pot even with a bet of 0 (the last player left
    // before he had to bet). With no chair in the game at all, each chair gets its own chips back.
    int topOpener = -1;
    for (int i = 0; i < count; ++i) {
        const int c = ranking[i];
        if (groups[c].groupType == PokerRule::TYPE_NONE) continue;
        if (topOpener < 0 || bets[c] > bets[topOpener]) topOpener = c;
    }

    for (int i = 0; i < count; ++i) {
        const int opener = ranking[i];
        const int64_t level = left[opener];
        const bool top = opener == topOpener;
        if (level <= 0 && !top) continue;
        // The opener's level is matched by every chair ranked below it, as far as each can; into
        // the top pot a chair out of the game gives all it has left.
        left[opener] = 0;
        int64_t total = level;
        int contributors = 1;
        for (int j = i + 1; j < count; ++j) {
            const int c = ranking[j];
            const bool dead = top && groups[c].groupType == PokerRule::TYPE_NONE;
            const int64_t given = dead ? left[c] : std::min(left[c], level);
            left[c] -= given;
            total += given;
            ++contributors;
        }
        if (total <= 0) continue;
        int winners = 1;
        while (i + winners < count &&
               compareCopies(compare, groups[opener], groups[ranking[i + winners]]) == 0) {
            ++winners;
        }
        int64_t share = total / winners;
        result.remainder += total - share * winners;
        if (contributors > winners) {
            result.jackpotSplit = winners;
            const STaxSplit tax = splitTax(share - level, winTax, jackpotTax);
            // Taxes are taken only when both come out above zero.
            if (tax.winTax > 0 && tax.jackpot > 0) {
                share -= tax.winTax + tax.jackpot;
                result.winTax += tax.winTax * winners;
                result.jackpotTax += tax.jackpot * winners;
            }
        }
        for (int w = 0; w < winners; ++w) result.won[ranking[i + w]] += share;
    }
    return result;
}

void PokerTable::processGameResult() {
    state = kStateIdle;
    const Compare compare = comparison();
    // When the last players in the game went in the second before the showdown, nobody holds a
    // hand; the chairs still seated then take the pots instead, as equals (an empty hand each),
    // so the chips of those who went are never lost. Nobody has won a hand: the jackpot waits.
    const bool anyoneIn = countInGame() > 0;
    _CardGroup groups[kMaxChairs];
    for (int c = 0; c < chairs; ++c) {
        if (playerState[c] == kPlayerIn) {
            groups[c] = showdownGroup(c);
        } else {
            groups[c] = CardUtils::emptyGroup();
            const bool seated = !anyoneIn && userAt(c) && seatStatus(c) == kSeatPlaying;
            groups[c].groupType = seated ? PokerRule::TYPE_HIGH_CARD : PokerRule::TYPE_NONE;
        }
    }
    // Exchange sort, best first; between equal hands the smaller bet first.
    int ranking[kMaxChairs];
    for (int c = 0; c < chairs; ++c) ranking[c] = c;
    for (int i = 0; i + 1 < chairs; ++i) {
        for (int j = i + 1; j < chairs; ++j) {
            const int cmp = compareCopies(compare, groups[ranking[j]], groups[ranking[i]]);
            if (cmp > 0 || (cmp == 0 && handBet[ranking[j]] < handBet[ranking[i]]))
                std::swap(ranking[i], ranking[j]);
        }
    }
    setWinChair(ranking[0]);

    lastResult = settlePots(ranking, chairs, groups, handBet, param.winTax, param.jackpotTax, compare);
    room->addJackpot(lastResult.jackpotTax);
    int jackpotShares = 0;
    if (room->canUseJackpot() && anyoneIn) {
        const int split = std::clamp(lastResult.jackpotSplit, 1, chairs);
        jackpotShares = split;
        lastResult.jackpotPaid = room->useJackpot();
        lastResult.jackpotWin = lastResult.jackpotPaid / split;
        lastResult.remainder += lastResult.jackpotPaid - lastResult.jackpotWin * split;
        for (int i = 0; i < split; ++i) lastResult.won[ranking[i]] += lastResult.jackpotWin;
    }

    int64_t paid = 0;
    for (int i = 0; i < chairs; ++i) {
        const int c = ranking[i];
        CUserInfo* user = userAt(c);
        if (!user || seatStatus(c) != kSeatPlaying) {
            lastResult.unpaid += lastResult.won[c];
            continue;
        }
        user->updateBuyInMoney(lastResult.won[c]);
        paid += lastResult.won[c] - (i < jackpotShares ? lastResult.jackpotWin : 0);
        if (user->isBot()) {
            const int delaySeconds = 1 + static_cast<int>(generator() % 5);
            rndAutoEmo(c, lastResult.won[c] > 0 ? 0 : 1, delaySeconds);
        }
    }
    countPayout(paid, lastResult.winTax);
    countFigure(&SWorldStat::remainders, lastResult.remainder);
    countFigure(&SWorldStat::unpaidWins, lastResult.unpaid);
    onPaidOut(ranking);

    CommandNotifyGameResultPokerUS msg = CommandNotifyGameResultPokerUS_init_zero;
    msg.cmdId = kCmdNotifyGameResult;
    const int winnerCount = std::clamp(resultWinnerCount(lastResult.jackpotSplit), 1, chairs);
    msg.winnerChairs_count = static_cast<pb_size_t>(winnerCount);
    for (int i = 0; i < winnerCount; ++i) msg.winnerChairs[i] = ranking[i];
    msg.tableMoney_count = static_cast<pb_size_t>(chairs);
    msg.winMoney_count = static_cast<pb_size_t>(chairs);
    for (int c = 0; c < chairs; ++c) {
        msg.tableMoney[c] = tableMoneyOf(c);
        msg.winMoney[c] = lastResult.won[c];
    }
    msg.jackpotWin = lastResult.jackpotWin;
    msg.jackpotValue = room->getJackpotValue();
    msg.jackpotRoundsLeft = room->getJackpotCount();
    msg.seconds = kResultSeconds;
    sendRoomMsg(&msg, CommandNotifyGameResultPokerUS_fields, CommandNotifyGameResultPokerUS_size);
    setDelayFunc(kStepEndGame, kResultSeconds);
}

}  // namespace SERVER
