/*
 * Gives scene nodes touch handling, small visual effects and scene wrapping, and ends the
 * application. For clicks, a listener tests the touch's start with util_checkHit and its end with
 * the tap distance, then runs the caller's function. Listeners are tied to the node or layer they
 * serve and hold plain pointers to it. Floating text needs GlobalVar::curScene to be set, and
 * vibration follows the player's setting.
 */
#include "UtilNode.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "BaseScene.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PlatformCall.h"
#include "UtilAsset.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerKeyboard.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/TextBMFont.h"

namespace {

constexpr int kVibrateMilliseconds = 500;
// Empty until util_setExitFunction fills it; while empty, util_terminateApp falls back to
// std::exit.
std::function<void(int)> s_exit;

bool insideBounds(const eng::Vec2& local, const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    // All four edges count as inside, so a point on the shared edge of two adjoining nodes hits
    // both.
    return local.x >= 0.0f && local.y >= 0.0f && local.x <= size.width && local.y <= size.height;
}

eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

}  // namespace

// Walks up from the parent, so the node's own visibility is left to the caller. A node without a
// parent passes; null does not.
bool util_checkParentVisible(eng::Node* node) {
    if (!node) return false;
    for (eng::Node* up = node->getParent(); up; up = up->getParent()) {
        if (!up->isVisible()) return false;
    }
    return true;
}

bool util_checkHit(eng::Touch* touch, eng::Node* node) {
    if (!node || !touch) return false;
    if (!node->isVisible() || !util_checkParentVisible(node)) return false;
    // Converting the touch into the node's own space lets the plain rectangle test hold wherever
    // the node is placed.
    return insideBounds(node->convertToNodeSpace(touch->getLocation()), node);
}

bool util_checkHitPt(const eng::Vec2& point, eng::Node* node) {
    if (!node || !node->isVisible()) return false;
    return insideBounds(node->convertToNodeSpace(point), node);
}

bool util_checkTouchStill(eng::Touch* touch, int distance) {
    if (!touch) return false;
    // Compares the start with the present position alone, so a finger that strays and comes back
    // still counts as still. The limit itself is excluded: at 80 units, a move of exactly 80 is no
    // tap.
    return touch->getStartLocation().distance(touch->getLocation()) < static_cast<float>(distance);
}

bool util_onNodeTouchBegan(eng::Touch* touch, eng::Node* node) {
    return util_checkHit(touch, node);
}

void util_onNodeTouchEnded(eng::Touch* touch, const std::function<void()>& callback) {
    if (callback && util_checkTouchStill(touch, static_cast<int>(kTapDistance))) callback();
}

void util_onNodeTouchEndedWithParam(eng::Touch* touch, eng::Event* event,
                                    const std::function<void(eng::Touch*, eng::Event*)>& callback) {
    if (callback && util_checkTouchStill(touch, static_cast<int>(kTapDistance))) callback(touch, event);
}

// Each call registers a new listener, so a second call for the same node adds to the first and
// does not replace it. A null node is ignored.
void util_addNodeClickCallback(eng::Node* node, const std::function<void()>& callback, bool swallow) {
    if (!node) return;
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The node is captured as a plain pointer, so the listener must not outlive it.
    listener->onTouchBegan = [node](eng::Touch* touch, eng::Event*) {
        return util_onNodeTouchBegan(touch, node);
    };
    listener->onTouchEnded = [callback](eng::Touch* touch, eng::Event*) {
        util_onNodeTouchEnded(touch, callback);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// Follows the same hit and tap rules as util_addNodeClickCallback, but hands the touch and event
// on, for callers that need the position.
void util_addNodeClickCallbackWithTouch(eng::Node* node,
                                        const std::function<void(eng::Touch*, eng::Event*)>& callback,
                                        bool swallow) {
    if (!node) return;
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [node](eng::Touch* touch, eng::Event*) {
        return util_onNodeTouchBegan(touch, node);
    };
    listener->onTouchEnded = [callback](eng::Touch* touch, eng::Event* event) {
        util_onNodeTouchEndedWithParam(touch, event, callback);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

eng::Size util_getScreenSize() {
    return eng::Director::getInstance()->getVisibleSize();
}

eng::Vec2 util_convertPos(eng::Node* a, eng::Node* b) {
    if (!a) return eng::Vec2::ZERO;
    // It is a's own origin (0, 0) that is converted, not its anchor point. Without b the result
    // stays in world coordinates.
    const eng::Vec2 world = a->convertToWorldSpace(eng::Vec2::ZERO);
    return b ? b->convertToNodeSpace(world) : world;
}

eng::Node* util_drawRect(const eng::Rect& rect, const eng::Color4F& colour) {
    eng::Node* node = eng::Node::create();
    // Reaching from (0, 0) to the rectangle's far corner, the size makes hit tests on the node
    // cover the rectangle: origin (10, 20) and size 50 x 30 give 60 x 50.
    node->setContentSize(eng::Size(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height));
    const eng::Color4B fill(colour);
    // The same colour at both ends turns the gradient into a plain fill.
    eng::LayerGradient* layer = eng::LayerGradient::create(fill, fill, eng::Vec2(0.0f, 1.0f));
    layer->setContentSize(rect.size);
    layer->setPosition(rect.origin);
    node->addChild(layer);
    return node;
}

eng::Node* util_textWithGlow(eng::Label* label) {
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Leaves 50 units on each side of the label: 200 x 40 becomes 300 x 140, with the label
    // centred at (150, 90), 20 above the middle.
    const eng::Size size(label->getContentSize().width + 100.0f, label->getContentSize().height + 100.0f);
    eng::Node* wrapper = eng::Node::create();
    wrapper->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    wrapper->setContentSize(size);
    eng::Node* backing = eng::Node::create();
    backing->setContentSize(size);
    backing->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    backing->setPosition(size.width / 2, size.height / 2);
    wrapper->addChild(backing);
    label->setPosition(size.width / 2, size.height / 2 + 20.0f);
    wrapper->addChild(label);
    return wrapper;
}

// Sets the same absolute value on the whole subtree, so differing opacities among descendants are
// lost.
void util_setOpacity(eng::Node* node, uint8_t opacity) {
    if (!node) return;
    node->setOpacity(opacity);
    // A copy, each child held while it is walked: a child removed meanwhile stays valid.
    const std::vector<eng::Node*> children = node->getChildren();
    for (eng::Node* child : children) child->retain();
    for (eng::Node* child : children) util_setOpacity(child, opacity);
    for (eng::Node* child : children) child->release();
}

void util_setBtEnable(eng::ui::Button* button, bool enable, float dim) {
    if (!button) return;
    const uint8_t opacity =
        enable ? 255 : static_cast<uint8_t>(static_cast<unsigned int>(dim * 255.0f) & 0xFFu);
    button->setOpacity(opacity);
    button->setEnabled(enable);
    if (eng::Node* decoration = button->getChildByTag(kTagButtonDecoration)) decoration->setOpacity(opacity);
}

void util_changeBtName(eng::ui::Button* button, const char* text) {
    if (!button) return;
    eng::Node* child = button->getChildByName("lbl");
    // A missing child makes both casts yield null, so the call then changes nothing; a null text
    // clears the label.
    if (auto* widgetLabel = dynamic_cast<eng::ui::Text*>(child))
        widgetLabel->setString(text ? text : "");
    else if (auto* label = dynamic_cast<eng::Label*>(child))
        label->setString(text ? text : "");
}

void util_showArrowAutoHide(eng::Node* node, float seconds) {
    if (!node) return;
    eng::Sprite* arrow = util_getSprite(Constants::ASS_ICO_ARROW);
    arrow->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    const eng::Size& size = node->getContentSize();
    // Computed once from the present size, so the arrow does not follow a later resize of the
    // node.
    arrow->setPosition(size.width / 2, size.height + 20.0f);
    node->addChild(arrow);
    arrow->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(0.4f, eng::Vec2(0, 70)), eng::MoveBy::create(0.4f, eng::Vec2(0, -70)))));
    // Runs beside the bobbing as a separate action, because RepeatForever does not finish and a
    // removal queued after it would not be reached.
    arrow->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create()));
}

void util_floatTextCenter(std::string& text, float seconds) {
    BaseScene* scene = GlobalVar::curScene;
    if (!scene) {
        eng::log("util_floatTextCenter: no current scene for \"%s\"", text.c_str());
        return;
    }
    eng::Label* label =
        eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text, eng::TextHAlignment::CENTER);
    if (!label) return;
    label->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setColor(eng::Color3B(255, 49, 45));
    // Starts transparent so that the fade-in has something to do. With both fades of 0.3 the text
    // lasts seconds + 0.6 in total, 2.6 for a value of 2.
    label->setOpacity(0);
    const eng::Size screen = util_getScreenSize();
    label->setPosition(screen.width / 2, screen.height / 2);
    scene->addChild(label, kZOrderFloatText);
    label->runAction(eng::Sequence::create(eng::FadeIn::create(0.3f), eng::DelayTime::create(seconds),
                                           eng::FadeOut::create(0.3f), eng::RemoveSelf::create()));
}

void util_runAction(eng::Node* node, eng::Action* action) {
    if (node && action) node->runAction(action);
}

eng::Scene* util_createSceneWithLayer(eng::Layer* layer) {
    eng::Scene* scene = eng::Scene::create();
    // Without a layer the caller still gets a usable empty scene, but no key listener.
    if (!layer) return scene;
    scene->addChild(layer);
    layer->setTag(0);
    eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [layer](eng::EventKeyboard::KeyCode code, eng::Event* event) {
        layer->onKeyReleased(code, event);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
    return scene;
}

void util_vibrate() {
    if (GlobalVar::myData.enableVibration) PlatformCall::vibrate(kVibrateMilliseconds);
}

void util_setExitFunction(std::function<void(int)> exitFunction) {
    // Passing an empty function brings std::exit back.
    s_exit = std::move(exitFunction);
}

void util_terminateApp() {
    eng::Director* director = eng::Director::getInstance();
    director->replaceScene(eng::Scene::create());
    director->getTextureCache()->removeAllTextures();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    director->end();
    // Comes last because std::exit does not return. A replacement may return, and then so does
    // util_terminateApp.
    if (s_exit)
        s_exit(0);
    else
        std::exit(0);
}
