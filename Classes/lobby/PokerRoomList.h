#pragma once
// The room-list screen on the room-list base: background, one tab per money level, a header of
// column titles, the scrolling rows, and the back, refresh, top-up, quick-play and create-room
// buttons. The hold'em list itself; the other games' lists change the titles, the kind of row
// and, for the slot machine, the request behind the rows. The screen's fixed parts come from
// "ui/roomList.json".
#include <string>
#include <vector>

#include "CGameConfig.h"
#include "VantoRooms.h"

class VScrollList;
namespace eng {
class Event;
class Label;
class Touch;
namespace ui {
class Button;
}
}  // namespace eng

// One row's values, top first as the list shows them: the widget of a row is built from them only
// when the row first comes near the list's window.
struct RoomRow {
    int level = 0;
    int64_t bet = 0;
    int players = 0;
    int state = 0;
    int64_t jackpot = 0;
    int roomId = 0;
    int countdown = 0;
    // Open rooms and the list's own rows answer a tap; full server rooms do not.
    bool answersTaps = true;
};

class PokerRoomList : public VantoRooms {
  public:
    static constexpr const char* kLayout = "ui/roomList.json";
    static constexpr int kTagRowList = 1;
    static constexpr int kTagTabs = 435;
    static constexpr int kTagHighlight = 5;
    static constexpr int kTagFirstTab = 10;
    static constexpr int kZTitle = 2;
    static constexpr float kHeaderWidth = 2560.0f;
    static constexpr float kTitleY = 70.0f;
    static constexpr float kListTick = 0.03f;
    // Tab colours: the one on show, and the others.
    static constexpr uint8_t kOtherTabOpacity = 155;

    static PokerRoomList* create();
    ~PokerRoomList() override;
    bool init() override;
    void onEnter() override;

    void requestRoomList(int64_t a, int64_t b, int tab) override;
    void requestRoomList() override;
    void changePage(int page) override;
    void handleRoomList(CommandNotifyRoomList list) override;
    void resDone() override;
    RoomItem* createItem() override;
    // The five column titles, styled and placed in header coordinates.
    virtual std::vector<eng::Label*> prepareTitles();

    void selectTab(int tab);
    // Rebuilds the rows: open server rooms, the list's own rows, then the full server rooms.
    void updatePage();
    // Shows these rows in place of the ones before, the top of the list in view.
    void showRows(std::vector<RoomRow> rows);

    bool _onTouchTabBegan(eng::Touch* touch, eng::Event* event);
    void _onTouchTabMove(eng::Touch*, eng::Event*) {}
    void _onTouchTabEnd(eng::Touch* touch, eng::Event* event);

    void onBackBt();
    void onRefreshBt();
    void onQuickPlayBt();
    void onCreateRoom();
    void onChargeBt();

    VScrollList* getRowList() const;
    eng::Node* getTabContainer() const;
    eng::Label* getTabLabel(int level) const;
    eng::ui::Button* getCreateRoomButton() const { return createRoomButton; }
    // The rows' values, top first.
    const std::vector<RoomRow>& getShownRows() const { return rowData; }
    size_t getRowCount() const { return rowData.size(); }
    // The widget of a row, built now if it was not yet; null past the end.
    RoomItem* getRow(size_t index);
    // The widget of a row if it was built, else null.
    RoomItem* findRow(size_t index) const;

  protected:
    explicit PokerRoomList(int gameKind = kGamePokerUS);
    // Builds the screen (the Part's construction); false when the layout cannot be read.
    bool buildScreen();
    std::vector<eng::Label*> makeTitles(const std::vector<std::string>& keys,
                                        const std::vector<float>& xs) const;

    // The widget of row `index`, as the list asks for it.
    RoomItem* makeRow(size_t index);

    eng::ui::Button* createRoomButton = nullptr;
    bool titleAdded = false;
    std::vector<RoomRow> rowData;
    // The least money of the level the rows belong to, for the not-eligible box.
    int64_t rowLevelMinMoney = 0;
};
