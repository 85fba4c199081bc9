/*
 * Draws the cards and seat marks of a Tiến lên table, with every card a sprite under one shared
 * node, cardsNode. A hand card is tagged by its id, so updateCards can find it again and slide it
 * to a new place, while thrown cards share one tag by which they are greyed and cleared as a
 * group. Positions come from hidden layout anchors, converted into the node's space by inCards.
 * initEventHandle must run before any card can be drawn, since it creates that node. Seat marks go
 * through updatePlayerAction, which sets the label and may start smoke or fireworks.
 */
#include "TLDLChair.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "ui/ImageView.h"
#include "ui/Widget.h"

namespace {

// The atlas is in poker order (kinds 2 to ace, suits spades, clubs, diamonds, hearts): a Tiến lên
// kind (3 to 2) moves one place and keeps its suit, so every card shows its own face.
constexpr int kKindBase[13] = {4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 0};
const eng::Color3B kRankColour(255, 255, 128);
constexpr float kThrowSeconds = 0.4f;
constexpr float kHandMoveSeconds = 0.2f;
constexpr float kDealStep = 0.1f;
constexpr float kDealFlight = 0.4f;
constexpr float kFlipSeconds = 0.2f;
constexpr float kGreyDelay = 0.5f;
constexpr float kEaseRate = 0.1f;
constexpr float kSmokeDy = -110.0f;
constexpr float kFireworkStep = 0.3f;

// True only in a room whose jackpotCountdown is exactly 1; it then selects back picture -2 instead
// of -1.
bool goldenBacks() {
    return GlobalVar::room && GlobalVar::room->jackpotCountdown == 1;
}

eng::Sprite* asSprite(eng::Node* node) {
    return dynamic_cast<eng::Sprite*>(node);
}

// If the atlas lacks the frame, the sprite keeps its current picture and the name is logged.
void setFrame(eng::Sprite* sprite, const std::string& frame) {
    if (eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->findSpriteFrame(frame))
        sprite->setSpriteFrame(f);
    else
        eng::log("tien len panel: frame not found: %s", frame.c_str());
}

}  // namespace

TLDLChair* TLDLChair::create() {
    return eng::createWith(new (std::nothrow) TLDLChair(), [](TLDLChair* panel) { return panel->init(); });
}

// The slot count starts at 26 here and becomes kSlots only after the base's initFirstTime has run.
// The dealer mark shares the cards' z level.
TLDLChair::TLDLChair() {
    zRoot = 1;
    zChip = 2;
    zAvatar = 3;
    zLabel = 5;
    zDealer = kZCards;
    zEffect = 3000;
    cardSlotCount = 26;
}

TLDLChair::~TLDLChair() {
    // The panel gives up its own reference to the touch listener here.
    if (listener) listener->release();
    listener = nullptr;
    cardSelectCallback = nullptr;
}

// The kind is id / 4 and the suit id % 4. Id 5 is kind 1, suit 1, and gives 8 + 1 = 9; id 51 is
// the last kind, which wraps to the start of the atlas and gives 0 + 3 = 3. Ids outside 0 to 51
// give -1.
int TLDLChair::getClientCardIdx(int id) {
    if (id < 0 || id > 51) return -1;
    return kKindBase[id / 4] + id % 4;
}

std::string TLDLChair::faceFrame(int id) {
    return getCardTextureName(getClientCardIdx(id), false, true);
}

// The number in the name joins seat and slot: seat 2 with k = 1 is 1201. The result is null when
// the layout has no such widget.
eng::ui::Widget* TLDLChair::cardAnchor(int seat, int k) const {
    return layoutWidget(std::string(cardAnchorPrefix) + std::to_string(1000 + 100 * seat + k));
}

// Goes through world space, because the widget and the cards have different parents. A missing
// widget, parent or cardsNode gives (0, 0), which looks like a real position, so callers that must
// know have to check the widget first.
eng::Vec2 TLDLChair::inCards(eng::Node* widget) const {
    if (!widget || !widget->getParent() || !cardsNode) return eng::Vec2();
    return cardsNode->convertToNodeSpace(widget->getParent()->convertToWorldSpace(widget->getPosition()));
}

eng::Vec2 TLDLChair::avatarInCards(int seat) const {
    return inCards(seatWidget(avatarPrefix, seat));
}

bool TLDLChair::isPreselected(int id) const {
    return std::find(preselectCards.begin(), preselectCards.end(), id) != preselectCards.end();
}

// Finds cards still tagged as hand cards. A card that updateCards has moved to the table carries
// the shared table tag and is not found by its id.
eng::Node* TLDLChair::searchCardID(int id) const {
    return cardsNode ? cardsNode->getChildByTag(kTagHandCard + id) : nullptr;
}

// The fraction is cut off, so an anchor at 123.7 gives 123; a height compared with this one must
// allow for that.
float TLDLChair::handBaseY() const {
    return static_cast<float>(static_cast<int>(inCards(cardAnchor(0, 0)).y));
}

void TLDLChair::initEventHandle() {
    ChairUI::initEventHandle();
    animateDeal = false;
    for (int seat = 0; seat < 4; ++seat)
        for (int k = 0; k < 2; ++k)
            if (eng::ui::Widget* mini = layoutWidget(foldSlotName(seat, k))) mini->setVisible(false);
    for (int k = 0; k < 2; ++k)
        if (eng::ui::Widget* anchor = layoutWidget(std::string(tableAnchorPrefix) + std::to_string(k)))
            anchor->setVisible(false);
    // One node for all cards gives them a common coordinate space and lets endGame clear the table
    // in one call. Until it exists, the card methods return early.
    cardsNode = eng::Node::create();
    cardsNode->setName("tldlCards");
    addChild(cardsNode, kZCards);
}

void TLDLChair::initFirstTime() {
    if (initialised) return;
    ChairUI::initFirstTime();
    // Set after the base call, so the base's first-time set-up still sees the earlier count.
    cardSlotCount = kSlots;
    // Hidden anchors still serve: their positions are what cardAnchor and inCards read when cards
    // are laid out.
    for (int seat = 0; seat < seatCount(); ++seat)
        for (int k = 0; k < kSlots; ++k)
            if (eng::ui::Widget* anchor = cardAnchor(seat, k)) anchor->setVisible(false);
}

void TLDLChair::updateCards(int seat, const int* cards, bool draw) {
    updateCards(seat, cards, draw, false, false);
}

// Lays out one seat from a counted array: cards[0] is the count and cards[1] onwards are ids by
// slot, the hand first and the thrown row from kFirstTableSlot. Each card takes one of three ways:
// an existing hand sprite slides, a dealt card flies in from the centre, and any other is created
// new. The draw flag is ignored and the base is given false.
void TLDLChair::updateCards(int seat, const int* cards, bool, bool greyLater, bool greyThrown) {
    if (!checkSeat(seat, "updateCards")) return;
    // Cleared whichever seat is updated; the loop below fills it again from the preselected cards
    // when the seat is 0.
    raisedCards.clear();
    suggestionValid = false;
    ChairUI::updateCards(seat, cards, false);
    if (!cardsNode) return;
    // Greying comes before the new cards are laid, so only groups already on the table turn grey
    // and the latest throw keeps its colour.
    if (greyThrown) {
        std::vector<eng::Node*> thrown;
        for (eng::Node* child : cardsNode->getChildren())
            if (child->getTag() == kTagTableCard) thrown.push_back(child);
        for (eng::Node* card : thrown) {
            // The 0.5 s wait is longer than the 0.4 s throw, so a card that has just been thrown
            // lands before it greys.
            if (greyLater)
                card->runAction(eng::Sequence::create(eng::DelayTime::create(kGreyDelay),
                                                      eng::TintTo::create(0, eng::Color3B::GRAY)));
            else
                card->setColor(eng::Color3B::GRAY);
        }
    }
    // A null array is allowed: the picks are reset and the table may be greyed, but no card is
    // placed.
    if (!cards) return;
    // A count above kSlots is cut down, so the loop never goes beyond the seat's slots.
    const int count = std::min(cards[0], kSlots);
    const eng::Vec2 avatar = avatarInCards(seat);
    const std::string back = getCardTextureName(goldenBacks() ? -2 : -1, false, true);
    const eng::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    for (int J = 1; J <= count; ++J) {
        const bool table = J >= kFirstTableSlot;
        const int k = table ? kHandSlots : 0;
        eng::ui::Widget* first = cardAnchor(seat, k);
        eng::ui::Widget* next = cardAnchor(seat, k + 1);
        const int id = cards[J];
        // A negative id is an empty slot. It is skipped without closing the row, because the
        // column comes from the slot number.
        if (id < 0) continue;
        if (id > 51) {
            eng::log("tien len panel: seat %d slot %d: card id %d is no card", seat, J, id);
            continue;
        }
        if (!first || !next) {
            eng::log("tien len panel: the layout has no row anchors for seat %d", seat);
            return;
        }
        const eng::Vec2 p0 = inCards(first);
        // Only the first two anchors of a row are used; their distance, cut to a whole number,
        // spaces the rest. It is negative when the row runs leftwards. With p0.x = 100 and spacing
        // 40, hand slot 3 is column 2 and lies at 180.
        const int spacing = static_cast<int>(inCards(next).x - p0.x);
        const int column = table ? J - kFirstTableSlot : J - 1;
        const float x = p0.x + column * spacing;
        float raise = 0;
        if (isPreselected(id)) {
            raise = kRaise;
            // Only the local seat reports its raised cards. The callback runs before the sprite is
            // moved or created, so it cannot rely on finding the card in its new place.
            if (seat == 0) {
                if (cardSelectCallback) cardSelectCallback(id, true);
                raisedCards.push_back(id);
            }
        }
        // The card is already on screen as a hand card, so its sprite is kept and moves from where
        // it is, which makes a throw slide out of the hand.
        if (eng::Sprite* reused = asSprite(cardsNode->getChildByTag(kTagHandCard + id))) {
            // The parent may hold the last reference, so the sprite is retained while it is taken
            // out and added again.
            reused->retain();
            reused->removeFromParentAndCleanup(false);
            cardsNode->addChild(reused);
            reused->release();
            // A deal may be cut short here, with the back still showing or the card squeezed in
            // mid-flip. The face, the stopped actions and the full scale put it right whatever
            // stage it had reached.
            setFrame(reused, faceFrame(id));
            reused->stopAllActions();
            reused->setScale(1);
            if (table) {
                // The id tag is given up for the shared one, so the card can be greyed and cleared
                // with the table, and a later deal of the same id does not pick up this sprite.
                // Its touch listeners go too, since it is no longer in the hand.
                reused->setTag(kTagTableCard);
                eng::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(reused);
                reused->runAction(
                    eng::EaseIn::create(eng::MoveTo::create(kThrowSeconds, eng::Vec2(x, p0.y)), kEaseRate));
            } else {
                reused->setTag(kTagHandCard + id);
                reused->runAction(eng::MoveTo::create(kHandMoveSeconds, eng::Vec2(x, p0.y + raise)));
            }
            continue;
        }
        if (animateDeal && !table) {
            eng::Sprite* card = util_getSprite(back.substr(0, back.size() - 4));
            card->setPosition(centre);
            // Cards leave the centre 0.1 s apart. Slot 13 starts after 1.3 s, flies for 0.4 s and
            // flips for another 0.4 s, so it is done at about 2.1 s.
            const float delay = J * kDealStep;
            if (seat == 0) {
                const std::string face = faceFrame(id);
                // In a row that runs leftwards, each later card gets a lower z, so a card still
                // lies below its right-hand neighbour. In a row to the right, all have z 0 and the
                // order of adding decides.
                cardsNode->addChild(card, spacing < 0 ? kHandSlots - 1 - J : 0, kTagHandCard + id);
                // The flip narrows the back to a tenth of its width, swaps the picture while it is
                // thin and widens it again.
                card->runAction(
                    eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::MoveTo::create(kDealFlight, eng::Vec2(x, p0.y + raise)),
                                          eng::ScaleTo::create(kFlipSeconds, 0.1f, 1.0f),
                                          eng::CallFunc::create([card, face] { setFrame(card, face); }),
                                          eng::ScaleTo::create(kFlipSeconds, 1.0f, 1.0f)));
            } else {
                // For other seats the dealt card is only a show: it flies face down to the avatar
                // and removes itself, so it needs no tag.
                cardsNode->addChild(card);
                card->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                                      eng::MoveTo::create(kDealFlight, avatar),
                                                      eng::RemoveSelf::create()));
            }
            continue;
        }
        eng::Sprite* card = util_getSprite(faceFrame(id).substr(0, faceFrame(id).size() - 4));
        if (table) {
            cardsNode->addChild(card, 0, kTagTableCard);
            // A thrown card with no hand sprite, as when another seat plays, starts at that seat's
            // avatar and flies to the row.
            card->setPosition(avatar);
            card->runAction(
                eng::EaseIn::create(eng::MoveTo::create(kThrowSeconds, eng::Vec2(x, p0.y)), kEaseRate));
        } else {
            cardsNode->addChild(card, spacing < 0 ? kHandSlots - 1 - J : 0, kTagHandCard + id);
            card->setPosition(x, p0.y + raise);
        }
    }
}

void TLDLChair::updateCardMini(int seat, int count, bool golden) {
    eng::ui::Widget* mini = layoutWidget(foldSlotName(seat, 0));
    auto* image = dynamic_cast<eng::ui::ImageView*>(mini);
    if (!image) return;
    image->loadTexture(getCardTextureName(golden ? -2 : -1, true, true), eng::ui::TextureResType::PLIST);
    // The local seat never shows the small back, and other seats show it only while they hold
    // cards.
    image->setVisible(seat != 0 && count > 0);
}

// Lays the winning hand along the table's own row. Unlike the array of updateCards, this one has
// no leading count: ids start at index 0 and the length is passed separately.
void TLDLChair::updateToitrang(int seat, const int* cards, int count) {
    if (!checkSeat(seat, "updateToitrang") || !cards || !cardsNode) return;
    eng::ui::Widget* a0 = layoutWidget(std::string(tableAnchorPrefix) + "0");
    eng::ui::Widget* a1 = layoutWidget(std::string(tableAnchorPrefix) + "1");
    if (!a0 || !a1) {
        eng::log("tien len panel: the layout has no instant-win row");
        return;
    }
    const eng::Vec2 p0 = inCards(a0);
    const int spacing = static_cast<int>(inCards(a1).x - p0.x);
    const eng::Vec2 origin = avatarInCards(seat);
    for (int i = 0; i < count; ++i) {
        const int id = cards[i];
        // An invalid id is skipped but keeps its column, so the cards after it do not close up.
        if (id < 0 || id > 51) continue;
        eng::Sprite* card = asSprite(cardsNode->getChildByTag(kTagHandCard + id));
        if (card) {
            card->retain();
            card->removeFromParentAndCleanup(false);
            card->stopAllActions();
            card->setScale(1);
            setFrame(card, faceFrame(id));
            cardsNode->addChild(card, kZInstantRow);
            card->release();
        } else {
            card = util_getSprite(faceFrame(id).substr(0, faceFrame(id).size() - 4));
            cardsNode->addChild(card, kZInstantRow);
        }
        // Another seat's cards come out of its avatar; for the local seat, a hand card slides from
        // where it lies.
        if (seat != 0) card->setPosition(origin);
        card->runAction(eng::EaseOut::create(
            eng::MoveTo::create(kThrowSeconds, eng::Vec2(p0.x + i * spacing, p0.y)), kEaseRate));
    }
}

void TLDLChair::updatePlayerAction(int seat, int code) {
    if (!checkSeat(seat, "updatePlayerAction")) return;
    ChairUI::updatePlayerAction(seat, code);
    auto* label = dynamic_cast<eng::Label*>(getChildByTag(seat + TAG_ACTION));
    // The colour is reset on every call, so the rank colour of an earlier mark does not stay on
    // the next one.
    if (label) label->setColor(eng::Color3B::YELLOW);
    auto text = [&](const std::string& s) {
        if (label) label->setString(s);
    };
    // Both bounds are exclusive, so this covers 1 to 99 cards: kActCardsLeft + 7 shows 7 and the
    // caption.
    if (code > kActCardsLeft && code < kActCardsLeft + 100) {
        text(std::to_string(code - kActCardsLeft) + util_getText("tlcard"));
    } else if (code == kActPassed) {
        text(util_getText("foldTL"));
    } else if (code == kActInstantWin) {
        text(util_getText("utl"));
        fireworks(seat);
    } else if (code == kActFrozen) {
        text(util_getText("tlcong"));
        smoke(seat);
    } else if (code == kActLastSpade3) {
        text(util_getText("thui3b"));
        smoke(seat);
    } else if (code >= kActRank && code <= kActOut) {
        // "rank" plus the longest int, 11 characters with its sign, plus the terminator fills
        // exactly 16 bytes. The code kActRank + 2 looks up the text rank2.
        char key[16];
        std::snprintf(key, sizeof(key), "rank%d", code - kActRank);
        text(util_getText(key));
        // The first rank keeps the yellow set above; later ranks get the paler colour, and kActOut
        // adds smoke.
        if (code > kActRank && label) label->setColor(kRankColour);
        if (code == kActOut && label) smoke(seat);
    }
}

void TLDLChair::smoke(int seat) {
    showParticle(seat, Constants::ASS_PARTICLE_CARDGAME_SMOKE, util_getAssetName(Constants::ASS_ICO_SMOKE), 0,
                 kSmokeDy, false, eng::Color4F::WHITE, eng::Color4F::WHITE);
    util_playSoundNoResponse(Constants::ASS_SND_SMOKE, false);
}

// Plays seven bursts, one every 0.3 s. The distances are drawn once and lie between 50 and 149, so
// the bursts mirror each other around the seat; the parity of r1 decides which sound is a and
// which is b.
void TLDLChair::fireworks(int seat) {
    const long r1 = lrand48(), r2 = lrand48(), r3 = lrand48();
    const float m2 = static_cast<float>(r2 % 100) + 50, m3 = static_cast<float>(r3 % 100) + 50;
    const char* a = (r1 % 2) ? Constants::ASS_SND_FIREWORK : Constants::ASS_SND_FIREWORK_ALT;
    const char* b = (r1 % 2) ? Constants::ASS_SND_FIREWORK_ALT : Constants::ASS_SND_FIREWORK;
    struct Burst {
        float dx, dy;
        eng::Color4F colour;
        const char* sound;
    };
    const Burst bursts[7] = {{-m2, m3, eng::Color4F::RED, b},    {m2, m3, eng::Color4F::YELLOW, a},
                             {0, -m3, eng::Color4F::BLUE, b},    {-m2, -m3, eng::Color4F::RED, b},
                             {m2, -m3, eng::Color4F::YELLOW, a}, {0, m3, eng::Color4F::BLUE, b},
                             {0, -m3, eng::Color4F::BLUE, b}};
    std::vector<eng::FiniteTimeAction*> steps;
    for (const Burst& burst : bursts) {
        steps.push_back(eng::DelayTime::create(kFireworkStep));
        // The burst is captured by value, because the local array is gone by the time the sequence
        // reaches this step.
        steps.push_back(eng::CallFunc::create([this, seat, burst] {
            showParticle(seat, Constants::ASS_PARTICLE_CARDGAME_FIREWORK,
                         util_getAssetName(Constants::ASS_ICO_STAR), burst.dx, burst.dy, true,
                         eng::Color4F::WHITE, burst.colour);
            util_playSoundNoResponse(burst.sound, false);
        }));
    }
    runAction(eng::Sequence::create(steps));
}

// Keeps the seat's flag and its label in step: 1 marks a passed seat, and unfold sets -1.
void TLDLChair::fold(int seat) {
    if (!checkSeat(seat, "fold")) return;
    seatFolded[seat] = 1;
    updatePlayerAction(seat, kActPassed);
}

void TLDLChair::unfold(int seat) {
    if (!checkSeat(seat, "unfold")) return;
    seatFolded[seat] = -1;
    updatePlayerAction(seat, 0);
}

// All thrown cards share one tag, so the lookup returns one of them at a time, and the loop
// removes each until none is left.
void TLDLChair::clearThrowCards() {
    if (!cardsNode) return;
    while (eng::Node* card = cardsNode->getChildByTag(kTagTableCard)) card->removeFromParent();
}

void TLDLChair::endGame(int seat) {
    ChairUI::endGame(seat);
    preselectCards.clear();
    // Seat -1 stands for the whole table: touch goes off and every card is removed. With a real
    // seat, the sprites stay and only the preselection is dropped here.
    if (seat == -1) {
        interactive = false;
        if (cardsNode) cardsNode->removeAllChildren();
    }
}

// Changes only the picture of the small backs; whether they show is left to updateCardMini.
void TLDLChair::updateJackpot(int64_t amount, bool golden) {
    ChairUI::updateJackpot(amount, golden);
    for (int seat = 0; seat < 4; ++seat)
        for (int k = 0; k < 2; ++k)
            if (auto* mini = dynamic_cast<eng::ui::ImageView*>(layoutWidget(foldSlotName(seat, k))))
                mini->loadTexture(getCardTextureName(golden ? -2 : -1, true, true),
                                  eng::ui::TextureResType::PLIST);
}

void TLDLChair::shiftTop(float dy) {
    ChairUI::shiftTop(dy);
    // The shift is divided by the vertical scale because the widgets lie in the panel's space; a
    // zero scale counts as 1. Only seat 2's avatar, seat and money widgets move here, not its card
    // anchors.
    const float scale = getScaleY() != 0 ? getScaleY() : 1.0f;
    for (const char* prefix : {avatarPrefix, invitePrefix, emptyAvatarPrefix, sitPrefix, totalMoneyPrefix})
        if (eng::ui::Widget* w = seatWidget(prefix, 2)) w->setPositionY(w->getPositionY() + dy / scale);
}
