// One slot machine spin (five lines, the result message encoded); one
// complete Mậu binh game of three bots from the deal through their shows and
// the result to the end of the game; and a Mậu binh bot's one decision, the
// arranged hand it is built at the deal, with its median and 99th percentile.
#include <algorithm>
#include <string>
#include <vector>

#include "BotTable.h"
#include "CardUtils.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicSlotMachine.h"

namespace {

constexpr int64_t kPlenty = BotTable::kPlenty;

CUserInfo* makePlayer(uint32_t uid) {
    SUserLoginData data;
    data.uid = uid;
    data.userName = "player";
    data.displayName = data.userName;
    data.money = kPlenty;
    CUserInfo* user = new CUserInfo(data);
    user->persistent = false;  // the referee's work, not the settings store's writes
    return user;
}

void BM_SlotSpin(benchmark::State& state) {
    TempDir data;
    WorldSession::start(data.path, BotTable::resources());
    SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kGameSlotMachine);
    CUserInfo* player = makePlayer(2);
    player->setGameSvrId(kGameSlotMachine);
    SERVER::CRoom* room = server ? server->createRoom(0, player, 0, 100, false) : nullptr;
    if (!room) {
        state.SkipWithError("no slot room");
        delete player;
        WorldSession::stop();
        return;
    }
    room->update(1.0f);  // the game starts a second after the player sits
    auto* slot = static_cast<SERVER::GameLogicSlotMachine*>(room->getGameLogic());
    CommandRequestSpinSlotMachine spin = CommandRequestSpinSlotMachine_init_zero;
    spin.cmdId = kCmdRequestSpinSlotMachine;
    spin.lines = SERVER::GameLogicSlotMachine::kMaxLines;
    for (auto _ : state) {
        player->tableMoney = kPlenty;
        benchmark::DoNotOptimize(slot->handleUserSpinEx(player, spin));
    }
    room->handleUserLeftRoom(player);
    delete player;
    WorldSession::stop();
}
BENCHMARK(BM_SlotSpin)->Unit(benchmark::kMicrosecond);

void BM_BinhBotGame(benchmark::State& state) {
    BotTable table(kGameBinh, 3);
    playBotGames(state, table, 200);
}
BENCHMARK(BM_BinhBotGame)->Unit(benchmark::kMicrosecond);

// A bot's hand is built from what is left of the ordered deck once the bots before it took
// theirs: position i is the (i % 4)-th bot of a deal, its deck made by the builds before it.
void BM_BinhBotHand(benchmark::State& state, bool easy) {
    BotTable table(kGameBinh, 3);
    auto* binh = static_cast<SERVER::GameLogicBinh*>(table.referee());
    if (!binh) {
        state.SkipWithError("no Mậu binh room");
        return;
    }
    std::vector<int32_t> deck;
    _CardGroup last = CardUtils::emptyGroup();
    timeBotMoves(
        state, static_cast<size_t>(state.max_iterations),
        [&](size_t i) {
            for (int k = 0; k < CardUtils::countOf(last); ++k) {
                deck.erase(std::remove(deck.begin(), deck.end(), last.cards[k]), deck.end());
            }
            if (i % SERVER::GameLogicBinh::kNumChairs == 0 ||
                deck.size() < SERVER::GameLogicBinh::kHandSize) {
                deck.clear();
                for (int id = 0; id < SERVER::GameLogicBinh::kDeckSize; ++id) deck.push_back(id);
            }
        },
        [&] {
            last = easy ? binh->dealCardForAIEasy(deck.data(), static_cast<int>(deck.size()))
                        : binh->dealCardForAIHard(deck.data(), static_cast<int>(deck.size()));
            return last.cardCount;
        });
}
// The strong hands bots get against an ordinary table, and the weaker ones while a lucky human plays.
BENCHMARK_CAPTURE(BM_BinhBotHand, Hard, false)
    ->Iterations(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BinhBotHand, Easy, true)
    ->Iterations(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
