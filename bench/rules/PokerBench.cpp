// Best hand of 5, 6 and 7 random cards: two hole cards and three, four or five
// public cards, the call a hold'em showdown, a bot's decision and the client's
// best-hand highlight make at the flop, the turn and the river.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "PokerRule.h"

namespace {

struct Deal {
    _CardGroup hand;
    _CardGroup board;
};

std::vector<Deal> seededDeals(size_t count, int boardCards) {
    std::mt19937 rng(7);
    std::vector<int> deck(52);
    for (int id = 0; id < 52; ++id) deck[id] = id;
    std::vector<Deal> deals;
    for (size_t i = 0; i < count; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        deals.push_back(
            {CardUtils::makeGroup({deck[0], deck[1]}),
             CardUtils::makeGroup(std::vector<int>(deck.begin() + 2, deck.begin() + 2 + boardCards))});
    }
    return deals;
}

void bestHandOfRandomCards(benchmark::State& state, int boardCards) {
    for (int run = 0; run < PokerRule::kInitRuleRunsAtStartUp; ++run) PokerRule::initRule();
    std::vector<Deal> deals = seededDeals(4096, boardCards);
    size_t i = 0;
    for (auto _ : state) {
        Deal& deal = deals[i++ & 4095];
        _CardGroup best = PokerRule::findBestGroup(deal.hand, deal.board);
        benchmark::DoNotOptimize(best);
    }
}

void BM_PokerBestHandOfSevenRandomCards(benchmark::State& state) {
    bestHandOfRandomCards(state, 5);
}
BENCHMARK(BM_PokerBestHandOfSevenRandomCards);

void BM_PokerBestHandOfSixRandomCards(benchmark::State& state) {
    bestHandOfRandomCards(state, 4);
}
BENCHMARK(BM_PokerBestHandOfSixRandomCards);

void BM_PokerBestHandOfFiveRandomCards(benchmark::State& state) {
    bestHandOfRandomCards(state, 3);
}
BENCHMARK(BM_PokerBestHandOfFiveRandomCards);

// A hold'em showdown between two players: both seven-card groups evaluated and
// compared, as the referee ranks the players still in the hand.
void BM_PokerCompareTwoSevenCardHands(benchmark::State& state) {
    for (int run = 0; run < PokerRule::kInitRuleRunsAtStartUp; ++run) PokerRule::initRule();
    std::vector<Deal> deals = seededDeals(4096, 5);
    std::vector<_CardGroup> sevens;
    for (const Deal& deal : deals) sevens.push_back(PokerRule::combineGroup(deal.hand, deal.board));
    size_t i = 0;
    for (auto _ : state) {
        _CardGroup a = sevens[i & 4095];
        _CardGroup b = sevens[(i + 1) & 4095];
        ++i;
        benchmark::DoNotOptimize(PokerRule::compare2GroupPokerUS(&a, &b, false));
    }
}
BENCHMARK(BM_PokerCompareTwoSevenCardHands);

}  // namespace
