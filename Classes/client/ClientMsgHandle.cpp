/*
 * Routes what the server sends to the client and owns the client's user records. attach connects
 * the hooks in both directions; from then on each message enters through onGameMsg, which reads
 * the command id and hands the same bytes to the matching handler, or to the current room when no
 * case here takes the command. Several cases depend on GlobalVar::gameState, so a message can be
 * dropped because it comes at the wrong stage. Records made by createUserInfo live in one list
 * until collectRecords finds that neither the player nor the room uses them.
 */
#include "ClientMsgHandle.h"

#include <algorithm>
#include <cstdio>

#include "AppHooks.h"
#include "BaseScene.h"
#include "CUserInfo.h"
#include "ClientGameScenes.h"
#include "ClientRoom.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "GameMsgHandle.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "PlatformCall.h"
#include "ResultCodes.h"
#include "SUserLoginData.h"
#include "UtilText.h"
#include "base/Log.h"
#include "scene/Director.h"

namespace CLIENT {

namespace {

// The list owns its records, so erasing an entry deletes the object. Each is allocated on its own,
// which keeps plain pointers to it valid while the vector grows.
std::vector<std::unique_ptr<CUserInfo>>& records() {
    static std::vector<std::unique_ptr<CUserInfo>> all;
    return all;
}

template <typename Record>
bool decode(const unsigned char* bytes, unsigned length, const pb_msgdesc_t* fields, Record& record) {
    return NetworkManager::getInstance()->decodeMsg(bytes, length, fields, &record);
}

// The message of a failure code; the room list asks for its rows again first where the failure
// may come from a list that is out of date.
void _errorHandle(int code) {
    std::string text = "unknown error";
    bool show = true;
    if (code == -1) {
        // the fixed text
    } else if ((code >= -17 && code <= -8) || code == -6 || (code >= -4 && code <= -2)) {
        char key[16];
        // Code -12 shares the text of -11, so both look up "error-11"; -8, for example, looks up
        // "error-8".
        std::snprintf(key, sizeof key, "error%d", code == -12 ? -11 : code);
        text = util_getConfig(key, eng::Value("")).asString();
    } else if (code == kErrAlreadyInRoom) {
        char key[16];
        std::snprintf(key, sizeof key, "error%d", code);
        text = util_getConfig(key, eng::Value("")).asString();
        // At a table the player sees for himself that he is in a room, so the box appears only in
        // other scenes.
        show = dynamic_cast<VantoSceneApi*>(GlobalVar::curScene) == nullptr;
    } else {
        show = false;  // -5, and every code without a message
    }
    // A seat gone, a chair taken, a join refused, a room that could not be had.
    if (code == kKickNoSeat || code == kErrChairTaken || code == kErrJoinRefused ||
        code == kErrRoomNotCreated) {
        // Does not depend on show: the rows are requested even for a code that opens no box. In
        // any scene but the room list the cast gives null and nothing is sent.
        if (auto* rooms = dynamic_cast<VantoRoomsApi*>(GlobalVar::curScene)) rooms->requestRoomList();
    }
    if (!show) return;
    MsgBox* box = MsgBox::create();
    if (box) box->show(text.c_str(), false, 0);
}

}  // namespace

GameMsgHandle* GameMsgHandle::getInstance() {
    static GameMsgHandle instance;
    return &instance;
}

void GameMsgHandle::attach() {
    registerGameLogics();  // the six games' client logics, for the rooms the player joins
    ::GameMsgHandle* seam = ::GameMsgHandle::getInstance();
    // The seam is the global ::GameMsgHandle, a different class from the CLIENT one that
    // getInstance() names inside the lambda. The ServerCall object lives until the lambda returns
    // and so spans the whole handling of the message.
    seam->setMsgHook([](const uint8_t* bytes, size_t length) {
        NetworkManager::ServerCall inServer;
        getInstance()->onGameMsg(bytes, static_cast<unsigned>(length));
    });
    seam->setCardTopupHook([](const CommandNotifyCardTopup& result) {
        NetworkManager::ServerCall inServer;
        getInstance()->handleCardTopupResult(&result);
    });
    seam->setDailyGiftHook([](int day, int64_t perDay) {
        NetworkManager::ServerCall inServer;
        getInstance()->handleFistLoginInDay(day, static_cast<int>(perDay));
    });
    // The opposite direction: through these hooks the rest of the program reaches the client's
    // connection and handler without naming either class.
    AppHooks& app = AppHooks::get();
    app.sendPBCmd = [](const void* record, const pb_msgdesc_t* fields, size_t maxSize) {
        NetworkManager::getInstance()->sendPBCmd(record, fields, static_cast<unsigned>(maxSize));
    };
    app.closeConnection = []() { NetworkManager::getInstance()->close(false); };
    app.handleFBStatus = [](bool ok) { getInstance()->handleFBStatus(ok); };
    app.doRequestFindFriends = [](const std::vector<FriendInfo>& friends) {
        getInstance()->doRequestFindFriends(friends);
    };
}

void GameMsgHandle::resetForTest() {
    GameMsgHandle* self = getInstance();
    // The order matters. The global pointer is cleared first, so code run by destroy() finds no
    // current room, and the records go only after the room and myInfo, which may point at them.
    if (CRoom* room = GlobalVar::room) {
        GlobalVar::room = nullptr;
        room->destroy();
        delete room;
    }
    self->releaseKeptRoomList();
    GlobalVar::myInfo = nullptr;
    records().clear();
    NetworkManager::destroyInstance();
    NetworkManager::ssid.clear();
    ClientHooks::clear();
}

void GameMsgHandle::adopt(CUserInfo* record) {
    // Takes ownership of a record made with new. Adopting the same pointer twice would delete it
    // twice.
    if (record) records().emplace_back(record);
}

void GameMsgHandle::collectRecords() {
    auto& all = records();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const std::unique_ptr<CUserInfo>& record) {
                                 // Keeps the player's own record and those the room refers to.
                                 // With his own, two others at the table and one who has left,
                                 // three of four remain. Code that holds a record in any other
                                 // place must not use it after this call.
                                 if (record.get() == GlobalVar::myInfo) return false;
                                 return !(GlobalVar::room && GlobalVar::room->refersTo(record.get()));
                             }),
              all.end());
}

size_t GameMsgHandle::getRecordCount() {
    return records().size();
}

CUserInfo* GameMsgHandle::createUserInfo(const UserInfo& info) {
    SUserLoginData login;
    login.uid = info.uid;
    login.loginType = info.isSocial == 1 ? "f" : "u";
    login.userName = info.userName;
    // displayName is optional in the message, so it is read only when its flag says it was sent.
    login.displayName = info.has_displayName ? info.displayName : "";
    login.avatar = info.avatar;
    auto* record = new CUserInfo(login);
    record->persistent = false;  // a client copy: made without a ledger, it cannot report money anyway
    record->setUserInfo(info);
    // The list now owns the record and the caller gets a borrowed pointer. It has to reach myInfo
    // or the room before the next collectRecords, or it is deleted there.
    adopt(record);
    return record;
}

void GameMsgHandle::onGameMsg(const unsigned char* bytes, unsigned length) {
    Command header = Command_init_zero;
    // The first decode serves only to learn the command id; each case then decodes the full bytes
    // again as its own record type.
    if (!NetworkManager::getInstance()->decodePBCmd(bytes, length, Command_fields, &header)) {
        // During login the client waits for this one answer, and dropping it would leave the
        // player waiting, so the connection is closed. In other states a single unreadable message
        // costs only itself.
        if (GlobalVar::gameState == kConnConnected) {
            eng::log("client: a reply that does not decode while logging in: closing the connection");
            NetworkManager::getInstance()->close(false);
        } else {
            eng::log("client: a message that does not decode was dropped (%u bytes)", length);
        }
        return;
    }
    switch (header.cmdId) {
        case kCmdNotifyError: {
            CommandNotifyError error = CommandNotifyError_init_zero;
            if (decode(bytes, length, CommandNotifyError_fields, error)) _errorHandle(error.code);
            break;
        }
        case kCmdNotifyLoginResult: {
            // Large: decoded off the stack.
            auto answer = std::make_unique<CommandNotifyLoginResult>();
            if (!decode(bytes, length, CommandNotifyLoginResult_fields, *answer)) {
                eng::log("client: a login answer that does not decode");
                // Only a login still in progress is cut off; an unreadable answer in a later state
                // leaves the session open.
                if (GlobalVar::gameState == kConnConnected) NetworkManager::getInstance()->close(false);
                break;
            }
            handleLoginResult(answer.get());
            PlatformCall::doGetFriendsPlayedGame();
            break;
        }
        case kCmdNotifyJoinGameServerSuccess:
            handleJoinGameSvrSuccess(bytes, length);
            break;
        case kCmdNotifyLeftGameServerSuccess:
            handleLeftGameSvrSuccess(bytes, length);
            break;
        case kCmdNotifyMyInfo:
            handleMyInfo(bytes, length);
            break;
        case kCmdNotifyCardTopup: {
            CommandNotifyCardTopup result = CommandNotifyCardTopup_init_default;
            if (decode(bytes, length, CommandNotifyCardTopup_fields, result)) handleCardTopupResult(&result);
            break;
        }
        case kCmdNotifySytemMsg:
            handleSystemMsg(bytes, length);
            break;
        case kCmdNotifyCheckIAP:
            handleResultIAP(bytes, length);
            break;
        case kCmdRequestCheckTN: {
            CommandRequestCheckTN check = CommandRequestCheckTN_init_zero;
            // A message that does not decode leaves the previous value in place.
            if (decode(bytes, length, CommandRequestCheckTN_fields, check))
                GlobalVar::myData.checkTnValue = check.smsAllowed ? 1 : 0;
            break;
        }
        case kCmdNotifyCheckIAB:
            handleResultIAB(bytes, length);
            break;
        case kCmdNotifyJoinRoomSuccess:
            handleJoinRoomSuccess(bytes, length);
            // Logged on joins until the player's first own round ends, when endGame raises the
            // counter.
            if (GlobalVar::myData.firstRunRounds == 0) PlatformCall::logEvent("join room success", "1");
            break;
        case kCmdNotifyUserJoinRoom:
            handleNewUserJoinRoom(bytes, length);
            break;
        case kCmdNotifyLeftRoomSuccess:
            handleLeftRoomSuccess(bytes, length);
            break;
        case kCmdNotifyUserLeftRoom:
            handleUserLeftRoom(bytes, length);
            break;
        case kCmdNotifyKickFromRoom:
            handleKickUserFromRoom(bytes, length);
            break;
        case kCmdNotifyRoomList:
            // Rows matter only while the player is choosing a room, so a list that arrives after
            // he has entered one or left the game server is ignored.
            if (GlobalVar::gameState == kConnInGameServer) {
                handleNotifyRoomList(bytes, length);
            } else {
                eng::log("client: a room list in state %d was dropped", GlobalVar::gameState);
            }
            break;
        case kCmdRequestInvitePlay:
            handleRequestInvitePlay(bytes, length);
            break;
        case kCmdNotifyFriendsInfo:
            handleFriendsInfo(bytes, length);
            break;
        case kCmdNotifyFriendsStatus:
            handleFriendsStatus(bytes, length);
            break;
        case kCmdNotifyGiftCodeResult:
            handleNotifyGiftCodeResult(bytes, length);
            break;
        case kCmdRequestSlotJackpot:
            handleRequestJackpot(bytes, length);
            break;
        default:
            // Table messages such as chat, ready, start and end have no case above and reach the
            // game logic through the room. One that arrives after the room is gone has no receiver
            // and is only logged.
            if (GlobalVar::room) {
                GlobalVar::room->handleServerMsg(header.cmdId, bytes, length);
            } else {
                eng::log("client: command %d outside a room was dropped", header.cmdId);
            }
            break;
    }
}

}  // namespace CLIENT
