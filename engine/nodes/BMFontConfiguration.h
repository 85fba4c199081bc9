#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// One glyph of a bitmap font, in the font's pixels.
struct BMFontGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;  // which page picture holds it
};

// Metrics of a bitmap font read from an AngelCode text .fnt file ("info", "common", "page",
// "char" and "kerning" lines). A font that is missing or cannot be read gets fixed metrics
// instead (every code point advances the same), with a log line, so text still has a size.
// Real metrics are in the font's pixels; fixed metrics are already in points.
class BMFontConfiguration {
  public:
    // Fixed metrics: a line is this high and every code point advances half of it.
    static constexpr float kFallbackLineHeight = 40.0f;

    // Never null: the parsed font, or the fixed metrics when the file cannot be used. Files are
    // read once: later calls reuse the font, or the fallback without a second log line.
    static const BMFontConfiguration* get(const std::string& fntFile);
    // Fixed metrics for a font of the given point size (system fonts, broken files).
    static const BMFontConfiguration* fallback(float fontSize = kFallbackLineHeight);
    static void purgeCache();

    // Parses .fnt text. False with a reason when it holds no usable font.
    bool parse(const std::string& text, std::string* error);

    bool isFallback() const { return _fallback; }
    const std::string& getFace() const { return _face; }
    float getFontSize() const { return _fontSize; }
    float getLineHeight() const { return _lineHeight; }
    float getBase() const { return _base; }
    const std::string& getPageFile() const { return _pageFile; }
    // The page file beside the .fnt it was named in (the page file as written when parsed
    // from text).
    const std::string& getPagePath() const { return _pagePath.empty() ? _pageFile : _pagePath; }
    // Every page by its id, found as getPagePath() finds the first; an id the file never named
    // is empty.
    size_t getPageCount() const { return _pages.size(); }
    const std::string& getPagePath(size_t page) const;
    size_t getGlyphCount() const { return _glyphs.size(); }

    // The glyph's entry in the file; nullptr when it has none (always for fixed metrics).
    const BMFontGlyph* getGlyph(char32_t codePoint) const;
    // Horizontal step after the code point; 0 when the font lacks it.
    float getAdvance(char32_t codePoint) const;
    float getKerning(char32_t first, char32_t second) const;

  private:
    bool _fallback = false;
    std::string _face;
    float _fontSize = 0.0f;
    float _lineHeight = 0.0f;
    float _base = 0.0f;
    std::string _pageFile;
    std::string _pagePath;
    std::vector<std::string> _pages;      // by page id, as written
    std::vector<std::string> _pagePaths;  // by page id, beside the .fnt
    std::unordered_map<char32_t, BMFontGlyph> _glyphs;
    std::map<std::pair<char32_t, char32_t>, int> _kerning;
};

}  // namespace eng
