#pragma once

#include <string>
#include <vector>

#include "render/RenderCommand.h"
#include "scene/Node.h"

namespace eng {

class BMFontConfiguration;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A text drawn with a bitmap font (.fnt) or a system font. Lines are measured from the font's
// metrics (fixed metrics for system fonts and for bitmap fonts that cannot be read), broken at
// "\n" and, with a maximum line width, at spaces; a word wider than a whole line is broken
// between characters. Invalid UTF-8 is shown with replacement characters. The content size is
// the widest line by the lines' height, or the dimensions when they are set. Anchor: middle.
class Label : public Node {
  public:
    // One laid-out line, in the label's space: x of its left end, y of its bottom.
    struct Line {
        std::string text;
        float width = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
    };

    // An empty label with fixed metrics.
    static Label* create();
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT,
                                   float maxLineWidth = 0.0f);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    // False when the font cannot be read (the label then uses fixed metrics).
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return _fntFile; }
    void setSystemFontName(const std::string& font) { _systemFont = font; }
    const std::string& getSystemFontName() const { return _systemFont; }
    // Switches to a system font of that size (fixed metrics).
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _systemFontSize; }

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // 0: no wrapping (lines break only at "\n").
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    // A fixed box: its width wraps the lines (unless a max line width is set) and the alignments
    // place them in it; a zero height takes the lines' height.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }

    // Tints the text on top of the node colour (colour and opacity multiply).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    const std::vector<Line>& getLines() const { return _lines; }
    // Every drawn character, in the label's space, as the lines place them.
    const std::vector<GlyphQuad>& getGlyphQuads() const { return _glyphs; }
    int getStringNumLines() const { return static_cast<int>(_lines.size()); }
    float getLineHeight() const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

  protected:
    Label();

    // Recomputes the lines and the content size.
    void updateContent();
    // Adds the glyph quads of one laid-out line.
    void placeGlyphs(const std::u32string& text, const Line& line);
    // Points per font unit: fixed metrics are points, bitmap fonts are art pixels.
    float fontScale() const;

    const BMFontConfiguration* _font;
    std::string _fntFile;
    std::string _systemFont;
    float _systemFontSize = 0.0f;
    std::string _text;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    float _maxLineWidth = 0.0f;
    Size _dimensions;
    Color4B _textColor = Color4B::WHITE;
    std::vector<Line> _lines;
    std::vector<GlyphQuad> _glyphs;
};

}  // namespace eng
