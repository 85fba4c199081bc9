// Best hand of 7 random cards: two hole cards and five public cards, the call a
// hold'em showdown, a bot's decision and the client's best-hand highlight make.
#include "PokerRule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Deal {
    _CardGroup hand;
    _CardGroup board;
};

std::vector<Deal> seededDeals(size_t count) {
    std::mt19937 rng(7);
    std::vector<int> deck(52);
    for (int id = 0; id < 52; ++id) deck[id] = id;
    std::vector<Deal> deals;
    for (size_t i = 0; i < count; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        deals.push_back({CardUtils::makeGroup({deck[0], deck[1]}),
                         CardUtils::makeGroup({deck[2], deck[3], deck[4], deck[5], deck[6]})});
    }
    return deals;
}

void BM_PokerBestHandOfSevenRandomCards(benchmark::State& state) {
    for (int run = 0; run < PokerRule::kInitRuleRunsAtStartUp; ++run) PokerRule::initRule();
    std::vector<Deal> deals = seededDeals(4096);
    size_t i = 0;
    for (auto _ : state) {
        Deal& deal = deals[i++ & 4095];
        _CardGroup best = PokerRule::findBestGroup(deal.hand, deal.board);
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_PokerBestHandOfSevenRandomCards);

}  // namespace
