/*
 * Keeps the records of the logged-in users and carries each of their commands to the code that
 * answers it. Login enters a record in two tables, by uid and by name; disconnection removes it
 * from both, while logout leaves it there. A message is decoded first for its command id alone,
 * then by the handler for its content. Commands not answered here go to the game server the user
 * is in, or to the extension hook when the user is in none. Joining a friend or accepting an
 * invitation moves the user between game servers first and then asks for the room.
 */
#include "CBaseServer.h"

#include <cstdio>

#include "CGameConfig.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "ChipMath.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "ResultCodes.h"
#include "Room.pb.h"

// These record what is being handled at the moment. They are static, so there is one set for the
// process, and each keeps its last value until the next entry point sets it.
int32_t CBaseServer::curCmdId = 0;
int32_t CBaseServer::curGameSvrId = -1;
int32_t CBaseServer::curActionId = 0;
int32_t CBaseServer::curLogicUpdateId = 0;
int32_t CBaseServer::curLogicStep1 = 0;
int32_t CBaseServer::curLogicStep2 = 0;

namespace {

CBaseServer::GameLogicFactory& logicFactory() {
    // Built on the first call, so a factory can be registered even while other files' static
    // objects are still being constructed.
    static CBaseServer::GameLogicFactory factory;
    return factory;
}

}  // namespace

CBaseServer* CBaseServer::getInstance() {
    return instance;
}

CBaseServer::CBaseServer()
    : gameSvrStats{},
      counters{},
      rapeQuitTotal(0),
      rapeQuit{},
      cardTopupTotal(0),
      cardTopupByGameSvr{},
      shutdownCountdown(0),
      peakUsers(0),
      peakUsersToday(0),
      newSocialUsers(0),
      smsTopupTotal(0),
      numGameServer(0),
      giftCodeBonus(kInitialGiftCodeBonus),
      updateCalls(0) {
    // nanopb encodes as many entries of a repeated field as its count says. With the count left at
    // 0 the counters would be absent from the record instead of being sent as zeros.
    for (GameServerStat& stat : gameSvrStats) stat.counters_count = 5;
}

CBaseServer::~CBaseServer() {
    // Rooms hold pointers to user records, so the game servers go first.
    for (SERVER::CGameServer* gameServer : gameServers) delete gameServer;
    // From here getGameSeverById answers null instead of a deleted game server while the user
    // records are destroyed.
    gameServers.clear();
    users.clear();
}

// ---- Users -------------------------------------------------------------------------------------

CUserInfo* CBaseServer::getUserInfo(uint32_t uid) const {
    auto it = users.find(uid);
    // The table keeps ownership. The pointer is valid until handleUserDis erases the record, so it
    // must not be kept beyond that.
    return it == users.end() ? nullptr : it->second.get();
}

CUserInfo* CBaseServer::getUserInfo(const std::string& userName) const {
    auto it = userNames.find(userName);
    // The name leads to a uid and the uid to the record, so only the users table holds records.
    return it == userNames.end() ? nullptr : getUserInfo(it->second);
}

int CBaseServer::getNumUser() const {
    return static_cast<int>(users.size());
}

// Lists users without a chair who are in this game server or in none. A negative minMoney or
// maxMoney switches that limit off, while floorMoney is tested every time; all three limits are
// inclusive. With minMoney 100, maxMoney -1 and floorMoney 500, a user holding 300 passes the
// first two tests and fails the last.
std::vector<CUserInfo*> CBaseServer::getFreeUser(int gameSvrId, int64_t minMoney, int64_t maxMoney,
                                                 int64_t floorMoney) const {
    std::vector<CUserInfo*> found;
    for (const auto& entry : users) {
        CUserInfo* user = entry.second.get();
        if (user->getUserChair() >= 0) continue;
        if (user->getGameSvrId() != gameSvrId && user->getGameSvrId() != -1) continue;
        if (minMoney >= 0 && user->money < minMoney) continue;
        if (maxMoney >= 0 && user->money > maxMoney) continue;
        if (user->money < floorMoney) continue;
        found.push_back(user);
    }
    return found;
}

SERVER::CGameServer* CBaseServer::getGameSeverById(int id) const {
    // An id of -1, carried by a user outside every game server, falls out of range and gives null.
    return id >= 0 && id < static_cast<int>(gameServers.size()) ? gameServers[id] : nullptr;
}

int CBaseServer::getNumGameServer() const {
    return numGameServer;
}

SERVER::CGameServer* CBaseServer::userGameServer(const CUserInfo* user) const {
    return user ? getGameSeverById(user->getGameSvrId()) : nullptr;
}

// ---- Sends -------------------------------------------------------------------------------------

void CBaseServer::sendMsgTo(uint32_t uid, const void* record, const pb_msgdesc_t* fields, size_t maxSize) {
    // Uid 0 stands for nobody, so a message addressed to it is dropped.
    if (uid == 0) return;
    Exchange::sendPBCmd(uid, record, fields, maxSize);
}

void CBaseServer::sendMultiMsgTo(std::vector<uint32_t> uids, const void* record, const pb_msgdesc_t* fields,
                                 size_t maxSize) {
    Exchange::sendMultiPBCmd(uids, record, fields, maxSize);
}

void CBaseServer::sendMsgAll(const void* record, const pb_msgdesc_t* fields, size_t maxSize) {
    // Excluding uid 0 excludes nobody, as long as no record is kept under 0.
    sendMsgAllExcept(0, record, fields, maxSize);
}

void CBaseServer::sendMsgAllExcept(uint32_t uid, const void* record, const pb_msgdesc_t* fields,
                                   size_t maxSize) {
    std::vector<uint32_t> uids;
    for (const auto& entry : users) {
        if (entry.first != uid) uids.push_back(entry.first);
    }
    Exchange::sendMultiPBCmd(uids, record, fields, maxSize);
}

void CBaseServer::sendError(uint32_t uid, int code) {
    CommandNotifyError error = CommandNotifyError_init_default;
    error.cmdId = kCmdNotifyError;
    error.code = code;
    sendMsgTo(uid, &error, CommandNotifyError_fields, CmdBuf::NotifyError);
}

// Sends the reward flags as they stand, so a caller that changes one must do so before this call.
void CBaseServer::sendMyInfo(CUserInfo* user) {
    CommandNotifyMyInfo info = CommandNotifyMyInfo_init_default;
    info.cmdId = kCmdNotifyMyInfo;
    info.userInfo = user->toStruct();
    info.rated = user->rewardFlags[kRewardRated] != 0;
    info.shared = user->rewardFlags[kRewardShared] != 0;
    info.invited = user->rewardFlags[kRewardInvited] != 0;
    info.liked = user->rewardFlags[kRewardLiked] != 0;
    sendMsgTo(user->uid, &info, CommandNotifyMyInfo_fields, CmdBuf::NotifyMyInfo);
}

// ---- Login and disconnection -------------------------------------------------------------------

int CBaseServer::handleUserLogin(const SUserLoginData& data) {
    curActionId = kActionLogin;
    // A uid that already has a record keeps it: a repeated login sends nothing, counts nothing and
    // returns 0.
    if (getUserInfo(data.uid)) return 0;

    // The users table takes ownership of this pointer below. The extra values are loaded before
    // that, so no lookup finds a half-filled record.
    CUserInfo* user = createUserInfo(data);
    user->luckyPt = Exchange::getExtraIntInfo(data.uid, Exchange::kExtraLuckyPt, 0);
    user->savedLuckyPt = user->luckyPt;
    user->rateVersion = Exchange::getExtraIntInfo(data.uid, Exchange::kExtraRateVersion, 0);
    user->giftCode = Exchange::getExtraStringInfo(data.uid, "curGlobalGiftCode", "");
    // Both tables first: the client's handling of the answers may already ask about the user.
    users[user->uid].reset(user);
    userNames[user->userName] = user->uid;

    const CGameConfig* config = CGameConfig::getInstance();
    CommandNotifyLoginResult result = CommandNotifyLoginResult_init_default;
    result.cmdId = kCmdNotifyLoginResult;
    result.success = true;
    // The count and the loop use the same number, which must fit the record's array.
    result.gameSvrParams_count = static_cast<pb_size_t>(config->numGameSvr);
    for (int i = 0; i < config->numGameSvr; ++i) result.gameSvrParams[i] = config->gameSvrParams[i];
    result.gameVersion = config->gameVersion;
    result.rateAppReward = config->rateAppReward;
    result.shareReward = config->shareReward;
    result.inviteReward = config->inviteReward;
    result.likeFanpageReward = config->likeFanpageReward;
    CUserInfo::copyToStruct(config->supportPhone, result.supportPhone, sizeof(result.supportPhone));
    CUserInfo::copyToStruct(config->resVersion, result.resVersion, sizeof(result.resVersion));
    CUserInfo::copyToStruct(config->gameOrder, result.gameOrder, sizeof(result.gameOrder));
    CUserInfo::copyToStruct(config->supportMail, result.supportMail, sizeof(result.supportMail));
    result.enableIAP = config->enableIAP;
    result.batNT = config->batNT;
    result.videoReward = config->videoReward;
    sendMsgTo(user->uid, &result, CommandNotifyLoginResult_fields, CmdBuf::NotifyLoginResult);

    // The rating reward comes back with every new game version.
    user->rewardFlags[kRewardRated] = user->rateVersion >= config->gameVersion ? 1 : 0;
    // Must follow the line above, because the message carries that flag. With rateVersion 7 and
    // gameVersion 8 the client is told it has not rated; with 8 and 8 it is told it has.
    sendMyInfo(user);

    updateTop10(user);
    // The new user is already in the table and so counts towards both peaks.
    if (getNumUser() > peakUsers) peakUsers = getNumUser();
    if (getNumUser() > peakUsersToday) peakUsersToday = getNumUser();
    countLogin(user, data.loginState);
    // The hook runs last, on a complete record, and its result becomes the result of the login.
    return onUserLogin(user);
}

void CBaseServer::handleUserDis(uint32_t uid) {
    curActionId = kActionDisconnect;
    CUserInfo* user = getUserInfo(uid);
    if (!user) return;
    // The game server is told first, while the record is whole, because its rooms hold pointers to
    // it.
    if (SERVER::CGameServer* gameServer = userGameServer(user)) gameServer->handleUserDis(user);
    updateTop10(user);
    // Friendship is stored on both sides, so the uid is taken out of the list of each friend who
    // still has a record.
    for (uint32_t friendUid : user->friends) {
        if (CUserInfo* other = getUserInfo(friendUid)) other->removeFriend(uid);
    }
    onUserDis(user);
    // The name is read from the record, so this erase has to come before the one that destroys it.
    // After the next line the user pointer is dead.
    userNames.erase(user->userName);
    users.erase(uid);
}

void CBaseServer::handleUserLogout(uint32_t uid) {
    curActionId = kActionLogout;
    CUserInfo* user = getUserInfo(uid);
    if (!user) return;
    updateTop10(user);
    // Friends stop listing this user at logout already. The game server is not told here;
    // handleUserDis does that.
    for (uint32_t friendUid : user->friends) {
        if (CUserInfo* other = getUserInfo(friendUid)) other->removeFriend(uid);
    }
    // The record stays in the tables: it is destroyed only by the disconnection.
    onUserLogout(user);
}

// ---- Dispatch ----------------------------------------------------------------------------------

int CBaseServer::handleUserMsg(uint32_t uid, const uint8_t* bytes, size_t length) {
    curActionId = kActionCommand;
    Command header = Command_init_default;
    // Protobuf decoders skip fields they do not know, so the same bytes can be read here as a bare
    // Command and later in full by the handler.
    if (!Exchange::decodePBCmd(bytes, length, Command_fields, &header)) return kErrBadCommand;
    curCmdId = header.cmdId;
    // Handled before the user lookup, so a card top-up is accepted for a uid that has no record
    // here.
    if (header.cmdId == kCmdRequestCardTopup) return handleCardTopup(uid, bytes, length);

    CUserInfo* user = getUserInfo(uid);
    if (!user) return kErrNotLoggedIn;
    curGameSvrId = user->getGameSvrId();
    return dispatch(user, header.cmdId, bytes, length);
}

// A case ends in one of two ways. A return hands its result straight back, with no error message
// from here and no call of the hook. A break goes on to the check of answered, which sends a
// negative code to the user and stops, and otherwise to the extension hook.
int CBaseServer::dispatch(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) {
    const uint32_t uid = user->uid;
    SERVER::CGameServer* gameServer = userGameServer(user);
    const bool outside = gameServer == nullptr;

    // Failures of these are also told to the user.
    int answered = 1;
    switch (cmdId) {
        case kCmdRequestMyInfo:
            sendMyInfo(user);
            return 0;
        case kCmdRequestCheckIAP:
            answered = handleRequestCheckIAP(user, bytes, length);
            break;
        case kCmdRequestCheckIAB:
            answered = handleRequestCheckIAB(user, bytes, length);
            break;
        case kCmdRequestJoinRoomWithFriend:
            answered = handleRequestJoinRoomWithFriend(user, bytes, length);
            break;
        case kCmdRequestAcceptInvitePlay:
            // Inside a game server the result goes straight back to the caller; outside, a failure
            // is also sent to the user.
            if (!outside) return handleAcceptInvitePlay(user, bytes, length);
            answered = handleAcceptInvitePlay(user, bytes, length);
            break;
        case kCmdRequestJoinGameServer:
            // A user who is already inside leaves the answer to the current game server; only one
            // outside enters through this class.
            if (!outside) return gameServer->handleGameMsg(user, cmdId, bytes, length);
            answered = handleUserJoinGameServer(user, bytes, length);
            break;
        case kCmdNotifyFriendsInfo:
            return handleNotifyFriendsInfo(user, bytes, length);
        case kCmdRequestFriendsStatus:
            handleNotifyFriendsStatus(user);
            return 0;
        case kCmdRequestCheckTN:
            handleNotifyCheckSms(user);
            break;
        case kCmdRequestUpdateFreeChip:
            handleRequestUpdateFreeChip(user, bytes, length);
            break;
        case kCmdNotifyMyGiftCode:
            handleNotifyMyGiftCode(user, bytes, length);
            break;
        case kCmdRequestCCU:
        case kCmdNotifySytemMsg:
        case kCmdRequestUpdateHardMode:
            // These three are answered by the game server for its own users, and below for users
            // outside.
            if (!outside) return gameServer->handleGameMsg(user, cmdId, bytes, length);
            if (cmdId == kCmdRequestCCU)
                handleNotifyCCU(user);
            else if (cmdId == kCmdNotifySytemMsg)
                handleSystemMsg(user, bytes, length);
            else
                handleRequestUpdateHardMode(user, bytes, length);
            break;
        default:
            // For a user outside, an unknown command has only the extension hook left.
            if (!outside) return gameServer->handleGameMsg(user, cmdId, bytes, length);
            break;
    }
    if (answered < 0) {
        sendError(uid, answered);
        return answered;
    }
    // Reached also after a command that succeeded above, so the hook sees it too and its result
    // replaces the handler's.
    return callExtensionHook(uid, bytes, length);
}

int CBaseServer::callExtensionHook(uint32_t uid, const uint8_t* bytes, size_t length) {
    // The hook gets the undecoded bytes and has to decode them itself. A negative result is
    // printed and returned, but not sent to the user.
    int result = onUserMsg(uid, bytes, length);
    if (result < 0) std::printf("handle msg err = %d\n", result);
    return result;
}

// ---- Game servers, invitations and friends -----------------------------------------------------

int CBaseServer::handleUserJoinGameServer(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandRequestJoinGameServer request = CommandRequestJoinGameServer_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestJoinGameServer_fields, &request))
        return kErrBadCommand;
    SERVER::CGameServer* gameServer = getGameSeverById(request.gameSvrId);
    // getGameSeverById has already turned an id out of range into null, so one test covers a bad
    // id and a game server that is not ready.
    if (!gameServer || !gameServer->isInitialised()) return kErrBadGameServer;
    return gameServer->handleUserJoinGameServer(user);
}

// Builds the join command a client would send and passes it to the game server, so these joins
// take the same path as ordinary ones. The caller chooses the code returned when encoding fails.
int CBaseServer::joinRoomFor(CUserInfo* user, SERVER::CGameServer* gameServer, int roomId, int chair,
                             int encodeFailure) {
    CommandRequestJoinRoom request = CommandRequestJoinRoom_init_default;
    request.cmdId = kCmdRequestJoinRoom;
    request.roomLevel = -1;
    // nanopb encodes an optional field only when its has_ flag is set. Without these flags the
    // room and the chair would be missing from the bytes.
    request.has_roomId = true;
    request.roomId = roomId;
    request.has_chair = true;
    request.chair = chair;
    request.minBet = -1;
    std::vector<uint8_t> bytes;
    if (!Exchange::encodePBCmd(&request, CommandRequestJoinRoom_fields, CmdBuf::RequestJoinRoom, bytes))
        return encodeFailure;
    int result = gameServer->handleUserJoinRoom(user, bytes.data(), bytes.size());
    // Positive results become 0, so callers need to tell only failure from success.
    return result < 0 ? result : 0;
}

int CBaseServer::handleAcceptInvitePlay(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandRequestAcceptInvitePlay request = CommandRequestAcceptInvitePlay_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestAcceptInvitePlay_fields, &request))
        return kErrBadCommand;
    // Tested before anything moves, so a seated user is refused without losing the seat.
    if (user->getUserChair() >= 0) return kErrAlreadySeated;
    if (request.gameSvrId < 0 || request.gameSvrId >= numGameServer) return kErrBadGameServer;
    SERVER::CGameServer* target = getGameSeverById(request.gameSvrId);
    // A user already in the right game server skips both the leaving and the entering.
    if (user->getGameSvrId() != request.gameSvrId) {
        if (SERVER::CGameServer* current = userGameServer(user)) {
            // The old game server may refuse to let the user go, and the join then stops with its
            // code before the new one is entered.
            int left = current->handleUserLeftGameServer(user);
            if (left < 0) return left;
        }
        if (target && target->isInitialised()) {
            int joined = target->handleUserJoinGameServer(user);
            if (joined < 0) return joined;
        }
    }
    if (!target || !target->isInitialised()) return kErrGameServerUnavailable;
    return joinRoomFor(user, target, request.roomId, request.chair, kErrJoinNotBuilt);
}

int CBaseServer::handleRequestJoinRoomWithFriend(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandRequestJoinRoomWithFriend request = CommandRequestJoinRoomWithFriend_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestJoinRoomWithFriend_fields, &request))
        return kErrBadCommand;
    CUserInfo* buddy = getUserInfo(request.friendUid);
    // Covers a friend who is not logged in, one who is in no room, and one who is in a room
    // without a chair.
    if (!buddy || buddy->getRoomIndex() < 0 || buddy->getUserChair() < 0) return kErrFriendNotPlaying;
    if (user->getUserChair() >= 0) return kErrAlreadySeated;
    const int targetId = buddy->getGameSvrId();
    if (targetId < 0 || targetId >= numGameServer) return kErrBadGameServer;
    SERVER::CGameServer* target = getGameSeverById(targetId);
    // Asked before the user leaves anything, so a refusal here leaves the user where they were.
    if (!target || !target->canJoinRoom(user, buddy->getRoomIndex())) return kErrFriendRoomNotJoinable;

    SERVER::CGameServer* current = userGameServer(user);
    // Three cases follow: another game server means leaving the old one, if there is one, and
    // entering the new; the same one with a room means leaving that room; the same one without a
    // room needs no move.
    if (current != target) {
        if (current) {
            // Leaving the game server also leaves the room the user is in.
            int left = current->handleUserLeftGameServer(user);
            if (left < 0) return left;
        }
        if (target->isInitialised()) {
            int joined = target->handleUserJoinGameServer(user);
            if (joined < 0) return joined;
        }
    } else if (user->getRoomIndex() >= 0) {
        // Seated users were refused above, so this one is in a room without a chair.
        int left = target->handleUserLeftRoom(user);
        if (left < 0) return left;
    }
    if (!target->isInitialised()) return kErrGameServerUnavailable;
    // The friend's chair is taken, so the request passes -1 instead of a chair number.
    return joinRoomFor(user, target, buddy->getRoomIndex(), -1, kErrBadCommand);
}

int CBaseServer::handleNotifyFriendsInfo(CUserInfo* user, const uint8_t* bytes, size_t length) {
    // The list is accepted once per record. The flag is set only after a successful decode, so a
    // malformed message does not use up the chance.
    if (user->friendsLoaded) return kErrAlreadyClaimed;
    CommandNotifyFriendsInfo request = CommandNotifyFriendsInfo_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandNotifyFriendsInfo_fields, &request))
        return kErrBadCommand;
    CommandNotifyFriendsInfo answer = CommandNotifyFriendsInfo_init_default;
    answer.cmdId = kCmdNotifyFriendsInfo;
    for (pb_size_t i = 0; i < request.friends_count; ++i) {
        CUserInfo* found = getUserInfo(std::string(request.friends[i].userName));
        if (!found) continue;
        // Unknown names leave no gap: if the second of three is not found, entries 0 and 1 hold
        // the first and the third. The answer has the request's own type and never more entries,
        // so it cannot overflow.
        answer.friends[answer.friends_count] = request.friends[i];
        answer.friends[answer.friends_count].uid = found->uid;
        ++answer.friends_count;
        // Both sides are linked, which lets logout and disconnection find every list that holds
        // the uid.
        user->addFriend(found->uid, found->userName);
        found->addFriend(user->uid, user->userName);
    }
    user->friendsLoaded = true;
    answer.found = true;
    sendMsgTo(user->uid, &answer, CommandNotifyFriendsInfo_fields, CmdBuf::NotifyFriendsInfo);
    return 0;
}

int CBaseServer::handleNotifyFriendsStatus(CUserInfo* user) {
    CommandNotifyFriendsStatus status = CommandNotifyFriendsStatus_init_default;
    status.cmdId = kCmdNotifyFriendsStatus;
    pb_size_t n = 0;
    for (uint32_t friendUid : user->friends) {
        // Caps the answer at 100 entries. Friends without a record are skipped before n grows and
        // take up no place.
        if (n >= 100) break;
        CUserInfo* buddy = getUserInfo(friendUid);
        if (!buddy) continue;
        status.uid[n] = buddy->uid;
        status.gameSvrId[n] = buddy->getGameSvrId();
        status.roomIndex[n] = buddy->getRoomIndex();
        // Chips on the table count as well, so a friend who is playing does not look poorer for
        // having bought in.
        status.money[n] = saturatingAdd(buddy->money, buddy->tableMoney);
        // These two values stay when no room is found for the friend.
        status.roomLevel[n] = -1;
        status.minBet[n] = 0;
        SERVER::CGameServer* gameServer = userGameServer(buddy);
        if (SERVER::CRoom* room = gameServer ? gameServer->getRoomById(buddy->getRoomIndex()) : nullptr) {
            status.roomLevel[n] = room->getGameType();
            status.minBet[n] = room->getBet();
        }
        ++n;
    }
    // The six arrays run in parallel, entry i of each describing the same friend, so all of them
    // need the same count.
    status.uid_count = status.gameSvrId_count = status.roomIndex_count = n;
    status.money_count = status.roomLevel_count = status.minBet_count = n;
    sendMsgTo(user->uid, &status, CommandNotifyFriendsStatus_fields, CmdBuf::NotifyFriendsStatus);
    return 0;
}

// ---- Hooks -------------------------------------------------------------------------------------

bool CBaseServer::isAdmin(const CUserInfo* user) const {
    // With no admin name configured nobody is admin; without the empty test, a user with an empty
    // name would match.
    return user && !adminUserName.empty() && user->userName == adminUserName;
}

void CBaseServer::setGameLogicFactory(GameLogicFactory factory) {
    // Replaces the one factory of the process. getGameLogicFactory returns a reference to that
    // same object, so a reference obtained earlier sees the new factory too.
    logicFactory() = std::move(factory);
}
const CBaseServer::GameLogicFactory& CBaseServer::getGameLogicFactory() {
    return logicFactory();
}
