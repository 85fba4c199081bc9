#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace eng {

// Reads the JSON files the game ships (layouts, bot names). The parser keeps its own stack rather
// than recursing, so no file can exhaust the thread's stack, and a file nested deeper or larger than
// any real one is refused whole. Errors read "line L, column C: message", or give the file's size;
// the caller names the file in its log line.
struct JsonFile {
    static constexpr int kMaxDepth = 256;  // objects and arrays inside one another
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

    static bool parse(const std::string& text, rapidjson::Document* doc, std::string* error);
    // The text of a file found as FileUtils finds files; one over kMaxBytes is refused unread.
    static bool readText(const std::string& filename, std::string* text, std::string* error);
    static bool read(const std::string& filename, rapidjson::Document* doc, std::string* error);
};

}  // namespace eng
