#pragma once
// An exact chip ledger of the whole offline world, for the long runs. The
// chips that exist are the player's (his wallet and table money, or his stored
// account while he is logged out), every bot's wallet and table money in every
// room, every room's jackpot, the slot machine's jackpots and what referees hold
// in the middle of a game. Between two moments they may only change by what the
// server's figures (SWorldStat) say came in or went out: chips given to bots and
// taken away with them, losses a loser could not cover, the slot house's bets and
// wins, credits to the wallet, win taxes, division remainders, unpaid wins and
// what closing rooms and result-less games dropped. The same holds for each game
// server alone, with the player's buy-ins and cash-outs as its flows, and for
// the player's wallet outside them.
#include <cstdint>
#include <string>

#include "CBaseServer.h"

class WorldLedger {
  public:
    // One side of the books: the chips that exist, and the chips the figures say came in and
    // went out, for each game server and (last) outside them.
    struct SBooks {
        static constexpr int kParts = CBaseServer::kMaxStatGameSvr + 1;
        static constexpr int kAccountPart = kParts - 1;
        int64_t exists[kParts] = {};
        int64_t in[kParts] = {};
        int64_t out[kParts] = {};
    };

    explicit WorldLedger(uint32_t playerUid);

    // Takes the books now as the baseline.
    void start();
    // Empty when, since start, the chips that exist moved by exactly what came in less what
    // went out, in the whole world and in each part; otherwise a text naming each difference
    // with its figures.
    std::string check() const;

    // The books as the server stands now.
    SBooks read() const;
    // The chips that exist in the whole world now.
    int64_t chipsNow() const;

  private:
    static const SWorldStat& statOf(int part);

    uint32_t playerUid;
    SBooks baseline;
    SWorldStat statsAtStart[SBooks::kParts];
};
