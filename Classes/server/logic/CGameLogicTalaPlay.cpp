// The four game commands of a Tá lả table: draw or eat, throw, send onto
// laid melds, lay melds. The same workers serve a player's request and the
// referee's own action for a time-out or a bot.
#include <algorithm>

#include "AutoChat.h"
#include "CGameLogicTala.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "ResultCodes.h"
#include "TalaRule.h"

namespace SERVER {

// ---- Requests ------------------------------------------------------------------------------

int CGameLogicTala::handleUserGetCard(CUserInfo* user, const uint8_t* bytes, size_t length) {
    // The generated zero initialiser gives fields that are absent from the bytes a known value.
    CommandNotifyGetCardTaLa req = CommandNotifyGetCardTaLa_init_zero;
    if (!user || !decodePBCmd(bytes, length, CommandNotifyGetCardTaLa_fields, &req)) return kErrBadCommand;
    // Only a request from the chair on turn clears its idle count. This happens before the worker
    // judges the move, so even a refused request shows that the player is there.
    if (user->chair == tableState.turnChair) resetIdle(user->chair);
    // The chair comes from the user's seat, not from the message's own chair field, so a request
    // can only act for its sender.
    return handleUserGetCardEx(user->chair, req.source, req.card);
}

int CGameLogicTala::handleUserThrowCard(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandNotifyThrowCardTaLa req = CommandNotifyThrowCardTaLa_init_zero;
    if (!user || !decodePBCmd(bytes, length, CommandNotifyThrowCardTaLa_fields, &req)) return kErrBadCommand;
    if (user->chair == tableState.turnChair) resetIdle(user->chair);
    return handleUserThrowCardEx(user->chair, req.card);
}

// Nothing resets the idle count here, which matches onDelaySpendCard: a time-out in this phase
// adds none either.
int CGameLogicTala::handleUserSpendCard(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandNotifySpendCardTaLa req = CommandNotifySpendCardTaLa_init_zero;
    if (!user || !decodePBCmd(bytes, length, CommandNotifySpendCardTaLa_fields, &req)) return kErrBadCommand;
    return handleUserSpendCardEx(user->chair, req);
}

int CGameLogicTala::handleUserShowCard(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandNotifyShowCardsTaLa req = CommandNotifyShowCardsTaLa_init_zero;
    if (!user || !decodePBCmd(bytes, length, CommandNotifyShowCardsTaLa_fields, &req)) return kErrBadCommand;
    return handleUserShowCardEx(user->chair, req.melds);
}

// ---- Draw or eat ---------------------------------------------------------------------------

int CGameLogicTala::handleUserGetCardEx(int chair, int source, int card) {
    // This flag falls as soon as a draw or eat succeeds, while the phase changes later. A second
    // request arriving in between is refused here.
    if (!awaitingAction) return kErrWrongState;
    if (chair < 0 || chair >= kChairs) return kErrBadChair;
    if (tableState.phase != kPhaseGetCard) return kErrWrongState;
    if (chair != tableState.turnChair) return kErrNotYourTurn;

    CommandNotifyGetCardTaLa msg = CommandNotifyGetCardTaLa_init_zero;
    msg.cmdId = kCmdNotifyGetCard;
    msg.chair = chair;
    msg.source = source;
    // The giver stays -1 unless an eat makes another chair hand over a discard below.
    msg.giver = -1;
    if (source == -1) {
        msg.card = dealRandomCard(chair);
    } else {
        // The source indexes the piles: check its range before anything else.
        if (source < 0 || source >= kChairs) return kErrBadChair;
        // With no other chair playing, the previous chair can be the eater itself, hence the
        // second test.
        if (source != getPrevPlayingChair(chair) || source == chair) return kErrBadChair;
        _CardGroup& from = pile(source);
        const int count = CardUtils::countOf(from);
        // Only the newest discard can be eaten, and the request must name it, so a request about
        // an older card is refused.
        if (count == 0 || from.cards[count - 1] != card) return kErrIllegalMove;
        if (!TalaRule::handleEatCard(card, hand(chair), from)) return kErrIllegalMove;
        msg.card = card;

        // Each further card eaten from one chair costs one bet more; the last discards of a
        // round cost a bet per player.
        ++eatenFrom[source];
        const int64_t bet = room->getBet();
        // With a bet of 100, the first card eaten from a chair costs it 100, the second 200 and
        // the third 300. The amount below replaces this one rather than adding to it: with four
        // players it is 400.
        int64_t amount = bet * eatenFrom[source];
        if (countThrown(source) == kLastThrow - 1 || countThrown(chair) == kLastThrow - 1)
            amount = bet * playingCount;
        changeMoney(source, -amount);
        changeMoney(chair, amount);
        msg.amount = amount;
        if (isBotChair(source)) rndAutoEmo(source, AutoChat::kSad, 0);
        if (isBotChair(chair)) rndAutoEmo(chair, AutoChat::kHappy, 0);
        // handleNotifyU reads this chair to make one player pay the losses of all the others.
        if (eatenFrom[source] == 3) tableState.denChair = source;

        // Keep the piles level: the first chair from the eater up whose pile is now longer than
        // the source's gives it its last discard.
        const int sourceCount = CardUtils::countOf(from);
        // Example: chair 2 eats from chair 1 when the piles of chairs 0 to 3 hold 2, 2, 1 and 1
        // cards. Chair 1 drops to 1, chairs 2 and 3 are not longer, and chair 0 gives its last
        // discard to chair 1, leaving 1, 2, 1 and 1. The source itself never qualifies, as its
        // count equals sourceCount.
        for (int i = 0; i < kChairs; ++i) {
            const int c = (chair + i) % kChairs;
            _CardGroup& giverPile = pile(c);
            const int giverCount = CardUtils::countOf(giverPile);
            if (!isPlaying(c) || giverCount <= sourceCount) continue;
            const int moved = giverPile.cards[giverCount - 1];
            TalaRule::removeCardFromGroup(moved, giverPile);
            CardUtils::syncCounts(giverPile);
            CardUtils::addCard(from, moved, 1);
            // giverCount is the length before the discard was taken away. Only the first such
            // eater is kept, and handleNotifyU turns to it when no chair was eaten from three
            // times.
            if (giverCount >= kLastThrow && denFallback < 0) denFallback = chair;
            msg.giver = c;
            break;
        }
    }
    sendRoomMsg(&msg, CommandNotifyGetCardTaLa_fields, kGetCardSize);
    awaitingAction = false;
    // The win is checked after the broadcast, so clients learn of the new card before the result.
    // handleNotifyU schedules the end of the game itself; returning at once keeps the turn step
    // from replacing it.
    if (TalaRule::checkUThuong(hand(chair), false)) {
        handleNotifyU(chair, true);
        return 0;
    }
    setDelayFunc(kStepTurn, 1);
    return 0;
}

// ---- Throw ---------------------------------------------------------------------------------

int CGameLogicTala::handleUserThrowCardEx(int chair, int card) {
    if (!awaitingAction) return kErrWrongState;
    if (tableState.phase != kPhaseThrow) return kErrWrongState;
    if (chair < 0 || chair >= kChairs || chair != tableState.turnChair) return kErrNotYourTurn;
    if (!TalaRule::handleThrowCard(card, hand(chair), pile(chair))) return kErrIllegalMove;

    CommandNotifyThrowCardTaLa msg = CommandNotifyThrowCardTaLa_init_zero;
    msg.cmdId = kCmdNotifyThrowCard;
    msg.chair = chair;
    msg.card = card;
    sendRoomMsg(&msg, CommandNotifyThrowCardTaLa_fields, kThrowCardSize);
    // processGameResult breaks ties with this number: on equal points, a last throw numbered 13
    // ranks ahead of one numbered 15.
    lastThrowSeq[chair] = ++throwSeq;
    awaitingAction = false;
    if (TalaRule::checkUThuong(hand(chair), false)) {
        // False leaves the stake undoubled, unlike the win after a draw or eat, which passes true.
        handleNotifyU(chair, false);
        return 0;
    }
    setDelayFunc(kStepTurn, 1);
    return 0;
}

// ---- Send onto laid melds ------------------------------------------------------------------

int CGameLogicTala::handleUserSpendCardEx(int chair, const CommandNotifySpendCardTaLa& request) {
    if (tableState.phase != kPhaseSpend) return kErrWrongState;
    if (chair < 0 || chair >= kChairs || chair != tableState.turnChair) return kErrNotYourTurn;
    // Declining moves no card and sends no message; it only schedules the next turn step.
    if (request.decline) {
        setDelayFunc(kStepTurn, 1);
        return 0;
    }

    CommandNotifySpendCardTaLa msg = CommandNotifySpendCardTaLa_init_zero;
    msg.cmdId = kCmdNotifySpendCard;
    msg.chair = chair;
    const auto send = [&](int target, int card, int meld) {
        constexpr pb_size_t kMaxEntries = sizeof(msg.cards) / sizeof(msg.cards[0]);
        // Room in the message is checked before the card moves, so no card can change place
        // without being announced.
        if (msg.cards_count >= kMaxEntries) return false;
        if (!TalaRule::handleSpendCard(card, hand(chair), meld, tableState.laidMelds[target])) return false;
        msg.targetChairs[msg.targetChairs_count++] = target;
        msg.cards[msg.cards_count++] = card;
        msg.meldIndexes[msg.meldIndexes_count++] = meld;
        return true;
    };
    const bool listed =
        request.targetChairs_count > 0 || request.cards_count > 0 || request.meldIndexes_count > 0;
    // The list is built once, before any card moves. A card that follows another onto a run stands
    // after it: with 5-6-7 laid and 8 and 9 in hand, the 8 goes first and makes room for the 9. A
    // refused entry does not stop the rest.
    if (!listed) {
        // Everything that fits goes, each card to its first target.
        for (const STalaSpendAble& entry : getSpendAbles(hand(chair)))
            send(entry.chair[0], entry.card, entry.meld[0]);
    } else {
        // Lists of unequal length are refused before any card moves.
        if (request.targetChairs_count != request.cards_count ||
            request.cards_count != request.meldIndexes_count) {
            return kErrIllegalMove;
        }
        for (pb_size_t i = 0; i < request.cards_count; ++i) {
            const int target = request.targetChairs[i];
            const int card = request.cards[i];
            const int meld = request.meldIndexes[i];
            // A chair outside the table ends the list, below 0 as well as above 3.
            if (target < 0 || target >= kChairs || card < 0 || meld < 0) break;
            // The first card that does not fit ends the list, but those already sent stay on the
            // melds and are announced, and the request still succeeds.
            if (!send(target, card, meld)) break;
        }
    }
    if (msg.cards_count > 0) sendRoomMsg(&msg, CommandNotifySpendCardTaLa_fields, kSpendCardSize);
    if (CardUtils::countOf(hand(chair)) == 0) {
        handleNotifyU(chair, true);
        return 0;
    }
    // A player may send again until nothing fits or the phase times out.
    if (autoAction || getSpendAbles(hand(chair)).empty()) setDelayFunc(kStepTurn, 1);
    return 0;
}

// ---- Lay melds -----------------------------------------------------------------------------

int CGameLogicTala::handleUserShowCardEx(int chair, const _AllPhom& melds) {
    if (tableState.phase != kPhaseShow) return kErrWrongState;
    if (chair < 0 || chair >= kChairs || chair != tableState.turnChair) return kErrNotYourTurn;
    _AllPhom& laid = tableState.laidMelds[chair];
    const int before = TalaRule::countOfMelds(laid);
    const int added = TalaRule::countOfMelds(melds);
    // The sender's meld count must agree with the melds actually counted, and old and new melds
    // together must fit the array written below.
    if (melds.meldCount != added || before + added > TalaRule::kMaxMelds) return kErrIllegalMove;

    // The new melds are written into the table state before they are verified, so this copy is
    // needed to restore it on refusal.
    const _AllPhom saved = laid;
    // New melds go behind the old ones, so the meld indexes that sends refer to do not shift.
    for (int i = 0; i < added; ++i) {
        _CardGroup& meld = laid.melds[before + i];
        meld = melds.melds[i];
        CardUtils::syncCounts(meld);
    }
    laid.meldCount = before + added;
    // This sets the repeated field to its full length; meldCount is what tells how many melds are
    // really laid.
    laid.melds_count = TalaRule::kMaxMelds;
    TalaRule::updateIsShow(hand(chair), laid);
    if (!TalaRule::handleShowPhoms(hand(chair), laid, before)) {
        laid = saved;
        return kErrIllegalMove;
    }
    for (int m = 0; m < laid.meldCount; ++m) {
        _CardGroup& meld = laid.melds[m];
        // The type comes from the cards, never from the sender's label: sending onto the meld
        // relies on it.
        if (m >= before) {
            // An optional field is encoded only when its presence flag is set.
            meld.has_groupType = true;
            meld.groupType = TalaRule::hasNumOfKinds(meld, 0) ? TalaRule::kSet : TalaRule::kRun;
        }
        TalaRule::sortGroup(&meld, 1);
    }

    CommandNotifyShowCardsTaLa msg = CommandNotifyShowCardsTaLa_init_zero;
    msg.cmdId = kCmdNotifyShowCards;
    msg.chair = chair;
    // Clients receive the chair's whole set of laid melds, not just the ones added now.
    msg.melds = laid;
    sendRoomMsg(&msg, CommandNotifyShowCardsTaLa_fields, kShowCardsSize);
    awaitingAction = false;
    // While this is true, handleUserSpendCardEx moves on after one send even if more cards fit, so
    // a value left from a timed-out show must not linger.
    autoAction = false;
    setDelayFunc(kStepTurn, 1);
    return 0;
}

}  // namespace SERVER
