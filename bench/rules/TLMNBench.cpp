// Tiến lên getAutoGroups of a random 13-card hand in mode -1: the partition
// the referee recomputes after every throw while a bot plays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "TLMNRule.h"

static void BM_TLMNGetAutoGroupsMode(benchmark::State& state) {
    TLMNRule::initRule();
    std::mt19937 rng(12345);
    std::vector<int> deck(52);
    std::vector<_CardGroup> hands;
    for (int i = 0; i < 1024; ++i) {
        std::iota(deck.begin(), deck.end(), 0);
        std::shuffle(deck.begin(), deck.end(), rng);
        hands.push_back(CardUtils::makeGroup(std::vector<int>(deck.begin(), deck.begin() + 13)));
    }
    size_t next = 0;
    for (auto _ : state) {
        TLMNRule::SAutoTLMNData data =
            TLMNRule::getAutoGroups(hands[next], true, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(data);
        next = (next + 1) % hands.size();
    }
}
BENCHMARK(BM_TLMNGetAutoGroupsMode)->Arg(-1);
