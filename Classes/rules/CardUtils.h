#pragma once
// Card ids and card groups shared by every card game.
//
// A card id is kind * 4 + shape, kinds 0..12 and shapes (suits) 0..3 in the
// order spades, clubs, diamonds, hearts. Kind 0 is the lowest card of the
// game at hand, so one id names a different face in each game family.
// -1 is a face-down card, -2 a face-down card with the golden back.
#include "CardGroup.pb.h"

#include <string>
#include <vector>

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
};
