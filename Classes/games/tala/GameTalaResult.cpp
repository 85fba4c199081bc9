// The two ends of a Tá lả game: an instant win (U) and the played-out result. Both hand the
// result to the table base, fly each loser's payment to the winner, set the money labels, play
// the winner's animation (or the jackpot show when this game pays it) and draw the table in its
// end state.
#include <vector>

#include "CUserInfo.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GameTalaScene.h"
#include "GlobalVar.h"
#include "PlayerStates.h"
#include "TalaBar.h"
#include "TalaChair.h"
#include "TalaRule.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "ui/AutoFadeText.h"

namespace {

// This pause comes before the winner's new money label, and once more before the whole sequence
// when the jackpot show runs. The label then changes after 2 s in a plain result and after 4 s
// with the jackpot.
constexpr float kStepDelay = 2.0f;

// A null current scene also gives false, since dynamic_cast of a null pointer yields null.
bool onTalaTable() {
    return dynamic_cast<GameTalaScene*>(GlobalVar::curScene) != nullptr;
}

// Gives null without a room, for an empty chair and for a seat without user info, so callers need
// a single check.
const CUserInfo* playerOf(int chair) {
    CRoomUser* seat = GlobalVar::room ? GlobalVar::room->getUserByChair(chair) : nullptr;
    return seat ? seat->getUserInfo() : nullptr;
}

}  // namespace

// The first set flag wins, so the order of the tests is a ranking: a hand flagged both den and
// khan yields "tluden". Without a flag the key falls back to "u".
const char* talaInstantWinKey(bool den, bool k, bool thong, bool tron, bool khan) {
    if (den) return "tluden";
    if (k) return "tluk";
    if (thong) return "tluthong";
    if (tron) return "tlutron";
    if (khan) return "tlukhan";
    return "u";
}

void _showAutoText(bool den, bool k, bool thong, bool tron, bool khan) {
    const std::string text =
        util_getConfig(talaInstantWinKey(den, k, thong, tron, khan), eng::Value("")).asString();
    if (AutoFadeText* banner = AutoFadeText::create())
        banner->show(text.c_str(), GameTalaScene::kBannerSeconds);
}

// The deltas are indexed by game chair, while the panel wants the seat from cChair, and mixing the
// two would pay from the wrong place. A delta of -3000 queues a flight of 3000 to the winner and
// shows -3000 at the loser at once. The array needs at least seats() entries.
void GameTalaScene::payLosers(int winnerSeat, const int64_t* deltas,
                              std::vector<eng::FiniteTimeAction*>& steps) {
    TalaChair* panel = getPanel();
    for (int c = 0; c < seats(); ++c) {
        if (deltas[c] >= 0) continue;
        const int s = panel->cChair(c);
        const int64_t paid = -deltas[c];
        // The flight runs later from the sequence, so the lambda holds copies of the amount and
        // seats and does not touch the caller's deltas array.
        steps.push_back(eng::CallFunc::create(
            [panel, winnerSeat, paid, s] { panel->showMoneyEffect(winnerSeat, paid, s); }));
        panel->showOverallWonMoney(s, deltas[c]);
        if (const CUserInfo* info = playerOf(c)) panel->updateUserInfo(s, info->tableMoney, int64_t(-1));
    }
}

// The won amount appears at once, but the table money waits behind kStepDelay so that the queued
// payments go first. Call this after payLosers, because steps run in the order they were added.
void GameTalaScene::winnerLabels(int chair, int winnerSeat, const int64_t* deltas,
                                 std::vector<eng::FiniteTimeAction*>& steps) {
    TalaChair* panel = getPanel();
    const CUserInfo* info = playerOf(chair);
    if (!info) return;
    panel->showOverallWonMoney(winnerSeat, deltas[chair]);
    // Read now and captured by value: the label will show the money as it stood when the result
    // was handled.
    const int64_t amount = info->tableMoney;
    steps.push_back(eng::DelayTime::create(kStepDelay));
    steps.push_back(eng::CallFunc::create(
        [panel, winnerSeat, amount] { panel->updateUserInfo(winnerSeat, amount, int64_t(-1)); }));
}

// Call this last, since it starts the collected steps. When jackpotCountdown is 1 the winner's
// animation is left to the jackpot show's callback, and markWinner has no effect.
void GameTalaScene::finishSteps(int winnerSeat, std::vector<eng::FiniteTimeAction*>& steps, bool markWinner) {
    TalaChair* panel = getPanel();
    if (GlobalVar::room && GlobalVar::room->jackpotCountdown == 1) {
        panel->showEffectJackpotWon([panel, winnerSeat] { panel->playWin(winnerSeat); }, winnerSeat, -1);
        // Inserted at the front, so the payment flights are held back too, not just the winner's
        // label.
        steps.insert(steps.begin(), eng::DelayTime::create(kStepDelay));
    } else {
        panel->playWin(winnerSeat);
        if (markWinner) panel->updatePlayerAction(winnerSeat, ChairUI::ACTION_WIN);
    }
    if (!steps.empty()) runAction(eng::Sequence::create(steps));
}

void GameTalaScene::handleUserU(int chair, bool khan, int64_t* deltas, int64_t* moneys, int seconds, bool den,
                                bool k, bool thong, bool tron) {
    if (!onTalaTable()) return;
    TalaChair* panel = getPanel();
    if (!panel || !actionBar || !deltas) return;
    if (chair < 0 || chair >= seats()) {
        eng::log("tala table: an instant win of chair %d, outside the table, was refused", chair);
        return;
    }
    const int W = panel->cChair(chair);
    panel->dealAnimated = false;
    util_playSound(Constants::ASS_SND_BRAVO, false);
    int winners[1] = {chair};
    // The base takes a list of winners, so the single chair is wrapped in an array of one.
    VantoScene::handleGameResult(winners, 1, deltas, moneys, seconds);
    util_playSound(Constants::ASS_SND_REVEAL_CARD, false);
    actionBar->setState(TalaChair::kStateEnd, false);
    panel->updatePlayerAction(W, TalaChair::kActionInstantWin);
    _showAutoText(den, k, thong, tron, khan);
    if (chair == myChair()) util_vibrate();

    std::vector<eng::FiniteTimeAction*> steps;
    payLosers(W, deltas, steps);
    winnerLabels(chair, W, deltas, steps);
    // The winner already got kActionInstantWin above, so no ACTION_WIN mark is asked for.
    finishSteps(W, steps, false);

    // Makes the redraw take the local hand from the game state instead of the slots now on screen.
    // The end state is set just for this redraw and dropped to -1 afterwards.
    panel->handFromState = true;
    panel->setState(TalaChair::kStateEnd);
    updateGameBoard(chair, CardUtils::emptyGroup(), khan, false);
    actionBar->setState(-1, false);
    panel->highlightCardU(W);
    panel->setState(-1);
}

void GameTalaScene::handleGameResult(int chair, int64_t* deltas, int64_t* moneys, int seconds) {
    if (!onTalaTable()) return;
    TalaChair* panel = getPanel();
    if (!panel || !actionBar || !deltas) return;
    if (chair < 0 || chair >= seats()) {
        eng::log("tala table: a result won by chair %d, outside the table, was refused", chair);
        return;
    }
    const int W = panel->cChair(chair);
    // A copy taken before the base handles the result; the scores below are worked out from these
    // hands.
    const TaLaData S = gameData();
    actionBar->setVisible(false);
    panel->dealAnimated = false;
    int winners[1] = {chair};
    VantoScene::handleGameResult(winners, 1, deltas, moneys, seconds);
    util_playSound(Constants::ASS_SND_REVEAL_CARD, false);
    actionBar->setState(-1, false);
    updateAllMoneys();

    std::vector<eng::FiniteTimeAction*> steps;
    payLosers(W, deltas, steps);
    for (int c = 0; c < seats(); ++c) {
        // The second test keeps the index inside the hands the state really holds, which can be
        // fewer than the chairs.
        if (seatStatus(c) != kSeatPlaying || c >= static_cast<int>(S.hands_count)) continue;
        const int s = panel->cChair(c);
        const int points = TalaRule::getGroupScore(S.hands[c]);
        if (points == TalaRule::kNoMeldScore && c == myChair()) util_vibrate();
        // The score travels inside the action code: 12 points become kActionScoreBase + 12. A
        // loser without a meld gets the separate no-meld code, while a winner keeps the score form
        // even then.
        const int value = points == TalaRule::kNoMeldScore && c != chair
                              ? TalaChair::kActionNoMeld
                              : TalaChair::kActionScoreBase + points;
        steps.push_back(eng::CallFunc::create([panel, s, value] { panel->updatePlayerAction(s, value); }));
    }
    winnerLabels(chair, W, deltas, steps);
    finishSteps(W, steps, true);

    panel->handFromState = true;
    panel->setState(TalaChair::kStateEnd);
    // Chair -1 with reveal set redraws each playing seat with its hand open and sorted, so the
    // hands must be drawn before they are highlighted.
    updateGameBoard(-1, CardUtils::emptyGroup(), false, true);
    panel->highlightCardHands();
    panel->setState(-1);
}
