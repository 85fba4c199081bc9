/*
 * Lays out text with a small bitmap font of known advances and kerning, so that the expected
 * widths can be added up by hand. Labels are built or changed, then their content size, lines and
 * draw record are compared with those sums. The tests go from raw font metrics through wrapping
 * and alignment to invalid text, fallback fonts and content scale. Log capture matters in the
 * fallback test, which clears it for each font in order to count the lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "nodes/BMFontConfiguration.h"
#include "nodes/Label.h"

namespace eng::testing {
namespace {

// test.fnt: line height 36; advances: space 10, A 24, B 26, W 34, i 8, U+1EA1 20; kerning A,B -4.
class LabelTest : public WidgetFixture {};

// Keeps just the text of each line, from top to bottom, so that a whole layout compares in one
// step.
std::vector<std::string> lineTexts(const Label* label) {
    std::vector<std::string> out;
    for (const Label::Line& line : label->getLines()) out.push_back(line.text);
    return out;
}

TEST_F(LabelTest, ReadsMetricsFromTheFontFile) {
    const BMFontConfiguration* font = BMFontConfiguration::get("test.fnt");
    ASSERT_FALSE(font->isFallback());
    EXPECT_EQ(font->getFace(), "Vanto Test");
    EXPECT_EQ(font->getLineHeight(), 36.0f);
    EXPECT_EQ(font->getBase(), 28.0f);
    EXPECT_EQ(font->getPageFile(), "test.png");
    // The six are the space, A, B, W, i and U+1EA1.
    EXPECT_EQ(font->getGlyphCount(), 6u);
    EXPECT_EQ(font->getAdvance(U'W'), 34.0f);
    EXPECT_EQ(font->getAdvance(U'\u1EA1'), 20.0f);
    EXPECT_EQ(font->getAdvance(U'z'), 0.0f);  // not in the font
    EXPECT_EQ(font->getKerning(U'A', U'B'), -4.0f);
    // Kerning belongs to an ordered pair: A before B closes up by 4, B before A has no entry and
    // gives 0.
    EXPECT_EQ(font->getKerning(U'B', U'A'), 0.0f);
    const BMFontGlyph* b = font->getGlyph(U'B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 24);
    EXPECT_EQ(b->width, 24);
    EXPECT_EQ(b->yOffset, 4);
}

TEST_F(LabelTest, ContentSizeComesFromTheMetrics) {
    Label* label = Label::createWithBMFont("test.fnt", "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(46, 36));  // 24 + 26 - 4 kerning
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

    label->setString("AB\nW i");
    EXPECT_EQ(lineTexts(label), (std::vector<std::string>{"AB", "W i"}));
    // The height is two lines of 36. "AB" is only 46 wide, so the second line sets the width.
    EXPECT_EQ(label->getContentSize(), Size(52, 72));  // the widest line: 34 + 10 + 8

    label->setString("");
    // An empty string has no lines rather than one empty line, so its box has no height either.
    EXPECT_EQ(label->getStringNumLines(), 0);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, WrapsOnSpacesWithinTheMaximumWidth) {
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // "AB" is 46 wide, "AB AB" 102.
    const Case cases[] = {
        {"AB AB AB", 0.0f, {"AB AB AB"}},
        {"AB AB AB", 102.0f, {"AB AB", "AB"}},  // exactly fits
        {"AB AB AB", 101.0f, {"AB", "AB", "AB"}},
        {"AB   AB", 60.0f, {"AB", "AB"}},    // the spaces at a break go
        {"  AB AB", 70.0f, {"  AB", "AB"}},  // leading spaces stay
        {"AB AB\nAB", 200.0f, {"AB AB", "AB"}},
        {"WWWW", 70.0f, {"WW", "WW"}},  // a word wider than a line is cut
        {"WWW AB", 50.0f, {"W", "W", "W", "AB"}},
        {"W", 5.0f, {"W"}},  // at least one character per line
    };
    // Worked widths: "AB AB" is 46 + 10 + 46 = 102, so a limit of 101 breaks it. Two Ws take 68
    // and fit in 70, a third would make 102. "  AB" is 20 + 46 = 66, still within 70. A maximum
    // width of 0 means no wrapping.
    for (const Case& c : cases) {
        Label* label = Label::createWithBMFont("test.fnt", c.text, TextHAlignment::LEFT, c.maxWidth);
        EXPECT_EQ(lineTexts(label), c.lines) << "\"" << c.text << "\" in " << c.maxWidth;
        // Lines of one character are left out, because a single W of 34 has to stay even when the
        // limit is 5. size() counts bytes, which equal characters in these ASCII cases.
        for (const Label::Line& line : label->getLines())
            if (c.maxWidth > 0 && line.text.size() > 1) {
                EXPECT_LE(line.width, c.maxWidth) << line.text;
            }
    }
}

TEST_F(LabelTest, AlignsLinesInsideTheBox) {
    Label* label = Label::createWithBMFont("test.fnt", "AB AB AB", TextHAlignment::CENTER, 102.0f);
    // An assertion that ends the test, as the checks below index the second line.
    ASSERT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(label->getContentSize(), Size(102, 72));
    EXPECT_EQ(label->getLines()[0].x, 0.0f);
    EXPECT_EQ(label->getLines()[1].x, 28.0f);  // (102 - 46) / 2
    // y runs upwards from the bottom of the box, so the first line has the larger value and the
    // last one sits at 0.
    EXPECT_EQ(label->getLines()[0].y, 36.0f);
    EXPECT_EQ(label->getLines()[1].y, 0.0f);

    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    // Right-aligned, the second line starts at 102 - 46.
    EXPECT_EQ(label->getLines()[1].x, 56.0f);

    // A fixed box: the text sits in its vertical middle or at its bottom.
    label->setDimensions(300.0f, 200.0f);
    // The text block is 72 high in a box of 200, which leaves (200 - 72) / 2 = 64 below it and
    // puts its top at 136.
    label->setVerticalAlignment(TextVAlignment::CENTER);
    EXPECT_EQ(label->getContentSize(), Size(300, 200));
    EXPECT_EQ(label->getLines()[0].y, 100.0f);  // top 136, minus one line
    label->setVerticalAlignment(TextVAlignment::BOTTOM);
    EXPECT_EQ(label->getLines()[1].y, 0.0f);
}

TEST_F(LabelTest, MeasuresUtf8AndReplacesInvalidBytes) {
    Label* label = Label::createWithBMFont("test.fnt", "A\xE1\xBA\xA1");  // "A" + U+1EA1
    // The three bytes of U+1EA1 count as one character: 24 + 20.
    EXPECT_EQ(label->getContentSize().width, 44.0f);
    EXPECT_EQ(label->getLines()[0].text, "A\xE1\xBA\xA1");

    // The byte 0xFF cannot occur in valid UTF-8. The literal is in two pieces because B is a hex
    // digit and would otherwise be read as part of the escape.
    label->setString(
        "A\xFF"
        "B");
    ASSERT_EQ(label->getStringNumLines(), 1);
    EXPECT_EQ(label->getLines()[0].text,
              "A\xEF\xBF\xBD"
              "B");                                   // U+FFFD, not in the font
    EXPECT_EQ(label->getContentSize().width, 50.0f);  // no kerning across it
}

TEST_F(LabelTest, BrokenOrMissingFontsFallBackToFixedMetricsWithOneLogLine) {
    struct Case {
        const char* file;
        const char* logged;
    };
    const Case cases[] = {{"broken.fnt", "bitmap font broken.fnt is broken (line 3: bad char entry)"},
                          {"absent.fnt", "bitmap font absent.fnt not found"}};
    for (const Case& c : cases) {
        // Emptied for each font, so that the count below covers just the two labels made from this
        // one.
        LogCapture::clear();
        Label* label = Label::createWithBMFont(c.file, "AB");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(LogCapture::contains(c.logged)) << c.file;
        // Fixed metrics: line height 40, every code point 20 wide.
        EXPECT_EQ(label->getContentSize(), Size(40, 40)) << c.file;
        Label::createWithBMFont(c.file, "again");
        EXPECT_EQ(LogCapture::lines().size(), 1u) << "reported once: " << c.file;
    }
    Label* label = Label::create();
    // A font that falls back reports false to the caller, though the label stays usable.
    EXPECT_FALSE(label->setBMFontFilePath("broken.fnt"));
    EXPECT_TRUE(label->setBMFontFilePath("test.fnt"));
}

TEST_F(LabelTest, FontPixelsBecomePointsByTheContentScale) {
    director->setContentScaleFactor(2.0f);
    Label* label = Label::createWithBMFont("test.fnt", "AB", TextHAlignment::LEFT, 30.0f);
    // 46 x 36 font pixels at a scale of 2 are 23 x 18 points. Had the wrapping compared pixels, 46
    // would not have fitted in 30.
    EXPECT_EQ(label->getContentSize(), Size(23, 18));
    EXPECT_EQ(label->getStringNumLines(), 1);  // 23 points fit in 30
    Label* fixed = Label::createWithSystemFont("AB", "Calibri", 72.0f);
    EXPECT_EQ(fixed->getContentSize(), Size(72, 72));  // fixed metrics are points already
}

// A wrapped label, scaled, at every content scale and alignment: its box in the parent is its
// glyphs' box, never the line width it wraps at.
TEST_F(LabelTest, TheBoxOfAWrappedScaledLabelIsTheBoxOfItsGlyphs) {
    for (float contentScale : {0.5f, 1.0f, 2.0f}) {
        for (TextHAlignment alignment :
             {TextHAlignment::LEFT, TextHAlignment::CENTER, TextHAlignment::RIGHT}) {
            SCOPED_TRACE(contentScale);
            SCOPED_TRACE(static_cast<int>(alignment));
            // Each round starts from an empty font cache, so no configuration is carried over from
            // the round before.
            BMFontConfiguration::purgeCache();
            director->setContentScaleFactor(contentScale);
            Label* label = Label::createWithBMFont("test.fnt", "AB W AB i AB W AB i AB W AB i AB W AB i",
                                                   alignment, 300.0f);
            label->setScale(0.7f);
            label->setPosition(Vec2(500, 100));
            // Both start far outside any line, so the first line replaces them.
            float left = 1e9f, right = -1e9f;
            for (const Label::Line& line : label->getLines()) {
                left = std::min(left, line.x);
                right = std::max(right, line.x + line.width);
            }
            const Rect box = label->getBoundingBox();
            EXPECT_FLOAT_EQ((right - left) * 0.7f, box.size.width);
            EXPECT_LE(box.size.width, 300.0f * 0.7f);
            EXPECT_GT(label->getStringNumLines(), 1) << "wrapped";
            // The anchor is at 0.5 and the scale is 0.7, so the left edge lies 0.35 content widths
            // left of 500. A content width of 200 would put it at 430.
            EXPECT_FLOAT_EQ(500.0f - label->getContentSize().width * 0.35f, box.origin.x);
        }
    }
}

TEST_F(LabelTest, DrawsOneTextRecordTintedByTheTextColour) {
    Label* label = Label::createWithBMFont("test.fnt", "AB");
    label->setName("caption");
    label->setColor(Color3B(255, 0, 255));
    label->setTextColor(Color4B(255, 255, 0, 128));
    show(label);
    const RecordedDraw* draw = recorder().findByName("caption");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->record.kind, DrawKind::Text);
    EXPECT_EQ(draw->record.text, "AB");
    // The page beside the font file, for a backend to load.
    EXPECT_EQ(draw->record.textureName.substr(draw->record.textureName.size() - 9), "/test.png");
    // The node colour and the text colour multiply per channel: red 255 with 255 stays 255, green
    // 0 with 255 and blue 255 with 0 both give 0.
    EXPECT_EQ(draw->record.color, Color3B(255, 0, 0));
    EXPECT_EQ(draw->record.opacity, 128);
}

}  // namespace
}  // namespace eng::testing
