/*
 * Shows the exit button with its sliding panel of ways out, and sends the stand-up or leave
 * request for the item picked. Touches on the button and on the items meet in processTouch, which
 * toggles the panel or acts on the item. A leave asked for in the middle of a round is not sent: a
 * notice appears and a static flag records where the player wants to go. The flags belong to the
 * class, not to one menu, so init clears them for a new table and doneQuitRoom clears them once
 * the wish is settled.
 */
#include "MenuQuitRoom.h"

#include <new>

#include "CGameConfig.h"
#include "ClientPokerHK.h"
#include "ClientPokerUS.h"
#include "ClientRoom.h"
#include "ClientTLMN.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "PlayerStates.h"
#include "Room.pb.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "VantoScene.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/HeadbandMessage.h"

bool MenuQuitRoom::regQuitRoom2RoomList = false;
bool MenuQuitRoom::regQuitRoom2Lobby = false;
// The last notice shown by confirmQuitRoom. No reference is taken here, and doneQuitRoom only
// forgets the pointer.
HeadbandMessage* MenuQuitRoom::msg = nullptr;

namespace {

// The items in display order, with their pictures, text keys and names.
struct ItemDef {
    int tag;
    const char* picture;
    const char* textKey;
    const char* name;
};
// The order matters beyond the layout: disableItem shifts the items that come after the removed
// one in this table.
const ItemDef kItemDefs[MenuQuitRoom::kItems] = {
    {MenuQuitRoom::kTagStand, Constants::ASS_BT_OUT_STAND, "stand", MenuQuitRoom::kNameStand},
    {MenuQuitRoom::kTagRoomList, Constants::ASS_BT_OUT_ROOMLIST, "outrooms", MenuQuitRoom::kNameRoomList},
    {MenuQuitRoom::kTagLobby, Constants::ASS_BT_OUT_LOBBY, "outlobby", MenuQuitRoom::kNameLobby},
};
// The tag order the fade and the recorded positions follow.
const int kTagOrder[MenuQuitRoom::kItems] = {MenuQuitRoom::kTagRoomList, MenuQuitRoom::kTagStand,
                                             MenuQuitRoom::kTagLobby};

// An empty label stands in when the font gives none, so init can measure and place it without a
// null check.
eng::Label* bigLabel(const std::string& text) {
    eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text);
    return label ? label : eng::Label::create();
}

// The leave and stand-up requests carry only their command id.
template <typename Request>
void sendPlain(Request request, int cmdId, const pb_msgdesc_t* fields) {
    // The request is this function's own copy, so the caller can pass a freshly zeroed one.
    request.cmdId = cmdId;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, fields, MenuQuitRoom::kRequestMaxSize);
}

// A chair of -1 or one past the reported count is not out, and the bounds are tested before the
// array is read.
template <typename Data>
bool outIn(const Data& data, int chair) {
    return chair >= 0 && chair < static_cast<int>(data.playerState_count) &&
           data.playerState[chair] == kPokerPlayerFolded;
}

}  // namespace

MenuQuitRoom* MenuQuitRoom::create() {
    return eng::createWith(new (std::nothrow) MenuQuitRoom(), [](MenuQuitRoom* m) { return m->init(); });
}

bool MenuQuitRoom::init() {
    if (!eng::Node::init()) return false;
    // A leave registered at an earlier table must not carry over to this one.
    regQuitRoom2RoomList = false;
    regQuitRoom2Lobby = false;

    eng::ui::Button* button = eng::ui::Button::create(util_getAssetName(Constants::ASS_BT_EXIT), "", "",
                                                      eng::ui::TextureResType::PLIST);
    if (!button) return false;
    button->setPressedActionEnabled(false);
    button->setName(kNameButton);
    button->setTag(kTagButton);
    button->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onTouchBt(sender, type); });
    addChild(button, 1, kTagButton);
    // The exit button's height is the unit of the whole layout: the strip, the items and the room
    // left for their pictures derive from it.
    const float h = button->getContentSize().height;

    eng::Node* items = eng::Node::create();
    items->setVisible(false);
    addChild(items, 0, kTagPanel);
    eng::Node* strip =
        util_drawRect(eng::Rect(0, 0, kStripWidth, h + kStripExtraHeight), eng::Color4F::BLACK);
    strip->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    strip->setPosition(kStripX, 0);
    items->addChild(strip);

    float x = kFirstItemX - h / 2;
    for (const ItemDef& def : kItemDefs) {
        eng::Node* itemNode = eng::Node::create();
        itemNode->setName(def.name);
        eng::ui::Button* itemButton =
            eng::ui::Button::create(util_getAssetName(def.picture), "", "", eng::ui::TextureResType::PLIST);
        if (!itemButton) return false;
        itemButton->setAnchorPoint(eng::Vec2::ZERO);
        itemButton->setPosition(0, kItemButtonY);
        // The picture lets touches through to the item node, whose click callback covers picture
        // and label as one target.
        itemButton->setSwallowTouches(false);
        // The picture repeats its item's tag one level down, and the label has that tag plus an
        // offset; itemButton and fadeMenu find them this way.
        itemNode->addChild(itemButton, 0, def.tag);
        eng::Label* label = bigLabel(util_getText(def.textKey));
        label->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        label->setPosition(h + kLabelGap, h / 2 + kItemButtonY);
        itemNode->addChild(label, 1, def.tag + kLabelTagOffset);
        // The width follows the translated label. It sets the area that takes touches and where
        // the next item starts.
        itemNode->setContentSize(eng::Size(
            label->getPositionX() + label->getContentSize().width + kItemTrailing, h + kStripExtraHeight));
        itemNode->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        itemNode->setPosition(x, 0);
        items->addChild(itemNode, 0, def.tag);
        const int tag = def.tag;
        util_addNodeClickCallback(
            itemNode, [this, tag] { processTouch(tag); }, true);
        x += itemNode->getContentSize().width + kItemGap;
    }
    // Records the rest positions before a fade moves anything. fadeMenu reads them by the same
    // index, so both loops must follow kTagOrder.
    for (int tag : kTagOrder) buttonPositions.push_back(itemButton(tag)->getPosition());

    // While the panel is open, a touch anywhere else closes it at once.
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The touch is claimed only while the panel is open; otherwise it passes on to the table.
    listener->onTouchBegan = [this](eng::Touch*, eng::Event*) { return isPanelVisible(); };
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
        for (int tag : {kTagLobby, kTagRoomList, kTagStand})
            if (eng::Node* it = item(tag); it && util_checkHit(touch, it)) return;
        // Items and the exit button handle their own release. Closing the panel here first would
        // make the button find it hidden and open it again.
        if (eng::Node* bt = getChildByTag(kTagButton); bt && util_checkHit(touch, bt)) return;
        showHideMenu(false);
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

eng::Node* MenuQuitRoom::panel() const {
    return getChildByTag(kTagPanel);
}

eng::Node* MenuQuitRoom::item(int tag) const {
    eng::Node* items = panel();
    return items ? items->getChildByTag(tag) : nullptr;
}

// Null when the item has been removed, which processTouch takes as nothing to do.
eng::Node* MenuQuitRoom::itemButton(int tag) const {
    eng::Node* it = item(tag);
    return it ? it->getChildByTag(tag) : nullptr;
}

bool MenuQuitRoom::isPanelVisible() const {
    return panel() && panel()->isVisible();
}

eng::Size MenuQuitRoom::getSize() const {
    eng::Node* button = getChildByTag(kTagButton);
    return button ? button->getContentSize() : eng::Size::ZERO;
}

void MenuQuitRoom::onTouchBt(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (node) processTouch(node->getTag());
}

void MenuQuitRoom::processTouch(int tag) {
    if (tag == kTagButton) {
        // The panel stays visible until a fade-out has finished, so a second press during it
        // starts the fade-out again instead of opening the panel.
        fadeMenu(!isPanelVisible());
        util_playSound(Constants::ASS_SND_CLICK, false);
        return;
    }
    // Items act only while the panel shows, and a removed or disabled one does nothing.
    if (!isPanelVisible()) return;
    auto* button = dynamic_cast<eng::ui::Button*>(itemButton(tag));
    if (!button || !button->isEnabled()) return;

    if (tag == kTagStand) {
        sendPlain(CommandRequestStandUp{}, kCmdRequestStandUp, CommandRequestStandUp_fields);
    } else if (tag == kTagRoomList || tag == kTagLobby) {
        const bool toLobby = tag == kTagLobby;
        std::function<void()> leave = toLobby ? &MenuQuitRoom::quit2Lobby : &MenuQuitRoom::quit2RoomList;
        // Both flags are cleared first, so the latest choice replaces an earlier one: lobby after
        // room list leaves only the lobby registered.
        regQuitRoom2RoomList = false;
        regQuitRoom2Lobby = false;
        auto* table = dynamic_cast<VantoScene*>(GlobalVar::curScene);
        const int kind = VantoScene::gameKind();
        // A round counts as under way only when the player is playing, the room is in its playing
        // state and the table is running.
        const bool busy = VantoScene::isPlaying() && GlobalVar::room &&
                          GlobalVar::room->roomState == kRoomPlaying && table && table->running;
        // In this game a result still pending holds the player back too, even when the round no
        // longer counts as busy.
        const bool showdown = kind == kGameBinh && table && table->resultPending;
        if ((busy && kind != kGameSlotMachine) || showdown)
            confirmQuitRoom(leave);
        else
            leave();
        // Set after an immediate leave too: a table still up at the hand-over leaves then.
        (toLobby ? regQuitRoom2Lobby : regQuitRoom2RoomList) = true;
    } else {
        return;
    }
    showHideMenu(false);
    util_playSound(Constants::ASS_SND_CLICK, false);
}

// Slides and fades picture and label of each item together. Showing starts them kSlide to the left
// and invisible; hiding moves them left and then puts them back at rest for the next time.
void MenuQuitRoom::fadeMenu(bool show) {
    float w = -1.0f;
    for (int i = 0; i < kItems; ++i) {
        const int tag = kTagOrder[i];
        eng::Node* it = item(tag);
        if (!it) continue;
        eng::Node* button = it->getChildByTag(tag);
        eng::Node* label = it->getChildByTag(tag + kLabelTagOffset);
        if (!button || !label) continue;
        // The first item found gives the picture width that places the labels of all items.
        if (w < 0) w = button->getContentSize().width;
        const eng::Vec2 p = buttonPositions[i];
        const float labelY = label->getPositionY();
        // A fade still under way would add its movement to the new one, and its last step could
        // hide a panel that has just been opened.
        button->stopAllActions();
        label->stopAllActions();
        if (show) {
            button->setPosition(p - eng::Vec2(kSlide, 0));
            label->setPosition(w + kLabelGap + p.x - kSlide, labelY);
            button->setOpacity(0);
            label->setOpacity(0);
            for (eng::Node* n : {button, label})
                n->runAction(eng::Spawn::create(eng::MoveBy::create(kFadeSeconds, eng::Vec2(kSlide, 0)),
                                                eng::FadeIn::create(kFadeSeconds)));
            // The room list comes first in kTagOrder, so the panel appears as the fade begins.
            if (tag == kTagRoomList) panel()->setVisible(true);
        } else {
            std::vector<eng::FiniteTimeAction*> steps = {
                eng::MoveBy::create(kFadeSeconds, eng::Vec2(-kSlide, 0)), eng::Place::create(p)};
            // Only the lobby button, last in the order, carries the step that hides the panel; it
            // runs after the slide, so the fade can be seen.
            if (tag == kTagLobby) steps.push_back(eng::CallFunc::create([this] { showHideMenu(false); }));
            button->runAction(
                eng::Spawn::create(eng::Sequence::create(steps), eng::FadeOut::create(kFadeSeconds)));
            label->runAction(eng::Spawn::create(
                eng::Sequence::create(eng::MoveBy::create(kFadeSeconds, eng::Vec2(-kSlide, 0)),
                                      eng::Place::create(eng::Vec2(w + kLabelGap + p.x, labelY))),
                eng::FadeOut::create(kFadeSeconds)));
        }
    }
    // Without the room-list item (never removed by a table) the panel still opens.
    if (show && !item(kTagRoomList) && panel()) panel()->setVisible(true);
}

// Switches at once, without a fade.
void MenuQuitRoom::showHideMenu(bool show) {
    if (eng::Node* items = panel()) items->setVisible(show);
}

// Removes one item and closes up the row: with a removed width of 300, an item at 700 moves to
// 400. A tag that is not there moves nothing. The recorded button positions stay valid, as they
// are relative to the item nodes that move.
void MenuQuitRoom::disableItem(int tag) {
    eng::Node* items = panel();
    if (!items) return;
    float removedWidth = 0.0f;
    bool removed = false;
    for (const ItemDef& def : kItemDefs) {
        eng::Node* it = items->getChildByTag(def.tag);
        if (!it) continue;
        if (def.tag == tag) {
            // Read before the removal, which may free the node; the fraction is dropped, so 300.7
            // counts as 300.
            removedWidth = static_cast<float>(static_cast<int>(it->getContentSize().width));
            items->removeChild(it);
            removed = true;
        } else if (removed) {
            it->setPositionX(it->getPositionX() - removedWidth);
        }
    }
}

void MenuQuitRoom::changeToTwoButtons() {
    disableItem(kTagStand);
}

// Tells whether the player has no more part in the round: folded in the two poker games, finished
// in kGameTLMNRank. Other games, a missing room and a logic object of another type give false.
bool MenuQuitRoom::isAlreadyOut() {
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room) return false;
    const int chair = room->myChair;
    CLIENT::CAbstractGameLogic* logic = room->getGameLogic();
    switch (VantoScene::gameKind()) {
        case kGamePokerUS:
            if (auto* poker = dynamic_cast<CLIENT::GameLogicPokerUS*>(logic))
                return outIn(poker->getGameData(), chair);
            break;
        case kGamePokerHK:
            if (auto* stud = dynamic_cast<CLIENT::GameLogicPokerHK*>(logic))
                return outIn(stud->getGameData(), chair);
            break;
        case kGameTLMNRank:
            if (auto* tl = dynamic_cast<CLIENT::CGameLogicTLMN*>(logic)) {
                const TLMNData data = tl->getGameData();
                return chair >= 0 && chair < static_cast<int>(data.playerStates_count) &&
                       data.playerStates[chair] == kTLMNPlayerFinished;
            }
            break;
        default:
            break;
    }
    return false;
}

// Despite its name it asks nothing. A player who is already out, or at a slot machine, leaves at
// once through the action; for others the notice is shown and the action is dropped, so the flag
// set by processTouch is what remains of the wish.
void MenuQuitRoom::confirmQuitRoom(const std::function<void()>& action) {
    if (isAlreadyOut() || VantoScene::gameKind() == kGameSlotMachine) {
        if (action) action();
        return;
    }
    msg = HeadbandMessage::create();
    msg->show(util_getText("regQuit").c_str(), kRegQuitSeconds, kRegQuitAlpha);
}

void MenuQuitRoom::doneQuitRoom() {
    msg = nullptr;
    regQuitRoom2RoomList = false;
    regQuitRoom2Lobby = false;
}

void MenuQuitRoom::quit2RoomList() {
    sendPlain(CommandRequestLeftRoom{}, kCmdRequestLeftRoom, CommandRequestLeftRoom_fields);
    // Clears only its own flag. processTouch therefore sets the flag after calling this, since a
    // value set before would be lost.
    regQuitRoom2RoomList = false;
}

// Leaves the game server, not just the room, and clears the lobby flag in the same way.
void MenuQuitRoom::quit2Lobby() {
    sendPlain(CommandRequestLeftGameServer{}, kCmdRequestLeftGameServer, CommandRequestLeftGameServer_fields);
    regQuitRoom2Lobby = false;
}
