/*
 * Injects touches into the dispatcher and compares the order in which listeners hear them with an
 * expected line of text. Handlers append to one shared journal, so a single comparison covers who
 * was called, for which phase and in what order. A touch is first offered as a began, and the
 * handler's return value decides whether that listener gets the later phases. The tests vary draw
 * order, claiming, swallowing, fixed priorities, and nodes or listeners that go away or are
 * switched off in between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"

namespace eng {
namespace {

using testing::EngineFixture;

std::string join(const std::vector<std::string>& lines) {
    return testing::joinLines(lines);
}

// Nodes covering the whole screen with a listener each that logs every phase as
// "<name>:<phase>"; claim and swallow chosen per node.
class TouchDispatchTest : public EngineFixture {
  protected:
    void SetUp() override {
        // Must come first, since the scene and the director used below belong to the base fixture.
        EngineFixture::SetUp();
        scene = runScene();
        dispatcher = director->getEventDispatcher();
    }

    EventListenerTouchOneByOne* listen(Node* node, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        // The name is copied into the handlers, so logging does not need to reach back to the
        // node.
        std::string name = node->getName();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name + ":began");
            // True claims the touch and brings the moved, ended or cancelled calls. False leaves
            // this listener with the began alone.
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { journal.push_back(name + ":cancelled"); };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    // A listener on node with only a began handler.
    EventListenerTouchOneByOne* listenWith(Node* node, std::function<bool(Touch*, Event*)> began) {
        // The swallow setting stays at its default, and later phases go unheard unless the caller
        // adds handlers to the returned listener.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = std::move(began);
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    Node* add(Node* parent, const std::string& name, int z) {
        Node* node = Node::create();
        node->setName(name);
        // The handlers never look at the touch position, so the points used in the tests do not
        // affect who hears them.
        node->setContentSize(Size(2560, 1440));
        parent->addChild(node, z);
        return node;
    }

    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> journal;
};

TEST_F(TouchDispatchTest, NodeDrawnOnTopHearsFirst) {
    Node* table = add(scene, "table", 0);
    Node* card = add(table, "card", 1);
    Node* shadow = add(table, "shadow", -1);
    Node* dialog = add(scene, "dialog", 100);
    Node* earlier = add(scene, "earlier", 100);  // same z, arrived later: drawn later
    // Registration runs in list order, which differs from the expected result, so the order must
    // come from drawing. Drawn from the back: shadow (-1), table, card (1), dialog, earlier. The
    // touch is offered in exactly the reverse.
    for (Node* n : {table, card, shadow, dialog, earlier}) listen(n, false, false);
    dispatcher->injectTap(Vec2(10, 10));
    EXPECT_EQ(join(journal), "earlier:began dialog:began card:began table:began shadow:began");
}

// Pausing, resuming and removing by node reach exactly that node's listeners (and its children's
// when recursive), also after some of them were removed one by one.
TEST_F(TouchDispatchTest, ListenersFollowTheirNodeOutAndBackAndAwayByTarget) {
    Node* panel = add(scene, "panel", 0);
    Node* row = add(panel, "row", 0);
    Node* other = add(scene, "other", -1);
    listen(panel, false, false);
    EventListenerTouchOneByOne* first = listen(row, false, false);
    listen(row, false, false);
    listen(other, false, false);
    // The row had two listeners. One "row:began" in the next line shows that the second survives
    // the removal of the first.
    dispatcher->removeEventListener(first);
    dispatcher->injectTap(Vec2(10, 10));
    EXPECT_EQ(join(journal), "row:began panel:began other:began");

    journal.clear();
    // Holds the panel while it has no parent. The matching release comes after addChild, when the
    // scene keeps it again.
    panel->retain();
    panel->removeFromParentAndCleanup(false);  // leaves the scene: its listeners pause, others hear on
    dispatcher->injectTap(Vec2(10, 10));
    EXPECT_EQ(join(journal), "other:began");
    journal.clear();
    // The listeners were paused and not removed, so adding the panel back is enough for panel and
    // row to hear again.
    scene->addChild(panel);
    panel->release();
    dispatcher->injectTap(Vec2(10, 10));
    EXPECT_EQ(join(journal), "row:began panel:began other:began");

    journal.clear();
    // The true makes the removal reach the row as well, while the sibling "other" keeps its
    // listener.
    dispatcher->removeEventListenersForTarget(panel, true);
    EXPECT_FALSE(dispatcher->hasEventListenersForTarget(row));
    EXPECT_FALSE(dispatcher->hasEventListenersForTarget(panel));
    EXPECT_TRUE(dispatcher->hasEventListenersForTarget(other));
    dispatcher->injectTap(Vec2(10, 10));
    EXPECT_EQ(join(journal), "other:began");
}

TEST_F(TouchDispatchTest, SwallowedTouchNeverReachesTheNodeBelow) {
    Node* lobby = add(scene, "lobby", 0);
    Node* dialog = add(scene, "dialog", 100);
    listen(lobby, true, false);
    // The dialog both claims and swallows. The lobby would claim too, but it is never offered the
    // began and so gets no later phase either.
    listen(dialog, true, true);
    dispatcher->injectTouchBegan(0, Vec2(5, 5));
    dispatcher->injectTouchMoved(0, Vec2(6, 6));
    dispatcher->injectTouchEnded(0, Vec2(7, 7));
    EXPECT_EQ(join(journal), "dialog:began dialog:moved dialog:ended");
}

TEST_F(TouchDispatchTest, NonSwallowingClaimerLetsLowerListenersClaimToo) {
    Node* below = add(scene, "below", 0);
    Node* above = add(scene, "above", 1);
    Node* bystander = add(scene, "bystander", -1);
    listen(below, true, false);
    listen(above, true, false);
    // Declining costs the bystander only its own later phases. It still hears the began, because
    // neither claimer above it swallows.
    listen(bystander, false, false);
    dispatcher->injectTouchBegan(0, Vec2(5, 5));
    dispatcher->injectTouchMoved(0, Vec2(6, 6));
    dispatcher->injectTouchEnded(0, Vec2(7, 7));
    // Only claimers hear the later phases, in priority order.
    EXPECT_EQ(join(journal),
              "above:began below:began bystander:began above:moved below:moved above:ended below:ended");
}

// Not running nodes hear nothing; hidden ones are still offered the touch in draw order, since
// the handlers do their own visibility test.
TEST_F(TouchDispatchTest, NotRunningNodesAreSkippedHiddenOnesLeftToTheirHandlers) {
    Node* shown = add(scene, "shown", 0);
    Node* hidden = add(scene, "hidden", 1);
    Node* underHidden = add(hidden, "underHidden", 0);
    Node* detached = Node::create();
    detached->setName("detached");
    hidden->setVisible(false);
    // The detached node is registered like the others although it is in no scene. The first tap
    // passes it by, and the same listener works once the node has been added.
    for (Node* n : {shown, hidden, underHidden, detached}) listen(n, false, false);
    dispatcher->injectTap(Vec2(1, 1));
    EXPECT_EQ(join(journal), "underHidden:began hidden:began shown:began");
    journal.clear();
    // At z 5 it is drawn above the hidden node at z 1, so it now hears first.
    scene->addChild(detached, 5);
    dispatcher->injectTap(Vec2(1, 1));
    EXPECT_EQ(join(journal), "detached:began underHidden:began hidden:began shown:began");
}

TEST_F(TouchDispatchTest, FixedPrioritiesAroundTheSceneGraph) {
    Node* node = add(scene, "graph", 0);
    listen(node, false, false);
    // Each of these listeners logs its name and declines, so one tap runs through the whole
    // priority order.
    auto fixed = [&](const std::string& name, int priority) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            journal.push_back(name);
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
    };
    fixed("plus2", 2);
    fixed("minus1", -1);
    fixed("minus5", -5);
    fixed("plus1", 1);
    LogCapture::start();
    // The registration is refused with a log line, which is why "zero" is absent from the result
    // below.
    fixed("zero", 0);  // reserved for the scene graph
    LogCapture::stop();
    EXPECT_TRUE(LogCapture::contains("reserved"));
    dispatcher->injectTap(Vec2(1, 1));
    // Negative priorities come before the scene graph and positive ones after it, both in rising
    // order: -5, -1, graph, 1, 2.
    EXPECT_EQ(join(journal), "minus5 minus1 graph:began plus1 plus2");
}

// What the top node's handler can do to keep the touch from the node below.
TEST_F(TouchDispatchTest, AHandlerCanEndDeliveryToTheNodesBelow) {
    struct Case {
        const char* what;
        std::function<void(Event*, Node* below)> act;
    } cases[] = {
        {"stops propagation", [](Event* event, Node*) { event->stopPropagation(); }},
        // A dialog closing the panel under it: the panel's listener goes with it.
        {"removes the node below", [](Event*, Node* below) { below->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        journal.clear();
        Node* below = add(scene, "below", 0);
        Node* above = add(scene, "above", 1);
        listen(below, true, false);
        // It returns false, so it neither claims nor swallows. If the node below stays silent,
        // that is the work of the case's action alone.
        listenWith(above, [this, below, &c](Touch*, Event* event) {
            journal.push_back("above:began");
            c.act(event, below);
            return false;
        });
        // In the second case the node below is removed while this very touch is being delivered,
        // so the dispatcher must cope with its listeners changing mid-walk.
        dispatcher->injectTap(Vec2(1, 1));
        EXPECT_EQ(join(journal), "above:began") << c.what;
        // Clears both nodes, so the next case does not inherit listeners from this one.
        scene->removeAllChildren();
    }
}

TEST_F(TouchDispatchTest, ClaimerRemovedMidTouchHearsNothingMore) {
    Node* node = add(scene, "node", 0);
    listen(node, true, false);
    dispatcher->injectTouchBegan(0, Vec2(1, 1));
    // The node had claimed the touch. Its removal brings no cancelled call, so a handler cannot
    // count on one for tidying up.
    node->removeFromParent();
    dispatcher->injectTouchMoved(0, Vec2(2, 2));
    dispatcher->injectTouchEnded(0, Vec2(3, 3));
    EXPECT_EQ(join(journal), "node:began");
}

TEST_F(TouchDispatchTest, TouchCarriesStartPreviousAndCurrentLocations) {
    Node* node = add(scene, "node", 0);
    std::vector<Vec2> seen;
    EventListenerTouchOneByOne* listener = listenWith(node, [](Touch*, Event*) { return true; });
    // Set after registration and still called, since the dispatcher works with the same listener
    // object. The began handler has to return true for moves to arrive at all.
    listener->onTouchMoved = [&](Touch* t, Event* e) {
        EXPECT_EQ(e->getCurrentTarget(), node);
        // Each move overwrites the list, so the checks see the second move: start (10, 10),
        // previous (20, 15), current (30, 40).
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation()};
    };
    dispatcher->injectTouchBegan(3, Vec2(10, 10));
    dispatcher->injectTouchMoved(3, Vec2(20, 15));
    dispatcher->injectTouchMoved(3, Vec2(30, 40));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], Vec2(10, 10));
    EXPECT_EQ(seen[1], Vec2(20, 15));
    EXPECT_EQ(seen[2], Vec2(30, 40));
    // Lifts finger 3 again, so the touch does not stay open at the end of the test.
    dispatcher->injectTouchEnded(3, Vec2(30, 40));
}

TEST_F(TouchDispatchTest, BeganOnAFingerAlreadyDownCancelsTheOldTouch) {
    Node* node = add(scene, "node", 0);
    listen(node, true, false);
    dispatcher->injectTouchBegan(0, Vec2(1, 1));
    // The same finger number goes down twice without an end between. The old touch is cancelled
    // first, and only then does the new one begin.
    dispatcher->injectTouchBegan(0, Vec2(2, 2));
    dispatcher->injectTouchEnded(0, Vec2(2, 2));
    dispatcher->injectTouchMoved(0, Vec2(3, 3));  // no touch down: ignored
    EXPECT_EQ(join(journal), "node:began node:cancelled node:began node:ended");
}

TEST_F(TouchDispatchTest, DisabledListenersAndDispatcher) {
    Node* node = add(scene, "node", 0);
    EventListenerTouchOneByOne* listener = listen(node, true, false);
    listener->setEnabled(false);
    dispatcher->injectTap(Vec2(1, 1));
    EXPECT_TRUE(journal.empty());
    listener->setEnabled(true);
    dispatcher->setEnabled(false);
    dispatcher->injectTap(Vec2(1, 1));
    EXPECT_TRUE(journal.empty());
    dispatcher->setEnabled(true);
    dispatcher->injectTap(Vec2(1, 1));
    // Just one pair is logged, so the two taps made while something was disabled were dropped, not
    // kept for later.
    EXPECT_EQ(join(journal), "node:began node:ended");
}

TEST_F(TouchDispatchTest, RegistrationErrors) {
    Node* node = add(scene, "node", 0);
    EventListenerTouchOneByOne* listener = listen(node, true, false);
    auto* empty = EventListenerTouchOneByOne::create();  // no onTouchBegan
    LogCapture::start();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);  // twice
    dispatcher->addEventListenerWithSceneGraphPriority(empty, node);
    dispatcher->addEventListenerWithSceneGraphPriority(nullptr, node);
    LogCapture::stop();
    // One line for each refused call: a listener already registered, one without a began handler,
    // and a null one.
    EXPECT_EQ(LogCapture::lines().size(), 3u);
    // A clone registers separately and shares the handlers.
    dispatcher->addEventListenerWithSceneGraphPriority(listener->clone(), node);
    dispatcher->injectTap(Vec2(1, 1));
    // Swallowing is off, so the original and its clone both claim. The phases go out one at a
    // time, with both began calls ahead of both ended calls.
    EXPECT_EQ(join(journal), "node:began node:began node:ended node:ended");
}

}  // namespace
}  // namespace eng
