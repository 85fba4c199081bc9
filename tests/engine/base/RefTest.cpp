/*
 * Checks when reference-counted objects die, by giving them a counter that their destructors
 * raise. The first tests work with plain counts and with pools pushed and popped by hand, while
 * the fixture tests run whole frames to see when autoreleased objects are let go. The pool manager
 * is shared by the tests, so a pushed pool has to be popped again.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Ref.h"

namespace eng {
namespace {

// The counter belongs to the test and must outlive the object.
class Counted : public Ref {
  public:
    explicit Counted(int* deaths) : _deaths(deaths) {}
    ~Counted() override { ++*_deaths; }

  private:
    int* _deaths;
};

// Autoreleases another object while it is being destroyed.
class Chained : public Ref {
  public:
    Chained(int* deaths, int depth) : _deaths(deaths), _depth(depth) {}
    ~Chained() override {
        ++*_deaths;
        if (_depth > 0) (new Chained(_deaths, _depth - 1))->autorelease();
    }

  private:
    int* _deaths;
    int _depth;
};

// A new object starts with one reference, owned by its creator, so one retain needs two releases.
TEST(RefTest, ReleaseDeletesAtZero) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->retain();
    EXPECT_EQ(object->getReferenceCount(), 2u);
    object->release();
    EXPECT_EQ(deaths, 0);
    object->release();
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, SetRetainedHandlesSelfAssignmentAndSwaps) {
    int deaths = 0;
    Counted* member = nullptr;
    auto* a = new Counted(&deaths);
    setRetained(member, static_cast<Counted*>(a));
    a->release();  // the member holds the only reference now
    // With a single reference left, releasing the old value before retaining the new one would
    // destroy the very object being assigned.
    setRetained(member, member);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(member->getReferenceCount(), 1u);
    setRetained(member, static_cast<Counted*>(nullptr));
    EXPECT_EQ(deaths, 1);
}

// Each destructor adds the next object to the pool that is being cleared, so clearing has to go on
// until the pool is empty. Depths 3, 2, 1 and 0 make four deaths from one starting entry.
TEST(RefTest, PoolReleasesObjectsAddedWhileClearing) {
    int deaths = 0;
    PoolManager* manager = PoolManager::getInstance();
    AutoreleasePool* inner = manager->push("inner");
    (new Chained(&deaths, 3))->autorelease();
    EXPECT_EQ(inner->size(), 1u);
    inner->clear();
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(inner->size(), 0u);
    manager->pop();
}

// The first pop removes the inner pool. The second finds only the main pool, which must stay
// current, and the refusal is logged.
TEST(RefTest, PopNeverRemovesTheMainPool) {
    PoolManager* manager = PoolManager::getInstance();
    AutoreleasePool* main = manager->getCurrentPool();
    manager->push("inner");
    manager->pop();
    LogCapture::start();
    manager->pop();
    LogCapture::stop();
    EXPECT_EQ(manager->getCurrentPool(), main);
    EXPECT_TRUE(LogCapture::contains("main pool cannot be popped"));
}

class AutoreleaseFrameTest : public testing::EngineFixture {};

TEST_F(AutoreleaseFrameTest, AutoreleasedObjectLivesUntilTheEndOfTheFrame) {
    int deaths = 0;
    auto* loose = new Counted(&deaths);
    loose->autorelease();
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    // Autorelease gives the creator's reference to the pool, so this one is the test's own. The
    // frame's end takes the pool's reference once, and the second frame must not take another.
    kept->retain();
    EXPECT_EQ(deaths, 0);  // still usable for the rest of this frame
    frames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    frames(1);
    EXPECT_EQ(deaths, 1);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(AutoreleaseFrameTest, CreatedNodeSurvivesWhenAddedToTheTree) {
    Scene* scene = runScene();
    Node* added = Node::create();
    scene->addChild(added);
    Node* dropped = Node::create();
    // Stands in for a parent: without this reference the node would be gone after the frame and
    // its count could not be read.
    dropped->retain();
    frames(1);
    EXPECT_EQ(added->getReferenceCount(), 1u);  // held by its parent only
    EXPECT_EQ(dropped->getReferenceCount(), 1u);
    dropped->release();
}

}  // namespace
}  // namespace eng
