// The robot at the Mậu binh table. It reads its thirteen cards from the arrangement panel
// ("sprZoom": the cards' pictures and where they lie give the rows), chooses an arrangement by
// the rules a player knows, and drags one card onto another, one change a look, until the rows
// hold it; it then reads the fouled mark ("lblBinhLung0") and shows the hand with "bt_ready", or
// declares it with "bt_bao" when the bar offers that. A hand counts as seen once the table has
// handed over (no card shown any more).
#include <algorithm>
#include <array>

#include "CardGroup.pb.h"
#include "CardUtils.h"
#include "PokerRule.h"
#include "RobotPlayer.h"
#include "RobotTable.h"
#include "UiScreen.h"
#include "UtilText.h"
#include "scene/Node.h"

namespace robot {

namespace {

constexpr int kSlots = 13;
constexpr int kTagCard = 1000;
constexpr float kDropInset = 20.0f;

struct SeenCard {
    int id;
    eng::Node* node;
    eng::Vec2 at;  // its place in the panel
};

// The face cards of the arrangement panel in slot order (rows from the bottom, left to right);
// empty unless all thirteen show their faces.
std::vector<SeenCard> seenCards(eng::Node* zoom) {
    std::vector<SeenCard> seen;
    for (eng::Node* child : zoom->getChildren()) {
        if (child->getTag() < kTagCard || !UiScreen::shown(child)) continue;
        const int id = UiScreen::cardOfPicture(UiScreen::pictureOf(child));
        if (id < 0) return {};
        seen.push_back({id, child, child->getPosition()});
    }
    if (seen.size() != kSlots) return {};
    std::sort(seen.begin(), seen.end(), [](const SeenCard& a, const SeenCard& b) {
        if (std::abs(a.at.y - b.at.y) > 40) return a.at.y < b.at.y;
        return a.at.x < b.at.x;
    });
    return seen;
}

_CardGroup groupOf(const std::vector<int>& ids) {
    _CardGroup g = CardUtils::emptyGroup();
    for (int id : ids) CardUtils::addCard(g, id);
    return g;
}

// The strongest group of `size` cards among `from`, by the rows' comparison.
std::vector<int> strongest(const std::vector<int>& from, int size) {
    const int n = static_cast<int>(from.size());
    std::vector<int> pick(size), best;
    _CardGroup bestGroup = CardUtils::emptyGroup();
    std::vector<bool> mask(n, false);
    std::fill(mask.begin(), mask.begin() + size, true);
    do {
        pick.clear();
        for (int i = 0; i < n; ++i)
            if (mask[i]) pick.push_back(from[i]);
        _CardGroup g = groupOf(pick);
        PokerRule::findGroupType(g);
        if (best.empty() || PokerRule::compare2GroupBinh(&g, &bestGroup, true) > 0) {
            best = pick;
            bestGroup = g;
        }
    } while (std::prev_permutation(mask.begin(), mask.end()));
    return best;
}

std::vector<int> without(const std::vector<int>& all, const std::vector<int>& taken) {
    std::vector<int> rest;
    for (int id : all)
        if (std::find(taken.begin(), taken.end(), id) == taken.end()) rest.push_back(id);
    return rest;
}

}  // namespace

std::vector<int> RobotPlayer::chooseBinhRows(const std::vector<int>& cards) {
    if (cards.size() != kSlots) return {};
    const std::vector<int> first = strongest(cards, 5);
    const std::vector<int> rest = without(cards, first);
    const std::vector<int> second = strongest(rest, 5);
    const std::vector<int> third = without(rest, second);
    std::vector<int> rows = first;
    rows.insert(rows.end(), second.begin(), second.end());
    rows.insert(rows.end(), third.begin(), third.end());
    return rows;
}

void RobotPlayer::atBinhTable() {
    eng::Node* panel = UiScreen::findByName("binhChair");
    if (!panel) {
        waitingFor = "the Mậu binh seats panel";
        return;
    }
    // A hand is over when the table shows no card any more.
    const bool cardsShown = !RobotTable::faceCards().empty();
    if (cardsShown) binhHandOpen = true;
    if (binhHandOpen && !cardsShown && RobotTable::betweenHands() &&
        !UiScreen::shown(UiScreen::findByName("sprZoom", panel))) {
        binhHandOpen = false;
        binhTarget.clear();
        binhRowsSwapped = false;
        binhShown = false;
        ++handsAtTable;
        ++counts.handsSeen;
    }
    eng::Node* zoom = UiScreen::findByName("sprZoom", panel);
    if (UiScreen::shown(zoom)) {
        binhShown = false;
        if (arrangeBinh(zoom)) return;
    }
    sinceLeaveAsked += kThinkSeconds;
    if ((leaving || handsAtTable >= kHandsPerTable) && sinceLeaveAsked >= kLeaveWaitSeconds &&
        RobotTable::betweenHands()) {
        if (leaveTable()) return;
    }
}

bool RobotPlayer::arrangeBinh(eng::Node* zoom) {
    const std::vector<SeenCard> seen = seenCards(zoom);
    eng::Node* ready = UiScreen::findByName("bt_ready");
    if (seen.empty() || !UiScreen::touchable(ready)) {
        waitingFor = "the thirteen cards to arrange and the ready button";
        return false;
    }
    eng::Node* bao = UiScreen::findByName("bt_bao");
    if (UiScreen::touchable(bao) && tap(bao)) {
        ++binhSpecialsDeclared;
        binhShown = true;
        return true;
    }
    std::vector<int> now;
    for (const SeenCard& c : seen) now.push_back(c.id);
    std::vector<int> sortedNow = now, sortedTarget = binhTarget;
    std::sort(sortedNow.begin(), sortedNow.end());
    std::sort(sortedTarget.begin(), sortedTarget.end());
    if (sortedNow != sortedTarget) {
        binhTarget = chooseBinhRows(now);
        binhRowsSwapped = false;
    }
    // One change a look: the card that belongs in the first wrong slot is dropped on the card there.
    for (int slot = 0; slot < kSlots; ++slot) {
        if (now[slot] == binhTarget[slot]) continue;
        const auto from = std::find(now.begin(), now.end(), binhTarget[slot]);
        const SeenCard& moving = seen[from - now.begin()];
        const SeenCard& there = seen[slot];
        const eng::Vec2 grab = UiScreen::centreOf(moving.node);
        const eng::Vec2 corner =
            moving.node->convertToWorldSpace(eng::Vec2(0, moving.node->getContentSize().height));
        const eng::Vec2 thereCorner =
            there.node->convertToWorldSpace(eng::Vec2(0, there.node->getContentSize().height));
        const eng::Vec2 drop = thereCorner + eng::Vec2(kDropInset, -kDropInset) + (grab - corner);
        UiScreen::drag(grab, drop, 4);
        ++counts.drags;
        return true;
    }
    // Arranged: the screen's fouled mark decides whether it may be shown.
    const std::string mark = UiScreen::textOf(UiScreen::findByName("lblBinhLung0", zoom));
    if (!mark.empty() && mark == util_getText("binhLungLbl")) {
        ++binhFouledSeen;
        if (!binhRowsSwapped) {
            binhRowsSwapped = true;
            std::swap_ranges(binhTarget.begin(), binhTarget.begin() + 5, binhTarget.begin() + 5);
        }
        waitingFor = "an arrangement that is not fouled";
        return false;
    }
    if (!tap(ready)) return false;
    ++binhHandsArranged;
    binhShown = true;
    return true;
}

}  // namespace robot
