#pragma once
// The room-list scene of each game kind, on the hold'em list: they change the column titles, the
// kind of row, the table that entering a room builds and, for the slot machine, the request and
// answer behind the rows.
#include "CGameConfig.h"
#include "PokerRoomList.h"

class PokerHKRoomList : public PokerRoomList {
  public:
    static PokerHKRoomList* create();
    RoomItem* createItem() override;

  public:
    explicit PokerHKRoomList(int gameKind = kGamePokerHK) : PokerRoomList(gameKind) {}
};

class BinhRooms : public PokerHKRoomList {
  public:
    static BinhRooms* create();
    RoomItem* createItem() override;

  public:
    BinhRooms() : PokerHKRoomList(kGameBinh) {}
};

// Tiến lên: game kinds 1 and 7 (four seats) and 2 (two seats).
class TLDLRoomList : public PokerRoomList {
  public:
    static TLDLRoomList* create(int gameKind);
    RoomItem* createItem() override;
    std::vector<eng::Label*> prepareTitles() override;

  public:
    explicit TLDLRoomList(int gameKind) : PokerRoomList(gameKind) {}
};

class TalaRoomList : public PokerRoomList {
  public:
    static TalaRoomList* create();
    RoomItem* createItem() override;
    std::vector<eng::Label*> prepareTitles() override;

  public:
    TalaRoomList() : PokerRoomList(kGameTala) {}
};

// The slot machines of a level: one row per bet, carrying the level's jackpot.
class SlotRooms : public PokerRoomList {
  public:
    static SlotRooms* create();
    bool isSlotRooms() const override { return true; }
    void requestRoomList(int64_t a, int64_t b, int tab) override;
    void handleRoomList(CommandNotifyRoomList list) override;
    void resDone() override;
    RoomItem* createItem() override;
    std::vector<eng::Label*> prepareTitles() override;

  public:
    SlotRooms() : PokerRoomList(kGameSlotMachine) {}
};
