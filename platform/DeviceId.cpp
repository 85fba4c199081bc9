/*
 * Looks for the installation's id in a fixed order: the test override, the id remembered in
 * memory, then the file in the writable directory. When none of them gives one, it makes an id and
 * tries to write it to that file. The remembered id counts only while the path is unchanged.
 */
#include "DeviceId.h"

#include <random>

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace platform {

namespace {

std::string s_cached;
std::string s_cachedPath;  // the writable directory may change (tests): the id is per file
std::string s_forTest;

// Shorter ids than the 32 digits made here are accepted too, but a single capital letter rejects
// the whole text.
bool looksLikeAnId(const std::string& text) {
    if (text.size() < 6 || text.size() > 40) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string makeId() {
    std::random_device random;
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    // The mask keeps the low four bits as an index from 0 to 15: 0x2b & 15 is 11, which gives 'b'.
    for (int i = 0; i < 32; ++i) id += kHex[random() & 15];
    return id;
}

}  // namespace

std::string DeviceId::get() {
    if (!s_forTest.empty()) return s_forTest;
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    const std::string path = fu->getWritablePath() + kFileName;
    if (!s_cached.empty() && s_cachedPath == path) return s_cached;

    std::string stored = fu->isFileExist(path) ? fu->getStringFromFile(path) : "";
    while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.pop_back();
    if (looksLikeAnId(stored)) {
        s_cached = stored;
    } else {
        if (!stored.empty()) eng::log("DeviceId: %s does not hold an id; making a new one", path.c_str());
        s_cached = makeId();
        if (!fu->writeStringToFile(s_cached, path)) {
            eng::log("DeviceId: cannot keep the id in %s; it lasts for this run only", path.c_str());
        }
    }
    s_cachedPath = path;
    return s_cached;
}

void DeviceId::setForTest(const std::string& id) {
    s_forTest = id;
}

}  // namespace platform
