/*
 * Finds the room list's rows and level tabs by searching the scene's nodes, and moves the list
 * with a simulated finger drag. Each call searches the scene afresh and keeps nothing afterwards,
 * so the node pointers it returns belong to the scene as it stood at that call. shownRows does the
 * reading and affordableRows filters its result. shownRows and scroll work on the same window,
 * whose bottom edge is raised to kLowestTapY.
 */
#include "RobotRooms.h"

#include <algorithm>
#include <string>

#include "RobotPlayer.h"
#include "UiScreen.h"
#include "scene/Node.h"

namespace robot {

namespace {

constexpr const char* kNameRowList = "rowList";
constexpr const char* kNameRowPrefix = "row";
constexpr const char* kNamePlayers = "playersLabel";
constexpr const char* kNameTabPrefix = "tab";

eng::Node* rowList() {
    eng::Node* list = UiScreen::findByName(kNameRowList);
    return UiScreen::shown(list) ? list : nullptr;
}

// The list's window in world coordinates.
void windowOf(const eng::Node* list, eng::Vec2& low, eng::Vec2& high) {
    low = list->convertToWorldSpace(eng::Vec2(0, 0));
    high = list->convertToWorldSpace(eng::Vec2(list->getContentSize().width, list->getContentSize().height));
}

// "12/7" read as the players and the seats; -1 each when the text says otherwise.
void readPlayers(const std::string& text, int& players, int& seats) {
    players = seats = -1;
    const size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) return;
    try {
        players = std::stoi(text.substr(0, slash));
        seats = std::stoi(text.substr(slash + 1));
    } catch (...) {
        // The first number may already be stored when the second fails to parse, so both are reset
        // and no half-read pair is left.
        players = seats = -1;
    }
}

}  // namespace

std::vector<RobotRooms::Row> RobotRooms::shownRows() {
    std::vector<Row> rows;
    eng::Node* list = rowList();
    if (!list) return rows;
    eng::Vec2 low, high;
    windowOf(list, low, high);
    const float bottom = std::max(low.y, kLowestTapY);
    // The predicate returns false for every node, so the search never stops at a match and the
    // rows are collected along the way.
    UiScreen::findIf(
        [&](eng::Node* n) {
            // "rowList" starts with "row" too, so the list itself has to be ruled out by its full
            // name.
            if (n->getName().rfind(kNameRowPrefix, 0) != 0 || n->getName() == kNameRowList ||
                !UiScreen::shown(n))
                return false;
            const eng::Vec2 middle = UiScreen::centreOf(n);
            if (middle.y <= bottom || middle.y >= high.y || middle.x <= low.x || middle.x >= high.x)
                return false;
            Row row;
            row.node = n;
            const std::string buyIn = UiScreen::textOf(n->getChildByTag(kTagBuyInColumn));
            // "$200/$2000" is cut to "$200"; without a slash, find gives npos and the whole text
            // is read.
            row.minBuyIn = RobotPlayer::shownMoney(buyIn.substr(0, buyIn.find('/')));
            readPlayers(UiScreen::textOf(UiScreen::findByName(kNamePlayers, n)), row.players, row.seats);
            rows.push_back(row);
            return false;
        },
        list);
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return UiScreen::centreOf(a.node).y > UiScreen::centreOf(b.node).y;
    });
    return rows;
}

std::vector<RobotRooms::Row> RobotRooms::affordableRows(int64_t chips) {
    std::vector<Row> rows;
    // An unread buy-in (-1) rules a row out, while unread players do not, because full() needs
    // both figures.
    for (const Row& row : shownRows())
        if (!row.full() && row.minBuyIn >= 0 && row.minBuyIn <= chips) rows.push_back(row);
    return rows;
}

bool RobotRooms::scroll(bool up) {
    eng::Node* list = rowList();
    if (!list) return false;
    eng::Vec2 low, high;
    windowOf(list, low, high);
    // With a window from 100 to 900 the bottom rises to 210 and the middle is 555, so an upward
    // drag of 300 runs from 405 to 705.
    const eng::Vec2 middle((low.x + high.x) / 2, (std::max(low.y, kLowestTapY) + high.y) / 2);
    const float half = std::max(kScrollDrag, UiScreen::kTapSlop) / 2;
    const eng::Vec2 from(middle.x, up ? middle.y - half : middle.y + half);
    const eng::Vec2 to(middle.x, up ? middle.y + half : middle.y - half);
    UiScreen::drag(from, to);
    return true;
}

std::vector<eng::Node*> RobotRooms::tabs() {
    std::vector<eng::Node*> shown;
    // Tabs are numbered from 0 without gaps: the first missing name ends the search, a hidden tab
    // is merely skipped.
    for (int i = 0;; ++i) {
        eng::Node* tab = UiScreen::findByName(kNameTabPrefix + std::to_string(i));
        if (!tab) break;
        if (UiScreen::shown(tab)) shown.push_back(tab);
    }
    return shown;
}

}  // namespace robot
