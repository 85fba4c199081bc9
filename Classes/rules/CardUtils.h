#pragma once
// Card ids and card groups shared by every card game.
//
// A card id is kind * 4 + shape, kinds 0..12 and shapes (suits) 0..3 in the
// order spades, clubs, diamonds, hearts. Kind 0 is the lowest card of the
// game at hand, so one id names a different face in each game family.
// -1 is a face-down card, -2 a face-down card with the golden back.
#include <string>
#include <vector>

#include "CardGroup.pb.h"

// Which game family's kind names to use when printing a card.
enum class CardFamily { Poker, TienLen, TaLa };

class CardUtils {
  public:
    static constexpr int kMaxCards = 20;  // capacity of CardGroup.cards / cardFlags

    static int getCardId(const int& kind, const int& shape) { return kind * 4 + shape; }
    static int getCardKind(const int& id) { return (id >= -3 && id <= 51) ? id / 4 : 0; }
    static int getCardShape(const int& id) { return id < 0 ? 0 : id % 4; }
    static bool isValidCard(int id) { return id >= 0 && id <= 51; }

    // Number of valid cards in a group, clamped to the record's capacity, so a
    // group decoded from a peer can never make us read past its arrays.
    static int countOf(const _CardGroup& group);

    // An empty group (no cards, no combination type).
    static _CardGroup emptyGroup();
    // A group holding the given cards with zero flags and element counts set.
    static _CardGroup makeGroup(const std::vector<int>& cards);
    // Appends one card with its flag; refused (false) when the group is full.
    static bool addCard(_CardGroup& group, int id, int flag = 0);
    // Sets the element counts of cards and cardFlags to cardCount.
    static void syncCounts(_CardGroup& group);

    static int getCardIndex(const _CardGroup& group, int id);
    // Exchange sort by id: +1 descending, -1 ascending, other values do nothing.
    // Flags move with their cards.
    static void sortGroup(_CardGroup* group, int direction);
    static int removeCardFromGroup(int id, _CardGroup& group);
    // Removes each listed card's first occurrence; returns 1.
    static int removeCardsFromGroup(const _CardGroup& list, _CardGroup& group);

    static std::string getCardName(int id) { return getCardName(id, CardFamily::Poker); }
    static std::string getCardName(int id, CardFamily family);
    // The names of a group's cards, each followed by one blank.
    static std::string groupToString(const _CardGroup& group, CardFamily family);

    // ---- Pattern search: poker and Mậu binh hands as declarative patterns ----

    // Steps and bounds use this value for "any kind" / "any shape" / "no bound".
    static constexpr int kAny = 20;
    static constexpr int kMaxSteps = 5;

    // One step: the next taken card differs from the previous taken card by
    // exactly kindDelta in kind and shapeDelta in shape (above 12 / above 3
    // means any), and the step matches `repeat` further cards before the next
    // step applies. A step with both deltas "any" is a free step.
    struct sGroupStep {
        int shapeDelta;
        int kindDelta;
        int repeat;
    };

    struct sGroupAttribute {
        sGroupStep steps[kMaxSteps];
        int numSteps;   // steps in use, 1..5
        int stopCount;  // with an early stop, succeed as soon as this many are taken
        int needCount;  // at the end of a scan, succeed with at least this many
        int minId;      // only ids minId..maxId may be taken (-1 / 52: no bound)
        int maxId;
        int resultType;  // groupType written by a successful search
    };

    // Takes from `hand` (sorted by id, highest first) the cards that fit the
    // pattern, in the order they compare. On success `out` holds them (flags 0,
    // element counts set, groupType = resultType); on failure it is empty with
    // groupType -1. `hand` and `out` may be the same record.
    static bool findGroupWithAttribute(sGroupAttribute& pattern, _CardGroup& hand, _CardGroup& out,
                                       bool stopEarly);

    // Tries table[last] down to table[first] on the sorted hand; the first
    // pattern that fits gives the result, typed with its index. None: empty, -1.
    // PokerRule::gDef on at most seven distinct cards, stopping early, is
    // answered from kind counts and suit masks instead, with the same result.
    static _CardGroup findBestGroup(_CardGroup hand, sGroupAttribute* table, int first, int last,
                                    bool stopEarly);
};
