/*
 * Runs the three-button bar of a Tiến lên table, from button set-up to the requests it sends.
 * initEventHandle gives each button a caption and routes its touches through onBtTouch, which
 * hands them on by button name to onSort, onThrow or onFold; these act only when the touch ends. A
 * throw is checked against the last group on the table before it is sent, while a pass goes out
 * unchecked. The sort mode is kept in the sort button's tag, and selectedCards is the pick that a
 * throw reads. The bar stays hidden until setDisables is first called.
 */
#include "TLDLBar.h"

#include <new>

#include "ClientRoom.h"
#include "ClientTLMN.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "TLDLScene.h"
#include "TLMN.pb.h"
#include "TLMNRule.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/HeadbandMessage.h"

using eng::ui::Button;
using eng::ui::Widget;

// Shared by all bars. The constructor assigns the whole list instead of appending, so creating
// another bar does not duplicate names.
std::vector<std::string> TLDLBar::vbt;

namespace {

const eng::Color3B& activeColour(const std::string& name) {
    if (name == "bt_sort") return Constants::CONST_COLOR_BT_GREEN;
    if (name == "bt_throw") return Constants::CONST_COLOR_BT_YELLOW;
    return Constants::CONST_COLOR_BT_RED;
}

const char* captionKey(const std::string& name) {
    if (name == "bt_sort") return "sortStr";
    if (name == "bt_throw") return "throwStr";
    return "foldTL";
}

// Searches depth first and tests the node itself before its children, so the first match in tree
// order wins. A null root or an unknown name gives null.
eng::Node* findNamed(eng::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (eng::Node* child : node->getChildren())
        if (eng::Node* found = findNamed(child, name)) return found;
    return nullptr;
}

// Gives null both without a room and when the room runs another game's logic, so callers test one
// pointer for both cases.
CLIENT::CGameLogicTLMN* tlLogic() {
    CLIENT::CRoom* room = GlobalVar::room;
    return room ? dynamic_cast<CLIENT::CGameLogicTLMN*>(room->getGameLogic()) : nullptr;
}

void headband(const char* key) {
    HeadbandMessage* msg = HeadbandMessage::create();
    msg->show(util_getText(key).c_str(), TLDLBar::kHeadbandSeconds, TLDLBar::kHeadbandAlpha);
}

// Builds both requests. With a group it carries the cards and the group type; with null it stays a
// pass, which has type -1 and no cards.
void sendThrow(const _CardGroup* typed) {
    CommandNotifyThrowCardTLMN req = CommandNotifyThrowCardTLMN_init_zero;
    req.cmdId = kCmdNotifyThrowCard;
    req.chair = GlobalVar::room ? GlobalVar::room->myChair : 0;
    req.type = -1;
    req.toChair = 0;
    req.fromChair = 0;
    if (typed) {
        // The smaller of the two counts is used, and never more than 13 cards are copied:
        // cardCount 5 with cards_count 3 sends three cards.
        const int n = std::min<int>(typed->cardCount, static_cast<int>(typed->cards_count));
        for (int i = 0; i < n && i < 13; ++i) req.cards[i] = typed->cards[i];
        req.cards_count = static_cast<pb_size_t>(std::min(n, 13));
        req.type = typed->groupType;
    }
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&req, CommandNotifyThrowCardTLMN_fields,
                                                     TLDLBar::kMaxRequestSize);
}

}  // namespace

TLDLBar* TLDLBar::create() {
    return eng::createWith(new (std::nothrow) TLDLBar(), [](TLDLBar* bar) { return bar->init(); });
}

TLDLBar::TLDLBar() {
    vbt = {"bt_sort", "bt_throw", "bt_fold"};
}

TLDLBar::~TLDLBar() {
    sortCallback = nullptr;
}

Button* TLDLBar::getButton(const std::string& name) const {
    return dynamic_cast<Button*>(findNamed(_rootWidget, name));
}

// Both counts must go to zero together: onThrow tests cardCount, and sendThrow takes the smaller
// of the two. The old ids stay in the array but no longer count.
void TLDLBar::clearSelected() {
    selectedCards.cardCount = 0;
    selectedCards.cards_count = 0;
}

// A missing sort button also gives -1, the same value as a button that has not been pressed yet.
int TLDLBar::sortMode() const {
    Button* sort = getButton(sortButtonName);
    return sort ? sort->getTag() : -1;
}

void TLDLBar::initEventHandle() {
    for (const std::string& name : vbt) {
        Button* bt = getButton(name);
        if (!bt) {
            eng::log("tien len bar: the layout has no %s", name.c_str());
            continue;
        }
        bt->setZoomScale(0.1f);
        // Starting at -1 makes the first press of the sort button choose mode 0.
        if (name == sortButtonName) bt->setTag(-1);
        eng::Label* caption = eng::Label::createWithBMFont(
            Constants::ASS_FONT_BIG, util_getText(captionKey(name)), eng::TextHAlignment::LEFT);
        caption->setPosition(bt->getContentSize().width / 2, bt->getContentSize().height / 2);
        bt->addChild(caption, 0, kTagCaption);
        bt->addTouchEventListener([this](eng::Ref* w, Widget::TouchEventType t) { onBtTouch(w, t); });
    }
    if (_rootWidget) _rootWidget->setVisible(false);
    selectedCards = CardGroup_init_zero;
}

void TLDLBar::turn(Button* bt, bool on) {
    if (!bt) return;
    if (on) {
        util_setBtEnable(bt, true, kDimmed);
        bt->loadTextureNormal(util_getAssetName(Constants::ASS_BT_BLANK_BOTTOM_BAR_ACTIVE),
                              eng::ui::TextureResType::PLIST);
        bt->setColor(activeColour(bt->getName()));
    } else {
        util_setBtEnable(bt, false, kDimmed);
        bt->loadTextureNormal(util_getAssetName(Constants::ASS_BT_BLANK_BOTTOM_BAR),
                              eng::ui::TextureResType::PLIST);
        bt->setColor(eng::Color3B::WHITE);
    }
}

// Shows the bar, turns everything on and then switches off what the state forbids. A state without
// a branch, such as kStateMyTurn, therefore leaves all three buttons on.
void TLDLBar::setDisables(int state) {
    if (_rootWidget) _rootWidget->setVisible(true);
    Button* sort = getButton(sortButtonName);
    Button* pass = getButton(foldButtonName);
    Button* toss = getButton(throwButtonName);
    turn(sort, true);
    turn(pass, true);
    turn(toss, true);
    if (state == kStateIdle) {
        turn(sort, false);
        turn(pass, false);
        turn(toss, false);
    } else if (state == kStateWaiting) {
        turn(pass, false);
        turn(toss, false);
    } else if (state == kStateChop) {
        turn(sort, false);
        turn(pass, false);
    }
}

void TLDLBar::onBtTouch(eng::Ref* sender, Widget::TouchEventType event) {
    auto* bt = dynamic_cast<Button*>(sender);
    if (!bt) return;
    if (eng::Node* caption = bt->getChildByTag(kTagCaption)) {
        if (event == Widget::TouchEventType::BEGAN)
            caption->runAction(eng::ScaleTo::create(0.05f, 1.1f));
        else if (event == Widget::TouchEventType::ENDED)
            caption->runAction(eng::ScaleTo::create(0.05f, 1.0f));
    }
    const std::string& name = bt->getName();
    if (name == sortButtonName)
        onSort(sender, event);
    else if (name == foldButtonName)
        onFold(sender, event);
    else if (name == throwButtonName)
        onThrow(sender, event);
}

void TLDLBar::onSort(eng::Ref* sender, Widget::TouchEventType event) {
    if (event != Widget::TouchEventType::ENDED) return;
    util_playSoundNoResponse(Constants::ASS_SND_CLICK, false);
    auto* bt = dynamic_cast<Button*>(sender);
    if (!bt) return;
    // The mode cycles -1, 0, 1 and back to -1, one step per press.
    const int mode = bt->getTag() > 0 ? -1 : bt->getTag() + 1;
    bt->setTag(mode);
    // The callback hears of the new mode before the checks below, so it is told even when there is
    // no hand to redraw.
    if (sortCallback) sortCallback(mode);
    CLIENT::CGameLogicTLMN* logic = tlLogic();
    if (!logic) return;
    const TLMNData d = logic->getGameData();
    const int me = GlobalVar::room->myChair;
    // The chair must lie inside the hands the game data holds, and the hand must have cards;
    // otherwise the new mode is kept but nothing is redrawn.
    if (me < 0 || me >= static_cast<int>(d.hands_count) || d.hands[me].cardCount <= 0) return;
    const _CardGroup sorted = TLMNRule::autoSortCards(d.hands[me], mode);
    if (auto* scene = dynamic_cast<TLDLScene*>(GlobalVar::curScene)) {
        // The picks are emptied before the redraw and not after it, so a pick made while the hand
        // is being redrawn would not be lost.
        clearSelected();
        _CardGroup none = CardGroup_init_zero;
        scene->updateGameBoard(me, sorted, -2, none);
    }
}

void TLDLBar::onThrow(eng::Ref*, Widget::TouchEventType event) {
    if (event != Widget::TouchEventType::ENDED) return;
    util_playSoundNoResponse(Constants::ASS_SND_CLICK, false);
    if (selectedCards.cardCount <= 0) {
        headband("notSelectCard");
        return;
    }
    // The picks are classified first, because both the check against the table and the request use
    // the resulting group type.
    const _CardGroup typed = TLMNRule::getGroupType(selectedCards);
    CLIENT::CGameLogicTLMN* logic = tlLogic();
    // Without game logic the picks are checked against an empty group.
    const _CardGroup table = logic ? logic->getGameData().lastGroup : _CardGroup(CardGroup_init_zero);
    if (TLMNRule::checkCanThrowGroup(typed, table)) {
        sendThrow(&typed);
        // Switched off once the request is out, so that a second tap does not send the same cards
        // again; setDisables turns it on again. A refused throw leaves the button on and the picks
        // as they are, so the player can change them.
        turn(getButton(throwButtonName), false);
    } else {
        headband("notValid");
    }
}

void TLDLBar::onFold(eng::Ref*, Widget::TouchEventType event) {
    if (event != Widget::TouchEventType::ENDED) return;
    // The button goes off before the pass is sent, which guards against sending it twice.
    turn(getButton(foldButtonName), false);
    util_playSoundNoResponse(Constants::ASS_SND_CLICK, false);
    sendThrow(nullptr);
}
