// The panel built from a layout, the pausable layer and the scene base with its one-second tick.
#include <fstream>

#include "BaseGUI.h"
#include "Dlg.h"
#include "EngineFixture.h"
#include "UiTestEnv.h"
#include "actions/Actions.h"
#include "ui/Widget.h"

namespace {

// The panel copies what it can see inside each BaseGUI hook into its fields, so a test can tell
// what was ready at that moment and how often a hook ran.
class TestPanel : public BaseGUI {
  public:
    static TestPanel* create() {
        TestPanel* panel = new (std::nothrow) TestPanel();
        if (panel && panel->init()) {
            panel->autorelease();
            return panel;
        }
        delete panel;
        return nullptr;
    }
    // Both values are taken during the hook, not afterwards. The child lookup shows that the
    // widget tree already hangs on the panel, and the size shows what getContentSize() still
    // returns at this point. Without a root widget, found stays null.
    void initEventHandle() override {
        ++handled;
        sizeWhenHandled = getContentSize();
        found = getRootWidget() ? getRootWidget()->getChildByName("bt_pay") : nullptr;
    }
    void onDestroy() override { ++destroyed; }
    int handled = 0, destroyed = 0;
    eng::Size sizeWhenHandled;
    eng::Node* found = nullptr;
};

// The comparison is a bool that adds 0 or 1, so a name drawn twice counts as 2 and an unknown name
// gives 0.
size_t drawsNamed(const eng::RenderRecorder& recorder, const std::string& name) {
    size_t n = 0;
    for (const auto& draw : recorder.getDraws()) n += draw.record.name == name;
    return n;
}

}  // namespace

TEST_F(UiTest, APanelTakesItsLayoutsSize) {
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before loadGUI reads it.
    std::ofstream(dir.path + "panel.json") << R"({"type": "Panel", "name": "root", "size": [300, 201],
        "children": [{"type": "Node", "name": "bt_pay", "position": [10, 10]}]})";
    std::ofstream(dir.path + "broken.json") << R"({"type": "Panel", "size": "wide"})";
    eng::FileUtils::getInstance()->addSearchPath(dir.path);
    eng::Scene* scene = runScene();

    TestPanel* empty = TestPanel::create();
    EXPECT_EQ(empty->getWidth(), 0);
    EXPECT_EQ(empty->getHeight(), 0);
    // The size is a word instead of two numbers. The load gives null and a log line, the handler
    // hook is not called, and the panel keeps its size of 0.
    EXPECT_EQ(empty->loadGUI("broken.json"), nullptr);
    EXPECT_TRUE(logged("broken.json"));
    EXPECT_EQ(empty->handled, 0);
    EXPECT_EQ(empty->getWidth(), 0);

    TestPanel* panel = TestPanel::create();
    ASSERT_NE(panel->loadGUI("panel.json"), nullptr);
    EXPECT_EQ(panel->handled, 1);
    EXPECT_NE(panel->found, nullptr);
    EXPECT_NE(panel->sizeWhenHandled, eng::Size(300, 201));  // the size is taken after the handlers
    EXPECT_EQ(panel->getContentSize(), eng::Size(300, 201));
    // getWidth() and getHeight() count the scale and give whole numbers: 300 * 0.5 = 150, and 201
    // * 0.5 = 100.5 comes back as 100. The odd height is there to show the lost half.
    panel->setScale(0.5f);
    EXPECT_EQ(panel->getWidth(), 150);
    EXPECT_EQ(panel->getHeight(), 100);

    scene->addChild(panel);
    // No frame has run since create(), so the autorelease reference still holds the panel when
    // destroy() takes it out of the scene. That is what lets the lines below read it.
    panel->destroy();
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(panel->destroyed, 1);
    EXPECT_EQ(panel->getRootWidget(), nullptr);
    EXPECT_EQ(panel->getWidth(), 0);
}

TEST_F(UiTest, TheTickStepsTheServerByOneSecondWhileTheSceneRuns) {
    std::vector<float> steps;
    BaseScene::serverStep = [&](float dt) { steps.push_back(dt); };
    TestScene* layer = TestScene::create();
    // The layer has no parent during the next 80 frames, so this reference keeps it alive. It is
    // given back once the scene holds the layer.
    layer->retain();
    EXPECT_EQ(GlobalVar::curScene, layer);  // current from construction, before it is shown
    frames(80);                             // not yet running: no tick
    EXPECT_TRUE(steps.empty());

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    layer->release();
    director->runWithScene(scene);
    // The times add up across the calls: 0.95 s is short of the first step, 1.05 s has passed it,
    // and 4.05 s makes four.
    run(0.95f);
    EXPECT_TRUE(steps.empty());  // the first step comes a second after the scene starts
    run(0.1f);
    ASSERT_EQ(steps.size(), 1u);
    run(3.0f);
    EXPECT_EQ(steps.size(), 4u);
    for (float dt : steps) EXPECT_EQ(dt, 1.0f);
    // The argument does not matter: 0.016 and 3.5 each give exactly one step of 1.0, which takes
    // the count from 4 to 6.
    layer->loop(0.016f);
    layer->loop(3.5f);
    EXPECT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps.back(), 1.0f);

    // Constructing a second scene makes it current although the first is still the one running.
    TestScene* second = TestScene::create();
    EXPECT_EQ(GlobalVar::curScene, second);
    frames(1);  // never shown: let go at the end of the frame while current, which clears it
    EXPECT_EQ(GlobalVar::curScene, nullptr);

    // The scene replaced: its tick ends with it.
    director->replaceScene(eng::Scene::create());
    frames(2);
    // The count is read after the replacement has taken effect, so a tick during the frames before
    // it cannot upset the comparison.
    const size_t before = steps.size();
    run(3.0f);
    EXPECT_EQ(steps.size(), before);
}

TEST_F(UiTest, PausedContentIsNotDrawnButKeepsRunning) {
    TestScene* layer = runBaseScene();
    eng::testing::QuadNode* content = eng::testing::QuadNode::create("content");
    eng::testing::QuadNode* dialog = eng::testing::QuadNode::create("dialog");
    // The content goes under the holder and the dialog straight onto the layer. Pausing leaves out
    // only what is under the holder, which is why the dialog is still drawn below.
    layer->getContentHolder()->addChild(content);
    layer->addChild(dialog, 100);
    frames(1);
    EXPECT_EQ(drawsNamed(recorder(), "content"), 1u);

    layer->pauseRender();
    EXPECT_FALSE(layer->isRenderPaused());  // the scene's own flag is never set
    // The move takes 0.5 s and a full second is run, so it must have ended by the check even
    // though its node is not drawn.
    content->runAction(eng::MoveTo::create(0.5f, eng::Vec2(300, 200)));
    run(1.0f);
    frames(1);
    EXPECT_EQ(drawsNamed(recorder(), "content"), 0u);
    EXPECT_EQ(drawsNamed(recorder(), "dialog"), 1u);
    EXPECT_EQ(content->getPosition(), eng::Vec2(300, 200));  // the action ran meanwhile

    layer->resumeRender();
    frames(1);
    EXPECT_EQ(drawsNamed(recorder(), "content"), 1u);
}
