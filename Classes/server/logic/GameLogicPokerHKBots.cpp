// The Hong Kong stud bots: a bet from the bot's profile, the cards on show,
// who opened the round and the final ranking the referee already knows.
#include <algorithm>

#include "CUserInfo.h"
#include "GameLogicPokerHK.h"

namespace SERVER {

int64_t GameLogicPokerHK::getAutobotBetMoney(int chair) {
    if (!validChair(chair)) return -1;
    const int64_t money = tableMoneyOf(chair);
    const int round = dealtCount;
    const int64_t bet = betUnit;
    const sAutoParam& profile = botProfile(chair);

    int humans = 0;
    for (int c = 0; c < kChairs; ++c) {
        const CUserInfo* user = userAt(c);
        if (playerState[c] == kPlayerIn && user && !user->isBot()) ++humans;
    }
    const int64_t toCall = toCallOf(chair);

    // The best chair still in the game that will beat this bot, if any.
    int better = -1;
    for (int i = 0; i < kChairs && finalRanking[i] != chair; ++i) {
        const int c = finalRanking[i];
        if (c != chair && playerState[c] == kPlayerIn) {
            better = c;
            break;
        }
    }
    const int opener = findOpener();
    const bool isOpener = opener == chair;
    const int openerShows = validChair(opener) ? PokerRule::getGroupTypePokerHK(&hands[opener], true).groupType : -1;
    const int botShows = PokerRule::getGroupTypePokerHK(&hands[chair], true).groupType;
    const int botHolds = PokerRule::getGroupTypePokerHK(&hands[chair], false).groupType;
    const uint32_t r = generator() % 100;
    const uint32_t d = humans >= 1 && round >= 4 && !bestIsBot ? 40 : static_cast<uint32_t>(std::max(profile.p5, 0));
    const int64_t spread = humans == 0 ? 1 : std::max(profile.p2, 1);

    auto raise = [&](int m) -> int64_t {
        ++raiseCount;
        const uint32_t range = static_cast<uint32_t>(std::max<int64_t>(m * spread, 1));
        return toCall + (m + static_cast<int64_t>(generator() % range)) * bet;
    };
    const int next = round + 1;
    const uint32_t cautious = static_cast<uint32_t>(std::max(next * profile.p3, 0));
    const uint32_t timid = static_cast<uint32_t>(next) * d;
    int64_t amount;

    if (better < 0) {
        // This bot will win.
        if (isOpener || botHolds >= openerShows) {
            rndAutoEmo(chair, 2, 3);
            const uint32_t allInBelow = botHolds <= 0 ? 3 : botHolds <= 2 ? 5 : 15;
            if (r >= allInBelow) {
                amount = botShows > 0 ? raise(2 * next) : raise(next);
            } else {
                amount = money;
            }
        } else if (openerShows >= 2) {
            amount = botHolds < 2 && toCall > 0 ? -1 : toCall;
        } else if (openerShows == 1) {
            amount = round >= 4 ? toCall : r < 10 ? raise(next) : toCall;
        } else {
            amount = r <= 19 ? raise(next) : toCall;
        }
    } else if (toCall == 0) {
        // It will lose and nothing is due.
        if (!isOpener) {
            amount = cautious < r ? raise(next) : 0;
        } else if (botShows > 0 && raiseCount < 2) {
            const int betterHolds = PokerRule::getGroupTypePokerHK(&hands[better], false).groupType;
            amount = betterHolds >= 1 && money < profile.p6 * bet ? money : raise(next);
        } else {
            amount = 0;
        }
    } else {
        // It will lose and faces a bet.
        const int64_t wary = profile.p4 * bet;
        if (isOpener) {
            const int betterHolds = PokerRule::getGroupTypePokerHK(&hands[better], false).groupType;
            bool fallBack = botShows < 1;
            amount = 0;
            if (!fallBack) {
                if (betterHolds < 1 && raiseCount <= 1) {
                    amount = raise(next);
                } else if (roundBet >= wary) {
                    fallBack = true;
                } else if (bigRaise) {
                    amount = cautious < r ? toCall : -1;
                } else {
                    amount = raiseCount <= 1 ? raise(next) : toCall;
                }
            }
            if (fallBack) {
                if (roundBet >= wary) {
                    amount = -1;
                } else if (round < 4 || botShows > 0) {
                    amount = r < timid ? -1 : toCall;
                } else {
                    amount = -1;
                }
            }
        } else if (round < kHandSize && openerShows < 1 && roundBet < wary) {
            if (round > 3 && botShows < 1) {
                amount = -1;
            } else if (r >= timid) {
                amount = cautious < r ? raise(next) : toCall;
            } else {
                amount = -1;
            }
        } else {
            amount = -1;
        }
    }
    return std::min(amount, money);
}

}  // namespace SERVER
