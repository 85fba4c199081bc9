// One complete hold'em game and one complete Hong Kong stud game of three bots,
// from the deal through every betting round and the showdown to the end of the
// game.
#include "BotTable.h"
#include "CGameConfig.h"

namespace {

void BM_PokerBotGame(benchmark::State& state, int kind) {
    BotTable table(kind, 3);
    playBotGames(state, table, 400);
}
BENCHMARK_CAPTURE(BM_PokerBotGame, Holdem, kGamePokerUS)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PokerBotGame, HongKongStud, kGamePokerHK)->Unit(benchmark::kMicrosecond);

}  // namespace
