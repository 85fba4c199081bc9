#pragma once
// The automatic player in the world runner (--client auto): it plays each game
// server in turn for a quarter of an hour of server clock, and the runner checks
// as it goes that the stored account holds the player's wallet plus table money
// and that the world's chips balance against the server's figures (WorldLedger)
// after every result, and every minute that no wallet or table money anywhere is
// below zero and that the chips still balance. Every failed save of the settings
// store is a fault too.
#include <cstdint>
#include <cstdio>
#include <string>

#include "AutoClient.h"
#include "WorldLedger.h"

class WorldClient {
  public:
    static constexpr int kSecondsPerGame = 15 * 60;
    static constexpr uint32_t kSeed = 20261227;  // the automatic player's choices when the run has no seed

    explicit WorldClient(uint32_t seed = kSeed);

    // Installs the client on the seam and opens the chip ledger; call after the server is up
    // and before the clock runs.
    void attach();
    // The client's decision for this second; call before the tick.
    void beforeTick(int64_t second);
    // The checks after the tick.
    void afterTick(int64_t second);

    // Logs the player back in when the client's last move was a disconnect, so the summary reads
    // the account as the server holds it, and checks the chip ledger once more.
    void finish(int64_t second);

    int64_t faults() const { return faultCount; }
    void print(std::FILE* out) const;

  private:
    // Counts and reports a fault; an empty text is none.
    void fault(int64_t second, const std::string& what);
    void checkLedger(int64_t second);

    AutoClient client;
    WorldLedger ledger;
    bool uncheckedResult = false;
    int64_t resultsChecked = 0;
    int64_t ledgerChecks = 0;
    int64_t faultCount = 0;
    int failedSavesSeen = 0;  // the settings store's failed flushes already counted as faults
};
