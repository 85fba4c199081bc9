// When interval, instant and grouping actions step, on a fixed frame time.
#include <cmath>

#include "ActionTestSupport.h"
#include "base/Log.h"

namespace eng::testing {
namespace {

using ActionTiming = ActionFixture;

// The expected count is duration / dt steps plus one for time zero: 0.1 / 0.025 + 1 = 5, and 8.1 /
// 0.025 + 1 = 325. The long cases would be a frame off if rounding in the summed time moved the
// end.
TEST_F(ActionTiming, IntervalStartsAtZeroAndEndsOnTheFrameThatReachesItsDuration) {
    struct Case {
        float duration;
        float dt;
        int steps;  // frames from the first update(0) to update(1), both included
    };
    const Case cases[] = {
        {0.1f, 0.025f, 5},   {0.3f, 0.025f, 13}, {1.0f, 1.0f / 60.0f, 61},
        {8.1f, 0.025f, 325}, {0.1f, 0.5f, 2},     // a long frame still starts at 0
        {0.0f, 0.025f, 1},   {-1.0f, 0.025f, 1},  // a negative duration counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + ", dt " + std::to_string(c.dt));
        log.events.clear();
        run(ProbeAction::create(c.duration, "P", &log));
        int steps = 0;
        // The limit turns an action that never finishes into a failed count instead of a hung
        // test.
        while (manager->getNumberOfRunningActionsInTarget(node) > 0 && steps < 1000) {
            manager->update(c.dt);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        // Must abort here, because the index size() - 2 below would wrap around with fewer than
        // two events.
        ASSERT_GE(log.events.size(), 2u);
        // An action of no length goes straight to update(1), so it has no opening P:0.
        if (c.steps > 1) {
            EXPECT_EQ(log.events.front(), "P:0");
        }
        EXPECT_EQ(log.events[log.events.size() - 2], "P:1");
        EXPECT_EQ(log.events.back(), "P:stop");
    }
}

// A part that ends hands over within the same frame: at 0.1 s A stops, c1 fires and B gets its
// time zero. The total is 0.15 s, or seven frames, and the eighth shows that nothing fires again.
TEST_F(ActionTiming, SequenceSplitsTimeByDurations) {
    run(Sequence::create(ProbeAction::create(0.1f, "A", &log), mark(&log, "c1"),
                         ProbeAction::create(0.05f, "B", &log), mark(&log, "c2")));
    frames(8);
    EXPECT_EQ(log.joined(), "A:0 | A:0.25 | A:0.5 | A:0.75 | A:1 A:stop c1 B:0 | B:0.5 | B:1 B:stop c2 | |");
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

// Steps without duration take no frame of their own. In the second case a and b both fire in the
// first frame, and c waits for the 0.05 s delay, which ends on the third. The empty sequence must
// still finish and leave the manager.
TEST_F(ActionTiming, ZeroDurationStepsRunOnceEachWhenTheirTurnComes) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*(EventLog*)> make;
        const char* expected;  // over four frames
    };
    const Case cases[] = {
        {"only instants",
         [](EventLog* l) { return Sequence::create(mark(l, "a"), mark(l, "b"), mark(l, "c")); },
         "a b c | | | |"},
        {"zero delays between",
         [](EventLog* l) {
             return Sequence::create(mark(l, "a"), DelayTime::create(0), mark(l, "b"),
                                     DelayTime::create(0.05f), mark(l, "c"));
         },
         "a b | | c | |"},
        {"nested sequence of instants",
         [](EventLog* l) {
             return Sequence::create(DelayTime::create(0.05f), Sequence::create(mark(l, "a"), mark(l, "b")),
                                     mark(l, "c"));
         },
         "| | a b c | |"},
        {"empty sequence", [](EventLog*) { return Sequence::create(std::vector<FiniteTimeAction*>{}); },
         "| | | |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.events.clear();
        run(c.make(&log));
        frames(4);
        EXPECT_EQ(log.joined(), c.expected);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    }
}

TEST_F(ActionTiming, SequenceFromAVectorSkipsNullEntriesWithALogLine) {
    // Capture has to be on before the sequence is created, since the null entry is reported at
    // creation, by its index in the vector.
    LogCapture::start();
    std::vector<FiniteTimeAction*> steps{mark(&log, "a"), nullptr, mark(&log, "b")};
    Sequence* sequence = Sequence::create(steps);
    EXPECT_TRUE(LogCapture::contains("Sequence: action 1 is null"));
    LogCapture::stop();
    EXPECT_EQ(sequence->getDuration(), 0.0f);
    run(sequence);
    frames(1);
    EXPECT_EQ(log.joined(), "a b |");
}

// A spawn lasts as long as its longest part. Each part keeps its own pace: at 0.025 s A is at a
// quarter and B at half, and B is stopped at 0.05 s without waiting for A.
TEST_F(ActionTiming, SpawnRunsTogetherAndShorterPartsFinishEarly) {
    Spawn* spawn = Spawn::create(ProbeAction::create(0.1f, "A", &log), ProbeAction::create(0.05f, "B", &log),
                                 mark(&log, "c"));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.1f);
    run(spawn);
    frames(6);
    EXPECT_EQ(log.joined(), "A:0 B:0 c | A:0.25 B:0.5 | A:0.5 B:1 B:stop | A:0.75 | A:1 A:stop | |");
}

// The end of one pass is the time zero of the next, so passes of 0.05 s end on frames 3, 5 and 7,
// not 3, 6 and 9. Zero times finishes without running the inner action.
TEST_F(ActionTiming, RepeatRunsTheGivenNumberOfTimes) {
    struct Case {
        unsigned int times;
        const char* expected;  // over eight frames
    };
    const Case cases[] = {
        {0, "| | | | | | | |"},
        {1, "| | c | | | | | |"},
        {3, "| | c | | c | | c | |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("times " + std::to_string(c.times));
        log.events.clear();
        Repeat* repeat = Repeat::create(Sequence::create(DelayTime::create(0.05f), mark(&log, "c")), c.times);
        EXPECT_FLOAT_EQ(repeat->getDuration(), 0.05f * c.times);
        run(repeat);
        frames(8);
        EXPECT_EQ(log.joined(), c.expected);
    }
}

// With no duration to spread the passes over, all three must happen within the first update.
TEST_F(ActionTiming, RepeatOfAnInstantRunsItEveryTimeInOneStep) {
    run(Repeat::create(mark(&log, "c"), 3));
    frames(2);
    EXPECT_EQ(log.joined(), "c c c | |");
}

TEST_F(ActionTiming, RepeatRestartsEachRunFromWhereTheNodeIs) {
    // A bobbing emoticon: up 10 and back, twelve times.
    MoveBy* up = MoveBy::create(0.125f, Vec2(0, 10));
    run(Repeat::create(Sequence::create(up, up->reverse()), 12));
    frames(6);  // 0.125 s: at the top
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-4f);
    // Twelve round trips of 0.25 s last 3 s, which is 120 steps plus time zero: 6 + 115 = 121
    // frames. A pass that began from a wrong position would leave an offset that grows with each
    // trip.
    frames(115);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-4f);
}

// The first of 401 updates is time zero and the other 400 cover 10 s, giving 100 periods of 0.1 s.
// If each pass spent a separate frame on its time zero, a period would take five frames and only
// 80 calls would be made.
TEST_F(ActionTiming, RepeatForeverKeepsItsPeriodAndIsNeverDone) {
    int calls = 0;
    run(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&calls] { ++calls; }))));
    for (int i = 0; i < 401; ++i) manager->update(kDt);  // ten seconds after the first step
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
}

// The fourth frame brings the time to 0.12 s, 0.02 s past the end. The action is finished and
// stopped, started again at 0, and moved on to 0.02 / 0.1 = 0.2, all in one frame.
TEST_F(ActionTiming, RepeatForeverCarriesTheTimeLeftOverIntoTheNextRun) {
    run(RepeatForever::create(ProbeAction::create(0.1f, "P", &log)));
    frames(5, 0.04f);
    EXPECT_EQ(log.joined(), "P:0 | P:0.4 | P:0.8 | P:1 P:stop P:0 P:0.2 | P:0.6 |");
}

// A pass of no length uses up no time, so repeating until the frame's time is spent would never
// end. One pass per update is the rule here.
TEST_F(ActionTiming, RepeatForeverOfZeroDurationRunsOncePerFrame) {
    run(RepeatForever::create(Sequence::create(mark(&log, "c"))));
    frames(3);
    EXPECT_EQ(log.joined(), "c | c | c |");
}

// Each of the three factories returns null instead of a wrapper and logs one line, so callers have
// to expect a null result.
TEST_F(ActionTiming, WrappersRefuseANullActionWithALogLine) {
    LogCapture::start();
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2.0f), nullptr);
    EXPECT_EQ(LogCapture::lines().size(), 3u);
    LogCapture::stop();
}

// Only the clone is run. It must copy the steps along with their durations, and both probe and
// marker still write to the same log.
TEST_F(ActionTiming, CloneRunsLikeTheOriginal) {
    Sequence* original = Sequence::create(ProbeAction::create(0.05f, "A", &log), mark(&log, "c"));
    run(original->clone());
    frames(3);
    EXPECT_EQ(log.joined(), "A:0 | A:0.5 | A:1 A:stop c |");
}

}  // namespace
}  // namespace eng::testing
