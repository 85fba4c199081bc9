#pragma once
// Poker and Mậu binh rules: hand types found by the pattern search, hand
// comparison for hold'em, Hong Kong stud and Mậu binh rows, and the hold'em
// bots' hand strength.
//
// Hand types are the index of the matching pattern: 0 high card .. 9 royal
// flush, -1 for no cards; Mậu binh adds 10..13 for its special hands. The ace
// ranks only high in the search; Mậu binh adds the A-2-3-4-5 straight itself.
#include <string>

#include "CardUtils.h"

// A poker bot's betting profile, drawn when the bot sits down.
struct sAutoParam {
    int p0, p1, p2, p3, p4, p5, p6;
};

class PokerRule {
  public:
    enum HandType {
        TYPE_NONE = -1,
        TYPE_HIGH_CARD = 0,
        TYPE_PAIR = 1,
        TYPE_TWO_PAIR = 2,
        TYPE_THREE_OF_A_KIND = 3,
        TYPE_STRAIGHT = 4,
        TYPE_FLUSH = 5,
        TYPE_FULL_HOUSE = 6,
        TYPE_FOUR_OF_A_KIND = 7,
        TYPE_STRAIGHT_FLUSH = 8,
        TYPE_ROYAL_FLUSH = 9,
        // Mậu binh whole-hand specials
        TYPE_THREE_STRAIGHTS = 10,
        TYPE_THREE_FLUSHES = 11,
        TYPE_SIX_PAIRS = 12,
        TYPE_DRAGON = 13,
    };
    static constexpr int kNumPokerTypes = 10;
    static constexpr int kNumBinhTypes = 14;
    static constexpr int kNumRounds = 4;  // betting rounds: 0, 3, 4 and 5 public cards
    static constexpr int kNumChances = 12;

    // Poker patterns (index = hand type) and Mậu binh patterns. Empty until
    // initRule; read-only afterwards.
    static CardUtils::sGroupAttribute gDef[kNumPokerTypes];
    static CardUtils::sGroupAttribute bDef[kNumBinhTypes];

    // Share of seven-card hands whose best type is at most the index.
    static const float POKER_PSUM[kNumPokerTypes];
    // Chances to improve or complete a draw before the showdown, by betting
    // round. Halved in place by every initRule run.
    static float POKER_CHANCE[kNumRounds][kNumChances];

    // initRule runs once when the application has finished launching and once
    // more when the local server starts. It has no once-guard: the patterns are
    // written twice with the same values, and the odds table is halved on each
    // run, so the bots read a quarter of the stored chances.
    static constexpr int kInitRuleRunsAtStartUp = 2;
    static void initRule();

    // ---- Card helpers (poker names) ----
    static int getCardId(int kind, int shape) { return CardUtils::getCardId(kind, shape); }
    static int getCardKind(int id) { return CardUtils::getCardKind(id); }
    static int getCardShape(int id) { return CardUtils::getCardShape(id); }
    static int getCardIndex(const _CardGroup& group, int id) { return CardUtils::getCardIndex(group, id); }
    // Sorts by id, highest first; the flags stay at their positions.
    static void sortGroup(_CardGroup* group);
    static int removeCardFromGroup(int id, _CardGroup& group) {
        return CardUtils::removeCardFromGroup(id, group);
    }
    // Removes each listed card's first occurrence; returns how many were removed.
    static int removeCardsFromGroup(const _CardGroup& list, _CardGroup& group);
    // The poker names of the cards, each followed by one blank.
    static std::string cardGroupToString(const _CardGroup& group);
    static void printCardGroup(const _CardGroup& group);

    // ---- Hand types and comparison ----

    // Sorts the group highest first, replaces it by its best five cards
    // (combination first, then kickers) and returns its type.
    static int findGroupType(_CardGroup& group);
    // The best poker hand of hand (1 to 5 cards) and board together; any other
    // hand size gives the hand with no cards and type -1.
    static _CardGroup findBestGroup(_CardGroup& hand, _CardGroup& board);
    // A Hong Kong stud hand evaluated from all its cards, or only from the face-up
    // (flagged) ones.
    static _CardGroup getGroupTypePokerHK(const _CardGroup* hand, bool faceUpOnly);
    // The type of the face-up cards alone; the hand is not changed.
    static int checkGroupTypePokerHK(_CardGroup* hand);

    // 1 when a beats b, -1 when b beats a, 0 for a tie. Unless typesKnown, both
    // groups are first replaced by their evaluated best five cards.
    static int compare2GroupPokerUS(_CardGroup* a, _CardGroup* b, bool typesKnown);
    static int compare2GroupPokerHK(_CardGroup* a, _CardGroup* b, bool typesKnown);
    static int compare2GroupBinh(_CardGroup* a, _CardGroup* b, bool typesKnown);
    // The Hong Kong comparison without the card-count step.
    static int compare2GroupPokerHKTest(_CardGroup* a, _CardGroup* b, bool typesKnown);

    // Hand-name text keys, by hand type; "" where a type has no name.
    enum class GroupKeys { PokerUS, PokerHK, BinhRow, BinhCompared };
    static const char* getGroupTypeKey(int type, GroupKeys keys);

    // Kept for completeness; nothing in the games calls these.
    struct sScorePokerHK {
        int score[3];
    };
    static sScorePokerHK getScorePokerHK(const _CardGroup* hand);
    static int winRank(const _CardGroup& group);
    // Count-based detectors over the valid cards (ids 0..51); the ace counts high only.
    static bool hasNumOfKinds(const _CardGroup& group, int n);
    static bool hasPair(const _CardGroup& group) { return hasNumOfKinds(group, 2); }
    static bool has2Pairs(const _CardGroup& group);
    static bool hasThreeOfKinds(const _CardGroup& group) { return hasNumOfKinds(group, 3); }
    static bool hasFourOfKinds(const _CardGroup& group) { return hasNumOfKinds(group, 4); }
    static bool hasStraight(const _CardGroup& group);
    static bool hasFlush(const _CardGroup& group);
    static bool hasFullHouse(const _CardGroup& group);
    static bool hasStraightFlush(const _CardGroup& group);
    static bool hasRoyalFlush(const _CardGroup& group);
    // The cards of the highest kind that occurs at least n times, in group order.
    static _CardGroup makeNumOfKindGroup(const _CardGroup& group, int n);

    // ---- Bot hand strength ----

    // Strength of the hole cards given the public cards at a betting round
    // (0..3), near 0 hopeless and 1 unbeatable; boardDanger tells whether the
    // public cards themselves threaten.
    static double getHandStrength(_CardGroup hand, _CardGroup board, int round, bool& boardDanger);
    // Strength of a set of cards taken alone (flag 0: own card, 1: public card).
    static double getGroupStrength(_CardGroup group, int round);
    static sAutoParam createAutoParam(int level);
    // On a group sorted highest first: 0 none, 1 four consecutive kinds, 2 four
    // kinds within five with one missing, each needing an own (flag 0) card.
    static int hasSemiStraight(_CardGroup group);
    // Whether, walking the sorted group, a suit reaches four cards while one of
    // them is an own card (a flush draw).
    static bool hasSemiFlush(_CardGroup group);
    // hasSemiStraight of the cards of the first suit that reaches four cards.
    static int hasSemiStraightFlush(_CardGroup group);
    // a's cards and flags followed by b's, up to the record's capacity.
    static _CardGroup combineGroup(const _CardGroup& a, const _CardGroup& b);
    // For an evaluated pair: its kind / 12; for two pair: the higher kind of a
    // pair holding an own card / 12; 0 otherwise.
    static double getPairEffectRatio(const _CardGroup& evaluated);
    static int getMax(int a, int b) { return a > b ? a : b; }

  private:
    // The group sorted highest first and searched with gDef types first..last,
    // stopping at five cards.
    static _CardGroup bestOf(_CardGroup group, int first, int last);
    static int compareHK(_CardGroup* a, _CardGroup* b, bool typesKnown, bool countFirst);
};
