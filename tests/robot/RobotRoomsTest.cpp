// What the robot reads on a room list, on a stand-in list built here with the names the room
// list's screen gives ("rowList", rows "row" + n with the buy-in column at tag 100 and
// "playersLabel"): only rows in the list's window and above the bottom bar count as seen, and
// only open rows whose least buy-in the wallet covers are ones it may tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RobotGame.h"
#include "RobotPlayer.h"
#include "RobotRooms.h"
#include "RobotSession.h"
#include "UtilNode.h"
#include "VantoScene.h"
#include "scene/Scene.h"
#include "ui/Text.h"

namespace {

using robot::RobotPlayer;
using robot::RobotRooms;
using robot::RobotSession;

class RobotRoomsTest : public RobotGame {
  protected:
    void SetUp() override {
        RobotGame::SetUp();
        launch();
        RobotSession toLobby(3);
        ASSERT_TRUE(toLobby.runUntil([] { return RobotPlayer::screenName() == "lobby"; }, 60.0));
    }

    struct RowSpec {
        const char* buyIn;
        const char* players;
        float y;  // the row's bottom in the list
    };

    // A list whose window is 2560 x 800 at (0, 100) of the screen, so its lowest 110 units lie
    // behind the bottom bar.
    void showList(const std::vector<RowSpec>& rows) {
        VantoScene* layer = VantoScene::create();
        eng::Node* list = eng::Node::create();
        list->setName("rowList");
        list->setContentSize(eng::Size(2560, 800));
        list->setPosition(0, 100);
        layer->addChild(list);
        for (size_t i = 0; i < rows.size(); ++i) {
            eng::Node* row = eng::Node::create();
            row->setName("row" + std::to_string(i));
            row->setContentSize(eng::Size(2560, 200));
            row->setPosition(0, rows[i].y);
            eng::ui::Text* buyIn = eng::ui::Text::create(rows[i].buyIn, "", 40);
            buyIn->setPosition(eng::Vec2(946, 100));
            row->addChild(buyIn, 1, RobotRooms::kTagBuyInColumn);
            eng::ui::Text* players = eng::ui::Text::create(rows[i].players, "", 40);
            players->setName("playersLabel");
            players->setPosition(eng::Vec2(1824, 100));
            row->addChild(players, 1);
            list->addChild(row);
        }
        eng::Director::getInstance()->replaceScene(util_createSceneWithLayer(layer));
        eng::Director::getInstance()->mainLoop(RobotSession::kDt);
    }

    static std::vector<std::string> names(const std::vector<RobotRooms::Row>& rows) {
        std::vector<std::string> out;
        for (const RobotRooms::Row& row : rows) out.push_back(row.node->getName());
        return out;
    }
};

TEST_F(RobotRoomsTest, ReadsTheRowsInSightAndKeepsThoseItCanAfford) {
    showList({
        {"$10K/$200K", "3/7", 600},   // row0: open and cheap
        {"$1M/$20M", "1/7", 400},     // row1: too dear for 50K
        {"$10K/$200K", "7/7", 200},   // row2: full
        {"$10K/$200K", "0/7", -100},  // row3: behind the bottom bar (its middle at 100 on screen)
        {"$10K/$200K", "0/7", 900},   // row4: above the window (scrolled out)
        {"$50K/$1M", "2/7", 50},      // row5: its middle at 250, just above the bar
    });
    const std::vector<RobotRooms::Row> seen = RobotRooms::shownRows();
    EXPECT_EQ(names(seen), (std::vector<std::string>{"row0", "row1", "row2", "row5"})) << "top first";
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].minBuyIn, 10000);
    EXPECT_EQ(seen[1].minBuyIn, 1000000);
    EXPECT_TRUE(seen[2].full());
    EXPECT_FALSE(seen[0].full());

    struct Case {
        int64_t chips;
        std::vector<std::string> rows;
    };
    for (const Case& c : std::vector<Case>{
             {9999, {}}, {10000, {"row0"}}, {50000, {"row0", "row5"}}, {5000000, {"row0", "row1", "row5"}}}) {
        SCOPED_TRACE(c.chips);
        EXPECT_EQ(names(RobotRooms::affordableRows(c.chips)), c.rows) << "never a full row";
    }
}

TEST_F(RobotRoomsTest, ARowWhoseTextsItCannotReadIsNeverAffordable) {
    showList({{"", "3/7", 600}, {"$10K/$200K", "", 400}});
    const std::vector<RobotRooms::Row> seen = RobotRooms::shownRows();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].minBuyIn, -1);
    EXPECT_EQ(names(RobotRooms::affordableRows(1000000)), (std::vector<std::string>{"row1"}))
        << "no buy-in shown: not a row to tap; no players shown: taken as open";
}

}  // namespace
