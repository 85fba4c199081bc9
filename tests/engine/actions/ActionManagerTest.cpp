// The action manager: ownership, order, tags, pausing, and changes made while it updates.
#include "ActionTestSupport.h"
#include "base/Log.h"

namespace eng::testing {
namespace {

using ActionManagerTest = ActionFixture;

// Shakes its node a little each step, as the screen shake does, and puts it back on stop.
class Jitter : public ActionInterval {
  public:
    static Jitter* create(float duration) { return autoreleased(new Jitter(duration)); }
    Jitter* clone() const override { return create(_duration); }
    void update(float) override {
        if (!_target) return;
        // A fresh offset is zero, so the first step goes to (5, -3) and later ones flip between
        // that and (-5, 3).
        _offset = _offset.x > 0 ? Vec2(-5, 3) : Vec2(5, -3);
        // Taking the last offset off before adding the new one keeps the shake around the node's
        // resting place and leaves moves made by others in between intact.
        _target->setPosition(_target->getPosition() - _last + _offset);
        _last = _offset;
    }
    // The offset comes off before the base stop, which clears _target; zeroing _last keeps a later
    // run from taking it off again.
    void stop() override {
        if (_target) _target->setPosition(_target->getPosition() - _last);
        _last = Vec2::ZERO;
        ActionInterval::stop();
    }

  private:
    explicit Jitter(float duration) { initWithDuration(duration); }
    Vec2 _offset, _last;
};

TEST_F(ActionManagerTest, KeepsActionsAndTargetsAliveWhileTheyRun) {
    bool destroyed = false;
    Node* target = WatchedNode::create(&destroyed);
    manager->addAction(Sequence::create(DelayTime::create(0.05f), mark(&log, "done")), target, false);
    // From here the manager's reference is the only one left on the node, so a missing retain
    // would show as destroyed.
    PoolManager::getInstance()->getCurrentPool()->clear();  // drops the creators' references
    EXPECT_FALSE(destroyed);
    frames(2);
    EXPECT_FALSE(destroyed);
    // The first step counts as time 0, so the 0.05 s delay ends in the third frame; dropping the
    // last action also drops the target.
    frames(1);
    EXPECT_EQ(log.joined(), "| | done |");
    EXPECT_TRUE(destroyed);  // released with its last action
}

TEST_F(ActionManagerTest, FinishedActionIsStoppedAndReleased) {
    ProbeAction* probe = ProbeAction::create(0.025f, "P", &log);
    probe->retain();
    run(probe);
    EXPECT_EQ(probe->getReferenceCount(), 3u);  // ours, the pool's, the manager's
    frames(2);
    EXPECT_EQ(log.joined(), "P:0 | P:1 P:stop |");
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    EXPECT_EQ(probe->getTarget(), nullptr);
    EXPECT_EQ(probe->getOriginalTarget(), node);
    probe->release();
}

TEST_F(ActionManagerTest, StepsTargetsInArrivalOrderAndEachTargetsActionsInTheOrderAdded) {
    Node* second = Node::create();
    manager->addAction(mark(&log, "first-a"), node, false);
    manager->addAction(mark(&log, "second-a"), second, false);
    manager->addAction(mark(&log, "first-b"), node, false);
    frames(1);
    // A target's place is fixed by its first action: first-b was added last but steps with node,
    // ahead of second.
    EXPECT_EQ(log.joined(), "first-a first-b second-a |");
}

TEST_F(ActionManagerTest, PausedTargetWaitsAndResumesWhereItStopped) {
    run(ProbeAction::create(0.1f, "P", &log));
    frames(2);
    manager->pauseTarget(node);
    EXPECT_TRUE(manager->isTargetPaused(node));
    frames(3);
    manager->resumeTarget(node);
    frames(1);
    // Paused frames add no time: the probe was at 0.025 s of 0.1 s and goes on to 0.05 s, which is
    // 0.5.
    EXPECT_EQ(log.joined(), "P:0 | P:0.25 | | | | P:0.5 |");
}

TEST_F(ActionManagerTest, ActionAddedPausedWaitsForResume) {
    manager->addAction(ProbeAction::create(0.05f, "P", &log), node, true);
    frames(2);
    // A paused action is counted too; its step at time 0 comes only in the first frame after the
    // resume.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    manager->resumeTarget(node);
    frames(3);
    EXPECT_EQ(log.joined(), "| | P:0 | P:0.5 | P:1 P:stop |");
}

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    Action* first = ProbeAction::create(1.0f, "A", &log);
    Action* second = ProbeAction::create(1.0f, "B", &log);
    Action* other = ProbeAction::create(1.0f, "C", &log);
    first->setTag(7);
    second->setTag(7);
    other->setTag(8);
    run(first);
    run(second);
    run(other);
    EXPECT_EQ(manager->getActionByTag(7, node), first);
    EXPECT_EQ(manager->getActionByTag(9, node), nullptr);
    EXPECT_EQ(manager->getActionByTag(7, Node::create()), nullptr);

    manager->removeActionByTag(7, node);  // the first one only
    EXPECT_EQ(manager->getActionByTag(7, node), second);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 2u);

    run(ProbeAction::create(1.0f, "D", &log));  // untagged
    manager->removeAllActionsByTag(7, node);
    manager->removeAllActionsByTag(8, node);
    // D is the one left: removing tags 7 and 8 took B and C. No frame ran, so the log holds
    // nothing but stops.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_EQ(log.joined(), "A:stop B:stop C:stop");
}

TEST_F(ActionManagerTest, ReplacingATaggedShakeLeavesTheNodeAtRest) {
    // A new shake stops the running one (tag 2253) first, so offsets never add up.
    node->setPosition(100, 100);
    for (int round = 0; round < 3; ++round) {
        manager->removeActionByTag(2253, node);
        Action* shake = Jitter::create(0.3f);
        shake->setTag(2253);
        run(shake);
        // 2, 3 and 4 frames are at most 0.1 s of the 0.3 s, so each round ends with its shake
        // still running and its offset applied.
        frames(round + 2);
        EXPECT_NE(node->getPosition(), Vec2(100, 100));
    }
    // 0.5 s is more than the last shake has left, so it ends by itself and takes its offset off.
    frames(20);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionManagerTest, BadRequestsAreLoggedAndChangeNothing) {
    LogCapture::start();
    Action* probe = ProbeAction::create(1.0f, "P", &log);
    manager->addAction(nullptr, node, false);
    manager->addAction(probe, nullptr, false);
    run(probe);
    run(probe);  // already running
    // The probe was never given a tag; taking it here as a match would bring the count below to 0.
    manager->removeActionByTag(Action::INVALID_TAG, node);
    manager->removeAction(nullptr);
    manager->removeAllActionsFromTarget(Node::create());
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_TRUE(LogCapture::contains("the action is null"));
    EXPECT_TRUE(LogCapture::contains("the target is null"));
    EXPECT_TRUE(LogCapture::contains("already running"));
    EXPECT_TRUE(LogCapture::contains("invalid tag"));
    LogCapture::stop();
}

// ---- changes made from inside update()

TEST_F(ActionManagerTest, CallbackStopsActionsOfEarlierAndLaterTargets) {
    Node* earlier = node;
    Node* caller = Node::create();
    Node* later = Node::create();
    Action* earlierProbe = ProbeAction::create(1.0f, "E", &log);
    Action* laterProbe = ProbeAction::create(1.0f, "L", &log);
    manager->addAction(earlierProbe, earlier, false);
    // The callback sits between the two probes, so it removes one target already passed in this
    // frame and one not yet reached.
    manager->addAction(CallFunc::create([&] {
                           log.add("call");
                           manager->removeAction(earlierProbe);
                           manager->removeAllActionsFromTarget(later);
                       }),
                       caller, false);
    manager->addAction(laterProbe, later, false);
    frames(2);
    EXPECT_EQ(log.joined(), "E:0 call E:stop L:stop | |");
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(later), 0u);
}

TEST_F(ActionManagerTest, ActionsAddedByACallbackTakeTheirFirstStepNextFrame) {
    Node* other = Node::create();
    Node* fresh = Node::create();
    manager->addAction(ProbeAction::create(0.05f, "O", &log), other, false);
    // The probe on other was added first, so it has stepped before this callback runs. None of the
    // three new actions steps in the frame that adds it, not even the one on fresh, whose target
    // comes last in the order.
    run(CallFunc::create([&] {
        log.add("call");
        manager->addAction(ProbeAction::create(0.05f, "N", &log), node, false);   // the caller's target
        manager->addAction(ProbeAction::create(0.05f, "M", &log), other, false);  // a target still to come
        manager->addAction(ProbeAction::create(0.05f, "F", &log), fresh, false);  // a new target
    }));
    frames(3);
    EXPECT_EQ(log.joined(), "O:0 call | O:0.5 M:0 N:0 F:0 | O:1 O:stop M:0.5 N:0.5 F:0.5 |");
}

TEST_F(ActionManagerTest, CallbackThatStopsItsOwnSequenceEndsIt) {
    // The parts of the sequence take no time, so they would all run in one frame; the callback
    // removes the sequence from inside its own step, and the mark after it must not run.
    Sequence* sequence = Sequence::create(mark(&log, "a"), CallFunc::create([&] {
                                              log.add("stop-all");
                                              manager->removeAllActionsFromTarget(node);
                                          }),
                                          mark(&log, "never"));
    sequence->retain();
    // Steps before the sequence and shows that the callback stops the node's other actions too.
    run(ProbeAction::create(1.0f, "P", &log));
    run(sequence);
    frames(2);
    EXPECT_EQ(log.joined(), "P:0 a stop-all P:stop | |");
    EXPECT_EQ(sequence->getReferenceCount(), 2u);  // ours and the pool's: the manager let go
    sequence->release();
}

TEST_F(ActionManagerTest, CallbackThatClearsTheManagerIsSafe) {
    Node* later = Node::create();
    manager->addAction(ProbeAction::create(1.0f, "L", &log), later, false);
    run(Sequence::create(CallFunc::create([&] {
                             log.add("clear");
                             // This empties the manager while it is stepping this very sequence;
                             // the probe on later gets its stop, and neither the rest of the
                             // sequence nor the second frame logs a thing.
                             manager->removeAllActions();
                         }),
                         mark(&log, "never")));
    frames(2);
    // "later" got its action first, so it steps before the clearing callback.
    EXPECT_EQ(log.joined(), "L:0 clear L:stop | |");
}

}  // namespace
}  // namespace eng::testing
