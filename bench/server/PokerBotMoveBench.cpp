// Poker bots: one bot's decision (its action and amount) for hold'em and for
// Hong Kong stud, with its median and 99th percentile, over the positions
// where a bot is about to act in fifty to a hundred games of bots. The decision
// reads state the referees keep to themselves (the public cards, the sure
// winner, the cards dealt so far), so a position is not saved and put back:
// the games are played on, and each bot's decision is timed on the live
// table the tick before the bot acts, then its traces are undone.
#include "BotTable.h"
#include "CGameConfig.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"

namespace {

using SERVER::PokerTable;

// The referee with what one decision changes, saved and put back.
template <typename Referee>
class BenchPoker : public Referee {
  public:
    struct Traces {
        int32_t raises, chatCountdown, chatChair, chatKind;
    };
    Traces save() const {
        return {this->raiseCount, this->autoChatCountdown, this->autoChatChair, this->autoChatKind};
    }
    void restore(const Traces& t) {
        this->raiseCount = t.raises;
        this->autoChatCountdown = t.chatCountdown;
        this->autoChatChair = t.chatChair;
        this->autoChatKind = t.chatKind;
    }
    // The bot holding the turn acts on the next tick.
    bool botToMove() const {
        return this->getState() == PokerTable::kStateWaitTurn && this->isBotChair(this->getTurnChair()) &&
               this->getDelayStep() == PokerTable::kStepTimeOut && this->getDelaySeconds() == 1;
    }
};

using BenchHoldem = BenchPoker<SERVER::GameLogicPokerUS>;
using BenchStud = BenchPoker<SERVER::GameLogicPokerHK>;

int64_t decide(BenchHoldem* p) {
    return p->doEnemyBetTurn(p->getTurnChair());
}
int64_t decide(BenchStud* p) {
    return p->getAutobotBetMoney(p->getTurnChair());
}

constexpr int kGameSeconds = 400;

// A room of bots only of one poker kind, its games played on from one bot's decision to the next.
template <typename Bench>
struct PokerBots : BotTable {
    explicit PokerBots(int kind) : BotTable(kind, 0, [] { return new Bench(); }) {}
    Bench* poker() const { return static_cast<Bench*>(referee()); }

    // Undoes the last timed decision and plays on, starting games as they end, to the next
    // position where a bot is about to act.
    void nextPosition() {
        if (timed) poker()->restore(traces);
        for (;;) {
            if (room->getRoomState() != SERVER::kRoomPlaying || seconds >= kGameSeconds) {
                keepBotsPlaying();
                referee()->startGame();
                seconds = 0;
                ++games;
            }
            room->update(1.0f);
            ++seconds;
            if (room->getRoomState() == SERVER::kRoomPlaying && poker()->botToMove()) break;
        }
        traces = poker()->save();
        timed = true;
        ++positions;
    }

    typename Bench::Traces traces{};
    bool timed = false;
    int seconds = 0, games = 0, positions = 0;
};

template <typename Bench>
void timeDecisions(benchmark::State& state, int kind) {
    PokerBots<Bench> t(kind);
    if (!t.room) {
        state.SkipWithError("no poker room");
        return;
    }
    timeBotMoves(
        state, static_cast<size_t>(state.max_iterations), [&](size_t) { t.nextPosition(); },
        [&] { return decide(t.poker()); });
    state.counters["positions"] = t.positions;
    state.counters["games"] = t.games;
}

void BM_PokerBotMove(benchmark::State& state, int kind) {
    if (kind == kGamePokerUS) {
        timeDecisions<BenchHoldem>(state, kind);
    } else {
        timeDecisions<BenchStud>(state, kind);
    }
}
// Positions from some eighty hold'em and about a hundred stud games of bots at a full table.
BENCHMARK_CAPTURE(BM_PokerBotMove, Holdem, kGamePokerUS)
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PokerBotMove, HongKongStud, kGamePokerHK)
    ->Iterations(1500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
