/*
 * Drives a real Scheduler by hand, in time steps the test chooses, and checks which callbacks ran,
 * in what order and on which frame. The callbacks leave their traces outside the scheduler: mark()
 * adds a name to the fixture's journal, record() notes a frame number, and the tests compare these
 * with the expected text or list. Time passes when a test calls frames(), so timings can be
 * counted exactly. The last test covers functions queued for the main thread, which are run by a
 * call of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "base/Log.h"
#include "scheduler/Scheduler.h"

namespace eng {
namespace {

// At this step 40 frames make one second, 4 make 0.1 and 2 make 0.05; the expected frame numbers
// below rest on it.
constexpr float kDt = 0.025f;

std::string join(const std::vector<std::string>& lines) {
    return testing::joinLines(lines);
}

// A scheduler of its own, stepped on the launch's dt; targets are just addresses.
class SchedulerTest : public ::testing::Test {
  protected:
    void TearDown() override { scheduler->release(); }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            scheduler->update(dt);
            // Counted after the step, so a callback sees the number of finished frames, which is
            // why record() adds one.
            ++frame;
        }
    }
    SchedulerFunc mark(const std::string& name) {
        return [this, name](float) { journal.push_back(name); };
    }
    // Remembers the frames (1-based) on which the callback ran.
    SchedulerFunc record(std::vector<int>* calls) {
        // The vector is held by bare pointer, so it has to outlive the timer or the timer has to
        // be unscheduled first.
        return [this, calls](float) { calls->push_back(frame + 1); };
    }

    Scheduler* scheduler = new Scheduler();
    std::vector<std::string> journal;
    int frame = 0;
    int a = 0, b = 0, c = 0;  // targets
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderBeforeTimers) {
    // Registered first yet expected last: updates go before timers whatever the order of
    // registration.
    scheduler->schedule(mark("timer"), &a, 0.0f, false, "t");
    scheduler->scheduleUpdate(mark("u0-first"), &a, 0, false);
    scheduler->scheduleUpdate(mark("u5"), &b, 5, false);
    scheduler->scheduleUpdate(mark("u-1"), &c, -1, false);
    // A fourth address, so two updates can share priority 0 under different targets.
    int d = 0;
    scheduler->scheduleUpdate(mark("u0-second"), &d, 0, false);
    frames(1);
    EXPECT_EQ(join(journal), "u-1 u0-first u0-second u5 timer");
}

struct TimerCase {
    const char* what;
    float interval;
    unsigned int repeat;
    float delay;
    int framesRun;
    std::vector<int> expectedFrames;
};

TEST_F(SchedulerTest, TimerTiming) {
    const TimerCase cases[] = {
        {"every second: first call one interval in",
         1.0f,
         Scheduler::REPEAT_FOREVER,
         0.0f,
         120,
         {40, 80, 120}},
        {"every frame", 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, 3, {1, 2, 3}},
        {"delay first, then the interval", 0.1f, Scheduler::REPEAT_FOREVER, 0.05f, 10, {2, 6, 10}},
        {"repeat counts calls after the first", 0.05f, 2, 0.0f, 20, {2, 4, 6}},
        {"once after a delay", 0.0f, 0, 0.5f, 40, {20}},
        {"once with no delay: next frame", 0.0f, 0, 0.0f, 5, {1}},
    };
    for (const TimerCase& tc : cases) {
        std::vector<int> calls;
        // Restarts the count, so the expected frames are relative to the case's own scheduling.
        frame = 0;
        // With a delay of 0.05 and an interval of 0.1 the calls fall on frame 2, then 4 frames
        // apart on 6 and 10. A repeat of 2 makes three calls in all.
        scheduler->schedule(record(&calls), &a, tc.interval, tc.repeat, tc.delay, false, "k");
        frames(tc.framesRun);
        EXPECT_EQ(calls, tc.expectedFrames) << tc.what;
        // Ends the timer before the vector its callback points to goes out of scope.
        scheduler->unschedule("k", &a);
    }
}

TEST_F(SchedulerTest, TimerReceivesTheTimeSinceItsLastCall) {
    std::vector<float> passed;
    scheduler->schedule([&](float dt) { passed.push_back(dt); }, &a, 0.1f, false, "k");
    // Eight frames are 0.2 seconds, so calls come on frames 4 and 8, both handed the whole 0.1 and
    // not the 0.025 of the last frame.
    frames(8);
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_NEAR(passed[0], 0.1f, 1e-5);
    EXPECT_NEAR(passed[1], 0.1f, 1e-5);
}

TEST_F(SchedulerTest, ALongFrameFiresOnceAndDoesNotBurst) {
    std::vector<int> calls;
    scheduler->schedule(record(&calls), &a, 1.0f, false, "k");
    frames(1, 3.5f);
    // The long frame covered three intervals. A timer catching up on missed calls would fire again
    // here and lengthen the list.
    frames(3);
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesIt) {
    scheduler->schedule(mark("old"), &a, 0.0f, false, "k");
    scheduler->schedule(mark("new"), &a, 0.0f, false, "k");
    // The key and the target together name a timer, so the same key under b leaves the one on a
    // alone.
    scheduler->schedule(mark("other target"), &b, 0.0f, false, "k");
    frames(1);
    EXPECT_EQ(join(journal), "new other target");
    EXPECT_TRUE(scheduler->isScheduled("k", &a));
    scheduler->unschedule("k", &a);
    EXPECT_FALSE(scheduler->isScheduled("k", &a));
    EXPECT_TRUE(scheduler->isScheduled("k", &b));
}

TEST_F(SchedulerTest, ChangesDuringUpdate) {
    // An update that unschedules a later timer, schedules a new one and unschedules itself.
    scheduler->scheduleUpdate(
        [&](float) {
            journal.push_back("u");
            scheduler->unschedule("later", &b);
            scheduler->schedule(mark("added"), &c, 0.0f, false, "added");
            // Removes the update while it is running; the second frame's journal, with no further
            // "u", shows that it took effect.
            scheduler->unscheduleUpdate(&a);
        },
        &a, 0, false);
    scheduler->schedule(mark("later"), &b, 0.0f, false, "later");
    frames(1);
    EXPECT_EQ(join(journal), "u");  // "later" never ran; "added" waits for the next frame
    EXPECT_TRUE(scheduler->isScheduled("added", &c));
    journal.clear();
    frames(1);
    EXPECT_EQ(join(journal), "added");
}

TEST_F(SchedulerTest, TimerThatReschedulesItselfAndUnschedulesAll) {
    scheduler->schedule(
        [&](float) {
            journal.push_back("self");
            scheduler->schedule(mark("replacement"), &a, 0.0f, false, "k");
        },
        &a, 0.0f, false, "k");
    // Frame 1 runs "self", which puts the replacement under its own key; the replacement starts on
    // frame 2, not within the frame that made it.
    frames(2);
    EXPECT_EQ(join(journal), "self replacement");

    journal.clear();
    scheduler->schedule(
        [&](float) {
            journal.push_back("wipe");
            scheduler->unscheduleAll();
        },
        &b, 0.0f, false, "wipe");
    // The replacement from above is still scheduled and goes first; "wipe" then empties the
    // scheduler, so the second frame adds nothing.
    frames(2);
    EXPECT_EQ(join(journal), "replacement wipe");
    EXPECT_FALSE(scheduler->isScheduled("k", &a));
}

TEST_F(SchedulerTest, PausedTargetsAreSkippedAndDoNotAdvance) {
    std::vector<int> calls;
    scheduler->schedule(record(&calls), &a, 0.1f, false, "k");
    scheduler->scheduleUpdate(mark("u"), &a, 0, false);
    frames(2);
    scheduler->pauseTarget(&a);
    EXPECT_TRUE(scheduler->isTargetPaused(&a));
    // The frame counter goes on through the pause while the timer stays at 0.05 of its 0.1
    // seconds, hence 2 + 20 + 2 = 24 below.
    frames(20);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(journal.size(), 2u);
    scheduler->resumeTarget(&a);
    frames(2);
    EXPECT_EQ(calls, std::vector<int>{24});  // two frames before the pause, two after
}

TEST_F(SchedulerTest, ScheduledWhilePausedWaitsForResume) {
    scheduler->schedule(mark("t"), &a, 0.0f, true, "k");
    frames(3);
    EXPECT_TRUE(journal.empty());
    scheduler->resumeTarget(&a);
    frames(1);
    EXPECT_EQ(join(journal), "t");
}

TEST_F(SchedulerTest, MissingCallbacksAreRefused) {
    LogCapture::start();
    scheduler->schedule(nullptr, &a, 0.0f, false, "k");
    scheduler->scheduleUpdate(nullptr, &a, 0, false);
    LogCapture::stop();
    EXPECT_EQ(LogCapture::lines().size(), 2u);
    EXPECT_FALSE(scheduler->isScheduled("k", &a));
    EXPECT_FALSE(scheduler->isUpdateScheduled(&a));
    // A frame after the refusals shows that no empty callback was left behind to be called.
    frames(1);
}

TEST_F(SchedulerTest, TimeScale) {
    float total = 0;
    scheduler->scheduleUpdate([&](float dt) { total += dt; }, &a, 0, false);
    scheduler->setTimeScale(2.0f);
    // Two frames of 0.025 at double speed hand over 0.05 each.
    frames(2);
    EXPECT_NEAR(total, 0.1f, 1e-6);
}

TEST_F(SchedulerTest, MainThreadFunctionsRunInOrderAndNestedOnesWait) {
    scheduler->performFunctionInMainThread([&] {
        journal.push_back("1");
        scheduler->performFunctionInMainThread([&] { journal.push_back("3"); });
    });
    scheduler->performFunctionInMainThread([&] { journal.push_back("2"); });
    scheduler->performFunctionInMainThread(nullptr);  // ignored
    EXPECT_EQ(scheduler->getPendingFunctionCount(), 2u);
    // Function 1 queues 3 while the queue is being run, and 3 is left for the next call.
    scheduler->runFunctionsToBePerformedInMainThread();
    EXPECT_EQ(join(journal), "1 2");
    scheduler->runFunctionsToBePerformedInMainThread();
    EXPECT_EQ(join(journal), "1 2 3");
}

}  // namespace
}  // namespace eng
