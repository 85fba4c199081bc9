#pragma once
// A logged-in player on a game server's room list, with the generated art and the real local
// server in the process.
#include "CUserInfo.h"
#include "Constants.h"
#include "GUICreateCustomBet.h"
#include "LobbyFixture.h"
#include "RoomItem.h"
#include "RoomLists.h"
#include "UtilAsset.h"
#include "events/EventDispatcher.h"
#include "support/ScreenDriver.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/Text.h"
#include "ui/VScrollList.h"
#include "ui/VSlider.h"

class RoomListFixture : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        GlobalVar::myData.acceptTerm = true;
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_GUI, false));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_BASE, false));
    }

    static PokerRoomList* rooms() { return current<PokerRoomList>(); }

    // Lobby, then the game server's room list with its first rows on screen.
    void openRoomList(int kind) {
        if (!current<LobbyScene>()) reachLobby();
        joinGameServer(kind);
        ASSERT_TRUE(runUntil([] { return rooms() && rooms()->getListCount() > 0; }));
        frames(2);
    }

    static std::string text(eng::ui::Text* label) { return label ? label->getString() : "<no label>"; }
    // A row's widget, built now if the list had not built it yet.
    static PokerRoomItem* row(size_t i) { return dynamic_cast<PokerRoomItem*>(rooms()->getRow(i)); }
    // Every row's widget, top first.
    static std::vector<RoomItem*> allRows() {
        std::vector<RoomItem*> rows;
        for (size_t i = 0; i < rooms()->getRowCount(); ++i) rows.push_back(rooms()->getRow(i));
        return rows;
    }
    // The first create row ("NEW") on show.
    static size_t firstCreateRow() {
        const std::vector<RoomRow>& rows = rooms()->getShownRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].roomId == RoomItem::kRoomIdCreate) return i;
        return rows.size();
    }
    // A tap on a row as a finger gives it: down and up at its centre, scrolled into view first.
    void tapRow(size_t i) {
        PokerRoomItem* r = row(i);
        ASSERT_NE(r, nullptr);
        scrollTo(r);
        testsupport::ScreenDriver driver;
        driver.tap(r->getName());
    }
    void scrollTo(RoomItem* r) {
        VScrollList* list = rooms()->getRowList();
        // The list's container offset that puts the row's top at the top of the window.
        const float top = r->getPositionY() + r->getBoundingBox().size.height;
        const float y = list->getContentSize().height - top;
        list->getContainer()->setPositionY(y);
        const_cast<eng::Vec2&>(list->getTargetOffset()).y = y;
        const_cast<eng::Vec2&>(list->getCurrentOffset()).y = y;
    }
    static CommandNotifyRoomList serverAnswer(const std::vector<std::array<int64_t, 7>>& rows) {
        CommandNotifyRoomList list = CommandNotifyRoomList_init_zero;
        list.cmdId = kCmdNotifyRoomList;
        for (const auto& r : rows) {
            const pb_size_t i = list.roomId_count;
            list.roomLevel[i] = static_cast<int32_t>(r[0]);
            list.minBet[i] = r[1];
            list.userCount[i] = static_cast<int32_t>(r[2]);
            list.roomState[i] = static_cast<int32_t>(r[3]);
            list.jackpot[i] = r[4];
            list.roomId[i] = static_cast<int32_t>(r[5]);
            list.jackpotCountdown[i] = static_cast<int32_t>(r[6]);
            const pb_size_t n = i + 1;
            list.roomLevel_count = list.minBet_count = list.userCount_count = list.roomState_count = n;
            list.jackpot_count = list.roomId_count = list.jackpotCountdown_count = n;
        }
        return list;
    }
};
