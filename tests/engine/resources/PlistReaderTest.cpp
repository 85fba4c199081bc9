/*
 * Checks the path from plist XML to typed values, the configuration store built on it, and the
 * Base64 coding used for binary data. Bad input is handled at two levels: a faulty entry is
 * dropped and logged while its neighbours are kept, and an unreadable file gives an empty map.
 * Several tests clear the captured log before a step, so that a later match can come only from
 * that step.
 */
#include <gtest/gtest.h>

#include "ResourceTest.h"
#include "base/Log.h"
#include "resources/Base64.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "resources/PlistReader.h"

using eng::Configuration;
using eng::FileUtils;
using eng::LogCapture;
using eng::Value;
using eng::ValueMap;

namespace {

using PlistTest = ResourceTest;

}  // namespace

TEST_F(PlistTest, ReadsEveryValueKind) {
    ValueMap m = FileUtils::getInstance()->getValueMapFromFile("types.plist");
    EXPECT_EQ(m["text"].getType(), Value::Type::STRING);
    EXPECT_EQ(m["text"].asString(), "Xin chào & hello");
    EXPECT_EQ(m["empty"].getType(), Value::Type::STRING);
    EXPECT_EQ(m["count"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(m["count"].asInt(), -42);
    // 5000000000 is above 2147483647, the largest 32-bit int, so the value must be kept in a wider
    // form that also prints without an exponent.
    EXPECT_DOUBLE_EQ(m["big"].asDouble(), 5000000000.0) << "a number beyond int was cut";
    EXPECT_EQ(m["big"].asString(), "5000000000");
    EXPECT_EQ(m["ratio"].getType(), Value::Type::DOUBLE);
    EXPECT_DOUBLE_EQ(m["ratio"].asDouble(), 0.75);
    EXPECT_EQ(m["on"], Value(true));
    EXPECT_EQ(m["off"], Value(false));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(m["blob"].asString(), std::string("\x00\x01\x02\xff", 4));

    const eng::ValueVector& list = m["list"].asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asString(), "a");
    EXPECT_EQ(list[1].asInt(), 2);
    ASSERT_EQ(list[2].getType(), Value::Type::VECTOR);
    EXPECT_EQ(list[2].asValueVector()[0].asString(), "nested");
    EXPECT_EQ(m["lang"].asValueMap().at("accept").asString(), "Đồng ý");
}

TEST_F(PlistTest, BadEntriesAreSkippedWithALogLineAndTheRestIsRead) {
    ValueMap m = FileUtils::getInstance()->getValueMapFromFile("types.plist");
    // count() is used because operator[] would insert the missing key and hide the difference
    // between skipped and empty.
    EXPECT_EQ(m.count("badNumber"), 0u);
    EXPECT_EQ(m.count("badData"), 0u);
    EXPECT_EQ(m["afterBad"].asString(), "still read");
    EXPECT_TRUE(LogCapture::contains("integer expected"));
    EXPECT_TRUE(LogCapture::contains("base64 data expected"));
    EXPECT_TRUE(LogCapture::contains("types.plist"));
}

TEST_F(PlistTest, UnreadableFilesGiveAnEmptyMapAndNameTheFile) {
    const char* files[] = {"broken.plist", "notdict.plist", "missing.plist", "root_only.txt"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // Without this, a message from an earlier file could satisfy the check for the current
        // one.
        LogCapture::clear();
        EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile(file).empty());
        EXPECT_TRUE(LogCapture::contains(file));
    }
}

TEST_F(PlistTest, StructuralOddities) {
    struct Case {
        const char* label;
        const char* xml;
        size_t keys;
    };
    // The last field is the number of entries that survive. A key followed by another key is
    // dropped and the second one takes the value, so a, b, 1 leaves just b. A value without a key
    // is dropped too, and an element of unknown type takes its key with it. Spaces around a number
    // are ignored, but text without digits is no number.
    const Case cases[] = {
        {"bare dict root", "<dict><key>a</key><string>x</string></dict>", 1},
        {"key without value", "<plist><dict><key>a</key><key>b</key><integer>1</integer></dict></plist>", 1},
        {"trailing key", "<plist><dict><key>a</key><true/><key>b</key></dict></plist>", 1},
        {"value without key", "<plist><dict><string>x</string><key>b</key><real>1.5</real></dict></plist>",
         1},
        {"unknown element", "<plist><dict><key>a</key><colour>red</colour></dict></plist>", 0},
        {"numbers with spaces",
         "<dict><key>a</key><integer> 5\n</integer><key>b</key><real>\t1.5 </real></dict>", 2},
        {"number without digits", "<dict><key>a</key><integer> </integer><key>b</key><real>x</real></dict>",
         0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(eng::PlistReader::parseDictionary(c.xml, c.label).size(), c.keys);
    }
    // Builds 80 nested arrays to pass the reader's depth limit. The closing tags match, so the
    // depth and not broken XML is what gets reported.
    std::string deep;
    for (int i = 0; i < 80; ++i) deep += "<array>";
    for (int i = 0; i < 80; ++i) deep += "</array>";
    eng::PlistReader::parseDictionary("<dict><key>d</key>" + deep + "</dict>", "deep");
    EXPECT_TRUE(LogCapture::contains("nested too deeply"));
}

TEST_F(PlistTest, ConfigurationMergesFilesAndFallsBackToDefaults) {
    Configuration* config = Configuration::getInstance();
    ASSERT_TRUE(config->loadConfigFile("types.plist"));
    EXPECT_EQ(config->getValue("count").asInt(), -42);
    EXPECT_EQ(config->getValue("lang").asValueMap().at("accept").asString(), "Đồng ý");
    EXPECT_TRUE(config->getValue("nothing").isNull());
    // A missing key gives a null value that reads as an empty string, so callers who must tell the
    // two apart need isNull() or a default of their own.
    EXPECT_EQ(config->getValue("nothing").asString(), "");
    EXPECT_EQ(config->getValue("nothing", Value("fallback")).asString(), "fallback");

    LogCapture::clear();
    EXPECT_FALSE(config->loadConfigFile("broken.plist"));
    EXPECT_TRUE(LogCapture::contains("broken.plist"));
    // Loading merges into the existing values, and a file that fails to load must leave them
    // alone.
    EXPECT_EQ(config->getValue("count").asInt(), -42) << "a broken file wiped what was loaded";
    EXPECT_FALSE(config->supportsPVRTC());
}

TEST(Base64, RoundTripsAndRejectsBadText) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    // One, two and three input bytes cover both padding lengths and none. The last case needs its
    // explicit length for the leading zero: bytes 00 FF split into the 6-bit groups 0, 15 and 60,
    // which are A, P and 8, plus one "=".
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\0\xff", 2), "AP8="},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(eng::Base64::encode(bytes), c.text);
        std::vector<unsigned char> back;
        ASSERT_TRUE(eng::Base64::decode(c.text, &back));
        EXPECT_EQ(back, bytes);
    }
    std::vector<unsigned char> out;
    // The text is nine characters with the line break and eight without it, so the break must be
    // left out before the groups of four are counted.
    EXPECT_TRUE(eng::Base64::decode("Zm9v\nYmFy", &out)) << "line breaks are allowed";
    // In order: an incomplete group, a letter after padding, a single letter that holds only 6
    // bits and so no whole byte, a character outside the alphabet, and padding without data.
    for (const char* bad : {"Zm9", "Zg=a", "Z===", "Zm9v!", "===="}) {
        EXPECT_FALSE(eng::Base64::decode(bad, &out)) << bad;
    }
}
