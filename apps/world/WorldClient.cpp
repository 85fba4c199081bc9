#include "WorldClient.h"

#include "CGameConfig.h"
#include "WorldSession.h"

WorldClient::WorldClient() : client(kSeed) {}

void WorldClient::attach() { client.attach(); }

void WorldClient::beforeTick(int64_t second) {
    if (second % kSecondsPerGame == 0) {
        client.playGame(static_cast<int>((second / kSecondsPerGame) % kGameKindCount), kSecondsPerGame);
    }
    client.step();
}

void WorldClient::afterTick(int64_t second) {
    // A disconnect can end a game with the player gone: the check waits until he is back.
    uncheckedResult = client.takeResult() || uncheckedResult;
    if (uncheckedResult && WorldSession::player()) {
        uncheckedResult = false;
        ++resultsChecked;
        fault(second, AutoClient::checkStoredAccount());
    }
    if (second % 60 == 0) fault(second, AutoClient::checkSeatedChips());
}

void WorldClient::finish() {
    if (!WorldSession::player()) WorldSession::login();
}

void WorldClient::fault(int64_t second, const std::string& what) {
    if (what.empty()) return;
    ++faultCount;
    std::fprintf(stderr, "world: second %lld: %s\n", static_cast<long long>(second), what.c_str());
}

void WorldClient::print(std::FILE* out) const {
    const AutoClient::Counts& counts = client.getCounts();
    std::fprintf(out,
                 "automatic client: %lld requests (%lld refused), %lld rooms joined, %lld turns, %lld results, "
                 "%lld disconnects\n"
                 "checks: %lld results checked against the stored account, %lld faults\n",
                 static_cast<long long>(counts.requests), static_cast<long long>(counts.refused),
                 static_cast<long long>(counts.roomsJoined), static_cast<long long>(counts.turnsPlayed),
                 static_cast<long long>(counts.results), static_cast<long long>(counts.disconnects),
                 static_cast<long long>(resultsChecked), static_cast<long long>(faultCount));
}
