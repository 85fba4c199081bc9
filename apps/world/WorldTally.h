#pragma once
// What the world runner counts while the server runs, and the summary it
// prints at the end. Rooms, games and bots are seen by looking at every room
// once per tick (a room's state and who sits in each seat); messages are
// seen through the client seam's send hook, which sees every send once with
// its receivers.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CGameConfig.h"

class CUserInfo;

class WorldTally {
public:
    struct KindTally {
        int64_t roomsOpened = 0;
        int64_t roomsClosed = 0;
        int64_t gamesStarted = 0;
        int64_t gamesEnded = 0;
        int64_t botsSeated = 0;
    };

    // Installs the send hook on the client seam; the tally must outlive the server's sends.
    void attach();
    // Compares every room with the last look and counts what changed. Call once per tick.
    void observe();
    // The player's chips (wallet plus table money) once logged in, before the clock runs.
    void notePlayerBefore();

    const KindTally& kind(int gameSvrId) const { return kinds[gameSvrId]; }
    int64_t sendsOf(int32_t cmdId) const;

    void print(std::FILE* out, int64_t seconds, double realSeconds) const;

private:
    struct RoomLook {
        int32_t state = -1;
        std::vector<const CUserInfo*> seats;  // who sat in each chair at the last look
    };

    void countSend(const std::vector<uint32_t>& uids, const uint8_t* bytes, size_t length);

    std::vector<std::vector<RoomLook>> looks;  // by game server id, then room index
    KindTally kinds[CGameConfig::kMaxGameSvr];
    std::map<int32_t, int64_t> sendsById;
    int64_t sends = 0;
    int64_t sendsToPlayer = 0;
    int64_t undecodable = 0;
    int64_t playerBefore = 0;
};
