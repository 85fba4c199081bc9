/*
 * Lets ChairUI keep and draw the seats, and adds the hold'em details around its calls. A hand
 * arrives as an int array whose first entry is the card count. updateCards compares it with the
 * hand held in seatCards, drops stale updates, lets the base redraw, then flies a back from the
 * jackpot light to the avatar for each new card. Positions and flights are in this panel's own
 * coordinates. initFirstTime has to run while the base's initialised flag is still false, or its
 * hiding pass is skipped.
 */
#include "PokerChair.h"

#include <memory>
#include <new>
#include <string>

#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Widget.h"

// The hold'em layout uses the base's widget names and z orders as they stand.
PokerChair::PokerChair() = default;

PokerChair* PokerChair::create() {
    return eng::createWith(new (std::nothrow) PokerChair(), [](PokerChair* panel) { return panel->init(); });
}

// PokerHKChair takes its captions from here too, and blanks the label when it gets null.
const char* PokerChair::actionKey(int code) {
    switch (code) {
        case PLACT_CHECK:
            return "check";
        case PLACT_CALL:
            return "call";
        case PLACT_SB:
            return "sb";
        case PLACT_BB:
            return "bb";
        case PLACT_BET:
            return "bet";
        default:
            return nullptr;
    }
}

const char* PokerChair::flyingBackFrame() {
    const bool golden = GlobalVar::room && GlobalVar::room->jackpotCountdown == 1;
    return golden ? Constants::ASS_ICO_CARD_BACK_GOLDEN : Constants::ASS_ICO_CARD_BACK;
}

void PokerChair::initFirstTime() {
    // The flag is tested before the base call below, so the hiding happens once while the base
    // method still runs on every call.
    if (!initialised) {
        for (int seat = 0; seat < seatCount(); ++seat) {
            if (eng::ui::Widget* bet = seatWidget(betBgPrefix, seat)) bet->setVisible(false);
            for (int k = 0; k < 2; ++k)
                if (eng::ui::Widget* slot = layoutWidget(foldSlotName(seat, k).c_str()))
                    slot->setVisible(false);
        }
        // The board holds five cards whatever the number of seats.
        for (int k = 0; k < PUBLIC_CARD_COUNT; ++k) {
            if (eng::ui::Widget* card = seatWidget(publicCardPrefix, k)) {
                card->setVisible(false);
                // Rising z orders let each board card lie over the one to its left or before it.
                card->setLocalZOrder(k);
            }
        }
    }
    ChairUI::initFirstTime();
}

void PokerChair::updateCards(int seat, const int* cards, bool draw) {
    if (!cards) {
        ChairUI::updateCards(seat, nullptr, true);
        return;
    }
    if (!validSeat(seat)) {
        ChairUI::updateCards(seat, cards, draw);
        return;
    }
    // The old hand is read before the base is called, because the comparison needs the seat as it
    // was before this update.
    const int* old = seatCards[seat];
    const int n = cards[0];
    const int m = old ? old[0] : 0;
    // A deferred deal step that arrives after a later one, or one that would turn a known face
    // back into a back, changes nothing.
    if (n < m && n > 0) return;
    // With equal counts only a known face (0 or more) replaced by -1 is stale. Backs that turn
    // into faces pass, so a showdown still redraws.
    if (n == m && n >= 1) {
        for (int i = 1; i <= n; ++i)
            if (old[i] >= 0 && cards[i] == -1) return;
    }
    // Card numbers start at 1 here. Going from one card to two gives 2, so card 1 stays put and
    // card 2 flies; an equal count gives n + 1 and nothing flies. The n < m case is left only for
    // an empty or negative count, as shorter hands have returned above.
    const int firstNew = n < m ? 1 : m + 1;
    ChairUI::updateCards(seat, cards, true);
    if (!dealAnimated || n < 0) return;

    eng::ui::Widget* light = layoutWidget(jackpotLightName);
    eng::ui::Widget* avatar = seatWidget(avatarPrefix, seat);
    if (!light || !avatar) return;
    // The light and the avatar may hang under different parents, so both ends of the flight go
    // through world space into this panel, where the flying back is added.
    const eng::Vec2 origin =
        convertToNodeSpace(light->getParent()->convertToWorldSpace(light->getPosition()));
    const eng::Vec2 target =
        convertToNodeSpace(avatar->getParent()->convertToWorldSpace(avatar->getPosition()));
    for (int i = 1; i <= n; ++i) {
        // A face is a child of the panel tagged from 1 within its seat, for example TAG_CARD + 201
        // for the first card of seat 2. A back is a layout slot counted from 0, hence i - 1.
        eng::Node* node = cards[i] >= 0
                              ? getChildByTag(TAG_CARD + 100 * seat + i)
                              : static_cast<eng::Node*>(layoutWidget(foldSlotName(seat, i - 1).c_str()));
        if (i < firstNew) {
            if (node) node->setVisible(true);
            continue;
        }
        if (!node) continue;
        // The real card stays hidden until its flying back lands, or it would be seen at the seat
        // before it was dealt.
        node->setVisible(false);
        eng::Sprite* back = util_getSprite(flyingBackFrame());
        back->setScale(0.1f);
        back->setPosition(origin);
        addChild(back, zEffect);
        // The base redraws a seat's faces on every update, so the landing keeps its own
        // reference to the node it shows.
        node->retain();
        std::shared_ptr<eng::Node> shown(node, [](eng::Node* n) { n->release(); });
        // Sound, growth and movement start together, and the card is shown before the back removes
        // itself, so no gap appears between them. All new cards of one update fly at the same
        // time.
        back->runAction(eng::Sequence::create(
            eng::Spawn::create(
                eng::CallFunc::create([] { util_playSoundNoResponse(Constants::ASS_SND_DEALCARD, false); }),
                eng::ScaleTo::create(kDealSeconds, 0.9f), eng::MoveTo::create(kDealSeconds, target)),
            eng::CallFunc::create([shown] { shown->setVisible(true); }), eng::RemoveSelf::create()));
        const float scaleX = node->getScaleX();
        const float scaleY = node->getScaleY();
        // The card shrinks only after its own scale is saved. It waits out the 0.2 second flight
        // and then grows back to that scale over another 0.2 seconds.
        node->setScale(0.1f);
        node->runAction(eng::Sequence::create(eng::DelayTime::create(kDealSeconds),
                                              eng::ScaleTo::create(kDealSeconds, scaleX, scaleY)));
    }
}

void PokerChair::updatePlayerAction(int seat, int code) {
    eng::ui::Widget* avatar = seatWidget(avatarPrefix, seat);
    if (!avatar || !avatar->isVisible()) return;
    ChairUI::updatePlayerAction(seat, code);
    // Codes outside this range keep whatever the base wrote. Within it actionKey has a text for
    // each code, so no null key reaches util_getConfig.
    if (code < PLACT_CHECK || code > PLACT_BET) return;
    if (auto* label = dynamic_cast<eng::Label*>(getChildByTag(TAG_ACTION + seat)))
        label->setString(util_getConfig(actionKey(code), eng::Value("")).asString());
}

void PokerChair::shiftTop(float dy) {
    ChairUI::shiftTop(dy);
    // Widget positions are in the panel's unscaled units, so a shift of 100 at scale 0.5 becomes
    // 200. A zero scale uses dy as it is to avoid the division. The shift is added to the present
    // position, so a second call moves the seats further.
    const float d = getScale() != 0 ? dy / getScale() : dy;
    for (int seat : {3, 4}) {
        eng::ui::Widget* widgets[] = {
            seatWidget(avatarPrefix, seat),
            seatWidget(invitePrefix, seat),
            seatWidget(emptyAvatarPrefix, seat),
            seatWidget(sitPrefix, seat),
            layoutWidget(foldSlotName(seat, 0).c_str()),
            layoutWidget(foldSlotName(seat, 1).c_str()),
            seatWidget(betBgPrefix, seat),
        };
        for (eng::ui::Widget* w : widgets)
            if (w) w->setPositionY(w->getPositionY() + d);
    }
}
