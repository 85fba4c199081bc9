#pragma once
// The lobby's row of game tiles, built from the configuration text "gameOrder": entries
// separated by ","; an entry is a button code, or a group of codes joined by ";" that opens a
// small list of its own buttons. A code 0..10 opens that game's room list, a code above 10
// (other than 99) quick-plays in game code / 10, 99 opens the free-chip offers and a negative
// code only shows the loading icon. Each tile is the picture "btGame" + entry with the caption
// of the key "btGame" + entry; the row's place comes from "LobbyGameList.json".
#include <string>
#include <vector>

#include "scene/Node.h"

class Dlg;
class VScrollList;
namespace eng {
class Event;
class Touch;
}  // namespace eng

class LobbyGameList : public eng::Node {
  public:
    static constexpr const char* kLayoutFile = "LobbyGameList.json";
    static constexpr const char* kNameRow = "gameRow";
    static constexpr const char* kPicturePrefix = "btGame";
    static constexpr int kTagList = 113;
    static constexpr int kCodeFreeChip = 99;
    static constexpr int kLastRoomListCode = 10;
    static constexpr int kZOrderMiniList = 10;
    static constexpr int kZOrderCaption = 1;
    static constexpr unsigned kJoinGameServerMaxSize = 17;
    static constexpr float kItemSpacing = 50.0f;
    // The row's height when its layout cannot be read.
    static constexpr float kRowHeight = 700.0f;
    static constexpr float kTick = 0.03f;
    // A touch that ends this close to where it began is a tap; farther, it scrolled the row.
    static constexpr int kTapDistance = 80;
    static constexpr float kJoinLoadingSeconds = 2.0f;
    // The tile's picture sits this far below its container; a game's name hangs from this height
    // of its picture, on the picture's band, in the row and in a group's list alike.
    static constexpr float kPictureY = -40.0f;
    static constexpr float kMiniCaptionY = 410.0f;
    static constexpr float kMiniBackgroundOverhang = 40.0f;

    static LobbyGameList* create();
    bool init() override;

    // Rebuilds every tile from "gameOrder".
    void reset();
    // Asks to enter the game server of that kind (command 5); nothing for a negative kind.
    static void sendJoinGameServer(int game);
    // The group's own buttons in a sliding dialog over the lobby.
    void showList(const std::vector<std::string>& codes);

    VScrollList* getList() const { return list; }
    // The tiles' pictures in row order (tagged with the code, or named after the group).
    const std::vector<eng::Node*>& getTiles() const { return tiles; }

  private:
    LobbyGameList() = default;
    void listenSingle(eng::Node* node);
    void listenGroup(eng::Node* picture);
    void onTap(eng::Node* node);

    VScrollList* list = nullptr;
    float rowInset = kItemSpacing;
    std::vector<eng::Node*> tiles;
};
