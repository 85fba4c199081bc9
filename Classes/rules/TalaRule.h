#pragma once
// Tá lả rules: melds (sets and runs) and the ways a hand splits into them,
// eating, throwing, sending onto laid melds, the instant wins and the final
// penalty points. The same functions run on the client and in the server.
//
// Cards read ace (kind 0) up to king (kind 12); a card is worth kind + 1
// points. In a hand a card's flag is 1 when it was eaten (taken from another
// player's discards): an eaten card must always end up in a meld, and a meld
// may hold only one of them.
#include <cstdint>
#include <string>
#include <vector>

#include "CardGroup.pb.h"
#include "CardUtils.h"

class TalaRule {
  public:
    // Meld types kept in CardGroup.groupType.
    static constexpr int kSet = 0;  // cards of one kind
    static constexpr int kRun = 1;  // one suit, consecutive kinds, ace low only
    static constexpr int kMaxMelds = 3;
    static constexpr int kMaxCandidates = 100;
    static constexpr int kNoMeldScore = 1000;  // a player who laid no meld

    // --- card helpers (shared with every card game) ---
    static int8_t getCardId(int kind, int shape);
    static int getCardKind(int id) { return CardUtils::getCardKind(id); }
    static int getCardShape(int id) { return CardUtils::getCardShape(id); }
    static std::string getCardName(int id) { return CardUtils::getCardName(id, CardFamily::TaLa); }
    static int getCardIndex(const _CardGroup& group, int id) { return CardUtils::getCardIndex(group, id); }
    static void sortGroup(_CardGroup* group, int direction) { CardUtils::sortGroup(group, direction); }
    static int removeCardFromGroup(int id, _CardGroup& group) {
        return CardUtils::removeCardFromGroup(id, group);
    }
    static int removeCardsFromGroup(const _CardGroup& list, _CardGroup& group) {
        return CardUtils::removeCardsFromGroup(list, group);
    }
    static void printCardGroup(const _CardGroup& group);

    // --- melds and partitions ---
    // Some kind occurs at least n times (n below 1: the whole group).
    static bool hasNumOfKinds(const _CardGroup& group, int n);
    // Some suit holds n consecutive kinds (n below 1: the whole group).
    static bool hasStraight(const _CardGroup& group, int n);
    // The three-card melds of a hand: sets by kind, then runs by top kind and suit.
    static std::vector<_CardGroup> getUserAllCase(const _CardGroup& hand);
    // The ways the hand splits into up to three melds, best (fewest leftover
    // kinds) first. Partitions leaving an eaten card over are not listed.
    static std::vector<_AllPhom> getUserAllPhoms(const _CardGroup& hand, bool allowOneLeft);
    static _AllPhom getUserAllPhom(const _CardGroup& hand, bool allowOneLeft);
    static _CardGroup findCardsNotInPhom(const _CardGroup& hand, const _AllPhom& partition);
    // 1 when the card makes the meld one card longer and still a meld.
    static int checkSpendCard(int card, const _CardGroup& meld);
    // 1 when melds first..meldCount-1 may be laid down from the hand: each a
    // set or run of 3 to 10 of its cards with at most one eaten card, and no
    // eaten card kept back. Earlier melds were laid before and are not checked.
    static int checkHaPhom(const _CardGroup& hand, const _AllPhom& melds, int first);
    static int handleShowPhoms(_CardGroup& hand, _AllPhom& melds, int first);
    static void updateIsShow(const _CardGroup& hand, _AllPhom& melds);

    // --- display orders ---
    // One arrangement per partition with the most melds: melds first, then the rest.
    static std::vector<_CardGroup> autoSortCards(const _CardGroup& hand);
    // Near cards (pairs, same suit within two kinds) together, lone cards last.
    static _CardGroup getSortByCase(const _CardGroup& group);
    static void removeAndInsertCard(_CardGroup& group, int from, int to);
    static void swapCards(_CardGroup& group, int i, int j);
    static int checkCardDuplicate(const _CardGroup& a, const _CardGroup& b);
    static int isAllPhomDuplicate(const _AllPhom& a, const _AllPhom& b);

    // --- eating, drawing, throwing, sending ---
    // No eaten card, or every eaten card fits the best partition.
    static bool checkUserAllPhom(const _CardGroup& hand);
    static int countEatCards(const _CardGroup& group);
    static int checkEatCard(int card, const _CardGroup& hand, const _CardGroup& pile);
    static int handleEatCard(int card, _CardGroup& hand, _CardGroup& pile);
    static int handleGetCard(int card, _CardGroup& hand);
    static int checkThrowCard(int card, const _CardGroup& hand, const _CardGroup& group);
    static int handleThrowCard(int card, _CardGroup& hand, _CardGroup& target);
    static int handleSpendCard(int card, _CardGroup& hand, int meldIndex, _AllPhom& melds);

    // --- judging a hand ---
    static int checkUKhan(const _CardGroup& hand);
    static int checkUThuong(const _CardGroup& hand, bool allowOneLeft);
    static int getGroupScore(const _CardGroup& hand);

    // meldCount clamped to 0..3, so a record from a peer never indexes past melds[].
    static int countOfMelds(const _AllPhom& melds);
    // A partition with no melds: three empty melds encoded, meldCount 0.
    static _AllPhom emptyPhom();
};
