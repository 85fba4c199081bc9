// A room list far longer than its window, whose rows are built only as they come into view, on
// both screen shapes: thrown to the end and back by the finger, a row far down tapped, and
// answers that drop and change rows while the list shows its middle. The robot reads it as a
// player would.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "RobotRooms.h"
#include "RoomListFixture.h"
#include "VantoScene.h"
#include "support/PictureProbe.h"

namespace {

using robot::RobotRooms;

constexpr size_t kManyRows = 400;
// Room ids of the long list: their numbers (id + 1) are 1001 and up, which no answer's row shows.
constexpr int kFirstLongId = 1000;

class RoomListManyRowsTest : public RoomListFixture, public ::testing::WithParamInterface<int> {
  protected:
    static const testsupport::PictureScreen& screen() { return testsupport::kPictureScreens[GetParam()]; }

    void SetUp() override {
        RoomListFixture::SetUp();
        testsupport::useScreen(screen());
    }

    // Full rooms at the level's first bet, numbered from kFirstLongId + 1.
    static std::vector<RoomRow> fullRooms(size_t n) {
        const int64_t bet = GlobalVar::curGameSvrConfig->gameLogicParams[0].moneyBet[0];
        std::vector<RoomRow> rows;
        for (size_t i = 0; i < n; ++i)
            rows.push_back(RoomRow{0, bet, VantoRooms::kInventedPlayers, 1, 0,
                                   kFirstLongId + static_cast<int>(i), VantoRooms::kInventedCountdown, true});
        return rows;
    }
    static size_t builtRows() {
        size_t n = 0;
        for (size_t i = 0; i < rooms()->getRowCount(); ++i) n += rooms()->findRow(i) != nullptr;
        return n;
    }
    // The rows a window and the half window around it on each side can reach.
    static size_t rowsInReach() {
        VScrollList* list = rooms()->getRowList();
        const float rowHeight = rooms()->getRow(0)->getBoundingBox().size.height;
        return static_cast<size_t>(2 * list->getContentSize().height / rowHeight) + 2;
    }
    // A quick throw along the list (up shows the rows further down), then the frames it glides.
    void fling(float dy) {
        VScrollList* list = rooms()->getRowList();
        const eng::Vec2 middle = list->convertToWorldSpace(
            eng::Vec2(list->getContentSize().width / 2, list->getContentSize().height / 2));
        eng::EventDispatcher* touches = eng::Director::getInstance()->getEventDispatcher();
        touches->injectTouchBegan(1, middle - eng::Vec2(0, dy / 2));
        touches->injectTouchMoved(1, middle + eng::Vec2(0, dy / 2));
        touches->injectTouchEnded(1, middle + eng::Vec2(0, dy / 2));
        ASSERT_TRUE(runUntil([list] { return list->getCurrentOffset() == list->getTargetOffset(); }));
        frames(1);
    }
    // Thrown until the last row shows (the list's offset at its end, 0) or the top does.
    void flingToTheEnd(bool end) {
        VScrollList* list = rooms()->getRowList();
        const float goal = end ? 0.0f : list->getContentSize().height - list->getRealSize().height;
        for (int i = 0; i < 200 && list->getTargetOffset().y != goal; ++i) fling(end ? 600 : -600);
        ASSERT_FLOAT_EQ(goal, list->getTargetOffset().y);
    }
    static std::vector<std::string> names(const std::vector<RobotRooms::Row>& rows) {
        std::vector<std::string> out;
        for (const RobotRooms::Row& row : rows) out.push_back(row.node->getName());
        return out;
    }
    // The texts of the last frame that are the number of a long list's room.
    static std::vector<std::string> longListNumbersDrawn(const testsupport::ScreenDriver& driver) {
        std::vector<std::string> stale;
        for (const std::string& text : driver.texts()) {
            if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), ::isdigit))
                continue;
            if (std::stoi(text) > kFirstLongId) stale.push_back(text);
        }
        return stale;
    }
};

TEST_P(RoomListManyRowsTest, OpensWithOneWindowOfRowsAndIsThrownToTheEndAndBack) {
    testsupport::ScreenDriver driver;
    openRoomList(3);
    rooms()->showRows(fullRooms(kManyRows));
    frames(2);
    ASSERT_EQ(kManyRows, rooms()->getRowCount());
    EXPECT_LE(builtRows(), rowsInReach()) << "opening builds the window's rows, not the list's";
    EXPECT_EQ(nullptr, rooms()->findRow(kManyRows - 1));
    RoomItem* first = rooms()->findRow(0);
    ASSERT_NE(nullptr, first);
    // The robot sees the top rows, in order, full; each shows its own room's number.
    std::vector<RobotRooms::Row> seen = RobotRooms::shownRows();
    ASSERT_FALSE(seen.empty());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ("row" + std::to_string(i), seen[i].node->getName());
        EXPECT_TRUE(seen[i].full()) << i;
        EXPECT_TRUE(driver.showsText(std::to_string(kFirstLongId + 1 + static_cast<int>(i)))) << i;
    }

    flingToTheEnd(true);
    seen = RobotRooms::shownRows();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ("row" + std::to_string(kManyRows - 1), seen.back().node->getName()) << "the last row shows";
    EXPECT_TRUE(driver.showsText(std::to_string(kFirstLongId + static_cast<int>(kManyRows))));
    EXPECT_FALSE(driver.showsText(std::to_string(kFirstLongId + 1))) << "the top row is far above";
    testsupport::renderPicture(screen().canvasW, screen().canvasH,
                               std::string(VANTO_TEST_OUTPUT) + "/roomlist_end_" + screen().name + ".png");

    flingToTheEnd(false);
    seen = RobotRooms::shownRows();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(first, seen.front().node) << "a row once built is kept";
    EXPECT_TRUE(driver.showsText(std::to_string(kFirstLongId + 1)));
}

TEST_P(RoomListManyRowsTest, ARowFarDownTappedJoinsItsRoom) {
    openRoomList(3);
    const int64_t bet = GlobalVar::curGameSvrConfig->gameLogicParams[0].moneyBet[0];
    std::vector<RoomRow> rows = fullRooms(kManyRows - 1);
    rows.push_back(RoomRow{0, bet, 0, 0, 0, RoomItem::kRoomIdCreate, 0, true});
    rooms()->showRows(rows);
    frames(2);
    EXPECT_TRUE(RobotRooms::affordableRows(GlobalVar::myInfo->money).empty()) << "every row in view is full";
    flingToTheEnd(true);
    const std::string last = "row" + std::to_string(kManyRows - 1);
    EXPECT_EQ(std::vector<std::string>{last}, names(RobotRooms::affordableRows(GlobalVar::myInfo->money)))
        << "the robot finds the one open row";
    testsupport::ScreenDriver driver;
    ASSERT_TRUE(driver.tap(last));
    EXPECT_EQ(1, net()->getPendingCount()) << "the tap asks for the room";
    ASSERT_TRUE(runUntil([] { return GlobalVar::room != nullptr && current<VantoScene>(); }));
    EXPECT_EQ(bet, GlobalVar::room->minBet);
}

TEST_P(RoomListManyRowsTest, AnswersThatDropAndChangeRowsShowOnlyTheNewRows) {
    testsupport::ScreenDriver driver;
    openRoomList(3);
    rooms()->showRows(fullRooms(kManyRows));
    frames(2);
    for (int i = 0; i < 4; ++i) fling(600);
    std::vector<RobotRooms::Row> seen = RobotRooms::shownRows();
    ASSERT_FALSE(seen.empty());
    ASSERT_NE("row0", seen.front().node->getName()) << "the list shows its middle";
    eng::Node* old = seen.front().node;
    old->retain();

    // Two server rooms now, the first with four players: with the list's own rows, a short list.
    rooms()->handleRoomList(serverAnswer({{0, 500, 4, 0, 900, 11, 5}, {0, 1000, 2, 1, 0, 13, 9}}));
    frames(2);
    EXPECT_EQ(nullptr, old->getParent()) << "the old row left the screen";
    old->release();
    EXPECT_EQ(std::vector<std::string>{}, longListNumbersDrawn(driver)) << "no old row is drawn";
    seen = RobotRooms::shownRows();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ("row0", seen.front().node->getName()) << "the new rows show from the top";
    EXPECT_EQ(4, seen[0].players);
    EXPECT_EQ(7, seen[0].seats);
    EXPECT_TRUE(driver.showsText("12"));
    EXPECT_TRUE(driver.showsText("14"));

    // The same room again, with six players: the row in view says so.
    rooms()->handleRoomList(serverAnswer({{0, 500, 6, 0, 900, 11, 5}}));
    frames(2);
    seen = RobotRooms::shownRows();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(6, seen[0].players);
    EXPECT_TRUE(driver.showsText("6/7"));
    EXPECT_FALSE(driver.showsText("4/7"));
    EXPECT_EQ(11, rooms()->getRow(0)->getRoomId());

    // A room more: it takes its place among the open rooms, above the list's own rows.
    rooms()->handleRoomList(serverAnswer({{0, 500, 6, 0, 900, 11, 5}, {0, 500, 1, 0, 0, 15, 9}}));
    frames(2);
    seen = RobotRooms::shownRows();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(1, seen[1].players);
    EXPECT_EQ(15, rooms()->getRow(1)->getRoomId());
    EXPECT_TRUE(driver.showsText("16"));
}

INSTANTIATE_TEST_SUITE_P(Screens, RoomListManyRowsTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(testsupport::kPictureScreens[info.param].name);
                         });

}  // namespace
