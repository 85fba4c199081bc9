#pragma once

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "ResetAll.h"
#include "events/EventDispatcher.h"
#include "render/RenderRecorder.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace eng::testing {

inline std::string joinLines(const std::vector<std::string>& lines, const char* separator = " ") {
    std::string out;
    for (const std::string& line : lines) out += (out.empty() ? "" : separator) + line;
    return out;
}

// A node (or scene) that writes its life-cycle calls into a journal: "enter x", "exit x" (after
// its children exited), "cleanup x", "destroy x".
template <typename Base>
class Journaled : public Base {
  public:
    static Journaled* create(const std::string& name, std::vector<std::string>* journal) {
        Journaled* node = initAndAutorelease(new (std::nothrow) Journaled());
        node->setName(name);
        node->_journal = journal;
        return node;
    }
    void onEnter() override {
        _journal->push_back("enter " + this->getName());
        Base::onEnter();
    }
    void onExit() override {
        Base::onExit();
        _journal->push_back("exit " + this->getName());
    }
    void cleanup() override {
        _journal->push_back("cleanup " + this->getName());
        Base::cleanup();
    }
    ~Journaled() override { _journal->push_back("destroy " + this->getName()); }

  private:
    std::vector<std::string>* _journal = nullptr;
};

// A node that draws one quad record, so the recorder sees it.
class QuadNode : public Node {
  public:
    static QuadNode* create(const std::string& name = "") {
        QuadNode* node = initAndAutorelease(new (std::nothrow) QuadNode());
        if (node) node->setName(name);
        return node;
    }
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t) override {
        renderer->addDraw(makeDrawRecord(DrawKind::Quad, "QuadNode", transform));
    }
};

// The director reset around each test, a 1920×1080 frame with the launch's 1920×1440
// fixed-height design (visible 2560×1440), the recorder as renderer, and a running scene once
// runScene() has been called.
class EngineFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.025f;

    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        GLView* view = GLView::create("test");
        view->setFrameSize(1920, 1080);
        view->setDesignResolutionSize(1920, 1440, ResolutionPolicy::FIXED_HEIGHT);
        director->setOpenGLView(view);
        director->setRenderer(director->getRenderRecorder());
    }
    void TearDown() override { testsupport::resetAll(); }

    // Installs a fresh scene (one frame) and returns it.
    Scene* runScene() {
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kDt);
        return scene;
    }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) director->mainLoop(dt);
    }
    const RenderRecorder& recorder() { return *director->getRenderRecorder(); }

    Director* director = nullptr;
};

}  // namespace eng::testing
