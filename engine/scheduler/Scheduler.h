#pragma once

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace eng {

using SchedulerFunc = std::function<void(float)>;

// Time-driven callbacks, stepped once per frame by the director.
//
// update(dt) runs, in this order: the per-frame update callbacks (by priority, lower first, then
// in the order they were scheduled), then the interval timers (in the order they were
// scheduled). Callbacks are tied to a target (usually a node) and keyed per target. Anything
// scheduled during update() starts next frame; anything unscheduled during update() is never
// called again, even later in the same pass. Paused targets are skipped and their timers do
// not advance.
class Scheduler : public Ref {
  public:
    static const unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    static const int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    // A timer calls back every `interval` seconds (0: every frame) with the time since its last
    // call. The first call comes after `delay`, or after one interval when delay is 0; `repeat`
    // counts the calls after the first. Scheduling an existing key again replaces its callback
    // and restarts its timing.
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One per-frame update callback per target; scheduling again changes callback and priority.
    void scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Scales the dt given to callbacks (1 by default).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

    // Queued callbacks run at the start of the next frame, in the order queued. Callbacks queued
    // while the queue runs wait for the frame after.
    void performFunctionInMainThread(std::function<void()> function);
    void runFunctionsToBePerformedInMainThread();
    size_t getPendingFunctionCount() const { return _functions.size(); }
    void removeAllFunctionsToBePerformedInMainThread() { _functions.clear(); }

  private:
    struct UpdateEntry {
        SchedulerFunc callback;
        void* target = nullptr;
        int priority = 0;
        bool paused = false;
        bool removed = false;
    };
    struct TimerEntry {
        SchedulerFunc callback;
        void* target = nullptr;
        std::string key;
        double interval = 0.0;
        double delay = 0.0;
        unsigned int repeat = REPEAT_FOREVER;
        unsigned int timesCalled = 0;
        double elapsed = 0.0;
        bool paused = false;
        bool removed = false;
    };

    bool tickTimer(TimerEntry& timer, double dt);  // true when the timer is finished
    void insertUpdate(UpdateEntry entry);
    void compact();
    TimerEntry* findTimer(const std::string& key, const void* target);
    const TimerEntry* findTimer(const std::string& key, const void* target) const;

    std::vector<UpdateEntry> _updates;  // sorted by priority, stable
    std::vector<TimerEntry> _timers;    // scheduling order
    std::vector<UpdateEntry> _pendingUpdates;
    std::vector<TimerEntry> _pendingTimers;
    std::vector<std::function<void()>> _functions;
    float _timeScale = 1.0f;
    bool _updating = false;
};

}  // namespace eng
