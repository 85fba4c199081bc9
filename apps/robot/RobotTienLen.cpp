// The robot at a Tiến lên table (four seats, two seats, or paid by rank): it reads its hand row
// from the card pictures along the bottom, picks cards by tapping them (now and then by dragging
// across two), throws only what the bar lets it throw, passes when nothing of its hand beats the
// table, sorts now and then, and counts every result it sees (the bar goes away at a result).
#include <algorithm>
#include <string>
#include <vector>

#include "Dlg.h"
#include "LobbyScene.h"
#include "RobotPlayer.h"
#include "UiScreen.h"
#include "UtilNode.h"
#include "UtilText.h"
#include "base/Color.h"
#include "scene/Node.h"

namespace robot {

namespace {

constexpr const char* kBar = "tldlBar";
constexpr const char* kCards = "tldlCards";
constexpr const char* kSort = "bt_sort";
constexpr const char* kPass = "bt_fold";
constexpr const char* kThrow = "bt_throw";
constexpr int kTagHandCard = 1000;  // + card id
constexpr int kTagTableCard = 1999;
constexpr float kHandRowTop = 0.55f;  // the player's row lies in the lower part of the screen
constexpr float kRaisedBy = 40.0f;    // a picked card stands well above the row

enum Step { kNothing = 0, kPicked, kThrew, kLaidBack };

struct HandCard {
    eng::Node* node;
    eng::Vec2 at;  // the centre, in design units
};

// The player's hand row, left to right.
std::vector<HandCard> handRow() {
    std::vector<HandCard> row;
    eng::Node* cards = UiScreen::findByName(kCards);
    if (!UiScreen::shown(cards)) return row;
    const float top = util_getScreenSize().height * kHandRowTop;
    for (eng::Node* n : cards->getChildren()) {
        const int tag = n->getTag();
        if (tag < kTagHandCard || tag > kTagHandCard + 51 || !UiScreen::shown(n)) continue;
        const eng::Vec2 c = UiScreen::centreOf(n);
        if (c.y < top) row.push_back({n, c});
    }
    std::sort(row.begin(), row.end(), [](const HandCard& a, const HandCard& b) { return a.at.x < b.at.x; });
    return row;
}

float rowBase(const std::vector<HandCard>& row) {
    float base = 1e9f;
    for (const HandCard& c : row) base = std::min(base, c.at.y);
    return base;
}

bool isRaised(const HandCard& c, float base) {
    return c.at.y > base + kRaisedBy;
}

// Where a person touches a card of the fan: its left part, which the next card does not cover.
eng::Vec2 touchPoint(eng::Node* card) {
    const eng::Size s = card->getContentSize();
    return card->convertToWorldSpace(eng::Vec2(s.width * 0.2f, s.height * 0.3f));
}

bool touchable(const char* name) {
    return UiScreen::touchable(UiScreen::findByName(name));
}

// The cards of the last throw on the table: the ones not yet greyed by a newer throw.
int lastThrowShown() {
    eng::Node* cards = UiScreen::findByName(kCards);
    int n = 0;
    if (!UiScreen::shown(cards)) return 0;
    for (eng::Node* c : cards->getChildren())
        if (c->getTag() == kTagTableCard && UiScreen::shown(c) && c->getColor() != eng::Color3B::GRAY) ++n;
    return n;
}

}  // namespace

bool RobotPlayer::openGameGroup() {
    // A tile of several games carries their codes in its name ("1;2;7").
    const std::string code = std::to_string(gameKind);
    eng::Node* list = UiScreen::findByTag(LobbyScene::kTagGameList);
    eng::Node* group = UiScreen::findIf(
        [&](eng::Node* n) {
            const std::string& name = n->getName();
            if (name.find(';') == std::string::npos || !UiScreen::shown(n)) return false;
            size_t from = 0;
            while (from <= name.size()) {
                const size_t end = std::min(name.find(';', from), name.size());
                if (name.substr(from, end - from) == code) return true;
                from = end + 1;
            }
            return false;
        },
        list);
    return group && tap(group);
}

bool RobotPlayer::pickGameInGroup(eng::Node* dialog) {
    eng::Node* choice = UiScreen::findByTag(gameKind, dialog);
    return UiScreen::shown(choice) && tap(choice);
}

void RobotPlayer::atTienLenTable() {
    const bool barShown = UiScreen::shown(UiScreen::findByName(kBar));
    if (tlBarShown && !barShown) {
        // The bar goes at a result: one game seen through.
        ++counts.handsSeen;
        ++handsAtTable;
    }
    tlBarShown = barShown;
    const bool myTurn = touchable(kThrow);
    if (myTurn && !tlTurn) {
        tlNextCard = 0;
        tlLayBacks = 0;
        tlLastStep = kNothing;
        ++counts.turnsPlayed;
    }
    tlTurn = myTurn;
    if (myTurn && playTienLenTurn()) return;
    if (!myTurn && barShown && touchable(kSort) && chance(4)) {
        ++tlSorts;
        tap(UiScreen::findByName(kSort));
        return;
    }
    sinceLeaveAsked += kThinkSeconds;
    if ((leaving || handsAtTable >= kHandsPerTable) && !barShown && sinceLeaveAsked >= kLeaveWaitSeconds) {
        if (leaveTable()) return;
    }
    if (!barShown) waitingFor = "the next Tiến lên game";
}

bool RobotPlayer::playTienLenTurn() {
    const std::vector<HandCard> row = handRow();
    const float base = rowBase(row);
    std::vector<HandCard> raised;
    for (const HandCard& c : row)
        if (isRaised(c, base)) raised.push_back(c);
    const bool refused = UiScreen::findShownText(util_getText("notValid")) != nullptr;

    if (!raised.empty()) {
        // A beating group has as many cards as the throw it answers; a lone pick that does not
        // match is laid back without asking the bar.
        const int onTable = lastThrowShown();
        const bool matches = onTable == 0 || static_cast<int>(raised.size()) == onTable;
        if ((tlLastStep == kNothing || tlLastStep == kPicked) && matches) {
            // What the fan shows picked goes out; the bar says whether it may.
            tlLastStep = kThrew;
            ++tlThrows;
            return tap(UiScreen::findByName(kThrow));
        }
        if (tlLastStep == kThrew && !refused && matches) return false;  // the answer is on its way
        // Refused: lay the picks back one by one (the table's own picks stay up).
        if (tlLayBacks < static_cast<int>(raised.size()) + 1) {
            ++tlLayBacks;
            tlLastStep = kLaidBack;
            UiScreen::tapAt(touchPoint(raised[tlLayBacks % raised.size()].node));
            ++counts.taps;
            return true;
        }
        if (touchable(kPass)) {
            ++tlPasses;
            return tap(UiScreen::findByName(kPass));
        }
        return false;
    }
    tlLayBacks = 0;
    // Now and then a drag across the first two cards instead of a tap.
    if (tlNextCard == 0 && row.size() >= 2 && chance(10)) {
        tlNextCard = 1;
        tlLastStep = kPicked;
        ++tlDrags;
        UiScreen::drag(touchPoint(row[0].node), touchPoint(row[1].node), 6);
        ++counts.taps;
        return true;
    }
    if (tlNextCard < row.size()) {
        const HandCard& c = row[tlNextCard++];
        tlLastStep = kPicked;
        UiScreen::tapAt(touchPoint(c.node));
        ++counts.taps;
        return true;
    }
    // Nothing of the hand beats the table.
    if (touchable(kPass)) {
        ++tlPasses;
        tlLastStep = kNothing;
        return tap(UiScreen::findByName(kPass));
    }
    return false;
}

}  // namespace robot
