#pragma once
// Valid requests with random field values, for every command id the client
// sends: the request record of the id is filled by walking its descriptor
// (numbers near the edges, chairs in and out of range, card ids and counts,
// strings up to their capacity) and encoded as the client would. The draws
// come from a seeded generator or from a fuzzer's bytes. Also the moves that
// put the player in each situation, and the checks of the chips after an input.
#include <pb.h>
#include <pb_common.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Binh.pb.h"
#include "CBaseServer.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CRoomUser.h"
#include "CUserInfo.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "FakeServer.h"
#include "PbUtil.h"
#include "Poker.pb.h"
#include "Records.pb.h"
#include "Room.pb.h"
#include "Slot.pb.h"
#include "TLMN.pb.h"
#include "Tala.pb.h"
#include "resources/UserDefault.h"

namespace structured {

// A command id the client sends and the record the server decodes for it.
struct RequestKind {
    int32_t cmdId;
    const pb_msgdesc_t* fields;
    size_t size;
    const char* name;
};

#define REQUEST_KIND(id, Name) \
    { id, &Name##_msg, sizeof(Name), #Name }
inline const RequestKind kRequests[] = {
    REQUEST_KIND(kCmdRequestLogin, CommandRequestLogin),
    REQUEST_KIND(kCmdRequestJoinGameServer, CommandRequestJoinGameServer),
    REQUEST_KIND(kCmdRequestLeftGameServer, CommandRequestLeftGameServer),
    REQUEST_KIND(kCmdRequestMyInfo, CommandRequestMyInfo),
    REQUEST_KIND(kCmdRequestCardTopup, CommandRequestCardTopup),
    REQUEST_KIND(kCmdRequestCCU, CommandRequestCCU),
    REQUEST_KIND(kCmdNotifySytemMsg, CommandNotifySytemMsg),
    REQUEST_KIND(kCmdRequestUpdateHardMode, CommandRequestUpdateHardMode),
    REQUEST_KIND(kCmdRequestCheckIAP, CommandRequestCheckIAP),
    REQUEST_KIND(kCmdRequestCheckTN, CommandRequestCheckTN),
    REQUEST_KIND(kCmdRequestCheckIAB, CommandRequestCheckIAB),
    REQUEST_KIND(kCmdRequestCreateRoom, CommandRequestCreateRoom),
    REQUEST_KIND(kCmdRequestJoinRoom, CommandRequestJoinRoom),
    REQUEST_KIND(kCmdRequestLeftRoom, CommandRequestLeftRoom),
    REQUEST_KIND(kCmdChatRoom, CommandChatRoom),
    REQUEST_KIND(kCmdRequestReady, CommandRequestReady),
    REQUEST_KIND(kCmdRequestBuyIn, CommandRequestBuyIn),
    REQUEST_KIND(kCmdRequestStandUp, CommandRequestStandUp),
    REQUEST_KIND(kCmdRequestRoomList, CommandRequestRoomList),
    REQUEST_KIND(kCmdRequestInvitePlay, CommandRequestInvitePlay),
    REQUEST_KIND(kCmdRequestAcceptInvitePlay, CommandRequestAcceptInvitePlay),
    REQUEST_KIND(kCmdRequestUpdateFreeChip, CommandRequestUpdateFreeChip),
    REQUEST_KIND(kCmdNotifyFriendsInfo, CommandNotifyFriendsInfo),
    REQUEST_KIND(kCmdRequestFriendsStatus, CommandRequestFriendsStatus),
    REQUEST_KIND(kCmdRequestJoinRoomWithFriend, CommandRequestJoinRoomWithFriend),
    REQUEST_KIND(kCmdNotifyMyGiftCode, CommandNotifyMyGiftCode),
    REQUEST_KIND(kCmdRequestChangeMinBet, CommandRequestChangeMinBet),
    REQUEST_KIND(kCmdNotifyChangeMinBet, CommandNotifyChangeMinBet),
    REQUEST_KIND(kCmdRequestBet, CommandRequestBetPokerUS),
    REQUEST_KIND(kCmdRequestPublicCards, CommandRequestPublicCards),
    REQUEST_KIND(kCmdRequestChoosePublicCard, CommandRequestChoosePublicCard),
    REQUEST_KIND(kCmdNotifyGetCard, CommandNotifyGetCardTaLa),
    REQUEST_KIND(kCmdNotifyThrowCard, CommandNotifyThrowCardTaLa),
    REQUEST_KIND(kCmdNotifyThrowCard, CommandNotifyThrowCardTLMN),
    REQUEST_KIND(kCmdNotifySpendCard, CommandNotifySpendCardTaLa),
    REQUEST_KIND(kCmdNotifyShowCards, CommandNotifyShowCardsTaLa),
    REQUEST_KIND(kCmdNotifyShowCards, CommandNotifyShowCardsBinh),
    REQUEST_KIND(kCmdRequestSpinSlotMachine, CommandRequestSpinSlotMachine),
    REQUEST_KIND(kCmdRequestSlotJackpot, CommandRequestSlotJackpot),
};
#undef REQUEST_KIND
inline constexpr size_t kRequestCount = sizeof(kRequests) / sizeof(kRequests[0]);

// Where the draws come from: a seeded generator, or a fuzzer's bytes (zeros once they run out).
class Draws {
  public:
    explicit Draws(uint32_t seed) : rng(seed) {}
    Draws(const uint8_t* data, size_t size) : bytes(data), left(size) {}

    uint32_t next() {
        if (!bytes) return rng();
        uint32_t value = 0;
        const size_t n = std::min<size_t>(left, sizeof(value));
        std::memcpy(&value, bytes, n);
        bytes += n;
        left -= n;
        return value;
    }
    // A draw in [0, n).
    int64_t pick(int64_t n) { return n <= 0 ? 0 : static_cast<int64_t>(next() % static_cast<uint64_t>(n)); }
    uint64_t wide() { return (static_cast<uint64_t>(next()) << 32) | next(); }
    bool exhausted() const { return bytes && left == 0; }

  private:
    std::mt19937 rng;
    const uint8_t* bytes = nullptr;
    size_t left = 0;
};

// Numbers that steer handlers somewhere: chairs, card ids and counts, levels, bets and the edges.
inline int64_t edgyNumber(Draws& draws) {
    static const int64_t kEdges[] = {
        0,         1,           -1,      2,       -2,        4,         5,
        8,         9,           13,      51,      52,        53,        255,
        1000,      1000000,     INT_MAX, INT_MIN, INT64_MAX, INT64_MIN, INT64_MAX / 2,
        1LL << 40, -(1LL << 40)};
    switch (draws.pick(6)) {
        case 0:
            return draws.pick(12) - 2;  // chairs, levels, game servers, in and out of range
        case 1:
            return draws.pick(56) - 2;  // card ids with the face-down ones and beyond
        case 2:
            return kEdges[draws.pick(sizeof(kEdges) / sizeof(kEdges[0]))];
        case 3:
            return (draws.pick(100) + 1) * 1000;  // bets and buy-ins
        case 4:
            return (draws.pick(2) ? 1 : -1) * (draws.pick(60) + 1) * 10000;
        default:
            return static_cast<int64_t>(draws.wide());
    }
}

inline void fillRecord(const pb_msgdesc_t* fields, void* record, Draws& draws, int depth);

inline void fillValue(const pb_field_iter_t& field, uint8_t* item, Draws& draws, int depth) {
    switch (PB_LTYPE(field.type)) {
        case PB_LTYPE_BOOL:
            *reinterpret_cast<bool*>(item) = draws.pick(2) == 0;
            break;
        case PB_LTYPE_VARINT:
        case PB_LTYPE_UVARINT:
        case PB_LTYPE_SVARINT:
        case PB_LTYPE_FIXED32:
        case PB_LTYPE_FIXED64: {
            const int64_t value = edgyNumber(draws);
            if (field.data_size == sizeof(int32_t)) {
                const int32_t narrow = static_cast<int32_t>(value);
                std::memcpy(item, &narrow, sizeof(narrow));
            } else if (field.data_size == sizeof(int64_t)) {
                std::memcpy(item, &value, sizeof(value));
            } else {
                std::memcpy(item, &value, std::min<size_t>(field.data_size, sizeof(value)));
            }
            break;
        }
        case PB_LTYPE_STRING: {
            // Mostly short, now and then as long as the field holds.
            const size_t capacity = field.data_size - 1;
            const int64_t most = draws.pick(6) == 0 ? capacity : std::min<int64_t>(capacity, 20);
            const size_t length = static_cast<size_t>(draws.pick(most + 1));
            for (size_t i = 0; i < length; ++i) {
                const uint32_t c = draws.next();
                item[i] = static_cast<uint8_t>(c & 1 ? 'a' + (c >> 8) % 26 : 1 + (c >> 8) % 255);
            }
            item[length] = 0;
            break;
        }
        case PB_LTYPE_BYTES: {
            auto* bytes = reinterpret_cast<pb_bytes_array_t*>(item);
            const size_t capacity = field.data_size - offsetof(pb_bytes_array_t, bytes);
            const int64_t most = draws.pick(6) == 0 ? capacity : std::min<int64_t>(capacity, 20);
            bytes->size = static_cast<pb_size_t>(draws.pick(most + 1));
            for (pb_size_t i = 0; i < bytes->size; ++i)
                bytes->bytes[i] = static_cast<pb_byte_t>(draws.next());
            break;
        }
        case PB_LTYPE_FIXED_LENGTH_BYTES:
            for (size_t i = 0; i < field.data_size; ++i) item[i] = static_cast<uint8_t>(draws.next());
            break;
        case PB_LTYPE_SUBMESSAGE:
        case PB_LTYPE_SUBMSG_W_CB:
            if (depth < 3) fillRecord(field.submsg_desc, item, draws, depth + 1);
            break;
        default:
            break;
    }
}

// Random content for every field of a zeroed record, within the sizes the message allows.
inline void fillRecord(const pb_msgdesc_t* fields, void* record, Draws& draws, int depth) {
    pb_field_iter_t it;
    if (!pb_field_iter_begin(&it, fields, record)) return;
    do {
        pb_size_t count = 1;
        if (PB_HTYPE(it.type) == PB_HTYPE_REPEATED) {
            // Card lists: mostly a hand's worth, now and then the whole capacity.
            const int64_t most = draws.pick(6) == 0 ? it.array_size : std::min<int64_t>(it.array_size, 13);
            count = static_cast<pb_size_t>(draws.pick(most + 1));
            *static_cast<pb_size_t*>(it.pSize) = count;
        } else if (PB_HTYPE(it.type) == PB_HTYPE_OPTIONAL && it.pSize) {
            const bool present = draws.pick(3) != 0;
            *static_cast<bool*>(it.pSize) = present;
            if (!present) continue;
        }
        for (pb_size_t i = 0; i < count; ++i) {
            fillValue(it, static_cast<uint8_t*>(it.pData) + i * it.data_size, draws, depth);
        }
    } while (pb_field_iter_next(&it));
}

// One whole, valid frame of that request: random fields, the command id in field 1.
inline std::vector<uint8_t> requestFrame(const RequestKind& kind, Draws& draws) {
    std::vector<std::max_align_t> storage(kind.size / sizeof(std::max_align_t) + 1);
    void* record = storage.data();
    fillRecord(kind.fields, record, draws, 0);
    pb_field_iter_t it;
    if (pb_field_iter_begin(&it, kind.fields, record) && pb_field_iter_find(&it, 1) &&
        it.data_size == sizeof(int32_t)) {
        std::memcpy(it.pData, &kind.cmdId, sizeof(int32_t));
    }
    std::vector<uint8_t> bytes;
    pbutil::encode(kind.fields, record, 1 << 17, bytes);
    return bytes;
}

// ---- Situations ----------------------------------------------------------------------------

enum Situation { kOutside, kInGameServer, kSeated, kViewing, kSituationCount };

inline CUserInfo* player(uint32_t uid) {
    return CBaseServer::getInstance()->getUserInfo(uid);
}

inline SERVER::CRoom* roomOf(const CUserInfo* user) {
    SERVER::CGameServer* gs = user ? CBaseServer::getInstance()->getGameSeverById(user->gameSvrId) : nullptr;
    return gs ? gs->getRoomById(user->roomIndex) : nullptr;
}

inline bool inRunningGame(const CUserInfo* user) {
    const SERVER::CRoom* r = roomOf(user);
    return r && r->getRoomState() == SERVER::kRoomPlaying;
}

inline int sendRecord(uint32_t uid, const void* record, const pb_msgdesc_t* fields) {
    std::vector<uint8_t> bytes;
    if (!pbutil::encode(fields, record, 4096, bytes)) return -17;
    return FakeServer::getInstance()->handleUserMsg(uid, bytes.data(), bytes.size());
}

inline void sendHeader(uint32_t uid, int32_t cmdId) {
    Command header = Command_init_zero;
    header.cmdId = cmdId;
    sendRecord(uid, &header, Command_fields);
}

// Real requests that take the player towards that situation in that game server; a move the
// server refuses (a wallet too small for any room, say) leaves the player where it was.
inline void moveTo(uint32_t uid, Situation situation, int gameSvrId) {
    CUserInfo* user = player(uid);
    if (!user) {
        FakeServer::getInstance()->close();
        CommandRequestLogin login = CommandRequestLogin_init_zero;
        login.cmdId = kCmdRequestLogin;
        CUserInfo::copyToStruct("fuzzer", login.userName, sizeof(login.userName));
        sendRecord(uid, &login, CommandRequestLogin_fields);
        user = player(uid);
        if (!user) return;
    }
    if (user->gameSvrId >= 0 && user->gameSvrId != gameSvrId) {
        sendHeader(uid, kCmdRequestLeftRoom);
        sendHeader(uid, kCmdRequestLeftGameServer);
    }
    if (situation == kOutside) {
        sendHeader(uid, kCmdRequestLeftRoom);
        sendHeader(uid, kCmdRequestLeftGameServer);
        return;
    }
    if (user->gameSvrId < 0) {
        CommandRequestJoinGameServer join = CommandRequestJoinGameServer_init_zero;
        join.cmdId = kCmdRequestJoinGameServer;
        join.gameSvrId = gameSvrId;
        sendRecord(uid, &join, CommandRequestJoinGameServer_fields);
    }
    if (situation == kInGameServer) {
        if (user->roomIndex >= 0) sendHeader(uid, kCmdRequestLeftRoom);
        return;
    }
    if (user->roomIndex < 0) {
        CommandRequestJoinRoom join = CommandRequestJoinRoom_init_default;
        join.cmdId = kCmdRequestJoinRoom;
        join.roomLevel = -1;
        join.has_roomId = true;
        join.roomId = -1;  // quick play
        join.has_chair = true;
        join.chair = -1;
        join.minBet = -1;
        sendRecord(uid, &join, CommandRequestJoinRoom_fields);
    }
    // Viewing: out of the chair by a stand-up, still in the room.
    if (situation == kViewing && user->roomIndex >= 0) sendHeader(uid, kCmdRequestStandUp);
}

// ---- Checks --------------------------------------------------------------------------------

// Empty when every user record the server holds has no negative chips; else what is wrong.
inline std::string negativeMoney() {
    auto check = [](const CUserInfo* user, const char* where) -> std::string {
        if (!user || (user->money >= 0 && user->tableMoney >= 0)) return "";
        return std::string(where) + " user " + std::to_string(user->uid) + " has " +
               std::to_string(user->money) + " in the wallet and " + std::to_string(user->tableMoney) +
               " on the table";
    };
    std::string found = check(player(1), "the player");
    for (int id = 0; found.empty(); ++id) {
        SERVER::CGameServer* gs = CBaseServer::getInstance()->getGameSeverById(id);
        if (!gs) break;
        for (int index = 0; index < gs->getNumRoom() && found.empty(); ++index) {
            SERVER::CRoom* r = gs->getRoomById(index);
            if (!r) continue;
            for (int chair = 0; chair < r->getMaxUser() && found.empty(); ++chair) {
                const CRoomUser* seat = r->getUserByChair(chair);
                if (seat && seat->isOccupied()) found = check(seat->getUserInfo(), "seated");
            }
            for (const CUserInfo* viewer : r->getViewers()) {
                if (found.empty()) found = check(viewer, "viewing");
            }
        }
    }
    return found;
}

// Empty when the stored account is there and decodes into `stored`; else what is wrong.
inline std::string readStoredAccount(sOfflineData& stored) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    if (store->hasKey(Exchange::kKeyUserDataBad)) return "the stored account was set aside as undecodable";
    if (!store->hasKey(Exchange::kKeyUserData)) return "there is no stored account";
    const std::vector<unsigned char> bytes = store->getDataForKey(Exchange::kKeyUserData);
    if (!pbutil::decode(sOfflineData_fields, bytes.data(), bytes.size(), &stored))
        return "the stored account does not decode";
    return "";
}

// Empty when the stored account decodes and holds exactly the logged-in user's wallet plus table money.
inline std::string storedAccountHolds(const CUserInfo* user) {
    sOfflineData stored = sOfflineData_init_zero;
    const std::string problem = readStoredAccount(stored);
    if (!problem.empty()) return problem;
    if (!user) return "the player is not logged in";
    if (stored.money == user->money + user->tableMoney) return "";
    return "stored " + std::to_string(stored.money) + " chips, the player has " +
           std::to_string(user->money) + " in the wallet and " + std::to_string(user->tableMoney) +
           " on the table";
}

// Empty when the stored account decodes and, between games, holds the wallet plus the table money;
// no account stored yet is no fault.
inline std::string storedAccountProblem(uint32_t uid) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    if (!store->hasKey(Exchange::kKeyUserData) && !store->hasKey(Exchange::kKeyUserDataBad)) return "";
    const CUserInfo* user = player(uid);
    if (user && !inRunningGame(user)) return storedAccountHolds(user);
    sOfflineData stored = sOfflineData_init_zero;
    return readStoredAccount(stored);
}

}  // namespace structured
