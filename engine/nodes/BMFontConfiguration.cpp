/*
 * Loads text bitmap font descriptions and answers questions about their glyphs, advances, kerning
 * and page images. get() looks in a cache, then finds, parses and stores the file, resolving page
 * names against the font's folder. If the file is missing or malformed, it hands out fallback
 * metrics instead, so callers get a usable configuration either way. Configurations belong to the
 * caches, and callers receive plain pointers to them.
 */
#include "nodes/BMFontConfiguration.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/TextureCache.h"

namespace eng {

namespace {

// More pages than any font of ours has; a larger id is a damaged file.
constexpr long kMaxPages = 256;

// Keyed by the name the caller passed, not by the resolved path, so two spellings of one file are
// loaded separately.
std::unordered_map<std::string, std::unique_ptr<BMFontConfiguration>>& fontCache() {
    static std::unordered_map<std::string, std::unique_ptr<BMFontConfiguration>> cache;
    return cache;
}

std::map<float, std::unique_ptr<BMFontConfiguration>>& fallbackCache() {
    static std::map<float, std::unique_ptr<BMFontConfiguration>> cache;
    return cache;
}

// "key=value" pairs after the line's keyword; values may be quoted and hold spaces.
bool splitPairs(const std::string& line, size_t pos, std::unordered_map<std::string, std::string>* out) {
    // For ` face="My Font" size=-32` the loop stores face as My Font and size as -32. A repeated
    // key keeps its last value.
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        if (pos >= line.size()) break;
        size_t eq = line.find('=', pos);
        if (eq == std::string::npos) return false;
        std::string key = line.substr(pos, eq - pos);
        // A space inside the key means a word without "=" came before it, as in "bold size=3".
        if (key.empty() || key.find(' ') != std::string::npos) return false;
        pos = eq + 1;
        std::string value;
        if (pos < line.size() && line[pos] == '"') {
            size_t close = line.find('"', pos + 1);
            if (close == std::string::npos) return false;
            value = line.substr(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            size_t end = pos;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
            value = line.substr(pos, end - pos);
            pos = end;
        }
        (*out)[key] = value;
    }
    return true;
}

// Reads a whole decimal number within lo..hi. A missing key succeeds when not required and leaves
// *out untouched, so callers must set their default beforehand.
bool toInt(const std::unordered_map<std::string, std::string>& pairs, const char* key, long lo, long hi,
           long* out, bool required = true) {
    auto it = pairs.find(key);
    if (it == pairs.end()) return !required;
    const char* s = it->second.c_str();
    char* end = nullptr;
    // strtol reports overflow only through errno and does not clear it on success, so an old value
    // would look like a failure.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // end == s catches an empty or non-numeric value, and *end catches trailing characters: "12px"
    // is refused rather than read as 12.
    if (errno != 0 || end == s || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

}  // namespace

const BMFontConfiguration* BMFontConfiguration::get(const std::string& fntFile) {
    auto& cache = fontCache();
    auto it = cache.find(fntFile);
    // A null entry remembers a font that fell back, so it is reported once.
    if (it != cache.end()) return it->second ? it->second.get() : fallback();

    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fntFile);
    if (path.empty()) {
        log("bitmap font %s not found; using fixed metrics", fntFile.c_str());
        cache[fntFile] = nullptr;
        return fallback();
    }
    // Built outside the cache, so a parse that fails halfway leaves no partly filled font behind.
    auto config = std::make_unique<BMFontConfiguration>();
    std::string error;
    if (!config->parse(files->getStringFromFile(path), &error)) {
        log("bitmap font %s is broken (%s); using fixed metrics", fntFile.c_str(), error.c_str());
        cache[fntFile] = nullptr;
        return fallback();
    }
    const size_t slash = path.find_last_of('/');
    // The slash is kept: "fonts/a.fnt" gives "fonts/", and a page "a.png" becomes "fonts/a.png". A
    // path without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (!config->_pageFile.empty() && !files->isAbsolutePath(config->_pageFile))
        config->_pagePath = folder + config->_pageFile;
    for (size_t i = 0; i < config->_pages.size(); ++i) {
        const std::string& page = config->_pages[i];
        // parse() gives _pagePaths the same size as _pages, so one index serves both. Empty names
        // stay empty instead of turning into the bare folder.
        config->_pagePaths[i] = page.empty() || files->isAbsolutePath(page) ? page : folder + page;
    }
    // Taken before the move, which leaves config null; the object itself stays at the same
    // address.
    const BMFontConfiguration* result = config.get();
    cache[fntFile] = std::move(config);
    // A drawing backend decodes the pages now, while the label's screen is built.
    if (TextureCache::hasPreparers()) {
        // The first page is prepared here, and the loop below skips its path so that it is not
        // requested twice.
        if (!result->getPagePath().empty()) TextureCache::getInstance()->prepare(result->getPagePath());
        for (const std::string& page : result->_pagePaths)
            if (!page.empty() && page != result->getPagePath()) TextureCache::getInstance()->prepare(page);
    }
    return result;
}

const BMFontConfiguration* BMFontConfiguration::fallback(float fontSize) {
    // Written as a negation so that NaN is caught along with zero and negative sizes; a NaN key
    // would break the ordering of the map.
    if (!(fontSize > 0.0f)) fontSize = kFallbackLineHeight;
    auto& cache = fallbackCache();
    auto it = cache.find(fontSize);
    if (it != cache.end()) return it->second.get();
    auto config = std::make_unique<BMFontConfiguration>();
    config->_fallback = true;
    config->_face = "fixed";
    config->_fontSize = fontSize;
    config->_lineHeight = fontSize;
    // A size of 20 gives a line height of 20 and a base of 16.
    config->_base = fontSize * 0.8f;
    const BMFontConfiguration* result = config.get();
    cache[fontSize] = std::move(config);
    return result;
}

// Destroys the configurations loaded by get(), so pointers it returned earlier must not be used
// afterwards, while fallback ones stay valid. Remembered failures are forgotten too: such a font
// is looked up, and if need be logged, again.
void BMFontConfiguration::purgeCache() {
    fontCache().clear();
}

// Reads the text line by line straight into the members and stops at the first bad line, with its
// number in *error. After a failure the object may be partly filled and should be dropped. Empty
// text fails as well, for want of a common line.
bool BMFontConfiguration::parse(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool haveCommon = false;
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // getline() strips only the line feed, so files with CRLF endings would otherwise keep a
        // carriage return in the last value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t sp = line.find_first_of(" \t");
        // On a line without blanks sp is npos and substr() takes the whole line as the keyword.
        std::string keyword = line.substr(0, sp);
        if (keyword != "info" && keyword != "common" && keyword != "page" && keyword != "char" &&
            keyword != "kerning") {
            continue;  // "chars", "kernings" and blank lines carry nothing we need
        }
        std::unordered_map<std::string, std::string> pairs;
        if (sp != std::string::npos && !splitPairs(line, sp, &pairs)) return fail("malformed key=value pair");

        long v = 0;
        if (keyword == "info") {
            _face = pairs["face"];
            if (!toInt(pairs, "size", -10000, 10000, &v, false)) return fail("bad size");
            // Both -32 and 32 give a font size of 32.
            _fontSize = static_cast<float>(v < 0 ? -v : v);  // negative means "match character height"
        } else if (keyword == "common") {
            if (!toInt(pairs, "lineHeight", 1, 100000, &v)) return fail("bad lineHeight");
            _lineHeight = static_cast<float>(v);
            // v still holds the lineHeight; without the reset a line that has no base would
            // silently take that value.
            v = 0;
            if (!toInt(pairs, "base", 0, 100000, &v, false)) return fail("bad base");
            _base = static_cast<float>(v);
            haveCommon = true;
        } else if (keyword == "page") {
            long id = 0;
            if (!toInt(pairs, "id", 0, kMaxPages - 1, &id, false)) return fail("bad page id");
            // Keeps the first page name in file order, whichever id it has.
            if (_pageFile.empty()) _pageFile = pairs["file"];
            // Pages may come in any order: id 2 on its own makes three entries, with 0 and 1 left
            // empty. The limit on the id bounds this growth.
            if (static_cast<size_t>(id) >= _pages.size()) _pages.resize(static_cast<size_t>(id) + 1);
            _pages[static_cast<size_t>(id)] = pairs["file"];
            _pagePaths = _pages;
        } else if (keyword == "char") {
            long id, x, y, w, h, xo, yo, xa;
            // The limits keep each value within int, so the casts below lose nothing. All eight
            // keys must be present.
            if (!toInt(pairs, "id", 0, 0x10FFFF, &id) || !toInt(pairs, "x", 0, 1 << 20, &x) ||
                !toInt(pairs, "y", 0, 1 << 20, &y) || !toInt(pairs, "width", 0, 1 << 16, &w) ||
                !toInt(pairs, "height", 0, 1 << 16, &h) ||
                !toInt(pairs, "xoffset", -(1 << 16), 1 << 16, &xo) ||
                !toInt(pairs, "yoffset", -(1 << 16), 1 << 16, &yo) ||
                !toInt(pairs, "xadvance", -(1 << 16), 1 << 16, &xa)) {
                return fail("bad char entry");
            }
            BMFontGlyph g;
            g.x = static_cast<int>(x);
            g.y = static_cast<int>(y);
            g.width = static_cast<int>(w);
            g.height = static_cast<int>(h);
            g.xOffset = static_cast<int>(xo);
            g.yOffset = static_cast<int>(yo);
            g.xAdvance = static_cast<int>(xa);
            long page = 0;
            // Not checked against the page lines, which may come later or not at all;
            // getPagePath() returns an empty path for a page that was never listed.
            if (!toInt(pairs, "page", 0, kMaxPages - 1, &page, false)) return fail("bad char page");
            g.page = static_cast<int>(page);
            _glyphs[static_cast<char32_t>(id)] = g;
        } else {  // kerning
            long first, second, amount;
            if (!toInt(pairs, "first", 0, 0x10FFFF, &first) ||
                !toInt(pairs, "second", 0, 0x10FFFF, &second) ||
                !toInt(pairs, "amount", -(1 << 16), 1 << 16, &amount)) {
                return fail("bad kerning entry");
            }
            // Keyed by the ordered pair, so "AV" and "VA" are separate entries; a repeated pair
            // keeps the last amount.
            _kerning[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] =
                static_cast<int>(amount);
        }
    }
    // Checked only after the last line, because the order of the lines is free. Pages and kernings
    // are optional.
    const char* missing = !haveCommon       ? "no common line with a lineHeight"
                          : _glyphs.empty() ? "no char lines"
                                            : nullptr;
    if (missing && error) *error = missing;
    return missing == nullptr;
}

const std::string& BMFontConfiguration::getPagePath(size_t page) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return page < _pagePaths.size() ? _pagePaths[page] : none;
}

// The pointer refers into _glyphs and lives no longer than this configuration. Fallback
// configurations have no glyphs and give nullptr for every character.
const BMFontGlyph* BMFontConfiguration::getGlyph(char32_t codePoint) const {
    auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() ? nullptr : &it->second;
}

float BMFontConfiguration::getAdvance(char32_t codePoint) const {
    // Fixed metrics give every character the same width, half the line height: 10 for a size of
    // 20.
    if (_fallback) return _lineHeight * 0.5f;
    auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() ? 0.0f : static_cast<float>(it->second.xAdvance);
}

float BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    // Spares fonts without kerning, and the fallback ones, a lookup for each pair of characters.
    if (_kerning.empty()) return 0.0f;
    auto it = _kerning.find({first, second});
    return it == _kerning.end() ? 0.0f : static_cast<float>(it->second);
}

}  // namespace eng
