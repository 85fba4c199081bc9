/*
 * Balances two independent tallies of chips: one counted by walking the rooms, viewers, game
 * logic, jackpots and the player's account, the other summed from the server's SWorldStat figures.
 * A reading puts both into one SBooks, split by game server with a last part for the account. The
 * start keeps a reading and a copy of the figures, and the check takes a second reading and
 * compares the changes, so start has to run first. The table of figures drives both the sums and
 * the text of a failed check.
 */
#include "WorldLedger.h"

#include <algorithm>

#include "CAbstractGameLogic.h"
#include "CGameConfig.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CRoomUser.h"
#include "CUserInfo.h"
#include "Exchange.h"
#include "logic/GameLogicSlotMachine.h"

namespace {

// Gives 0 for a null user and for the human player, whose chips read() adds once by his uid;
// counting him here too would double them.
int64_t botChips(const CUserInfo* user) {
    return user && user->isBot() ? user->money + user->tableMoney : 0;
}

// The server's figures of chips that came into the world (+1), went out of it (-1), or only
// moved inside it (0: shown when a check fails, never summed).
struct SFigure {
    const char* name;
    // A pointer to member, so the same row reads its figure from any SWorldStat, then or now.
    int64_t SWorldStat::*figure;
    int sign;
};
// Signs are seen from a game server: a buy-in enters it, a cash-out leaves it. A figure without a
// row here is neither summed nor shown in a failed check.
const SFigure kFigures[] = {
    {"bot chips in", &SWorldStat::botChipsIn, +1},
    {"uncovered losses", &SWorldStat::uncoveredLoss, +1},
    {"slot wins", &SWorldStat::slotWins, +1},
    {"wallet credits", &SWorldStat::walletCredits, +1},
    {"rank payments", &SWorldStat::rankPaid, +1},
    {"rank charges", &SWorldStat::rankCollected, -1},
    {"player buy-ins", &SWorldStat::playerBuyIn, +1},
    {"bot chips out", &SWorldStat::botChipsOut, -1},
    {"win tax", &SWorldStat::winTax, -1},
    {"remainders", &SWorldStat::remainders, -1},
    {"unpaid wins", &SWorldStat::unpaidWins, -1},
    {"held and dropped", &SWorldStat::heldDropped, -1},
    {"jackpots dropped", &SWorldStat::jackpotDropped, -1},
    {"slot bets", &SWorldStat::slotBets, -1},
    {"wallet debits", &SWorldStat::walletDebits, -1},
    {"player cash-outs", &SWorldStat::playerCashOut, -1},
    {"jackpot in", &SWorldStat::jackpotIn, 0},
    {"jackpot out", &SWorldStat::jackpotOut, 0},
};

// What came in (sign +1) or went out (sign -1) of one part, by the server's figures.
int64_t chipsMoved(const SWorldStat& s, int sign) {
    int64_t sum = 0;
    for (const SFigure& f : kFigures) {
        if (f.sign == sign) sum += s.*(f.figure);
    }
    return sum;
}

std::string figures(const SWorldStat& now, const SWorldStat& then) {
    std::string text;
    for (const SFigure& f : kFigures) {
        // Growth since the start, without the sign of the row: slot bets going from 500 to 800
        // read "slot bets 300", though they count as chips out.
        const int64_t moved = now.*(f.figure) - then.*(f.figure);
        if (moved != 0) text += std::string(text.empty() ? "" : ", ") + f.name + " " + std::to_string(moved);
    }
    return text.empty() ? "no figure moved" : text;
}

}  // namespace

WorldLedger::WorldLedger(uint32_t playerUid) : playerUid(playerUid) {}

// The account is the last index in the books but has its own key, kAccount, in the server's
// figures; other parts are game server ids as they stand.
const SWorldStat& WorldLedger::statOf(int part) {
    return CBaseServer::getInstance()->getWorldStat(part == SBooks::kAccountPart ? SWorldStat::kAccount
                                                                                 : part);
}

void WorldLedger::start() {
    baseline = read();
    for (int part = 0; part < SBooks::kParts; ++part) statsAtStart[part] = statOf(part);
}

WorldLedger::SBooks WorldLedger::read() const {
    SBooks books;
    const CBaseServer* server = CBaseServer::getInstance();
    // The cap keeps a game server's id below kAccountPart, so its chips can't land in the
    // account's slot.
    const int servers = std::min(server->getNumGameServer(), CBaseServer::kMaxStatGameSvr);
    for (int gs = 0; gs < servers; ++gs) {
        SERVER::CGameServer* gameServer = server->getGameSeverById(gs);
        for (int r = 0; gameServer && r < gameServer->getNumRoom(); ++r) {
            const SERVER::CRoom* room = gameServer->getRoomById(r);
            int64_t chips = room->getJackpotValue();
            for (int c = 0; c < room->getMaxUser(); ++c) chips += botChips(room->getUserByChair(c)->user);
            for (const CUserInfo* viewer : room->getViewers()) chips += botChips(viewer);
            if (const SERVER::CAbstractGameLogic* logic = room->getGameLogic())
                chips += logic->getChipsHeld();
            books.exists[gs] += chips;
        }
    }
    // The slot machine's jackpots are shared by its rooms, outside them.
    if (kGameSlotMachine < servers) {
        for (int level = 0; level < SERVER::GameLogicSlotMachine::kNumJackpots; ++level) {
            books.exists[kGameSlotMachine] += SERVER::GameLogicSlotMachine::getJackpot(level);
        }
    }
    if (const CUserInfo* player = server->getUserInfo(playerUid)) {
        books.exists[SBooks::kAccountPart] += player->money;
        const int gs = player->getGameSvrId();
        // Table money counts for the game server the player is in, or for the account when he is
        // in none.
        books.exists[gs >= 0 && gs < servers ? gs : SBooks::kAccountPart] += player->tableMoney;
    } else {
        // Logged out: his chips are the stored account's.
        books.exists[SBooks::kAccountPart] += Exchange::getUserData().money;
    }
    // These are running totals, not changes; only their difference from the baseline means
    // anything.
    for (int part = 0; part < SBooks::kParts; ++part) {
        books.in[part] = chipsMoved(statOf(part), +1);
        books.out[part] = chipsMoved(statOf(part), -1);
    }
    // The player's cash-outs come into his wallet and his buy-ins leave it.
    for (int gs = 0; gs < CBaseServer::kMaxStatGameSvr; ++gs) {
        // Mirrors the table's signs: a buy-in of 300 is 300 in for the game and 300 out for the
        // account, so each part balances and the world's flow is 0.
        books.in[SBooks::kAccountPart] += statOf(gs).playerCashOut;
        books.out[SBooks::kAccountPart] += statOf(gs).playerBuyIn;
    }
    return books;
}

int64_t WorldLedger::chipsNow() const {
    const SBooks books = read();
    int64_t total = 0;
    for (int64_t chips : books.exists) total += chips;
    return total;
}

std::string WorldLedger::check() const {
    const SBooks now = read();
    std::string parts;
    int64_t movedAll = 0;
    int64_t flowAll = 0;
    for (int part = 0; part < SBooks::kParts; ++part) {
        const int64_t moved = now.exists[part] - baseline.exists[part];
        // With 500 more in and 200 more out since the start, the part's chips must have grown by
        // exactly 300.
        const int64_t flow = (now.in[part] - baseline.in[part]) - (now.out[part] - baseline.out[part]);
        movedAll += moved;
        flowAll += flow;
        if (moved == flow) continue;
        const std::string name =
            part == SBooks::kAccountPart ? "the player's wallet" : "game " + std::to_string(part);
        parts += "; " + name + ": chips moved by " + std::to_string(moved) + ", the figures say " +
                 std::to_string(flow) + " (" + figures(statOf(part), statsAtStart[part]) + ")";
    }
    // The parts are tested as well because opposite errors cancel in the total: +100 in one game
    // and -100 in another give a difference of 0.
    if (movedAll == flowAll && parts.empty()) return "";
    return "the world's chips moved by " + std::to_string(movedAll) + ", the figures say " +
           std::to_string(flowAll) + " (difference " + std::to_string(movedAll - flowAll) + ")" + parts;
}
