// Packaged JSON: parsed without recursion, refused whole when nested deeper or larger than the
// limits, syntax errors placed by line and column; files over the size limit are never read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempDir.h"
#include "resources/JsonFile.h"

using eng::JsonFile;

namespace {

// Writes all the openers and then all the closers. An empty closer gives text that stops at its
// deepest point.
std::string nested(int depth, const char* open, const char* close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonFileTest, DepthSizeAndSyntaxAreChecked) {
    const int limit = JsonFile::kMaxDepth;
    // Each "[" is one character wide, so the first bracket beyond the limit stands at column limit
    // + 1.
    const std::string tooDeep = "line 1, column " + std::to_string(limit + 1) + ": nesting deeper than " +
                                std::to_string(limit) + " levels";
    std::string atSizeLimit = "[]";
    // Padding with spaces reaches the exact byte limit while the text remains valid JSON, so size
    // alone decides between this case and the one a byte longer.
    atSizeLimit.resize(JsonFile::kMaxBytes, ' ');
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // empty: parses
    };
    const Case cases[] = {
        {"sound", R"({"a": [1, "x", {"b": true}]})", ""},
        {"at the depth limit", nested(limit, "[", "]"), ""},
        {"one level too deep", nested(limit + 1, "[", "]"), tooDeep},
        // Deep enough to exhaust the stack of a recursive parser.
        {"200,000 arrays deep", nested(200000, "[", "]"), tooDeep},
        {"200,000 objects deep, cut short", nested(200000, "{\"\":", ""),
         "line 1, column " + std::to_string(4 * limit + 1) + ": nesting deeper than " +
             std::to_string(limit) + " levels"},
        {"at the size limit", atSizeLimit, ""},
        {"one byte over the size limit", atSizeLimit + " ",
         std::to_string(JsonFile::kMaxBytes + 1) + " bytes, more than the " +
             std::to_string(JsonFile::kMaxBytes) + " allowed"},
        {"bad value", "{\"a\": 1,\n  \"b\": }", "line 2, column 8: Invalid value."},
        {"cut short", R"({"a": [1, 2)", "line 1, column 12: Missing a comma or ']' after an array element."},
        {"empty", "", "line 1, column 1: The document is empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rapidjson::Document doc;
        std::string error;
        // The result and the message must agree: true goes with an empty error and false with a
        // filled one.
        EXPECT_EQ(JsonFile::parse(c.text, &doc, &error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

TEST(JsonFileTest, ReadsAFileAndRefusesOneOverTheLimitUnread) {
    TempDir dir;
    std::ofstream(dir.path + "names.json") << R"({"userAvt": ["a.png"]})";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before it is read.
    std::ofstream(dir.path + "huge.json") << std::string(JsonFile::kMaxBytes + 1, ' ');

    rapidjson::Document doc;
    std::string error;
    ASSERT_TRUE(JsonFile::read(dir.path + "names.json", &doc, &error)) << error;
    EXPECT_STREQ(doc["userAvt"][0].GetString(), "a.png");

    std::string text = "untouched";
    EXPECT_FALSE(JsonFile::readText(dir.path + "huge.json", &text, &error));
    EXPECT_EQ(error, std::to_string(JsonFile::kMaxBytes + 1) + " bytes, more than the " +
                         std::to_string(JsonFile::kMaxBytes) + " allowed");
    // A refused read leaves the caller's string as it was, so only the return value tells success
    // from failure.
    EXPECT_EQ(text, "untouched");

    EXPECT_FALSE(JsonFile::read(dir.path + "nowhere.json", &doc, &error));
    EXPECT_EQ(error, "file not found");
}

}  // namespace
