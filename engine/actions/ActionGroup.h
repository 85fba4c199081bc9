#pragma once

#include <cstddef>
#include <vector>

#include "actions/ActionInterval.h"

namespace eng {

// Runs actions one after the other; the duration is the sum of theirs. Each step starts when the
// ones before it have ended (so a move starts from where the node is by then), and a step of zero
// duration runs exactly once when its turn comes. Time only moves forward: a finished step is never
// run again within one run of the sequence. When the node is removed by one of the steps, the rest
// never run.
class Sequence : public ActionInterval {
  public:
    // Sequence::create(a, b, c) or Sequence::create({a, b, c}) or from a vector; null entries are
    // skipped with a log line.
    template <typename... Actions>
    static Sequence* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    std::vector<FiniteTimeAction*> _actions;
    std::vector<float> _startTimes;
    size_t _current = 0;  // the first step that has not finished
    bool _currentStarted = false;
};

// Runs actions together; the duration is the longest of theirs. Each finishes (update(1), then
// stop) when its own duration has passed, so shorter ones end early; zero-duration ones run once
// on the first step.
class Spawn : public ActionInterval {
  public:
    template <typename... Actions>
    static Spawn* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    std::vector<FiniteTimeAction*> _actions;
    std::vector<bool> _finished;
};

// Runs an action a number of times in a row; each run restarts it from the node's state then.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return _inner; }

  protected:
    Repeat(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 0;
    unsigned int _runsDone = 0;
    bool _innerRunning = false;
};

// Runs an action again and again, never done; only removal stops it. A run that ends within a
// frame is restarted in that frame, with the time left over carried into the next run (an action
// of zero duration runs once per frame).
class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return _inner; }

  protected:
    explicit RepeatForever(ActionInterval* action);
    ~RepeatForever() override;

    ActionInterval* _inner = nullptr;
};

}  // namespace eng
