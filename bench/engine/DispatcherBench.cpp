// A panel of N rows entering the running scene, each row listening for touches as a room list's
// rows do: the cost must grow with N, not with N times the listeners already registered.
#include <benchmark/benchmark.h>

#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"

namespace {

using namespace eng;

// An empty scene running on a 1280 x 720 view, one frame in.
Scene* runEmptyScene() {
    Director* director = Director::getInstance();
    director->reset();
    GLView* view = GLView::create("bench");
    view->setFrameSize(1280, 720);
    director->setOpenGLView(view);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.025f);
    return scene;
}

// A panel of `rows` rows, each with a touch listener of its own, not yet in the scene.
Node* panelOfRows(int rows) {
    Node* panel = Node::create();
    for (int i = 0; i < rows; ++i) {
        Node* row = Node::create();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](Touch*, Event*) { return false; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, row);
        panel->addChild(row);
    }
    return panel;
}

void BM_RowsWithListenersEnterTheScene(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = runEmptyScene();
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Node* panel = panelOfRows(rows);
        state.ResumeTiming();
        scene->addChild(panel);
        state.PauseTiming();
        panel->removeFromParent();
        state.ResumeTiming();
    }
    state.SetComplexityN(rows);
    director->reset();
}
BENCHMARK(BM_RowsWithListenersEnterTheScene)
    ->Arg(40)
    ->Arg(400)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// The other way: the rows leave the scene with the panel and their listeners go (a closing list).
void BM_RowsWithListenersLeaveTheScene(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = runEmptyScene();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Node* panel = panelOfRows(rows);
        scene->addChild(panel);
        state.ResumeTiming();
        panel->removeFromParent();
    }
    if (dispatcher->getListenerCount() != 0) state.SkipWithError("the rows' listeners stayed");
    state.SetComplexityN(rows);
    director->reset();
}
BENCHMARK(BM_RowsWithListenersLeaveTheScene)
    ->Arg(40)
    ->Arg(400)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
