// The Hong Kong stud bots: a bet from the bot's profile, the cards on show,
// who opened the round and the final ranking the referee already knows.
#include <algorithm>

#include "CUserInfo.h"
#include "GameLogicPokerHK.h"

namespace SERVER {

// What a betting bot knows of the position: its chips, the round, the cards on show, the
// opener, and whether a chair still in the game will beat it in the end.
struct GameLogicPokerHK::SBotBetView {
    int chair = -1;
    int64_t money = 0;  // the bot's table money
    int round = 0;      // cards dealt so far
    int next = 0;       // round + 1: the size of an ordinary raise
    int64_t bet = 0;    // the room's bet
    const sAutoParam* profile = nullptr;
    int64_t toCall = 0;
    int better = -1;  // the best chair still in the game that will beat the bot, -1 for none
    bool isOpener = false;
    int openerShows = -1;  // the opener's face-up group type
    int botShows = -1;     // the bot's face-up group type
    int botHolds = -1;     // the type of every card the bot holds
    uint32_t r = 0;        // the one draw the choices share, 0..99
    int64_t spread = 1;    // how far a raise may go beyond its size
    uint32_t cautious = 0;
    uint32_t timid = 0;
};

int64_t GameLogicPokerHK::getAutobotBetMoney(int chair) {
    if (!validChair(chair)) return -1;
    SBotBetView v;
    v.chair = chair;
    v.money = tableMoneyOf(chair);
    v.round = dealtCount;
    v.next = v.round + 1;
    v.bet = betUnit;
    v.profile = &botProfile(chair);
    const sAutoParam& profile = *v.profile;

    int humans = 0;
    for (int c = 0; c < kChairs; ++c) {
        const CUserInfo* user = userAt(c);
        if (playerState[c] == kPlayerIn && user && !user->isBot()) ++humans;
    }
    v.toCall = toCallOf(chair);

    for (int i = 0; i < kChairs && finalRanking[i] != chair; ++i) {
        const int c = finalRanking[i];
        if (c != chair && playerState[c] == kPlayerIn) {
            v.better = c;
            break;
        }
    }
    const int opener = findOpener();
    v.isOpener = opener == chair;
    v.openerShows = validChair(opener) ? PokerRule::getGroupTypePokerHK(&hands[opener], true).groupType : -1;
    v.botShows = PokerRule::getGroupTypePokerHK(&hands[chair], true).groupType;
    v.botHolds = PokerRule::getGroupTypePokerHK(&hands[chair], false).groupType;
    v.r = generator() % 100;
    const uint32_t d =
        humans >= 1 && v.round >= 4 && !bestIsBot ? 40 : static_cast<uint32_t>(std::max(profile.p5, 0));
    v.spread = humans == 0 ? 1 : std::max(profile.p2, 1);
    v.cautious = static_cast<uint32_t>(std::max(v.next * profile.p3, 0));
    v.timid = static_cast<uint32_t>(v.next) * d;

    int64_t amount;
    if (v.better < 0) {
        amount = betWhenWinning(v);
    } else if (v.toCall == 0) {
        amount = betWhenBehindWithNothingDue(v);
    } else {
        amount = betWhenBehindFacingABet(v);
    }
    return std::min(amount, v.money);
}

int64_t GameLogicPokerHK::botRaise(const SBotBetView& v, int m) {
    ++raiseCount;
    const uint32_t range = static_cast<uint32_t>(std::max<int64_t>(m * v.spread, 1));
    return v.toCall + (m + static_cast<int64_t>(generator() % range)) * v.bet;
}

int64_t GameLogicPokerHK::betWhenWinning(const SBotBetView& v) {
    if (v.isOpener || v.botHolds >= v.openerShows) {
        rndAutoEmo(v.chair, 2, 3);
        const uint32_t allInBelow = v.botHolds <= 0 ? 3 : v.botHolds <= 2 ? 5 : 15;
        if (v.r < allInBelow) return v.money;
        return v.botShows > 0 ? botRaise(v, 2 * v.next) : botRaise(v, v.next);
    }
    if (v.openerShows >= 2) return v.botHolds < 2 && v.toCall > 0 ? -1 : v.toCall;
    if (v.openerShows == 1) return v.round >= 4 ? v.toCall : v.r < 10 ? botRaise(v, v.next) : v.toCall;
    return v.r <= 19 ? botRaise(v, v.next) : v.toCall;
}

int64_t GameLogicPokerHK::betWhenBehindWithNothingDue(const SBotBetView& v) {
    if (!v.isOpener) return v.cautious < v.r ? botRaise(v, v.next) : 0;
    if (v.botShows > 0 && raiseCount < 2) {
        const int betterHolds = PokerRule::getGroupTypePokerHK(&hands[v.better], false).groupType;
        return betterHolds >= 1 && v.money < v.profile->p6 * v.bet ? v.money : botRaise(v, v.next);
    }
    return 0;
}

int64_t GameLogicPokerHK::betWhenBehindFacingABet(const SBotBetView& v) {
    const int64_t wary = v.profile->p4 * v.bet;
    if (v.isOpener) {
        const int betterHolds = PokerRule::getGroupTypePokerHK(&hands[v.better], false).groupType;
        if (v.botShows >= 1) {
            if (betterHolds < 1 && raiseCount <= 1) return botRaise(v, v.next);
            if (roundBet < wary) {
                if (bigRaise) return v.cautious < v.r ? v.toCall : -1;
                return raiseCount <= 1 ? botRaise(v, v.next) : v.toCall;
            }
        }
        // Nothing on show to carry on with, or the round already costs too much.
        if (roundBet >= wary) return -1;
        if (v.round < 4 || v.botShows > 0) return v.r < v.timid ? -1 : v.toCall;
        return -1;
    }
    if (v.round < kHandSize && v.openerShows < 1 && roundBet < wary) {
        if (v.round > 3 && v.botShows < 1) return -1;
        if (v.r >= v.timid) return v.cautious < v.r ? botRaise(v, v.next) : v.toCall;
        return -1;
    }
    return -1;
}

}  // namespace SERVER
