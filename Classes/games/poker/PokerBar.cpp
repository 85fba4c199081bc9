/*
 * Runs the player's action buttons at a poker table and turns touches into bet requests. The table
 * picks a state, which sets captions and tick boxes, and then a disable state, which tints or dims
 * the buttons; that order matters because the dimming reads which boxes are visible. A touch
 * either ticks a box for later or reaches sendMsg, which works out the amount from the table's
 * round bets and sends it only on the player's turn. Raising takes two steps: the fifth button
 * opens a panel that sets betMoney, and a second touch, or a quick-bet button, sends it.
 */
#include "PokerBar.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "CUserInfo.h"
#include "ClientPokerHK.h"
#include "ClientPokerUS.h"
#include "ClientRoom.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "Poker.pb.h"
#include "PokerTableApi.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "ui/Button.h"
#include "ui/VSlider.h"

using eng::ui::Button;
using eng::ui::CheckBox;
using eng::ui::Widget;

// Text keys by button number less one, so entry 0 belongs to "bt1". The three tables differ only
// in the last caption: bet, raise or call any.
const char* const PokerBar::STATE_0[5] = {"foldStr", "checkfoldStr", "checkStr", "callStr", "betStr"};
const char* const PokerBar::STATE_1[5] = {"foldStr", "checkfoldStr", "checkStr", "callStr", "raiseStr"};
const char* const PokerBar::STATE_2[5] = {"foldStr", "checkfoldStr", "checkStr", "callStr", "callanyStr"};
// Each of these lists holds the button numbers to dim; setDisableState(int) pairs every list with
// its case and its length, so a changed list needs its count changed there too.
const int PokerBar::DISALBE_STATE_0[5] = {kBarActionFold, kBarActionCheckFold, kBarActionCheck,
                                          kBarActionCall, kBarActionCallAny};
const int PokerBar::DISALBE_STATE_1[2] = {kBarActionCheckFold, kBarActionCall};
const int PokerBar::DISALBE_STATE_2[2] = {kBarActionCheckFold, kBarActionCheck};
const int PokerBar::DISALBE_STATE_3[3] = {kBarActionCheckFold, kBarActionCheck, kBarActionCallAny};
const int PokerBar::DISALBE_STATE_4[1] = {kBarNoButton};

namespace {

// The figures of the hand the bar needs: whose turn it is, the room's bet and the pot.
struct HandFigures {
    // Stays -1 when no poker logic is running, so the turn check in sendMsg matches no real chair.
    int turnChair = -1;
    int64_t minBet = 0;
    int64_t pot = 0;
};

// Works for both poker variants by trying each logic type in turn. Without a room the logic is
// null, both casts give null, and the defaults are returned.
HandFigures readHandFigures() {
    HandFigures f;
    CLIENT::CAbstractGameLogic* logic = GlobalVar::room ? GlobalVar::room->getGameLogic() : nullptr;
    if (auto* us = dynamic_cast<CLIENT::GameLogicPokerUS*>(logic)) {
        const PokerUSData d = us->getGameData();
        f = {d.turnChair, d.betUnit, d.pot};
    } else if (auto* hk = dynamic_cast<CLIENT::GameLogicPokerHK*>(logic)) {
        const PokerHKData d = hk->getGameData();
        f = {d.turnChair, d.betUnit, d.pot};
    }
    return f;
}

// Tint of an enabled button by its number; white, set by drawPlain, takes the tint off again.
const eng::Color3B& activeColour(int n) {
    switch (n) {
        case kBarActionFold:
            return Constants::CONST_COLOR_BT_RED;
        case kBarActionCallAny:
            return Constants::CONST_COLOR_BT_YELLOW;
        default:
            return Constants::CONST_COLOR_BT_GREEN;
    }
}

std::string plainFrame() {
    return util_getAssetName(Constants::ASS_BT_BLANK_BOTTOM_BAR);
}
std::string activeFrame() {
    return util_getAssetName(Constants::ASS_BT_BLANK_BOTTOM_BAR_ACTIVE);
}

void drawPlain(Button* bt) {
    bt->loadTextureNormal(plainFrame(), eng::ui::TextureResType::PLIST);
    bt->setColor(eng::Color3B::WHITE);
}

// A widget of the layout by name, depth first; null without a log line, since the bar creates
// the reveal button and its box that the layout does not hold.
eng::Node* findNamed(eng::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (eng::Node* child : node->getChildren())
        if (eng::Node* found = findNamed(child, name)) return found;
    return nullptr;
}

// Does nothing when the button has no caption child, so callers need not check.
void setCaption(Button* bt, const std::string& text) {
    if (auto* label = dynamic_cast<eng::Label*>(bt->getChildByTag(PokerBar::kTagCaption)))
        label->setString(text);
}

}  // namespace

PokerBar* PokerBar::create() {
    return eng::createWith(new (std::nothrow) PokerBar(), [](PokerBar* bar) { return bar->init(); });
}

PokerBar::~PokerBar() {
    // The raise panel is released whatever onDestroy did to the slider's pointer, so a bar
    // destroyed through BaseGUI::destroy() does not leak it.
    if (eng::Node* panel = getRaisePanel()) {
        // Detach first, then release: the release gives up the bar's own reference, the one that
        // keeps a closed panel alive, and the pointer may be dead afterwards.
        panel->removeFromParent();
        panel->release();
    }
    _raisePanel = nullptr;
    betSlider = nullptr;
}

// Null when there is no layout yet or no button of that name; initEventHandle relies on this to
// decide which buttons it has to create.
Button* PokerBar::getButton(int n) const {
    if (!_rootWidget) return nullptr;
    return dynamic_cast<Button*>(findNamed(_rootWidget, "bt" + std::to_string(n)));
}

CheckBox* PokerBar::getCheckBox(int n) const {
    if (!_rootWidget) return nullptr;
    return dynamic_cast<CheckBox*>(findNamed(_rootWidget, "chbx" + std::to_string(n)));
}

eng::Node* PokerBar::getRaisePanel() const {
    return _raisePanel;
}

// Open means attached to a parent; there is no separate flag, so attaching and detaching the panel
// is all it takes to keep this right.
bool PokerBar::isRaisePanelOpen() const {
    return _raisePanel && _raisePanel->getParent();
}

void PokerBar::closeRaisePanel() {
    if (_raisePanel) _raisePanel->removeFromParent();
}

// Wires the layout's buttons and boxes and creates those it lacks. Numbers run upwards so that a
// created button can take the height of the last one found in the layout; one missing before any
// was found would land at height 0.
void PokerBar::initEventHandle() {
    const float width = _rootWidget->getContentSize().width;
    float lastY = 0;
    for (int n = 1; n <= kButtons; ++n) {
        const std::string btName = "bt" + std::to_string(n);
        Button* bt = getButton(n);
        if (bt) {
            // The tag carries the button's number back to onTouchBt and setDisableState's
            // numbering, while proccessTouch reads the number from the name, so both must agree.
            bt->setTag(n);
            bt->addTouchEventListener([this](eng::Ref* w, Widget::TouchEventType t) { onTouchBt(w, t); });
            lastY = static_cast<float>(static_cast<int>(bt->getPositionY()));
            eng::Label* caption = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, "");
            caption->setPosition(bt->getContentSize().width / 2, bt->getContentSize().height / 2);
            bt->addChild(caption, 0, kTagCaption);
        } else {
            bt = Button::create(plainFrame(), "", "", eng::ui::TextureResType::PLIST);
            bt->setScale9Enabled(true);
            bt->setCapInsets(eng::Rect(57, 57, 57, 57));
            bt->setContentSize(eng::Size(582, 171));
            bt->setPosition(width / 2, lastY);
            // Created widgets start hidden and appear only when changeState shows them.
            bt->setVisible(false);
            bt->setName(btName);
            bt->setTag(n);
            bt->addTouchEventListener([this](eng::Ref* w, Widget::TouchEventType t) { onTouchBt(w, t); });
            _rootWidget->addChild(bt, 3);
            eng::Label* caption =
                eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, util_getText("revealCardStr"));
            // Moved 24 to the right of the middle, as the box created below sits over the button's
            // left half, 180 left of the centre.
            caption->setPosition(bt->getContentSize().width / 2 + 24, bt->getContentSize().height / 2);
            bt->addChild(caption, 0, kTagCaption);
        }
        CheckBox* box = getCheckBox(n);
        if (!box) {
            box = CheckBox::create(util_getAssetName(Constants::ASS_ICO_CHBOX_UNSELECTED),
                                   util_getAssetName(Constants::ASS_ICO_CHBOX_SELECTED),
                                   eng::ui::TextureResType::PLIST);
            box->setName("chbx" + std::to_string(n));
            box->setPosition(width / 2 - 180, lastY);
            box->setVisible(false);
            _rootWidget->addChild(box, 3);
        }
        // The offset keeps box tags apart from the button tags 1 to kButtons under the same
        // layout.
        box->setTag(n + kTagCheckBoxBase);
        box->addEventListener([this](eng::Ref* w, CheckBox::EventType e) { onTouchChBox(w, e); });
    }
    buildRaisePanel();
    preselectedAction = -1;
}

// Clears only the slider pointer; _raisePanel is kept because the destructor still has to release
// it.
void PokerBar::onDestroy() {
    barState = kBarStateNewRound;
    betSlider = nullptr;
}

// Picks the captions for a state. A state other than the three listed leaves them null, which
// hides the betting buttons and shows the reveal button with its box.
void PokerBar::changeState(int state) {
    if (state == kBarStatePreselect && barState == kBarStatePreselect)
        return;  // keeps the ticked pre-selection
    barState = state;
    const char* const* captions = nullptr;
    if (state == kBarStateNewRound) captions = STATE_0;
    if (state == kBarStateTurn) captions = STATE_1;
    if (state == kBarStatePreselect) captions = STATE_2;
    changeState(captions);
}

void PokerBar::changeState(const char* const* captions) {
    for (int n = 1; n <= kButtons; ++n) {
        CheckBox* box = getCheckBox(n);
        if (box) {
            // Betting boxes show only while pre-selecting; the reveal box shows exactly when there
            // are no captions.
            box->setVisible((n < kBarActionReveal && captions && barState == kBarStatePreselect) ||
                            (n == kBarActionReveal && !captions));
            box->setSelected(false);
        }
        Button* bt = getButton(n);
        if (!bt) continue;
        if (n < kBarActionReveal) {
            bt->setVisible(captions != nullptr);
            if (captions) setCaption(bt, util_getText(captions[n - 1]));
        } else {
            bt->setVisible(captions == nullptr);
        }
        // Removes the tint an earlier setDisableState may have left on a button that now carries a
        // box.
        if (box && box->isVisible()) drawPlain(bt);
    }
    closeRaisePanel();
}

void PokerBar::setDisableState(int disableState) {
    switch (disableState) {
        case kBarDisableNotInHand:
            setDisableState(DISALBE_STATE_0, 5);
            break;
        case kBarDisableNothingToCall:
            setDisableState(DISALBE_STATE_1, 2);
            break;
        case kBarDisableMustCall:
            setDisableState(DISALBE_STATE_2, 2);
            break;
        case kBarDisableCannotCover:
            setDisableState(DISALBE_STATE_3, 3);
            break;
        // The list must not be empty here: the plain redraw of buttons with boxes sits inside the
        // loop over the list, so a count of 0 would leave them in their active colours.
        case kBarDisablePreselect:
            setDisableState(DISALBE_STATE_4, 1);
            break;
        default:
            setDisableState(nullptr, 0);
            break;
    }
}

// Resets every button and box to enabled before dimming the listed ones, so calls replace each
// other instead of adding up. With the list {2, 4}, buttons 2 and 4 end up dimmed and the others
// tinted.
void PokerBar::setDisableState(const int* list, int count) {
    for (int n = 1; n <= kButtons; ++n) {
        Button* bt = getButton(n);
        CheckBox* box = getCheckBox(n);
        if (bt) {
            util_setOpacity(bt, 255);
            bt->loadTextureNormal(activeFrame(), eng::ui::TextureResType::PLIST);
            bt->setColor(activeColour(n));
        }
        if (box) {
            box->setEnabled(true);
            box->setOpacity(255);
        }
        for (int i = 0; i < count; ++i) {
            if (list[i] == n) {
                if (bt) {
                    // Dimming a button also disables it, since onTouchBt ignores a button whose
                    // opacity is not 255.
                    util_setOpacity(bt, kDimmedOpacity);
                    drawPlain(bt);
                }
                if (box) {
                    box->setOpacity(kDimmedOpacity);
                    box->setEnabled(false);
                }
                break;
            }
            if (bt && box && box->isVisible()) drawPlain(bt);
        }
    }
}

void PokerBar::onTouchBt(eng::Ref* widget, Widget::TouchEventType phase) {
    auto* bt = dynamic_cast<Button*>(widget);
    if (!bt) return;
    if (eng::Node* caption = bt->getChildByTag(kTagCaption)) {
        if (phase == Widget::TouchEventType::BEGAN) caption->runAction(eng::ScaleTo::create(0.05f, 1.1f));
        // A cancelled touch must shrink the caption back too, or it would stay enlarged.
        if (phase == Widget::TouchEventType::ENDED || phase == Widget::TouchEventType::CANCELED)
            caption->runAction(eng::ScaleTo::create(0.05f, 1.0f));
    }
    if (phase != Widget::TouchEventType::ENDED || bt->getOpacity() != 255) return;
    const int n = bt->getTag();
    CLIENT::CRoom* room = GlobalVar::room;
    const int seatCount = room ? room->getMaxUser() : 0;
    const int myChair = room ? room->myChair : 0;
    // Here the button acts as a larger touch area for its box: the box is flipped and its handler
    // called by hand with the matching event.
    if (n == kBarActionReveal || barState == kBarStatePreselect) {
        CheckBox* box = getCheckBox(n);
        if (!box) return;
        const bool was = box->isSelected();
        box->setSelected(!was);
        onTouchChBox(box, was ? CheckBox::EventType::UNSELECTED : CheckBox::EventType::SELECTED);
        if (n == kBarActionReveal) {
            CommandRequestPublicCards req = CommandRequestPublicCards_init_zero;
            req.cmdId = kCmdRequestPublicCards;
            // Read after the flip, so ticking sends 1 and unticking sends 0.
            req.isShown = box->isSelected() ? 1 : 0;
            CLIENT::NetworkManager::getInstance()->sendPBCmd(&req, CommandRequestPublicCards_fields,
                                                             kRevealRequestMaxSize);
        }
        return;
    }
    if (room) {
        const PokerTableApi* table = dynamic_cast<PokerTableApi*>(GlobalVar::curScene);
        // Sized by the room's seats and filled with zeros; the bets stay 0 when the current scene
        // is not a poker table.
        std::vector<int64_t> bets(static_cast<size_t>(std::max(seatCount, 0)), 0);
        for (int c = 0; c < seatCount; ++c) bets[c] = table ? table->getRoundBet(c) : 0;
        const HandFigures f = readHandFigures();
        proccessTouch(bt, bets.data(), f.minBet, myChair, seatCount, f.pot);
    } else {
        const int64_t noBets[6] = {0, 0, 0, 0, 0, 0};
        proccessTouch(bt, noBets, 100, 0, 0, 500);
    }
    util_playSoundNoResponse(Constants::ASS_SND_CLICK, false);
}

// Makes the boxes behave as a single choice: ticking box 4 while 3 is ticked unticks 3 and stores
// 4. Unticking stores -1, meaning nothing is chosen.
void PokerBar::onTouchChBox(eng::Ref* widget, CheckBox::EventType event) {
    if (event == CheckBox::EventType::UNSELECTED) {
        preselectedAction = -1;
        return;
    }
    for (int n = 1; n <= kButtons; ++n) {
        CheckBox* box = getCheckBox(n);
        if (!box) continue;
        if (box == widget)
            preselectedAction = n;
        else
            box->setSelected(false);
    }
}

void PokerBar::proccessTouch(Button* button, const int64_t* roundBets, int64_t minBet, int myChair,
                             int seatCount, int64_t pot) {
    const std::string& name = button->getName();
    if (name == "bt1" || name == "bt2" || name == "bt3" || name == "bt4") {
        // The digit in the name doubles as the action number, so "bt3" gives 3; renaming a button
        // changes what it sends.
        const int n = name[2] - '0';
        if (barState == kBarStatePreselect)
            preselectedAction = n;
        else
            sendMsg(n);
        return;
    }
    if (name != "bt5") return;
    if (barState == kBarStatePreselect) {
        preselectedAction = kBarActionCallAny;
        return;
    }
    // Second touch on the fifth button: betMoney, as set through the panel, is sent. changeState
    // then puts back the caption that "accept" replaced.
    if (isRaisePanelOpen()) {
        closeRaisePanel();
        sendMsg(kBarActionBet);
        changeState(barState);
        return;
    }
    if (!_raisePanel || !betSlider || !GlobalVar::curScene) return;
    int64_t highest = 0;
    for (int c = 0; c < seatCount; ++c) highest = std::max(highest, roundBets[c]);
    if (dynamic_cast<PokerTableApi*>(GlobalVar::curScene)) {
        // A watcher's chair is the seat count, past the bets: he has no round bet.
        const int64_t mine = (myChair >= 0 && myChair < seatCount) ? roundBets[myChair] : 0;
        const int64_t money = GlobalVar::myInfo ? GlobalVar::myInfo->tableMoney : 0;
        // The lower figure is what the player must still add to match the highest bet, plus one
        // minBet. With minBet 100, highest 400 and 100 already in, that is 100 + 400 - 100 = 400.
        // When nobody has bet, 200 stands in for the highest.
        betSlider->setBaseValues(minBet + (highest != 0 ? highest : 200) - mine, money, true);
    } else {
        betSlider->setBaseValues(50, 100000, true);
    }
    // Attached to the scene rather than the bar, one level below it, so the bar's buttons stay on
    // top and can confirm the raise.
    GlobalVar::curScene->addChild(_raisePanel, getLocalZOrder() - 1);
    setCaption(button, util_getText("accept"));
    // With a highest bet of 400 and a pot of 1000 the first three read 900, 1400 and 2400; the
    // last is all the player's money. proccessBetTouch repeats these formulas, so change both
    // together.
    const int64_t amounts[4] = {highest + pot / 2, highest + pot, highest + 2 * pot, myTableMoney()};
    for (int k = 0; k < 4; ++k) {
        eng::Node* quick = _raisePanel->getChildByTag(kTagQuickBetFirst + k);
        if (!quick) continue;
        auto* label = dynamic_cast<eng::Label*>(quick->getChildByTag(kTagQuickBetAmount));
        // The amount label is made on the first opening and found by its tag afterwards; only its
        // text changes.
        if (!label) {
            label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, "");
            label->setAnchorPoint(eng::Vec2(0.5f, 0));
            label->setPosition(182, 8);
            quick->addChild(label, 0, kTagQuickBetAmount);
        }
        label->setString("$" + util_moneyShorten(amounts[k]));
    }
}

void PokerBar::onBetTouch(eng::Ref* widget, Widget::TouchEventType phase) {
    auto* bt = dynamic_cast<Button*>(widget);
    if (!bt || phase != Widget::TouchEventType::ENDED) return;
    proccessBetTouch(bt, readHandFigures().pot);
}

// A quick bet needs no second touch. The amount has to pass through onChangeBetMoney before
// sendMsg, because sendMsg sends betMoney and takes no amount itself.
void PokerBar::proccessBetTouch(Button* button, int64_t pot) {
    const int64_t highest = highestRoundBet();
    int64_t amount = 0;
    switch (button->getTag()) {
        case kTagQuickBetFirst:
            amount = highest + pot / 2;
            break;
        case kTagQuickBetFirst + 1:
            amount = highest + pot;
            break;
        case kTagQuickBetFirst + 2:
            amount = highest + 2 * pot;
            break;
        case kTagQuickBetFirst + 3:
            amount = myTableMoney();
            util_vibrate();
            break;
        default:
            return;
    }
    onChangeBetMoney(amount);
    util_playSoundNoResponse(Constants::ASS_SND_CLICK, false);
    sendMsg(kBarActionBet);
    changeState(barState);
}

void PokerBar::onChangeBetMoney(int64_t amount) {
    // Caps the bet at the player's table money: asking for 1400 with 900 left gives 900. Without
    // player info the amount is kept as given.
    betMoney = GlobalVar::myInfo ? std::min(amount, GlobalVar::myInfo->tableMoney) : amount;
    if (betSlider && betSlider->getParent()) {
        if (auto* label = dynamic_cast<eng::Label*>(betSlider->getParent()->getChildByTag(kTagRaiseAmount)))
            label->setString("$" + util_moneyShorten(betMoney));
    }
}

// Turns an action into the amount the request carries: -1 folds, 0 checks, and a positive figure
// puts money in. The panel closes and the pre-selection is cleared before the turn check, so both
// happen even when nothing is sent.
void PokerBar::sendMsg(int action) {
    closeRaisePanel();
    const int64_t highest = highestRoundBet();
    const int64_t mine = myRoundBet();
    const int64_t money = myTableMoney();
    int64_t amount = 0;
    switch (action) {
        case kBarActionBet:
            amount = betMoney;
            preselectedAction = -1;
            break;
        case kBarActionFold:
            amount = -1;
            preselectedAction = -1;
            break;
        case kBarActionCheckFold: {
            const PokerTableApi* table = dynamic_cast<PokerTableApi*>(GlobalVar::curScene);
            // Checks while the betting round is new and folds otherwise.
            amount = (table && table->isNewBettingRound()) ? 0 : -1;
            preselectedAction = -1;
            break;
        }
        case kBarActionCheck:
            amount = 0;
            preselectedAction = -1;
            break;
        case kBarActionCall:
            // A player short of the full call puts in what he has: highest 400, 100 already in and
            // 250 left gives min(300, 250) = 250. A result of 0 sends nothing.
            amount = std::min(highest - mine, money);
            preselectedAction = -1;
            if (amount == 0) return;
            break;
        // Unlike the other actions, this one leaves preselectedAction as it is, so the choice
        // outlives a single call.
        case kBarActionCallAny:
            amount = highest - mine;
            if (amount == 0) return;
            break;
        default:
            return;
    }
    CLIENT::CRoom* room = GlobalVar::room;
    // Requests go out only when the hand's turn is at the player's own chair; the room test comes
    // first because myChair is read through it.
    if (!room || readHandFigures().turnChair != room->myChair) return;
    CommandRequestBetPokerUS req = CommandRequestBetPokerUS_init_zero;
    req.cmdId = kCmdRequestBet;
    req.amount = amount;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&req, CommandRequestBetPokerUS_fields,
                                                     kBetRequestMaxSize);
    // Counted only after a real send. The table compares this count with the one it noted when the
    // turn came, to tell a played turn from one that ran out.
    ++betRequestsSent;
}

// Gives 0 away from a poker table or without a room, and never less than 0.
int64_t PokerBar::highestRoundBet() {
    const PokerTableApi* table = dynamic_cast<PokerTableApi*>(GlobalVar::curScene);
    if (!table || !GlobalVar::room) return 0;
    int64_t highest = 0;
    for (int c = 0; c < GlobalVar::room->getMaxUser(); ++c)
        highest = std::max(highest, table->getRoundBet(c));
    return highest;
}

int64_t PokerBar::myRoundBet() {
    const PokerTableApi* table = dynamic_cast<PokerTableApi*>(GlobalVar::curScene);
    return (table && GlobalVar::room) ? table->getRoundBet(GlobalVar::room->myChair) : 0;
}

// Gives 0 without a room or a seated user's info, which caps a call at 0 so that sendMsg sends
// none.
int64_t PokerBar::myTableMoney() {
    CLIENT::CRoom* room = GlobalVar::room;
    const CUserInfo* me = (room && room->myUser) ? room->myUser->getUserInfo() : nullptr;
    return me ? me->tableMoney : 0;
}
