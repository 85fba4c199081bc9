/*
 * Lays out the stud hands as a row of up to kCardSlots sprites centred on each avatar, on top of
 * what ChairUI draws. updateCards rejects stale hands, lets the base redraw, then places each card
 * and, when dealAnimated is set, flies the new ones in from the jackpot light. Cards are found
 * again by the tag from cardTag, which is how fold and foldCard reach them later to grey them.
 * initFirstTime sets the slot count before the base builds on it, so it belongs ahead of any hand.
 */
#include "PokerHKChair.h"

#include <memory>
#include <new>
#include <string>

#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PokerChair.h"
#include "UtilAsset.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/ImageView.h"
#include "ui/Widget.h"

namespace {

const eng::Color3B kGrey(166, 166, 166);

// Cards count from 0 here and the added 1 gives the numbering PokerChair uses, so card 0 of seat 2
// has TAG_CARD + 201. Each seat has a block of 100 tags.
int cardTag(int seat, int i) {
    return ChairUI::TAG_CARD + 1 + 100 * seat + i;
}

// Any id other than -2 gives the plain back, faces included.
const char* backFrame(int id) {
    return id == -2 ? Constants::ASS_ICO_CARD_BACK_GOLDEN : Constants::ASS_ICO_CARD_BACK;
}

}  // namespace

// The layers rise from the root through chips, avatars, labels and dealer mark to the effects.
// With dealAnimated off, cards appear in place until it is switched on.
PokerHKChair::PokerHKChair() {
    zRoot = 1;
    zChip = 2;
    zAvatar = 3;
    zLabel = 4;
    zDealer = 5;
    zEffect = 3000;
    dealAnimated = false;
}

PokerHKChair* PokerHKChair::create() {
    return eng::createWith(new (std::nothrow) PokerHKChair(),
                           [](PokerHKChair* panel) { return panel->init(); });
}

void PokerHKChair::initFirstTime() {
    if (initialised) return;
    // Set ahead of the base call, so that the base's first-time setup already sees the stud slot
    // count.
    cardSlotCount = kCardSlots;
    ChairUI::initFirstTime();
}

eng::Node* PokerHKChair::cardAt(int seat, int i) const {
    return getChildByTag(cardTag(seat, i));
}

void PokerHKChair::updateCards(int seat, const int* cards, bool) {
    if (!cards) {
        ChairUI::updateCards(seat, nullptr, true);
        return;
    }
    if (!validSeat(seat)) {
        ChairUI::updateCards(seat, cards, true);
        return;
    }
    const int n = cards[0];
    const int* old = seatCards[seat];
    const int p = old ? old[0] : 0;
    // Index from 0 of the first card to fly. Going from three cards to four gives 3, so only the
    // fourth flies; with equal counts none does.
    int firstNew = p;
    if (n < p) {
        // A deferred redraw that arrives after a later one keeps the longer hand.
        if (n > 0) return;
        firstNew = 0;
    } else if (n == p && n > 0) {
        // A redraw that would turn a known face back into a plain back is stale.
        for (int i = 1; i <= n; ++i)
            if (old[i] >= 0 && cards[i] == -1) return;
    }
    ChairUI::updateCards(seat, cards, true);
    if (n <= 0) return;

    eng::ui::Widget* light = layoutWidget(jackpotLightName);
    eng::ui::Widget* avatar = seatWidget(avatarPrefix, seat);
    if (!avatar) return;
    // A missing light only cancels the flight, while a missing avatar has already ended the method
    // because the cards would have no place.
    const eng::Vec2 origin = light ? toPanel(light, eng::Vec2()) : eng::Vec2();
    const bool golden = GlobalVar::room && GlobalVar::room->jackpotCountdown == 1;
    // Cards beyond the slot count are not placed.
    const int shown = n < kCardSlots ? n : kCardSlots;
    for (int i = 0; i < shown; ++i) {
        // The backs stand on the table as sprites of their own, not in the layout's mini slots.
        if (eng::ui::ImageView* slot = foldSlot(seat, i)) slot->setVisible(false);
        const int id = cards[i + 1];
        eng::Node* card = cardAt(seat, i);
        // Where no node carries the card's tag after the base's redraw, a back is added under it,
        // so later updates and folds can find it.
        if (!card) {
            card = util_getSprite(backFrame(id));
            addChild(card, kZCard, cardTag(seat, i));
        }
        // The node may be left from an earlier update, so order, scale, rotation, anchor and
        // position are all set again. Later cards lie over earlier ones.
        card->setLocalZOrder(kZCard + 1 + i);
        card->setScale(kCardScale);
        card->setRotation(0);
        card->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The row is centred for five cards: card 0 sits two steps left of the avatar, card 2 on
        // it and card 4 two steps right.
        const eng::Vec2 place = toPanel(avatar, eng::Vec2(-2 * kCardStep + kCardStep * i, 0));
        card->setPosition(place);
        if (i < firstNew || !dealAnimated || !light) continue;
        auto* sprite = dynamic_cast<eng::Sprite*>(card);
        card->setScale(0.1f);
        card->setPosition(origin);
        card->setOpacity(25);
        // A function rather than a stored action, so that each card gets fresh action objects. The
        // flight restores the scale and opacity lowered just above.
        auto flight = [place] {
            return eng::Spawn::create(
                eng::MoveTo::create(kFlightSeconds, place), eng::ScaleTo::create(kFlightSeconds, kCardScale),
                eng::CallFunc::create([] { util_playSoundNoResponse(Constants::ASS_SND_DEALCARD, false); }),
                eng::FadeIn::create(kFlightSeconds));
        };
        // The delay follows the place in the hand: 0.1 seconds for card 0 and 0.4 for card 3, even
        // when card 3 is the only new one.
        const float wait = (i + 1) * 0.1f;
        if (id < 0 || !sprite) {
            card->runAction(eng::Sequence::create(eng::DelayTime::create(wait), flight()));
            continue;
        }
        // A face-up card flies as a back and turns over where it lands.
        const std::string face = ChairUI::getCardTextureName(id, false, true);
        sprite->setSpriteFrame(
            util_getAssetName(golden ? Constants::ASS_ICO_CARD_BACK_GOLDEN : Constants::ASS_ICO_CARD_BACK));
        card->retain();
        // The callback owns this reference, so the sprite stays valid for the picture change and
        // is released once the action is gone.
        std::shared_ptr<eng::Sprite> held(sprite, [](eng::Sprite* s) { s->release(); });
        // After landing, the card pauses, narrows to a width scale of 0.1, changes its picture
        // while it is thinnest and widens again, which looks like a turn.
        card->runAction(eng::Sequence::create(
            {eng::DelayTime::create(wait), flight(), eng::DelayTime::create(kFlipSeconds),
             eng::ScaleTo::create(kFlipSeconds, 0.1f, kCardScale), eng::CallFunc::create([held, face] {
                 held->setSpriteFrame(face);
                 util_playSoundNoResponse(Constants::ASS_SND_REVEAL_CARD, false);
             }),
             eng::ScaleTo::create(kFlipSeconds, kCardScale, kCardScale)}));
    }
}

void PokerHKChair::updatePlayerAction(int seat, int code) {
    eng::ui::Widget* avatar = seatWidget(avatarPrefix, seat);
    if (!avatar || !avatar->isVisible()) return;
    ChairUI::updatePlayerAction(seat, code);
    auto* label = dynamic_cast<eng::Label*>(getChildByTag(seat + TAG_ACTION));
    if (!label) {
        eng::log("lbl action NULL %d", seat);
        return;
    }
    // Code 0 keeps the base's label. Any other code without a key blanks it, unlike PokerChair,
    // which leaves such labels alone.
    if (code == 0) return;
    const char* key = code == PLACT_WIN ? "win" : PokerChair::actionKey(code);
    label->setString(key ? util_getConfig(key, eng::Value("")).asString() : "");
}

void PokerHKChair::fold(int seat) {
    ChairUI::fold(seat);
    if (!validSeat(seat)) return;
    // -1 marks the whole hand as folded, where foldCard stores the index of a single card.
    seatFolded[seat] = -1;
    const int count = seatCards[seat] ? seatCards[seat][0] : 0;
    for (int i = 0; i < count; ++i) {
        if (eng::Node* card = cardAt(seat, i)) {
            card->setColor(kGrey);
            // Full opacity makes a card that was still faint from its flight show clearly in grey.
            card->setOpacity(255);
        }
    }
}

void PokerHKChair::foldCard(int seat, int card) {
    if (!validSeat(seat)) return;
    // The index counts from 0, as in cardAt, and is stored even when no sprite is there to grey.
    seatFolded[seat] = card;
    if (eng::Node* sprite = cardAt(seat, card)) {
        sprite->setColor(kGrey);
        sprite->setOpacity(255);
    }
}

void PokerHKChair::shiftTop(float dy) {
    ChairUI::shiftTop(dy);
    // The shift is converted to the panel's own units; a shift of 60 at scale 1.5 moves the
    // widgets by 40.
    const float d = getScale() != 0 ? dy / getScale() : dy;
    for (int seat : {3, 4}) {
        // The cards are not in this list, as updateCards works out their places from the avatar
        // each time.
        eng::ui::Widget* widgets[] = {seatWidget(avatarPrefix, seat), seatWidget(invitePrefix, seat),
                                      seatWidget(emptyAvatarPrefix, seat), seatWidget(sitPrefix, seat)};
        for (eng::ui::Widget* w : widgets)
            if (w) w->setPositionY(w->getPositionY() + d);
    }
}
