// The cost of one frame: 2,000 nodes, 500 of them moving back and forth forever.
#include <benchmark/benchmark.h>

#include <new>

#include "actions/Actions.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"

namespace {

using namespace eng;

// Draws one record per frame, as a sprite would.
class BenchQuad : public Node {
  public:
    static BenchQuad* create() { return initAndAutorelease(new (std::nothrow) BenchQuad()); }
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t) override {
        renderer->addDraw(makeDrawRecord(DrawKind::Sprite, "BenchQuad", transform));
    }
};

constexpr int kPanels = 40;
constexpr int kNodesPerPanel = 49;  // with the panels: 40 + 40 × 49 = 2,000 nodes
constexpr int kMovingEvery = 4;     // every 4th of the 1,960 leaves (490) and every 4th panel (10)

// Returns the number of running actions (500).
int buildScene(Scene* scene) {
    int movers = 0;
    for (int p = 0; p < kPanels; ++p) {
        Node* panel = Node::create();
        panel->setPosition(64.0f * p, 30.0f);
        scene->addChild(panel, p % 3);
        for (int i = 0; i < kNodesPerPanel; ++i) {
            BenchQuad* quad = BenchQuad::create();
            quad->setContentSize(Size(40, 60));
            quad->setAnchorPoint(Vec2(0.5f, 0.5f));
            quad->setPosition(10.0f * i, 20.0f * (i % 7));
            panel->addChild(quad, i % 5 - 2);
            if ((p * kNodesPerPanel + i) % kMovingEvery == 0) {
                quad->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(1.0f, Vec2(30, 0)), MoveBy::create(1.0f, Vec2(-30, 0)))));
                ++movers;
            }
        }
        if (p % kMovingEvery == 0) {
            panel->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(2.0f, Vec2(0, 10)), MoveBy::create(2.0f, Vec2(0, -10)))));
            ++movers;
        }
    }
    return movers;
}

// state.range(0): 0 = the null renderer, 1 = the recorder tests use.
void BM_MainLoopFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    GLView* view = GLView::create("bench");
    view->setFrameSize(1920, 1080);
    view->setDesignResolutionSize(1920, 1440, ResolutionPolicy::FIXED_HEIGHT);
    director->setOpenGLView(view);
    if (state.range(0) == 1) director->setRenderer(director->getRenderRecorder());
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.025f);
    int actions = buildScene(scene);
    director->mainLoop(0.025f);

    for (auto _ : state) director->mainLoop(0.025f);

    state.counters["actions"] = actions;
    director->reset();
}
BENCHMARK(BM_MainLoopFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
