#pragma once
// The room-list scene of each game (stand-ins on the room-list base until their own screens).
#include "VantoRooms.h"

class TalaRoomList : public VantoRooms {
public:
    TalaRoomList() : VantoRooms(0) {}
    static TalaRoomList* create();
};

// Tiến lên: game kinds 1, 2 and 7.
class TLDLRoomList : public VantoRooms {
public:
    explicit TLDLRoomList(int gameKind) : VantoRooms(gameKind) {}
    static TLDLRoomList* create(int gameKind);
};

class PokerRoomList : public VantoRooms {
public:
    PokerRoomList() : VantoRooms(3) {}
    static PokerRoomList* create();
};

class PokerHKRoomList : public VantoRooms {
public:
    PokerHKRoomList() : VantoRooms(4) {}
    static PokerHKRoomList* create();
};

class SlotRooms : public VantoRooms {
public:
    SlotRooms() : VantoRooms(5) {}
    static SlotRooms* create();
    bool isSlotRooms() const override { return true; }
};

class BinhRooms : public VantoRooms {
public:
    BinhRooms() : VantoRooms(6) {}
    static BinhRooms* create();
};
