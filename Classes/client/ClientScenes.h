#pragma once
// The screens the client connection talks to, seen from below. The lobby, the room lists, the
// table framework and the shop live above this library; each scene class derives from the
// matching interface here (so a dynamic type test on GlobalVar::curScene finds it), and each
// layer fills its factories in ClientHooks at start-up. Nothing here includes those folders.
#include <cstdint>
#include <functional>
#include <string>

#include "Room.pb.h"

class BaseScene;
class CUserInfo;
namespace eng {
class Scene;
}

namespace CLIENT {

// The table-scene operations that the client game logics and the account notifications call
// (VantoScene, its virtual interface). Every caller first tests that the current scene is one.
class VantoSceneApi {
  public:
    virtual ~VantoSceneApi() = default;

    virtual void handleUserJoinRoom(CUserInfo* user, int chair) = 0;
    virtual void handleUserLeftRoom(CUserInfo* user, int chair) = 0;
    virtual void handleChangeTurn(int chair, int seconds) = 0;
    virtual void handleDealCard(int* cards, int count, bool flag) = 0;
    virtual void handleUserBet(int chair, int64_t amount, bool hideBet) = 0;
    // The result of a hand: the winners' chairs, the chips paid to each chair and each chair's
    // table money after the payout (both by chair), and the seconds until the next game.
    virtual void handleGameResult(int* winnerChairs, int winnerCount, int64_t* moneyChanges,
                                  int64_t* tableMoney, int nextGameSeconds) = 0;
    virtual void onChatMsg(char* text, int chair) = 0;
    virtual void startGame(int value) = 0;
    // Not virtual on the table itself, but reached through this interface from below.
    virtual void handleUserDis(CUserInfo* user, int chair) = 0;
    virtual void showGUIChangeBet(int seconds) = 0;
    virtual void showGUIConfirmChangeBet(int seconds, int64_t oldBet, int64_t newBet) = 0;
    virtual void activateBrokeSupport(int amount) = 0;
};

// A room-list scene (VantoRooms) of one game server.
class VantoRoomsApi {
  public:
    virtual ~VantoRoomsApi() = default;
    // Asks the server for the rows of the current tab (command 36, or 231 on the slot list).
    virtual void requestRoomList() = 0;
    virtual void handleRoomList(CommandNotifyRoomList list) = 0;
    // Asks the server to seat the player in any fitting room (command 21, room -1).
    virtual void sendQJoinRoom() = 0;
    // Builds the game's table scene, which becomes the current scene.
    virtual void enterRoom() = 0;
    // Only the slot machine's room list answers true (it alone takes the slot jackpot).
    virtual bool isSlotRooms() const { return false; }
};

// The lobby scene (LobbyScene).
class LobbySceneApi {
  public:
    virtual ~LobbySceneApi() = default;
    virtual void updateUserInfo(const std::string& money, const std::string& name) = 0;
    // Prepares the game's assets; with enter, runs done when they are ready, otherwise shows the
    // room list that is the current scene once they are.
    virtual void prepareGame(int gameId, bool enter, std::function<void()> done) = 0;
    // Enters the game server on the client side and shows its room list.
    virtual void loadIntoGame(int gameId) = 0;
    // An accepted invitation: prepares the game, enters its room list and accepts (command 39).
    virtual void prepareGameAndJoinRoom(int gameSvrId, int roomId, int chair) = 0;
};

// The login scene (LoginScene).
class LoginSceneApi {
  public:
    virtual ~LoginSceneApi() = default;
    // The login succeeded: the lobby replaces the login scene.
    virtual void prepareAndLoadLobby() = 0;
};

// Factories and dialog hooks filled by the layers above. An empty one makes its caller do
// nothing (and log it), never crash.
struct ClientHooks {
    // LobbyScene::scene(): a new engine scene holding a new lobby layer (made current), not running.
    std::function<eng::Scene*()> createLobbyScene;
    // The room-list layer of a game kind (0..7), autoreleased and made current; null on failure.
    std::function<BaseScene*(int gameKind)> createRoomList;
    // The table scene of a game kind (0..7), made current, not yet shown; null on failure. The
    // table framework fills it from the factories the game folders register.
    std::function<BaseScene*(int gameKind)> createTableScene;
    // VantoScene::leftRoom(): shows the current scene (a fresh room list) and refreshes it.
    std::function<void()> leftRoom;

    // The shop's dialogs (subsystem 10).
    // TopupCardWindow::currentWindow: when open, shows the text and takes the result; false when
    // no card window is open.
    std::function<bool(const std::string& text, bool success)> cardWindowResult;
    // GiftCodeUI::instance->showRewardedResult(amount); false when the dialog is not open.
    std::function<bool(int64_t amount)> giftCodeResult;
    // GUIFriendList::getInstance()->refresh(), when the friends list is open.
    std::function<void()> refreshFriendList;
    // Shows the bankruptcy-support window (SupportGoldWindow) on the lobby.
    std::function<void(int amount)> showSupportGold;

    static ClientHooks& get();
    static void clear();
};

}  // namespace CLIENT
