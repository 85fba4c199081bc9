// The robot at a Tá lả table: it reads the action bar's buttons and the card sprites the table
// shows, eats when the bar offers it, else draws; lays the melds the table raises for it and
// sends the cards it raises; discards the highest card it holds outside a meld. A game is over
// when every card it was shown has left the table.
#include <algorithm>
#include <string>
#include <vector>

#include "CardGroup.pb.h"
#include "CardUtils.h"
#include "RobotPlayer.h"
#include "TalaRule.h"
#include "UiScreen.h"
#include "scene/Node.h"

namespace robot {

namespace {

constexpr float kRaiseWaitSeconds = 1.2f;  // the table raises the melds and sendables after 0.7 s
constexpr float kIdleLeaveSeconds = 180.0f;

// A card sprite of the table's card layer: its Tá lả card, read from the picture it shows (the
// pictures are numbered two low, the Tá lả ids ace low), and where it stands.
struct SeenCard {
    int card = -1;
    eng::Node* node = nullptr;
    float y = 0;
    bool dotted = false;  // the table's mark of an eaten card
};

int talaCardOfPicture(int picture) {
    if (picture < 0) return -1;
    const int kind = (picture / 4 + 1) % 13;
    return kind * 4 + picture % 4;
}

eng::Node* cardLayer() {
    return UiScreen::findByName("talaCards");
}

// The player's own hand: the full-size face-up cards of the bottom half of the screen.
std::vector<SeenCard> myHand() {
    std::vector<SeenCard> hand;
    eng::Node* layer = cardLayer();
    if (!layer || !UiScreen::shown(layer)) return hand;
    for (eng::Node* n : layer->getChildren()) {
        if (!UiScreen::shown(n) || n->getScaleY() < 0.95f) continue;
        const int card = talaCardOfPicture(UiScreen::cardOfPicture(UiScreen::pictureOf(n)));
        if (card < 0) continue;
        const eng::Vec2 at = UiScreen::centreOf(n);
        if (at.y > UiScreen::scene()->getContentSize().height * 0.5f) continue;
        hand.push_back({card, n, at.y, !n->getChildren().empty()});
    }
    return hand;
}

eng::Node* button(const char* name) {
    eng::Node* bt = UiScreen::findByName(name);
    return UiScreen::shown(bt) && UiScreen::touchable(bt) ? bt : nullptr;
}

int shownCardCount() {
    eng::Node* layer = cardLayer();
    int n = 0;
    if (!layer) return 0;
    for (eng::Node* c : layer->getChildren())
        if (UiScreen::cardOfPicture(UiScreen::pictureOf(c)) >= 0) ++n;
    return n;
}

}  // namespace

void RobotPlayer::atTalaTable() {
    const int cards = shownCardCount();
    // A game is over when the table, which showed cards, shows none any more.
    if (talaCardsSeen > 0 && cards == 0) {
        ++counts.handsSeen;
        ++handsAtTable;
        talaIdle = 0.0f;
    }
    talaCardsSeen = cards;
    talaIdle += kThinkSeconds;
    if (playTalaTurn()) {
        talaIdle = 0.0f;
        return;
    }
    sinceLeaveAsked += kThinkSeconds;
    const bool idle = talaIdle >= kIdleLeaveSeconds;
    if ((leaving || idle || handsAtTable >= kHandsPerTable) && sinceLeaveAsked >= kLeaveWaitSeconds) {
        if (leaveTable()) return;
    }
    if (!button("bt_sort") && cards == 0 && chance(2) && sendEmoticon()) return;
    if (!UiScreen::findByName("talaBar")) waitingFor = "the Tá lả action bar";
}

bool RobotPlayer::playTalaTurn() {
    if (eng::Node* eat = button("bt_steal")) {
        talaWaited = 0.0f;
        ++counts.turnsPlayed;
        ++talaEats;
        return tap(eat);
    }
    if (eng::Node* draw = button("bt_obtain")) {
        talaWaited = 0.0f;
        ++counts.turnsPlayed;
        return tap(draw);
    }
    std::vector<SeenCard> hand = myHand();
    float rest = 1e9f;
    for (const SeenCard& c : hand) rest = std::min(rest, c.y);
    auto isRaised = [rest](const SeenCard& c) { return c.y > rest + 40.0f; };
    const bool anyRaised = std::any_of(hand.begin(), hand.end(), isRaised);

    eng::Node* show = button("bt_show");
    eng::Node* spend = button("bt_spend");
    if (show || spend) {
        // The table raises what it offers a moment after the phase begins.
        talaWaited += kThinkSeconds;
        if (talaWaited < kRaiseWaitSeconds) return true;
        talaWaited = 0.0f;
        if (show) {
            if (!anyRaised) return false;  // nothing to lay: the turn times out
            ++talaLays;
            return tap(show);
        }
        if (anyRaised) {
            ++talaSends;
            return tap(spend);
        }
        eng::Node* keep = button("bt_notspend");
        return keep && tap(keep);
    }
    eng::Node* discard = button("bt_throw");
    if (!discard || hand.empty()) return false;
    // The card to let go: the highest card outside the melds of the hand, never an eaten one.
    _CardGroup group = CardUtils::emptyGroup();
    for (const SeenCard& c : hand) CardUtils::addCard(group, c.card, c.dotted ? 1 : 0);
    const _AllPhom melds = TalaRule::getUserAllPhom(group, true);
    auto inMeld = [&](int card) {
        for (int m = 0; m < TalaRule::countOfMelds(melds); ++m)
            if (TalaRule::getCardIndex(melds.melds[m], card) >= 0) return true;
        return false;
    };
    const SeenCard* pick = nullptr;
    for (int pass = 0; pass < 2 && !pick; ++pass)
        for (const SeenCard& c : hand) {
            if (c.dotted || (pass == 0 && inMeld(c.card))) continue;
            if (talaRefused == c.card && hand.size() > 1) continue;
            if (!pick || TalaRule::getCardKind(c.card) > TalaRule::getCardKind(pick->card)) pick = &c;
        }
    if (!pick) pick = &hand.front();
    const bool pickRaised = isRaised(*pick);
    if (!pickRaised) return tap(pick->node);
    ++counts.turnsPlayed;
    // A second press on the same card means the rules refused it: try another next time.
    talaRefused = talaLastThrow == pick->card ? pick->card : -1;
    talaLastThrow = pick->card;
    return tap(discard);
}

}  // namespace robot
