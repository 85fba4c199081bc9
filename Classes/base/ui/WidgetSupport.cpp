/*
 * Gives widgets their shared touch tests, picture lookup, filled rectangles and gated sound; the
 * functions keep no state of their own and read the scene, the frame cache and the audio setting
 * on each call.
 */
#include "WidgetSupport.h"

#include "Constants.h"
#include "GlobalVar.h"
#include "base/Log.h"
#include "events/Touch.h"
#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "resources/AudioEngine.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"

namespace widget_support {

bool checkHit(const eng::Touch* touch, const eng::Node* node) {
    if (!touch || !node) return false;
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // Testing in the node's own space accounts for its position, scale and rotation.
    const eng::Vec2 p = node->convertTouchToNodeSpace(touch);
    return eng::Rect(eng::Vec2::ZERO, node->getContentSize()).containsPoint(p);
}

// Compares only the start and the present position, so a finger that wanders off and comes back
// still counts as still.
bool checkTouchStill(const eng::Touch* touch, float distance) {
    return touch && touch->getStartLocation().distance(touch->getLocation()) < distance;
}

eng::Size screenSize() { return eng::Director::getInstance()->getVisibleSize(); }

eng::Node* drawRect(const eng::Rect& rect, const eng::Color4F& colour) {
    eng::Node* holder = eng::Node::create();
    holder->setContentSize(eng::Size(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height));
    const eng::Color4B c(colour);
    // Two equal colours make the gradient a plain fill.
    eng::LayerGradient* fill = eng::LayerGradient::create(c, c, eng::Vec2(0, 1));
    fill->setContentSize(rect.size);
    fill->setPosition(rect.origin);
    holder->addChild(fill);
    return holder;
}

bool hasFrame(const std::string& name) {
    return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name + Constants::ASS_SUFFIX_IMAGE) != nullptr;
}

eng::Sprite* frameSprite(const std::string& name) {
    if (hasFrame(name)) return eng::Sprite::createWithSpriteFrameName(name + Constants::ASS_SUFFIX_IMAGE);
    // Without a cached frame the name is tried as a picture file with each suffix in turn; null
    // comes back only when both fail.
    if (eng::Sprite* s = eng::Sprite::create(name + Constants::ASS_SUFFIX_IMAGE)) return s;
    eng::Sprite* s = eng::Sprite::create(name + Constants::ASS_SUFFIX_IMAGE_JPG);
    if (!s) eng::log("no picture %s", name.c_str());
    return s;
}

unsigned int playSound(const std::string& file, bool loop) {
    if (!GlobalVar::myData.enableAudio) return static_cast<unsigned int>(-1);
    return eng::AudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

}  // namespace widget_support

namespace widget_support {

eng::Node* modalBackground(float scale) {
    const eng::Size s = screenSize();
    // Dividing cancels the parent's scale, which must not be 0: a 960 wide screen at scale 0.5
    // needs 1920.
    return drawRect(eng::Rect(0, 0, s.width / scale, s.height / scale), eng::Color4F(0, 0, 0, 0.6f));
}

}  // namespace widget_support
