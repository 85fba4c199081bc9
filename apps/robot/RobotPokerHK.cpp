// The robot at the Hong Kong stud table: it picks in the choose-card dialog the card everybody
// will see (the lower one, now and then the other) and accepts, plays its turns from the bar by
// the class of the cards it holds, now and then pre-selects check-or-fold while others act, and
// otherwise behaves as at hold'em (the hands it sees end, standing up, leaving, emoticons).
#include <algorithm>
#include <vector>

#include "CardUtils.h"
#include "PokerRule.h"
#include "RobotPlayer.h"
#include "RobotTable.h"
#include "UiScreen.h"
#include "scene/Node.h"
#include "ui/CheckBox.h"

namespace robot {

namespace {

constexpr const char* kNameFirstCard = "chooseCard0";
constexpr const char* kNameSecondCard = "chooseCard1";
constexpr const char* kNameAccept = "chooseAccept";
constexpr int kTagOwnFirstCard = 1001;  // the bottom seat's cards on the seats panel, 1001 + i
constexpr int kMostCards = 5;

// The cards the bottom seat shows, in order: ids for faces, -1 for backs.
std::vector<int> ownCards() {
    std::vector<int> cards;
    eng::Node* panel = RobotTable::seatsPanel();
    if (!panel) return cards;
    for (int i = 0; i < kMostCards; ++i) {
        eng::Node* card = panel->getChildByTag(kTagOwnFirstCard + i);
        if (!UiScreen::shown(card)) break;
        cards.push_back(UiScreen::cardOfPicture(UiScreen::pictureOf(card)));
    }
    return cards;
}

// 0..1: how good the class of the faces it holds is, as the stud rules rank them.
double studStrength(const std::vector<int>& cards) {
    std::vector<int> known;
    for (int id : cards)
        if (id >= 0) known.push_back(id);
    if (known.size() < 2) return 0.5;
    _CardGroup group = CardUtils::makeGroup(known);
    const int type = PokerRule::getGroupTypePokerHK(&group, false).groupType;
    int highest = 0;
    for (int id : known) highest = std::max(highest, id / 4);
    if (type <= 0) return 0.15 + 0.02 * highest;  // high card: up to 0.39 with an ace
    if (type == 1) return 0.5 + 0.01 * highest;
    if (type == 2) return 0.72;
    return std::min(1.0, 0.8 + 0.04 * type);
}

}  // namespace

bool RobotPlayer::inChooseCard(eng::Node* dialog) {
    eng::Node* first = UiScreen::findByName(kNameFirstCard, dialog);
    eng::Node* second = UiScreen::findByName(kNameSecondCard, dialog);
    if (!UiScreen::shown(first) || !UiScreen::shown(second)) return false;
    if (hkPicked < 0) {
        // The lower card is shown and the higher kept, now and then the other way.
        const int a = UiScreen::cardOfPicture(UiScreen::pictureOf(first));
        const int b = UiScreen::cardOfPicture(UiScreen::pictureOf(second));
        int pick = a / 4 <= b / 4 ? 0 : 1;
        if (chance(20)) pick = 1 - pick;
        if (!tap(pick == 0 ? first : second)) return false;
        hkPicked = pick;
        return true;
    }
    eng::Node* accept = UiScreen::findByName(kNameAccept, dialog);
    hkPicked = -1;
    if (!UiScreen::touchable(accept) || !tap(accept)) return false;
    ++hkChoices;
    return true;
}

void RobotPlayer::atPokerHKTable() {
    if (!UiScreen::shown(UiScreen::findByName(kNameFirstCard))) hkPicked = -1;
    const RobotTable::Bar bar = RobotTable::readBar();
    const std::vector<int> mine = ownCards();
    const int held = static_cast<int>(mine.size());
    // A new street (one more card) starts a new turn and forgets the box ticked in the last one.
    if (held != hkCardsAtTurn) hkPreselected = false;
    if (bar.myTurn) {
        if (!wasMyTurn || held != hkCardsAtTurn) {
            wasMyTurn = true;
            hkCardsAtTurn = held;
            if (hkPreselected) {
                // The ticked box went out as the turn came: nothing more to do this turn.
                hkPreselected = false;
                ++counts.turnsPlayed;
                return;
            }
            if (playPokerHKTurn()) return;
        }
    } else {
        wasMyTurn = false;
        if (bar.present && preselectPokerHK()) return;
    }
    // A hand is over when none of the faces it saw dealt shows any more.
    const std::vector<int> cardsNow = RobotTable::faceCards();
    bool stillShown = false;
    for (int card : dealt)
        for (int now : cardsNow) stillShown = stillShown || card == now;
    if (!dealt.empty() && !stillShown) {
        ++handsAtTable;
        ++counts.handsSeen;
        dealt.clear();
        hkCardsAtTurn = -1;
        ++handsWithoutStand;
        const bool varied =
            habits.mostHandsWithoutStand > 0 && handsWithoutStand >= habits.mostHandsWithoutStand;
        if (!standing && !leaving && handsAtTable < kHandsPerTable &&
            (chance(habits.standUpPercent) || varied)) {
            standWanted = true;
            standTries = 0;
        }
    }
    if (dealt.empty()) dealt = cardsNow;
    if (standOrSit(!bar.myTurn && RobotTable::betweenHands())) return;
    sinceLeaveAsked += kThinkSeconds;
    if ((leaving || handsAtTable >= kHandsPerTable) && sinceLeaveAsked >= kLeaveWaitSeconds) {
        if (leaveTable()) return;
    }
    const bool gridOpen = UiScreen::shown(UiScreen::findByName("emoPicker"));
    if (!bar.myTurn && (gridOpen || chance(3)) && sendEmoticon()) return;
    if (!bar.present) waitingFor = "the Hong Kong stud action bar";
}

bool RobotPlayer::preselectPokerHK() {
    // Only while others act (the boxes show), with a weak hand, and not every time.
    if (hkPreselected || !UiScreen::shown(UiScreen::findByName("chbx2"))) return false;
    const std::vector<int> mine = ownCards();
    if (mine.size() < 2 || studStrength(mine) >= 0.4 || !chance(20)) return false;
    auto* box = dynamic_cast<eng::ui::CheckBox*>(UiScreen::findByName("chbx2"));
    if (box && box->isSelected()) return false;
    if (!tap(RobotTable::button(RobotTable::kCheckOrFold))) return false;
    hkPreselected = true;
    ++hkPreselections;
    hkCardsAtTurn = static_cast<int>(mine.size());
    return true;
}

bool RobotPlayer::playPokerHKTurn() {
    const double strength = studStrength(ownCards());
    eng::Node* call = RobotTable::button(RobotTable::kCall);
    eng::Node* second = RobotTable::button(RobotTable::kCheckOrFold);
    const bool canRaise = UiScreen::touchable(RobotTable::button(RobotTable::kRaise));
    const bool canCall = UiScreen::touchable(call);
    // Nothing to call: the call button is dimmed and the second button checks.
    const bool canCheck = !canCall && UiScreen::touchable(second);
    ++counts.turnsPlayed;
    if (strength >= 0.9 && canRaise && chance(15)) {
        ++counts.allIns;
        return RobotTable::allIn() ? true : (canCall ? tap(call) : tap(second));
    }
    if (strength >= 0.6 && canRaise && chance(40)) {
        raise(strength);
        return true;
    }
    if (canCheck) {
        ++counts.checks;
        return tap(second);
    }
    if (canCall && (strength >= 0.45 || chance(25))) {
        ++counts.calls;
        return tap(call);
    }
    ++counts.folds;
    return tap(RobotTable::button(RobotTable::kFold));
}

}  // namespace robot
