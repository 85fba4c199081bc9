/*
 * Puts a decision before each server tick and a set of checks after it, for a client that plays
 * the games in rotation. runWorld calls attach() once, then beforeTick() and afterTick() around
 * each tick, then finish() and print(). The checks hand their text to fault(), which counts the
 * non-empty ones, and a count above zero turns the run's exit status into 3. A finished result may
 * wait in uncheckedResult over several ticks until the player is logged in.
 */
#include "WorldClient.h"

#include "CGameConfig.h"
#include "StructuredInput.h"
#include "WorldSession.h"

WorldClient::WorldClient(uint32_t seed) : client(seed), ledger(WorldSession::kPlayerUid) {}

void WorldClient::attach() {
    client.attach();
    ledger.start();
}

void WorldClient::beforeTick(int64_t second) {
    // With 900 seconds per game, second 0 picks game 0, second 900 game 1, and the remainder wraps
    // back to game 0 after the last one. The choice comes before step(), so the step of a
    // changeover second already has the new game.
    if (second % kSecondsPerGame == 0) {
        client.playGame(static_cast<int>((second / kSecondsPerGame) % kGameKindCount), kSecondsPerGame);
    }
    client.step();
}

void WorldClient::afterTick(int64_t second) {
    const int failedSaves = eng::UserDefault::getInstance()->getFailedFlushCount();
    // The store's count is a running total, so only the increase is reported: 2 seen and 5 now
    // makes one fault that names 3 saves.
    if (failedSaves > failedSavesSeen) {
        fault(second,
              std::to_string(failedSaves - failedSavesSeen) +
                  " save(s) of the settings store failed: the account on the disk is behind the player's");
        failedSavesSeen = failedSaves;
    }
    // A disconnect can end a game with the player gone: the check waits until he is back.
    uncheckedResult = client.takeResult() || uncheckedResult;
    // takeResult() stands first in the line above so that it is asked on each tick, even while an
    // older result waits. Results arriving during the wait share one check.
    if (uncheckedResult && WorldSession::player()) {
        uncheckedResult = false;
        ++resultsChecked;
        fault(second, AutoClient::checkStoredAccount());
        checkLedger(second);
    }
    if (second % 60 == 0) {
        fault(second, structured::negativeMoney());
        checkLedger(second);
    }
}

void WorldClient::finish(int64_t second) {
    if (!WorldSession::player()) WorldSession::login();
    checkLedger(second);
}

void WorldClient::checkLedger(int64_t second) {
    // Counts checks made, not faults; a tick with both a result and a full minute adds two.
    ++ledgerChecks;
    fault(second, ledger.check());
}

void WorldClient::fault(int64_t second, const std::string& what) {
    if (what.empty()) return;
    ++faultCount;
    std::fprintf(stderr, "world: second %lld: %s\n", static_cast<long long>(second), what.c_str());
}

void WorldClient::print(std::FILE* out) const {
    const AutoClient::Counts& counts = client.getCounts();
    std::fprintf(
        out,
        "automatic client: %lld requests (%lld refused), %lld rooms joined, %lld turns, %lld results, "
        "%lld disconnects\n"
        "checks: %lld results checked against the stored account, %lld chip ledger checks, %lld faults\n",
        static_cast<long long>(counts.requests), static_cast<long long>(counts.refused),
        static_cast<long long>(counts.roomsJoined), static_cast<long long>(counts.turnsPlayed),
        static_cast<long long>(counts.results), static_cast<long long>(counts.disconnects),
        static_cast<long long>(resultsChecked), static_cast<long long>(ledgerChecks),
        static_cast<long long>(faultCount));
    std::fprintf(
        out,
        "player: %lld seconds short of chips for the cheapest table, %lld reward claims, %lld purchases, "
        "%lld tables left after losing half the buy-in\n",
        static_cast<long long>(counts.secondsShort), static_cast<long long>(counts.rewardClaims),
        static_cast<long long>(counts.purchases), static_cast<long long>(counts.tablesLeftAfterLoss));
    for (int gs = 0; gs < kGameKindCount; ++gs) {
        std::fprintf(out, "  game %d: %lld results, %lld seconds seated  %s\n", gs,
                     static_cast<long long>(counts.resultsOf[gs]),
                     static_cast<long long>(counts.secondsSeatedOf[gs]), WorldSession::gameName(gs));
    }
}
