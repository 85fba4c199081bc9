/*
 * Builds the grid of emoticons on the scene and turns a tap on one into a chat message. The first
 * release on the button runs buildPicker, and later ones toggle the grid that was kept. Every
 * emoticon has its own touch listener, and the flag selecting links the three touch steps: began
 * sets it on a hit, move recomputes it from the distance, ended sends only while it is set. The
 * grid is a child of the scene, not of the button, so the button holds a reference and must take
 * the grid down itself.
 */
#include "Emoticons.h"

#include <new>
#include <string>

#include "BaseScene.h"
#include "ChatBubble.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MessengerCombo.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "nodes/CreateWith.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"

Emoticons* Emoticons::create() {
    return eng::createWith(new (std::nothrow) Emoticons(), [](Emoticons* e) { return e->init(); });
}

bool Emoticons::init() {
    if (!Button::init()) return false;
    setName("btEmo");
    loadTextureNormal(util_getAssetName(Constants::ASS_BT_EMO), eng::ui::TextureResType::PLIST);
    setTouchEnabled(true);
    addTouchEventListener([this](eng::Ref* sender, TouchEventType type) { onTouchBt(sender, type); });
    alignRight = true;
    // A null picker is how onTouchBt tells the first touch from later ones.
    picker = nullptr;
    return true;
}

Emoticons::~Emoticons() {
    if (!picker) return;
    // A grid still on a scene never calls a button that is gone.
    picker->cleanup();
    // Gives back the reference taken by retain in buildPicker.
    picker->release();
}

// Takes the grid off the scene but keeps pointer and reference, which last until the destructor.
void Emoticons::cleanup() {
    if (picker) picker->removeFromParent();
    Button::cleanup();
}

void Emoticons::onTouchBt(eng::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    if (!picker) {
        buildPicker();
        return;
    }
    picker->setVisible(!picker->isVisible());
    selecting = false;
}

void Emoticons::buildPicker() {
    selecting = false;
    if (!GlobalVar::curScene) {
        eng::log("emoticons: no scene to show the grid on");
        return;
    }
    // Decided once, as the grid is built once: with the animated art loaded, a picture's name also
    // needs a frame number from emoFrames.
    const bool animated = eng::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
        std::string(Constants::ASS_TEX_EMO) + Constants::ASS_SUFFIX_DATA);
    picker = eng::Node::create();
    picker->retain();
    picker->setName("emoPicker");
    GlobalVar::curScene->addChild(picker, kZPicker);
    eng::Scale9Sprite* background =
        eng::Scale9Sprite::createWithSpriteFrameName(util_getAssetName(Constants::ASS_BG_HELP));
    background->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    picker->addChild(background, 0);

    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so one that lands outside the grid still reaches what lies under
    // it, the emoticon button included.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onEmoSelectBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onEmoSelectMove(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onEmoSelectEnded(t, e); };

    // Every emoticon needs its scale, and its grid frame while the animated art is loaded; the
    // grid ends at the first emoticon the settings or the art do not cover.
    const eng::ValueVector scales = util_getConfig("emoScales").asValueVector();
    const eng::ValueVector frames = util_getConfig("emoFrames").asValueVector();
    int count = 0;
    for (int i = 1; i <= ChatBubble::kMaxEmoticons; ++i) {
        // Pictures count from 1 but settings, tags and chat messages count from 0: picture 7 has
        // index 6.
        const int n = i - 1;
        if (n >= static_cast<int>(scales.size()) || (animated && n >= static_cast<int>(frames.size()))) {
            eng::log("emoticons: the settings describe only %d emoticons", n);
            break;
        }
        std::string name = std::string(Constants::ASS_ICO_EMO) + std::to_string(i);
        if (animated) name += "_" + std::to_string(frames[static_cast<size_t>(n)].asInt());
        // Stopping here, rather than skipping one picture, keeps the tags unbroken from 0 and
        // makes count the number of sprites.
        if (!util_checkHasFrameName(name)) break;
        eng::Sprite* sprite = util_getSprite(name);
        const float height = sprite->getContentSize().height;
        if (height <= 0.0f) break;
        // Fits the picture's height to the cell, then applies its own factor: height 115 and
        // factor 0.8 give 230 / 115 * 0.8 = 1.6.
        sprite->setScale(kCell / height * scales[static_cast<size_t>(n)].asFloat());
        sprite->setTag(n);
        sprite->setName("emo" + std::to_string(n));
        sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                   sprite);
        // A listener serves one node, so the next emoticon gets a copy with the same three
        // callbacks.
        listener = listener->clone();
        // Centre of the cell: index 6 is column 1, row 1, so both coordinates are 230 + 115 = 345.
        sprite->setPosition(eng::Vec2(static_cast<float>(n % kColumns) * kCell + kCell / 2,
                                      static_cast<float>(n / kColumns) * kCell + kCell / 2));
        picker->addChild(sprite, 1);
        count = i;
    }
    const int columns = count < kColumns ? count : kColumns;
    // Rounds up: 7 emoticons give (7 + 4) / 5 = 2 rows and a grid of 1150 by 460; none give an
    // empty grid.
    const int rows = (count + kColumns - 1) / kColumns;
    const eng::Size grid(static_cast<float>(columns) * kCell, static_cast<float>(rows) * kCell);
    background->setPreferredSize(grid);
    picker->setContentSize(grid);
    const float x = alignRight ? util_getScreenSize().width - grid.width : 0.0f;
    picker->setPosition(eng::Vec2(x, getPositionY()));
    picker->setVisible(true);
}

// Runs once per emoticon for the same touch until one claims it. The first call for a touch
// outside hides the grid, so the remaining calls stop at the visibility test; a second finger is
// refused while selecting is set.
bool Emoticons::onEmoSelectBegan(eng::Touch* touch, eng::Event* event) {
    if (!picker || !picker->isVisible() || selecting) return false;
    if (!util_checkHit(touch, picker)) {
        // A touch on the emoticon button itself is left to the button, whose release toggles
        // the grid; hiding it here would have the release show it again.
        if (!util_checkHit(touch, this)) picker->setVisible(false);
        selecting = false;
        return false;
    }
    if (util_checkHit(touch, event->getCurrentTarget())) {
        selecting = true;
        touchStart = touch->getLocation();
        event->stopPropagation();
        return true;
    }
    selecting = false;
    return false;
}

// Measured from the landing point, not from the last move, so a finger that strays 60 units and
// comes back can still tap.
void Emoticons::onEmoSelectMove(eng::Touch* touch, eng::Event*) {
    selecting = touch->getLocation().distance(touchStart) < kTapDistance;
}

void Emoticons::onEmoSelectEnded(eng::Touch*, eng::Event* event) {
    if (!selecting) return;
    selecting = false;
    picker->setVisible(false);
    // The grid has already closed by now; a player without a seat sends nothing and the button
    // does not rest.
    if (!MessengerCombo::isSeated()) return;
    eng::Node* chosen = event->getCurrentTarget();
    MessengerCombo::sendChat(std::string(Constants::CONST_CHAT_EMO) +
                             std::to_string(chosen ? chosen->getTag() : 0));
    util_playSound(Constants::ASS_SND_CLICK, false);
    util_setBtEnable(this, false, kRestOpacity);
    runAction(eng::Sequence::create(eng::DelayTime::create(kRestSeconds),
                                    eng::CallFunc::create([this] { util_setBtEnable(this, true, 1.0f); })));
}
