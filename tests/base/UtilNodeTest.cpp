// Hit tests, the tap rule, clickable nodes, geometry, opacity and buttons, decorations, scene
// wrapping and leaving the application.
#include "Constants.h"
#include "JavaBridge.h"
#include "UiTestEnv.h"
#include "UtilNode.h"
#include "events/Touch.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

namespace {

// The node's lower left corner lies at (x, y), and the touch coordinates in the tests below are
// worked out from that.
eng::Node* box(float x, float y, float w, float h) {
    eng::Node* node = eng::Node::create();
    node->setPosition(x, y);
    node->setContentSize(eng::Size(w, h));
    return node;
}

}  // namespace

TEST_F(UiTest, ATapMovedLessThanEightyUnits) {
    struct Case {
        float moved;
        bool tap;
    } cases[] = {{0, true}, {79.9f, true}, {80, false}, {120, false}};
    for (const Case& c : cases) {
        eng::Touch touch(0, eng::Vec2(100, 100));
        // The factors 0.6 and 0.8 make the diagonal exactly as long as moved: 80 becomes a step of
        // (48, 64), whose length is 80. That value is already refused, so the limit itself does
        // not count as a tap.
        touch.moveTo(eng::Vec2(100 + c.moved * 0.6f, 100 + c.moved * 0.8f));
        EXPECT_EQ(util_checkTouchStill(&touch, 80), c.tap) << "moved " << c.moved;
    }
}

TEST_F(UiTest, HitTestsHonourVisibility) {
    eng::Node* parent = box(100, 100, 400, 400);
    eng::Node* child = box(50, 50, 100, 100);
    // The child now covers 150 to 250 on both axes of the screen. (200, 200) is on it, while (300,
    // 300) misses it although it is still inside the parent.
    parent->addChild(child);
    eng::Touch inside(0, eng::Vec2(200, 200));
    eng::Touch outside(0, eng::Vec2(300, 300));
    EXPECT_TRUE(util_checkHit(&inside, child));
    EXPECT_FALSE(util_checkHit(&outside, child));
    EXPECT_FALSE(util_checkHit(&inside, nullptr));
    // Only the parent is hidden here. util_checkHit looks at the ancestors as well and refuses,
    // while util_checkHitPt asks only for the visibility of the node itself and still hits.
    parent->setVisible(false);
    EXPECT_FALSE(util_checkHit(&inside, child));
    EXPECT_FALSE(util_checkParentVisible(child));
    EXPECT_TRUE(util_checkHitPt(eng::Vec2(200, 200), child));
    child->setVisible(false);
    EXPECT_FALSE(util_checkHitPt(eng::Vec2(200, 200), child));
    parent->setVisible(true);
    EXPECT_TRUE(util_checkParentVisible(child));  // its own visibility does not count
}

TEST_F(UiTest, AClickableNodeCountsTapsThatBeganOnIt) {
    eng::Scene* scene = runScene();
    eng::Node* below = box(0, 0, 2560, 1440);
    eng::Node* button = box(100, 100, 200, 100);
    scene->addChild(below);
    scene->addChild(button);
    int belowBegan = 0, clicks = 0;
    // The last argument says whether the node swallows the touch. The lower node passes false and
    // covers the whole screen, so belowBegan shows each touch that was let through to it.
    util_addNodeClickCallback(
        below, [&] { ++belowBegan; }, false);
    util_addNodeClickCallback(
        button, [&] { ++clicks; }, true);
    frames(1);

    tap(150, 150);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(belowBegan, 0);                             // swallowed
    // The button spans x from 100 to 300, so the end points 229 and 230 both lie on it and only
    // the distance decides: 79 units still click, 80 do not.
    drag(eng::Vec2(150, 150), eng::Vec2(150 + 79, 150));  // ends off the node, still a tap
    EXPECT_EQ(clicks, 2);
    drag(eng::Vec2(150, 150), eng::Vec2(150 + 80, 150));
    EXPECT_EQ(clicks, 2);
    tap(1000, 1000);  // beside it
    EXPECT_EQ(clicks, 2);
    // One in total: the tap beside the button was heard below, while the tap and both drags that
    // began on the button were swallowed.
    EXPECT_EQ(belowBegan, 1);

    // Without swallowing, what lies below hears the touch as well.
    eng::Node* open = box(1500, 100, 200, 100);
    scene->addChild(open);
    eng::Touch* seen = nullptr;
    util_addNodeClickCallbackWithTouch(
        open, [&](eng::Touch* touch, eng::Event*) { seen = touch; }, false);
    frames(1);
    // The open node lies over the lower one but does not swallow, so this single tap sets seen and
    // also raises belowBegan from 1 to 2.
    tap(1550, 150);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(belowBegan, 2);
}

TEST_F(UiTest, GeometryHelpers) {
    EXPECT_EQ(util_getScreenSize().width, 2560);
    EXPECT_EQ(util_getScreenSize().height, 1440);
    eng::Node* a = box(100, 50, 10, 10);
    eng::Node* parent = box(1000, 1000, 10, 10);
    // A scale of 2 on the parent makes the conversion divide by it, which a plain subtraction of
    // positions would miss.
    parent->setScale(2.0f);
    parent->setAnchorPoint(eng::Vec2::ZERO);
    eng::Node* b = box(10, 10, 10, 10);
    parent->addChild(b);
    // A null source node is allowed and yields the zero vector.
    EXPECT_EQ(util_convertPos(nullptr, b), eng::Vec2::ZERO);
    // a's corner (100, 50) in b: ((100 - 1000) / 2 - 10, (50 - 1000) / 2 - 10).
    const eng::Vec2 p = util_convertPos(a, b);
    EXPECT_FLOAT_EQ(p.x, -460.0f);
    EXPECT_FLOAT_EQ(p.y, -485.0f);

    eng::Node* rect = util_drawRect(eng::Rect(10, 20, 100, 50), eng::Color4F(1, 0, 0, 0.5f));
    // The returned node reaches from its own origin to the far corner of the rectangle, (10 + 100,
    // 20 + 50), and the coloured fill sits inside it at the rectangle's offset.
    EXPECT_EQ(rect->getContentSize(), eng::Size(110, 70));
    ASSERT_EQ(rect->getChildrenCount(), 1u);
    auto* fill = dynamic_cast<eng::LayerGradient*>(rect->getChildren()[0]);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getPosition(), eng::Vec2(10, 20));
    EXPECT_EQ(fill->getContentSize(), eng::Size(100, 50));

    eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, "Glow");
    ASSERT_NE(label, nullptr);
    const eng::Size text = label->getContentSize();
    eng::Node* glow = util_textWithGlow(label);
    // The glow node becomes the label's parent and is 100 units larger in both directions. The
    // label is placed 20 units above the middle, so its position must be read relative to the new
    // parent.
    EXPECT_EQ(glow->getContentSize(), eng::Size(text.width + 100, text.height + 100));
    EXPECT_EQ(label->getParent(), glow);
    EXPECT_FLOAT_EQ(label->getPositionY(), glow->getContentSize().height / 2 + 20);
}

TEST_F(UiTest, OpacityAndButtonEnabling) {
    eng::Node* root = box(0, 0, 10, 10);
    eng::Node* child = box(0, 0, 10, 10);
    eng::Node* grandchild = box(0, 0, 10, 10);
    root->addChild(child);
    child->addChild(grandchild);
    // The value has to reach every level below the root, which is why the grandchild is the node
    // that is checked.
    util_setOpacity(root, 90);
    EXPECT_EQ(grandchild->getOpacity(), 90);

    ASSERT_TRUE(util_loadTexAtl("base", false));
    eng::ui::Button* button = util_getButtonNormal("close", nullptr, eng::Color3B::WHITE);
    eng::Node* mark = eng::Node::create();
    // The tag marks this child as a decoration whose opacity has to follow the button's.
    button->addChild(mark, 1, kTagButtonDecoration);
    struct Case {
        bool enable;
        float dim;
        uint8_t opacity;
    } cases[] = {{false, 0.5f, 127}, {true, 0.5f, 255}, {false, 0.2f, 51}, {false, 1.0f, 255}};
    // The dim factor counts only while disabling: 0.5 of 255 is 127.5, cut to 127, and 0.2 gives
    // 51, but enabling with 0.5 returns to 255. A factor of 1 leaves a disabled button fully
    // opaque, so opacity alone does not tell whether it is enabled.
    for (const Case& c : cases) {
        util_setBtEnable(button, c.enable, c.dim);
        EXPECT_EQ(button->getOpacity(), c.opacity);
        EXPECT_EQ(mark->getOpacity(), c.opacity);
        EXPECT_EQ(button->isEnabled(), c.enable);
    }
}

TEST_F(UiTest, TheArrowBobsAndLeaves) {
    eng::Scene* scene = runScene();
    eng::Node* target = box(500, 500, 200, 100);
    scene->addChild(target);
    util_showArrowAutoHide(target, 2.0f);
    ASSERT_EQ(target->getChildrenCount(), 1u);
    eng::Node* arrow = target->getChildren()[0];
    // The arrow stands over the middle of the target, 200 / 2 = 100, and 20 units above its top
    // edge at 100. With the anchor at its bottom centre, the tip of that position is the arrow's
    // lower end.
    EXPECT_EQ(arrow->getPosition(), eng::Vec2(100, 120));
    EXPECT_EQ(arrow->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    run(0.425f);  // actions start on the frame after they are given
    // One stroke lifts the arrow by 70 units, from 120 to 190, in about 0.4 seconds, and the next
    // brings it back. The tolerance of 1 allows for frames that do not end exactly on a stroke.
    EXPECT_NEAR(arrow->getPositionY(), 190, 1);
    run(0.4f);
    EXPECT_NEAR(arrow->getPositionY(), 120, 1);
    // About 2.1 seconds have now passed in all, more than the 2 given, so the arrow has removed
    // itself from the target.
    run(1.3f);
    EXPECT_EQ(target->getChildrenCount(), 0u);
}

TEST_F(UiTest, FloatingTextFadesInAndOutOnTheCurrentScene) {
    TestScene* layer = runBaseScene();
    std::string text = "Xin chào";
    util_floatTextCenter(text, 1.0f);
    eng::Node* label = nullptr;
    // The helper returns no pointer, so the label is found through the z order reserved for
    // floating texts.
    for (eng::Node* child : layer->getChildren()) {
        if (child->getLocalZOrder() == kZOrderFloatText) label = child;
    }
    ASSERT_NE(label, nullptr);
    // The label starts fully transparent at the middle of the 2560 by 1440 screen, is opaque after
    // 0.35 seconds and is gone from the layer by 1.85 seconds.
    EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_EQ(label->getPosition(), eng::Vec2(1280, 720));
    run(0.35f);
    EXPECT_EQ(label->getOpacity(), 255);
    run(1.5f);
    for (eng::Node* child : layer->getChildren()) EXPECT_NE(child->getLocalZOrder(), kZOrderFloatText);
}

TEST_F(UiTest, AWrappedLayerHearsTheBackKey) {
    TestScene* layer = TestScene::create();
    eng::Scene* scene = util_createSceneWithLayer(layer);
    EXPECT_EQ(layer->getTag(), 0);
    EXPECT_EQ(layer->getParent(), scene);
    director->runWithScene(scene);
    frames(1);
    touches()->injectKeyReleased(eng::EventKeyboard::KeyCode::KEY_BACK);
    ASSERT_EQ(layer->keysReleased.size(), 1u);
    EXPECT_EQ(layer->keysReleased[0], static_cast<int>(eng::EventKeyboard::KeyCode::KEY_BACK));
}

TEST_F(UiTest, LeavingTheApplicationEmptiesEverything) {
    runBaseScene();
    // -1 tells an exit function that never ran from one that was called with status 0.
    int status = -1;
    // The exit function is replaced so that the test process survives util_terminateApp. It
    // captures a local by reference and must therefore be taken out again before the test returns.
    util_setExitFunction([&](int code) { status = code; });
    util_terminateApp();
    util_setExitFunction(nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    EXPECT_NE(director->getNextScene(), nullptr);
}

TEST_F(UiTest, VibrationFollowsTheSetting) {
    platform::JavaBridge* bridge = platform::JavaBridge::getInstance();
    // The bridge is a shared instance that may already hold recorded calls, and the counts below
    // must cover only this test.
    bridge->clearCalls();
    util_vibrate();
    std::vector<platform::JavaBridge::Call> calls = bridge->callsOf("vibrate");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].args[0].asInt(), 500);
    GlobalVar::myData.enableVibration = false;
    util_vibrate();
    // Still one call: with the setting off, the second util_vibrate never reaches the bridge.
    EXPECT_EQ(bridge->callsOf("vibrate").size(), 1u);
    platform::JavaBridge::destroyInstance();
}
