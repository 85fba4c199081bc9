#include <gtest/gtest.h>
#include <utf8cpp/utf8.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include "AssetFixture.h"
#include "nodes/Label.h"
#include "resources/Image.h"

namespace eng::testing {
namespace {

// Every precomposed Vietnamese letter: the twelve vowels bare and with each of the five tones, and d
// with a stroke, in both cases.
const char* const kVietnamese =
    "aàảãáạăằẳẵắặâầẩẫấậeèẻẽéẹêềểễếệiìỉĩíịoòỏõóọôồổỗốộơờởỡớợuùủũúụưừửữứựyỳỷỹýỵđ"
    "AÀẢÃÁẠĂẰẲẴẮẶÂẦẨẪẤẬEÈẺẼÉẸÊỀỂỄẾỆIÌỈĨÍỊOÒỎÕÓỌÔỒỔỖỐỘƠỜỞỠỚỢUÙỦŨÚỤƯỪỬỮỨỰYỲỶỸÝỴĐ";
// What English and Vietnamese texts of the client are made of besides letters.
const char* const kCommon =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "₫€–—‘’“”…•×°";

std::u32string codePoints(const std::string& utf8) {
    std::u32string out;
    utf8::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(out));
    return out;
}

class FontTest : public AssetFixture {};

TEST_F(FontTest, EveryFontLoadsAndCoversVietnameseAndCommonTextAtEveryDensity) {
    const AssetManifest& m = AssetManifest::get();
    ASSERT_FALSE(m.fonts.empty());
    const std::u32string letters = codePoints(kVietnamese);
    ASSERT_EQ(letters.size(), 146u);  // 12 vowels x 6 forms x 2 cases, and đ Đ
    const std::u32string common = codePoints(kCommon);
    for (const auto& [folder, scale] : m.densities) {
        useDensity(folder, scale);
        for (const std::string& font : m.fonts) {
            SCOPED_TRACE(folder + "/" + font);
            const BMFontConfiguration* config = BMFontConfiguration::get(font);
            ASSERT_FALSE(config->isFallback());
            std::vector<unsigned char> page = FileUtils::getInstance()->getDataFromFile(
                FileUtils::getInstance()->fullPathForFilename(config->getPageFile()));
            Image::Format format;
            int pageW = 0, pageH = 0;
            ASSERT_TRUE(Image::readPictureSize(page.data(), page.size(), &format, &pageW, &pageH));
            for (const std::u32string* set : {&letters, &common}) {
                for (char32_t c : *set) {
                    const BMFontGlyph* g = config->getGlyph(c);
                    ASSERT_NE(g, nullptr) << "U+" << std::hex << static_cast<unsigned>(c);
                    EXPECT_GT(config->getAdvance(c), 0.0f) << "U+" << std::hex << static_cast<unsigned>(c);
                    EXPECT_LE(g->x + g->width, pageW);
                    EXPECT_LE(g->y + g->height, pageH);
                    if (c != U' ') {
                        EXPECT_GT(g->width * g->height, 0) << "U+" << std::hex << static_cast<unsigned>(c);
                    }
                }
            }
        }
    }
}

TEST_F(FontTest, EveryCharacterOfTheLocalisedTextsHasAGlyph) {
    if (!FileUtils::getInstance()->isFileExist(VANTO_LOCALIZATION))
        GTEST_SKIP() << "no localization.plist yet";
    std::string text = FileUtils::getInstance()->getStringFromFile(VANTO_LOCALIZATION);
    // Each game's own texts too.
    for (const auto& entry : std::filesystem::directory_iterator(VANTO_TEXTS_DIR)) {
        if (entry.path().extension() == ".plist")
            text += FileUtils::getInstance()->getStringFromFile(entry.path().string());
    }
    std::set<char32_t> used;
    for (char32_t c : codePoints(text)) {
        if (c >= U' ') used.insert(c);
    }
    useDensity("@4x", 1.0f);
    for (const std::string& font : AssetManifest::get().fonts) {
        const BMFontConfiguration* config = BMFontConfiguration::get(font);
        ASSERT_FALSE(config->isFallback()) << font;
        for (char32_t c : used)
            EXPECT_NE(config->getGlyph(c), nullptr) << font << " U+" << std::hex << unsigned(c);
    }
}

TEST_F(FontTest, ATextMeasuresTheSameInPointsAtEveryDensity) {
    // Each density's font is drawn at its own pixel size; in points a label keeps its size, and a
    // missing font still gets the fixed metrics.
    const std::string text = "Tiến lên miền Nam: 1.250.000₫";
    std::map<std::string, float> first;
    for (const auto& [folder, scale] : AssetManifest::get().densities) {
        useDensity(folder, scale);
        for (const std::string& font : AssetManifest::get().fonts) {
            Label* label = Label::createWithBMFont(font, text);
            const Size size = label->getContentSize();
            auto [it, fresh] = first.emplace(font, size.width);
            EXPECT_GT(size.width, 0.0f) << folder << "/" << font;
            // Hinting at small pixel sizes moves advances a little; a wrong size would be 2x off.
            if (!fresh) {
                EXPECT_NEAR(size.width / it->second, 1.0f, 0.12f) << folder << "/" << font;
            }
        }
        Label* missing = Label::createWithBMFont("noSuchFont.fnt", text);
        EXPECT_EQ(missing->getLineHeight(), BMFontConfiguration::kFallbackLineHeight) << folder;
    }
}

}  // namespace
}  // namespace eng::testing
