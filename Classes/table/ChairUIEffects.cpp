// The seats panel's show effects: a seat's total for the game, the win animation, the jackpot
// counter with its blinking light and the jackpot-won show.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "BaseScene.h"
#include "ChairUI.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Animation.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "ui/ImageView.h"
#include "ui/NumSpriter.h"
#include "ui/TextBMFont.h"

namespace {
// The win show lasts 3 pictures x 0.3 s x 6 loops = 5.4 s. playWin's fallback delay is computed
// from the same two constants, so winSeat is held for the same time with or without the pictures.
constexpr float kWinFrameSeconds = 0.3f;
constexpr unsigned kWinLoops = 6;
constexpr float kBlinkStepSeconds = 1.5f;
// While the light blinks, its node tag holds the blink state: the units digit picks the colour,
// and a value of 10 or more picks the plain picture over the one with suffix 1. Nothing may look
// the light up by a fixed tag or reuse its tag meanwhile.
constexpr int kLightFirstTag = 10;
const eng::Color3B kLightCyan(120, 218, 221);

// The digit frames name0 .. name9, retained; empty when one is missing.
std::vector<eng::SpriteFrame*> digitFrames(const std::string& name) {
    std::vector<eng::SpriteFrame*> frames = util_getSpriteFrames(name + "#", "#", 0);
    // The result is exactly ten frames or none, so a caller can hand it to NumSpriter after
    // checking only for empty. Frames past the tenth are released here, because once they are cut
    // from the list nobody could release them.
    if (frames.size() >= 10) {
        for (size_t i = 10; i < frames.size(); ++i) frames[i]->release();
        frames.resize(10);
        return frames;
    }
    // A partial set is given back before returning, so an empty result leaves the caller nothing
    // to release.
    for (eng::SpriteFrame* frame : frames) frame->release();
    eng::log("ChairUI: the digit pictures %s0..9 are not all in the atlases", name.c_str());
    return {};
}

// Gives back the list's references and empties it, so no pointer is left that may have been freed.
// Call it once the sprite or animation using the frames has been made.
void releaseAll(std::vector<eng::SpriteFrame*>& frames) {
    for (eng::SpriteFrame* frame : frames) frame->release();
    frames.clear();
}

// The node's real type decides how the picture is set, since layout widgets and plain sprites take
// frame names through different calls. A null node or any other type is left as it is, without a
// log.
void showPicture(eng::Node* node, const std::string& name) {
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(node))
        image->loadTexture(util_getAssetName(name), eng::ui::TextureResType::PLIST);
    else if (auto* sprite = dynamic_cast<eng::Sprite*>(node))
        sprite->setSpriteFrame(util_getAssetName(name));
}
}  // namespace

// --- a seat's total

void ChairUI::showOverallWonMoney(int seat, int64_t amount) {
    // The prefix may be null, and building a std::string from a null pointer is undefined, so this
    // test has to come first.
    if (!totalMoneyPrefix) return;
    eng::ui::TextBMFont* label = fontLabel(std::string(totalMoneyPrefix) + std::to_string(seat));
    if (!label) return;
    std::string text;
    // The sign is written by hand and the shortener gets the positive size. The lowest int64_t has
    // no positive counterpart and negating it would overflow, so the highest value stands in, one
    // unit off. A zero amount leaves the text empty, which blanks the label.
    if (amount > 0)
        text = "+ $" + util_moneyShorten(amount);
    else if (amount < 0)
        text = "- $" + util_moneyShorten(amount == std::numeric_limits<int64_t>::min()
                                             ? std::numeric_limits<int64_t>::max()
                                             : -amount);
    label->setString(text);
    label->setColor(amount > 0 ? eng::Color3B::YELLOW : eng::Color3B::WHITE);
}

// --- win animation

void ChairUI::playWin(int seat) {
    winSeat = seat;
    // An earlier show is stopped before its sprite goes. Its pending callback would otherwise set
    // winSeat to -1 and wipe out the seat stored just above.
    if (eng::Node* old = getChildByTag(TAG_WIN)) {
        old->stopAllActions();
        removeChild(old, true);
    }
    // playWin(-1) is the way to cancel: the old effect is gone, winSeat is -1 and nothing new
    // starts.
    if (seat == -1) return;
    eng::ui::Widget* frame = seatWidget(avatarPrefix, seat);
    if (!frame) {
        eng::log("ChairUI::playWin: the layout has no %s%d", avatarPrefix, seat);
        winSeat = -1;
        return;
    }
    util_playSound(Constants::ASS_SND_WIN, false);
    eng::Sprite* effect = eng::Sprite::create();
    const eng::Size size = frame->getContentSize();
    // The avatar frame and the effect have different parents, so the frame's middle goes through
    // world space into the panel's own coordinates.
    effect->setPosition(
        convertToNodeSpace(frame->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2))));
    addChild(effect, zLabel, TAG_WIN);

    std::vector<eng::SpriteFrame*> frames =
        util_getSpriteFrames(std::string(Constants::ASS_ICO_WINEFF) + "#", "#", 1);
    eng::FiniteTimeAction* show = nullptr;
    if (frames.size() >= 3) {
        frames.resize(3);
        // The first picture is set at once, so the sprite has something to draw before the
        // animation's first update.
        effect->setSpriteFrame(frames[0]);
        show =
            eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, kWinFrameSeconds, kWinLoops));
    } else {
        eng::log("ChairUI::playWin: the win pictures %s1..3 are missing; the effect only waits",
                 Constants::ASS_ICO_WINEFF);
        show = eng::DelayTime::create(kWinFrameSeconds * 3 * kWinLoops);
    }
    releaseAll(frames);
    // The seat is cleared before the sprite goes: removing it stops its actions.
    effect->runAction(eng::Sequence::create(show, eng::CallFunc::create([this] { winSeat = -1; }),
                                            eng::RemoveSelf::create()));
}

// --- jackpot counter and light

void ChairUI::updateJackpot(int64_t amount, bool won) {
    eng::ui::Widget* light = layoutWidget(jackpotLightName);
    if (light) {
        // The tagged action itself records whether the light is blinking. Repeated calls with the
        // same won value therefore neither restart the cycle nor stack a second one.
        eng::Action* blink = light->getActionByTag(ACTION_TAG_JACKPOT_BLINK);
        if (won && !blink) {
            light->setVisible(true);
            light->setTag(kLightFirstTag);
            // The delay comes first, so the first colour change is 1.5 s after the start. The
            // callback may hold the bare light pointer because the action runs on that same node
            // and ends with it.
            eng::Action* forever = eng::RepeatForever::create(
                eng::Sequence::create(eng::DelayTime::create(kBlinkStepSeconds),
                                      eng::CallFunc::create([light] { animJackpotLight(light); })));
            forever->setTag(ACTION_TAG_JACKPOT_BLINK);
            light->runAction(forever);
        } else if (!won && blink) {
            showPicture(light, Constants::ASS_ICO_JACKPOT_LIGHT);
            light->setColor(eng::Color3B::YELLOW);
            // This stops every action on the light, not just the blink, so any other action added
            // to it ends here too.
            light->stopAllActions();
        }
    } else {
        eng::log("ChairUI::updateJackpot: the layout has no %s", jackpotLightName);
    }
    if (!_rootWidget) return;
    // The counter is made on the first update that finds its digit pictures and is found by tag
    // afterwards. If the pictures are missing, this call shows no amount and the next one tries
    // again.
    auto* counter = dynamic_cast<NumSpriter*>(_rootWidget->getChildByTag(TAG_JACKPOT_COUNTER));
    if (!counter) {
        std::vector<eng::SpriteFrame*> digits = digitFrames(Constants::ASS_ICO_NUM);
        if (digits.empty()) return;
        counter = NumSpriter::create(digits, 70, 22, 9, nullptr, true);
        // The references are given back before the null test, so they are released even when the
        // counter could not be made.
        releaseAll(digits);
        if (!counter) return;
        counter->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        _rootWidget->addChild(counter, zLabel, TAG_JACKPOT_COUNTER);
        // The place is set only at creation, 50 units right of the light in root coordinates.
        // Moving the light later does not move the counter.
        if (light) counter->setPosition(positionInRoot(light) + eng::Vec2(50, 0));
    }
    counter->setValue(amount);
}

// One blink step: it shows the state held in the tag, then stores the next one. From 10 the tags
// run 10, 1, 12, 3 and back to 10, giving cyan, yellow, red and green with the two pictures taking
// turns. A full round is four steps, 6 s.
void animJackpotLight(eng::Node* light) {
    if (!light) return;
    const int t = light->getTag();
    showPicture(light, t >= 10 ? std::string(Constants::ASS_ICO_JACKPOT_LIGHT)
                               : std::string(Constants::ASS_ICO_JACKPOT_LIGHT) + "1");
    const int g = t % 10;
    switch (g) {
        case 0:
            light->setColor(kLightCyan);
            break;
        case 1:
            light->setColor(eng::Color3B::YELLOW);
            break;
        case 2:
            light->setColor(eng::Color3B::RED);
            break;
        default:
            light->setColor(eng::Color3B::GREEN);
            break;
    }
    // The units digit counts 0 to 3 and wraps, while the ten is added or dropped to swap the
    // picture. Tag 3 gives h = 0 and becomes 10, the starting state.
    const int h = g < 3 ? g + 1 : 0;
    light->setTag(t < 10 ? h + 10 : h);
}

// --- jackpot-won show

void ChairUI::showEffectJackpotWon(std::function<void()> done, int seat, int64_t amount) {
    // An amount of -1 asks for the room's current jackpot, or 0 when there is no room.
    if (amount == -1) amount = GlobalVar::room ? GlobalVar::room->jackpotMoney : 0;
    // The pot is read now and the closing callback writes this value plus the amount: 500 in the
    // pot and a jackpot of 2000 end as 2500. A pot change during the show is overwritten.
    const int64_t pot = potAmount;
    eng::Director* director = eng::Director::getInstance();
    const eng::Size screen = util_getScreenSize();
    const eng::Vec2 centre =
        convertToNodeSpace(director->getVisibleOrigin() + eng::Vec2(screen.width / 2, screen.height / 2));

    // The panel's own jackpot widgets step aside while the show runs; only those that were shown
    // come back, so a picture the layout keeps hidden does not appear over the counter afterwards.
    std::vector<eng::Node*> hidden;
    for (eng::Node* node : {static_cast<eng::Node*>(layoutWidget(jackpotLightName)),
                            static_cast<eng::Node*>(layoutWidget(jackpotHolderName)),
                            _rootWidget ? _rootWidget->getChildByTag(TAG_JACKPOT_COUNTER) : nullptr,
                            static_cast<eng::Node*>(layoutWidget(jackpotName)),
                            static_cast<eng::Node*>(layoutWidget(jackpot1Name))}) {
        if (!node || !node->isVisible()) continue;
        node->setVisible(false);
        hidden.push_back(node);
    }

    eng::Node* parent = GlobalVar::curScene ? static_cast<eng::Node*>(GlobalVar::curScene) : getParent();
    if (!parent) parent = this;
    // The holder copies the panel's scale and position, so that points worked out in panel
    // coordinates, such as centre, can be used for its children.
    eng::Node* holder = eng::Node::create();
    holder->setScale(getScaleX(), getScaleY());
    holder->setPosition(getPosition());
    parent->addChild(holder, zEffect, TAG_JACKPOT_SHOW);

    // Builds one centred sprite owned by the holder. The scale given is the starting size from
    // which the ScaleTo actions below grow the piece.
    auto piece = [holder](const char* name, int z, const eng::Vec2& at, float scale) {
        eng::Sprite* sprite = util_getSprite(name);
        sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        sprite->setPosition(at);
        sprite->setScale(scale);
        holder->addChild(sprite, z);
        return sprite;
    };
    eng::Sprite* backlight = piece(Constants::ASS_EX_JACKPOT_RESULT_BACKLIGHT, 0, centre, 3.0f);
    backlight->setTag(TAG_JACKPOT_BACKLIGHT);
    backlight->setName(kNameJackpotBacklight);
    backlight->setOpacity(200);
    eng::Sprite* box = piece(Constants::ASS_EX_JACKPOT_RESULT_BOX, 1, centre + eng::Vec2(0, 300), 0.0f);
    eng::Sprite* plate = piece(Constants::ASS_EX_JACKPOT_RESULT_BACK, 2, centre + eng::Vec2(0, -100), 0.0f);
    eng::Sprite* title = piece(Constants::ASS_EX_JACKPOT_RESULT_TITLE, 2, centre + eng::Vec2(0, 100), 0.1f);

    eng::Node* number = nullptr;
    std::vector<eng::SpriteFrame*> digits = digitFrames(Constants::ASS_ICO_BIGNUM);
    if (!digits.empty()) {
        eng::SpriteFrame* point = eng::SpriteFrameCache::getInstance()->findSpriteFrame(
            util_getAssetName(Constants::ASS_ICO_BIGPOINT));
        NumSpriter* amountNumber = NumSpriter::create(digits, 100, 40, 0, point, false);
        if (amountNumber) {
            amountNumber->setValue(amount);
            number = amountNumber;
        }
    }
    releaseAll(digits);
    if (!number) number = eng::Node::create();  // the show still runs and ends, without digits
    number->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    number->setPosition(centre + eng::Vec2(20, -100));
    number->setScale(0.5f);
    number->setVisible(false);
    holder->addChild(number, 4, TAG_JACKPOT_SHOW);
    // The sign's offset is half the number's drawn width plus a gap. With a content width of 400
    // it is 0.5 x (200 + 10) = 105 left of centre. The width is read after the amount has been
    // set.
    eng::Sprite* sign = piece(
        Constants::ASS_ICO_BIGS, 4,
        eng::Vec2(centre.x - 0.5f * (number->getContentSize().width * 0.5f + 10), centre.y - 100), 0.5f);
    sign->setVisible(false);

    // Where the amount flies: the winner's money label, else the pot, else the screen origin.
    eng::Vec2 target;
    if (eng::ui::Widget* potLabel = layoutWidget(potMoneyName); potLabel && potLabel->getParent())
        target = potLabel->getParent()->convertToWorldSpace(potLabel->getPosition());
    // The money label is anchored at its bottom edge, so half its height is added to aim at its
    // middle. Both candidates are world points and are turned into holder coordinates together
    // below.
    if (seat >= 0) {
        if (eng::Node* money = getChildByTag(seat + TAG_MONEY))
            target =
                convertToWorldSpace(money->getPosition() + eng::Vec2(0, money->getContentSize().height / 2));
    }
    target = holder->convertToNodeSpace(target);

    backlight->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateBy::create(0.7f, 15.0f), eng::RotateBy::create(1.05f, -15.0f))));
    box->runAction(eng::Sequence::create(eng::DelayTime::create(0.3f),
                                         eng::EaseBounceOut::create(eng::ScaleTo::create(0.7f, 1.0f))));
    plate->runAction(eng::Sequence::create(eng::DelayTime::create(0.3f),
                                           eng::EaseBounceOut::create(eng::ScaleTo::create(0.7f, 1.0f)),
                                           eng::CallFunc::create([number, sign] {
                                               // The digits appear when the plate has opened, at
                                               // 0.3 + 0.7 = 1.0 s. The pieces are removed at 2.0
                                               // s, so both pointers still hold here.
                                               number->setVisible(true);
                                               sign->setVisible(true);
                                           })));
    title->runAction(eng::ScaleTo::create(0.3f, 1.0f));

    // The show lives on the scene; the panel may go first, and then only the show ends.
    std::weak_ptr<bool> alive = _alive;
    // The number's sequence drives the ending: at 2.0 s the other pieces go, by 2.5 s the amount
    // has flown to its target, then the pot is updated. The number is left out of the removal list
    // because removing it would stop this sequence.
    number->runAction(eng::Sequence::create(
        eng::DelayTime::create(2.0f),
        eng::CallFunc::create([alive, hidden, backlight, plate, box, title, sign] {
            // The hidden nodes belong to the panel, so their pointers may be used only while the
            // panel lives.
            if (!alive.expired())
                for (eng::Node* node : hidden) node->setVisible(true);
            for (eng::Node* node : {static_cast<eng::Node*>(backlight), static_cast<eng::Node*>(plate),
                                    static_cast<eng::Node*>(box), static_cast<eng::Node*>(title),
                                    static_cast<eng::Node*>(sign)})
                node->removeFromParent();
        }),
        eng::Spawn::create(eng::FadeOut::create(0.5f), eng::ScaleTo::create(0.5f, 0.1f),
                           eng::MoveTo::create(0.5f, target)),
        eng::Hide::create(), eng::CallFunc::create([this, alive, holder, pot, amount, done] {
            // The holder goes on its own next step, so nothing here runs on a freed action.
            holder->runAction(eng::RemoveSelf::create());
            if (alive.expired()) return;
            // The pot is brought up to date before done runs, so done finds the final amount. If
            // the panel has gone, done is not called.
            updatePotMoney(pot + amount, false);
            if (done) done();
        })));
    util_playSound(Constants::ASS_SND_JACKPOTWON, false);
}
