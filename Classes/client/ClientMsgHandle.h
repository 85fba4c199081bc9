#pragma once
// The client's command dispatcher (GameMsgHandle of the client; the server's class of the same
// name is only the seam it listens on). Every message the local server sends to the player
// arrives in onGameMsg, inside the server's own call: account and navigation messages are
// handled here, every other one goes to the current client room and its game logic. All state
// lives in GlobalVar.
//
// Files: ClientMsgHandle.cpp (dispatch, error boxes, player records), ClientLogin.cpp (automatic
// login), ClientNavigation.cpp (game servers, rooms, room lists), ClientAccount.cpp (player
// record, purchases, banners, invitations, friends, gift codes).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Command.pb.h"
#include "Records.pb.h"

class BaseScene;
class CUserInfo;

namespace CLIENT {

class CRoom;
class CAbstractGameLogic;

class GameMsgHandle {
  public:
    // Seconds a server banner and a friend's online notice stay up.
    static constexpr float kBannerSeconds = 10.0f;
    static constexpr float kFriendOnlineSeconds = 5.0f;
    static constexpr int kZOrderDisconnectBox = 1200;
    static constexpr int kZOrderPurchaseBox = 999;
    static constexpr int kTagPurchaseWait = 1357;
    static constexpr const char* kInviteDlgName = "inviteDlg";
    static constexpr const char* kKeyUserName = "vantoUserName";
    // Login limits, in bytes.
    static constexpr size_t kGuestNameMin = 4, kGuestNameMax = 40;
    static constexpr size_t kGuestSecretMin = 6, kGuestSecretMax = 40;
    static constexpr size_t kSocialSecretMax = 2048;
    static constexpr size_t kSecretTail = 50;

    static GameMsgHandle* getInstance();

    // Listens on the server's seam (messages, the card service's result, the daily gift) and
    // fills the app base's seams of the client connection. Called once at start-up.
    static void attach();
    // Tests: the room, the kept room list and every player record freed, the seams emptied.
    static void resetForTest();

    // Dispatches one server message.
    void onGameMsg(const unsigned char* bytes, unsigned length);

    // A new player record from a UserInfo message; the client keeps it (see adopt()).
    static CUserInfo* createUserInfo(const UserInfo& info);

    // Automatic login.
    void handleOnConnected();
    void sendLogin(const std::string& name, const std::string& secret, bool social);
    std::string getRndName();
    std::string getRndPass();
    void sendLoginWithFB();
    void handleFBStatus(bool ok);
    void handleLoginResult(const CommandNotifyLoginResult* answer);
    void handleOnClosed(bool showBox);
    void handleOnConnectError(int code);
    void showLoginGUI();
    void handleFistLoginInDay(int day, int amountPerDay);

    // Game servers and rooms.
    void handleJoinGameSvrSuccess(const unsigned char* bytes, unsigned length);
    void handleJoinGameSvrSuccess(int gameId);
    void handleLeftGameSvrSuccess(const unsigned char* bytes, unsigned length);
    void handleJoinRoomSuccess(const unsigned char* bytes, unsigned length);
    void handleNewUserJoinRoom(const unsigned char* bytes, unsigned length);
    void handleUserLeftRoom(const unsigned char* bytes, unsigned length);
    void handleLeftRoomSuccess(const unsigned char* bytes, unsigned length);
    void handleKickUserFromRoom(const unsigned char* bytes, unsigned length);
    void handleNotifyRoomList(const unsigned char* bytes, unsigned length);
    void handleRequestJackpot(const unsigned char* bytes, unsigned length);
    CAbstractGameLogic* createGameLogicForRoom(CRoom* room, int gameId, int gameType);
    void updateSceneForRoom(int, int) {}
    // A room list built on entering a game server or leaving a room is kept alive by one extra
    // reference until a table replaces it; the table's creation lets it go here, and so does
    // every other way out of it (a newer room list, the lobby, the login scene).
    void releaseKeptRoomList();
    BaseScene* getKeptRoomList() const { return keptRoomList; }

    // Account notifications.
    void handleMyInfo(const unsigned char* bytes, unsigned length);
    void handleCardTopupResult(const CommandNotifyCardTopup* result);
    void handleResultIAP(const unsigned char* bytes, unsigned length);
    void handleResultIAB(const unsigned char* bytes, unsigned length);
    void handleSystemMsg(const unsigned char* bytes, unsigned length);
    void handleRequestInvitePlay(const unsigned char* bytes, unsigned length);
    void handleFriendsInfo(const unsigned char* bytes, unsigned length);
    void handleFriendsStatus(const unsigned char* bytes, unsigned length);
    void handleNotifyGiftCodeResult(const unsigned char* bytes, unsigned length);
    void handleBrokeSupport(int amount);
    void doRequestUpdateFreeChip(int type);
    void doRequestFindFriends(const std::vector<FriendInfo>& friends);
    void doRequestFriendsStatus();
    void doRequestJoinRoomWithFriend(unsigned uid);

    // The player records the client built live here until nothing refers to them any more
    // (GlobalVar::myInfo, a seat or viewer place of the current room); collectRecords() frees the
    // others. A screen keeps a player's record no longer than the seat that holds it.
    static void adopt(CUserInfo* record);
    static void collectRecords();
    static size_t getRecordCount();

  private:
    GameMsgHandle() = default;
    void keepRoomList(BaseScene* roomList);
    // The current game server's room list, built, kept and made the current scene; false (and a
    // log line) when there is none to build.
    bool makeRoomListCurrent();
    void prepareGame(bool showList);
    void out2roomsList();
    void leaveRoom();
    void sendMyInfoRequest();

    BaseScene* keptRoomList = nullptr;  // one extra reference while set
};

}  // namespace CLIENT
