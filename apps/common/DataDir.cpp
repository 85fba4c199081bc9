/*
 * Works out, normalises and creates the data folder, reporting filesystem failures through return
 * values.
 */
#include "DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace datadir {

namespace fs = std::filesystem;

std::string defaultDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset, so the choice falls through to HOME.
    if (dataHome && *dataHome) return (fs::path(dataHome) / kDataFolder).string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / kDataFolder).string();
    return "";
}

std::string absoluteDir(const std::string& dir) {
    std::error_code ec;
    const fs::path full = fs::absolute(dir, ec);
    if (ec) return dir;
    // Purely textual, links are not resolved: "/a/./b/../c/" becomes "/a/c/", then the loop drops
    // the end slash but keeps a lone "/".
    std::string text = full.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool prepareDataDir(const std::string& dir, std::string& error) {
    std::error_code ec;
    // A check that fails also gives false, so creation is tried and overwrites ec.
    if (fs::exists(dir, ec)) {
        if (fs::is_directory(dir, ec)) return true;
        error = "--data: " + dir + " is not a directory";
        return false;
    }
    if (!fs::create_directories(dir, ec)) {
        error = "--data: cannot create " + dir + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace datadir
