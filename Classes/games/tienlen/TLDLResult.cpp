// The end of a Tiến lên game on the table: finishing ranks (kind 7), the result's payments seat
// by seat, the reveal of the remaining hands, the instant-win row and the banners.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MenuQuitRoom.h"
#include "TLDLBar.h"
#include "TLDLChair.h"
#include "TLDLScene.h"
#include "TLMNRule.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "ui/AutoFadeText.h"

namespace {

// Delays in seconds. The thrown cards go 3 s after the result and the payments begin at 4 s, so
// the money moves over a cleared table. The receivers' delay runs inside the payment sequence,
// which puts their new balances at 5.8 s.
constexpr float kClearTableAfter = 3.0f;
constexpr float kPaymentsAfter = 4.0f;
constexpr float kReceiversAfter = 1.8f;
constexpr float kJackpotAfter = 2.0f;
constexpr float kWinAfter = 1.0f;
constexpr float kBannerAfterResult = 2.0f;
constexpr float kBannerSeconds = 3.0f;

// Used both for a hand still held and for the last group thrown. The entry count is tested before
// cards[0] is read, so an empty group is simply not a match.
bool isLoneSpade3(const _CardGroup& g) {
    return g.cardCount == 1 && g.cards_count >= 1 && g.cards[0] == TLMNRule::getCardId(0, 0);
}

// Null for a chair out of range or without a room. A record returned here may still lack user
// info, so callers test that too.
CRoomUser* seatOf(int chair) {
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room || chair < 0 || chair >= room->getMaxUser()) return nullptr;
    return room->getUserByChair(chair);
}

int64_t tableMoneyOf(int chair) {
    CRoomUser* seat = seatOf(chair);
    return seat && seat->getUserInfo() ? seat->getUserInfo()->tableMoney : 0;
}

// The seat record still names the chair: its player has not left.
bool stillSeated(int chair) {
    CRoomUser* seat = seatOf(chair);
    return seat && seat->getUserInfo() && seat->getChair() == chair;
}

}  // namespace

const char* tlBannerKey(int type, bool instantWin) {
    // An instant win takes its own key whatever the group type is.
    if (instantWin) return "tltoitrang";
    switch (type) {
        case -3:
            return "tlu3bich";
        case 3:
            return "tl2con2";
        case 6:
            return "tl3doithong";
        case 7:
            return "tltuquy";
        case 8:
            return "tl4doithong";
        case 9:
            return "tl5doithong";
        case 10:
            return "tl6doithong";
        case 11:
            return "tlfullstraight";
        case 12:
            return "tl3bo";
        case 13:
            return "tl4con2";
        default:
            return nullptr;
    }
}

void _showAutoText(int type, bool instantWin) {
    const char* key = tlBannerKey(type, instantWin);
    // A type without a key ends here, with neither banner nor sound.
    if (!key) return;
    AutoFadeText* banner = AutoFadeText::create();
    banner->setName("tlBanner");
    banner->show(util_getConfig(key, eng::Value("")).asString().c_str(), kBannerSeconds);
    util_playSoundNoResponse(Constants::ASS_SND_ALLIN, false);
}

void TLDLScene::showRank(int chair, int rank, int64_t money) {
    TLDLChair* panel = getPanel();
    if (!panel) return;
    // The chair and rank index the scene's arrays below, so values outside them are logged and
    // dropped before anything is written.
    if (chair < 0 || chair >= kChairs || rank < 0 || rank > kRankOut) {
        eng::log("tien len table: a rank %d of chair %d is refused", rank, chair);
        return;
    }
    const int s = panel->cChair(chair);
    const TLMNData d = gameData();
    if (rank == kRankOut) {
        // A player who is out gets no entry in rankChairs, only his money and the frozen flag.
        // That flag later selects the payment scheme for a full table in rankResult.
        frozenChairs[chair] = true;
        rankMoney[chair] = money;
        panel->updatePlayerAction(s, TLDLChair::kActOut);
        if (isLocalChair(chair)) util_vibrate();
    } else {
        // Starting at -1 makes n the last rank still to be reached among the players not out. With
        // four states and one out, n is 2: ranks 0 and 1 get their rank label and rank 2 the
        // last-place one. Rank 3 is last whatever n is.
        int n = -1;
        for (int c = 0; c < std::min<int>(static_cast<int>(d.playerStates_count), kChairs); ++c)
            n += d.playerStates[c] != kPlayerOut;
        if (rank < n && rank != 3) {
            panel->updatePlayerAction(s, TLDLChair::kActRank + rank);
        } else {
            const bool lone3 = chair < static_cast<int>(d.hands_count) && isLoneSpade3(d.hands[chair]);
            panel->updatePlayerAction(s, lone3 ? TLDLChair::kActLastSpade3 : TLDLChair::kActLastPlace);
        }
        // These two arrays are the memory of the game's finish: getHighestRankChair and rankResult
        // read them when the result arrives.
        rankChairs[rank] = chair;
        rankMoney[chair] = money;
    }
    panel->updateCardMini(s, 0, false);
    // The local player's game ends with his rank, so a leave he registered earlier is carried out
    // now. The lobby takes precedence over the room list, and doneQuitRoom runs even when neither
    // was registered.
    if (isLocalChair(chair)) {
        if (MenuQuitRoom::regQuitRoom2Lobby)
            MenuQuitRoom::quit2Lobby();
        else if (MenuQuitRoom::regQuitRoom2RoomList)
            MenuQuitRoom::quit2RoomList();
        MenuQuitRoom::doneQuitRoom();
    }
}

// Walks the ranks from the best down and returns the first chair that is not out. The first
// unfilled rank ends the search with -1. With ranks 2, 0, -1, -1 and chair 2 out, the answer is
// chair 0.
int TLDLScene::getHighestRankChair() const {
    if (rankChairs[0] == -1) return -1;
    const TLMNData d = gameData();
    for (int r = 0; r < kChairs; ++r) {
        const int c = rankChairs[r];
        if (c == -1) return -1;
        if (c < static_cast<int>(d.playerStates_count) && d.playerStates[c] != kPlayerOut) return c;
    }
    return -1;
}

void TLDLScene::handleGameResult(int winner, int64_t* moneyChange, int64_t* tableMoney, int seconds,
                                 bool instantWin, _CardGroup winGroup) {
    TLDLChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!panel || !room || !actionBar) return;
    // The winner indexes moneyChange and the payment helpers read it for each chair, so a bad
    // winner or a null array stops the result before any state changes.
    if (winner < 0 || winner >= kChairs || !moneyChange) {
        eng::log("tien len table: a result for winner %d is refused", winner);
        return;
    }
    // Turn and input are shut down before anything is shown, so no card can be picked while the
    // result plays.
    turnChair = -1;
    actionBar->clearSelected();
    panel->setInteractive(false);
    panel->runAction(eng::Sequence::create(eng::DelayTime::create(kClearTableAfter),
                                           eng::CallFunc::create([panel] { panel->clearThrowCards(); })));
    if (instantWin) {
        util_playSoundNoResponse(Constants::ASS_SND_BRAVO, false);
        if (isLocalChair(winner)) util_vibrate();
    }
    int winners[1] = {winner};
    VantoScene::handleGameResult(winners, 1, moneyChange, tableMoney, seconds);
    actionBar->setVisible(false);
    // W is the winner's seat as displayed, while winner stays the chair number; the helpers need
    // both, as data is indexed by chair and the panel by seat.
    const int W = panel->cChair(winner);
    const TLMNData d = gameData();
    if (gameKind() == kGameTLMNRank)
        rankResult(winner, moneyChange, W, d);
    else
        countingResult(winner, moneyChange, instantWin, W, d);

    // The remaining hands turn face up; an instant win lays the winning arrangement out.
    const bool lone3 = isLoneSpade3(d.lastGroup);
    // In the ranking game a lone 3 of spades as the last group suppresses the instant-win row. In
    // the other kinds the row is still laid out, but the banner below is then the 3 of spades one,
    // because that case is tested first.
    const bool showInstant = instantWin && (gameKind() != kGameTLMNRank || !lone3);
    _CardGroup none = CardGroup_init_zero;
    updateGameBoard(-1, none, showInstant ? winner : -1, winGroup);
    if (lone3) {
        runAction(eng::Sequence::create(eng::DelayTime::create(kBannerAfterResult), eng::CallFunc::create([] {
                                            _showAutoText(kTypeLoneSpade3, false);
                                        })));
        tlShakeScreen();
        util_vibrate();
    } else if (showInstant) {
        tlShakeScreen();
        // The type is copied because the banner appears 2 s later, when the winGroup parameter no
        // longer exists.
        const int type = winGroup.groupType;
        runAction(eng::Sequence::create(eng::DelayTime::create(kBannerAfterResult),
                                        eng::CallFunc::create([type] { _showAutoText(type, true); })));
    }
    // Repeated as the last step so that the bar ends idle and hidden whatever the calls above did
    // to it.
    actionBar->setDisables(TLDLBar::kStateIdle);
    actionBar->setVisible(false);
}

namespace {

// The steps of a result's payments: a list of calls and delays run on the table after 4 s.
struct Steps {
    // Calls take no time, so all those added between two delays run together: first every payer
    // after 4 s, then the receivers after the next delay.
    std::vector<eng::FiniteTimeAction*> list{eng::DelayTime::create(kPaymentsAfter)};
    TLDLChair* panel;
    explicit Steps(TLDLChair* p) : panel(p) {}
    void pay(int from, int64_t amount, int to) {
        // The lambdas capture a copy of the panel pointer and not this, since the Steps object is
        // a local of the result method and is gone long before the list runs. Note that
        // showMoneyEffect takes the receiver first.
        TLDLChair* p = panel;
        list.push_back(
            eng::CallFunc::create([p, from, amount, to] { p->showMoneyEffect(to, amount, from); }));
    }
    void label(int seat, int chair) {
        TLDLChair* p = panel;
        // The balance is read when the step runs, not when it is queued, so it shows the table
        // money of that moment. The seat says where to draw and the chair whose money to read.
        list.push_back(eng::CallFunc::create(
            [p, seat, chair] { p->updateUserInfo(seat, tableMoneyOf(chair), static_cast<int64_t>(-1)); }));
    }
    void action(int seat, int code) {
        TLDLChair* p = panel;
        list.push_back(eng::CallFunc::create([p, seat, code] { p->updatePlayerAction(seat, code); }));
    }
    void delay(float seconds) { list.push_back(eng::DelayTime::create(seconds)); }
};

// Runs on the panel beside the payment sequence, not inside it. In a jackpot game the win
// animation is handed to the jackpot effect as its callback; otherwise it starts by itself after 1
// s.
void jackpotOrWin(TLDLChair* panel, int seat, int64_t jackpot, bool jackpotGame) {
    if (jackpotGame) {
        panel->runAction(eng::Sequence::create(
            eng::DelayTime::create(kJackpotAfter), eng::CallFunc::create([panel, seat, jackpot] {
                panel->showEffectJackpotWon([panel, seat] { panel->playWin(seat); }, seat, jackpot);
            })));
    } else {
        panel->runAction(
            eng::Sequence::create(eng::DelayTime::create(kWinAfter),
                                  eng::CallFunc::create([panel, seat] { panel->playWin(seat); })));
    }
}

}  // namespace

void TLDLScene::countingResult(int winner, const int64_t* moneyChange, bool instantWin, int W,
                               const TLMNData& d) {
    TLDLChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    // The bet is a divisor below, so a missing or zero bet becomes 1.
    const int64_t minBet = room->minBet > 0 ? room->minBet : 1;
    Steps steps(panel);
    for (int i = 0; i < std::min(room->getMaxUser(), kChairs); ++i) {
        const int s = panel->cChair(i);
        const int64_t m = moneyChange[i];
        // Only losers pay, and each pays the winner directly; pay expects a positive amount, hence
        // the sign change.
        if (m < 0) {
            steps.pay(s, -m, W);
            panel->showOverallWonMoney(s, m);
            if (seatOf(i) && seatOf(i)->getUserInfo()) steps.label(s, i);
        }
        if (i != winner && seatStatus(i) == kSeatPlaying) {
            // The loss is turned into a number of cards by the bet: a loss of 700 at a bet of 100
            // gives 7 and code 1007. The cap at 99 keeps the code at 1099 or less, below the rank
            // codes that start at 1100.
            const int64_t cards = (m < 0 ? -m : m) / minBet;
            int code = TLDLChair::kActCardsLeft + static_cast<int>(std::min<int64_t>(cards, 99));
            // A chair without a dealt hand gets an empty group, which matches neither special case
            // below and keeps the cards-left label.
            const _CardGroup hand =
                i < static_cast<int>(d.hands_count) ? d.hands[i] : _CardGroup(CardGroup_init_zero);
            if (isLoneSpade3(hand)) code = TLDLChair::kActLastSpade3;
            // All 13 cards still in hand means the player never threw one. After an instant win
            // that is no sign of being frozen, so the cards-left label stays.
            if (hand.cardCount == TLDLChair::kHandSlots && !instantWin) code = TLDLChair::kActFrozen;
            steps.action(s, code);
            panel->updateCardMini(s, 0, false);
        }
    }
    panel->updateCardMini(W, 0, false);
    panel->showOverallWonMoney(W, moneyChange[winner]);
    if (seatOf(winner) && seatOf(winner)->getUserInfo()) {
        // The winner's balance changes 1.8 s after the payers', once the money has had time to
        // reach his seat.
        steps.delay(kReceiversAfter);
        steps.label(W, winner);
    }
    // The amount paid is the one announced now: the logic stores the next jackpot after this call.
    jackpotOrWin(panel, W, room->jackpotMoney, room->jackpotCountdown == 1);
    panel->updatePlayerAction(W, instantWin ? TLDLChair::kActInstantWin : ChairUI::ACTION_WIN);
    runAction(eng::Sequence::create(steps.list));
}

void TLDLScene::rankResult(int winner, const int64_t* moneyChange, int W, const TLMNData& d) {
    TLDLChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    const int n = std::min(room->getMaxUser(), kChairs);
    const int first = rankChairs[0], second = rankChairs[1], third = rankChairs[2], last = rankChairs[3];
    // An unfilled rank stays -1 as a seat too, so the branches below can test the seats directly.
    auto seatOfChair = [panel](int c) { return c >= 0 ? panel->cChair(c) : -1; };
    const int S0 = seatOfChair(first), S1 = seatOfChair(second), S2 = seatOfChair(third),
              S3 = seatOfChair(last);
    Steps steps(panel);
    // No rank was recorded, so the game ended at once: everyone else in the game pays the winner,
    // with the amounts of this result and not those stored by showRank.
    if (first == -1) {
        for (int i = 0; i < n; ++i) {
            const int s = panel->cChair(i);
            if (s == W || !inGame[i]) continue;
            steps.pay(s, std::llabs(moneyChange[i]), W);
            panel->showOverallWonMoney(s, moneyChange[i]);
            steps.label(s, i);
        }
        steps.delay(kReceiversAfter);
        steps.label(W, winner);
        panel->showOverallWonMoney(W, moneyChange[winner]);
        runAction(eng::Sequence::create(steps.list));
    } else {
        // With free chairs at the table the ranks below first do not matter for the payments: each
        // other player in the game pays first place.
        if (playerCount < room->getMaxUser()) {
            for (int i = 0; i < n; ++i) {
                const int s = panel->cChair(i);
                if (s == S0 || !inGame[i]) continue;
                steps.pay(s, std::llabs(rankMoney[i]), S0);
                steps.label(s, i);
            }
            steps.delay(kReceiversAfter);
            // Full table with somebody out: third pays second and those who are out pay first.
            // With first, second and third at chairs 2, 0 and 1 and chair 3 out, chair 1 pays
            // chair 0 and chair 3 pays chair 2.
            steps.label(S0, first);
        } else if (std::any_of(frozenChairs, frozenChairs + kChairs, [](bool f) { return f; })) {
            for (int i = 0; i < n; ++i) {
                if (i == first || i == second || i == last) continue;
                const int s = panel->cChair(i);
                if (i == third)
                    steps.pay(s, std::llabs(rankMoney[i]), S1);
                else
                    steps.pay(s, std::llabs(rankMoney[i]), S0);
                if (stillSeated(i)) steps.label(s, i);
            }
            steps.delay(kReceiversAfter);
            steps.label(S0, first);
            if (second >= 0) steps.label(S1, second);
        } else {
            // Last place covers first's gain, third covers second's, and what last still owes goes
            // to third. For changes of +200, +100, 0 and -300, last pays 200 to first, third pays
            // 100 to second, and the rest of 100 goes from last to third, who ends even.
            const int64_t rest = (last >= 0 ? std::llabs(rankMoney[last]) : 0) - std::llabs(rankMoney[first]);
            if (S3 >= 0) {
                steps.pay(S3, std::llabs(rankMoney[first]), S0);
                // Last's balance is refreshed after his final payment only: here when nothing is
                // left over, otherwise after the payment to third below.
                if (rest <= 0 && stillSeated(last)) steps.label(S3, last);
            }
            if (S2 >= 0 && S1 >= 0) {
                steps.pay(S2, std::llabs(rankMoney[second]), S1);
                if (stillSeated(third)) steps.label(S2, third);
            }
            if (rest > 0 && S3 >= 0 && S2 >= 0) {
                steps.pay(S3, rest, S2);
                if (stillSeated(last)) steps.label(S3, last);
            }
            steps.delay(kReceiversAfter);
            steps.label(S0, first);
            if (S1 >= 0) steps.label(S1, second);
        }
        runAction(eng::Sequence::create(steps.list));
        // The totals come from rankMoney and are shown at once, ahead of the delayed payments.
        for (int i = 0; i < n; ++i) panel->showOverallWonMoney(panel->cChair(i), rankMoney[i]);
    }
    if (room->jackpotCountdown == 1) {
        const int J = getHighestRankChair();
        // A jackpot game ended before any rank (an instant win) pays at the winner's seat.
        jackpotOrWin(panel, J >= 0 ? panel->cChair(J) : W, room->jackpotMoney, true);
    } else {
        // Without a jackpot the win animation plays only if first place, or the winner when no
        // rank was recorded, is not out.
        const int c = first >= 0 ? first : winner;
        if (c >= 0 && c < static_cast<int>(d.playerStates_count) && d.playerStates[c] != kPlayerOut)
            jackpotOrWin(panel, W, 0, false);
    }
}
