/*
 * Steps keyed timers and per-target update callbacks, each kind held in a live vector with a
 * pending one beside it. While update() walks the live vectors, new entries go to the pending ones
 * and removals only set a flag, because a callback may schedule or unschedule anything, itself
 * included. compact() then erases the flagged entries and merges the pending ones, so look-ups
 * search both vectors and skip flagged entries. The function queue is separate: it runs when
 * runFunctionsToBePerformedInMainThread() is called, not from update().
 */
#include "scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace eng {

namespace {
// Frame times add up in floating point: 40 frames of 0.025 s must make a whole second.
constexpr double kTimeTolerance = 1e-6;

template <typename Entry, typename Pred>
void eraseIf(std::vector<Entry>& entries, Pred pred) {
    // The survivors keep their relative order, which leaves _updates sorted by priority and
    // _timers in scheduling order.
    entries.erase(std::remove_if(entries.begin(), entries.end(), pred), entries.end());
}

// Pending entries go at once; live ones are only marked while the pass that may be calling
// them runs, and are erased after it.
template <typename Entry, typename Pred>
void removeEntries(std::vector<Entry>& live, std::vector<Entry>& pending, bool updating, Pred pred) {
    eraseIf(pending, pred);
    if (updating) {
        for (Entry& e : live)
            if (pred(e)) e.removed = true;
    } else {
        eraseIf(live, pred);
    }
}
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

// ---------------------------------------------------------------- timers

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    // An empty callback is refused before unschedule(), so a timer already held under the key
    // keeps running.
    if (!callback) {
        log("Scheduler::schedule: no callback for '%s'", key.c_str());
        return;
    }
    // Leaves one active timer per target and key. During update() the old one is only flagged and
    // the new one waits in _pendingTimers, so a callback can reschedule its own key.
    unschedule(key, target);
    TimerEntry timer;
    timer.callback = callback;
    timer.target = target;
    timer.key = key;
    timer.interval = std::max(0.0f, interval);
    timer.delay = std::max(0.0f, delay);
    timer.repeat = repeat;
    timer.paused = paused;
    if (_updating)
        _pendingTimers.push_back(std::move(timer));
    else
        _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    removeEntries(_timers, _pendingTimers, _updating,
                  [&](const TimerEntry& t) { return t.target == target && t.key == key; });
}

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, const void* target) {
    for (TimerEntry& t : _pendingTimers)
        if (t.target == target && t.key == key) return &t;
    for (TimerEntry& t : _timers)
        if (!t.removed && t.target == target && t.key == key) return &t;
    return nullptr;
}

const Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

bool Scheduler::tickTimer(TimerEntry& timer, double dt) {
    timer.elapsed += dt;
    // The delay replaces the interval for the first call only: with delay 0.5 and interval 2,
    // calls fall due at about 0.5 s, 2.5 s and 4.5 s.
    double due = (timer.timesCalled == 0 && timer.delay > 0.0) ? timer.delay : timer.interval;
    if (timer.elapsed + kTimeTolerance < due) return false;
    // Taken before the reduction below, so the callback sees all the time gathered. With interval
    // 1, a single 3.5 s frame gives one call with 3.5; 2.5 is left over and fmod cuts it to 0.5.
    float passed = static_cast<float>(timer.elapsed);
    // One call per frame at most; what is left over counts toward the next call, but a long
    // frame never makes the timer fire on every following frame to catch up.
    timer.elapsed = std::max(0.0, timer.elapsed - due);
    // Without an interval nothing is carried over, so the next call gets only its own frame's
    // time. This branch also keeps a zero divisor away from fmod.
    if (timer.interval <= 0.0)
        timer.elapsed = 0.0;
    else if (timer.elapsed + kTimeTolerance >= timer.interval)
        timer.elapsed = std::fmod(timer.elapsed, timer.interval);
    ++timer.timesCalled;
    timer.callback(passed);
    // `repeat` leaves out the first call: 0 finishes after one call (1 > 0), 2 after the third (3
    // > 2).
    return timer.repeat != REPEAT_FOREVER && timer.timesCalled > timer.repeat;
}

// ---------------------------------------------------------------- per-frame updates

void Scheduler::insertUpdate(UpdateEntry entry) {
    // upper_bound lands after equal priorities, so peers run in scheduling order: a new 0 among 0,
    // 0, 5 goes in at index 2.
    auto at = std::upper_bound(_updates.begin(), _updates.end(), entry.priority,
                               [](int priority, const UpdateEntry& e) { return priority < e.priority; });
    _updates.insert(at, std::move(entry));
}

void Scheduler::scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused) {
    if (!callback) {
        log("Scheduler::scheduleUpdate: no callback");
        return;
    }
    unscheduleUpdate(target);
    UpdateEntry entry{callback, target, priority, paused, false};
    if (_updating)
        _pendingUpdates.push_back(std::move(entry));
    else
        insertUpdate(std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    removeEntries(_updates, _pendingUpdates, _updating,
                  [&](const UpdateEntry& e) { return e.target == target; });
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    for (const UpdateEntry& e : _pendingUpdates)
        if (e.target == target) return true;
    for (const UpdateEntry& e : _updates)
        if (!e.removed && e.target == target) return true;
    return false;
}

// ---------------------------------------------------------------- targets

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    removeEntries(_timers, _pendingTimers, _updating,
                  [&](const TimerEntry& t) { return t.target == target; });
}

void Scheduler::unscheduleAll() {
    removeEntries(_updates, _pendingUpdates, _updating, [](const UpdateEntry&) { return true; });
    removeEntries(_timers, _pendingTimers, _updating, [](const TimerEntry&) { return true; });
}

namespace {
template <typename Entries>
void setPaused(Entries& entries, const void* target, bool paused) {
    for (auto& e : entries)
        if (e.target == target) e.paused = paused;
}
}  // namespace

void Scheduler::pauseTarget(void* target) {
    // Only entries that exist now are changed, pending ones included. Nothing is remembered for
    // the target itself, so a callback scheduled later follows its own `paused` argument.
    setPaused(_updates, target, true);
    setPaused(_pendingUpdates, target, true);
    setPaused(_timers, target, true);
    setPaused(_pendingTimers, target, true);
}

void Scheduler::resumeTarget(void* target) {
    setPaused(_updates, target, false);
    setPaused(_pendingUpdates, target, false);
    setPaused(_timers, target, false);
    setPaused(_pendingTimers, target, false);
}

// The first unflagged entry found answers for the whole target, per-frame updates before timers. A
// target with nothing scheduled counts as not paused.
bool Scheduler::isTargetPaused(const void* target) const {
    for (const UpdateEntry& e : _updates)
        if (!e.removed && e.target == target) return e.paused;
    for (const UpdateEntry& e : _pendingUpdates)
        if (e.target == target) return e.paused;
    for (const TimerEntry& t : _timers)
        if (!t.removed && t.target == target) return t.paused;
    for (const TimerEntry& t : _pendingTimers)
        if (t.target == target) return t.paused;
    return false;
}

// ---------------------------------------------------------------- the frame

void Scheduler::update(float frameDt) {
    // The scale is read once per pass, so a callback that changes it affects the next frame.
    double dt = static_cast<double>(frameDt) * _timeScale;
    _updating = true;
    // Indexes, not iterators: nothing is inserted into or erased from these vectors while
    // _updating is set, so the entry being called stays where it is.
    for (size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry& e = _updates[i];
        // The flags are tested just before each call, so an earlier callback can still pause or
        // remove a later one in this pass.
        if (!e.removed && !e.paused) e.callback(static_cast<float>(dt));
    }
    for (size_t i = 0; i < _timers.size(); ++i) {
        TimerEntry& t = _timers[i];
        if (t.removed || t.paused) continue;
        if (tickTimer(t, dt)) t.removed = true;
    }
    _updating = false;
    compact();
}

void Scheduler::compact() {
    eraseIf(_updates, [](const UpdateEntry& e) { return e.removed; });
    eraseIf(_timers, [](const TimerEntry& t) { return t.removed; });
    std::vector<UpdateEntry> updates;
    updates.swap(_pendingUpdates);
    for (UpdateEntry& e : updates) insertUpdate(std::move(e));
    for (TimerEntry& t : _pendingTimers) _timers.push_back(std::move(t));
    _pendingTimers.clear();
}

// ---------------------------------------------------------------- main-thread queue

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    // Calling an empty std::function throws, so empty ones are dropped here.
    if (function) _functions.push_back(std::move(function));
}

void Scheduler::runFunctionsToBePerformedInMainThread() {
    std::vector<std::function<void()>> functions;
    // Functions queued by a running one land in the emptied _functions and wait for the next call.
    // Pushing onto the vector being walked could invalidate the loop's iterators.
    functions.swap(_functions);
    for (auto& function : functions) function();
}

}  // namespace eng
