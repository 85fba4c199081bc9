#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "TalaRule.h"

namespace {

// Seeded random hands of 9 or 10 cards; every third one holds an eaten card.
std::vector<_CardGroup> randomHands(int count) {
    std::mt19937 rng(0x7a1a);
    std::vector<int> deck(52);
    std::vector<_CardGroup> hands;
    for (int h = 0; h < count; ++h) {
        for (int i = 0; i < 52; ++i) deck[i] = i;
        std::shuffle(deck.begin(), deck.end(), rng);
        int size = 9 + h % 2;
        _CardGroup hand = CardUtils::makeGroup(std::vector<int>(deck.begin(), deck.begin() + size));
        if (h % 3 == 0) hand.cardFlags[rng() % size] = 1;
        hands.push_back(hand);
    }
    return hands;
}

void BM_TalaPartitions(benchmark::State& state) {
    const std::vector<_CardGroup> hands = randomHands(512);
    size_t next = 0;
    for (auto _ : state) {
        std::vector<_AllPhom> parts = TalaRule::getUserAllPhoms(hands[next], false);
        benchmark::DoNotOptimize(parts.data());
        next = (next + 1) % hands.size();
    }
}

}  // namespace

// Tá lả partitions of a random 9 to 10-card hand.
BENCHMARK(BM_TalaPartitions);
