/*
 * Reads the poker table from the names, tags and pictures of its nodes and plays it through
 * UiScreen's taps and drags. Nothing is kept between calls: each one searches the scene as it
 * stands, and a hidden control mostly counts as a missing one. The cards are read from their
 * pictures, and the strength of the hand and the bet round follow from those. Sending an emoticon
 * and using the quit menu can take two calls, the first opening the panel and a later one choosing
 * from it.
 */
#include "RobotTable.h"

#include <algorithm>

#include "CardGroup.pb.h"
#include "CardUtils.h"
#include "PokerRule.h"
#include "UiScreen.h"
#include "UtilText.h"
#include "scene/Node.h"
#include "ui/Button.h"
#include "ui/VSlider.h"
#include "ui/Widget.h"

namespace robot {

namespace {

constexpr const char* kNameBuyIn = "btBuyin";
constexpr const char* kNameBuyInClose = "btClose";
constexpr const char* kNameEmoButton = "btEmo";
constexpr const char* kNameEmoPicker = "emoPicker";
constexpr const char* kNameEmoPrefix = "emo";
constexpr const char* kNameQuitMenu = "btQuitMenu";
constexpr const char* kNameQuitToLobby = "itemOutLobby";
constexpr const char* kNameStandUp = "itemStand";
constexpr const char* kNameSitPrefix = "icoSit";
constexpr int kTagBuyInSlider = 1;
constexpr int kTagBuyInAmount = 6;
constexpr float kSliderReach = 0.7f;  // of the slider's height: where its track ends

eng::Node* shownNamed(const std::string& name) {
    eng::Node* node = UiScreen::findByName(name);
    return UiScreen::shown(node) ? node : nullptr;
}

// The bet round the public cards tell: none 0, the flop 1, the turn 2, the river 3.
int roundOf(size_t publicCount) {
    if (publicCount >= 5) return 3;
    if (publicCount == 4) return 2;
    if (publicCount == 3) return 1;
    // One or two cards, a flop still being dealt, count as no round yet.
    return 0;
}

VSlider* raiseSlider() {
    // The slider is found by its type and not by a name, so this is the raise slider only while no
    // other VSlider shows. The predicate has already checked the type, which makes the static_cast
    // below valid, and null stays null.
    eng::Node* found =
        UiScreen::findIf([](eng::Node* n) { return dynamic_cast<VSlider*>(n) && UiScreen::shown(n); });
    return static_cast<VSlider*>(found);
}

}  // namespace

RobotTable::Bar RobotTable::readBar() {
    Bar bar;
    eng::Node* fold = button(kFold);
    bar.present = fold != nullptr;
    if (!bar.present) return bar;
    // In pre-select mode the boxes show beside the buttons: another player is acting.
    const bool preselect = shownNamed("chbx1") != nullptr;
    // A shown fold button alone does not mean the robot's turn, because it also shows in
    // pre-select mode. The three flags below do not look at preselect, so they have meaning only
    // together with myTurn.
    bar.myTurn = !preselect && UiScreen::touchable(fold);
    bar.canCheck = UiScreen::touchable(button(kCheck));
    bar.canCall = UiScreen::touchable(button(kCall));
    bar.canRaise = UiScreen::touchable(button(kRaise));
    return bar;
}

eng::Node* RobotTable::button(int n) {
    return shownNamed("bt" + std::to_string(n));
}

std::vector<int> RobotTable::publicCards() {
    std::vector<int> cards;
    for (int i = 0; i < kPublicCards; ++i) {
        eng::Node* card = shownNamed("pCards" + std::to_string(i));
        // A hidden card or a picture that is no known card gives -1 and is left out, so the size
        // of the result is the number of cards that can be read.
        const int id = card ? UiScreen::cardOfPicture(UiScreen::pictureOf(card)) : -1;
        if (id >= 0) cards.push_back(id);
    }
    return cards;
}

bool RobotTable::betweenHands() {
    // Judged by the pictures alone: one readable card anywhere on the screen means a hand is still
    // showing.
    return publicCards().empty() && faceCards().empty();
}

std::vector<int> RobotTable::faceCards() {
    std::vector<int> board = publicCards();
    std::vector<int> mine;
    // Goes through the whole scene and collects each readable card outside the board, whoever it
    // lies before. The predicate returns false throughout to keep the search going.
    UiScreen::findIf([&](eng::Node* n) {
        if (n->getName().rfind("pCards", 0) == 0 || !UiScreen::shown(n)) return false;
        const int id = UiScreen::cardOfPicture(UiScreen::pictureOf(n));
        if (id < 0) return false;
        // A card may be drawn by more than one node. With 5, 9 and 20 on the board, another node
        // showing 9 adds nothing, and a repeated card of the hand counts once.
        bool known = false;
        for (int c : board) known = known || c == id;
        for (int c : mine) known = known || c == id;
        if (!known) mine.push_back(id);
        return false;
    });
    return mine;
}

double RobotTable::handStrength() {
    const std::vector<int> board = publicCards();
    const std::vector<int> mine = faceCards();
    // With fewer than two cards there is no hand to rate, so the middle value is given.
    if (mine.size() < 2) return 0.5;
    // The first two cards found are taken as the hand. With three on the board the round passed on
    // is 1; danger is filled by the call but not used here.
    _CardGroup hand = CardUtils::makeGroup({mine[0], mine[1]});
    _CardGroup table = CardUtils::makeGroup(board);
    bool danger = false;
    return PokerRule::getHandStrength(hand, table, roundOf(board.size()), danger);
}

bool RobotTable::slideRaise(float fraction) {
    VSlider* slider = raiseSlider();
    if (!slider || !slider->getThumb()) return false;
    if (fraction < 0.0f) fraction = 0.0f;
    if (fraction > 1.0f) fraction = 1.0f;
    // The ends are converted to world coordinates so that the slider's own scale counts. On a
    // slider 400 high, a fraction of 0.5 drags 400 * 0.7 * 0.5 = 140 up from where the thumb is
    // now.
    const eng::Vec2 from = UiScreen::centreOf(slider->getThumb());
    const eng::Vec2 bottom = slider->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Vec2 top = slider->convertToWorldSpace(eng::Vec2(0, slider->getContentSize().height));
    const float reach = (top.y - bottom.y) * kSliderReach * fraction;
    // A drag of less than a tap's slop would be a tap on the meter instead.
    UiScreen::drag(from, eng::Vec2(from.x, from.y + std::max(reach, UiScreen::kTapSlop)));
    return true;
}

bool RobotTable::allIn() {
    // If the quick button is not showing, the raise button is tapped first and the tag looked up
    // again, since the old pointer may be null or hidden.
    eng::Node* quick = UiScreen::findByTag(kQuickAllIn);
    if (!UiScreen::shown(quick)) {
        UiScreen::tap(button(kRaise));
        quick = UiScreen::findByTag(kQuickAllIn);
    }
    return UiScreen::tap(quick);
}

eng::Node* RobotTable::seatsPanel() {
    // The panel is known by its content: a seat's money label as a direct child and "avaNo0"
    // somewhere below it. The direct child matters, because a parent of the panel would also
    // contain "avaNo0".
    return UiScreen::findIf([](eng::Node* n) {
        for (int seat = 0; seat < kSeats; ++seat)
            if (n->getChildByTag(kTagSeatMoney + seat) && UiScreen::findByName("avaNo0", n)) return true;
        return false;
    });
}

std::vector<std::string> RobotTable::seatMoneyTexts() {
    std::vector<std::string> texts;
    eng::Node* panel = seatsPanel();
    if (!UiScreen::shown(panel)) return texts;
    for (int seat = 0; seat < kSeats; ++seat) {
        eng::Node* label = panel->getChildByTag(kTagSeatMoney + seat);
        // Seats without a shown amount are left out, so an index in the result is not a seat
        // number.
        if (UiScreen::shown(label) && !UiScreen::textOf(label).empty())
            texts.push_back(UiScreen::textOf(label));
    }
    return texts;
}

eng::Node* RobotTable::buyInButton(eng::Node* dialog) {
    if (!dialog) return nullptr;
    eng::Node* named = UiScreen::findByName(kNameBuyIn, dialog);
    if (UiScreen::touchable(named)) return named;
    // A dialog without the name: the button titled as the buy-in is.
    const std::string title = util_getText("buyin");
    return UiScreen::findIf(
        [&](eng::Node* n) {
            return dynamic_cast<eng::ui::Button*>(n) && UiScreen::textOf(n) == title &&
                   UiScreen::touchable(n);
        },
        dialog);
}

bool RobotTable::slideBuyIn(eng::Node* dialog, float fraction) {
    auto* slider = dialog ? dynamic_cast<VSlider*>(dialog->getChildByTag(kTagBuyInSlider)) : nullptr;
    // A missing dialog, a missing child or one of another type all end up as a null slider and
    // give false here.
    if (!UiScreen::shown(slider) || !slider->getThumb()) return false;
    fraction = std::min(std::max(fraction, 0.0f), 1.0f);
    // The thumb travels the length of its track less its own rectangle's width, drawn at the
    // dialog's scale.
    const eng::Rect& track = slider->getThumbRect();
    const eng::Vec2 start = slider->convertToWorldSpace(eng::Vec2(track.getMinX(), 0));
    const eng::Vec2 end = slider->convertToWorldSpace(eng::Vec2(track.getMaxX(), 0));
    const eng::Vec2 from = UiScreen::centreOf(slider->getThumb());
    // A track from 100 to 500 with a fraction of 0.25 gives a drag of 100 to the right. Even a
    // fraction of 0 moves the thumb by kTapSlop, so that the touch is a drag and not a tap.
    const float reach = std::max((end.x - start.x) * fraction, UiScreen::kTapSlop);
    UiScreen::drag(from, eng::Vec2(from.x + reach, from.y));
    return true;
}

eng::Node* RobotTable::buyInCloseButton(eng::Node* dialog) {
    eng::Node* close = dialog ? UiScreen::findByName(kNameBuyInClose, dialog) : nullptr;
    return UiScreen::touchable(close) ? close : nullptr;
}

std::string RobotTable::buyInAmountText(eng::Node* dialog) {
    eng::Node* amount = dialog ? dialog->getChildByTag(kTagBuyInAmount) : nullptr;
    // An empty text stands for a missing or hidden label as well as for a blank one.
    return UiScreen::shown(amount) ? UiScreen::textOf(amount) : std::string();
}

std::vector<eng::Node*> RobotTable::sitIcons() {
    std::vector<eng::Node*> icons;
    for (int seat = 0; seat < kSeats; ++seat) {
        // The icons are drawn a little faint by design: shown and taking touches is enough.
        auto* icon =
            dynamic_cast<eng::ui::Widget*>(UiScreen::findByName(kNameSitPrefix + std::to_string(seat)));
        // A node that is missing or no Widget becomes null and fails the shown test first, before
        // icon is used.
        if (UiScreen::shown(icon) && icon->isEnabled() && icon->isTouchEnabled()) icons.push_back(icon);
    }
    return icons;
}

std::string RobotTable::myMoneyText() {
    eng::Node* panel = seatsPanel();
    // The robot's own seat is number 0, so its label has kTagSeatMoney with nothing added.
    eng::Node* label = panel ? panel->getChildByTag(kTagSeatMoney) : nullptr;
    return UiScreen::shown(label) ? UiScreen::textOf(label) : std::string();
}

bool RobotTable::sendEmoticon(uint32_t pick) {
    std::vector<eng::Node*> faces;
    if (eng::Node* picker = shownNamed(kNameEmoPicker)) {
        UiScreen::findIf(
            [&](eng::Node* n) {
                if (n->getName().rfind(kNameEmoPrefix, 0) == 0 && UiScreen::shown(n)) faces.push_back(n);
                return false;
            },
            picker);
    }
    // The remainder keeps any pick within the list: 17 with 5 faces takes the face at index 2.
    if (!faces.empty()) return UiScreen::tap(faces[pick % faces.size()]);
    // The grid opens from its button; the face is picked at the next look.
    eng::Node* button = UiScreen::findByName(kNameEmoButton);
    // True here means only that the button was tapped, not that a face was sent; another call has
    // to follow.
    return UiScreen::touchable(button) && UiScreen::tap(button);
}

RobotTable::Leave RobotTable::leaveToLobby() {
    return quitMenuItem(kNameQuitToLobby);
}

RobotTable::Leave RobotTable::standUp() {
    return quitMenuItem(kNameStandUp);
}

RobotTable::Leave RobotTable::quitMenuItem(const char* itemName) {
    // An item already showing is tapped at once. Otherwise the menu is opened and kMenuOpened
    // tells the caller to ask again once the item shows; kNoQuitMenu covers a missing menu and a
    // tap that was not taken.
    if (eng::Node* item = shownNamed(itemName)) return UiScreen::tap(item) ? kLeaveAsked : kNoQuitMenu;
    eng::Node* menu = UiScreen::findByName(kNameQuitMenu);
    if (!UiScreen::touchable(menu)) return kNoQuitMenu;
    return UiScreen::tap(menu) ? kMenuOpened : kNoQuitMenu;
}

}  // namespace robot
