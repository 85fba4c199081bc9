// A long run of the offline world: the packaged configuration with every game
// server, automatic rooms and bots, the real referees, and the automatic client
// playing each game in turn through the front door. Checked all along: after
// every result the stored account holds the player's wallet plus table money;
// no wallet or table money at any seat goes below zero; each game's figures stay
// consistent (no negative payouts, taxes or jackpot shares; jackpots paid and
// held never exceed the shares paid in); and every second the world's chips
// balance exactly against the server's figures of what came in and went out
// (WorldLedger), in the whole world and in each game server. At the end the
// world is emptied: every room free, every game server without users, every
// started game ended, no jackpot left anywhere, and the chips still balance.
// The referees reseed their generator with the time, so the games differ from
// run to run; the checks hold for every run.
#include <string>

#include "AutoClient.h"
#include "ServerFixture.h"
#include "StructuredInput.h"
#include "WorldLedger.h"

namespace {

constexpr uint32_t kClientSeed = 20261227;
constexpr int kSecondsPerGame = 3 * 60 * 60;  // eight games: a whole day of server clock
constexpr int kRounds = 1;

class SoakTest : public ServerFixture {
  protected:
    void SetUp() override {
        restart(nullptr);
        CBaseServer::setGameLogicFactory(nullptr);
        GameMsgHandle::getInstance()->setMsgHook(nullptr);
    }

    void expectStoredAccountHoldsChips(const std::string& when) {
        EXPECT_EQ(AutoClient::checkStoredAccount(), "") << when;
    }

    void expectFiguresConsistent(const std::string& when) {
        for (int gs = 0; gs < kGameKindCount; ++gs) {
            const SWorldStat& stat = CBaseServer::getInstance()->getWorldStat(gs);
            const std::string where = when + ", game " + std::to_string(gs);
            EXPECT_GE(stat.chipsPaid, 0) << where;
            EXPECT_GE(stat.winTax, 0) << where;
            EXPECT_GE(stat.jackpotIn, 0) << where;
            EXPECT_GE(stat.jackpotOut, 0) << where;
            EXPECT_LE(stat.gamesEnded, stat.gamesStarted) << where;
            EXPECT_LE(stat.roomsClosed, stat.roomsOpened) << where;
            // Jackpots start empty: what they paid and what the open rooms hold came from the shares.
            EXPECT_LE(stat.jackpotOut + jackpotsHeld(gs), stat.jackpotIn) << where;
        }
    }

    // The jackpot held by every open room of a game server.
    int64_t jackpotsHeld(int gs) const {
        int64_t held = 0;
        SERVER::CGameServer* server = gameServer(gs);
        for (int r = 0; server && r < server->getNumRoom(); ++r) {
            SERVER::CRoom* at = server->getRoomById(r);
            if (at && at->getRoomState() != SERVER::kRoomFree) held += at->getJackpotValue();
        }
        return held;
    }
};

TEST_F(SoakTest, EveryGameForADayKeepsTheChipsAndFreesTheWorld) {
    AutoClient client(kClientSeed);
    client.attach();
    WorldLedger ledger(kMe);
    ledger.start();
    int64_t seconds = 0;
    bool uncheckedResult = false;
    for (int round = 0; round < kRounds; ++round) {
        for (int gs = 0; gs < kGameKindCount; ++gs) {
            client.playGame(gs, kSecondsPerGame);
            for (int t = 0; t < kSecondsPerGame + 30; ++t) {
                client.step();
                tick(1);
                ++seconds;
                const std::string when =
                    "second " + std::to_string(seconds) + " in game " + std::to_string(gs);
                // A disconnect can end a game with the player already gone: check once he is back.
                uncheckedResult = client.takeResult() || uncheckedResult;
                if (uncheckedResult && me()) {
                    expectStoredAccountHoldsChips("after a result, " + when);
                    uncheckedResult = false;
                }
                EXPECT_EQ(ledger.check(), "") << when;
                if (t % 60 == 0) {
                    EXPECT_EQ(structured::negativeMoney(), "") << when;
                    expectFiguresConsistent(when);
                }
                if (::testing::Test::HasFailure()) return;
            }
        }
    }

    const AutoClient::Counts& counts = client.getCounts();
    const std::string done =
        "requests " + std::to_string(counts.requests) + ", refused " + std::to_string(counts.refused) +
        ", rooms joined " + std::to_string(counts.roomsJoined) + ", results " +
        std::to_string(counts.results) + ", turns " + std::to_string(counts.turnsPlayed) + ", disconnects " +
        std::to_string(counts.disconnects);
    std::string perGame;
    for (int gs = 0; gs < kGameKindCount; ++gs) perGame += " " + std::to_string(counts.resultsOf[gs]);
    RecordProperty("client", done + ", results by game" + perGame);
    EXPECT_GT(counts.results, 0) << done;
    EXPECT_GT(counts.refused, 0) << "the invalid requests reached the server; " << done;
    for (int gs = 0; gs < kGameKindCount; ++gs) {
        EXPECT_GT(counts.resultsOf[gs], 0) << "the player saw no result of game " << gs << "; " << done;
    }

    // Empty the world: the player goes home and every room closes between two games (closing a room
    // in the middle of one abandons it); rooms the server opens meanwhile close the same way.
    client.playGame(-1, 0);
    for (int t = 0; t < 600 && !client.isHome(); ++t) {
        client.step();
        tick(1);
    }
    if (!me()) login();
    ASSERT_NE(me(), nullptr);
    for (int t = 0; t < 1200; ++t) {
        bool allFree = true;
        for (int gs = 0; gs < kGameKindCount; ++gs) {
            for (int r = 0; r < gameServer(gs)->getNumRoom(); ++r) {
                SERVER::CRoom* at = room(r, gs);
                if (at->getRoomState() == SERVER::kRoomOpen) at->setRoomClose();
                allFree = allFree && at->getRoomState() == SERVER::kRoomFree;
            }
        }
        if (allFree) break;
        tick(1);
    }
    for (int gs = 0; gs < kGameKindCount; ++gs) {
        SERVER::CGameServer* server = gameServer(gs);
        for (int r = 0; r < server->getNumRoom(); ++r) {
            EXPECT_EQ(room(r, gs)->getRoomState(), SERVER::kRoomFree) << "game " << gs << " room " << r;
        }
        EXPECT_EQ(server->getUserCount(), 0) << "game " << gs;
        const SWorldStat& stat = CBaseServer::getInstance()->getWorldStat(gs);
        EXPECT_EQ(stat.roomsClosed, stat.roomsOpened) << "game " << gs;
        // A slot room plays one long game that ends with the room; every other game ended before its room
        // closed.
        if (gs != kGameSlotMachine) {
            EXPECT_EQ(stat.gamesEnded, stat.gamesStarted) << "game " << gs;
        }
        EXPECT_EQ(jackpotsHeld(gs), 0) << "game " << gs;
    }
    expectStoredAccountHoldsChips("with the world emptied");
    EXPECT_EQ(me()->tableMoney, 0);
    EXPECT_EQ(ledger.check(), "") << "with the world emptied";
}

}  // namespace
