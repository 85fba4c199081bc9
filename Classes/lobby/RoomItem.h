#pragma once
// One row of a room list: the room's values, its column texts, and the join requests (join a
// room, create one at a bet, quick join). A tap on a row checks the player's money before it
// joins; short of it, a box offers the top-up or the free chips. The row's fixed parts come from
// "ui/roomItem.json".
#include <cstdint>

#include "scene/Node.h"

class VScrollList;
namespace eng {
class Event;
class Touch;
namespace ui {
class Text;
}
}  // namespace eng

class RoomItem : public eng::Node {
  public:
    static constexpr unsigned kJoinRoomMaxSize = 40;
    static constexpr int kRoomIdCreate = -2;
    static constexpr int kRoomIdQuickJoin = -1;
    static constexpr float kJoinLoadingSeconds = 1.0f;
    static constexpr float kCreateLoadingSeconds = 5.0f;

    // Stores the values and writes the labels; a room not yet open (state -1) takes its bet
    // from the player's wallet.
    virtual void setRoomInfo(int gameType, int64_t bet, int players, int roomState, int64_t jackpot,
                             int roomId, int jackpotCountdown);
    // Joins this row's room (command 21 with its level, room id and bet).
    void sendJoinRoom();
    // A new room at the bet, or any fitting room (the server picks).
    static void createRoom(int gameType, int64_t bet);
    static void sendQJoinRoom(int gameType, int64_t bet);

    int getRoomId() const { return roomId; }
    int getGameType() const { return gameType; }
    int64_t getBet() const { return bet; }
    int getPlayers() const { return players; }
    int getRoomState() const { return roomState; }
    int64_t getJackpot() const { return jackpot; }

  protected:
    RoomItem() = default;
    static void sendJoin(int gameType, int roomId, int64_t bet);

    int gameType = 0;
    eng::ui::Text* typeLabel = nullptr;
    int64_t bet = 0;
    eng::ui::Text* betLabel = nullptr;
    int players = 0;
    eng::ui::Text* playersLabel = nullptr;
    int roomState = 0;
    eng::ui::Text* typeLabel2 = nullptr;
    int64_t jackpot = 0;
    eng::ui::Text* jackpotLabel = nullptr;
    int roomId = 0;
    eng::ui::Text* roomNoLabel = nullptr;
};

// The hold'em row: a 2560 x 200 strip with the bet and twice the bet, the buy-in range, the
// jackpot (lit when it pays within two games), the players and the enter picture.
class PokerRoomItem : public RoomItem {
  public:
    static constexpr const char* kLayout = "ui/roomItem.json";
    static constexpr int kTagLight = 1;
    static constexpr int kTagMoneyLabel = 100;
    static constexpr int kTagEnterRoom = 123;
    static constexpr uint8_t kFullOpacity = 51;
    // A tap must end above the screen's bottom bar.
    static constexpr float kLowestTapY = 210.0f;
    static constexpr float kWidth = 2560.0f;
    static constexpr float kHeight = 200.0f;

    static PokerRoomItem* create();
    bool init() override;
    void setRoomInfo(int gameType, int64_t bet, int players, int roomState, int64_t jackpot, int roomId,
                     int jackpotCountdown) override;
    void setParentList(VScrollList* list) { parentList = list; }
    VScrollList* getParentList() const { return parentList; }
    void setLevelMinMoney(int64_t money) { levelMinMoney = money; }

    bool _onTouchBegan(eng::Touch* touch, eng::Event* event);
    void _onTouchMoved(eng::Touch*, eng::Event*) {}
    void _onTouchEnded(eng::Touch* touch, eng::Event* event);
    // The tap's work once it counts: the money check, then the join or the not-eligible box.
    void onTapped();

    eng::ui::Text* getMoneyLabel() const;
    eng::Node* getEnterPicture() const;
    eng::Node* getLight() const;
    eng::ui::Text* getBetLabel() const { return betLabel; }
    eng::ui::Text* getPlayersLabel() const { return playersLabel; }
    eng::ui::Text* getJackpotLabel() const { return jackpotLabel; }
    eng::ui::Text* getRoomNoLabel() const { return roomNoLabel; }

  protected:
    PokerRoomItem() = default;

    int64_t levelMinMoney = 0;
    VScrollList* parentList = nullptr;
    int lightTag = kTagLight;
};

// Hong Kong stud, Mậu binh, Tiến lên and Tá lả: one bet, and the least money to sit.
class PokerHKRoomItem : public PokerRoomItem {
  public:
    static PokerHKRoomItem* create();
    void setRoomInfo(int gameType, int64_t bet, int players, int roomState, int64_t jackpot, int roomId,
                     int jackpotCountdown) override;

  protected:
    PokerHKRoomItem() = default;
};

// A slot machine: the bet and the least money, no players column.
class SlotRoomItem : public PokerRoomItem {
  public:
    static SlotRoomItem* create();
    void setRoomInfo(int gameType, int64_t bet, int players, int roomState, int64_t jackpot, int roomId,
                     int jackpotCountdown) override;

  protected:
    SlotRoomItem() = default;
};

// The box shown when the player's money does not allow a bet: the amount needed under the text of
// "noteligble" for the level, with the top-up and free-chip buttons. Shared with the custom bet.
void showNotEligibleBox(int level, int64_t amount);
