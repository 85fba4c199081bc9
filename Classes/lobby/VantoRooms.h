#pragma once
// The room-list base of every game server. For now a stand-in with what the client connection
// asks of it: ask for the rows of the player's level, keep the last list, quick join, and open
// the game's table. The room-list scenes proper replace it.
#include "BaseScene.h"
#include "ClientScenes.h"
#include "Room.pb.h"

class VantoRooms : public BaseScene, public CLIENT::VantoRoomsApi {
public:
    static constexpr unsigned kRoomListMaxSize = 39;
    static constexpr unsigned kSlotJackpotMaxSize = 28;
    static constexpr unsigned kJoinRoomMaxSize = 40;

    explicit VantoRooms(int gameKind) : gameKind(gameKind) {}

    void requestRoomList() override;
    void handleRoomList(CommandNotifyRoomList list) override;
    void sendQJoinRoom() override;
    void enterRoom() override;

    int getGameKind() const { return gameKind; }
    // The player's level in this game server (the last one when his money fits none).
    int getLevel() const;
    const CommandNotifyRoomList& getLastList() const { return lastList; }
    int getListCount() const { return listCount; }

protected:
    int gameKind;
    CommandNotifyRoomList lastList = CommandNotifyRoomList_init_zero;
    int listCount = 0;
};

// The room list of each game kind: made current, autoreleased; null for a kind outside 0..7.
BaseScene* createRoomList(int gameKind);
