// The quit menu: its items' places, the panel opened and closed, and where each choice goes at
// each kind of table (already out of the hand, the slot machine, the Mậu binh showdown).
#include <string>

#include "ClientPokerUS.h"
#include "CommandIds.h"
#include "Poker.pb.h"
#include "TableFixture.h"
#include "ui/Button.h"

namespace {

// Checks the quit menu by placing one on a table and feeding it item tags through processTouch, as
// its buttons would. A choice ends in one of three ways: a message sent at once, a registration to
// leave later, or nothing. Which one depends on the panel being open, the item being enabled and
// the state of the hand, so the tests set up those states and then count the sent messages.
// deliver() has to run before the counting.
class MenuQuitRoomTest : public TableFixture {
  protected:
    MenuQuitRoom* menuOn(PanelTable* table) {
        MenuQuitRoom* menu = MenuQuitRoom::create();
        EXPECT_NE(menu, nullptr);
        menu->setPosition(200, 1300);
        table->addChild(menu, 5);
        return menu;
    }
    // Items hang under the panel, not under the menu. A removed item comes back as null.
    static eng::Node* item(MenuQuitRoom* menu, int tag) {
        return menu->getChildByTag(MenuQuitRoom::kTagPanel)->getChildByTag(tag);
    }
    // A closed panel ignores its items, so it is opened first.
    void choose(MenuQuitRoom* menu, int tag) {
        menu->showHideMenu(true);
        menu->processTouch(tag);
    }
    // The hold'em logic told of a hand in which the local player has already folded.
    void startHandWithMeFolded() {
        CommandNotifyStartGamePokerUS start = CommandNotifyStartGamePokerUS_init_zero;
        start.cmdId = kCmdNotifyStartGame;
        start.seconds = 8;
        PokerUSData& d = start.data;
        // The counts tell the encoder how many entries of each array to write; entries left at
        // zero within them are still sent.
        d.hands_count = d.playerState_count = d.actionState_count = d.handBet_count = 7;
        d.deck_count = 52;
        d.turnChair = -1;
        // State 2 puts the local player out of the hand, while 1 keeps chair 1 in it.
        d.playerState[kMe] = 2;
        d.playerState[1] = 1;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(pbutil::encode(CommandNotifyStartGamePokerUS_fields, &start, 30000, bytes));
        // Going through the room's own message handler starts the game on the table and fills the
        // hold'em logic together, which calling startGame alone would not show.
        room->handleServerMsg(kCmdNotifyStartGame, bytes.data(), static_cast<unsigned>(bytes.size()));
    }
};

}  // namespace

TEST_F(MenuQuitRoomTest, ItemsFollowEachOtherAndARemovedItemLeavesItsGap) {
    openRoom(kHoldem, 7, 1, false);
    PanelTable* table = showTable();
    MenuQuitRoom* menu = menuOn(table);
    const float h = menu->getSize().height;
    ASSERT_GT(h, 0.0f);
    eng::Node* stand = item(menu, MenuQuitRoom::kTagStand);
    eng::Node* rooms = item(menu, MenuQuitRoom::kTagRoomList);
    eng::Node* lobby = item(menu, MenuQuitRoom::kTagLobby);
    EXPECT_FLOAT_EQ(MenuQuitRoom::kFirstItemX - h / 2, stand->getPositionX());
    EXPECT_FLOAT_EQ(stand->getPositionX() + stand->getContentSize().width + 20, rooms->getPositionX());
    EXPECT_FLOAT_EQ(rooms->getPositionX() + rooms->getContentSize().width + 20, lobby->getPositionX());
    menu->changeToTwoButtons();
    EXPECT_EQ(nullptr, item(menu, MenuQuitRoom::kTagStand));
    // The removed item gives up its width but not the gap of 20 after it, so the next one starts
    // 20 to the right of the first place instead of on it.
    EXPECT_FLOAT_EQ(MenuQuitRoom::kFirstItemX - h / 2 + 20, rooms->getPositionX());
    EXPECT_FLOAT_EQ(rooms->getPositionX() + rooms->getContentSize().width + 20, lobby->getPositionX());
}

TEST_F(MenuQuitRoomTest, TheButtonSlidesThePanelOpenAndATouchElsewhereClosesIt) {
    openRoom(kHoldem, 7, 1, false);
    PanelTable* table = showTable();
    MenuQuitRoom* menu = menuOn(table);
    EXPECT_FALSE(menu->isPanelVisible());
    menu->processTouch(MenuQuitRoom::kTagButton);
    EXPECT_TRUE(menu->isPanelVisible());
    // Lets the slide-in finish before the button is pressed again.
    run(0.3f);
    menu->processTouch(MenuQuitRoom::kTagButton);
    EXPECT_TRUE(menu->isPanelVisible()) << "it closes when the slide-out ends";
    run(0.3f);
    EXPECT_FALSE(menu->isPanelVisible());

    menu->processTouch(MenuQuitRoom::kTagButton);
    run(0.3f);
    // This point is far from the menu, which stands at 200, 1300.
    tap(1280, 400);
    EXPECT_FALSE(menu->isPanelVisible()) << "a touch elsewhere closes it at once";
    deliver();
    EXPECT_TRUE(sent.empty());
}

TEST_F(MenuQuitRoomTest, ItemsActOnlyWhileOpenAndEnabled) {
    openRoom(kHoldem, 7, 1, false);
    PanelTable* table = showTable();
    MenuQuitRoom* menu = menuOn(table);
    menu->processTouch(MenuQuitRoom::kTagRoomList);
    deliver();
    EXPECT_TRUE(sent.empty()) << "closed panel";
    auto* button = dynamic_cast<eng::ui::Button*>(item(menu, MenuQuitRoom::kTagRoomList)->getChildByTag(3));
    ASSERT_NE(button, nullptr);
    button->setEnabled(false);
    // The panel is open this time, so only the disabled button can stop the choice.
    choose(menu, MenuQuitRoom::kTagRoomList);
    deliver();
    EXPECT_TRUE(sent.empty()) << "disabled item";
    EXPECT_FALSE(MenuQuitRoom::regQuitRoom2RoomList);
}

TEST_F(MenuQuitRoomTest, StandingUpIsSentAtOnceEvenDuringTheGame) {
    openRoom(kHoldem, 7, 1, true);
    PanelTable* table = showTable();
    table->startGame(0);
    MenuQuitRoom* menu = menuOn(table);
    // The game is running, yet standing up is neither refused nor put off until the hand ends.
    choose(menu, MenuQuitRoom::kTagStand);
    deliver();
    EXPECT_EQ(1, countSent(kCmdRequestStandUp));
    EXPECT_FALSE(menu->isPanelVisible());
}

TEST_F(MenuQuitRoomTest, APlayerAlreadyOutOfTheHandLeavesAtOnce) {
    openRoom(kHoldem, 7, 1, true);
    PanelTable* table = showTable();
    startHandWithMeFolded();
    ASSERT_TRUE(table->running);
    EXPECT_TRUE(MenuQuitRoom::isAlreadyOut());
    MenuQuitRoom* menu = menuOn(table);
    choose(menu, MenuQuitRoom::kTagRoomList);
    // A message box would mean the leave was only registered for the end of the hand.
    EXPECT_EQ(nullptr, MenuQuitRoom::msg) << "no registration to announce";
    deliver();
    EXPECT_EQ(1, countSent(kCmdRequestLeftRoom));
}

TEST_F(MenuQuitRoomTest, TheSlotMachineLeavesAtOnceAndMauBinhWaitsForItsShowdown) {
    openRoom(kGameSlotMachine, 1, 0, true);
    PanelTable* slot = showTable(false);
    slot->startGame(0);
    MenuQuitRoom* menu = menuOn(slot);
    choose(menu, MenuQuitRoom::kTagLobby);
    deliver();
    EXPECT_EQ(1, countSent(kCmdRequestLeftGameServer)) << "also during a spin";
    // The first room is taken down by hand so that a second can be opened in the same test. The
    // global pointer is cleared before the room it points to is freed, and the sent list is
    // emptied so that later counts start from zero.
    room->destroy();
    GlobalVar::room = nullptr;
    room.reset();
    players.clear();
    sent.clear();

    openRoom(kGameBinh, 4, 1, true);
    PanelTable* binh = showTable();
    // Each table builds its own menu, which forgets what the last table registered.
    menu = menuOn(binh);
    binh->startGame(0);
    // The last argument gives the showdown its time. The game already counts as stopped here, so
    // the running flag alone cannot tell the menu to wait.
    binh->handleGameResult(nullptr, 0, nullptr, nullptr, 10);
    ASSERT_FALSE(binh->running);
    choose(menu, MenuQuitRoom::kTagRoomList);
    deliver();
    EXPECT_TRUE(sent.empty()) << "registered during the showdown";
    EXPECT_TRUE(MenuQuitRoom::regQuitRoom2RoomList);
    // The back key in the same moment leaves at once.
    director->getEventDispatcher()->injectKeyReleased(eng::EventKeyboard::KeyCode::KEY_BACK);
    frames(1);
    deliver();
    // The one leave request comes from the key, since the menu's choice had sent nothing.
    EXPECT_EQ(1, countSent(kCmdRequestLeftRoom));
}
