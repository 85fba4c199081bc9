// The arrangement by touch: a card lifted follows the finger and swaps with the card its top-left
// corner is dropped on; a tap selects a card and a tap on another swaps the two. Switching
// arrangement mode off rebuilds the compact hand.
#include <vector>

#include "BinhChair.h"
#include "CardUtils.h"
#include "ClientBinh.h"
#include "ClientRoom.h"
#include "GlobalVar.h"
#include "UtilNode.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/Event.h"
#include "events/Touch.h"
#include "nodes/Sprite.h"
#include "ui/TextBMFont.h"

namespace {

const eng::Color3B kGreyCard(190, 190, 190);
const char* const kDropMark = "moved";

// White separates a highlighted drop target from the grey cards around it; cardTouchEnded tests it
// together with the drop mark.
bool isWhite(eng::Node* node) {
    const eng::Color3B c = node->getColor();
    return c.r == 255 && c.g == 255 && c.b == 255;
}

}  // namespace

// Gives null when there is no room or when the room runs another game's logic, so callers must
// test the result.
CLIENT::GameLogicBinh* BinhChair::logic() {
    CLIENT::CRoom* room = GlobalVar::room;
    return room ? dynamic_cast<CLIENT::GameLogicBinh*>(room->getGameLogic()) : nullptr;
}

// Without a Mậu binh room the rules come from one shared static instance, so hands can still be
// rated and the reference is valid in both cases.
CLIENT::GameLogicBinh& BinhChair::rules() {
    if (CLIENT::GameLogicBinh* own = logic()) return *own;
    static CLIENT::GameLogicBinh standalone;
    return standalone;
}

// Returns a slot counted from 0, or -1 when the card is not in the hand. The array index is one
// higher because element 0 holds the count.
int BinhChair::slotOfCard(int card) const {
    const int* mine = seatCards[0];
    if (!mine) return -1;
    for (int i = 1; i <= mine[0] && i <= kSlots; ++i)
        if (mine[i] == card) return i - 1;
    return -1;
}

// On the large panel a node's tag is built from its card value, not its slot. The slot is
// therefore looked up in seatCards first, and a swap there changes which node this returns without
// retagging anything. Negative values, used for hidden cards, give null.
eng::Node* BinhChair::myCardAt(int slot) const {
    const int* mine = seatCards[0];
    eng::Node* zoom = zoomPanel();
    if (!mine || !zoom || slot < 0 || slot >= mine[0] || slot >= kSlots || mine[slot + 1] < 0) return nullptr;
    return zoom->getChildByTag(kTagCard + mine[slot + 1]);
}

void BinhChair::notifyArrangement() {
    if (onArrangementChanged) onArrangementChanged(seatGroup(0));
}

// Only the flag changes; the touch handlers read it and ignore input while it is set. The swap and
// return animations clear it as their last step.
void BinhChair::makeCardsTouchable(bool touchable) {
    cardsLocked = !touchable;
}

// Clearing the name also removes the drop mark, so each call discards the previous target. The
// excepted card keeps both its colour and its name.
void BinhChair::tintCards(eng::Node* except, bool grey) {
    for (int slot = 0; slot < kSlots; ++slot) {
        eng::Node* card = myCardAt(slot);
        if (!card || card == except) continue;
        card->setColor(grey ? kGreyCard : eng::Color3B::WHITE);
        card->setName("");
    }
}

void BinhChair::glide(eng::Node* card, const eng::Vec2& to, int z) {
    card->runAction(eng::Sequence::create(eng::MoveTo::create(kGlideSeconds, to),
                                          eng::CallFunc::create([card, z] { card->setLocalZOrder(z); })));
}

// Changes the data only; the caller moves the nodes. For cards in slots 2 and 7 it writes elements
// 3 and 8. Listeners receive the new arrangement before the labels are rebuilt, because the label
// step may report availability and change the bar's state.
void BinhChair::swapSlots(int cardA, int cardB) {
    const int a = slotOfCard(cardA);
    const int b = slotOfCard(cardB);
    if (a < 0 || b < 0) return;
    seatCards[0][a + 1] = cardB;
    seatCards[0][b + 1] = cardA;
    notifyArrangement();
    setBinhGroupLbls(0);
}

// --- arrangement mode

void BinhChair::moveAvatar(float dx) {
    std::vector<eng::Node*> widgets = {
        seatWidget(emptyAvatarPrefix, 0), _rootWidget ? _rootWidget->getChildByTag(TAG_AVATAR) : nullptr,
        getChildByTag(TAG_MONEY),         getChildByTag(TAG_NAME),
        getChildByTag(TAG_ACTION),        _rootWidget ? _rootWidget->getChildByTag(TAG_TIMER) : nullptr,
        seatWidget(invitePrefix, 0),      seatWidget(sitPrefix, 0)};
    // The owner mark moves along only when it belongs to seat 0.
    if (ownerSeat == 0) widgets.push_back(getChildByTag(TAG_OWNER));
    for (eng::Node* w : widgets)
        if (w) w->setPositionX(w->getPositionX() + dx);
}

void BinhChair::enableOrderCard(bool on, int mode) {
    // The shifts below are relative, so repeating the same state would push the avatar group
    // further each time.
    if (orderEnabled == on) return;
    orderEnabled = on;
    // Visibility must be set before setBinhGroupLbls runs, since that method takes a visible large
    // panel to mean that the player is arranging.
    if (eng::Node* zoom = zoomPanel()) zoom->setVisible(on);
    if (eng::Node* mini = miniPanel()) mini->setVisible(!on);
    eng::ui::Widget* avatar = seatWidget(avatarPrefix, 0);
    if (on) {
        if (avatar) avatar->setPositionX(avatarOrigin.x - kAvatarShift);
        moveAvatar(-kAvatarShift);
        setBinhGroupLbls(0);
        return;
    }
    rebuildMiniHand();
    if (mode == 0) {
        const bool fouled = checkBinhLung(0);
        if (auto* label = statusLabel(miniPanel(), 0)) {
            const eng::Value text = util_getConfig(fouled ? "binhLungLbl" : "readyBinh", eng::Value());
            label->setString(text.isNull() ? "" : text.asString());
            label->setColor(fouled ? eng::Color3B::WHITE : eng::Color3B::GREEN);
        }
    }
    // The distance has to be measured before the avatar is put back, or it would be zero and the
    // surrounding widgets would stay shifted.
    const float d = avatar ? avatarOrigin.x - avatar->getPositionX() : 0.0f;
    if (avatar) avatar->setPositionX(avatarOrigin.x);
    moveAvatar(d);
}

// Draws the compact hand anew with each row in the order findBestGroup gives. Only the scratch
// array is reordered; seatCards keeps the player's own arrangement.
void BinhChair::rebuildMiniHand() {
    eng::Node* mini = miniPanel();
    if (!mini) return;
    // The loop works on a copy of the child list because removeFromParent alters the original.
    const std::vector<eng::Node*> children = mini->getChildren();
    for (eng::Node* child : children)
        if (child->getTag() >= kTagCard && child->getTag() < kTagCard + kSlots &&
            dynamic_cast<eng::Sprite*>(child))
            child->removeFromParent();
    // Every slot starts at -3 and is overwritten only when its row is complete, so an incomplete
    // row is left undrawn.
    int* scratch = prepareCardsMem(kSlots, -3);
    const _CardGroup hand = seatGroup(0);
    for (int r = 0; r < 3; ++r) {
        const int size = r == 2 ? 3 : 5;
        _CardGroup row = CardUtils::emptyGroup();
        for (int i = 5 * r; i < 5 * r + size && i < CardUtils::countOf(hand); ++i)
            CardUtils::addCard(row, hand.cards[i]);
        if (CardUtils::countOf(row) != size) continue;
        const _CardGroup best = rules().findBestGroup(row);
        for (int k = 0; k < size && k < CardUtils::countOf(best); ++k) scratch[5 * r + k + 1] = best.cards[k];
    }
    for (int i = 0; i < kSlots; ++i) {
        const int card = scratch[i + 1];
        if (!CardUtils::isValidCard(card)) continue;
        const std::string face = getCardTextureName(card, false, true);
        if (auto* existing = dynamic_cast<eng::Sprite*>(mini->getChildByTag(kTagCard + i))) {
            existing->setSpriteFrame(face);
            continue;
        }
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(face);
        if (!sprite) continue;
        // Here the tag comes from the slot, unlike on the large panel, where it comes from the
        // card value.
        sprite->setPosition(slotPosition(mini, 0, i));
        mini->addChild(sprite, cardZ(i), kTagCard + i);
    }
    deleteCardsMem(scratch);
}

// --- touches

bool BinhChair::cardTouchBegan(eng::Touch* touch, eng::Event* event) {
    eng::Node* card = event ? event->getCurrentTarget() : nullptr;
    if (!card || !orderEnabled || cardsLocked || !util_checkHit(touch, card)) return false;
    const int slot = slotOfCard(card->getTag() - kTagCard);
    if (slot < 0) return false;
    if (eng::Node* next = myCardAt(slot + 1))
        if (util_checkHit(touch, next)) return false;  // the later slot's card lies on top

    if (pickedCard && pickedCard != card) {
        eng::Node* selected = pickedCard;
        tintCards(nullptr, false);
        // Position and depth are read before the card starts gliding, as the selected card must
        // end exactly where this one was.
        const eng::Vec2 at = card->getPosition();
        const int z = card->getLocalZOrder();
        card->stopAllActions();
        glide(card, pickedOrigin, pickedZOrder);
        cardsLocked = true;
        selected->stopAllActions();
        selected->runAction(
            eng::Sequence::create(eng::MoveTo::create(kGlideSeconds, at),
                                  eng::CallFunc::create([selected, z] { selected->setLocalZOrder(z); }),
                                  eng::CallFunc::create([this] { makeCardsTouchable(true); })));
        // With no picked card left, the move and end events of this same touch do nothing.
        pickedCard = nullptr;
        swapSlots(card->getTag() - kTagCard, selected->getTag() - kTagCard);
        return true;
    }
    if (pickedCard == card) {
        tintCards(card, false);
        pickedCard = nullptr;
        return true;
    }
    // The origin is saved before any movement; it is where the card returns, or where its swap
    // partner goes.
    pickedOrigin = card->getPosition();
    grabOffset = card->convertToNodeSpace(touch->getLocation());
    pickedCard = card;
    pickedZOrder = card->getLocalZOrder();
    card->setLocalZOrder(kZCardBase + kZLifted);
    card->setColor(eng::Color3B::WHITE);
    tintCards(card, true);
    return true;
}

void BinhChair::cardTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!orderEnabled || !pickedCard || cardsLocked || !touch) return;
    const eng::Vec2 p = pickedCard->convertToNodeSpace(touch->getLocation());
    // The offset is measured in the card's own space and scaled to the parent's. At scale 0.5, a
    // finger 10 units right of the grab point moves the card by 5.
    const eng::Vec2 delta = (p - grabOffset) * pickedCard->getScale();
    pickedCard->setPosition(pickedCard->getPosition() + delta);
    if (util_checkTouchStill(touch, static_cast<int>(kDragMark))) return;
    const eng::Vec2 probe =
        pickedCard->convertToWorldSpace(eng::Vec2(0, pickedCard->getContentSize().height));
    // Greying everything again wipes the previous mark before a new target is sought.
    tintCards(pickedCard, true);
    // Later slots lie on top, so the search runs backwards and stops at the first hit, leaving at
    // most one marked card.
    for (int slot = kSlots - 1; slot >= 0; --slot) {
        eng::Node* card = myCardAt(slot);
        if (!card || card == pickedCard || !util_checkHitPt(probe, card)) continue;
        card->setColor(eng::Color3B::WHITE);
        card->setName(kDropMark);
        break;
    }
}

void BinhChair::cardTouchEnded(eng::Touch* touch, eng::Event*) {
    if (!orderEnabled || cardsLocked || !pickedCard) return;
    std::vector<eng::Node*> others;
    // The other cards are gathered before any swap, because a swap clears pickedCard and changes
    // the slot lookup.
    for (int slot = 0; slot < kSlots; ++slot)
        if (eng::Node* card = myCardAt(slot))
            if (card != pickedCard) others.push_back(card);
    bool swapped = false;
    for (eng::Node* card : others) {
        // Once a swap has cleared pickedCard this test fails, so the remaining passes only reset
        // colours and names.
        if (pickedCard && card->getName() == kDropMark && isWhite(card)) {
            eng::Node* lifted = pickedCard;
            lifted->setPosition(card->getPosition());
            // The lifted card takes the target's depth before the target is raised for its glide
            // back to the origin.
            lifted->setLocalZOrder(card->getLocalZOrder());
            card->setLocalZOrder(kZCardBase + kZDropTarget);
            cardsLocked = true;
            card->stopAllActions();
            const int z = pickedZOrder;
            card->runAction(
                eng::Sequence::create(eng::MoveTo::create(kGlideSeconds, pickedOrigin),
                                      eng::CallFunc::create([card, z] { card->setLocalZOrder(z); }),
                                      eng::CallFunc::create([this] { makeCardsTouchable(true); })));
            pickedCard = nullptr;
            swapSlots(lifted->getTag() - kTagCard, card->getTag() - kTagCard);
            swapped = true;
        }
        card->setColor(eng::Color3B::WHITE);
        card->setName("");
    }
    if (swapped) return;
    eng::Node* card = pickedCard;
    card->stopAllActions();
    cardsLocked = true;
    const int z = pickedZOrder;
    card->runAction(eng::Sequence::create(eng::MoveTo::create(kGlideSeconds, pickedOrigin),
                                          eng::CallFunc::create([card, z] { card->setLocalZOrder(z); }),
                                          eng::CallFunc::create([this] { makeCardsTouchable(true); })));
    // A touch that stayed still was a tap: the card remains picked and the others turn grey again,
    // ready for a second tap to swap. After a real drag with no target the selection is dropped.
    if (touch && util_checkTouchStill(touch, static_cast<int>(kTapDistance))) {
        tintCards(card, true);
        card->setColor(eng::Color3B::WHITE);
    } else {
        pickedCard = nullptr;
    }
}
