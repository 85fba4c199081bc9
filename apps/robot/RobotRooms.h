#pragma once
// What the robot reads and touches on a room list, by the names of its screen: the scrolling
// list ("rowList"), its rows ("row" + n) with the buy-in column (tag 100, "$min/$max") and the
// players column ("playersLabel", "seated/seats"), and the tabs of the money levels ("tab" + n).
// A row counts as seen when its middle is inside the list's window and above the screen's bottom
// bar, where a tap on it is taken.
#include <cstdint>
#include <vector>

namespace eng {
class Node;
}

namespace robot {

class RobotRooms {
  public:
    static constexpr int kTagBuyInColumn = 100;
    // A row's tap must end above this height of the screen (its bottom bar).
    static constexpr float kLowestTapY = 210.0f;
    // How far one scroll drag moves the finger: well past a tap's slop.
    static constexpr float kScrollDrag = 300.0f;

    struct Row {
        eng::Node* node = nullptr;
        int64_t minBuyIn = -1;  // the buy-in column's first amount, as shown
        int players = -1, seats = -1;
        bool full() const { return players >= 0 && seats > 0 && players >= seats; }
    };

    // The rows seen now, top first; empty when no room list shows.
    static std::vector<Row> shownRows();
    // The rows seen that a wallet of `chips` can sit at: open, and asking no more than it holds.
    static std::vector<Row> affordableRows(int64_t chips);
    // One drag along the list: up shows the rows further down. False without a list.
    static bool scroll(bool up);
    // The tabs shown, left to right.
    static std::vector<eng::Node*> tabs();
};

}  // namespace robot
