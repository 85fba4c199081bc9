// The player's picking of cards in his hand row: a tap raises a card (with the group the hand
// suggests for it) or lays it back; a drag across the fan raises every card it passes over.
#include <algorithm>

#include "ClientRoom.h"
#include "ClientTLMN.h"
#include "GlobalVar.h"
#include "TLDLChair.h"
#include "TLMNRule.h"
#include "UtilNode.h"
#include "base/Log.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "scene/Director.h"

namespace {

eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

// A suggestion nobody filled in stays all zero, so its groupType of 0 passes the second test; it
// is the cardCount test that rejects it.
bool validGroup(const _CardGroup& g) {
    return g.cardCount > 0 && g.groupType >= 0;
}

// The player's hand and the group on the table; false outside a Tiến lên room.
bool readHand(_CardGroup& hand, _CardGroup& table) {
    // Any missing link (no room, another game's logic, a chair outside the dealt hands) returns
    // false with both outputs untouched. On success the caller gets its own copies, so later game
    // updates do not change them.
    CLIENT::CRoom* room = GlobalVar::room;
    auto* logic = room ? dynamic_cast<CLIENT::CGameLogicTLMN*>(room->getGameLogic()) : nullptr;
    if (!logic) return false;
    const TLMNData d = logic->getGameData();
    const int me = room->myChair;
    if (me < 0 || me >= static_cast<int>(d.hands_count)) return false;
    hand = d.hands[me];
    table = d.lastGroup;
    return true;
}

}  // namespace

void TLDLChair::setInteractive(bool on) {
    // A repeated call with the same state does nothing, so hand sprites created while picking is
    // on get no listener here until it is switched off and on again.
    if (on == interactive) return;
    interactive = on;
    if (on && !listener) {
        // One prototype is built on first use and kept for later calls; each card gets a clone,
        // because a registered listener belongs to a single node. The retain keeps the prototype
        // alive although it is itself never registered here.
        listener = eng::EventListenerTouchOneByOne::create();
        listener->retain();
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return cardInteractiveBegan(t, e); };
        listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { cardInteractiveMoved(t, e); };
        listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { cardInteractiveEnded(t, e); };
    }
    const int* hand = seatCards[0];
    if (!hand || !cardsNode) return;
    const int count = std::min(hand[0], static_cast<int>(kHandSlots));
    for (int j = 1; j <= count; ++j) {
        const int id = hand[j];
        if (id < 0) continue;
        eng::Node* sprite = cardsNode->getChildByTag(kTagHandCard + id);
        if (!sprite) continue;
        // Old listeners go first in both directions: switching off needs nothing more, and
        // switching on cannot leave two on one card, which would handle a single tap twice.
        // Preselected cards get none, so a touch cannot start on them.
        dispatcher()->removeEventListenersForTarget(sprite);
        if (on && !isPreselected(id))
            dispatcher()->addEventListenerWithSceneGraphPriority(listener->clone(), sprite);
    }
}

// Returning true claims the touch, which is what makes the moved and ended handlers run for this
// card. Stopping propagation keeps the overlapping cards below from claiming the same touch. The
// drag state is reset here, so every claimed touch starts with an empty list.
bool TLDLChair::cardInteractiveBegan(eng::Touch* touch, eng::Event* event) {
    eng::Node* sprite = event->getCurrentTarget();
    if (!sprite || sprite->getTag() == kTagTableCard || !util_checkHit(touch, sprite)) return false;
    event->stopPropagation();
    dragCards.clear();
    touchStart = sprite;
    return true;
}

eng::Node* TLDLChair::handCardAt(const eng::Vec2& world) const {
    if (!cardsNode) return nullptr;
    // The card drawn on top takes the point: the last child with the highest z order.
    eng::Node* found = nullptr;
    for (eng::Node* child : cardsNode->getChildren()) {
        const int tag = child->getTag();
        // Hand cards carry tags 1000 to 1051, so this skips table cards (1999) and other children
        // before the hit test.
        if (tag < kTagHandCard || tag > kTagHandCard + 51 || !util_checkHitPt(world, child)) continue;
        const int id = tag - kTagHandCard;
        const int* hand = seatCards[0];
        bool mine = false;
        // Other seats' face-up rows use the same tag range, so a tag alone does not prove
        // ownership; the id must also be in seat 0's counted row, whose cards start at element 1.
        for (int j = 1; hand && j <= std::min(hand[0], static_cast<int>(kHandSlots)); ++j)
            mine |= hand[j] == id;
        if (!mine) continue;
        // On equal z orders the later child wins, as it is drawn over the earlier one.
        if (!found || child->getLocalZOrder() >= found->getLocalZOrder()) found = child;
    }
    return found;
}

void TLDLChair::cardInteractiveMoved(eng::Touch* touch, eng::Event*) {
    // A drag: once the finger is a tap's distance away, every card it passes over is picked.
    if (util_checkTouchStill(touch, kTapDistance)) return;
    eng::Node* over = handCardAt(touch->getLocation());
    if (!over) return;
    // The starting card joins only when the finger reaches a second card, and goes in first to
    // keep the order of passing. Until then the list stays empty, and a long move within one card
    // picks nothing.
    if (dragCards.empty() && touchStart && touchStart != over) {
        dragCards.push_back(touchStart->getTag() - kTagHandCard);
        if (static_cast<int>(touchStart->getPositionY()) <= static_cast<int>(handBaseY()))
            raiseCard(touchStart, touchStart->getTag() - kTagHandCard, true);
    }
    if (dragCards.empty()) return;
    const int id = over->getTag() - kTagHandCard;
    // A card counts once per drag, so moving back over it changes nothing. One that was already up
    // is listed but not raised again, which spares the scene a second callback.
    if (std::find(dragCards.begin(), dragCards.end(), id) != dragCards.end()) return;
    dragCards.push_back(id);
    if (static_cast<int>(over->getPositionY()) <= static_cast<int>(handBaseY())) raiseCard(over, id, true);
}

// Moves the sprite, tells the scene and updates raisedCards together, without asking for a
// suggestion; the drag uses it so that only the cards passed over go up. The searches keep
// raisedCards free of duplicates.
void TLDLChair::raiseCard(eng::Node* sprite, int id, bool up) {
    const float base = handBaseY();
    sprite->setPositionY(up ? base + kRaise : base);
    if (cardSelectCallback) cardSelectCallback(id, up);
    if (up) {
        if (std::find(raisedCards.begin(), raisedCards.end(), id) == raisedCards.end())
            raisedCards.push_back(id);
    } else {
        auto it = std::find(raisedCards.begin(), raisedCards.end(), id);
        if (it != raisedCards.end()) raisedCards.erase(it);
    }
}

void TLDLChair::cardInteractiveEnded(eng::Touch* touch, eng::Event* event) {
    touchStart = nullptr;
    // The flag must be read before the list is cleared. A drag has already raised its cards in the
    // moved handler, so treating its end as a tap would lay the starting card back.
    const bool dragged = !dragCards.empty();
    dragCards.clear();
    if (dragged || !util_checkTouchStill(touch, kTapDistance)) return;
    eng::Node* sprite = event->getCurrentTarget();
    if (!sprite || sprite->getTag() == kTagTableCard) return;
    event->stopPropagation();
    const int id = sprite->getTag() - kTagHandCard;
    if (id < 0 || id > 51) return;
    const float base = handBaseY();
    // The sprite's height is the record of whether it is picked: at or below the row's base it is
    // down and this tap raises it. The casts drop fractions so that tiny float differences do not
    // matter.
    const bool picked = static_cast<int>(sprite->getPositionY()) <= static_cast<int>(base);
    if (cardSelectCallback) cardSelectCallback(id, picked);
    if (!picked) {
        auto it = std::find(raisedCards.begin(), raisedCards.end(), id);
        if (it != raisedCards.end()) raisedCards.erase(it);
        sprite->setPositionY(base);
        return;
    }
    // The id must be in raisedCards before the suggestion is asked for, since the number of raised
    // cards chooses the rule. The suggestion skips the tapped sprite, so its own lift follows
    // afterwards and its callback is not repeated.
    raisedCards.push_back(id);
    applySuggestion(sprite, id);
    sprite->setPositionY(base + kRaise);
}

void TLDLChair::applySuggestion(eng::Node* tapped, int id) {
    _CardGroup hand = CardGroup_init_zero, table = CardGroup_init_zero;
    if (!readHand(hand, table)) return;
    _CardGroup suggestion = CardGroup_init_zero;
    // With no group to beat, the first raised card suggests its group from the automatic
    // partition, and the second the best group holding both. From the third card on nothing is
    // suggested and the player builds freely. Otherwise the suggestion must beat the table using
    // the tapped card.
    const bool leading = table.groupType < 0;
    const size_t n = raisedCards.size();
    if (leading) {
        if (n == 1) {
            TLMNRule::SAutoTLMNData partition = TLMNRule::getAutoGroups(hand, true, sortMode);
            suggestion = TLMNRule::getAutoGroupWithCardId(partition, id, -1);
        } else if (n == 2) {
            suggestion = TLMNRule::getBestGroupTypeWithCardId(hand, raisedCards[0], raisedCards[1]);
        }
    } else {
        suggestion = TLMNRule::getGreaterGroup(hand, table, id);
    }
    suggestionValid = validGroup(suggestion);
    if (!suggestionValid) return;
    const float base = handBaseY();
    if (!leading) {
        // An answer to the table replaces the earlier picks. The loop walks a copy because it
        // erases from raisedCards. With card 5 up, a tap on 9 and a suggestion of 9 and 10, card 5
        // goes down, 9 is skipped and 10 goes up, leaving 9 and 10.
        std::vector<int> others = raisedCards;
        for (int card : others) {
            eng::Node* sprite = searchCardID(card);
            if (!sprite || sprite == tapped) continue;
            sprite->setPositionY(base);
            if (cardSelectCallback) cardSelectCallback(card, false);
            auto it = std::find(raisedCards.begin(), raisedCards.end(), card);
            if (it != raisedCards.end()) raisedCards.erase(it);
        }
    }
    // The stated card count is capped by the number of entries really stored, so the loop never
    // reads past the filled part of the array.
    const int count = std::min<int>(suggestion.cardCount, static_cast<int>(suggestion.cards_count));
    for (int i = 0; i < count; ++i) {
        const int card = suggestion.cards[i];
        eng::Node* sprite = searchCardID(card);
        if (!sprite || sprite == tapped) continue;
        sprite->setPositionY(base + kRaise);
        if (cardSelectCallback) cardSelectCallback(card, true);
        if (std::find(raisedCards.begin(), raisedCards.end(), card) == raisedCards.end())
            raisedCards.push_back(card);
    }
}
