/*
 * Builds, edits, sorts and prints card groups, whose ids and flags sit in parallel arrays and must
 * move together. Loops take their bound from countOf, so a cardCount outside 0..20 never becomes
 * an array index. cardCount is the working length, and syncCounts copies it to the element counts
 * that nanopb encodes by, so a changed cardCount has to be synced before the group is encoded.
 */
#include "CardUtils.h"

#include <algorithm>

namespace {

const char* const kSuitLetters[4] = {"b", "t", "r", "c"};

const char* const kPokerKinds[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
const char* const kTienLenKinds[13] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"};
const char* const kTaLaKinds[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

}  // namespace

int CardUtils::countOf(const _CardGroup& group) {
    return std::clamp<int>(group.cardCount, 0, kMaxCards);
}

_CardGroup CardUtils::emptyGroup() {
    _CardGroup g = CardGroup_init_default;
    return g;
}

_CardGroup CardUtils::makeGroup(const std::vector<int>& cards) {
    _CardGroup g = emptyGroup();
    // The result of addCard is ignored, so ids beyond the twentieth are dropped silently.
    for (int id : cards) addCard(g, id, 0);
    return g;
}

bool CardUtils::addCard(_CardGroup& group, int id, int flag) {
    int n = countOf(group);
    if (n >= kMaxCards) return false;
    group.cards[n] = id;
    group.cardFlags[n] = static_cast<uint8_t>(flag);
    group.cardCount = n + 1;
    syncCounts(group);
    return true;
}

void CardUtils::syncCounts(_CardGroup& group) {
    group.cardCount = countOf(group);
    group.cards_count = static_cast<pb_size_t>(group.cardCount);
    group.cardFlags_count = static_cast<pb_size_t>(group.cardCount);
}

int CardUtils::getCardIndex(const _CardGroup& group, int id) {
    int n = countOf(group);
    for (int i = 0; i < n; ++i)
        if (group.cards[i] == id) return i;
    return -1;
}

void CardUtils::sortGroup(_CardGroup* group, int direction) {
    if (!group || (direction != 1 && direction != -1)) return;
    int n = countOf(*group);
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Multiplying by -1 reverses the order, so one comparison serves both directions.
            if (direction * group->cards[i] < direction * group->cards[j]) {
                std::swap(group->cards[i], group->cards[j]);
                std::swap(group->cardFlags[i], group->cardFlags[j]);
            }
        }
    }
}

int CardUtils::removeCardFromGroup(int id, _CardGroup& group) {
    int n = countOf(group);
    int at = getCardIndex(group, id);
    if (at < 0) return 0;
    for (int i = at; i + 1 < n; ++i) {
        group.cards[i] = group.cards[i + 1];
        group.cardFlags[i] = group.cardFlags[i + 1];
    }
    // Only cardCount shrinks here; removeCardsFromGroup syncs the element counts once, after its
    // loop.
    group.cardCount = n - 1;
    return 1;
}

int CardUtils::removeCardsFromGroup(const _CardGroup& list, _CardGroup& group) {
    int n = countOf(list);
    // A listed id that the group lacks is skipped, and an id listed twice removes two copies.
    for (int i = 0; i < n; ++i) removeCardFromGroup(list.cards[i], group);
    syncCounts(group);
    return 1;
}

std::string CardUtils::getCardName(int id, CardFamily family) {
    const char* const* kinds = family == CardFamily::TienLen ? kTienLenKinds
                               : family == CardFamily::TaLa  ? kTaLaKinds
                                                             : kPokerKinds;
    // Id 50 is kind 12, shape 2: "Ar" in poker, "2r" in TienLen, "Kr" in TaLa. Negative ids down
    // to -3 print as kind 0 with "b".
    return std::string(kinds[getCardKind(id)]) + kSuitLetters[getCardShape(id)];
}

std::string CardUtils::groupToString(const _CardGroup& group, CardFamily family) {
    std::string s;
    int n = countOf(group);
    for (int i = 0; i < n; ++i) s += getCardName(group.cards[i], family) + " ";
    return s;
}
