/*
 * Pins down what the director does inside one frame and what it puts off to the next. Scene
 * changes and end() are requested in one place and carried out by a later frame, while reset()
 * acts at once. Journaled scenes, timers, pollers and queued functions append words to a shared
 * journal, and the tests compare the joined text, so both the order and the absence of a step are
 * checked. Frames advance only through the fixture's frames(), which lets a test look at the state
 * between a request and its effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "actions/Actions.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "scheduler/Scheduler.h"

namespace eng {
namespace {

using testing::EngineFixture;
using testing::QuadNode;
using JournaledScene = testing::Journaled<Scene>;

std::string join(const std::vector<std::string>& lines) {
    return testing::joinLines(lines, ", ");
}

class DirectorTest : public EngineFixture {
  protected:
    // As a fixture member it outlives the test body, so a journaled scene that is still alive when
    // the body returns keeps a valid pointer to it.
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectNextFrameNewEntersBeforeOldExits) {
    director->runWithScene(JournaledScene::create("login", &journal));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    frames(1);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getRunningScene()->getName(), "login");

    journal.clear();
    JournaledScene* lobby = JournaledScene::create("lobby", &journal);
    director->replaceScene(lobby);
    EXPECT_EQ(director->getRunningScene()->getName(), "login");  // still, until the next frame
    EXPECT_TRUE(journal.empty());
    frames(1);
    EXPECT_EQ(director->getRunningScene(), lobby);
    // The destroy entry falls in the same frame as the switch, so an extra reference left on the
    // old scene would show up here as a missing word.
    EXPECT_EQ(join(journal), "enter lobby, exit login, cleanup login, destroy login");
}

TEST_F(DirectorTest, ASupersededPendingSceneIsCleanedUpAndNeverRuns) {
    runScene();
    JournaledScene* first = JournaledScene::create("first", &journal);
    bool firstActionRan = false;
    // The action is started on a scene that is not running, so it stays paused, and the scene's
    // cleanup then removes it before it can fire.
    first->runAction(CallFunc::create([&] { firstActionRan = true; }));
    director->replaceScene(first);
    director->replaceScene(JournaledScene::create("second", &journal));
    frames(2);
    EXPECT_EQ(director->getRunningScene()->getName(), "second");
    EXPECT_FALSE(firstActionRan);
    // There is no enter or exit for the first scene, only cleanup. Its destroy comes after the
    // second scene enters because the autorelease pool, drained at the end of the frame, still
    // holds a reference.
    EXPECT_EQ(join(journal), "cleanup first, enter second, destroy first");
}

TEST_F(DirectorTest, ReplacingWithTheRunningSceneOrNullChangesNothing) {
    Scene* scene = runScene();
    LogCapture::start();
    director->replaceScene(nullptr);
    LogCapture::stop();
    EXPECT_TRUE(LogCapture::contains("null scene"));
    director->replaceScene(scene);
    frames(2);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    // A single reference remains once the pool has drained, so replacing a scene with itself must
    // leave neither an extra retain nor an extra release behind.
    EXPECT_EQ(scene->getReferenceCount(), 1u);
}

// Each step of a frame leaves a mark; one frame must show them in the documented order. The
// marker sits on the scene being installed, so its callbacks only run once the scene entered.
TEST_F(DirectorTest, FrameOrder) {
    runScene();
    // Journals the draw and the update from inside the frame. Both methods use the journal pointer
    // unchecked, so it has to be set before the first frame runs.
    class Marker : public QuadNode {
      public:
        void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override {
            journal->push_back("visit");
            QuadNode::draw(renderer, transform, flags);
        }
        void update(float) override { journal->push_back("update"); }
        std::vector<std::string>* journal = nullptr;
    };
    // Its destructor marks the moment the pool is drained, which works only while the pool is the
    // object's sole owner.
    class Pooled : public Ref {
      public:
        explicit Pooled(std::vector<std::string>* j) : journal(j) {}
        ~Pooled() override { journal->push_back("pool"); }
        std::vector<std::string>* journal;
    };
    JournaledScene* next = JournaledScene::create("next", &journal);
    auto* marker = initAndAutorelease(new (std::nothrow) Marker());
    marker->journal = &journal;
    next->addChild(marker);
    marker->scheduleUpdate();
    marker->schedule([&](float) { journal.push_back("timer"); }, "timer");
    // The 0.1 s delay lasts four frames of 0.025 s, so the endless repeat can journal its action
    // just once in the single frame under test.
    marker->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&] { journal.push_back("action"); }), DelayTime::create(0.1f))));
    director->addFramePoller("http", [&] {
        // The journal is empty only on the poller's first run, so one object goes into the pool.
        // It is created at the start of the frame and its word must still come last.
        if (journal.empty()) (new Pooled(&journal))->autorelease();
        journal.push_back("poller");
    });
    director->getScheduler()->performFunctionInMainThread([&] { journal.push_back("queued"); });
    director->replaceScene(next);
    // This has to follow replaceScene: by now the director holds next and next holds marker, so
    // dropping the pool's references destroys neither.
    PoolManager::getInstance()->getCurrentPool()->clear();  // only the poller's object is left to drain
    frames(1);
    EXPECT_EQ(join(journal), "poller, queued, enter next, update, timer, action, visit, pool");
}

TEST_F(DirectorTest, StoppedAnimationMakesTheLoopANoOp) {
    Scene* scene = runScene();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    int queued = 0;
    director->getScheduler()->performFunctionInMainThread([&] { ++queued; });
    director->stopAnimation();
    unsigned int before = director->getTotalFrames();
    // Frames passed while stopped are not made up later. After the restart the tick timer fires
    // once, not six times, while the queued function has been kept and runs in the first live
    // frame.
    frames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(director->getTotalFrames(), before);
    director->startAnimation();
    frames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(queued, 1);
}

TEST_F(DirectorTest, MainThreadQueueAndPollers) {
    runScene();
    Scheduler* scheduler = director->getScheduler();
    director->addFramePoller("a", [&] { journal.push_back("a"); });
    director->addFramePoller("b", [&] {
        journal.push_back("b");
        // A poller may remove itself and others while the pollers are being run, so the loop over
        // them must tolerate changes to its own list.
        director->removeFramePoller("b");
        director->removeFramePoller("c");  // removed before its turn: not run
    });
    director->addFramePoller("c", [&] { journal.push_back("c"); });
    scheduler->performFunctionInMainThread([&] {
        journal.push_back("first");
        // Work queued from inside a queued function waits for the next frame. If it ran in the
        // same pass, a function that queues itself again would keep the frame from ever ending.
        scheduler->performFunctionInMainThread([&] { journal.push_back("later"); });
    });
    scheduler->performFunctionInMainThread([&] { journal.push_back("second"); });
    frames(1);
    EXPECT_EQ(join(journal), "a, b, first, second");
    journal.clear();
    frames(1);
    EXPECT_EQ(join(journal), "a, later");
    EXPECT_FALSE(director->hasFramePoller("b"));
}

TEST_F(DirectorTest, SizesAndSettings) {
    EXPECT_EQ(director->getWinSize(), Size(2560, 1440));
    EXPECT_EQ(director->getVisibleSize(), Size(2560, 1440));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.025f);
    director->setContentScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2.0f);
    LogCapture::start();
    // Each refused value gives one log line and leaves the earlier setting in place, here 2.0 and
    // 0.025.
    director->setContentScaleFactor(0.0f);
    director->setAnimationInterval(-1.0f);
    LogCapture::stop();
    EXPECT_EQ(LogCapture::lines().size(), 2u);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.025f);
    EXPECT_NE(director->getTextureCache(), nullptr);
}

TEST_F(DirectorTest, EndStopsTheEngineAtTheNextFrameNotInsideTheCaller) {
    director->runWithScene(JournaledScene::create("lobby", &journal));
    frames(1);
    Scene* lobby = director->getRunningScene();
    int ticks = 0;
    lobby->schedule(
        [&](float) {
            ++ticks;
            // Ending only records the request. Tearing the scene down here would destroy the node
            // whose timer callback is still on the stack.
            director->end();
            EXPECT_EQ(director->getRunningScene(), lobby);  // the caller's scene is still whole
        },
        "quit");
    journal.clear();
    frames(1);
    EXPECT_TRUE(journal.empty());
    frames(1);
    EXPECT_EQ(join(journal), "exit lobby, cleanup lobby, destroy lobby");
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(director->getOpenGLView()->isEnded());
    EXPECT_FALSE(director->isAnimating());
    frames(3);
    // The count stays at 1 because the closing frame tears the scene down before its timer can
    // fire again, and the three frames after it do nothing.
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, ResetExitsTheSceneAndDropsEverything) {
    director->runWithScene(JournaledScene::create("s", &journal));
    frames(1);
    int calls = 0;
    director->getRunningScene()->schedule([&](float) { ++calls; }, "tick");
    director->getScheduler()->performFunctionInMainThread([&] { ++calls; });
    director->addFramePoller("p", [&] { ++calls; });
    journal.clear();
    // The journal is complete without another frame, so the exit, cleanup and destruction all
    // happen inside the call.
    director->reset();
    EXPECT_EQ(join(journal), "exit s, cleanup s, destroy s");
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // A surviving timer, queued function or poller would each raise the count, so zero shows that
    // all three were dropped.
    frames(3);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace eng
