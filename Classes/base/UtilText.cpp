/*
 * Looks up localised texts and formats names, numbers and money for display. util_loadTexts fills
 * the engine's Configuration at launch, and util_mergeTexts adds each game's dictionaries without
 * overwriting loaded keys. Every lookup then goes through util_getConfig, which tries the current
 * language first and the shared dictionary second. The set of missing keys is shared state that
 * keeps the log to one line per key. The remaining helpers work on their arguments alone, apart
 * from util_moneyShorten, which takes its unit from the loaded texts.
 */
#include "UtilText.h"

#include <utf8.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "Constants.h"
#include "PlatformCall.h"
#include "base/Log.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"

#ifndef VANTO_GAME_FOLDERS
#define VANTO_GAME_FOLDERS
#endif

namespace {

std::set<std::string>& missingKeys() {
    static std::set<std::string> keys;
    return keys;
}

// The value under key in the configuration entry `dictionary`, or null when there is none.
const eng::Value* findIn(const std::string& dictionary, const std::string& key) {
    // The result points into the loaded entry rather than at a copy, so it must be used before
    // that entry is replaced; util_getConfig copies it at once.
    const eng::Value& entry = eng::Configuration::getInstance()->getValue(dictionary);
    if (entry.getType() != eng::Value::Type::MAP) return nullptr;
    const eng::ValueMap& map = entry.asValueMap();
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// With "lang" stored as "en", the key is sought in "localize_en" and then in "sharedconfig", so a
// language's own text wins over a shared one.
const eng::Value* findText(const std::string& key) {
    const std::string lang =
        eng::UserDefault::getInstance()->getStringForKey("lang", Constants::CONST_LIST_LANGUAGES.front());
    if (const eng::Value* v = findIn("localize_" + lang, key)) return v;
    return findIn("sharedconfig", key);
}

// Length in bytes of the character starting at text[i]: a whole valid UTF-8 sequence, or one byte
// for a byte that starts none (so a damaged name is cut byte by byte, never mid-sequence).
size_t characterLength(const std::string& text, size_t i) {
    auto begin = text.begin() + static_cast<std::ptrdiff_t>(i);
    auto it = begin;
    try {
        // The checked utf8::next throws both for a bad byte and for a sequence cut off by the end
        // of the text. Either way the length becomes 1, so a caller's loop still moves forward.
        utf8::next(it, text.end());
        return static_cast<size_t>(it - begin);
    } catch (const utf8::exception&) {
        return 1;
    }
}

// Compares plain characters, so the locale plays no part and the bytes of multi-byte UTF-8
// characters do not count as space.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

bool util_mergeTexts(const std::string& file) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!files->isFileExist(file)) {
        eng::log("texts file %s is missing", file.c_str());
        return false;
    }
    eng::ValueMap dict = files->getValueMapFromFile(file);
    if (dict.empty()) {
        eng::log("texts file %s holds nothing that parses", file.c_str());
        return false;
    }
    eng::Configuration* config = eng::Configuration::getInstance();
    for (auto& [name, value] : dict) {
        const eng::Value& current = config->getValue(name);
        // Only two maps can be merged. Anything else goes in whole when the name is still free,
        // which is also how a dictionary new to the configuration arrives.
        if (value.getType() != eng::Value::Type::MAP || current.getType() != eng::Value::Type::MAP) {
            if (current.isNull()) {
                config->setValue(name, value);
            } else {
                eng::log("texts file %s: \"%s\" is already loaded; kept the first", file.c_str(),
                         name.c_str());
            }
            continue;
        }
        // Merges into a copy and stores it back whole. emplace leaves an existing key alone, which
        // is what keeps the first text.
        eng::ValueMap merged = current.asValueMap();
        for (auto& [key, text] : value.asValueMap()) {
            if (!merged.emplace(key, text).second) {
                eng::log("texts file %s: key \"%s\" of %s is already loaded; kept the first", file.c_str(),
                         key.c_str(), name.c_str());
            }
        }
        config->setValue(name, eng::Value(std::move(merged)));
    }
    return true;
}

bool util_loadTexts() {
    if (!eng::Configuration::getInstance()->loadConfigFile("localization.plist")) {
        eng::log("localization.plist could not be loaded: texts show their keys");
        return false;
    }
    // VANTO_GAME_FOLDERS has to expand to string literals each followed by a comma. When it is
    // empty the array holds just the null that ends the loop, and no game file is read.
    static const char* const kGameFolders[] = {VANTO_GAME_FOLDERS nullptr};
    eng::FileUtils* files = eng::FileUtils::getInstance();
    for (const char* const* game = kGameFolders; *game; ++game) {
        const std::string file = std::string("texts/") + *game + ".plist";
        // Games without texts are skipped here without a log line. The result is ignored, so a
        // game file that does not parse does not fail the shared texts.
        if (files->isFileExist(file)) util_mergeTexts(file);
    }
    return true;
}

eng::Value util_getConfig(const std::string& key, const eng::Value& defaultValue) {
    if (const eng::Value* v = findText(key)) return *v;
    // insert reports true only for a key not yet in the set, so a label redrawn each frame logs
    // once. An empty key is not logged.
    if (!key.empty() && missingKeys().insert(key).second) eng::log("text key \"%s\" is missing", key.c_str());
    return defaultValue;
}

std::string util_getText(const std::string& key) {
    const eng::Value value = util_getConfig(key);
    return value.isNull() ? key : value.asString();
}

void util_resetMissingTextKeys() {
    missingKeys().clear();
}

bool util_replace(std::string& text, const std::string& pattern, const std::string& replacement) {
    // An empty pattern is found at every position, so the loop below would not end.
    if (pattern.empty()) return false;
    bool replaced = false;
    size_t from = 0;
    for (size_t at; (at = text.find(pattern, from)) != std::string::npos;) {
        text.replace(at, pattern.size(), replacement);
        // Go on after what was inserted, so a replacement holding the pattern still ends.
        from = at + replacement.size();
        replaced = true;
    }
    return replaced;
}

// A dot goes before a digit when the digits left, itself included, are a multiple of three: for
// 1234567 that is at index 1 (six left) and index 4 (three left).
std::string util_numberWithCommas(uint64_t amount) {
    std::string digits = std::to_string(amount);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

std::string util_moneyShorten(int64_t amount) {
    // Negative amounts are shown as their magnitude with a minus sign.
    const bool negative = amount < 0;
    // Negating as unsigned also gives the right magnitude for the lowest int64, which has no
    // positive counterpart.
    const uint64_t v = negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    uint64_t divisor = 1;
    std::string unit;
    if (v >= 1000000000ull) {
        divisor = 1000000000ull;
        unit = util_getConfig("b").asString();
    } else if (v >= 1000000ull) {
        divisor = 1000000ull;
        unit = util_getConfig("m").asString();
    } else if (v >= 1000ull) {
        divisor = 1000ull;
        unit = util_getConfig("k").asString();
    }
    const uint64_t q = v / divisor;
    const uint64_t r = v % divisor;
    std::string out = negative ? "-" : "";
    out += util_numberWithCommas(q);
    // One decimal, cut and not rounded, while the whole part is below 100: 1999 gives q 1 and r
    // 999, so "1,9", and 150500 gives "150". Below 1000 the divisor is 1 and r is 0, so the test
    // on r also prevents dividing by divisor / 10, which would be zero.
    if (q < 100 && r != 0) out += "," + std::to_string(r / (divisor / 10));
    return out + unit;
}

std::string util_shortenNameString(const std::string& name, int n, bool withEllipsis) {
    size_t count = 0;
    for (size_t i = 0; i < name.size(); i += characterLength(name, i)) ++count;
    // A name of exactly n characters is shortened too: with n 10, ten characters become eight and
    // the dots. For n below 3 nothing of a shortened name is kept.
    if (n > 0 && count < static_cast<size_t>(n)) return name;
    const size_t keep = n < 3 ? 0 : static_cast<size_t>(n - 2);
    size_t end = 0;
    for (size_t kept = 0; kept < keep && end < name.size(); ++kept) end += characterLength(name, end);
    return name.substr(0, end) + (withEllipsis ? "..." : "");
}

// A null name counts as empty. The extra byte in the buffer carries the terminating zero.
char* util_shortenName(const char* name, int n, bool withEllipsis) {
    const std::string out = util_shortenNameString(name ? name : "", n, withEllipsis);
    char* buffer = new char[out.size() + 1];
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return buffer;
}

void util_trimSpace(std::string& text, bool removeAll) {
    std::string out;
    bool pendingSpace = false;
    for (char c : text) {
        if (isSpace(c)) {
            // A space is only noted here and written once another visible character follows, so
            // trailing space disappears; leading space is not noted because out is still empty. "
            // a \t b " becomes "a b", or "ab" with removeAll.
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace && !removeAll) out += ' ';
        pendingSpace = false;
        out += c;
    }
    text = out;
}

void util_toUpper(std::string& text) {
    for (char& c : text) {
        // Changes ASCII letters only; bytes of accented UTF-8 characters pass through as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

int64_t util_string2Int64(const std::string& text) {
    // strtoll sets errno on overflow but does not clear it, so an older error would otherwise look
    // like this call's.
    errno = 0;
    // strtoll saturates out-of-range numbers at the int64 limits.
    return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

std::string util_getFileNameWithoutExt(const std::string& name) {
    // An extension is a "." and one or more word characters at the very end.
    const size_t dot = name.rfind('.');
    // "archive.tar.gz" gives "archive.tar", while "base." and "base" both give an empty string.
    if (dot == std::string::npos || dot + 1 == name.size()) return "";
    for (size_t i = dot + 1; i < name.size(); ++i) {
        // isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c) && c != '_') return "";
    }
    // Only the trailing extension goes: "a.png_old.png" keeps its inner ".png".
    return name.substr(0, dot);
}

std::string util_getAppVer() {
    return PlatformCall::getAppVer();
}
