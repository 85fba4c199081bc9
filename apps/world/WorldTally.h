#pragma once
// What the world runner counts while the server runs, and the summary it
// prints at the end. The figures of rooms, games, bots, payouts, taxes,
// jackpots and where chips came from and went are the server's own
// (CBaseServer::getWorldStat, per game server); the messages are counted through the client seam's send hook,
// which sees every send once with its receivers.
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

class WorldTally {
  public:
    // Installs the send hook on the client seam; the tally must outlive the server's sends.
    void attach();
    // The player's chips (wallet plus table money) once logged in, before the clock runs.
    void notePlayerBefore();

    int64_t sendsOf(int32_t cmdId) const;

    void print(std::FILE* out, int64_t seconds, double realSeconds) const;

  private:
    void countSend(const std::vector<uint32_t>& uids, const uint8_t* bytes, size_t length);

    std::map<int32_t, int64_t> sendsById;
    int64_t sends = 0;
    int64_t sendsToPlayer = 0;
    int64_t undecodable = 0;
    int64_t playerBefore = 0;
};
