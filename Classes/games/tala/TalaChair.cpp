/*
 * Draws a seat's counted card array as sprites in one shared layer and lets the local player, seat
 * 0, raise and lower hand cards by tapping. Each lasting sprite is tagged with its card, so
 * updateCards moves a card that is already on the table and creates only the others. Their
 * entrance depends on dealAnimated, panelState, turnSeat and sendingSeat, which must be set before
 * the cards are updated. setState turns the touches on or off and raises the suggested cards. Taps
 * and suggestions reach the owner through pickCallback and sendablesCallback, while sendPickList
 * keeps the group last pushed forward.
 */
#include "TalaChair.h"

#include <algorithm>
#include <new>

#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "TalaRule.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "nodes/CreateWith.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/TextBMFont.h"
#include "ui/Widget.h"

namespace {

constexpr float kHandMoveSeconds = 0.2f;
constexpr float kRowMoveSeconds = 0.4f;
constexpr float kSendSeconds = 0.7f;
// EaseIn raises the elapsed fraction of the time to this power, so a rate below 1 starts fast and
// settles slowly: at half the time, 0.5 to the power 0.1 puts the card about 93% of the way.
constexpr float kEaseRate = 0.1f;
constexpr float kDealSpacing = 0.1f;
constexpr float kDealFlipSeconds = 0.2f;
constexpr float kDrawFlipSeconds = 0.15f;
// A flip squeezes the sprite to this width, swaps the picture while it is hardly visible, and
// widens it again.
constexpr float kFlipNarrow = 0.1f;
const eng::Vec2 kDotAt(20, 20);
const eng::Color3B kGreyTint(166, 166, 166);

eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

// Gives the first of the four consecutive atlas indexes of a kind. Kind 0 comes last, at 48, and
// the others follow from kind 1 at 0, so kind 3 starts at 8. A kind outside 0 to 12 gives -1.
int kindBase(int kind) {
    static const int table[13] = {48, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44};
    return kind >= 0 && kind < 13 ? table[kind] : -1;
}

}  // namespace

// Each row names its first and last slot, its first layout anchor, the base of its drawing order
// and its scale. Slots count from 1 and anchors from 0, so slot 11 sits on anchor 10. The rows
// must follow on without gaps, or rowOfSlot returns -1 for a slot that updateCards visits.
const TalaChair::Row TalaChair::kRows[6] = {
    {1, 10, 0, kSlots, kHandScale}, {11, 14, 10, 14, kRowScale}, {15, 27, 14, 27, kRowScale},
    {28, 40, 27, 40, kRowScale},    {41, 53, 40, 53, kRowScale}, {54, 63, 53, 63, kRowScale},
};

TalaChair::TalaChair() {
    zRoot = 1;
    zChip = 2;
    zAvatar = 3;
    zLabel = 5;
    zDealer = 10;
    zEffect = 3000;
    cardSlotCount = kSlots;
}

TalaChair::~TalaChair() {
    pickCallback = nullptr;
    sendablesCallback = nullptr;
}

TalaChair* TalaChair::create() {
    return eng::createWith(new (std::nothrow) TalaChair(), [](TalaChair* panel) { return panel->init(); });
}

// Translates a game card into its place in the card atlas: kind 3 with suit 1 gives 8 + 1 = 9. A
// card outside 0 to 51 gives -1.
int TalaChair::getClientCardIdx(int card) {
    const int kind = TalaRule::getCardKind(card);
    const int suit = TalaRule::getCardShape(card);
    if (card < 0 || card > 51 || kindBase(kind) < 0) return -1;
    // kindBase / 4 is the poker kind; the suit stays where the atlas has it.
    return kindBase(kind) + suit;
}

int TalaChair::rowOfSlot(int slot) {
    for (int r = 0; r < 6; ++r)
        if (slot >= kRows[r].firstSlot && slot <= kRows[r].lastSlot) return r;
    return -1;
}

// Each seat has its own block of 100 anchor numbers, so k must stay below 100 to keep out of the
// next seat's block.
std::string TalaChair::anchorName(int seat, int k) const {
    return std::string(anchorPrefix) + std::to_string(kTagCardBase + 100 * seat + k);
}

// Reads the row's first two anchors only: the first gives the origin, the distance between them
// the step. With a step of 30, index 3 lies 90 to the right of the first card; a negative step
// makes the row run leftwards. Returns false without the layer or either anchor, and the outputs
// are then not to be used.
bool TalaChair::slotPosition(int seat, int row, int index, eng::Vec2& at, int& step) const {
    if (row < 0 || row >= 6 || !cardLayer) return false;
    eng::ui::Widget* first = layoutWidget(anchorName(seat, kRows[row].anchor));
    eng::ui::Widget* second = layoutWidget(anchorName(seat, kRows[row].anchor + 1));
    if (!first || !second) return false;
    step = static_cast<int>(second->getPositionX() - first->getPositionX());
    const eng::Vec2 p =
        cardLayer->convertToNodeSpace(first->getParent()->convertToWorldSpace(first->getPosition()));
    // The step is in the layout's units; the root is not scaled inside the panel.
    at = eng::Vec2(p.x + static_cast<float>(step * index), p.y);
    return true;
}

// The height of an unraised card in the local hand. raiseCard, lowerCard and the test for a raised
// card all measure from it, so they have to share this one source.
float TalaChair::restHeight() const {
    eng::Vec2 at;
    int step = 0;
    return slotPosition(0, 0, 0, at, step) ? at.y : 0.0f;
}

// Depends on there being one tagged sprite per card in the layer; the flying card backs carry no
// card tag and so are not found.
eng::Sprite* TalaChair::searchCardID(int card) const {
    return cardLayer ? dynamic_cast<eng::Sprite*>(cardLayer->getChildByTag(kTagCardBase + card)) : nullptr;
}

// --- set-up

void TalaChair::initEventHandle() {
    ChairUI::initEventHandle();
    dealAnimated = false;
    // Made once, so a repeated set-up keeps the layer and the cards in it. At zDealer it lies
    // above the avatars and labels and below the effects.
    if (!cardLayer) {
        cardLayer = eng::Node::create();
        cardLayer->setName(kNameCardLayer);
        addChild(cardLayer, zDealer);
    }
}

void TalaChair::initFirstTime() {
    if (initialised) return;
    ChairUI::initFirstTime();
    cardSlotCount = kSlots;
    for (int s = 0; s < seatCount(); ++s) {
        for (int i = 0; i < kSlots; ++i)
            if (eng::ui::Widget* anchor = layoutWidget(anchorName(s, i))) anchor->setVisible(false);
        if (auto* money = dynamic_cast<eng::ui::TextBMFont*>(seatWidget(totalMoneyPrefix, s)))
            money->setString("");
    }
}

// --- drawing a seat

void TalaChair::updateCards(int seat, const int* cards, bool) {
    ChairUI::updateCards(seat, cards, false);
    if (!cards || !validSeat(seat) || !cardLayer) return;
    eng::ui::Widget* avatar = seatWidget(avatarPrefix, seat);
    // A is this seat's avatar, F the avatar of the seat sending cards and C the middle of the
    // panel: the three points from which new cards fly in, the first two converted to the layer's
    // coordinates.
    const eng::Vec2 A =
        avatar
            ? cardLayer->convertToNodeSpace(avatar->getParent()->convertToWorldSpace(avatar->getPosition()))
            : eng::Vec2::ZERO;
    eng::ui::Widget* sender = sendingSeat >= 0 ? seatWidget(avatarPrefix, sendingSeat) : nullptr;
    const eng::Vec2 F =
        sender
            ? cardLayer->convertToNodeSpace(sender->getParent()->convertToWorldSpace(sender->getPosition()))
            : eng::Vec2::ZERO;
    const eng::Vec2 C(getContentSize().width / 2, getContentSize().height / 2);
    // A jackpotCountdown of exactly 1 switches the card backs to the golden picture.
    const bool golden = GlobalVar::room && GlobalVar::room->jackpotCountdown == 1;
    const std::string back = golden ? Constants::ASS_ICO_CARD_BACK_GOLDEN : Constants::ASS_ICO_CARD_BACK;
    const int count = std::min(cards[0], kSlots);

    for (int n = 1; n <= count; ++n) {
        const int row = rowOfSlot(n);
        const bool handSlot = row == 0;
        eng::Vec2 T;
        int step = 0;
        // The index is counted within the row: slot 13 is in the row that starts at 11, so it has
        // index 2.
        if (!slotPosition(seat, row, n - kRows[row].firstSlot, T, step)) {
            eng::log("tala panel: seat %d has no anchors for slot %d", seat, n);
            continue;
        }
        const int card = cards[n];
        // A negative entry is an empty slot. It leaves a gap, since a card's place comes from its
        // slot number and not from how many were drawn before it.
        if (card < 0) continue;
        if (card > 51) {
            eng::log("tala panel: seat %d slot %d holds card %d, outside the deck; not drawn", seat, n, card);
            continue;
        }
        // The two names differ only in the last flag: face goes to setSpriteFrame on an existing
        // sprite, faceName to util_getSprite when a sprite is created.
        const std::string face = getCardTextureName(getClientCardIdx(card), false, true);
        const std::string faceName = getCardTextureName(getClientCardIdx(card), false, false);
        eng::Sprite* sprite = searchCardID(card);
        if (sprite) {
            // The sprite may be caught in the middle of a flip, so the face and the full width are
            // set here: stopAllActions drops the steps that would have done it. The stop also has
            // to come before the new move, or the old one would go on pulling the card elsewhere.
            sprite->setSpriteFrame(face);
            sprite->setScaleX(sprite->getScaleY());
            cardLayer->reorderChild(sprite, handSlot ? kZHand : 0);
            sprite->stopAllActions();
            if (handSlot)
                sprite->runAction(eng::MoveTo::create(kHandMoveSeconds, T));
            else
                sprite->runAction(eng::EaseIn::create(eng::MoveTo::create(kRowMoveSeconds, T), kEaseRate));
        } else {
            const bool own = seat == 0;
            // An untagged sprite is only for show: later updates do not find it, so it has to
            // remove itself.
            auto created = [&](const std::string& frame, bool tagged, const eng::Vec2& from, int z) {
                eng::Sprite* s = util_getSprite(frame);
                s->setPosition(from);
                cardLayer->addChild(s, z, tagged ? kTagCardBase + card : -1);
                return s;
            };
            // The deal is tested first, so while dealAnimated is set the phase plays no part. The
            // local cards fly from the centre one by one and turn face up on arrival.
            if (dealAnimated && own) {
                sprite = created(back, true, C, kZFromCentre);
                sprite->runAction(eng::Sequence::create(
                    eng::DelayTime::create(kDealSpacing * n), eng::MoveTo::create(kRowMoveSeconds, T),
                    eng::ScaleTo::create(kDealFlipSeconds, kFlipNarrow, 1.0f),
                    eng::CallFunc::create([sprite, face] { sprite->setSpriteFrame(face); }),
                    eng::ScaleTo::create(kDealFlipSeconds, 1.0f, 1.0f)));
            } else if (dealAnimated) {
                // Another seat's dealt card is only a back that flies to the avatar and vanishes.
                // The continue skips the ordering and scaling below, which need a lasting sprite.
                eng::Sprite* flying = created(back, false, C, kZFromCentre);
                flying->runAction(eng::Sequence::create(eng::DelayTime::create(kDealSpacing * n),
                                                        eng::MoveTo::create(kRowMoveSeconds, A),
                                                        eng::RemoveSelf::create()));
                continue;
            } else if (own && panelState == kStateSend) {
                // In the send phase a new card at this seat comes from the sender, so it starts at
                // the sender's avatar.
                sprite = created(faceName, true, F, 0);
                sprite->runAction(eng::EaseIn::create(eng::MoveTo::create(kSendSeconds, T), kEaseRate));
            } else if (own && panelState == kStateDraw && turnSeat == 0) {
                sprite = created(back, true, C, kZFromCentre);
                sprite->runAction(eng::Sequence::create(
                    eng::MoveTo::create(kHandMoveSeconds, T),
                    eng::ScaleTo::create(kDrawFlipSeconds, kFlipNarrow, 1.0f),
                    eng::CallFunc::create([sprite, face] { sprite->setSpriteFrame(face); }),
                    eng::ScaleTo::create(kDrawFlipSeconds, 1.0f, 1.0f), eng::CallFunc::create([] {
                        util_playSoundNoResponse(Constants::ASS_SND_DEALCARD, false);
                    })));
            } else if (own) {
                // No entrance fits here, so the card appears directly in its place.
                sprite = created(faceName, true, T, 0);
            } else if (handSlot && panelState == kStateDraw) {
                // Other players' hands stay hidden while a card is drawn. If it is that seat's
                // turn, a single back flies to its avatar, however many cards the hand holds.
                if (turnSeat == seat) {
                    eng::Sprite* flying = created(back, false, C, kZFromCentre);
                    flying->runAction(eng::Sequence::create(
                        eng::MoveTo::create(kHandMoveSeconds, A), eng::CallFunc::create([] {
                            util_playSoundNoResponse(Constants::ASS_SND_DEALCARD, false);
                        }),
                        eng::RemoveSelf::create()));
                }
                // The loop's own increment then moves on to the first slot after the hand, so the
                // seat's discards and melds are still drawn.
                n = kHandSlots;  // the rest of the hand is not drawn
                continue;
            } else if (panelState == kStateSend) {
                sprite = created(faceName, true, F, handSlot ? kZHand : 0);
                sprite->runAction(eng::EaseIn::create(eng::MoveTo::create(kSendSeconds, T), kEaseRate));
            } else if (handSlot && panelState != kStateEnd) {
                // Outside the end phase another seat's hand is skipped in the same way; at the end
                // it goes to the last branch and is shown face up.
                n = kHandSlots;
                continue;
            } else {
                // The card flies out from its owner's avatar: a discard or laid card without a
                // sprite, or a hand revealed at the end.
                sprite = created(faceName, true, A, handSlot ? kZHand : 0);
                sprite->runAction(eng::EaseIn::create(eng::MoveTo::create(kRowMoveSeconds, T), kEaseRate));
            }
        }
        // A row drawn leftwards lays each later card under the earlier ones.
        if (step < 0) cardLayer->reorderChild(sprite, kRows[row].zBase - 1 - n);
        // Set after the branches so that moved and newly created cards alike get the size of the
        // row they are now in.
        const float scale = handSlot ? kHandScale : kRowScale;
        sprite->setScale(scale);
    }
}

// --- states and touches

void TalaChair::setState(int state) {
    if (state != kStateThrow && state != kStateSend && state != kStateLay && handTouch) {
        handTouch = false;
        removeCardListeners();
    }
    if ((state == kStateThrow || state == kStateSend || state == kStateLay) && turnSeat == 0) {
        setInteractive(true);
        const _CardGroup hand = localHand();
        std::vector<int> raise;
        if (state == kStateLay) {
            // The lay phase suggests the cards of the melds found in the hand, and the send phase
            // those the logic says can go onto a laid meld. The throw phase suggests none.
            const _AllPhom melds = TalaRule::getUserAllPhom(hand, true);
            for (int m = 0; m < TalaRule::countOfMelds(melds); ++m)
                for (int i = 0; i < CardUtils::countOf(melds.melds[m]); ++i)
                    raise.push_back(melds.melds[m].cards[i]);
        } else if (state == kStateSend) {
            const std::vector<CLIENT::STalaSpendAble> list = spendables(hand);
            tellSendables(list);
            for (const CLIENT::STalaSpendAble& e : list) raise.push_back(e.card);
        }
        if (state != kStateThrow) {
            if (raise.size() > static_cast<size_t>(kHandSlots)) raise.resize(kHandSlots);
            // The raising waits until the cards have had time to move. The callback takes its own
            // copy of the list, because the local one is gone by then. The action runs on the
            // panel itself, so it ends with the panel.
            runAction(eng::Sequence::create(
                eng::DelayTime::create(kPostPhaseDelay), eng::CallFunc::create([this, raise] {
                    int* cards = prepareCardsMem(static_cast<unsigned>(raise.size()), 0);
                    for (size_t i = 0; i < raise.size(); ++i) cards[i + 1] = raise[i];
                    pushCardsForward(cards);
                })));
        }
    }
    panelState = state;
}

void TalaChair::removeCardListeners() {
    if (!cardLayer) return;
    for (eng::Node* child : cardLayer->getChildren()) dispatcher()->removeEventListenersForTarget(child);
}

// Asking for the setting already in force does nothing, so listeners are not added twice.
void TalaChair::setInteractive(bool on) {
    if (on == handTouch) return;
    handTouch = on;
    if (!on) {
        removeCardListeners();
        return;
    }
    if (!cardLayer) return;
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    // Cards overlap, so the touch is swallowed: the topmost card that is hit takes it and those
    // below do not react. A miss returns false from cardInteractiveBegan and lets the touch go on.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return cardInteractiveBegan(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { cardInteractiveEnded(t, e); };
    for (eng::Node* child : cardLayer->getChildren())
        dispatcher()->addEventListenerWithSceneGraphPriority(listener->clone(), child);
}

bool TalaChair::cardInteractiveBegan(eng::Touch* touch, eng::Event* event) {
    eng::Node* target = event ? event->getCurrentTarget() : nullptr;
    return target && util_checkHit(touch, target);
}

void TalaChair::tellPick(int card, bool raised) {
    if (pickCallback) pickCallback(card, raised);
}

void TalaChair::tellSendables(const std::vector<CLIENT::STalaSpendAble>& list) {
    if (sendablesCallback) sendablesCallback(list);
}

// An empty hand when there is no Tá lả logic or the local chair has no entry, so callers can go on
// without a test of their own.
_CardGroup TalaChair::localHand() {
    CLIENT::CRoom* room = GlobalVar::room;
    auto* logic = room ? dynamic_cast<CLIENT::CGameLogicTala*>(room->getGameLogic()) : nullptr;
    if (!logic) return _CardGroup(CardGroup_init_zero);
    const TaLaData d = logic->getGameData();
    const int me = room->myChair;
    if (me < 0 || me >= static_cast<int>(d.hands_count)) return _CardGroup(CardGroup_init_zero);
    return d.hands[me];
}

std::vector<CLIENT::STalaSpendAble> TalaChair::spendables(const _CardGroup& cards) {
    CLIENT::CRoom* room = GlobalVar::room;
    auto* logic = room ? dynamic_cast<CLIENT::CGameLogicTala*>(room->getGameLogic()) : nullptr;
    return logic ? logic->getSpendAblesNew(cards) : std::vector<CLIENT::STalaSpendAble>();
}

void TalaChair::raiseCard(eng::Node* sprite) {
    sprite->setPositionY(restHeight() + kRaise);
}

void TalaChair::lowerCard(eng::Node* sprite) {
    sprite->setPositionY(restHeight());
}

// A tap toggles a card: one above the rest height goes down, any other goes up. What happens to
// the rest of the hand depends on the phase: a throw keeps one card raised, a send recomputes the
// group, and a lay raises the whole meld.
void TalaChair::cardInteractiveEnded(eng::Touch* touch, eng::Event* event) {
    // A finger that has moved further than the tolerance was dragging, not tapping, and is
    // ignored.
    if (!util_checkTouchStill(touch, kTapTolerance)) return;
    eng::Node* sprite = event ? event->getCurrentTarget() : nullptr;
    if (!sprite) return;
    const int card = sprite->getTag() - kTagCardBase;
    int holderSeat = -1;
    int holderSlot = -1;
    // The listeners sit on every card in the layer, discards and melds included, so the card is
    // looked up in the seats' arrays. Only one found in a hand slot of seat 0 may be picked.
    for (int s = 0; s < seatCount(); ++s) {
        const int* a = seatCards[s];
        if (!a) continue;
        for (int n = 1; n <= a[0]; ++n) {
            if (a[n] != card) continue;
            holderSeat = s;
            holderSlot = n;
            break;
        }
    }
    if (holderSeat != 0 || holderSlot < 1 || holderSlot > kHandSlots) return;
    const float rest = restHeight();

    // Whether a card is raised is read from its height, not from a flag. Comparing whole units
    // ignores small rounding differences.
    if (static_cast<int>(sprite->getPositionY()) > static_cast<int>(rest)) {
        lowerCard(sprite);
        tellPick(card, false);
        if (panelState == kStateSend) {
            // Taking a card out can change what the others allow, so the logic is asked again
            // about the remaining picks. Only the cards in its answer are raised, and they become
            // the new pick list.
            sendPickList.erase(std::remove(sendPickList.begin(), sendPickList.end(), card),
                               sendPickList.end());
            _CardGroup group = CardGroup_init_zero;
            for (int c : sendPickList) CardUtils::addCard(group, c, 0);
            const std::vector<CLIENT::STalaSpendAble> list = spendables(group);
            tellSendables(list);
            int* raise = prepareCardsMem(static_cast<unsigned>(std::min<size_t>(list.size(), kHandSlots)), 0);
            // prepareCardsMem has put the length in slot 0, already cut to the size of the hand,
            // so the loop stays within both arrays.
            for (int i = 0; i < raise[0]; ++i) raise[i + 1] = list[i].card;
            pushCardsForward(raise);
        }
        return;
    }

    raiseCard(sprite);
    tellPick(card, true);
    if (panelState == kStateThrow) {
        const int* a = seatCards[0];
        // Only one card can be thrown, so every other card of the hand is lowered.
        for (int n = 1; n <= kHandSlots && n <= a[0]; ++n) {
            if (a[n] == card || a[n] < 0) continue;
            if (eng::Sprite* other = searchCardID(a[n])) lowerCard(other);
        }
    } else if (panelState == kStateSend) {
        // The tapped card is checked together with the earlier picks. An empty answer means this
        // combination cannot be sent, and the tapped card goes back down.
        _CardGroup group = CardGroup_init_zero;
        CardUtils::addCard(group, card, 0);
        for (int c : sendPickList) CardUtils::addCard(group, c, 0);
        const std::vector<CLIENT::STalaSpendAble> list = spendables(group);
        tellSendables(list);
        if (list.empty()) {
            lowerCard(sprite);
            return;
        }
        // A copy is needed, because pushCardsForward clears sendPickList before it reads the
        // array.
        std::vector<int> raise = sendPickList;
        raise.push_back(card);
        if (raise.size() > static_cast<size_t>(kHandSlots)) raise.resize(kHandSlots);
        int* cards = prepareCardsMem(static_cast<unsigned>(raise.size()), 0);
        for (size_t i = 0; i < raise.size(); ++i) cards[i + 1] = raise[i];
        pushCardsForward(cards);
    } else if (panelState == kStateLay) {
        // Tapping one card of a meld picks the whole meld: for a meld of three, the other two are
        // reported and raised here, the tapped one having been done above. A card in no meld is
        // raised alone.
        const _AllPhom melds = TalaRule::getUserAllPhom(localHand(), true);
        for (int m = 0; m < TalaRule::countOfMelds(melds); ++m) {
            const _CardGroup& meld = melds.melds[m];
            if (TalaRule::getCardIndex(meld, card) < 0) continue;
            for (int i = 0; i < CardUtils::countOf(meld); ++i) {
                if (meld.cards[i] == card) continue;
                if (eng::Sprite* other = searchCardID(meld.cards[i])) {
                    tellPick(meld.cards[i], true);
                    raiseCard(other);
                }
            }
            break;
        }
    }
}

// --- raising and lowering the hand

void TalaChair::pushDownAllCards() {
    eng::Vec2 base;
    int step = 0;
    if (!slotPosition(0, 0, 0, base, step)) return;
    const int* a = seatCards[0];
    if (!a) return;
    for (int n = 1; n <= kHandSlots && n <= a[0]; ++n) {
        tellPick(a[n], false);
        eng::Sprite* sprite = a[n] >= 0 ? searchCardID(a[n]) : nullptr;
        if (!sprite) continue;
        // A card may still be sliding or turning, so its actions are stopped first, and then the
        // width and face that the flip would have restored are set by hand.
        sprite->stopAllActions();
        sprite->setPosition(base.x + static_cast<float>(step * (n - 1)), base.y);
        cardLayer->reorderChild(sprite, 13 + n);
        sprite->setScaleX(sprite->getScaleY());
        sprite->setSpriteFrame(getCardTextureName(getClientCardIdx(a[n]), false, true));
    }
}

// Takes over the counted array and releases it at the end, so the caller must not use or free it
// afterwards. The whole hand is lowered first, which reports every card as not picked; the listed
// cards are then reported as picked, so the owner's selection ends up matching this list. A null
// array only lowers the hand.
void TalaChair::pushCardsForward(int* cards) {
    pushDownAllCards();
    sendPickList.clear();
    if (cards) {
        const int n = std::min(cards[0], kHandSlots);
        const float rest = restHeight();
        for (int i = 1; i <= n; ++i) {
            sendPickList.push_back(cards[i]);
            tellPick(cards[i], true);
            if (eng::Sprite* sprite = searchCardID(cards[i])) sprite->setPositionY(rest + kRaise);
        }
    }
    deleteCardsMem(cards);
}

// --- marks and highlights

void TalaChair::markCardIDs(const int* cards) {
    if (!cards || !seatCards[0]) return;
    for (int i = 1; i <= cards[0]; ++i) {
        eng::Sprite* sprite = searchCardID(cards[i]);
        if (!sprite) continue;
        eng::Sprite* dot = util_getSprite(Constants::ASS_ICO_DOT);
        dot->setAnchorPoint(eng::Vec2(0, 0));
        dot->setPosition(kDotAt);
        // As a child of the card, the dot moves and scales with it and is removed with it.
        sprite->addChild(dot);
    }
}

void TalaChair::highlightCardU(int winner) {
    for (int s = 0; s < seatCount(); ++s) {
        const int* a = seatCards[s];
        if (!a || a[0] < 1) continue;
        // For the winner the greying stops at kLastDiscardSlot, so the cards laid after it keep
        // their colour; every other seat is greyed to its last card. With 30 slots in use, a
        // loser's slots 1 to 30 are all greyed.
        const int last = s == winner ? std::min(a[0], kLastDiscardSlot) : a[0];
        for (int n = 1; n <= last; ++n)
            if (eng::Sprite* sprite = a[n] >= 0 ? searchCardID(a[n]) : nullptr) sprite->setColor(kGreyTint);
    }
}

// The reverse choice: the hand slots keep their colour and everything from the first discard slot
// onwards is greyed, at every seat.
void TalaChair::highlightCardHands() {
    for (int s = 0; s < seatCount(); ++s) {
        const int* a = seatCards[s];
        if (!a || a[0] < kFirstDiscardSlot) continue;
        for (int n = kFirstDiscardSlot; n <= a[0]; ++n)
            if (eng::Sprite* sprite = a[n] >= 0 ? searchCardID(a[n]) : nullptr) sprite->setColor(kGreyTint);
    }
}

void TalaChair::unHighlightAllCards() {
    // Only the send phase brings the colours back; in another phase the call leaves the greying as
    // it is.
    if (panelState != kStateSend || !cardLayer) return;
    for (eng::Node* child : cardLayer->getChildren()) child->setColor(eng::Color3B::WHITE);
}

// --- the base's seat operations

void TalaChair::updateUserInfo(int seat, bool marked) {
    // The base has to run first, since the lift further down is added to the position it gives the
    // icon.
    ChairUI::updateUserInfo(seat, marked);
    if (!marked || !validSeat(seat)) return;
    // The base sets the icon beside the avatar; on this layout only the bottom seat's icon
    // needs lifting clear of the hand row below the money label.
    if (seat == 0)
        if (eng::Node* icon = getChildByTag(TAG_DEALER)) icon->setPositionY(icon->getPositionY() + 30);
}

void TalaChair::endGame(int seat) {
    ChairUI::endGame(seat);
    sendPickList.clear();
    // Seat -1 stands for the whole table: all the sprites go, and their listeners with them, so
    // the touch flag is simply cleared and the next setInteractive starts afresh. For a single
    // seat the cards stay in the layer.
    if (seat == -1) {
        handTouch = false;
        if (cardLayer) cardLayer->removeAllChildrenWithCleanup(true);
    }
}

// The base's dialog only: the player chooses the amount, and the dialog's confirmation sends the
// one buy-in request.
void TalaChair::showBuyinDlg() {
    ChairUI::showBuyinDlg();
}
