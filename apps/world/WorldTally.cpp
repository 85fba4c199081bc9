/*
 * Counts the messages the server sends during a run and prints the closing summary. attach()
 * routes each send through countSend(), and notePlayerBefore() records the chips the player starts
 * with; print() then joins these with figures it reads from the server at that moment. So print()
 * has to run while the server is still up, as in runWorld, where the tally is attached before the
 * login and printed before the session stops. The summary ends by comparing the player's chips
 * with the account on the disk.
 */
#include "WorldTally.h"

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "GameMsgHandle.h"
#include "PbUtil.h"
#include "WorldSession.h"

namespace {

// Wallet and table money together, so sitting down with chips does not look like a loss. Without a
// user the sum is 0.
long long chipsOf(const CUserInfo* user) {
    return user ? static_cast<long long>(user->money + user->tableMoney) : 0;
}

// Sums only the figures printRow() shows; the chip flows are totalled separately in print(). A new
// column in the first table needs a line here, one in printRow() and one in the heading.
void add(SWorldStat& sum, const SWorldStat& one) {
    sum.roomsOpened += one.roomsOpened;
    sum.roomsClosed += one.roomsClosed;
    sum.gamesStarted += one.gamesStarted;
    sum.gamesEnded += one.gamesEnded;
    sum.botsCreated += one.botsCreated;
    sum.chipsPaid += one.chipsPaid;
    sum.winTax += one.winTax;
    sum.jackpotIn += one.jackpotIn;
    sum.jackpotOut += one.jackpotOut;
}

// The number of open rooms is passed in because it is counted from the rooms at print time, not
// taken from the statistics. The widths match the heading in print() and must change together with
// it.
void printRow(std::FILE* out, const char* id, const SWorldStat& s, long long open, const char* name) {
    std::fprintf(out, "%4s %7lld %7lld %5lld %8lld %8lld %6lld %13lld %11lld %11lld %11lld  %s\n", id,
                 static_cast<long long>(s.roomsOpened), static_cast<long long>(s.roomsClosed), open,
                 static_cast<long long>(s.gamesStarted), static_cast<long long>(s.gamesEnded),
                 static_cast<long long>(s.botsCreated), static_cast<long long>(s.chipsPaid),
                 static_cast<long long>(s.winTax), static_cast<long long>(s.jackpotIn),
                 static_cast<long long>(s.jackpotOut), name);
}

// Where the chips came from and went, one column per figure.
struct SFlowColumn {
    const char* name;
    // A pointer to a member: it names which figure to read, and print() applies it to each
    // server's statistics in turn.
    int64_t SWorldStat::*figure;
};
// This table drives the heading, the values and the totals of the flow table, so one more row adds
// a whole column. The columns are 15 characters wide, exactly the length of "jackpot dropped"; a
// longer name would push the heading out of line.
const SFlowColumn kFlowColumns[] = {
    {"bots in", &SWorldStat::botChipsIn},
    {"bots out", &SWorldStat::botChipsOut},
    {"uncovered", &SWorldStat::uncoveredLoss},
    {"remainders", &SWorldStat::remainders},
    {"unpaid", &SWorldStat::unpaidWins},
    {"held dropped", &SWorldStat::heldDropped},
    {"jackpot dropped", &SWorldStat::jackpotDropped},
    {"slot bets", &SWorldStat::slotBets},
    {"slot wins", &SWorldStat::slotWins},
    {"rank paid", &SWorldStat::rankPaid},
    {"rank charged", &SWorldStat::rankCollected},
};

// values must hold one entry for each row of kFlowColumns, in the same order; the pointer carries
// no length to check that against.
void printFlows(std::FILE* out, const char* id, const int64_t* values, const char* name) {
    std::fprintf(out, "%4s", id);
    for (size_t i = 0; i < sizeof kFlowColumns / sizeof kFlowColumns[0]; ++i) {
        std::fprintf(out, " %15lld", static_cast<long long>(values[i]));
    }
    std::fprintf(out, "  %s\n", name);
}

}  // namespace

void WorldTally::attach() {
    GameMsgHandle::getInstance()->setSendHook([this](const std::vector<uint32_t>& uids, const uint8_t* bytes,
                                                     size_t length) { countSend(uids, bytes, length); });
}

void WorldTally::countSend(const std::vector<uint32_t>& uids, const uint8_t* bytes, size_t length) {
    // A send counts once however many receivers it has. One that goes to four users including the
    // player adds 1 to sends and 1 to sendsToPlayer.
    ++sends;
    for (uint32_t uid : uids) {
        if (uid == WorldSession::kPlayerUid) ++sendsToPlayer;
    }
    // The bytes are decoded as a Command just to learn the command id. A message that fails to
    // decode stays in sends but goes to undecodable, so sends equals undecodable plus all the
    // counts in sendsById.
    Command header = Command_init_zero;
    if (!pbutil::decode(Command_fields, bytes, length, &header)) {
        ++undecodable;
        return;
    }
    ++sendsById[header.cmdId];
}

int64_t WorldTally::sendsOf(int32_t cmdId) const {
    // find() is used because the operator [] would insert an entry for an unknown id and is not
    // available in a const method.
    const auto it = sendsById.find(cmdId);
    return it == sendsById.end() ? 0 : it->second;
}

void WorldTally::notePlayerBefore() {
    // Needs the login to have happened: with no player the starting figure would be 0.
    playerBefore = chipsOf(WorldSession::player());
}

void WorldTally::print(std::FILE* out, int64_t seconds, double realSeconds) const {
    std::fprintf(out, "\n== world summary: %lld simulated seconds in %.2f s", static_cast<long long>(seconds),
                 realSeconds);
    // Skipped when no time was measured, which avoids a division by zero. 600 simulated seconds in
    // 2.00 s print as 300 per second.
    if (realSeconds > 0) std::fprintf(out, " (%.0f simulated seconds per second)", seconds / realSeconds);
    std::fprintf(out, "\n");

    std::fprintf(out, "%4s %7s %7s %5s %8s %8s %6s %13s %11s %11s %11s  %s\n", "id", "opened", "closed",
                 "open", "started", "ended", "bots", "chips paid", "taxes", "jackpot in", "jackpot out",
                 "game");
    const CBaseServer* server = CBaseServer::getInstance();
    SWorldStat all;
    long long openAll = 0;
    long long jackpots = 0;
    for (int id = 0; id < server->getNumGameServer(); ++id) {
        SERVER::CGameServer* gameServer = server->getGameSeverById(id);
        // Servers that never came up get no row and add nothing to the totals. The flow table
        // further down has a row for every id.
        if (!gameServer || !gameServer->isInitialised()) continue;
        long long open = 0;
        for (int index = 0; index < gameServer->getNumRoom(); ++index) {
            const SERVER::CRoom* room = gameServer->getRoomById(index);
            open += room->getRoomState() != SERVER::kRoomFree ? 1 : 0;
            jackpots += room->getJackpotValue();
        }
        const SWorldStat& stat = server->getWorldStat(id);
        printRow(out, std::to_string(id).c_str(), stat, open, WorldSession::gameName(id));
        add(all, stat);
        openAll += open;
    }
    printRow(out, "", all, openAll, "all games");
    std::fprintf(out, "jackpots held by the open rooms: %lld\n", jackpots);

    constexpr size_t kFlows = sizeof kFlowColumns / sizeof kFlowColumns[0];
    std::fprintf(out, "chip flows:\n%4s", "id");
    for (const SFlowColumn& column : kFlowColumns) std::fprintf(out, " %15s", column.name);
    std::fprintf(out, "  %s\n", "game");
    int64_t flowsAll[kFlows] = {};
    for (int id = 0; id < server->getNumGameServer(); ++id) {
        const SWorldStat& stat = server->getWorldStat(id);
        int64_t flows[kFlows];
        for (size_t i = 0; i < kFlows; ++i) {
            // Reads the figure that column i names, so flows[] has the column order printFlows()
            // expects.
            flows[i] = stat.*(kFlowColumns[i].figure);
            flowsAll[i] += flows[i];
        }
        printFlows(out, std::to_string(id).c_str(), flows, WorldSession::gameName(id));
    }
    printFlows(out, "", flowsAll, "all games");
    // The account entry is kept apart from the game ids, so wallet movements outside the games are
    // in neither table above.
    const SWorldStat& account = server->getWorldStat(SWorldStat::kAccount);
    std::fprintf(out, "outside the games: wallet credits %lld, wallet debits %lld\n",
                 static_cast<long long>(account.walletCredits), static_cast<long long>(account.walletDebits));

    std::fprintf(out,
                 "messages sent: %lld (%lld to the player); game starts (30) %lld, results (31) %lld, "
                 "game ends (32) %lld, chat (27) %lld\n",
                 static_cast<long long>(sends), static_cast<long long>(sendsToPlayer),
                 static_cast<long long>(sendsOf(kCmdNotifyStartGame)),
                 static_cast<long long>(sendsOf(kCmdNotifyGameResult)),
                 static_cast<long long>(sendsOf(kCmdNotifyGameEnd)),
                 static_cast<long long>(sendsOf(kCmdChatRoom)));
    // Printed only when there is something to report, so an ordinary summary stays shorter.
    if (undecodable > 0) {
        std::fprintf(out, "messages without a command header: %lld\n", static_cast<long long>(undecodable));
    }

    // The account as the disk holds it, not as the store holds it in memory: a failed save shows.
    const CUserInfo* player = WorldSession::player();
    sOfflineData stored = sOfflineData_init_zero;
    if (!Exchange::readSavedUserData(stored)) {
        std::fprintf(out, "player \"%s\": %lld chips before, %lld after; no stored account on the disk!\n",
                     player ? player->displayName.c_str() : "", static_cast<long long>(playerBefore),
                     chipsOf(player));
        // With no saved account there is nothing to compare, so the summary ends here.
        return;
    }
    // The stored money is compared with wallet plus table money: 9000 in the wallet and 1000 at a
    // table need 10000 on the disk. When no player is logged in, the name is empty, the chips
    // after are 0 and the note about a difference is printed.
    std::fprintf(out, "player \"%s\": %lld chips before, %lld after; stored account %lld%s\n",
                 player ? player->displayName.c_str() : "", static_cast<long long>(playerBefore),
                 chipsOf(player), static_cast<long long>(stored.money),
                 player && stored.money == chipsOf(player) ? "" : " (differs from the player's chips!)");
}
