// Tiến lên bots: one bot's move (the analysis of its hand, its choice and the
// referee's handling of it) over many positions taken from bot games, with its
// median and 99th percentile; and one complete game of bots only for each
// kind (four seats by cards left, two seats, four seats by rank).
#include <vector>

#include "BotTable.h"
#include "logic/GameLogicTLMN.h"

namespace {

// The referee with the part of its state that one move changes, saved and put back.
class BenchTLMN : public SERVER::GameLogicTLMN {
  public:
    struct Position {
        TLMNData data;
        TLMNRule::SAutoTLMNData parts[kMaxSeats];
        bool twos;
        int32_t stake, chopped;
        bool chain;
    };
    Position save() const {
        Position p{gameData, {}, twosOutstanding, chopStake, choppedChair, chopChain};
        for (int c = 0; c < kMaxSeats; ++c) p.parts[c] = autoData[c];
        return p;
    }
    void restore(const Position& p) {
        gameData = p.data;
        for (int c = 0; c < kMaxSeats; ++c) autoData[c] = p.parts[c];
        twosOutstanding = p.twos;
        chopStake = p.stake;
        choppedChair = p.chopped;
        chopChain = p.chain;
        turnUsed = false;
    }
    // The bot holding the turn is about to act.
    bool botToMove() const {
        return gameData.state == kStatePlaying && !turnUsed && validChair(gameData.turnChair) &&
               isBot[gameData.turnChair] && delay.step == kStepThrowCard && delay.seconds == 1;
    }
    int move() {
        const int t = gameData.turnChair;
        const bool opening = t == gameData.firstChair && gameData.firstCard >= 0;
        return autoThrowCard(t, opening ? gameData.firstCard : -1);
    }
};

// A room of bots only of one Tiến lên kind.
struct TLMNTable : BotTable {
    explicit TLMNTable(int kind) : BotTable(kind, 0, [] { return new BenchTLMN(); }) {}
    BenchTLMN* tlmn() const { return static_cast<BenchTLMN*>(referee()); }
};

void BM_TLMNBotMove(benchmark::State& state, int kind) {
    TLMNTable t(kind);
    if (!t.room) {
        state.SkipWithError("no Tiến lên room");
        return;
    }
    std::vector<BenchTLMN::Position> positions;
    for (int g = 0; g < 100; ++g)
        t.playGame(3000, [&] {
            if (t.tlmn()->botToMove()) positions.push_back(t.tlmn()->save());
        });
    // The moves read the seats of a running game.
    t.keepBotsPlaying();
    t.tlmn()->startGame();
    timeBotMoves(
        state, positions.size(), [&](size_t i) { t.tlmn()->restore(positions[i]); },
        [&] { return t.tlmn()->move(); });
}
BENCHMARK_CAPTURE(BM_TLMNBotMove, FourSeats, kGameTLMN)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TLMNBotMove, ByRank, kGameTLMNRank)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TLMNBotGame(benchmark::State& state, int kind) {
    TLMNTable t(kind);
    playBotGames(state, t, 3000);
}
BENCHMARK_CAPTURE(BM_TLMNBotGame, FourSeats, kGameTLMN)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TLMNBotGame, TwoSeats, kGameTLMNSolo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TLMNBotGame, ByRank, kGameTLMNRank)->Unit(benchmark::kMicrosecond);

}  // namespace
