// Every room-list layout file loads and holds every name the room lists, the rows and the
// custom-bet dialog look up.
#include "RoomListFixture.h"
#include "ui/LayoutReader.h"

namespace {

// Loads the layouts of the room list, its row and the custom-bet dialog through the layout reader
// and searches each widget tree for the listed names. Some parts are also reached by tag, so a
// second pass compares their tags in the file with the constants in the classes. The fixture's
// SetUp has loaded the GUI and base atlases by then, which the picture check depends on.
class RoomListLayoutTest : public RoomListFixture {};

TEST_F(RoomListLayoutTest, EveryFileLoadsWithEveryNameTheCodeLooksUp) {
    struct File {
        const char* name;
        // A name added to a lookup in the code belongs in this list too; otherwise its absence
        // from the layout goes unnoticed here.
        std::vector<const char*> widgets;
    };
    const File files[] = {
        {PokerRoomList::kLayout,
         {"leftSide", "rightSide", "centerSide", "btBack", "btCreateRoom", "btRefresh", "chargeHolder",
          "btQuickPlay", "titleHolder", "tabHolder", "headerHolder"}},
        {PokerRoomItem::kLayout,
         {"light", "moneyLabel", "enterRoom", "playLabel", "separator", "roomNoLabel", "betLabel",
          "jackpotLabel", "playersLabel", "typeLabel", "typeLabel2"}},
        {GUICreateCustomBet::kLayout,
         {"background", "title", "betLabel", "ruleText", "limits", "divider", "btCancel", "btConfirm",
          "meter", "btMinus", "btPlus"}},
    };
    for (const File& file : files) {
        // Adds the file's name to a failure, since the same checks run for all three.
        SCOPED_TRACE(file.name);
        eng::ui::Widget* root = eng::ui::LayoutReader::getInstance()->widgetFromFile(file.name);
        // Stops the test, as a search in a missing tree would tell nothing about the names.
        ASSERT_NE(root, nullptr);
        for (const char* name : file.widgets)
            EXPECT_NE(nullptr, eng::ui::Helper::seekNodeByName(root, name)) << name;
    }
    // The captured log gathers over the whole loop, so one check covers the three files.
    EXPECT_FALSE(eng::LogCapture::contains("no sprite frame")) << "every picture is in the atlases";
    // The tags the code reaches the parts by.
    eng::ui::Widget* row = eng::ui::LayoutReader::getInstance()->widgetFromFile(PokerRoomItem::kLayout);
    // Name and tag must lead to the same widget: a tag changed only in the layout or only in the
    // class fails here.
    EXPECT_EQ(PokerRoomItem::kTagLight, eng::ui::Helper::seekNodeByName(row, "light")->getTag());
    EXPECT_EQ(PokerRoomItem::kTagMoneyLabel, eng::ui::Helper::seekNodeByName(row, "moneyLabel")->getTag());
    EXPECT_EQ(PokerRoomItem::kTagEnterRoom, eng::ui::Helper::seekNodeByName(row, "enterRoom")->getTag());
    eng::ui::Widget* dialog =
        eng::ui::LayoutReader::getInstance()->widgetFromFile(GUICreateCustomBet::kLayout);
    EXPECT_EQ(GUICreateCustomBet::kTagBetLabel,
              eng::ui::Helper::seekNodeByName(dialog, "betLabel")->getTag());
    EXPECT_EQ(GUICreateCustomBet::kTagConfirm,
              eng::ui::Helper::seekNodeByName(dialog, "btConfirm")->getTag());
    EXPECT_EQ(GUICreateCustomBet::kTagLimits, eng::ui::Helper::seekNodeByName(dialog, "limits")->getTag());
}

}  // namespace
