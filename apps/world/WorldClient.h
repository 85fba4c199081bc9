#pragma once
// The automatic player in the world runner (--client auto): it plays each game
// server in turn for a quarter of an hour of server clock, and the runner checks
// as it goes that the stored account holds the player's wallet plus table money
// after every result and that no seated wallet or table money is below zero.
#include <cstdint>
#include <cstdio>
#include <string>

#include "AutoClient.h"

class WorldClient {
public:
    static constexpr int kSecondsPerGame = 15 * 60;
    static constexpr uint32_t kSeed = 20261227;

    WorldClient();

    // Installs the client on the seam; call after the server is up and before the clock runs.
    void attach();
    // The client's decision for this second; call before the tick.
    void beforeTick(int64_t second);
    // The checks after the tick.
    void afterTick(int64_t second);

    // Logs the player back in when the client's last move was a disconnect, so the summary reads
    // the account as the server holds it.
    void finish();

    int64_t faults() const { return faultCount; }
    void print(std::FILE* out) const;

private:
    // Counts and reports a fault; an empty text is none.
    void fault(int64_t second, const std::string& what);

    AutoClient client;
    bool uncheckedResult = false;
    int64_t resultsChecked = 0;
    int64_t faultCount = 0;
};
