// How a Tá lả game ends and who pays: the instant win (U), the normal end
// ranked by penalty points, and a player leaving a running game.
#include <algorithm>

#include "AutoChat.h"
#include "CBaseServer.h"
#include "CGameLogicTala.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "TalaRule.h"

namespace SERVER {

namespace {

constexpr int kUnitBets = 5;           // what each loser pays on a U
constexpr int kRepeatedUnitBets = 10;  // the same winner won the previous game by U too
constexpr int kKingKind = 12;
constexpr int kKingsForDouble = 3;

}  // namespace

void CGameLogicTala::changeMoney(int chair, int64_t delta) {
    CUserInfo* user = userAt(chair);
    if (!user || chair < 0 || chair >= kChairs) return;
    // A loss beyond the table money stops at 0; the receiver is paid in full all the same.
    if (delta != 0) user->updateBuyInMoney(delta);
    tableMoneyKept[chair] = user->tableMoney;
}

template <typename Result>
void CGameLogicTala::sendResult(Result& msg, const pb_msgdesc_t* fields, size_t size, int winner,
                                const int64_t change[kChairs]) {
    msg.moneyChange_count = kChairs;
    msg.tableMoney_count = kChairs;
    for (int c = 0; c < kChairs; ++c) {
        const CUserInfo* user = userAt(c);
        msg.moneyChange[c] = change[c];
        msg.tableMoney[c] = user ? user->tableMoney : 0;
    }
    msg.jackpotValue = room->getJackpotValue();
    msg.jackpotCount = room->getJackpotCount();
    msg.seconds = kResultSeconds;
    sendRoomMsg(&msg, fields, size);
    setDelayFunc(kStepEndGame, kResultSeconds);
    lastWinner = winner;
    setWinChair(winner);
}

int64_t CGameLogicTala::payWinner(int winner, int64_t gross, int64_t change[kChairs]) {
    const STaxSplit split = splitTax(gross, param.winTax, param.jackpotTax);
    const int64_t net = split.net;
    room->addJackpot(split.jackpot);
    const int64_t jackpot = room->canUseJackpot() ? room->useJackpot() : 0;
    change[winner] += net + jackpot;
    changeMoney(winner, net + jackpot);
    countPayout(net, split.winTax);
    return jackpot;
}

void CGameLogicTala::handleNotifyU(int winner, bool allMelded) {
    tableState.phase = kPhaseNone;
    awaitingAction = false;
    const int64_t bet = room->getBet();
    CommandNotifyUTaLa msg = CommandNotifyUTaLa_init_zero;
    msg.cmdId = kCmdNotifyU;
    msg.winner = winner;

    int64_t unit = kUnitBets * bet;
    if (winner == prevUWinner) {
        unit = kRepeatedUnitBets * bet;
        msg.repeatedU = true;
    }
    if (allMelded) {
        unit *= 2;
        msg.allMelded = true;
    }
    int kings = 0;
    const _AllPhom& laid = tableState.laidMelds[winner];
    for (int m = 0; m < TalaRule::countOfMelds(laid); ++m) {
        for (int i = 0; i < CardUtils::countOf(laid.melds[m]); ++i) {
            const int id = laid.melds[m].cards[i];
            if (CardUtils::isValidCard(id) && CardUtils::getCardKind(id) == kKingKind) ++kings;
        }
    }
    if (kings >= kKingsForDouble) {
        unit *= 2;
        msg.threeKings = true;
    }

    // The chair whose discards were eaten three times pays for everyone.
    int payer = tableState.denChair;
    if (payer < 0 && denFallback >= 0 && denFallback != winner) {
        payer = denFallback;
        tableState.denChair = payer;
    }
    int64_t change[kChairs] = {};
    if (payer >= 0 && isPlaying(payer) && payer != winner) {
        int covered = 0;
        for (int c = 0; c < kChairs; ++c) covered += c != winner && isPlaying(c) ? 1 : 0;
        change[payer] = -unit * covered;
        msg.denChair = payer;
    } else {
        payer = -1;
        tableState.denChair = -1;
        msg.denChair = -1;
        for (int c = 0; c < kChairs; ++c) {
            if (c != winner && isPlaying(c) && userAt(c)) change[c] = -unit;
        }
    }
    int64_t gross = 0;
    for (int c = 0; c < kChairs; ++c) {
        gross += leaverPenalty[c] - change[c];
        if (change[c] != 0) changeMoney(c, change[c]);
    }
    msg.jackpotWin = payWinner(winner, gross, change);
    if (payer >= 0 && isBotChair(payer))
        rndAutoEmo(payer, AutoChat::kSad, 1 + static_cast<int>(generator() % 2));
    if (isBotChair(winner)) rndAutoEmo(winner, AutoChat::kWin, 1 + static_cast<int>(generator() % 2));

    sendResult(msg, CommandNotifyUTaLa_fields, kUSize, winner, change);
    prevUWinner = winner;
}

void CGameLogicTala::processGameResult() {
    prevUWinner = -1;
    tableState.phase = kPhaseNone;
    awaitingAction = false;
    int score[kChairs];
    int order[kChairs];
    for (int c = 0; c < kChairs; ++c) {
        score[c] = isPlaying(c) ? TalaRule::getGroupScore(hand(c)) : kNotPlayingScore;
        order[c] = c;
    }
    // Fewest points first; on equal points the earlier last throw ranks first.
    for (int i = 0; i < kChairs; ++i) {
        for (int j = i + 1; j < kChairs; ++j) {
            const int a = order[i];
            const int b = order[j];
            if (score[b] < score[a] || (score[b] == score[a] && lastThrowSeq[b] < lastThrowSeq[a])) {
                std::swap(order[i], order[j]);
            }
        }
    }
    const int winner = order[0];
    const int64_t bet = room->getBet();
    int64_t change[kChairs] = {};
    int64_t gross = 0;
    for (int rank = 1; rank < kChairs; ++rank) {
        const int c = order[rank];
        if (!isPlaying(c)) {
            gross += leaverPenalty[c];
            continue;
        }
        const int64_t pays = score[c] >= TalaRule::kNoMeldScore ? kNoMeldRankBets * bet : rank * bet;
        change[c] = -pays;
        gross += pays;
        changeMoney(c, -pays);
    }
    CommandNotifyGameResultTaLa msg = CommandNotifyGameResultTaLa_init_zero;
    msg.cmdId = kCmdNotifyGameResult;
    msg.winner = winner;
    msg.jackpotWin = payWinner(winner, gross, change);
    for (int c = 0; c < kChairs; ++c) {
        if (isBotChair(c)) rndAutoEmo(c, change[c] > 0 ? AutoChat::kWin : AutoChat::kLose, 0);
    }
    sendResult(msg, CommandNotifyGameResultTaLa_fields, kResultSize, winner, change);
}

void CGameLogicTala::removePlayer(CUserInfo* user, int chair, bool stoodUp) {
    tableState.playing[chair] = 0;
    const int64_t penalty = kLeavePenaltyBets * room->getBet();
    if (stoodUp) {
        // The stand-up has already moved the table money to the wallet. Take the penalty out of
        // what came back, as if it had been charged before: put it on the table and charge it there.
        const int64_t owed = std::min(penalty, tableMoneyKept[chair]);
        int64_t taken = 0;
        if (user && owed > 0 && user->buyIn(user->chair, owed)) {
            user->updateBuyInMoney(-owed);
            taken = owed;
        }
        // The winner gets the whole penalty, also the part the table money did not cover.
        countFigure(&SWorldStat::uncoveredLoss, penalty - taken);
        tableMoneyKept[chair] = 0;
    } else if (user) {
        user->updateBuyInMoney(-penalty);
        tableMoneyKept[chair] = user->tableMoney;
    }
    addRapeQuit();
    leaverPenalty[chair] = penalty;

    // Count who is left first, so that the game ends once whichever way it ends.
    const int left = countPlaying();
    if (left == 0) {
        // Nobody left to pay: the base ends the game, without a result, on the next tick (not
        // inside the room's own handling of this departure). The penalties go with it.
        countFigure(&SWorldStat::heldDropped, getChipsHeld());
        tableState.phase = kPhaseNone;
        awaitingAction = false;
        setDelayFunc(kStepEndGame, 1);
    } else if (left == 1) {
        processGameResult();
    } else if (chair == tableState.turnChair) {
        changeTurnToNextPlayer();
    }
}

}  // namespace SERVER
