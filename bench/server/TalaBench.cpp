// Tá lả bots: one bot's decision (eat or draw, the card to throw, what to
// send, which melds to lay) over many positions taken from real bot games,
// with its median and 99th percentile; and one complete game of four bots from
// the deal to the end of the game.
#include <algorithm>
#include <vector>

#include "BotTable.h"
#include "TalaRule.h"
#include "logic/CGameLogicTala.h"

namespace {

using Tala = SERVER::CGameLogicTala;

// A Tá lả room of four bots.
struct TalaTable : BotTable {
    TalaTable() : BotTable(kGameTala, 0, [] { return new Tala(); }) {}
    Tala* tala() const { return static_cast<Tala*>(referee()); }
};

struct Position {
    TaLaData table;
    int chair;
};

// Every position where a bot is about to decide, from a few hundred bot games.
std::vector<Position> collectPositions(TalaTable& t, int games) {
    std::vector<Position> out;
    for (int g = 0; g < games; ++g) {
        int lastChair = -1, lastPhase = -1;
        t.playGame(2000, [&] {
            const TaLaData& table = t.tala()->getTableState();
            if (table.phase < Tala::kPhaseGetCard ||
                (table.turnChair == lastChair && table.phase == lastPhase))
                return;
            lastChair = table.turnChair;
            lastPhase = table.phase;
            out.push_back(Position{table, table.turnChair});
        });
    }
    return out;
}

// The choice the bot makes in the position's phase.
int decide(Tala* tala, int chair, int phase) {
    switch (phase) {
        case Tala::kPhaseGetCard: {
            int card = -1;
            return tala->chooseEatSource(chair, card);
        }
        case Tala::kPhaseThrow:
            return tala->getCanThrowCardId(chair, tala->getThrowLevel(chair));
        case Tala::kPhaseSpend:
            return static_cast<int>(tala->getSpendAbles(tala->getTableState().hands[chair]).size());
        default:
            return TalaRule::getUserAllPhom(tala->getTableState().hands[chair], false).meldCount;
    }
}

void BM_TalaBotMove(benchmark::State& state) {
    TalaTable t;
    if (!t.room) {
        state.SkipWithError("no Tá lả room");
        return;
    }
    std::vector<Position> positions = collectPositions(t, 200);
    // A throw position whose hand is all in melds would end the game instead of throwing.
    positions.erase(std::remove_if(positions.begin(), positions.end(),
                                   [](const Position& p) {
                                       const _CardGroup& hand = p.table.hands[p.chair];
                                       return p.table.phase == Tala::kPhaseThrow &&
                                              TalaRule::checkUThuong(hand, false);
                                   }),
                    positions.end());
    // The decisions read the seats of a running game.
    t.keepBotsPlaying();
    t.tala()->startGame();
    const Position* p = nullptr;
    timeBotMoves(
        state, positions.size(),
        [&](size_t i) {
            p = &positions[i];
            t.tala()->getTableState() = p->table;
        },
        [&] { return decide(t.tala(), p->chair, p->table.phase); });
}
BENCHMARK(BM_TalaBotMove)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TalaBotGame(benchmark::State& state) {
    TalaTable t;
    playBotGames(state, t, 2000);
}
BENCHMARK(BM_TalaBotGame)->Unit(benchmark::kMicrosecond);

}  // namespace
