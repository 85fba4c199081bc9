#pragma once
// The exit control of every table: a button in the table's top strip that opens a row of up to
// three choices (stand up, leave for the room list, leave the game for the lobby). A leave chosen
// while the player is in a running game is registered, announced by a headband, and carried out
// at the result's hand-over or as soon as the player folds. The registration lives in two static
// flags that the table code reads; the two leave requests are static too, used across the client.
#include <functional>
#include <vector>

#include "scene/Node.h"
#include "ui/Widget.h"

class HeadbandMessage;
namespace eng {
class Ref;
}

class MenuQuitRoom : public eng::Node {
  public:
    // Children of the menu, and the items by the choice they stand for.
    static constexpr int kTagButton = 0;
    static constexpr int kTagPanel = 1;
    static constexpr int kTagRoomList = 3;
    static constexpr int kTagStand = 4;
    static constexpr int kTagLobby = 5;
    static constexpr int kLabelTagOffset = 10;
    static constexpr int kItems = 3;

    static constexpr float kStripWidth = 5120.0f;
    static constexpr float kStripExtraHeight = 72.0f;
    static constexpr float kStripX = -100.0f;
    static constexpr float kItemButtonY = 36.0f;
    static constexpr float kLabelGap = 40.0f;
    static constexpr float kItemTrailing = 20.0f;
    static constexpr float kItemGap = 20.0f;
    static constexpr float kFirstItemX = 230.0f;
    static constexpr float kSlide = 200.0f;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kRegQuitSeconds = 3.0f;
    static constexpr float kRegQuitAlpha = 1.0f;
    static constexpr unsigned kRequestMaxSize = 6;

    // Names of the menu button and of the three items, for the screen driver and the robot.
    static constexpr const char* kNameButton = "btQuitMenu";
    static constexpr const char* kNameRoomList = "itemOutRooms";
    static constexpr const char* kNameStand = "itemStand";
    static constexpr const char* kNameLobby = "itemOutLobby";

    // A leave to the room list / to the lobby is registered.
    static bool regQuitRoom2RoomList;
    static bool regQuitRoom2Lobby;
    // The headband of the last registration (it removes itself); null when none.
    static HeadbandMessage* msg;

    // Builds the menu and clears both registrations: a new table starts with none.
    static MenuQuitRoom* create();
    bool init() override;

    void onTouchBt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The menu button (0) or an item (3, 4, 5).
    void processTouch(int tag);
    // Opens or closes the panel with the slide and fade.
    void fadeMenu(bool show);
    // Shows or hides the panel at once.
    void showHideMenu(bool show);
    // Removes the item and moves the items after it left by its width.
    void disableItem(int tag);
    // Removes the stand-up item.
    void changeToTwoButtons();
    // The menu button's size, for the table's top strip.
    eng::Size getSize() const;

    bool isPanelVisible() const;

    // Runs the leave now when the player is already out of the hand (or at the slot table);
    // otherwise announces a registration. The caller sets the flag.
    static void confirmQuitRoom(const std::function<void()>& action);
    // Forgets the headband and clears both registrations.
    static void doneQuitRoom();
    // The leave-room request (command 24); clears its registration.
    static void quit2RoomList();
    // The leave-game-server request (command 7); clears its registration.
    static void quit2Lobby();

    // Whether the local player is out of the current hand (folded, or ranked at the ranked table).
    static bool isAlreadyOut();

  protected:
    MenuQuitRoom() = default;

  private:
    eng::Node* panel() const;
    eng::Node* item(int tag) const;
    eng::Node* itemButton(int tag) const;

    // The item buttons' places inside their items, in the order of tags 3, 4, 5.
    std::vector<eng::Vec2> buttonPositions;
};
