/*
 * Formats a message, writes it to stderr, keeps it while a capture is active and then passes it to
 * the observer, if one is set. Capture and observer settings live in one shared state object; its
 * mutex is held for writing and storing, but released before the observer runs.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace eng {

namespace {

struct CaptureState {
    std::mutex mutex;
    bool active = false;
    std::vector<std::string> lines;
    std::function<void(const std::string&)> observer;
    bool inObserver = false;
};

// Built on first use, so logging also works from static initializers in other source files.
CaptureState& state() {
    static CaptureState s;
    return s;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Measures only: with no buffer, vsnprintf returns the length without the terminator. It uses
    // up the argument list it gets, so it works on the copy and leaves args for the real pass.
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (needed > 0) {
        // One extra byte for the terminator, dropped again below: "abc" needs 3, gets 4 and ends
        // at 3.
        line.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(&line[0], line.size(), format, args);
        line.resize(static_cast<size_t>(needed));
    }
    va_end(args);
    // A line is a line: drop a trailing newline the caller may have added.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();

    CaptureState& s = state();
    std::function<void(const std::string&)> observer;
    {
        // Writing and storing under one lock keeps the captured lines in the order they have on
        // stderr.
        std::lock_guard<std::mutex> lock(s.mutex);
        std::fprintf(stderr, "%s\n", line.c_str());
        if (s.active) s.lines.push_back(line);
        // A line the observer logs is written, but not handed back to it.
        if (!s.inObserver) observer = s.observer;
        if (observer) s.inObserver = true;
    }
    if (!observer) return;
    // Runs unlocked, since an observer that logs would otherwise lock the same mutex twice. Being
    // a copy, it survives a setLogObserver() call made meanwhile.
    observer(line);
    std::lock_guard<std::mutex> lock(s.mutex);
    s.inObserver = false;
}

void setLogObserver(std::function<void(const std::string&)> observer) {
    CaptureState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.observer = std::move(observer);
}

void LogCapture::start() {
    CaptureState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lines.clear();
    s.active = true;
}

void LogCapture::stop() {
    CaptureState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The lines kept so far stay readable until the next start() or clear().
    s.active = false;
}

const std::vector<std::string>& LogCapture::lines() {
    return state().lines;
}

bool LogCapture::contains(const std::string& needle) {
    CaptureState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const std::string& line : s.lines) {
        if (line.find(needle) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::clear() {
    CaptureState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lines.clear();
}

}  // namespace eng
