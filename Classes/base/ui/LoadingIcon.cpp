/*
 * Shows a spinner in the middle of the current scene and blocks touches while it is up. init()
 * builds the tree of clipper, rotor and dots, and startAnimation() runs two endless loops on the
 * rotor, one turning it and one moving the clipper's window. The two free functions find the
 * scene's spinner by its tag, which is how a new one replaces the old and how it is cleared.
 */
#include "LoadingIcon.h"

#include <cmath>
#include <new>

#include "BaseScene.h"
#include "ClippedRectangle.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"

namespace {

constexpr int kDots = 4;
constexpr float kDotStepDegrees = 22.0f;
constexpr float kDotRadius = 100.0f;
constexpr float kRotorScale = 0.7f;

}  // namespace

LoadingIcon* LoadingIcon::create() {
    return eng::initAndAutorelease(new (std::nothrow) LoadingIcon());
}

bool LoadingIcon::init() {
    if (!eng::Node::init()) return false;
    _clipper = ClippedRectangle::create();
    if (!_clipper) return false;
    _clipper->setContentSize(eng::Size(kSize, kSize));
    _clipper->setAnchorPoint(eng::Vec2::ZERO);
    // Shifts the 200 by 200 clipper back by half its size, so this node's own position is the
    // spinner's centre; the rotor then sits at (100, 100) inside the clipper.
    _clipper->setPosition(-kSize / 2, -kSize / 2);
    _clipper->setViewRect(eng::Rect(0, 0, kSize, kSize));
    addChild(_clipper, 0, kTagClipper);

    _rotor = eng::Node::create();
    _rotor->setPosition(kSize / 2, kSize / 2);
    _rotor->setScale(kRotorScale);
    _clipper->addChild(_rotor, 0, kTagRotor);
    for (int i = 0; i < kDots; ++i) {
        eng::Sprite* dot = util_getSprite(Constants::ASS_BG_NOTIF);
        if (!dot) break;
        // The dots stand at 0, 22, 44 and 66 degrees and shrink along the arc, with scales 0.6 /
        // 1.5 = 0.4, then 0.3, 0.24 and 0.2. The rotor's own scale of 0.7 brings their radius from
        // 100 to 70, within the window's half width of 100.
        const float a = kDotStepDegrees * static_cast<float>(i) * static_cast<float>(M_PI) / 180.0f;
        dot->setPosition(kDotRadius * std::cos(a), kDotRadius * std::sin(a));
        dot->setScale(0.6f / (1.5f + 0.5f * static_cast<float>(i)));
        _rotor->addChild(dot);
    }

    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on it goes no further down to the
    // listeners after this one.
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    listener->onTouchEnded = [](eng::Touch*, eng::Event*) {};
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

void LoadingIcon::startAnimation() {
    // A turn takes 1.5 s and the window cycle below 2.25 + 0.75 + 1.125 + 0.375 = 4.5 s, exactly
    // three turns, so the two loops keep the same relation on each pass.
    _rotor->runAction(eng::RepeatForever::create(eng::RotateBy::create(kTurnSeconds, 360.0f)));
    ClippedRectangle* clipper = _clipper;
    auto window = [clipper](float x, float w) {
        return eng::CallFunc::create([clipper, x, w] { clipper->setViewRect(eng::Rect(x, 0, w, kSize)); });
    };
    // Full, the left half, nothing (a window beside the clipper), the right half, and again.
    _rotor->runAction(eng::RepeatForever::create(eng::Sequence::create(
        window(0, kSize), eng::DelayTime::create(2.25f), window(0, kSize / 2), eng::DelayTime::create(0.75f),
        window(kSize, kSize), eng::DelayTime::create(1.125f), window(kSize / 2, kSize / 2),
        eng::DelayTime::create(0.375f))));
}

void LoadingIcon::stopAnimation() {
    // Ends the window cycle along with the turning, as both run on the rotor.
    _rotor->stopAllActions();
    _rotor->setRotation(0.0f);
}

LoadingIcon* util_showLoadingIcon(float seconds) {
    BaseScene* scene = GlobalVar::curScene;
    if (!scene) {
        eng::log("loading icon: no current scene");
        return nullptr;
    }
    if (eng::Node* old = scene->getChildByTag(LoadingIcon::kTag)) old->removeFromParent();
    LoadingIcon* icon = LoadingIcon::create();
    if (!icon) return nullptr;
    const eng::Size visible = util_getScreenSize();
    scene->addChild(icon, LoadingIcon::kZOrder);
    icon->setPosition(visible.width / 2, visible.height / 2);
    icon->startAnimation();
    icon->setTag(LoadingIcon::kTag);
    if (seconds > 0.0f) {
        icon->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create()));
    }
    return icon;
}

void util_clearLoadingIcon() {
    BaseScene* scene = GlobalVar::curScene;
    if (!scene) return;
    if (eng::Node* old = scene->getChildByTag(LoadingIcon::kTag)) old->removeFromParent();
}
