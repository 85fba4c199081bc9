#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

// A fresh directory under /tmp, removed with everything in it when the test ends. Ends with "/".
struct TempDir {
    std::string path;

    TempDir() {
        char pattern[] = "/tmp/vanto_test_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path = made ? std::string(made) + "/" : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};
