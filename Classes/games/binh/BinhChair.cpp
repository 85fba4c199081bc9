/*
 * Draws the four seats' hands of the Mậu binh table, from the deal to the clean-up. The player's
 * own cards lie in the large panel tagged by card value, while the other seats' cards lie in the
 * root widget tagged by seat and slot, and the drawing, flipping and removing code all rests on
 * that split. After initFirstTime and startGame, updateBinhCards deals; the last own card to land
 * unlocks the hand and starts the other seats' shuffling. Clean-up must run before the base class
 * handles the change, since it needs the stored hand to find the own cards.
 */
#include "BinhChair.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "CardUtils.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "nodes/CreateWith.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/TextBMFont.h"

namespace {

// Cards fly at these two depths and get their final one from cardZ when they land.
constexpr int kDealZ = 50;
constexpr int kOwnDealZ = 100;
constexpr float kDealStep = 0.1f;
constexpr float kDealFlight = 0.4f;
constexpr float kFlipHalf = 0.2f;
constexpr float kLabelsAfterDeal = 1.0f;
constexpr float kSwapEvery = 3.0f;
constexpr float kSwapGlide = 0.5f;
constexpr float kZoomLabelScale = 0.75f;

// The widgets of the top seat that move with it on tall screens.
const char* const kTopSeatWidgets[] = {"avaNo", "icoInvite", "emptyAva", "icoSit"};

}  // namespace

BinhChair* BinhChair::create() {
    return eng::createWith(new (std::nothrow) BinhChair(), [](BinhChair* panel) { return panel->init(); });
}

BinhChair::BinhChair() {
    cardSlotCount = kSlots;
}

// Actions on the panel hold callbacks that use this object and its hooks, so they are stopped
// before the hooks are emptied.
BinhChair::~BinhChair() {
    pickedCard = nullptr;
    stopAllActions();
    onBaoAvailability = nullptr;
    onArrangementChanged = nullptr;
    onRemind = nullptr;
}

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The parent itself is not tested. A null parent gives null, so lookups can be nested
// without checks.
eng::Node* BinhChair::findIn(eng::Node* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (eng::Node* child : parent->getChildren()) {
        if (child->getName() == name) return child;
        if (eng::Node* found = findIn(child, name)) return found;
    }
    return nullptr;
}

eng::Node* BinhChair::zoomPanel() const {
    return findIn(_rootWidget, zoomPanelName);
}
eng::Node* BinhChair::miniPanel() const {
    return findIn(_rootWidget, miniPanelName);
}

// The name is the prefix, the seat and the row, so seat 2, row 1 ends in "2_1". Seat 0 has such
// labels in both of its panels, which is why the caller says where to look.
eng::ui::TextBMFont* BinhChair::chiLabel(eng::Node* parent, int seat, int row) const {
    char name[48];
    std::snprintf(name, sizeof(name), "%s%d_%d", chiLabelPrefix, seat, row);
    return dynamic_cast<eng::ui::TextBMFont*>(findIn(parent, name));
}

eng::ui::TextBMFont* BinhChair::statusLabel(eng::Node* parent, int seat) const {
    char name[48];
    std::snprintf(name, sizeof(name), "%s%d", statusLabelPrefix, seat);
    return dynamic_cast<eng::ui::TextBMFont*>(findIn(parent, name));
}

eng::ui::TextBMFont* BinhChair::sapChiLabel(int seat) const {
    char name[48];
    std::snprintf(name, sizeof(name), "%s%d", sapChiLabelPrefix, seat);
    return dynamic_cast<eng::ui::TextBMFont*>(findIn(_rootWidget, name));
}

// Row and column are packed into one number: seat 1, row 2, column 1 ends in "1_21".
eng::Node* BinhChair::getCocosStudioCard(eng::Node* parent, int row, int col, int seat) const {
    char name[48];
    std::snprintf(name, sizeof(name), "%s%d_%d", cardAnchorPrefix, seat, row * 10 + col);
    return findIn(parent, name);
}

void BinhChair::convert2rowcol(int index, int& row, int& col) {
    row = index / 5;
    col = index % 5;
}

// Slots fill rows of five, and each row gets its own band of depths with row 0 in front. Above the
// base, slot 7 (row 1, column 2) gets 5 + 2 = 7, or 5 + 3 = 8 when mirrored. Mirroring reverses
// the overlap within a row without mixing the rows.
int BinhChair::cardZ(int slot, bool mirrored) const {
    const int row = slot / 5;
    const int col = slot % 5;
    return kZCardBase + (2 - row) * 5 + (mirrored ? 5 - col : col);
}

// Only the first two places of a row are read from the layout; their distance is the step for the
// rest. With anchors at x 100 and 130, column 3 lies at 100 + 30 * 3 = 190. The height comes from
// the first anchor alone. A missing anchor gives the origin.
eng::Vec2 BinhChair::slotPosition(eng::Node* parent, int seat, int slot) const {
    const int row = slot / 5;
    const int col = slot % 5;
    eng::Node* first = getCocosStudioCard(parent, row, 0, seat);
    eng::Node* second = getCocosStudioCard(parent, row, 1, seat);
    if (!first || !second) return eng::Vec2();
    // Goes through world space because an anchor may sit deeper in the tree than a direct child of
    // parent.
    const eng::Vec2 a = parent->convertToNodeSpace(first->convertToWorldSpace(eng::Vec2()));
    const eng::Vec2 b = parent->convertToNodeSpace(second->convertToWorldSpace(eng::Vec2()));
    return eng::Vec2(a.x + (b.x - a.x) * col, a.y);
}

_CardGroup BinhChair::seatGroup(int seat) const {
    _CardGroup group = CardGroup_init_zero;
    const int* cards = seat >= 0 && seat < MAX_SEATS ? seatCards[seat] : nullptr;
    if (!cards) return group;
    // Element 0 of a stored hand is its count and the cards follow from element 1. The count is
    // held between 0 and kSlots before copying, and an unknown seat or missing hand gives an empty
    // group.
    const int count = cards[0] < 0 ? 0 : (cards[0] > kSlots ? kSlots : cards[0]);
    group.cardCount = count;
    group.cards_count = static_cast<pb_size_t>(count);
    group.cardFlags_count = static_cast<pb_size_t>(count);
    for (int i = 0; i < count; ++i) group.cards[i] = cards[i + 1];
    return group;
}

// --- once per panel

void BinhChair::initFirstTime() {
    // Later calls do nothing, so hands already stored and the remembered avatar position are not
    // overwritten.
    if (initialised) return;
    pickedCard = nullptr;
    orderEnabled = false;
    if (eng::ui::Widget* avatar = seatWidget(avatarPrefix, 0)) avatarOrigin = avatar->getPosition();
    cardSlotCount = kSlots;
    eng::Node* zoom = zoomPanel();
    eng::Node* mini = miniPanel();
    const int seats = GlobalVar::room ? GlobalVar::room->getMaxUser() : kSeats;
    for (int s = 0; s < seats && s < MAX_SEATS; ++s) {
        seatUid[s] = -1;
        // The old buffer is released before an empty one takes its place, so each seat starts with
        // a valid hand of no cards.
        deleteCardsMem(seatCards[s]);
        seatCards[s] = prepareCardsMem(0, 0);
        if (auto* sap = sapChiLabel(s)) sap->setString("");
        std::vector<eng::Node*> parents;
        // The player's seat exists twice, large and small, with the same widget names in both
        // panels. Each is searched separately, as a search from the root would find just the
        // first.
        if (s == 0) {
            parents = {zoom, mini};
        } else {
            parents = {_rootWidget};
        }
        for (eng::Node* parent : parents) {
            if (!parent) continue;
            for (int r = 0; r < 3; ++r) {
                // The anchors only mark positions, so they stay hidden; slotPosition can still
                // read them.
                for (int c = 0; c < 2; ++c)
                    if (eng::Node* anchor = getCocosStudioCard(parent, r, c, s)) anchor->setVisible(false);
                if (auto* label = chiLabel(parent, s, r)) {
                    label->setString("");
                    if (parent == zoom) label->setScale(kZoomLabelScale);
                }
            }
            if (auto* status = statusLabel(parent, s)) status->setString("");
        }
    }
    if (zoom) zoom->setVisible(false);
    if (mini) mini->setVisible(false);
    initialised = true;
}

void BinhChair::shiftTop(float dy) {
    ChairUI::shiftTop(dy);
    const float scale = getScale() > 0 ? getScale() : 1.0f;
    // The shift is given in the units outside the panel while the widgets live inside its scale:
    // 40 at scale 0.5 becomes 80. A scale of zero or less counts as 1 to avoid the division.
    const float up = dy / scale;
    std::vector<eng::Node*> widgets;
    for (const char* prefix : kTopSeatWidgets) widgets.push_back(seatWidget(prefix, 2));
    // The card anchors move too, because slotPosition reads them when cards are drawn; otherwise
    // the next deal would land at the old height.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) widgets.push_back(getCocosStudioCard(_rootWidget, r, c, 2));
    for (int r = 0; r < 3; ++r) widgets.push_back(chiLabel(_rootWidget, 2, r));
    widgets.push_back(statusLabel(_rootWidget, 2));
    widgets.push_back(sapChiLabel(2));
    for (eng::Node* w : widgets)
        if (w) w->setPositionY(w->getPositionY() + up);
}

void BinhChair::startGame() {
    if (eng::Node* zoom = zoomPanel()) {
        zoom->setVisible(true);
        // The background stays hidden until the last own card has been turned over.
        if (eng::Node* bg = findIn(zoom, myCardsBgName)) bg->setVisible(false);
    }
    if (eng::Node* mini = miniPanel()) mini->setVisible(false);
}

// --- drawing a hand

void BinhChair::updateBinhCards(int seat, const int* cards, bool deal, bool reveal) {
    // Each card takes one of four ways: a negative code is drawn face down, an own card being
    // dealt flies in and flips, another seat's known card turns over in place when reveal is set,
    // and otherwise the own small panel gets new faces.
    if (!checkSeat(seat, "updateBinhCards")) return;
    // A bad count is refused before anything changes, since it would index past the thirteen
    // slots. A null hand passes on to the base class.
    if (cards && (cards[0] < 0 || cards[0] > kSlots)) {
        eng::log("BinhChair::updateBinhCards: seat %d: %d cards refused", seat, cards[0]);
        return;
    }
    // The hand is put in ordering mode but kept locked while its cards are still in flight.
    if (seat == 0 && deal) {
        enableOrderCard(true, -1);
        cardsLocked = true;
    }
    // The base version is named outright, with drawing off, because the sprites are placed below.
    ChairUI::updateCards(seat, cards, false);
    if (seat == 0 && cards && cards[0] > 0) notifyArrangement();
    if (!cards || cards[0] == 0 || !_rootWidget) return;

    eng::Node* zoom = zoomPanel();
    eng::Node* parent = seat == 0 ? zoom : _rootWidget;
    if (!parent) return;
    const eng::Vec2 start(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    const std::string back = getCardFoldTextureName(false, true);
    const int count = cards[0];
    // Face-down rows whose second anchor lies left of the first are drawn right to left.
    const eng::Vec2 p0 = slotPosition(parent, seat, 0);
    const eng::Vec2 p1 = slotPosition(parent, seat, 1);
    const bool mirrored = p1.x < p0.x;
    for (int i = 0; i < count; ++i) {
        const int n = i + 1;
        const int card = cards[n];
        const eng::Vec2 target = slotPosition(parent, seat, i);
        if (card < 0) {
            // Code -2 has a picture of its own; the other negative codes get the common back.
            eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(
                card == -2 ? getCardTextureName(-2, false, true) : back);
            if (!sprite) continue;
            sprite->setAnchorPoint(eng::Vec2(0, 0));
            const int z = cardZ(i, mirrored);
            if (deal) {
                // start is in the panel's own coordinates, so it is converted when the cards go
                // into the large panel.
                sprite->setPosition(
                    parent == _rootWidget ? start : parent->convertToNodeSpace(convertToWorldSpace(start)));
                parent->addChild(sprite, kDealZ, kTagCard + 100 * seat + i);
                // The delay grows by a tenth of a second per card: the first leaves at 0.1 s and
                // lands at 0.5 s, the thirteenth leaves at 1.3 s and lands at 1.7 s. The callbacks
                // may hold the sprite because the sequence runs on that very sprite.
                sprite->runAction(eng::Sequence::create(
                    eng::DelayTime::create(n * kDealStep), eng::MoveTo::create(kDealFlight, target),
                    eng::CallFunc::create([sprite, z] { sprite->setLocalZOrder(z); }),
                    eng::CallFunc::create([sprite] { sprite->setScale(kOtherCardScale); })));
            } else {
                sprite->setPosition(target);
                sprite->setScale(kOtherCardScale);
                parent->addChild(sprite, z, kTagCard + 100 * seat + i);
            }
            continue;
        }
        if (!CardUtils::isValidCard(card)) continue;
        const std::string faceName = getCardTextureName(card, false, true);
        if (deal && seat == 0) {
            eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(back);
            if (!sprite) continue;
            sprite->setAnchorPoint(eng::Vec2(0, 0));
            const eng::Vec2 centre = zoom->convertToNodeSpace(_rootWidget->convertToWorldSpace(eng::Vec2())) +
                                     eng::Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
            sprite->setPosition(centre);
            // Tagged by card value, so a card can still be found after the player has moved it to
            // another slot.
            zoom->addChild(sprite, kOwnDealZ, kTagCard + card);
            const int z = cardZ(i);
            // The flip narrows the sprite to a tenth of its width, changes the picture there, and
            // widens it again, so the switch from back to face is hardly seen.
            std::vector<eng::FiniteTimeAction*> steps = {
                eng::DelayTime::create(n * kDealStep),
                eng::MoveTo::create(kDealFlight, target),
                eng::CallFunc::create([sprite, z] { sprite->setLocalZOrder(z); }),
                eng::ScaleTo::create(kFlipHalf, 0.1f, 1.0f),
                eng::CallFunc::create([sprite, faceName] { sprite->setSpriteFrame(faceName); }),
                eng::ScaleTo::create(kFlipHalf, 1.0f, 1.0f)};
            if (n == count) {
                // For thirteen cards the labels come at 13 * 0.1 + 1.0 = 2.3 s. The last card
                // lands at 1.7 s and is turned by 2.1 s, so they appear just after it.
                runAction(eng::Sequence::create(eng::DelayTime::create(count * kDealStep + kLabelsAfterDeal),
                                                eng::CallFunc::create([this] { setBinhGroupLbls(0); })));
                // Hangs on the last card only, so touching and the other seats' shuffle start when
                // the whole hand is face up.
                steps.push_back(eng::CallFunc::create([this, zoom] {
                    makeCardsTouchable(true);
                    if (eng::Node* bg = findIn(zoom, myCardsBgName)) bg->setVisible(true);
                    animateAICards(-1);
                }));
            }
            sprite->runAction(eng::Sequence::create(steps));
            auto* listener = eng::EventListenerTouchOneByOne::create();
            // Neighbouring cards overlap. Swallowing a touch that one card has accepted keeps the
            // card beneath from being picked up as well.
            listener->setSwallowTouches(true);
            listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return cardTouchBegan(t, e); };
            listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { cardTouchMoved(t, e); };
            listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { cardTouchEnded(t, e); };
            eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                listener, sprite);
        } else if (seat != 0) {
            if (!reveal) continue;
            // The face-down sprite must already be there from an earlier draw; a slot without one
            // is skipped. animate2Card keeps the tags in step with the places, so card i is
            // revealed at slot i even after shuffling.
            auto* sprite = dynamic_cast<eng::Sprite*>(_rootWidget->getChildByTag(kTagCard + 100 * seat + i));
            if (!sprite) continue;
            sprite->runAction(eng::Sequence::create(
                eng::DelayTime::create(n * kDealStep), eng::ScaleTo::create(kFlipHalf, 0.1f, kOtherCardScale),
                eng::CallFunc::create([sprite, faceName] { sprite->setSpriteFrame(faceName); }),
                eng::ScaleTo::create(kFlipHalf, kOtherCardScale, kOtherCardScale)));
        } else if (eng::Node* mini = miniPanel()) {
            // The small panel is tagged by slot, so its sprite i simply takes the new face.
            if (auto* sprite = dynamic_cast<eng::Sprite*>(mini->getChildByTag(kTagCard + i)))
                sprite->setSpriteFrame(faceName);
        }
    }
}

// --- the countdown

void BinhChair::changeTurn(int seat, float seconds, float ratio) {
    ChairUI::changeTurn(seat, seconds, ratio);
    // Only the player's own dial reminds him, once: the others' dials keep quiet.
    if (seat != 0 || !GlobalVar::room || GlobalVar::room->myChair >= GlobalVar::room->getMaxUser()) return;
    // A new dial replaces the previous reminder, so two can never sound together.
    stopActionByTag(kActionRemind);
    auto sound = [] { util_playSoundNoResponse(Constants::ASS_SND_TIMEOUT, false); };
    eng::Action* remind = eng::Sequence::create(
        eng::DelayTime::create(seconds > kRemindSeconds ? seconds - kRemindSeconds : 0.0f),
        eng::CallFunc::create([this] {
            if (onRemind) onRemind();
        }),
        eng::CallFunc::create(sound), eng::DelayTime::create(1.0f), eng::CallFunc::create(sound),
        eng::DelayTime::create(1.0f), eng::CallFunc::create(sound));
    remind->setTag(kActionRemind);
    runAction(remind);
}

void BinhChair::endTimeoutTurn(int seat) {
    ChairUI::endTimeoutTurn(seat);
    // A seat's time-out ends that seat's own animations only; the others arrange on.
    if (seat == -1) {
        // This also drops the callbacks waiting on the panel, such as the labels due after a deal.
        // Actions that run on the card sprites themselves continue.
        stopAllActions();
        return;
    }
    if (!validSeat(seat)) return;
    stopAllActionsByTag(kActionSwapBase + seat);
    if (seat == 0) stopAllActionsByTag(kActionRemind);
}

// --- the bots' face-down shuffle

void BinhChair::animateAICards(int seat) {
    if (!_rootWidget) return;
    if (seat >= 0) {
        if (!_rootWidget->getChildByTag(kTagCard + 100 * seat)) return;
        // A seat named by the caller starts after 1.0 to 5.9 s.
        const float delay = 1.0f + static_cast<float>(lrand48() % 50) / 10.0f;
        eng::Action* start = eng::Sequence::create(eng::DelayTime::create(delay),
                                                   eng::CallFunc::create([this, seat] { _doSwap(seat); }));
        start->setTag(kActionSwapBase + seat);
        runAction(start);
        return;
    }
    const int seats = GlobalVar::room ? GlobalVar::room->getMaxUser() : kSeats;
    // A negative seat starts every other seat that has a card in slot 0. The random part is
    // divided by the seat number, so seat 1 waits up to 8 s and seat 3 up to about 3.3 s, which
    // keeps them from moving in unison.
    for (int i = 1; i < seats && i < MAX_SEATS; ++i) {
        if (!_rootWidget->getChildByTag(kTagCard + 100 * i)) continue;
        const float delay = 1.0f + static_cast<float>(lrand48() % 50) / 7.0f / static_cast<float>(i);
        eng::Action* start = eng::Sequence::create(eng::DelayTime::create(delay),
                                                   eng::CallFunc::create([this, i] { _doSwap(i); }));
        start->setTag(kActionSwapBase + i);
        runAction(start);
    }
}

void BinhChair::_doSwap(int seat) {
    // The delayed start that calls here carries the same tag. Stopping it leaves one repeating
    // action per seat, which endTimeoutTurn can find by that tag.
    stopAllActionsByTag(kActionSwapBase + seat);
    eng::Sequence* step = eng::Sequence::create(eng::DelayTime::create(kSwapEvery),
                                                eng::CallFunc::create([this, seat] { animate2Card(seat); }));
    step->setTag(kActionSwapBase + seat);
    eng::Action* forever = eng::RepeatForever::create(step);
    forever->setTag(kActionSwapBase + seat);
    runAction(forever);
}

void BinhChair::animate2Card(int seat) {
    if (!_rootWidget) return;
    // The first card comes from slots 0 to 6 and the second from 7 to 12, so they are never the
    // same card and both lie within the hand.
    const int a = static_cast<int>(lrand48() % 7);
    const int b = 7 + static_cast<int>(lrand48() % 6);
    eng::Node* first = _rootWidget->getChildByTag(kTagCard + 100 * seat + a);
    eng::Node* second = _rootWidget->getChildByTag(kTagCard + 100 * seat + b);
    if (!first || !second) return;
    const int z1 = first->getLocalZOrder();
    const int z2 = second->getLocalZOrder();
    // Depth and tag change places along with the position, so a tag keeps meaning the slot where
    // its sprite lies. The reveal and the clean-up both count on that.
    first->setLocalZOrder(z2);
    second->setLocalZOrder(z1);
    first->setTag(kTagCard + 100 * seat + b);
    second->setTag(kTagCard + 100 * seat + a);
    // The cards are at rest here: a glide takes half a second and the next swap comes three
    // seconds later.
    const eng::Vec2 p1 = first->getPosition();
    const eng::Vec2 p2 = second->getPosition();
    second->runAction(eng::MoveTo::create(kSwapGlide, p1));
    first->runAction(eng::MoveTo::create(kSwapGlide, p2));
}

// --- clean-up

void BinhChair::updateCards(int seat, const int* cards, bool draw) {
    if (!cards && validSeat(seat) && _rootWidget) {
        // Swaps are stopped before the cards go, so the repeating action does not outlive the
        // hand.
        endTimeoutTurn(seat);
        if (seat == 0) {
            if (eng::Node* mini = miniPanel())
                for (int i = 0; i < kSlots; ++i) mini->removeChildByTag(kTagCard + i);
            eng::Node* zoom = zoomPanel();
            // Own cards can only be found by value, so this reads the stored hand before the base
            // call at the end is given the null one. Negative entries have no tag by value and are
            // skipped.
            const int* mine = seatCards[0];
            if (zoom && mine)
                for (int i = 1; i <= mine[0] && i <= kSlots; ++i)
                    if (mine[i] >= 0) zoom->removeChildByTag(kTagCard + mine[i]);
        } else {
            for (int i = 0; i < kSlots; ++i) _rootWidget->removeChildByTag(kTagCard + 100 * seat + i);
        }
    }
    ChairUI::updateCards(seat, cards, draw);
}

void BinhChair::endGame(int seat) {
    if (seat == -1) {
        // Comes before the base call because reset still needs the player's stored cards to remove
        // their sprites. A single seat loses only its cards and its label.
        reset();
    } else if (validSeat(seat) && _rootWidget) {
        for (int i = 0; i < kSlots; ++i) _rootWidget->removeChildByTag(kTagCard + 100 * seat + i);
        if (auto* sap = sapChiLabel(seat)) sap->setString("");
    }
    ChairUI::endGame(seat);
}

void BinhChair::reset() {
    // Cleared first, since the sprite it may point to is removed below.
    pickedCard = nullptr;
    if (eng::ui::Widget* w = seatWidget(avatarPrefix, 0)) w->setOpacity(kAvatarOpacityFull);
    if (eng::ui::Widget* w = seatWidget(emptyAvatarPrefix, 0)) w->setOpacity(kAvatarOpacityFull);
    std::vector<eng::Node*> extras = {_rootWidget ? _rootWidget->getChildByTag(TAG_AVATAR) : nullptr,
                                      getChildByTag(TAG_MONEY),
                                      getChildByTag(TAG_NAME),
                                      _rootWidget ? _rootWidget->getChildByTag(TAG_TIMER) : nullptr,
                                      seatWidget(invitePrefix, 0),
                                      seatWidget(sitPrefix, 0)};
    // The owner mark is a single node, touched only while it belongs to the player's seat.
    if (ownerSeat == 0) extras.push_back(getChildByTag(TAG_OWNER));
    for (eng::Node* n : extras)
        if (n) n->setOpacity(kAvatarOpacityFull);
    eng::Node* zoom = zoomPanel();
    eng::Node* mini = miniPanel();
    for (int s = 0; s < kSeats; ++s) {
        if (auto* sap = sapChiLabel(s)) sap->setString("");
        if (_rootWidget)
            for (int i = 0; i < kSlots; ++i) _rootWidget->removeChildByTag(kTagCard + 100 * s + i);
        std::vector<eng::Node*> parents =
            s == 0 ? std::vector<eng::Node*>{zoom, mini} : std::vector<eng::Node*>{_rootWidget};
        if (s == 0 && mini)
            for (int i = 0; i < kSlots; ++i) mini->removeChildByTag(kTagCard + i);
        for (eng::Node* parent : parents) {
            if (!parent) continue;
            for (int r = 0; r < 3; ++r)
                if (auto* label = chiLabel(parent, s, r)) label->setString("");
            if (auto* status = statusLabel(parent, s)) status->setString("");
        }
    }
    const int* mine = seatCards[0];
    if (zoom && mine && mine[0] == kSlots)
        for (int i = 1; i <= kSlots; ++i)
            if (mine[i] >= 0) zoom->removeChildByTag(kTagCard + mine[i]);
    // A watcher's face-down copy of that seat lies in the large panel too, tagged by slot: left
    // there, its tags would stand for cards of the player's next hand.
    if (zoom) {
        const std::string back = getCardTextureName(-1, false, true);
        const std::string golden = getCardTextureName(-2, false, true);
        // A copy of the list, because removing a child changes the panel's own list during the
        // walk.
        const std::vector<eng::Node*> children = zoom->getChildren();
        for (eng::Node* child : children) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            // Slot tags and the lowest card values share this range: kTagCard + 5 can be slot 5 or
            // card 5. The picture decides, and only a sprite still showing a back is removed.
            if (!sprite || child->getTag() < kTagCard || child->getTag() >= kTagCard + kSlots) continue;
            if (sprite->getSpriteFrameName() == back || sprite->getSpriteFrameName() == golden)
                child->removeFromParent();
        }
    }
    if (zoom) zoom->setVisible(false);
    if (mini) mini->setVisible(false);
    // The lock set by a deal ends here too, in case the round stops before the last card has
    // landed.
    cardsLocked = false;
}
