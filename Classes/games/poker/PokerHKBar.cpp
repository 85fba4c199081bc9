/*
 * Turns taps on the stud table's buttons into requests, reusing PokerBar for everything that does
 * not differ. A tap in pre-select mode toggles the button's box; otherwise it goes to
 * proccessTouch with the round bets from the table scene and the unit and pot from the stud game
 * data. Check-or-fold is settled here, from the bets standing when it is sent. barState links the
 * methods: changeState(int) must store it before the captions overload runs, since that one reads
 * it to show the boxes.
 */
#include "PokerHKBar.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "ClientPokerHK.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "Poker.pb.h"
#include "PokerTableApi.h"
#include "UtilAsset.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "ui/Button.h"

using eng::ui::Button;
using eng::ui::CheckBox;
using eng::ui::Widget;

const char* const PokerHKBar::STATE_0[5] = {"foldStr", "checkfoldStr", "checkStr", "callStr", "raisehkStr"};
const int PokerHKBar::DISALBE_STATE_1[1] = {4};

namespace {

// Without a room, or with another game's logic in it, the result is a zeroed record, so callers
// need no null check and see a pot and unit of 0.
PokerHKData hkData() {
    CLIENT::CRoom* room = GlobalVar::room;
    auto* logic = room ? dynamic_cast<CLIENT::GameLogicPokerHK*>(room->getGameLogic()) : nullptr;
    return logic ? logic->getGameData() : PokerHKData(PokerHKData_init_zero);
}

void setCaption(Button* bt, const std::string& text) {
    if (auto* label = dynamic_cast<eng::Label*>(bt->getChildByTag(PokerBar::kTagCaption)))
        label->setString(text);
}

// A direct or deeper child of the root by name.
eng::Node* findNamed(eng::Node* node, const std::string& name) {
    // The node itself is tested before its children, and the first match in depth-first order
    // wins.
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (eng::Node* child : node->getChildren())
        if (eng::Node* found = findNamed(child, name)) return found;
    return nullptr;
}

std::string numbered(const char* prefix, int n) {
    // Sixteen bytes hold the longest case: "chbx", eleven characters for the lowest 32-bit number
    // and the terminator.
    char name[16];
    std::snprintf(name, sizeof name, "%s%d", prefix, n);
    return name;
}

}  // namespace

PokerHKBar* PokerHKBar::create() {
    return eng::createWith(new (std::nothrow) PokerHKBar(), [](PokerHKBar* bar) { return bar->init(); });
}

void PokerHKBar::initEventHandle() {
    PokerBar::initEventHandle();
}

void PokerHKBar::changeState(int state) {
    // Both kinds of own turn share one caption table, so state 1 is stored as 0.
    if (state == 1) state = 0;
    // Going on would reach the captions overload, which clears every box.
    if (state == 2 && barState == 2) return;  // keeps the ticked pre-selection
    barState = state;
    changeState(STATE_0);
    // Button 3 is left out, so its enabled and visible flags stay as they were. The reveal button,
    // 6, is hidden in every state, and state 4 hides the rest of the list.
    for (int n : {1, 2, 4, 5, 6}) {
        Button* bt = getButton(n);
        if (!bt) continue;
        bt->setEnabled(true);
        bt->setVisible(n != 6 && state != 4);
    }
    if (CheckBox* box = getCheckBox(6)) box->setVisible(false);
}

void PokerHKBar::changeState(const char* const* captions) {
    for (int n = 1; n <= 5; ++n) {
        CheckBox* box = getCheckBox(n);
        if (box) {
            // Boxes show only in pre-select mode, and never beside button 3.
            box->setVisible(barState == 2 && n != 3);
            box->setSelected(false);
        }
        Button* bt = getButton(n);
        if (!bt) continue;
        // A null table keeps the present captions but still resets the boxes and closes the raise
        // panel.
        if (captions) setCaption(bt, util_getText(captions[n - 1]));
        if (box && box->isVisible()) {
            bt->loadTextureNormal(util_getAssetName(Constants::ASS_BT_BLANK_BOTTOM_BAR),
                                  eng::ui::TextureResType::PLIST);
            bt->setColor(eng::Color3B::WHITE);
        }
    }
    closeRaisePanel();
}

void PokerHKBar::setDisableState(int disableState) {
    Button* second = getButton(2);
    if (disableState == 1) {
        // With nothing to call, only button 4 is dimmed, where the base's list for this state also
        // dims button 2. Button 2 stays usable because check-or-fold can then only mean check, and
        // its caption says so.
        PokerBar::setDisableState(DISALBE_STATE_1, 1);
        if (second) setCaption(second, util_getText("checkStr"));
        return;
    }
    PokerBar::setDisableState(disableState);
    // Restores the caption that state 1 may have changed.
    if (second) setCaption(second, util_getText("checkfoldStr"));
}

void PokerHKBar::setCheckBt(bool canCheck) {
    if (!_rootWidget) return;
    const int t = canCheck ? 3 : 4;
    const int o = canCheck ? 4 : 3;
    // If the wanted name is already there, nothing is renamed, which keeps two buttons from
    // sharing a name.
    if (findNamed(_rootWidget, numbered("bt", t))) return;
    if (eng::Node* bt = findNamed(_rootWidget, numbered("bt", o))) {
        // Name and tag change together, since onTouchBt takes the button's number from the tag.
        // For canCheck, "bt4" becomes "bt3" with tag 3, and its box becomes "chbx3" with tag 13.
        bt->setName(numbered("bt", t));
        bt->setTag(t);
    }
    if (eng::Node* box = findNamed(_rootWidget, numbered("chbx", o))) {
        box->setName(numbered("chbx", t));
        box->setTag(t + kTagCheckBoxBase);
    }
}

void PokerHKBar::onTouchBt(eng::Ref* widget, Widget::TouchEventType phase) {
    auto* bt = dynamic_cast<Button*>(widget);
    if (!bt) return;
    if (eng::Node* caption = bt->getChildByTag(kTagCaption)) {
        if (phase == Widget::TouchEventType::BEGAN) caption->runAction(eng::ScaleTo::create(0.05f, 1.1f));
        if (phase == Widget::TouchEventType::ENDED || phase == Widget::TouchEventType::CANCELED)
            caption->runAction(eng::ScaleTo::create(0.05f, 1.0f));
    }
    // A dimmed button has less than full opacity, so it still animates its caption but sends
    // nothing.
    if (phase != Widget::TouchEventType::ENDED || bt->getOpacity() != 255) return;
    const int n = bt->getTag();
    if (barState == 2) {
        CheckBox* box = getCheckBox(n);
        if (!box || !box->isVisible()) return;
        const bool was = box->isSelected();
        box->setSelected(!was);
        // The box handler is called by hand with the matching event, so a tap on the button counts
        // as a tap on its box.
        onTouchChBox(box, was ? CheckBox::EventType::UNSELECTED : CheckBox::EventType::SELECTED);
        return;
    }
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room) return;
    const int seatCount = room->getMaxUser();
    const PokerTableApi* table = dynamic_cast<PokerTableApi*>(GlobalVar::curScene);
    // The clamp keeps a negative seat count from becoming a huge vector size. Without a table
    // scene every bet reads 0.
    std::vector<int64_t> bets(static_cast<size_t>(std::max(seatCount, 0)), 0);
    for (int c = 0; c < seatCount; ++c) bets[c] = table ? table->getRoundBet(c) : 0;
    const PokerHKData d = hkData();
    proccessTouch(bt, bets.data(), d.betUnit, room->myChair, seatCount, d.pot);
    util_playSoundNoResponse(Constants::ASS_SND_CLICK, false);
}

void PokerHKBar::onBetTouch(eng::Ref* widget, Widget::TouchEventType phase) {
    auto* bt = dynamic_cast<Button*>(widget);
    if (!bt || phase != Widget::TouchEventType::ENDED) return;
    // The pot comes from the stud game data, as the quick bets are worked out from it.
    proccessBetTouch(bt, hkData().pot);
}

// With an ante of 100 and two cards dealt, bets of 100, 100 and 0 give 0, while a bet of 300 among
// them gives -1. From the third card on, the same 100 already gives -1. A null list counts as no
// bets and gives 0.
int64_t PokerHKBar::checkOrFoldAmount(int dealtCount, int64_t ante, const int64_t* roundBets, int seats) {
    // In the first betting round everybody's ante stands; only a bet above it must be answered.
    const int64_t floor = dealtCount == 2 ? ante : 0;
    for (int c = 0; c < seats && roundBets; ++c)
        if (roundBets[c] > floor) return -1;
    return 0;
}

void PokerHKBar::sendMsg(int action) {
    if (action != 2) {
        PokerBar::sendMsg(action);
        return;
    }
    closeRaisePanel();
    // The pre-selection is dropped before the turn test, so it is used up even when nothing is
    // sent.
    preselectedAction = -1;
    CLIENT::CRoom* room = GlobalVar::room;
    const PokerHKData d = hkData();
    if (!room || d.turnChair != room->myChair) return;
    const PokerTableApi* table = dynamic_cast<PokerTableApi*>(GlobalVar::curScene);
    const int seats = std::max(room->getMaxUser(), 0);
    std::vector<int64_t> bets(static_cast<size_t>(seats), 0);
    for (int c = 0; c < seats; ++c) bets[c] = table ? table->getRoundBet(c) : 0;
    // The bet unit serves as the ante here.
    const int64_t amount = checkOrFoldAmount(d.dealtCount, d.betUnit, bets.data(), seats);
    CommandRequestBetPokerUS req = CommandRequestBetPokerUS_init_zero;
    req.cmdId = kCmdRequestBet;
    req.amount = amount;
    // 17 is the same limit as kBetRequestMaxSize, the largest encoded bet request.
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&req, CommandRequestBetPokerUS_fields, 17);
}
