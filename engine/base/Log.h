#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// Writes one line to stderr (a newline is added) and, while a capture runs, keeps it for tests.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Hears every line after it is written (a long run's fault check); an empty function removes it.
// One observer at a time; it runs on the logging thread, and a line it logs itself is written but
// not handed back to it.
void setLogObserver(std::function<void(const std::string&)> observer);

// Collects log lines so tests can check what was reported.
struct LogCapture {
    static void start();  // begin capturing (clears what was kept)
    static void stop();
    static const std::vector<std::string>& lines();
    static bool contains(const std::string& needle);
    static void clear();
};

}  // namespace eng
