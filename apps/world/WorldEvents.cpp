/*
 * Turns snapshots of the rooms into a log of events by comparing each room with what was
 * remembered from the look before. observe() walks the initialised game servers, their rooms and
 * their chairs, prints a line for each difference and then overwrites the memory. Since only the
 * states at two looks are compared, a change that is undone between them prints nothing. runWorld
 * looks once at second 0 and then after each tick.
 */
#include "WorldEvents.h"

#include <algorithm>

#include "CBaseServer.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "WorldSession.h"

namespace {

// Bots are sorted out first, so the player's uid is compared only for users who are not bots.
std::string nameOf(const CUserInfo* user) {
    if (user->isBot()) return "bot " + user->displayName;
    return (user->uid == WorldSession::kPlayerUid ? "the player " : "user ") + user->displayName;
}

}  // namespace

void WorldEvents::observe(int64_t second) {
    const CBaseServer* server = CBaseServer::getInstance();
    const int count = server->getNumGameServer();
    // The memory only grows, here and for the rooms below, so what was remembered about a room
    // survives when a server or room is added.
    if (static_cast<int>(looks.size()) < count) looks.resize(count);
    for (int id = 0; id < count; ++id) {
        SERVER::CGameServer* gameServer = server->getGameSeverById(id);
        if (!gameServer || !gameServer->isInitialised()) continue;
        std::vector<RoomLook>& rooms = looks[id];
        rooms.resize(std::max<size_t>(rooms.size(), gameServer->getNumRoom()));
        for (int index = 0; index < gameServer->getNumRoom(); ++index) {
            const SERVER::CRoom* room = gameServer->getRoomById(index);
            RoomLook& look = rooms[index];
            const int state = room->getRoomState();
            // Most rooms have nothing to tell at a look: the text naming the room is made for its first line.
            std::string whereText;
            // The returned pointer belongs to whereText, which lives for this one room's pass of
            // the loop; that is long enough for the fprintf calls using it.
            auto where = [&]() -> const char* {
                if (whereText.empty()) {
                    whereText = std::to_string(second) + " s  " + WorldSession::gameName(id) + " room " +
                                std::to_string(index);
                }
                return whereText.c_str();
            };
            // Opening is tested before the chairs and closing after them, so a room that opens and
            // fills between two looks still reads in order: opened, sat, started.
            if (look.state == SERVER::kRoomFree && state != SERVER::kRoomFree) {
                std::fprintf(out, "  >> %s opened: level %d, bet %lld\n", where(), room->getGameType(),
                             static_cast<long long>(room->getBet()));
            }

            look.seats.resize(room->getMaxUser());
            for (int chair = 0; chair < room->getMaxUser(); ++chair) {
                const CRoomUser* seat = room->getUserByChair(chair);
                const CUserInfo* user = seat->isOccupied() ? seat->user : nullptr;
                Seat& seen = look.seats[chair];
                // The remembered pointer is compared but not followed, because the record may be
                // gone. If another user took the chair since the last look, both lines are
                // printed, the leaving one first with the kept name.
                if (user == seen.user) continue;
                if (seen.user)
                    std::fprintf(out, "  >> %s: %s left chair %d\n", where(), seen.name.c_str(), chair);
                seen.user = user;
                seen.name = user ? nameOf(user) : std::string();
                if (user) {
                    std::fprintf(out, "  >> %s: %s sat at chair %d with %lld chips\n", where(),
                                 seen.name.c_str(), chair, static_cast<long long>(user->tableMoney));
                }
            }

            if (look.state != SERVER::kRoomPlaying && state == SERVER::kRoomPlaying) {
                std::fprintf(out, "  >> %s: game started, %d playing\n", where(), room->getNumUserPlaying());
            }
            if (look.state == SERVER::kRoomPlaying && state != SERVER::kRoomPlaying) {
                std::fprintf(out, "  >> %s: game ended, jackpot %lld\n", where(),
                             static_cast<long long>(room->getJackpotValue()));
            }
            if (look.state != SERVER::kRoomFree && state == SERVER::kRoomFree) {
                std::fprintf(out, "  >> %s closed\n", where());
            }
            // Stored last: the four state comparisons above need the state of the previous look.
            look.state = state;
        }
    }
}
