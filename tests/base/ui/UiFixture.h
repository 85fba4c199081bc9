/*
 * Builds a small running game for each test and takes it down again, with time moving only when
 * the test asks. A derived fixture that overrides SetUp calls this one first, since seeding and
 * touches need the director and scene made here. Tests then seed frames, act on the layer, step
 * the clock with frames or seconds, and read the results from nodes, the recorder, the sound
 * records or the log. The director, audio engine, frame cache and GlobalVar are shared by the
 * whole process, hence the resets.
 */
#pragma once
// A running scene on a 2560 x 1440 design screen, with a current scene layer for the widgets
// that attach themselves to it, the draws of every frame recorded, injected touches, sound
// records, and sprite frames a test seeds by name and size.
#include <gtest/gtest.h>

#include <string>

#include "BaseScene.h"
#include "GlobalVar.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "render/RenderRecorder.h"
#include "resources/AudioEngine.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"

class UiFixture : public ::testing::Test {
  protected:
    static constexpr float kW = 2560;
    static constexpr float kH = 1440;
    static constexpr float kDt = 0.025f;

    void SetUp() override {
        director = eng::Director::getInstance();
        director->reset();
        GlobalVar::resetForTest();
        eng::GLView* view = eng::GLView::createWithRect("ui", eng::Rect(0, 0, kW, kH));
        view->setDesignResolutionSize(kW, kH, eng::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        director->setRenderer(&recorder);
        eng::AudioEngine::getInstance()->clearRecords();
        GlobalVar::myData.enableAudio = true;
        scene = eng::Scene::create();
        layer = new BaseScene();
        layer->init();
        layer->autorelease();
        scene->addChild(layer);
        director->runWithScene(scene);
        frames(1);
        // Started after the first frame, so messages logged while the scene is set up don't count
        // for a test.
        eng::LogCapture::start();
    }
    void TearDown() override {
        eng::LogCapture::stop();
        director->reset();
        // The recorder is a member and dies with the fixture, so the director, which lives on,
        // must let go of it.
        director->setRenderer(nullptr);
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        GlobalVar::resetForTest();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director->mainLoop(kDt);
    }
    // Rounds to the nearest whole frame: 1.1 s gives 44 frames even if the float division falls
    // just short of 44.
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

    // A frame "<name>.png" of the given size on a texture of its own.
    eng::SpriteFrame* seedFrame(const std::string& name, float w, float h) {
        eng::SpriteFrame* f = eng::SpriteFrame::create(name + "_tex.png", eng::Rect(0, 0, w, h));
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(f, name + ".png");
        return f;
    }

    eng::EventDispatcher* touches() { return director->getEventDispatcher(); }
    // Each step runs a frame before its move, so 200 steps last 5 s; more steps make a slower
    // drag. No frame passes between the last move and the release.
    void drag(const eng::Vec2& from, const eng::Vec2& to, int steps) {
        touches()->injectTouchBegan(1, from);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            touches()->injectTouchMoved(
                1, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        touches()->injectTouchEnded(1, to);
    }

    int soundsPlayed(const std::string& file) const {
        int n = 0;
        for (const auto& r : eng::AudioEngine::getInstance()->getRecords())
            if (r.call == eng::AudioEngine::Call::PLAY_EFFECT && r.file == file) ++n;
        return n;
    }

    eng::Director* director = nullptr;
    eng::RenderRecorder recorder;
    eng::Scene* scene = nullptr;
    BaseScene* layer = nullptr;
};
