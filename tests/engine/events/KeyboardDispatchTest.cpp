/*
 * Checks how key events injected into the dispatcher reach layers through scene graph listeners.
 * Each layer under test records the releases it hears, and the tests compare those records after
 * an injection. Delivery depends on the layer's scene being the running one and on draw order, so
 * the tests vary the scene and the z value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerKeyboard.h"
#include "scene/Layer.h"

namespace eng {
namespace {

using testing::EngineFixture;

// Keeps the released keys in order of arrival. Presses leave no trace here.
class BackKeyLayer : public Layer {
  public:
    static BackKeyLayer* create() { return initAndAutorelease(new (std::nothrow) BackKeyLayer()); }
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) override { released.push_back(keyCode); }
    std::vector<EventKeyboard::KeyCode> released;
};

// The way a screen wires its layer: a keyboard listener on the layer calling its handler.
EventListenerKeyboard* wire(Layer* layer) {
    auto* listener = EventListenerKeyboard::create();
    // The lambda holds a bare layer pointer, so it must not run once the layer is gone.
    // Registering against that same layer binds the listener to the node's place in the scene.
    listener->onKeyReleased = [layer](EventKeyboard::KeyCode key, Event* event) {
        layer->onKeyReleased(key, event);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}

class KeyboardDispatchTest : public EngineFixture {};

TEST_F(KeyboardDispatchTest, BackKeyReleaseReachesTheLayerHandler) {
    Scene* scene = runScene();
    BackKeyLayer* layer = BackKeyLayer::create();
    scene->addChild(layer, 0, 0);
    wire(layer);
    EventDispatcher* dispatcher = director->getEventDispatcher();
    dispatcher->injectKeyPressed(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_TRUE(layer->released.empty());
    dispatcher->injectKeyReleased(EventKeyboard::KeyCode::KEY_ESCAPE);  // the desktop's back key
    ASSERT_EQ(layer->released.size(), 1u);
    // KEY_ESCAPE went in and KEY_BACK came out, so handlers need to test for the back key alone.
    EXPECT_EQ(layer->released[0], EventKeyboard::KeyCode::KEY_BACK);
}

TEST_F(KeyboardDispatchTest, LayersOffTheRunningSceneDoNotHear) {
    Scene* scene = runScene();
    BackKeyLayer* onScreen = BackKeyLayer::create();
    scene->addChild(onScreen);
    wire(onScreen);
    // A scene being built for the next frame already has its layer wired.
    Scene* next = Scene::create();
    BackKeyLayer* pending = BackKeyLayer::create();
    next->addChild(pending);
    wire(pending);
    director->replaceScene(next);
    // replaceScene only takes effect with the next frame, so this key still goes to the old scene.
    director->getEventDispatcher()->injectKeyReleased(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(onScreen->released.size(), 1u);
    EXPECT_TRUE(pending->released.empty());
    // Makes the switch to the next scene. The old layer is not read after this, since it may have
    // been released with its scene.
    frames(1);
    director->getEventDispatcher()->injectKeyReleased(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(pending->released.size(), 1u);
}

TEST_F(KeyboardDispatchTest, TopLayerStopsTheKeyForTheOneBelow) {
    Scene* scene = runScene();
    BackKeyLayer* below = BackKeyLayer::create();
    scene->addChild(below, 0);
    wire(below);
    Layer* dialog = Layer::create();
    scene->addChild(dialog, 100);
    int dialogKeys = 0;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](EventKeyboard::KeyCode, Event* event) {
        ++dialogKeys;
        // Without this call the layer at z 0 would be offered the key after the dialog at z 100.
        event->stopPropagation();
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dialog);
    director->getEventDispatcher()->injectKeyReleased(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(dialogKeys, 1);
    EXPECT_TRUE(below->released.empty());
}

}  // namespace
}  // namespace eng
