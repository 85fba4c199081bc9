#pragma once
// The searches the tables run on the client's state while the player acts (sendable cards and
// the melds of a selection in Tá lả, the Hong Kong stud opener, Mậu binh hand types, the Tiến
// lên suggestions, the best hold'em hand), run on whatever the client logic holds: both client
// fuzz targets call this after every message.
#include "CardUtils.h"
#include "ClientBinh.h"
#include "ClientGameLogic.h"
#include "ClientPokerHK.h"
#include "ClientPokerUS.h"
#include "ClientTLMN.h"
#include "ClientTala.h"
#include "PokerRule.h"
#include "TLMNRule.h"

namespace fuzzsearch {

inline void runSearches(CLIENT::CAbstractGameLogic* logic) {
    if (auto* tala = dynamic_cast<CLIENT::CGameLogicTala*>(logic)) {
        const TaLaData d = tala->getGameData();
        for (int c = 0; c < 4; ++c) {
            tala->getSpendAblesNew(d.hands[c]);
            tala->getSpendAbles(c);
            tala->getAllPhom(d.hands[c], d.hands[c]);
        }
    } else if (auto* hk = dynamic_cast<CLIENT::GameLogicPokerHK*>(logic)) {
        hk->findStartRoundBet();
    } else if (auto* binh = dynamic_cast<CLIENT::GameLogicBinh*>(logic)) {
        BinhData d = binh->getGameData();
        for (int c = 0; c < 4; ++c) {
            binh->getBinhType(d.hands[c]);
            binh->is3Straight(d.hands[c]);
        }
    } else if (auto* tlmn = dynamic_cast<CLIENT::CGameLogicTLMN*>(logic)) {
        // As the Tiến lên bar suggests a play around a raised card.
        const TLMNData d = tlmn->getGameData();
        for (int c = 0; c < 4; ++c) {
            const _CardGroup& hand = d.hands[c];
            const int count = CardUtils::countOf(hand);
            if (count <= 0) continue;
            TLMNRule::autoSortCards(hand, c & 1);
            const int card = hand.cards[0];
            if (d.lastGroup.groupType < 0) {
                TLMNRule::SAutoTLMNData parts = TLMNRule::getAutoGroups(hand, true, c & 1);
                TLMNRule::getAutoGroupWithCardId(parts, card, -1);
                if (count > 1) TLMNRule::getBestGroupTypeWithCardId(hand, card, hand.cards[1]);
            } else {
                TLMNRule::getGreaterGroup(hand, d.lastGroup, card);
                TLMNRule::checkCanThrowGroup(TLMNRule::getGroupType(hand), d.lastGroup);
            }
        }
    } else if (auto* us = dynamic_cast<CLIENT::GameLogicPokerUS*>(logic)) {
        PokerUSData d = us->getGameData();
        for (int c = 0; c < 7; ++c)
            if (CardUtils::countOf(d.hands[c]) > 0) PokerRule::findBestGroup(d.hands[c], d.publicCards);
    }
}

}  // namespace fuzzsearch
