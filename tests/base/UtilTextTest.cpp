/*
 * Checks the text helpers: short and grouped numbers, lookup of localized texts, string editing,
 * and the cutting of names at whole characters. Lookups go through the Configuration dictionaries,
 * with the language read from the "lang" entry of UserDefault, so tests switch language by writing
 * that entry between calls. One test scans the client's sources for the text keys they name and
 * looks each up in both dictionaries. The last one merges files written to a temporary directory
 * and checks that shared texts win over a game's own.
 */
#include <dirent.h>
#include <utf8.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "BaseTestEnv.h"

class TextTest : public BaseTest {};

TEST_F(TextTest, MoneyInShortForm) {
    loadTexts();
    eng::UserDefault::getInstance()->setStringForKey("lang", "en");
    // Digits are cut, never rounded. One decimal appears only when there is a remainder and fewer
    // than three digits stand before it: 1000 gives "1K", 1050 gives "1,0K", and 150500 gives
    // "150K". A negative amount keeps its sign and is shortened like a positive one.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},         {999, "999"},      {1000, "1K"},       {1050, "1,0K"},         {15500, "15,5K"},
        {150500, "150K"}, {1234567, "1,2M"}, {2000000000, "2B"}, {123456789000, "123B"}, {-1500, "-1,5K"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(util_moneyShorten(amount), text) << amount;
    eng::UserDefault::getInstance()->setStringForKey("lang", "vn");
    // The suffix depends on the language: a million is "M" in English and "Tr" in Vietnamese.
    EXPECT_EQ(util_moneyShorten(1234567), "1,2Tr");
}

TEST_F(TextTest, DigitGrouping) {
    // The argument is unsigned, and the last case is the largest 64-bit value. 100 and 100000 make
    // sure that no separator is put in front of a full leading group.
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0"},
        {100, "100"},
        {1000, "1.000"},
        {100000, "100.000"},
        {1234567, "1.234.567"},
        {18446744073709551615ull, "18.446.744.073.709.551.615"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(util_numberWithCommas(amount), text);
}

TEST_F(TextTest, LookupPrefersTheLanguageThenSharedThenTheDefault) {
    // "title" is in all three dictionaries, "host" only in the shared one and "onlyEnglish" only
    // in the English one, so each lookup shows which dictionary answered.
    eng::ValueMap vn, en, shared;
    vn["title"] = eng::Value("Tiêu đề");
    en["title"] = eng::Value("Title");
    en["onlyEnglish"] = eng::Value("English");
    shared["title"] = eng::Value("shared");
    shared["host"] = eng::Value("h");
    eng::Configuration* config = eng::Configuration::getInstance();
    config->setValue("localize_vn", eng::Value(vn));
    config->setValue("localize_en", eng::Value(en));
    config->setValue("sharedconfig", eng::Value(shared));

    EXPECT_EQ(util_getConfig("title").asString(), "Tiêu đề") << "\"vn\" is the default language";
    EXPECT_EQ(util_getConfig("host").asString(), "h");
    eng::UserDefault::getInstance()->setStringForKey("lang", "en");
    EXPECT_EQ(util_getConfig("title").asString(), "Title") << "a change of language takes effect at once";
    // A language without a dictionary falls to the shared one, never to another language.
    eng::UserDefault::getInstance()->setStringForKey("lang", "fr");
    EXPECT_EQ(util_getConfig("title").asString(), "shared");
    // The second argument is returned when neither the current language nor the shared dictionary
    // has the key.
    EXPECT_EQ(util_getConfig("onlyEnglish", eng::Value("fallback")).asString(), "fallback");
}

TEST_F(TextTest, AMissingKeyShowsTheKeyAndIsLoggedOnce) {
    loadTexts();
    EXPECT_EQ(util_getText("noSuchKey"), "noSuchKey");
    EXPECT_EQ(util_getText("noSuchKey"), "noSuchKey");
    // For a missing key util_getConfig gives a null value where util_getText gives the key itself.
    // All three lookups of the same key together leave a single log line.
    EXPECT_TRUE(util_getConfig("noSuchKey").isNull());
    int lines = 0;
    for (const std::string& line : eng::LogCapture::lines())
        lines += line.find("noSuchKey") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(util_getText("notice"), "Thông báo");
}

TEST(TextHelpers, ReplaceTrimNumbersAndNames) {
    std::string text = "no placeholder";
    // The return value tells whether anything was replaced, and without a match the text stays as
    // it was.
    EXPECT_FALSE(util_replace(text, "@e", "1"));
    EXPECT_EQ(text, "no placeholder");
    EXPECT_FALSE(util_replace(text, "", "x")) << "an empty pattern must not loop";
    text = "a@eb@e";
    // The search has to go on behind the inserted text. Starting again at the same place would
    // find the pattern inside the replacement forever.
    EXPECT_TRUE(util_replace(text, "@e", "@e@e"));
    EXPECT_EQ(text, "a@e@eb@e@e") << "a replacement holding the pattern still ends";

    text = "  a \t b  ";
    // With false the ends are trimmed and the inner run of space, tab and space shrinks to one
    // space. With true all white space goes.
    util_trimSpace(text, false);
    EXPECT_EQ(text, "a b");
    text = "  a \t b  ";
    util_trimSpace(text, true);
    EXPECT_EQ(text, "ab");

    // Leading spaces are skipped and reading stops at the first character that is no digit. Text
    // without a number gives 0, and a number too large for 64 bits stops at INT64_MAX instead of
    // wrapping.
    EXPECT_EQ(util_string2Int64("  42abc"), 42);
    EXPECT_EQ(util_string2Int64("abc"), 0);
    EXPECT_EQ(util_string2Int64("-7"), -7);
    EXPECT_EQ(util_string2Int64("99999999999999999999"), INT64_MAX);

    // The name is cut at its last dot, so earlier dots and a ".png" in the middle stay. A name
    // without a dot gives an empty string, not the name.
    EXPECT_EQ(util_getFileNameWithoutExt("base.plist"), "base");
    EXPECT_EQ(util_getFileNameWithoutExt("a.b.png"), "a.b");
    EXPECT_EQ(util_getFileNameWithoutExt("a.png_old.png"), "a.png_old");
    EXPECT_EQ(util_getFileNameWithoutExt("noext"), "");

    text = "mixed Case đ";
    util_toUpper(text);
    // Only ASCII letters are raised. The bytes of "đ" pass through unchanged, which keeps the text
    // valid UTF-8.
    EXPECT_EQ(text, "MIXED CASE đ");
}

TEST(TextHelpers, NamesAreCutAtWholeCharacters) {
    EXPECT_EQ(util_shortenNameString("123456789", 10, true), "123456789");
    // The limit itself is already too long: ten characters with limit 10 are cut to limit - 2 = 8,
    // and the dots are added on top only if asked for. With limit 3 a single character is left.
    EXPECT_EQ(util_shortenNameString("1234567890", 10, true), "12345678...");
    EXPECT_EQ(util_shortenNameString("1234567890", 10, false), "12345678");
    // Vietnamese letters are several bytes each; none is ever split.
    EXPECT_EQ(util_shortenNameString("Nguyễn Văn Đức", 10, true), "Nguyễn V...");
    EXPECT_EQ(util_shortenNameString("ĐĐĐ", 3, true), "Đ...");
    // A damaged name is counted byte by byte and still comes out whole at the valid characters.
    const std::string damaged = std::string("ab\xff\xfe") + "ễcdefgh";
    const std::string cut = util_shortenNameString(damaged, 6, false);
    // With limit 6 four units are kept, here the bytes a, b, ff and fe, so the cut falls just
    // before the multi-byte letter.
    EXPECT_EQ(cut, "ab\xff\xfe");
    // This variant returns an array that belongs to the caller and has to be released with
    // delete[].
    char* buffer = util_shortenName("Trần Thị Thu Hà", 10, true);
    EXPECT_STREQ(buffer, "Trần Thị...");
    EXPECT_TRUE(utf8::is_valid(buffer, buffer + std::strlen(buffer)));
    delete[] buffer;
}

namespace {

// Walks the directory tree and appends to files. A directory that cannot be opened adds nothing
// and reports nothing, so the caller has to check that the list is not empty.
void collectSources(const std::string& dir, std::vector<std::string>* files) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // Following these two entries would make the recursion run in circles.
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        if (e->d_type == DT_DIR) {
            collectSources(path, files);
        } else if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".cpp") == 0 ||
                                       name.compare(name.size() - 2, 2, ".h") == 0)) {
            files->push_back(path);
        }
    }
    closedir(d);
}

}  // namespace

// Every text key the client's sources name has a text in both languages.
TEST_F(TextTest, EveryKeyTheCodeNamesIsInBothLanguages) {
    loadTexts();
    std::vector<std::string> files;
    collectSources(VANTO_CLASSES, &files);
    ASSERT_FALSE(files.empty());
    std::set<std::string> keys;
    for (const std::string& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        // util_getConfig("key", util_getText("key" and the client's own text("key" wrappers
        for (const std::string call : {"util_getConfig(\"", "util_getText(\"", " text(\"", "(text(\""}) {
            for (size_t at = source.find(call); at != std::string::npos; at = source.find(call, at + 1)) {
                const size_t start = at + call.size();
                const size_t end = source.find('"', start);
                // Empty literals are left out, and so is a quote that is never closed.
                if (end != std::string::npos && end > start) keys.insert(source.substr(start, end - start));
            }
        }
    }
    // If the patterns stopped matching, the loops below would check almost nothing and still pass,
    // so a minimum number of keys is required.
    EXPECT_GE(keys.size(), 8u) << "the key search found too little to be working";
    // Keys the code forms at run time: the failure codes that have a message, and the game names.
    for (int code : {-2, -3, -4, -6, -7, -8, -9, -10, -11, -13, -14, -15, -16, -17}) {
        // The minus sign is part of the key, as in "error-2".
        keys.insert("error" + std::to_string(code));
    }
    for (int game = 0; game < 8; ++game) keys.insert("curServerId" + std::to_string(game));
    for (const char* lang : {"localize_vn", "localize_en"}) {
        const eng::ValueMap& dict = eng::Configuration::getInstance()->getValue(lang).asValueMap();
        for (const std::string& key : keys) {
            auto found = dict.find(key);
            EXPECT_TRUE(found != dict.end()) << "\"" << key << "\" has no text in " << lang;
            // Entries of another type, such as lists, only need to exist. Strings must also be
            // non-empty and valid UTF-8.
            if (found != dict.end() && found->second.getType() == eng::Value::Type::STRING) {
                const std::string s = found->second.asString();
                EXPECT_FALSE(s.empty()) << key << " in " << lang;
                EXPECT_TRUE(utf8::is_valid(s.begin(), s.end())) << key << " in " << lang;
            }
        }
    }
    // The placeholders the code fills in are there in both languages.
    for (const char* lang : {"vn", "en"}) {
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        // If a translation lost its placeholder, the replacement would find nothing and the value
        // would silently be missing from the message.
        EXPECT_NE(util_getText("errInternet").find("@e"), std::string::npos) << lang;
        EXPECT_NE(util_getText("billingError").find("@code"), std::string::npos) << lang;
        EXPECT_FALSE(util_getConfig("notif_comeback_desc").asValueVector().empty()) << lang;
    }
}

TEST_F(TextTest, AGamesTextsAreMergedIntoTheSharedDictionariesAndNeverOverrideThem) {
    loadTexts();
    // Taken before the merge, since the check needs the text as it was without the game's file.
    const std::string shared = util_getText("accept");
    const std::string file = dir.path + "gameTexts.plist";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // util_mergeTexts reads it. "accept" collides with a shared key, "gameOnlyKey" is new.
    std::ofstream(file)
        << "<plist><dict>"
           "<key>localize_vn</key><dict><key>accept</key><string>khác</string>"
           "<key>gameOnlyKey</key><string>Chỉ của bàn</string></dict>"
           "<key>localize_en</key><dict><key>gameOnlyKey</key><string>Table's own</string></dict>"
           "</dict></plist>";
    ASSERT_TRUE(util_mergeTexts(file));
    EXPECT_EQ(util_getText("gameOnlyKey"), "Chỉ của bàn");
    EXPECT_EQ(util_getText("accept"), shared) << "a game's file must not change a shared text";
    EXPECT_TRUE(eng::LogCapture::contains("key \"accept\" of localize_vn is already loaded"));
    eng::UserDefault::getInstance()->setStringForKey("lang", "en");
    EXPECT_EQ(util_getText("gameOnlyKey"), "Table's own");
    EXPECT_FALSE(util_getText("accept").empty());

    EXPECT_FALSE(util_mergeTexts(dir.path + "noSuchFile.plist"));
    EXPECT_TRUE(eng::LogCapture::contains("noSuchFile.plist is missing"));
    // The text breaks off inside the first key. This is reported differently from a missing file,
    // though both return false.
    std::ofstream(dir.path + "broken.plist") << "<plist><dict><key>localize_vn";
    EXPECT_FALSE(util_mergeTexts(dir.path + "broken.plist"));
    EXPECT_TRUE(eng::LogCapture::contains("broken.plist holds nothing that parses"));
}
