/*
 * Turns a string into laid-out lines and glyph quads and hands them to the renderer in one draw
 * record. Setters that change the text, font, alignment or box store their value and call
 * updateContent(), which decodes, splits, wraps, measures and places everything and sets the
 * content size. Wrapping works in font units, and fontScale() converts to points. draw() copies
 * the quads already computed, so a layout field written directly has no effect until
 * updateContent() runs; the text colour is applied while drawing and needs no new layout.
 */
#include "nodes/Label.h"

#include <utf8cpp/utf8.h>

#include <algorithm>
#include <iterator>
#include <new>

#include "nodes/BMFontConfiguration.h"
#include "nodes/ColorMath.h"
#include "render/Renderer.h"
#include "resources/ResourceScale.h"

namespace eng {

namespace {

// The checked utf8to32 throws on malformed input, so bad sequences are replaced before the
// conversion.
std::u32string decode(const std::string& text) {
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::u32string out;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

std::string encode(const std::u32string& text) {
    std::string out;
    utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

// Width of text in font units, kerning included.
float measure(const BMFontConfiguration& font, const std::u32string& text) {
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        width += font.getAdvance(text[i]);
        if (i > 0) width += font.getKerning(text[i - 1], text[i]);
    }
    return width;
}

// Greedy wrap of one paragraph (no "\n") into lines no wider than maxWidth font units.
void wrapParagraph(const BMFontConfiguration& font, const std::u32string& paragraph, float maxWidth,
                   std::vector<std::u32string>* out) {
    // A width of zero or less means no wrapping. A paragraph that fits goes out whole, even an
    // empty one, so blank lines keep their height in the block.
    if (maxWidth <= 0.0f || measure(font, paragraph) <= maxWidth) {
        out->push_back(paragraph);
        return;
    }
    std::u32string line;
    bool firstWord = true;
    size_t pos = 0;
    while (pos < paragraph.size()) {
        // Each round takes a run of spaces and the word after it: "ab  cd" gives no spaces with
        // "ab", then two spaces with "cd".
        size_t spaceEnd = pos;
        while (spaceEnd < paragraph.size() && paragraph[spaceEnd] == U' ') ++spaceEnd;
        size_t wordEnd = spaceEnd;
        while (wordEnd < paragraph.size() && paragraph[wordEnd] != U' ') ++wordEnd;
        std::u32string spaces = paragraph.substr(pos, spaceEnd - pos);
        std::u32string word = paragraph.substr(spaceEnd, wordEnd - spaceEnd);
        pos = wordEnd;

        if (firstWord) {
            word = spaces + word;  // leading spaces of the paragraph stay
            firstWord = false;
        } else if (measure(font, line + spaces + word) <= maxWidth) {
            line += spaces + word;
            continue;
        } else {
            out->push_back(line);  // the spaces at the break are dropped
        }
        // A word wider than a line is cut between characters, at least one per line.
        while (word.size() > 1 && measure(font, word) > maxWidth) {
            // Starting at 1 makes the loop end even when a single character is wider than the
            // line. With each advance 20 and maxWidth 50, a five-letter word is cut into 2 and 2,
            // and the last letter begins the line that later words may join.
            size_t n = 1;
            while (n < word.size() && measure(font, word.substr(0, n + 1)) <= maxWidth) ++n;
            out->push_back(word.substr(0, n));
            word.erase(0, n);
        }
        line = word;
    }
    out->push_back(line);
}

}  // namespace

Label::Label() : _font(BMFontConfiguration::fallback()) {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Label* Label::create() {
    return initAndAutorelease(new (std::nothrow) Label());
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               float maxLineWidth) {
    Label* label = create();
    if (!label) return nullptr;
    label->setBMFontFilePath(fntFile);
    label->_hAlignment = alignment;
    label->_maxLineWidth = maxLineWidth > 0.0f ? maxLineWidth : 0.0f;
    // The alignment and width went straight into their fields, so this one call lays the text out
    // with all of them in place.
    label->setString(text);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    Label* label = create();
    if (!label) return nullptr;
    label->_systemFont = font;
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    label->_dimensions = dimensions;
    label->setSystemFontSize(fontSize);
    label->setString(text);
    return label;
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    // A bitmap font and a system font size exclude each other: this setter zeroes the size, and
    // setSystemFontSize() clears the file name.
    _fntFile = fntFile;
    _systemFontSize = 0.0f;
    _font = BMFontConfiguration::get(fntFile);
    updateContent();
    return !_font->isFallback();
}

void Label::setSystemFontSize(float size) {
    _fntFile.clear();
    _systemFontSize = size;
    _font = BMFontConfiguration::fallback(size);
    updateContent();
}

void Label::setString(const std::string& text) {
    _text = text;
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setHorizontalAlignment(hAlignment);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    _hAlignment = alignment;
    updateContent();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    _vAlignment = alignment;
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = width > 0.0f ? width : 0.0f;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width > 0.0f ? width : 0.0f, height > 0.0f ? height : 0.0f);
    updateContent();
}

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
}

// With a content scale factor of 2 the result is 0.5, so a bitmap font's 32-pixel line is 16
// points high.
float Label::fontScale() const {
    return _font->isFallback() ? 1.0f : 1.0f / ResourceScale::contentScaleFactor();
}

float Label::getLineHeight() const {
    return _font->getLineHeight() * fontScale();
}

void Label::updateContent() {
    const float scale = fontScale();
    float wrapWidth = _maxLineWidth > 0.0f ? _maxLineWidth : _dimensions.width;

    std::vector<std::u32string> lines;
    if (!_text.empty()) {
        std::u32string text = decode(_text);
        size_t start = 0;
        while (true) {
            size_t nl = text.find(U'\n', start);
            std::u32string paragraph = text.substr(start, nl == std::u32string::npos ? nl : nl - start);
            // The width is in points but measuring is in font units: 100 points at scale 0.5
            // become 200 units. Zero stays zero and leaves wrapping off.
            wrapParagraph(*_font, paragraph, wrapWidth / scale, &lines);
            if (nl == std::u32string::npos) break;
            // After a trailing newline this equals the text's length, where substr still gives an
            // empty string, so "a\n" makes two lines.
            start = nl + 1;
        }
    }

    _lines.clear();
    float widest = 0.0f;
    for (const std::u32string& line : lines) {
        Line l;
        l.text = encode(line);
        l.width = measure(*_font, line) * scale;
        widest = std::max(widest, l.width);
        _lines.push_back(l);
    }
    const float lineHeight = getLineHeight();
    const float blockHeight = lineHeight * static_cast<float>(_lines.size());
    Size size(_dimensions.width > 0.0f ? _dimensions.width : widest,
              _dimensions.height > 0.0f ? _dimensions.height : blockHeight);

    // Upper edge of the text block, with y growing upwards. For a box 100 high and a block of 40
    // it is 100 for TOP, 70 for CENTER and 40 for BOTTOM. A block taller than the box spills out
    // below, on both sides or above, respectively.
    float top = size.height;
    if (_vAlignment == TextVAlignment::CENTER) top -= (size.height - blockHeight) * 0.5f;
    if (_vAlignment == TextVAlignment::BOTTOM) top -= size.height - blockHeight;
    _glyphs.clear();
    for (size_t i = 0; i < _lines.size(); ++i) {
        Line& l = _lines[i];
        if (_hAlignment == TextHAlignment::CENTER) l.x = (size.width - l.width) * 0.5f;
        if (_hAlignment == TextHAlignment::RIGHT) l.x = size.width - l.width;
        l.y = top - lineHeight * static_cast<float>(i + 1);
        // lines and _lines were filled in step, so one index fits both; the decoded text spares a
        // second decoding.
        placeGlyphs(lines[i], l);
    }
    setContentSize(size);
}

void Label::placeGlyphs(const std::u32string& text, const Line& line) {
    const float scale = fontScale();
    const float lineTop = line.y + getLineHeight();
    float pen = 0.0f;  // font units from the line's left end
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0) pen += _font->getKerning(text[i - 1], text[i]);
        const BMFontGlyph* g = _font->getGlyph(text[i]);
        if (g && g->width > 0 && g->height > 0) {
            GlyphQuad quad;
            // yOffset counts down from the line's top while y grows upwards, so the subtraction
            // gives the quad's bottom edge. At scale 1, a line top of 40, yOffset 10 and height 20
            // put the quad between 10 and 30.
            quad.quad = Rect(line.x + (pen + g->xOffset) * scale, lineTop - (g->yOffset + g->height) * scale,
                             g->width * scale, g->height * scale);
            quad.source = Rect(g->x, g->y, g->width, g->height);
            quad.page = g->page;
            _glyphs.push_back(quad);
        } else if (!g && _font->isFallback() && text[i] != U' ') {
            // No picture of the character: a block where it stands, so the text shows.
            float advance = _font->getAdvance(text[i]);
            float height = _font->getLineHeight();
            GlyphQuad quad;
            // The block is inset within its cell: an advance of 20 and a line height of 40 give a
            // block 16 wide and 24 high, 2 from the left and 8 from the bottom.
            quad.quad = Rect(line.x + (pen + advance * 0.1f) * scale, line.y + height * 0.2f * scale,
                             advance * 0.8f * scale, height * 0.6f * scale);
            _glyphs.push_back(quad);
        }
        // Moves the pen even when no quad was added, which is how a space leaves its gap.
        pen += _font->getAdvance(text[i]);
    }
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (_text.empty()) return;
    DrawRecord record = makeDrawRecord(DrawKind::Text, "Label", transform);
    record.text = _text;
    record.textureName = _font->getPagePath();
    // The first page is already in textureName; the full list is added just for fonts with
    // several, in page id order to match each quad's page.
    if (_font->getPageCount() > 1)
        for (size_t i = 0; i < _font->getPageCount(); ++i) record.glyphPages.push_back(_font->getPagePath(i));
    record.glyphs = _glyphs;
    record.color = tintColor(record.color, _textColor);
    // Opacities multiply with the fraction dropped: 128 and 128 give 64.
    record.opacity = tintChannel(record.opacity, _textColor.a);
    record.fillCorners();
    renderer->addDraw(record);
}

}  // namespace eng
