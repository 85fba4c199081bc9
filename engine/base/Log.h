#pragma once

#include <string>
#include <vector>

namespace eng {

// Writes one line to stderr (a newline is added) and, while a capture runs, keeps it for tests.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Collects log lines so tests can check what was reported.
struct LogCapture {
    static void start();  // begin capturing (clears what was kept)
    static void stop();
    static const std::vector<std::string>& lines();
    static bool contains(const std::string& needle);
    static void clear();
};

}  // namespace eng
