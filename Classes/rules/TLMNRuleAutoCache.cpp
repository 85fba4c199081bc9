// The partitions getAutoGroups worked out lately. The referee partitions a
// bot's hand after each of its throws and again when its turn comes, from the
// same cards, and pays the hands left at the end from the same partition.
//
// The partition of a hand depends on its set of cards and on the two options
// only: the hand is sorted before anything looks at it, and the partition
// holds bare ids, no flags. For a hand of distinct real cards that set is a
// 52-bit mask, and the mask with the options is the whole key. Hands with
// repeated or unknown ids, and calls before initRule (the search orders are
// still empty then), are worked out every time.
#include "TLMNRule.h"

namespace {

constexpr int kSlotBits = 7;
constexpr int kSlots = 1 << kSlotBits;

struct AutoGroupsCache {
    uint64_t keys[kSlots] = {};  // 0: an empty slot (every key has its top bit set)
    TLMNRule::SAutoTLMNData partitions[kSlots];
};

// One per thread, so no thread ever sees another's entries.
thread_local AutoGroupsCache cache;

}  // namespace

TLMNRule::SAutoTLMNData TLMNRule::getAutoGroups(_CardGroup hand, bool allowBombs, int mode) {
    uint8_t suits[13];
    if (!hasInit || mode < -1 || mode > 1 || hand.cardCount < 0 || hand.cardCount > kMaxHandCards ||
        !suitsOf(hand, suits)) {
        return computeAutoGroups(hand, allowBombs, mode);
    }
    uint64_t key = uint64_t{1} << 63 | uint64_t{allowBombs} << 54 | static_cast<uint64_t>(mode + 1) << 52;
    for (int k = 0; k < 13; ++k) key |= static_cast<uint64_t>(suits[k]) << (4 * k);
    // Direct-mapped: a slot holds the latest of the keys that hash to it.
    const int slot = static_cast<int>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    if (cache.keys[slot] == key) return cache.partitions[slot];
    SAutoTLMNData data = computeAutoGroups(hand, allowBombs, mode);
    cache.keys[slot] = key;
    cache.partitions[slot] = data;
    return data;
}
