// The seats panel's game drawing: each seat's cards, action labels, public cards, the pot and
// the chips that fly around the table, the turn timer, folding and the end of a game.
#include <cstdio>

#include "ChairUI.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/ActionProgressTimer.h"
#include "nodes/Label.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "resources/Texture2D.h"
#include "ui/ImageView.h"
#include "ui/TextBMFont.h"

namespace {
// Draws a running game on the seats panel and keeps the card arrays, bets and fold flags behind
// the drawing. Drawn items are found again by tag and seat, so updates change or remove them
// without stored pointers. updateCards stores a seat's cards and draws faces or face-down slots,
// fold greys them, and endGame clears one seat or, with -1, the whole table. showPublicCards adds
// to the cards already out, so a new hand needs endGame(-1) first. A turn's blinking and warning
// sounds run on its timer node and end with it.
const eng::Color3B kGrey(166, 166, 166);
const eng::Color3B kFoldGrey(123, 123, 123);
const eng::Color3B kTimerTint(255, 10, 90);
// A fifth of full opacity, 51 of 255.
constexpr uint8_t kFoldedOpacity = 51;
constexpr int kMaxCardId = 51;
constexpr float kShortestTimedTurn = 4.0f;  // a shorter turn shows no timer
constexpr float kWarningSeconds = 3.0f;     // the timer blinks and warns through its last 3 s

bool seatedLocally() {
    return GlobalVar::room && GlobalVar::room->myChair < GlobalVar::room->getMaxUser();
}

// Several children can carry the same tag and getChildByTag returns one at a time, hence the loop
// until none is left.
void removeAllByTag(eng::Node* parent, int tag) {
    while (eng::Node* child = parent->getChildByTag(tag)) parent->removeChild(child, true);
}
}  // namespace

// --- counted card arrays and pictures

int* ChairUI::prepareCardsMem(unsigned count, int fill) {
    // One int more than the cards, for the count: a count of 5 with fill 0 gives {5, 0, 0, 0, 0,
    // 0}. The caller owns the array and gives it back through deleteCardsMem.
    int* cards = new int[count + 1];
    cards[0] = static_cast<int>(count);
    for (unsigned i = 1; i <= count; ++i) cards[i] = fill;
    return cards;
}

void ChairUI::deleteCardsMem(int* cards) {
    delete[] cards;
}

std::string ChairUI::getCardTextureName(int id, bool mini, bool withExtension) {
    std::string name;
    // No upper limit is tested here; updateCards and showPublicCards check against kMaxCardId
    // before asking for a face. An id below -2 gives an empty name.
    if (id >= 0)
        name = std::string(mini ? Constants::ASS_ICO_CARDMINI : Constants::ASS_ICO_CARD) + std::to_string(id);
    else if (id == -1)
        name = mini ? Constants::ASS_ICO_CARDMINI_BACK : Constants::ASS_ICO_CARD_BACK;
    else if (id == -2)
        name = mini ? Constants::ASS_ICO_CARDMINI_BACK_GOLDEN : Constants::ASS_ICO_CARD_BACK_GOLDEN;
    else
        return "";
    return withExtension ? util_getAssetName(name) : name;
}

std::string ChairUI::getCardFoldTextureName(bool mini, bool withExtension) {
    const bool golden = GlobalVar::room && GlobalVar::room->jackpotCountdown == 1;
    return getCardTextureName(golden ? -2 : -1, mini, withExtension);
}

std::string ChairUI::foldSlotName(int seat, int k) const {
    const int number = 100 * seat + k;
    char name[64];
    // Seat 0 slot 3 gives imgFold003, slot 12 gives imgFold12 and seat 2 slot 3 gives imgFold203:
    // the zeros are added for single digits alone.
    std::snprintf(name, sizeof(name), number < 10 ? "%s00%d" : "%s%d", foldSlotPrefix ? foldSlotPrefix : "",
                  number);
    return name;
}

eng::ui::ImageView* ChairUI::foldSlot(int seat, int k) const {
    return dynamic_cast<eng::ui::ImageView*>(layoutWidget(foldSlotName(seat, k)));
}

// --- a seat's cards

void ChairUI::clearCardDrawing(int seat) {
    // Seats lie 100 tags apart, so seat 2 starts at 1201; more than 100 slots would run into the
    // next seat's faces and slot names.
    for (int k = 0; k < cardSlotCount; ++k) {
        removeAllByTag(this, TAG_CARD + 1 + 100 * seat + k);
        if (eng::ui::ImageView* slot = foldSlot(seat, k)) slot->setVisible(false);
    }
}

void ChairUI::updateCards(int seat, const int* cards, bool draw) {
    if (!checkSeat(seat, "updateCards")) return;
    // Null empties the seat. A different array that is to be drawn clears the old drawing first,
    // while the seat's own array must not take this branch, as it would be freed before it is
    // read.
    if (!cards || (seatCards[seat] && cards != seatCards[seat] && draw)) {
        clearCardDrawing(seat);
        deleteCardsMem(seatCards[seat]);
        seatCards[seat] = nullptr;
    }
    if (!cards) return;
    int count = cards[0];
    if (count < 0) {
        eng::log("ChairUI::updateCards: seat %d: a count of %d cards is taken as none", seat, count);
        count = 0;
    }
    if (cards != seatCards[seat]) {
        // The seat keeps a copy, so the caller still owns what it passed. The old array may still
        // be here when draw is false, and is freed before the new one takes its place.
        int* copy = prepareCardsMem(static_cast<unsigned>(count), 0);
        for (int k = 1; k <= count; ++k) copy[k] = cards[k];
        deleteCardsMem(seatCards[seat]);
        seatCards[seat] = copy;
    }
    // With draw false the cards are stored and the picture on screen is left as it was.
    if (count == 0 || !draw) return;

    // Faces are tagged per slot; more cards than slots could not be cleared again.
    const int drawn = count < cardSlotCount ? count : cardSlotCount;
    if (drawn < count)
        eng::log("ChairUI::updateCards: seat %d: %d cards, only %d slots drawn", seat, count, drawn);
    eng::ui::Widget* frame = seatWidget(avatarPrefix, seat);
    const bool ownHand = seat == 0 && seatedLocally();
    const int* stored = seatCards[seat];
    for (int k = 0; k < drawn; ++k) {
        const int id = stored[k + 1];
        const int tag = TAG_CARD + 1 + 100 * seat + k;
        removeAllByTag(this, tag);
        eng::ui::ImageView* slot = foldSlot(seat, k);
        if (id == -1 || id == -2) {
            // Face-down cards reuse the layout's slot pictures. White takes away the grey that
            // fold may have left.
            if (slot) {
                slot->loadTexture(getCardTextureName(id, true, true), eng::ui::TextureResType::PLIST);
                slot->setVisible(true);
                slot->setColor(eng::Color3B::WHITE);
            }
            continue;
        }
        // Faces run from 0 to 51. An id below -2 is skipped silently, one above 51 with a log
        // line; the cards after it are still drawn.
        if (id < 0 || id > kMaxCardId) {
            if (id >= 0) eng::log("ChairUI::updateCards: seat %d: card id %d is no card", seat, id);
            continue;
        }
        if (slot) slot->setVisible(false);
        if (!frame) continue;
        eng::Sprite* face = util_getSprite(getCardTextureName(id, false, false));
        if (eng::Texture2D* texture = face->getTexture()) texture->setAntiAliasTexParameters();
        face->setScale(1.0f);
        if (ownHand) {
            // Anchored at the lower middle, the cards turn about their bottom edge: card 0 is
            // turned by -5 degrees, card 1 by 15 degrees and stands 50 units further right.
            face->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
            face->setPosition(
                toPanel(frame, eng::Vec2(frame->getContentSize().width / 2 - 60 + 50 * k, -130)));
            face->setRotation(-5.0f + 20.0f * k);
        } else {
            face->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            face->setPosition(toPanel(frame, eng::Vec2(-40.0f + 85.0f * k, 0)));
        }
        addChild(face, zDealer + k, tag);
    }
}

void ChairUI::highlight(int seat, int* flags) {
    if (!flags || !checkSeat(seat, "highlight")) return;
    // flags is counted like a card array: {2, 1, 0} leaves the first face white and greys the
    // second. Face-down slots are layout images without such a tag and stay untouched.
    for (int k = 0; k < flags[0] && k < cardSlotCount; ++k) {
        if (eng::Node* face = getChildByTag(TAG_CARD + 1 + 100 * seat + k)) {
            face->setColor(flags[k + 1] ? eng::Color3B::WHITE : kGrey);
            face->setOpacity(255);
        }
    }
}

void ChairUI::highlightPCards(int* flags) {
    if (!flags) return;
    for (int k = 0; k < flags[0] && k < PUBLIC_CARD_COUNT; ++k) {
        if (eng::ui::Widget* card = seatWidget(publicCardPrefix, k)) {
            card->setColor(flags[k + 1] ? eng::Color3B::WHITE : kGrey);
            card->setOpacity(255);
        }
    }
}

void ChairUI::highlightCard(int seat, int slot, const eng::Color3B& colour) {
    if (!checkSeat(seat, "highlightCard")) return;
    if (slot == -1) {
        for (int k = 0; k < cardSlotCount; ++k)
            if (eng::Node* face = getChildByTag(TAG_CARD + 1 + 100 * seat + k)) face->setColor(colour);
        return;
    }
    // slot counts from 1 here, so slot 1 is the face that the loops address as k = 0.
    if (eng::Node* face = getChildByTag(TAG_CARD + 100 * seat + slot)) face->setColor(colour);
}

// --- action label

void ChairUI::updatePlayerAction(int seat, int action) {
    if (!checkSeat(seat, "updatePlayerAction")) return;
    eng::ui::Widget* frame = seatWidget(avatarPrefix, seat);
    // A hidden frame means an untaken seat: nothing changes then, not even seatAction.
    if (!frame || !frame->isVisible()) return;
    seatAction[seat] = action;
    auto* label = dynamic_cast<eng::Label*>(getChildByTag(seat + TAG_ACTION));
    if (!label) {
        label = eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, "", eng::TextHAlignment::LEFT);
        label->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        label->setColor(eng::Color3B::YELLOW);
        label->setPosition(toPanel(frame, eng::Vec2(0, frame->getContentSize().height / 2)));
        addChild(label, zLabel, seat + TAG_ACTION);
    }
    eng::Node* name = getChildByTag(seat + TAG_NAME);
    // The action text takes the name's place, so one of the two is shown at a time. Codes other
    // than the win get an empty text here and still hide the name.
    if (action != 0) {
        label->setVisible(true);
        label->setString(action == ACTION_WIN ? util_getConfig("win").asString() : "");
        if (name) name->setVisible(false);
    } else {
        label->setVisible(false);
        if (name) name->setVisible(true);
    }
}

// --- public cards

void ChairUI::showPublicCards(int count, int* cards) {
    if (!cards || count <= 0) return;
    if (!publicCards) {
        publicCards = prepareCardsMem(PUBLIC_CARD_COUNT, 0);
        // prepareCardsMem wrote the capacity; from here on element 0 is the number of cards on the
        // table, where the next call goes on.
        publicCards[0] = 0;
    }
    const int shown = publicCards[0];
    eng::ui::Widget* light = layoutWidget(jackpotLightName);
    const bool golden = GlobalVar::room && GlobalVar::room->jackpotCountdown == 1;
    const std::string back =
        util_getAssetName(golden ? Constants::ASS_ICO_CARD_BACK_GOLDEN : Constants::ASS_ICO_CARD_BACK);
    int added = 0;
    for (int k = 0; k < count; ++k) {
        // With 3 cards out, 3 more fill the last 2 places and 1 is dropped. Without this limit the
        // write would pass the end of the array.
        if (shown + k >= PUBLIC_CARD_COUNT) {
            eng::log("ChairUI::showPublicCards: the table shows %d public cards; %d more are dropped",
                     PUBLIC_CARD_COUNT, count - k);
            break;
        }
        const int id = cards[k];
        publicCards[shown + k + 1] = id;
        ++added;
        auto* widget = dynamic_cast<eng::ui::ImageView*>(seatWidget(publicCardPrefix, shown + k));
        if (!widget) continue;
        const float sx = widget->getScaleX(), sy = widget->getScaleY();
        const eng::Vec2 target = widget->getPosition();
        eng::Vec2 start = target;
        // The card starts from the light, whose position is carried over world space into the
        // card's parent. Without a light it grows in its own place.
        if (light && light->getParent() && widget->getParent())
            start = widget->getParent()->convertToNodeSpace(
                light->getParent()->convertToWorldSpace(light->getPosition()));
        widget->stopAllActions();
        widget->setOpacity(51);
        widget->setScale(0.1f);
        widget->setPosition(start);
        widget->loadTexture(back, eng::ui::TextureResType::PLIST);
        const std::string face = (id >= 0 && id <= kMaxCardId) ? getCardTextureName(id, false, true) : back;
        // For k = 2: wait 0.3 s, fly in until 0.6 s, lie face down until 1.3 s, narrow until 1.5
        // s, then widen until 2.0 s. The face is loaded at the narrowest point, so the change
        // looks like a flip.
        widget->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.15f * k),
            eng::Spawn::create(eng::MoveTo::create(0.3f, target), eng::FadeIn::create(0.3f),
                               eng::ScaleTo::create(0.3f, sx, sy)),
            eng::DelayTime::create(0.7f), eng::ScaleTo::create(0.2f, 0.1f, sy),
            eng::CallFunc::create([widget, face]() {
                widget->loadTexture(face, eng::ui::TextureResType::PLIST);
                util_playSound(Constants::ASS_SND_REVEAL_CARD, false);
            }),
            eng::EaseSineOut::create(eng::ScaleTo::create(0.5f, sx, sy))));
        widget->setVisible(true);
    }
    publicCards[0] = shown + added;
}

// --- pot and flying chips

void ChairUI::updatePotMoney(int64_t amount, bool animate) {
    // Compared before potAmount is replaced: the sound is for a growing pot.
    if (animate && amount > potAmount) util_playSound(Constants::ASS_SND_POT, false);
    potAmount = amount;
    auto* pot = fontLabel(potMoneyName);
    if (!pot) return;
    pot->setString("$" + util_moneyShorten(amount));
    auto* picture = dynamic_cast<eng::ui::ImageView*>(layoutWidget(potImageName));
    if (picture) picture->loadTexture(util_getAssetName(chipPicture(amount)), eng::ui::TextureResType::PLIST);
    pot->setVisible(amount > 0);
    if (eng::ui::Widget* bg = layoutWidget(potBgName)) bg->setVisible(amount > 0);
    if (picture) picture->setVisible(amount > 0);
    if (!animate) return;

    const eng::Vec2 target = toPanel(pot, eng::Vec2());
    for (int i = 0; i < seatCount(); ++i) {
        eng::Node* label = getChildByTag(TAG_BET + 2 * i);
        eng::ui::Widget* bg = seatWidget(betBgPrefix, i);
        eng::Node* chip = getChildByTag(TAG_BET_CHIP + 2 * i);
        if (seatBet[i] <= 0) {
            if (label) removeChild(label, true);
        } else if (label) {
            // The bet label is swapped for a chip group that flies to the pot in 0.6 s and removes
            // itself after 1.5 s. seatBet keeps its value; just the drawing goes.
            eng::Node* group = createMoneyLabel(seatBet[i], 1.5f);
            group->setPosition(label->getPosition());
            addChild(group, zRoot);
            group->runAction(eng::EaseIn::create(eng::MoveTo::create(0.6f, target), 0.2f));
            removeChild(label, true);
        }
        if (bg && bg->isVisible()) bg->setVisible(false);
        if (chip) chip->setVisible(false);
    }
}

void ChairUI::showMoneyEffect(int seat, int64_t amount, int fromSeat) {
    if (!checkSeat(seat, "showMoneyEffect")) return;
    eng::Vec2 start;
    // -1 stands for the pot. A player's start and target are money labels, children of the panel,
    // whose positions need no conversion; if one is missing nothing flies and no sound plays.
    if (fromSeat == -1) {
        eng::ui::Widget* pot = layoutWidget(potMoneyName);
        if (!pot) return;
        start = toPanel(pot, eng::Vec2());
    } else {
        if (!checkSeat(fromSeat, "showMoneyEffect")) return;
        eng::Node* from = getChildByTag(fromSeat + TAG_MONEY);
        if (!from) return;
        start = from->getPosition() + eng::Vec2(0, 10);
    }
    eng::Node* to = getChildByTag(seat + TAG_MONEY);
    if (!to) return;
    const eng::Vec2 target = to->getPosition() + eng::Vec2(-10, to->getContentSize().height / 2);
    eng::Node* group = createMoneyLabel(amount, 3.0f);
    group->setPosition(start);
    group->runAction(eng::EaseOut::create(eng::MoveTo::create(1.0f, target), 0.2f));
    addChild(group, zEffect + 2);
    util_playSound(Constants::ASS_SND_POT, false);
}

// --- turn timer

void ChairUI::changeTurn(int seat) {
    changeTurn(seat, 15.0f, 1.0f);
}

void ChairUI::changeTurn(int seat, float seconds, float fraction) {
    if (seat == -1) {
        turnSeat = -1;
        endTimeoutTurn(-1);
        return;
    }
    if (!checkSeat(seat, "changeTurn") || !_rootWidget) return;
    turnSeat = seat;
    removeAllByTag(_rootWidget, seat + TAG_TIMER);
    if (seconds < kShortestTimedTurn) return;

    eng::ProgressTimer* timer =
        eng::ProgressTimer::create(util_getSprite(std::string(Constants::ASS_ICO_TIMER) + "1"));
    timer->setType(eng::ProgressTimer::Type::RADIAL);
    timer->setReverseDirection(true);
    // seconds is the time left and not the whole turn: 6 s at a fraction of 0.4 starts the ring at
    // 40 percent and empties it in 6 s.
    timer->setPercentage(fraction * 100.0f);
    if (eng::ui::Widget* frame = seatWidget(avatarPrefix, seat)) timer->setPosition(positionInRoot(frame));
    _rootWidget->addChild(timer, zChip, seat + TAG_TIMER);
    updatePlayerAction(seat, 0);

    timer->runAction(eng::ProgressFromTo::create(seconds, fraction * 100.0f, 0.0f));
    timer->runAction(eng::TintTo::create(seconds, kTimerTint));
    // Six blinks of 0.5 s fill the last 3 s: a 15 s turn blinks from 12 s on. Turns under 4 s have
    // left above, so the delay is at least 1 s.
    timer->runAction(eng::Sequence::create(
        eng::DelayTime::create(seconds - kWarningSeconds),
        eng::Repeat::create(eng::Sequence::create(eng::FadeOut::create(0.25f), eng::FadeIn::create(0.25f)),
                            6)));
    if (seat == 0 && seatedLocally()) {
        util_playSound(Constants::ASS_SND_MYTURN, false);
        auto warn = [] { util_playSound(Constants::ASS_SND_TIMEOUT, false); };
        // The warnings come at 12, 13 and 14 s of a 15 s turn. They run on the timer, so removing
        // it also silences those still to come.
        timer->runAction(eng::Sequence::create(eng::DelayTime::create(seconds - kWarningSeconds),
                                               eng::CallFunc::create(warn), eng::DelayTime::create(1.0f),
                                               eng::CallFunc::create(warn), eng::DelayTime::create(1.0f),
                                               eng::CallFunc::create(warn)));
    }
}

void ChairUI::endTimeoutTurn(int seat) {
    if (!_rootWidget) return;
    // Clears by MAX_SEATS, so it works without a room. A single seat, below, loses its timer while
    // turnSeat stays as it is.
    if (seat == -1) {
        turnSeat = -1;
        for (int i = 0; i < MAX_SEATS; ++i) removeAllByTag(_rootWidget, i + TAG_TIMER);
        return;
    }
    if (!checkSeat(seat, "endTimeoutTurn")) return;
    removeAllByTag(_rootWidget, seat + TAG_TIMER);
}

// --- fold and the end of a game

void ChairUI::fold(int seat) {
    if (!checkSeat(seat, "fold")) return;
    // updateAllPlayerPos reads this flag to grey the player again at the new place, and endGame
    // takes it back.
    seatFolded[seat] = 1;
    endTimeoutTurn(seat);
    for (int k = 0; k < cardSlotCount; ++k) {
        if (eng::Node* face = getChildByTag(TAG_CARD + 1 + 100 * seat + k)) face->setColor(kFoldGrey);
        if (eng::ui::ImageView* slot = foldSlot(seat, k)) slot->setColor(kFoldGrey);
    }
    if (eng::ui::Widget* frame = seatWidget(avatarPrefix, seat)) frame->setOpacity(kFoldedOpacity);
    updatePlayerAction(seat, 0);
    if (eng::Node* name = getChildByTag(seat + TAG_NAME)) name->setColor(kGrey);
    if (eng::Node* money = getChildByTag(seat + TAG_MONEY)) money->setColor(kGrey);
    if (_rootWidget) {
        if (eng::Node* picture = _rootWidget->getChildByTag(seat + TAG_AVATAR))
            picture->setOpacity(kFoldedOpacity);
    }
}

void ChairUI::endGame(int seat) {
    if (seat != -1 && !checkSeat(seat, "endGame")) return;
    if (seat == -1) {
        if (eng::Node* dealer = getChildByTag(TAG_DEALER)) dealer->setVisible(false);
        if (auto* pot = fontLabel(potMoneyName)) pot->setString("$0");
        const int shown = publicCards ? publicCards[0] : 0;
        for (int k = 0; k < shown; ++k) {
            if (eng::ui::Widget* card = seatWidget(publicCardPrefix, k)) {
                card->stopAllActions();  // a flip still running would show its face again
                card->setVisible(false);
                card->setColor(eng::Color3B::WHITE);
            }
        }
        // The array is kept and just counted empty, so the next showPublicCards starts at the
        // first place.
        if (publicCards) publicCards[0] = 0;
        dealerSeat = winSeat = turnSeat = -1;
    }
    // -1 covers all seats in use; without a room last is -1 as well and the loop does not run.
    const int first = seat == -1 ? 0 : seat;
    const int last = seat == -1 ? seatCount() - 1 : seat;
    for (int i = first; i <= last; ++i) {
        removeAllByTag(this, TAG_BET + 2 * i);
        removeAllByTag(this, TAG_BET_CHIP + 2 * i);
        updateCards(i, nullptr, true);
        if (eng::ui::Widget* bg = seatWidget(betBgPrefix, i)) bg->setVisible(false);
        updatePlayerAction(i, 0);
        seatBet[i] = -1;
        seatFolded[i] = 0;
        // Written here as well because updatePlayerAction returns early for a hidden frame and
        // would leave the old code.
        seatAction[i] = 0;
        if (eng::ui::Widget* frame = seatWidget(avatarPrefix, i)) frame->setOpacity(255);
        if (_rootWidget) {
            if (eng::Node* picture = _rootWidget->getChildByTag(i + TAG_AVATAR)) picture->setOpacity(255);
        }
        if (eng::Node* name = getChildByTag(i + TAG_NAME)) name->setColor(eng::Color3B::WHITE);
        if (eng::Node* money = getChildByTag(i + TAG_MONEY)) money->setColor(eng::Color3B::WHITE);
        setSeatText(totalMoneyPrefix, i, "");
    }
}
