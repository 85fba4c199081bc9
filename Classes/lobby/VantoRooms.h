#pragma once
// The base of every room-list scene: the rows of one money level (a tab) of the current game
// server. It asks the server for the level's rooms and turns the answer into the rows the player
// sees: the server's rooms, one create row per bet of the level, and a few invented full rooms.
// It also offers quick join and answers the back key (the top dialog first, else the lobby).
#include <functional>

#include "BaseScene.h"
#include "ClientScenes.h"
#include "GameConfig.pb.h"
#include "Room.pb.h"
#include "events/EventKeyboard.h"

class RoomItem;

class VantoRooms : public BaseScene, public CLIENT::VantoRoomsApi {
  public:
    static constexpr unsigned kRoomListMaxSize = 39;
    static constexpr unsigned kSlotJackpotMaxSize = 28;
    static constexpr unsigned kLeftGameServerMaxSize = 6;
    static constexpr int kRowsPerPage = 20;
    static constexpr int kMaxBets = 5;
    // An invented room always shows as full: this is at or above any table's seat count.
    static constexpr int kInventedPlayers = 100;
    static constexpr int kInventedCountdown = 100;
    static constexpr int kRoomIdRange = 1000;

    explicit VantoRooms(int gameKind);
    ~VantoRooms() override = default;

    // The level records of the current game server: the tabs.
    int getTabCount() const;
    // The level record of a tab; null outside the configured levels.
    const SGameLogicParam* getTabConfigure(int tab) const;
    // The first level whose money window holds the wallet; the last level when none does (id -1
    // only when the game server has no level at all).
    SGameLogicParam getSuitableTabCfg() const;

    virtual void requestRoomList(int64_t a, int64_t b, int tab);
    void requestRoomList() override;
    virtual void changePage(int page);
    void handleRoomList(CommandNotifyRoomList list) override;
    // The table scene of the game replaces this one (the table factory; a plain table stands in
    // for a game without its own).
    void enterRoom() override;
    // The scene is about to be shown; once per scene.
    virtual void resDone() {}
    // A new row of the game's kind.
    virtual RoomItem* createItem() { return nullptr; }

    void sendQJoinRoom() override;
    // Quick join for the current game server without a scene: the first bet of the suitable level.
    static void sendQuickJoin();

    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event) override;

    // Leaving the game server for the lobby. The table framework puts its quit menu's way here;
    // by default it asks the server to leave (command 7).
    static std::function<void()> quitToLobby;
    static void sendLeftGameServer();

    int getGameKind() const { return gameKind; }
    int getCurrentTab() const { return currentTab; }
    int getCurrentPage() const { return currentPage; }
    int getPageCount() const { return pageCount; }
    const CommandNotifyRoomList& getServerRooms() const { return serverRooms; }
    const CommandNotifyRoomList& getLocalRooms() const { return localRooms; }
    // How many answers this scene took.
    int getListCount() const { return listCount; }

  protected:
    // Zeroes both row blocks.
    void clearRows();
    static void appendRow(CommandNotifyRoomList& block, int level, int64_t bet, int players, int state,
                          int64_t jackpot, int roomId, int countdown);
    static bool betPresent(const SGameLogicParam& level, int k) {
        return k < static_cast<int>(level.moneyBet_count) && level.moneyBet[k] >= 0;
    }

    int gameKind;
    int currentPage = 0;
    int pageCount = 0;
    int rowsPerPage = kRowsPerPage;
    int currentTab = 0;
    CommandNotifyRoomList serverRooms = CommandNotifyRoomList_init_zero;
    CommandNotifyRoomList localRooms = CommandNotifyRoomList_init_zero;
    int listCount = 0;
};

// The room list of each game kind: made current, autoreleased; null for a kind outside 0..7.
BaseScene* createRoomList(int gameKind);
