// Bitmap-font labels on real pixels: every character drawn from its place on the font's page,
// inside the label's box however it is aligned and wrapped, Vietnamese letters with stacked
// marks included, and a font that cannot be read still showing where the text is.
#include <utf8cpp/utf8.h>

#include <iterator>
#include <map>

#include "PixelFixture.h"
#include "base/Log.h"
#include "nodes/Label.h"

namespace eng::testing {
namespace {

// Works in code points because the font is keyed by them: ế as U+1EBF is three bytes of UTF-8 but
// one entry here. The checked utf8to32 throws on malformed text.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    utf8::utf8to32(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

// A font whose every character is a solid cell of its own colour on the page, so a pixel
// tells which character was drawn there. Characters with marks stand taller.
class LabelPixelTest : public PixelFixture {
  protected:
    void SetUp() override {
        PixelFixture::SetUp();
        // The characters the font knows. A word used with this font needs its letters in here, or
        // they have neither a cell nor a colour to compare with.
        std::u32string all = codePoints("ABTiến lêMậu bhTá lả");
        int n = 0;
        std::string chars;
        for (char32_t c : all) {
            // A repeated character keeps its first cell, and n stays the number of distinct
            // characters.
            if (cells.count(c)) continue;
            if (c == U' ') {  // a space advances and shows nothing
                chars +=
                    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n";
                // The empty entry marks the space as seen. It still takes a number, because n also
                // becomes the font's character count, so its slot on the page stays blank.
                cells[c] = Rect();
                ++n;
                continue;
            }
            // Slots are 8 by 16, sixteen to a row: number 2 sits at (16, 0), number 17 would sit
            // at (8, 16). The 128 by 32 page has room for 32 slots.
            int x = (n % 16) * 8, y = (n / 16) * 16;
            // In this text the characters beyond ASCII are the letters with marks.
            bool tall = c > 0x7F;
            // Neighbours differ by 9 in red and 7 in green, more than the tolerance of 6 the
            // letters are checked with, and blue alternates. Number 4 gets (76, 222, 200). Red
            // fits a byte up to number 23.
            colours[c] = Color4B(static_cast<uint8_t>(40 + n * 9), static_cast<uint8_t>(250 - n * 7),
                                 static_cast<uint8_t>(n % 2 ? 60 : 200), 255);
            // Narrower than its slot, so two clear columns part it from the next colour. With the
            // offsets written below, both heights end on the same line: 0 + 14 and 4 + 10.
            cells[c] = Rect(x, y, 6, tall ? 14 : 10);
            chars += "char id=" + std::to_string(c) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
                     " width=6 height=" + (tall ? "14" : "10") + " xoffset=1 yoffset=" + (tall ? "0" : "4") +
                     " xadvance=8 page=0 chnl=15\n";
            ++n;
        }
        writePng("glyphs.png", 128, 32, [&](int x, int y) {
            // Tests the middle of the pixel, so a cell's border never decides; pixels in no cell
            // stay transparent.
            for (const auto& kv : cells)
                if (kv.first != U' ' && kv.second.containsPoint(Vec2(x + 0.5f, y + 0.5f)))
                    return colours[kv.first];
            return Color4B(0, 0, 0, 0);
        });
        // The page size given here has to match the picture written above, and the count includes
        // the space.
        writeFile("test_vn.fnt",
                  "info face=\"Test\" size=16\ncommon lineHeight=16 base=12 scaleW=128 scaleH=32 pages=1\n"
                  "page id=0 file=\"glyphs.png\"\nchars count=" +
                      std::to_string(n) + "\n" + chars);
    }

    // Leaves the label in the scene and already drawn. The caller removes it before showing
    // another, as the check for stray pixels looks at the whole canvas.
    Label* show(const std::string& text, TextHAlignment alignment = TextHAlignment::LEFT,
                float maxWidth = 0) {
        Label* label = Label::createWithBMFont("test_vn.fnt", text, alignment, maxWidth);
        label->setPosition(Vec2(100, 75));
        label->setScale(2);
        scene->addChild(label);
        render();
        return label;
    }
    // Carries the label's own box through its scale, anchor and position, so it can be compared
    // with canvas pixels.
    Rect worldBox(Label* label) const {
        return label->getNodeToWorldTransform().applyToRect(Rect(Vec2::ZERO, label->getContentSize()));
    }
    // Every lit pixel of the canvas lies inside the rectangle (one pixel of slack).
    void expectNothingLitOutside(const Rect& box, const std::string& what) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Canvas rows count down from the top while the world's y counts up, so row 0 has
                // its middle at kH - 0.5.
                Vec2 p(x + 0.5f, kH - y - 0.5f);
                if (p.x > box.getMinX() - 1 && p.x < box.getMaxX() + 1 && p.y > box.getMinY() - 1 &&
                    p.y < box.getMaxY() + 1)
                    continue;
                // A failed ASSERT leaves this helper at the first stray pixel instead of reporting
                // them all; the calling test goes on.
                ASSERT_TRUE(near(canvas->getPixel(x, y), kBlack)) << what << ": lit at " << p.x << "," << p.y;
            }
    }

    // Both are filled in SetUp by code point. The space has an entry here but none in the colours.
    std::map<char32_t, Rect> cells;
    std::map<char32_t, Color4B> colours;
};

TEST_F(LabelPixelTest, EveryLetterOfAVietnameseWordIsDrawnFromItsOwnGlyph) {
    for (const char* word : {"Tiến lên", "Mậu binh", "Tá lả"}) {
        Label* label = show(word);
        snapshot(std::string("label_") + word);
        std::u32string letters;
        // Spaces make no quad, so they are dropped to keep letter i beside glyph i: "Tiến lên" has
        // 8 characters and 7 quads.
        for (char32_t c : codePoints(word))
            if (c != U' ') letters += c;
        const std::vector<GlyphQuad>& glyphs = label->getGlyphQuads();
        // Has to stop the test, since the loop below indexes the glyphs by the letters' count.
        ASSERT_EQ(glyphs.size(), letters.size()) << word;
        AffineTransform toWorld = label->getNodeToWorldTransform();
        for (size_t i = 0; i < letters.size(); ++i) {
            // The quad is in the label's own space. Its middle lies farthest from the edges, where
            // scaling could mix in the background.
            Vec2 middle = toWorld.apply(Vec2(glyphs[i].quad.getMidX(), glyphs[i].quad.getMidY()));
            Color4B got = at(middle.x, middle.y);
            EXPECT_TRUE(near(got, colours[letters[i]], 6))
                << word << " letter " << i << " (U+" << std::hex << static_cast<uint32_t>(letters[i]) << ")";
        }
        expectNothingLitOutside(worldBox(label), word);
        label->removeFromParent();
    }
}

TEST_F(LabelPixelTest, GlyphsStayInsideTheBoxHoweverTheLinesAreAlignedAndWrapped) {
    struct Case {
        TextHAlignment alignment;
        float maxWidth;
        int lines;
    } cases[] = {{TextHAlignment::LEFT, 0, 1},
                 {TextHAlignment::LEFT, 40, 3},
                 {TextHAlignment::CENTER, 40, 3},
                 {TextHAlignment::RIGHT, 40, 3}};
    for (const Case& c : cases) {
        // At 8 units a character, "Tá lả" takes 40 and just fits the narrow width, while "Mậu bh"
        // would need 48. That gives the three lines "Tá lả", "Mậu" and "bh".
        Label* label = show("Tá lả Mậu bh", c.alignment, c.maxWidth);
        std::string what = "alignment " + std::to_string(static_cast<int>(c.alignment)) + " width " +
                           std::to_string(c.maxWidth);
        EXPECT_EQ(label->getStringNumLines(), c.lines) << what;
        snapshot("label_wrap_" + std::to_string(static_cast<int>(c.alignment)) + "_" +
                 std::to_string(c.lines));
        expectNothingLitOutside(worldBox(label), what);
        // The first glyph of each line starts where its alignment puts the line.
        const Label::Line& second = label->getLines()[c.lines > 1 ? 1 : 0];
        bool found = false;
        for (const GlyphQuad& g : label->getGlyphQuads())
            if (g.quad.getMinY() >= second.y && g.quad.getMinY() < second.y + label->getLineHeight()) {
                // The 1 added is the xoffset the font gives its letters.
                EXPECT_NEAR(g.quad.getMinX(), second.x + 1, 0.01) << what;
                found = true;
                break;
            }
        // Without this the case would pass when no glyph lay on the line and nothing was compared.
        EXPECT_TRUE(found) << what;
        label->removeFromParent();
    }
}

TEST_F(LabelPixelTest, AFontThatCannotBeReadShowsBlocksWhereTheTextIs) {
    writeFile("broken.fnt", "this is not a font\n");
    // Two ways to fail: a file that does not exist and one whose content is no font.
    for (const char* font : {"missing.fnt", "broken.fnt"}) {
        LogCapture::start();
        Label* label = Label::createWithBMFont(font, "Tá lả");
        LogCapture::stop();
        // The log must name the font asked for.
        EXPECT_TRUE(LogCapture::contains(font)) << font;
        label->setPosition(Vec2(100, 75));
        label->setColor(Color3B(0, 255, 0));
        scene->addChild(label);
        render();
        snapshot(std::string("label_fallback_") + font);
        EXPECT_EQ(label->getGlyphQuads().size(), 4u) << font;  // the space shows nothing
        for (const GlyphQuad& g : label->getGlyphQuads()) {
            Vec2 middle = label->getNodeToWorldTransform().apply(Vec2(g.quad.getMidX(), g.quad.getMidY()));
            // With no page to draw from, the blocks take the label's colour.
            EXPECT_TRUE(near(at(middle.x, middle.y), Color4B(0, 255, 0, 255))) << font;
        }
        expectNothingLitOutside(worldBox(label), font);
        label->removeFromParent();
    }
}

TEST_F(LabelPixelTest, AFontOfSeveralPagesDrawsEachGlyphFromItsOwnPage) {
    // The same cell on both pages: red on the first, blue on the second. "B" and "C" live on the
    // second page; "D" names a page the font does not have and shows as a block in the text colour.
    writePng("page0.png", 16, 16, [](int x, int y) { return x < 8 && y < 12 ? kRed : Color4B(0, 0, 0, 0); });
    writePng("page1.png", 16, 16, [](int x, int y) { return x < 8 && y < 12 ? kBlue : Color4B(0, 0, 0, 0); });
    std::string fnt =
        "info face=\"Two\" size=12\ncommon lineHeight=12 base=12 scaleW=16 scaleH=16 pages=2\n"
        "page id=0 file=\"page0.png\"\npage id=1 file=\"page1.png\"\n";
    // Page 7 lies outside the two pages the font declares.
    const std::pair<char, int> glyphs[] = {{'A', 0}, {'B', 1}, {'C', 1}, {'D', 7}};
    // All four share one cell, so the colour drawn depends on the page alone.
    for (auto [c, page] : glyphs)
        fnt += "char id=" + std::to_string(int(c)) +
               " x=0 y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=10 page=" + std::to_string(page) +
               "\n";
    writeFile("two.fnt", fnt);
    Label* label = Label::createWithBMFont("two.fnt", "ABCD");
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(Vec2(20, 60));
    label->setScale(2);
    scene->addChild(label);
    render();
    snapshot("label_pages");
    ASSERT_EQ(label->getGlyphQuads().size(), 4u);
    // In the order of "ABCD". No colour is set on this label, so the block for D is expected in
    // white.
    const Color4B expected[] = {kRed, kBlue, kBlue, kWhite};
    for (size_t i = 0; i < 4; ++i) {
        const GlyphQuad& g = label->getGlyphQuads()[i];
        // At scale 2 from x = 20, the middle of A falls at 20 + 4 * 2 = 28 and that of B, one
        // advance of 10 further, at 48.
        Vec2 middle = label->getNodeToWorldTransform().apply(Vec2(g.quad.getMidX(), g.quad.getMidY()));
        EXPECT_TRUE(near(at(middle.x, middle.y), expected[i])) << "glyph " << i;
    }
}

}  // namespace
}  // namespace eng::testing
