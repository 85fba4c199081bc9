#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ResetAll.h"
#include "actions/Actions.h"
#include "base/AutoreleasePool.h"
#include "scene/Node.h"

namespace eng::testing {

// What the actions under test did, in order, with "|" closing each frame.
struct EventLog {
    std::vector<std::string> events;

    void add(const std::string& event) { events.push_back(event); }
    std::string joined() const {
        std::string out;
        for (const std::string& event : events) out += (out.empty() ? "" : " ") + event;
        return out;
    }
};

// A custom interval action, as game code writes them: records each update(t) and stop().
class ProbeAction : public ActionInterval {
  public:
    static ProbeAction* create(float duration, const std::string& name, EventLog* log) {
        return autoreleased(new ProbeAction(duration, name, log));
    }
    ProbeAction* clone() const override { return create(_duration, _name, _log); }
    void update(float t) override {
        char text[32];
        std::snprintf(text, sizeof text, "%.3g", static_cast<double>(t));
        _log->add(_name + ":" + text);
    }
    void stop() override {
        _log->add(_name + ":stop");
        ActionInterval::stop();
    }

  private:
    ProbeAction(float duration, const std::string& name, EventLog* log) : _name(name), _log(log) {
        initWithDuration(duration);
    }

    std::string _name;
    EventLog* _log;
};

inline CallFunc* mark(EventLog* log, const std::string& name) {
    return CallFunc::create([log, name] { log->add(name); });
}

// A node that reports its destruction.
class WatchedNode : public Node {
  public:
    static WatchedNode* create(bool* destroyed) {
        auto* node = new WatchedNode(destroyed);
        node->init();
        return autoreleased(node);
    }
    ~WatchedNode() override { *_destroyed = true; }

  private:
    explicit WatchedNode(bool* destroyed) : _destroyed(destroyed) { *_destroyed = false; }
    bool* _destroyed;
};

// A manager of its own and one node, stepped on a fixed dt.
class ActionFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.025f;

    void SetUp() override {
        manager = new ActionManager();
        node = Node::create();
        node->retain();
    }
    void TearDown() override {
        manager->release();
        node->release();
        testsupport::resetAll();
    }

    void run(Action* action) { manager->addAction(action, node, false); }
    // Steps n frames, closing each in the log.
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            manager->update(dt);
            log.add("|");
        }
    }

    ActionManager* manager = nullptr;
    Node* node = nullptr;
    EventLog log;
};

}  // namespace eng::testing
