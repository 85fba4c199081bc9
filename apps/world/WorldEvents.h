#pragma once
// The room events of the world, printed as they happen in the server's own
// "  >> " style: rooms opening and closing, players and bots sitting down and
// leaving, games starting and ending. The server keeps no event list, so the
// runner looks at every room once per tick and prints what changed since the
// last look.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CUserInfo;

class WorldEvents {
  public:
    explicit WorldEvents(std::FILE* out) : out(out) {}

    // Compares every room with the last look and prints what changed; `second` is the server
    // clock's time of this look.
    void observe(int64_t second);

  private:
    struct Seat {
        const CUserInfo* user = nullptr;
        std::string name;  // kept: a bot's record is gone once it has left
    };
    struct RoomLook {
        int32_t state = -1;
        std::vector<Seat> seats;
    };

    std::FILE* out;
    std::vector<std::vector<RoomLook>> looks;  // by game server id, then room index
};
