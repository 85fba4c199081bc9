/*
 * Audits the chips of the game world by comparing two independent counts, split into one part per
 * game plus the player's wallet. read() takes a snapshot: the chips that exist in each part, and
 * the running totals the server's statistics give for chips entering and leaving it. start()
 * stores one snapshot as the baseline, so it has to run before check(), which takes a second one
 * and compares the changes. An empty text from check() means that every part balances; otherwise
 * the text names each part that doesn't and the figures that moved there.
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

// A bot's wallet and table money both belong to the game it sits in. An empty chair or a real
// player gives 0; read() adds the player's chips separately, so they are not counted twice.
int64_t botChips(const CUserInfo* user) { return user && user->isBot() ? user->money + user->tableMoney : 0; }

// What came in and went out of one part, by the server's figures.
int64_t chipsIn(const SWorldStat& s) {
    return s.botChipsIn + s.uncoveredLoss + s.slotWins + s.walletCredits + s.rankPaid + s.playerBuyIn;
}

// The jackpot figures are in neither sum, because read() counts jackpots as existing chips: a
// share moving from a pot into the jackpot stays inside its part.
int64_t chipsOut(const SWorldStat& s) {
    return s.botChipsOut + s.winTax + s.remainders + s.unpaidWins + s.heldDropped + s.jackpotDropped + s.slotBets +
           s.walletDebits + s.rankCollected + s.playerCashOut;
}

std::string figures(const SWorldStat& now, const SWorldStat& then) {
    struct Named {
        const char* name;
        int64_t SWorldStat::*figure;
    };
    static const Named kFigures[] = {
        {"bot chips in", &SWorldStat::botChipsIn},     {"uncovered losses", &SWorldStat::uncoveredLoss},
        {"slot wins", &SWorldStat::slotWins},          {"wallet credits", &SWorldStat::walletCredits},
        {"rank payments", &SWorldStat::rankPaid},      {"rank charges", &SWorldStat::rankCollected},
        {"player buy-ins", &SWorldStat::playerBuyIn},  {"bot chips out", &SWorldStat::botChipsOut},
        {"win tax", &SWorldStat::winTax},              {"remainders", &SWorldStat::remainders},
        {"unpaid wins", &SWorldStat::unpaidWins},      {"held and dropped", &SWorldStat::heldDropped},
        {"jackpots dropped", &SWorldStat::jackpotDropped}, {"slot bets", &SWorldStat::slotBets},
        {"wallet debits", &SWorldStat::walletDebits},  {"player cash-outs", &SWorldStat::playerCashOut},
        {"jackpot in", &SWorldStat::jackpotIn},        {"jackpot out", &SWorldStat::jackpotOut},
    };
    std::string text;
    for (const Named& f : kFigures) {
        const int64_t moved = now.*(f.figure) - then.*(f.figure);
        if (moved != 0) text += std::string(text.empty() ? "" : ", ") + f.name + " " + std::to_string(moved);
    }
    return text.empty() ? "no figure moved" : text;
}

}  // namespace

WorldLedger::WorldLedger(uint32_t playerUid) : playerUid(playerUid) {}

const SWorldStat& WorldLedger::statOf(int part) {
    // The wallet's slot in the books has its own index, translated here to the statistics' account
    // key; other parts use the game's number as it is.
    return CBaseServer::getInstance()->getWorldStat(part == SBooks::kAccountPart ? SWorldStat::kAccount : part);
}

void WorldLedger::start() {
    baseline = read();
    for (int part = 0; part < SBooks::kParts; ++part) statsAtStart[part] = statOf(part);
}

WorldLedger::SBooks WorldLedger::read() const {
    SBooks books;
    const CBaseServer* server = CBaseServer::getInstance();
    const int servers = std::min(server->getNumGameServer(), CBaseServer::kMaxStatGameSvr);
    for (int gs = 0; gs < servers; ++gs) {
        SERVER::CGameServer* gameServer = server->getGameSeverById(gs);
        for (int r = 0; gameServer && r < gameServer->getNumRoom(); ++r) {
            const SERVER::CRoom* room = gameServer->getRoomById(r);
            int64_t chips = room->getJackpotValue();
            for (int c = 0; c < room->getMaxUser(); ++c) chips += botChips(room->getUserByChair(c)->user);
            for (const CUserInfo* viewer : room->getViewers()) chips += botChips(viewer);
            // Chips the running game holds have left the table money but reached nobody yet;
            // without them they would seem to vanish mid-game.
            if (const SERVER::CAbstractGameLogic* logic = room->getGameLogic()) chips += logic->getChipsHeld();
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
        // Table money counts for the game he is in, or for the wallet part when his server number
        // is outside the counted games, so the total still includes it.
        books.exists[gs >= 0 && gs < servers ? gs : SBooks::kAccountPart] += player->tableMoney;
    } else {
        // Logged out: his chips are the stored account's.
        books.exists[SBooks::kAccountPart] += Exchange::getUserData().money;
    }
    for (int part = 0; part < SBooks::kParts; ++part) {
        books.in[part] = chipsIn(statOf(part));
        books.out[part] = chipsOut(statOf(part));
    }
    // The player's cash-outs come into his wallet and his buy-ins leave it.
    for (int gs = 0; gs < CBaseServer::kMaxStatGameSvr; ++gs) {
        // This mirrors the games' own entries: a buy-in of 500 is 500 in for the game and 500 out
        // for the wallet, cancelling in the world's total.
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
        // Example: a bot with 300 loses a bet of 1000, and the winner gets 930 after 50 tax and 20
        // to the jackpot. Chips move by -300 + 930 + 20 = 650; the figures give 700 uncovered in,
        // less 50 tax out, also 650.
        const int64_t flow = (now.in[part] - baseline.in[part]) - (now.out[part] - baseline.out[part]);
        movedAll += moved;
        flowAll += flow;
        // Parts are compared singly because opposite errors cancel in the total: 100 moved
        // unrecorded from table to wallet gives -100 and +100.
        if (moved == flow) continue;
        const std::string name = part == SBooks::kAccountPart ? "the player's wallet" : "game " + std::to_string(part);
        parts += "; " + name + ": chips moved by " + std::to_string(moved) + ", the figures say " +
                 std::to_string(flow) + " (" + figures(statOf(part), statsAtStart[part]) + ")";
    }
    if (movedAll == flowAll && parts.empty()) return "";
    return "the world's chips moved by " + std::to_string(movedAll) + ", the figures say " + std::to_string(flowAll) +
           " (difference " + std::to_string(movedAll - flowAll) + ")" + parts;
}
