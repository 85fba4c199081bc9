#pragma once
// A Tiến lên player's plain move, as a person would play it: he leads his lowest card (the
// opening card when one is due), beats the table with the rule engine's smallest answer, or
// passes (type -1, no cards). Used by the mirror checks and the client benchmark.
#include <algorithm>

#include "CardUtils.h"
#include "CommandIds.h"
#include "TLMN.pb.h"
#include "TLMNRule.h"

namespace testsupport {

inline CommandNotifyThrowCardTLMN plainTLMNMove(const TLMNData& d, int chair) {
    const _CardGroup& hand = d.hands[chair];
    const bool leading =
        d.lastGroup.groupType < 0 || CardUtils::countOf(d.lastGroup) == 0 || d.lastThrower == chair;
    CommandNotifyThrowCardTLMN move = CommandNotifyThrowCardTLMN_init_zero;
    move.cmdId = kCmdNotifyThrowCard;
    move.toChair = move.fromChair = -1;
    if (leading) {
        int card = d.firstCard;
        if (card < 0) {
            card = hand.cards[0];
            for (int i = 1; i < CardUtils::countOf(hand); ++i) card = std::min<int>(card, hand.cards[i]);
        }
        move.cards[move.cards_count++] = card;
        return move;
    }
    _CardGroup sorted = hand;
    CardUtils::sortGroup(&sorted, -1);
    _CardGroup answer = CardUtils::emptyGroup();
    for (int i = 0; i < CardUtils::countOf(sorted) && CardUtils::countOf(answer) == 0; ++i) {
        const _CardGroup g = TLMNRule::getGreaterGroup(hand, d.lastGroup, sorted.cards[i]);
        if (CardUtils::countOf(g) > 0 && TLMNRule::checkCanThrowGroup(g, d.lastGroup)) answer = g;
    }
    for (int i = 0; i < CardUtils::countOf(answer); ++i) move.cards[move.cards_count++] = answer.cards[i];
    move.type = move.cards_count > 0 ? 0 : -1;
    return move;
}

}  // namespace testsupport
