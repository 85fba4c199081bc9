#pragma once
// A referee's one pending delayed step: a step id and a countdown in whole
// seconds, set together. A new step replaces the pending one.
#include <cstdint>

namespace SERVER {

struct DelayedStep {
    static constexpr int32_t kNone = -1;

    int32_t step = kNone;
    int32_t seconds = 0;

    void set(int newStep, int newSeconds) {
        step = newStep;
        seconds = newSeconds;
    }
    void clear() { set(kNone, 0); }
    bool pending() const { return step != kNone && seconds > 0; }
    // One tick: lowers the countdown and answers the step that falls due now (kNone otherwise).
    // The step is cleared before its caller runs it, so the step may set the next one.
    int tick() {
        if (!pending()) return kNone;
        if (--seconds > 0) return kNone;
        const int due = step;
        step = kNone;
        return due;
    }
};

}  // namespace SERVER
