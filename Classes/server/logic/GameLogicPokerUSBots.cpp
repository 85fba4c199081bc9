// The hold'em bots: each weighs its hand strength against the odds the pot
// offers, raises when both are good and no human is likely to hold better,
// and a bot that is sure to win calls along and then pushes all in.
#include <algorithm>
#include <limits>
#include <vector>

#include "CUserInfo.h"
#include "GameLogicPokerUS.h"

namespace SERVER {

namespace {

// Strength over the share of the pot a bet buys; a bet that buys nothing makes any positive
// strength infinitely good, and no strength at all worthless.
double strengthRatio(double strength, double odds) {
    if (odds > 0) return strength / odds;
    return strength > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

int64_t GameLogicPokerUS::doEnemyBetTurn(int chair) {
    if (!validChair(chair)) return -1;
    const double strength = getHandStrength(chair);
    const int64_t money = tableMoneyOf(chair);
    const int64_t toCall = toCallOf(chair);
    const int publicCount = publicCards.cardCount;
    int64_t amount = 0;

    std::vector<int64_t> raises;
    for (float step : BET_STEP) {
        const int64_t raise = static_cast<int64_t>(static_cast<float>(pot) * step) + toCall;
        const double ratio = strengthRatio(strength, getPotOdd(raise));
        if (ratio > 1.5 && raise > 0 && ratio > maxHumanStrength) raises.push_back(raise);
    }

    if (!raises.empty() && actionState[chair] == kActionNone && raiseCount <= 1) {
        amount = raises[generator() % raises.size()];
        ++raiseCount;
    } else if (toCall == 0) {
        const int64_t smallest = static_cast<int64_t>(static_cast<double>(pot) * 0.25);
        const double ratio = strengthRatio(strength, getPotOdd(smallest));
        if (publicCount > 0) {
            if (strength > maxHumanStrength && ratio > 1 && raiseCount <= 1) {
                const uint32_t limit = ratio > 1.3 ? 49 : 19;
                if (generator() % 100 <= limit) {
                    amount = smallest;
                    ++raiseCount;
                }
            }
        } else if (raiseCount <= 1 && strength > 0.97) {
            amount = smallest;
            ++raiseCount;
        }
    } else {
        const double ratio = strengthRatio(strength, getPotOdd(toCall));
        if (publicCount == 0 && strength > 0.95) {
            amount = toCall;
        } else if (strength > maxHumanStrength) {
            amount = toCall;
        } else if (chair == sureWinBot) {
            amount = publicCount < 4 ? toCall : money;
        } else if (maxHumanStrength < 0.7) {
            if (ratio > 1.3) {
                amount = generator() % 100 < 40 ? -1 : toCall;
            } else if (ratio > 1.1) {
                amount = generator() % 100 < 90 ? -1 : toCall;
            } else {
                amount = -1;
            }
        } else {
            amount = ratio > 1.5 ? toCall : -1;
        }
    }
    return std::min(amount, money);
}

}  // namespace SERVER
