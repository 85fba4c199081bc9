#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "base/Log.h"
#include "resources/Base64.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"

using eng::FileUtils;
using eng::LogCapture;
using eng::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setWritablePath(tmp.path);
        UserDefault::destroyInstance();
        LogCapture::start();
    }
    void TearDown() override {
        LogCapture::stop();
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    // What a restarted application would see.
    UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }

    std::string filePath() const { return tmp.path + UserDefault::kFileName; }

    void writeFile(const std::string& text) {
        std::ofstream out(filePath(), std::ios::binary);
        out << text;
    }

    TempDir tmp;
};

}  // namespace

TEST_F(UserDefaultTest, EveryTypeSurvivesAFlushAndARestart) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setBoolForKey("hasLoginFB", true);
    ud->setBoolForKey("acceptTerm", false);
    ud->setIntegerForKey("firstRunRounds", -1);
    ud->setDoubleForKey("lastNum", 1234.5678);
    ud->setFloatForKey("volume", 0.25f);
    ud->setStringForKey("lang", "en");
    ud->setStringForKey("vantoUserName", "Nguyễn <Văn> & \"An\"");
    ud->setStringForKey("awkward", std::string("cr\r\nnul\0tab\t", 13));
    ud->setStringForKey("blank", "");
    ASSERT_TRUE(ud->flush());

    ud = reopen();
    EXPECT_TRUE(ud->getBoolForKey("hasLoginFB"));
    EXPECT_FALSE(ud->getBoolForKey("acceptTerm", true));
    EXPECT_EQ(ud->getIntegerForKey("firstRunRounds"), -1);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("lastNum", -1.0), 1234.5678);
    EXPECT_FLOAT_EQ(ud->getFloatForKey("volume"), 0.25f);
    EXPECT_EQ(ud->getStringForKey("lang", "vn"), "en");
    EXPECT_EQ(ud->getStringForKey("vantoUserName"), "Nguyễn <Văn> & \"An\"");
    EXPECT_EQ(ud->getStringForKey("awkward"), std::string("cr\r\nnul\0tab\t", 13));
    EXPECT_TRUE(ud->hasKey("blank"));
    EXPECT_EQ(ud->getStringForKey("blank", "default"), "");
}

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults) {
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->getBoolForKey("enableAudio", true));
    EXPECT_EQ(ud->getIntegerForKey("n", 7), 7);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("lastNum", -1.0), -1.0);
    EXPECT_EQ(ud->getStringForKey("lang", "vn"), "vn");
    EXPECT_EQ(ud->getDataForKey("uData", {9}), std::vector<unsigned char>{9});
    EXPECT_FALSE(ud->hasKey("lang"));
}

TEST_F(UserDefaultTest, BinaryValuesRoundTripEveryByte) {
    std::vector<unsigned char> record;
    for (int i = 0; i < 1000; ++i) record.push_back(static_cast<unsigned char>((i * 37) & 0xFF));
    const std::vector<std::vector<unsigned char>> values = {record, {}, {0}, {0xFF, 0x00}, {1, 2, 3}};
    UserDefault* ud = UserDefault::getInstance();
    for (size_t i = 0; i < values.size(); ++i) ud->setDataForKey(("data" + std::to_string(i)).c_str(), values[i]);
    ASSERT_TRUE(ud->flush());

    ud = reopen();
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ud->getDataForKey(("data" + std::to_string(i)).c_str(), {42}), values[i]);
    }
    // Binary values are kept as text in the file, not raw bytes.
    std::ifstream in(filePath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(eng::Base64::encode(record)), std::string::npos);
    for (unsigned char c : text) EXPECT_TRUE(c == '\n' || c >= 0x20) << "raw byte " << int(c) << " in the file";
}

TEST_F(UserDefaultTest, OnlyFlushWritesAndTheCounterShowsIt) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("lang", "en");
    EXPECT_EQ(ud->getFlushCount(), 0);
    EXPECT_EQ(reopen()->getStringForKey("lang", "vn"), "vn") << "an unflushed change reached the file";

    ud = UserDefault::getInstance();
    ud->setStringForKey("lang", "en");
    ud->flush();
    ud->flush();
    EXPECT_EQ(ud->getFlushCount(), 2);
    ud->deleteValueForKey("lang");
    ud->flush();
    EXPECT_FALSE(reopen()->hasKey("lang"));
}

// A crash between writing the temporary file and renaming it over the settings file.
TEST_F(UserDefaultTest, AFailedFlushNeverLeavesAHalfWrittenFile) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("lang", "en");
    ud->setIntegerForKey("rounds", 3);
    ASSERT_TRUE(ud->flush());

    FileUtils::getInstance()->setBeforeRenameHookForTest([](const std::string& temp) {
        // Cut the temporary file short, as a crash in the middle of the write would.
        std::ofstream(temp, std::ios::binary | std::ios::trunc) << "<userDefault><entry key=\"la";
        return false;
    });
    ud->setStringForKey("lang", "vn");
    ud->setIntegerForKey("rounds", 4);
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(LogCapture::contains("flush failed"));
    FileUtils::getInstance()->setBeforeRenameHookForTest(nullptr);

    ud = reopen();
    EXPECT_EQ(ud->getStringForKey("lang"), "en");
    EXPECT_EQ(ud->getIntegerForKey("rounds"), 3);
    EXPECT_FALSE(LogCapture::contains("unreadable")) << "the leftover temporary file was read";

    // The next flush works and replaces the leftover.
    ud->setStringForKey("lang", "vn");
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(reopen()->getStringForKey("lang"), "vn");
}

TEST_F(UserDefaultTest, AnUnreadableFileIsKeptAsideAndDefaultsApply) {
    struct Case {
        const char* label;
        const char* contents;
    };
    const Case cases[] = {
        {"garbage", "\x01\x02 this is not xml"},
        {"wrong root", "<settings><entry key=\"lang\" type=\"string\">en</entry></settings>"},
        {"unknown type", "<userDefault><entry key=\"lang\" type=\"colour\">en</entry></userDefault>"},
        {"bad data", "<userDefault><entry key=\"uData\" type=\"data\">!!</entry></userDefault>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(filePath() + ".bad");
        writeFile(c.contents);
        LogCapture::clear();
        UserDefault* ud = reopen();
        EXPECT_TRUE(LogCapture::contains("unreadable"));
        EXPECT_EQ(ud->getStringForKey("lang", "vn"), "vn");
        EXPECT_TRUE(ud->getBoolForKey("enableAudio", true));

        std::ifstream aside(filePath() + ".bad", std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, c.contents) << "the broken file was not kept aside";

        // Writing new settings does not touch the kept copy.
        ud->setStringForKey("lang", "en");
        ASSERT_TRUE(ud->flush());
        EXPECT_EQ(reopen()->getStringForKey("lang"), "en");
    }
}

TEST_F(UserDefaultTest, ASecondBrokenFileDoesNotOverwriteTheFirstCopy) {
    writeFile("first broken");
    reopen();
    writeFile("second broken");
    reopen();
    std::ifstream first(filePath() + ".bad"), second(filePath() + ".bad.1");
    std::string a((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    std::string b((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>());
    EXPECT_EQ(a, "first broken");
    EXPECT_EQ(b, "second broken");
}
