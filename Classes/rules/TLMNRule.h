#pragma once
// Tiến lên rules: which combination a set of thrown cards forms, which
// combination may be thrown on which, the instant wins of a dealt hand, the
// searches for combinations inside a hand, the suggestions for picked cards
// and the partition of a whole hand into combinations and loose cards. The
// same functions run on the client and in the server.
//
// Kinds read "3" (kind 0) up to "A" (kind 11) and "2" (kind 12), the highest
// card. Suits break ties inside a kind, so a higher card is a higher id.
// Every operation takes and returns groups by value; a search that finds
// nothing returns a group of type -1 (its has-flag set) and no cards, and
// callers decide by the type alone.
#include <cstdint>
#include <string>
#include <vector>

#include "CardGroup.pb.h"
#include "CardUtils.h"

class TLMNRule {
  public:
    // Combination types kept in CardGroup.groupType.
    enum GroupType {
        TYPE_NONE = -1,
        TYPE_SINGLE = 0,
        TYPE_SINGLE_TWO = 1,
        TYPE_PAIR = 2,
        TYPE_PAIR_TWO = 3,
        TYPE_STRAIGHT = 4,
        TYPE_TRIPLE = 5,
        TYPE_THREE_PAIRS = 6,
        TYPE_FOUR_KIND = 7,
        TYPE_FOUR_PAIRS = 8,
        TYPE_FIVE_PAIRS = 9,
        TYPE_SIX_PAIRS = 10,
        TYPE_DRAGON = 11,
        TYPE_THREE_TRIPLES = 12,
        TYPE_FOUR_TWOS = 13,
    };
    static constexpr int kNumTypes = 14;
    static constexpr int kRuleWidth = 10;
    static constexpr int kNumFindRows = 3;
    static constexpr int kFindWidth = 8;
    static constexpr int kTwoKind = 12;       // the "2", never part of a straight or a run of pairs
    static constexpr int kMaxHandCards = 13;  // a dealt hand

    // The partition of one hand. Every card of the hand lies in exactly one
    // group or in loose; inside a partition every 2 stands alone (type 1),
    // except four 2s taken together as four of a kind when bombs are allowed.
    struct SAutoTLMNData {
        std::vector<_CardGroup> groups;     // never type 0; ordered by sortAutoGroup
        int32_t loose[kMaxHandCards] = {};  // single cards, highest first
        int32_t looseCount = 0;
        int32_t threePairsCount = 0;  // groups of type 6
        int32_t fourKindCount = 0;    // groups of type 7
        int32_t fourPairsCount = 0;   // groups of type 8
    };

    // groupRules[t] lists the table types on which type t may be thrown (-1 pads).
    // findTypes holds the greedy search orders of getAutoGroups and getBestGroupType.
    // Both stay zero until initRule; read-only afterwards.
    static int32_t groupRules[kNumTypes][kRuleWidth];
    static int32_t findTypes[kNumFindRows][kFindWidth];
    static bool hasInit;
    // Fills both tables; every call after the first returns at once.
    static void initRule();

    // --- card helpers (shared with every card game) ---
    static int8_t getCardId(int kind, int shape);
    static int getCardKind(int id) { return CardUtils::getCardKind(id); }
    static int getCardShape(int id) { return CardUtils::getCardShape(id); }
    static std::string getCardName(int id) { return CardUtils::getCardName(id, CardFamily::TienLen); }
    static int getCardIndex(const _CardGroup& group, int id) { return CardUtils::getCardIndex(group, id); }
    static void sortGroup(_CardGroup* group, int direction) { CardUtils::sortGroup(group, direction); }
    static int removeCardFromGroup(int id, _CardGroup& group) {
        return CardUtils::removeCardFromGroup(id, group);
    }
    // All or nothing: 1 and every card removed (one occurrence per listed
    // card), or 0 and `from` unchanged when any card is missing.
    static int removeCardsFromGroup(const _CardGroup& cards, _CardGroup& from);
    // Every card of `cards` lies in `in`.
    static bool checkHasGroup(const _CardGroup& cards, const _CardGroup& in);
    // The cards of a that are not in b, type -1.
    static _CardGroup findCardsNotInGroup(const _CardGroup& a, const _CardGroup& b);

    // --- combinations and comparison ---
    // The given cards sorted ascending with their type, or the empty result
    // when the search that classifies them does not take every card.
    static _CardGroup getGroupType(_CardGroup cards);
    // May `thrown` go on `table` (type -1: an empty table).
    static bool checkCanThrowGroup(_CardGroup thrown, _CardGroup table);
    // 1 when a beats b, -1 when b beats a, 0 when neither does.
    static int getGreaterGroupScore(_CardGroup a, _CardGroup b);
    // The instant win of a dealt hand (types 9 to 13), or the empty result.
    static _CardGroup checkU(_CardGroup hand);
    // n of a kind, from the highest kind holding at least n cards.
    static _CardGroup getNumOfKinds(_CardGroup cards, int n);
    // k consecutive pairs, from the highest run (2s count only for k = 1).
    static _CardGroup getNumOfPairs(_CardGroup cards, int k);
    // The highest straight of three or more kinds (a 2 never belongs to one).
    static _CardGroup getStraight(_CardGroup cards);
    // Six pairs of any kinds (a four of a kind counts twice).
    static _CardGroup get6Pair(_CardGroup hand);
    static _CardGroup getPair(int id1, int id2);
    static std::string getGroupName(int type);

    // --- searches inside a hand ---
    static _CardGroup getGroupWithType(_CardGroup hand, int type);
    static _CardGroup getBestGroupType(_CardGroup hand, int row, bool allowBombs);
    static _CardGroup getNumOfKindsWithCardId(_CardGroup hand, int card, int n);
    static _CardGroup getNumOfPairsWithCardId(_CardGroup hand, int card, int k);
    // n cards exactly, or open-ended (cut below pairs) when n is negative.
    static _CardGroup getStraightWithCardId(_CardGroup hand, int card, int n, bool stopAtPairs);
    // A combination holding the card that may be thrown on the table.
    static _CardGroup getGreaterGroup(_CardGroup hand, _CardGroup table, int card);
    // The suggestion for two picked cards (card2 negative: one picked card).
    static _CardGroup getBestGroupTypeWithCardId(_CardGroup hand, int card1, int card2);

    // --- partitions ---
    // mode 0 takes straights early, mode 1 pairs and triples first, mode -1
    // refines both and keeps the better one; any other mode gives nothing.
    // The answer depends only on the set of cards and the two options, so a
    // hand partitioned lately on this thread is answered from a small cache.
    static SAutoTLMNData getAutoGroups(_CardGroup hand, bool allowBombs, int mode);
    // The same partition, always worked out afresh.
    static SAutoTLMNData computeAutoGroups(_CardGroup hand, bool allowBombs, int mode);
    static void sortAutoGroup(SAutoTLMNData& data);
    static _CardGroup getAutoGroupWithCardId(SAutoTLMNData& data, int card, int reserved);
    // The hand reordered for display; only the card ids move, flags stay.
    static _CardGroup autoSortCards(_CardGroup hand, int mode);
    static void printAutoGroup(SAutoTLMNData data);

  private:
    // The "nothing found" group: no cards, type -1 with its has-flag set.
    static _CardGroup emptyResult();
    // Kind of a real card (ids 0..51), -1 for any other id.
    static int kindOf(int id) { return CardUtils::isValidCard(id) ? id / 4 : -1; }
    static void countKinds(const _CardGroup& cards, int counts[13]);
    static void setType(_CardGroup& group, int type);
    // The highest id of a group, -1 when it has none.
    static int topCard(const _CardGroup& group);
    // After a search: sort ascending, then swap the top card for the highest
    // card of its kind still left in the working copy.
    static void raiseTopCard(_CardGroup& result, const _CardGroup& working);
    // Moves the lowest card of the kind from `working` to `result`.
    static bool takeLowest(_CardGroup& working, _CardGroup& result, int kind);
    static bool ruleAllows(int thrownType, int tableType);
    // The type of n cards of one kind, and of a run of that many pairs.
    static int kindsType(int n);
    static int pairsType(int pairs, bool twos);

    // Searches that start from a given card: the hand must hold the card.
    // Counts the hand's kinds, copies the hand without the card into
    // `working` and starts `result` with the card.
    static bool beginWithCard(const _CardGroup& hand, int card, int counts[13], _CardGroup& working,
                              _CardGroup& result);
    static void finishWithCard(_CardGroup& result, const _CardGroup& working, int card, int type);
    // Both picked cards of one kind (card2 negative: one picked card).
    static _CardGroup suggestSameKind(const _CardGroup& hand, int card1, int card2);

    // Partitions.
    static SAutoTLMNData greedyPartition(const _CardGroup& sortedHand, int row, bool allowBombs);
    // The same for a hand of distinct real cards given as the suits held in
    // each kind (bit s of suits[k]: the card k * 4 + s); suitsOf fills them and
    // is false for any other hand.
    static bool suitsOf(const _CardGroup& hand, uint8_t suits[13]);
    static SAutoTLMNData greedyPartitionOfSuits(const uint8_t suits[13], int row, bool allowBombs);
    static void noteKind(const uint8_t suits[13], int kind, uint16_t atLeast[5]);
    static bool searchSuits(const uint8_t suits[13], const uint16_t atLeast[5], int type, _CardGroup& out);
    static void borrowFromStraights(SAutoTLMNData& data);
    static void completePairsFromStraights(SAutoTLMNData& data);
    static void stretchPairsIntoStraights(SAutoTLMNData& data);
    static _CardGroup looseAsGroup(const SAutoTLMNData& data);
    static void setLoose(SAutoTLMNData& data, _CardGroup cards);
};
