#include "WorldTally.h"

#include <algorithm>

#include "CBaseServer.h"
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

// The games by game kind id.
const char* const kGameNames[kGameKindCount] = {
    "Tá lả",
    "Tiến lên",
    "Tiến lên, two seats",
    "Texas hold'em",
    "Hong Kong stud",
    "slot machine",
    "Mậu binh",
    "Tiến lên by finishing rank",
};

const char* gameName(int kind) { return kind >= 0 && kind < kGameKindCount ? kGameNames[kind] : "(no game)"; }

long long chipsOf(const CUserInfo* user) { return user ? static_cast<long long>(user->money + user->tableMoney) : 0; }

}  // namespace

void WorldTally::attach() {
    GameMsgHandle::getInstance()->setSendHook(
        [this](const std::vector<uint32_t>& uids, const uint8_t* bytes, size_t length) {
            countSend(uids, bytes, length);
        });
}

void WorldTally::countSend(const std::vector<uint32_t>& uids, const uint8_t* bytes, size_t length) {
    ++sends;
    for (uint32_t uid : uids) {
        if (uid == WorldSession::kPlayerUid) ++sendsToPlayer;
    }
    Command header = Command_init_zero;
    if (!pbutil::decode(Command_fields, bytes, length, &header)) {
        ++undecodable;
        return;
    }
    ++sendsById[header.cmdId];
}

int64_t WorldTally::sendsOf(int32_t cmdId) const {
    const auto it = sendsById.find(cmdId);
    return it == sendsById.end() ? 0 : it->second;
}

void WorldTally::notePlayerBefore() { playerBefore = chipsOf(WorldSession::player()); }

void WorldTally::observe() {
    const CBaseServer* server = CBaseServer::getInstance();
    const int count = std::min(server->getNumGameServer(), CGameConfig::kMaxGameSvr);
    if (static_cast<int>(looks.size()) < count) looks.resize(count);
    for (int id = 0; id < count; ++id) {
        SERVER::CGameServer* gameServer = server->getGameSeverById(id);
        if (!gameServer || !gameServer->isInitialised()) continue;
        std::vector<RoomLook>& rooms = looks[id];
        if (static_cast<int>(rooms.size()) < gameServer->getNumRoom()) rooms.resize(gameServer->getNumRoom());
        KindTally& tally = kinds[id];
        for (int index = 0; index < gameServer->getNumRoom(); ++index) {
            const SERVER::CRoom* room = gameServer->getRoomById(index);
            RoomLook& look = rooms[index];
            const int state = room->getRoomState();
            if (look.state == SERVER::kRoomFree && state != SERVER::kRoomFree) ++tally.roomsOpened;
            if (look.state != SERVER::kRoomFree && state == SERVER::kRoomFree) ++tally.roomsClosed;
            if (look.state != SERVER::kRoomPlaying && state == SERVER::kRoomPlaying) ++tally.gamesStarted;
            if (look.state == SERVER::kRoomPlaying && state != SERVER::kRoomPlaying) ++tally.gamesEnded;
            look.state = state;

            look.seats.resize(room->getMaxUser(), nullptr);
            for (int chair = 0; chair < room->getMaxUser(); ++chair) {
                const CRoomUser* seat = room->getUserByChair(chair);
                const CUserInfo* user = seat->isOccupied() ? seat->user : nullptr;
                // Every bot is a new record that sits down once, so a new bot in a seat is a new bot.
                if (user && user->isBot() && user != look.seats[chair]) ++tally.botsSeated;
                look.seats[chair] = user;
            }
        }
    }
}

void WorldTally::print(std::FILE* out, int64_t seconds, double realSeconds) const {
    std::fprintf(out, "\n== world summary: %lld simulated seconds in %.2f s", static_cast<long long>(seconds),
                 realSeconds);
    if (realSeconds > 0) std::fprintf(out, " (%.0f simulated seconds per second)", seconds / realSeconds);
    std::fprintf(out, "\n");

    std::fprintf(out, "%4s %8s %8s %8s %8s %8s %8s  %s\n", "id", "opened", "closed", "open", "started", "ended",
                 "bots", "game");
    const CBaseServer* server = CBaseServer::getInstance();
    KindTally all;
    long long openAll = 0;
    long long jackpots = 0;
    for (int id = 0; id < static_cast<int>(looks.size()); ++id) {
        SERVER::CGameServer* gameServer = server->getGameSeverById(id);
        if (!gameServer || !gameServer->isInitialised()) continue;
        long long open = 0;
        for (const RoomLook& look : looks[id]) open += look.state != SERVER::kRoomFree ? 1 : 0;
        for (int index = 0; index < gameServer->getNumRoom(); ++index) {
            jackpots += gameServer->getRoomById(index)->getJackpotValue();
        }
        const KindTally& k = kinds[id];
        std::fprintf(out, "%4d %8lld %8lld %8lld %8lld %8lld %8lld  %s\n", id,
                     static_cast<long long>(k.roomsOpened), static_cast<long long>(k.roomsClosed), open,
                     static_cast<long long>(k.gamesStarted), static_cast<long long>(k.gamesEnded),
                     static_cast<long long>(k.botsSeated), gameName(id));
        all.roomsOpened += k.roomsOpened;
        all.roomsClosed += k.roomsClosed;
        all.gamesStarted += k.gamesStarted;
        all.gamesEnded += k.gamesEnded;
        all.botsSeated += k.botsSeated;
        openAll += open;
    }
    std::fprintf(out, "%4s %8lld %8lld %8lld %8lld %8lld %8lld  %s\n", "", static_cast<long long>(all.roomsOpened),
                 static_cast<long long>(all.roomsClosed), openAll, static_cast<long long>(all.gamesStarted),
                 static_cast<long long>(all.gamesEnded), static_cast<long long>(all.botsSeated), "all games");

    std::fprintf(out, "chips paid, taxes and jackpot shares: not counted by the server yet\n");
    std::fprintf(out, "jackpots held by the open rooms: %lld\n", jackpots);
    std::fprintf(out,
                 "messages sent: %lld (%lld to the player); game starts (30) %lld, results (31) %lld, "
                 "game ends (32) %lld, chat (27) %lld\n",
                 static_cast<long long>(sends), static_cast<long long>(sendsToPlayer),
                 static_cast<long long>(sendsOf(kCmdNotifyStartGame)), static_cast<long long>(sendsOf(kCmdNotifyGameResult)),
                 static_cast<long long>(sendsOf(kCmdNotifyGameEnd)), static_cast<long long>(sendsOf(kCmdChatRoom)));
    if (undecodable > 0) std::fprintf(out, "messages without a command header: %lld\n", static_cast<long long>(undecodable));

    const CUserInfo* player = WorldSession::player();
    const sOfflineData stored = Exchange::getUserData();
    std::fprintf(out, "player \"%s\": %lld chips before, %lld after; stored account %lld%s\n",
                 player ? player->displayName.c_str() : "", static_cast<long long>(playerBefore), chipsOf(player),
                 static_cast<long long>(stored.money),
                 player && stored.money == chipsOf(player) ? "" : " (differs from the player's chips!)");
}
