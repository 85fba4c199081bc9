/*
 * Checks that the settings store brings back its values after a restart and keeps its file whole
 * when something goes wrong. Set calls change only the instance in memory; flush writes a
 * temporary file and renames it over the settings file, and a new instance reads that file back. A
 * restart is played by destroying the instance and fetching another, which makes every older
 * pointer to the store invalid. Damaged files are copied aside and read as far as possible, while
 * a file that cannot be read at all is left alone and blocks flushing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ResetAll.h"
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
    // The writable path is set before the old instance is dropped, so the next getInstance call
    // starts from the temporary folder and not from settings of an earlier test.
    void SetUp() override {
        FileUtils::getInstance()->setWritablePath(tmp.path);
        UserDefault::destroyInstance();
        LogCapture::start();
    }
    void TearDown() override { testsupport::resetAll(); }

    // What a restarted application would see.
    UserDefault* reopen() {
        // Nothing is flushed on the way, so changes not yet written are lost, as the flush test
        // below relies on.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }

    // The parts are joined directly, so the folder path has to end with a separator.
    std::string filePath() const { return tmp.path + UserDefault::kFileName; }

    void writeFile(const std::string& text) {
        // Binary mode keeps the bytes as given, and opening truncates whatever the file held.
        std::ofstream out(filePath(), std::ios::binary);
        out << text;
    }

    // Destroyed with the fixture, after TearDown has run, so the folder is still there while the
    // engine is reset.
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
    // The length is given because the text holds a nul, where a plain C string would end after 7
    // characters. The 12 characters written out and the literal's own terminator make 13, so the
    // value also ends in a nul.
    ud->setStringForKey("awkward", std::string("cr\r\nnul\0tab\t", 13));
    ud->setStringForKey("blank", "");
    ASSERT_TRUE(ud->flush());

    ud = reopen();
    EXPECT_TRUE(ud->getBoolForKey("hasLoginFB"));
    // The default is the opposite of the stored value; a lost entry would come back as true and
    // fail here.
    EXPECT_FALSE(ud->getBoolForKey("acceptTerm", true));
    EXPECT_EQ(ud->getIntegerForKey("firstRunRounds"), -1);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("lastNum", -1.0), 1234.5678);
    EXPECT_FLOAT_EQ(ud->getFloatForKey("volume"), 0.25f);
    EXPECT_EQ(ud->getStringForKey("lang", "vn"), "en");
    EXPECT_EQ(ud->getStringForKey("vantoUserName"), "Nguyễn <Văn> & \"An\"");
    EXPECT_EQ(ud->getStringForKey("awkward"), std::string("cr\r\nnul\0tab\t", 13));
    // An empty string is a stored value, not a missing one, so the default below must not be used.
    EXPECT_TRUE(ud->hasKey("blank"));
    EXPECT_EQ(ud->getStringForKey("blank", "default"), "");
}

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults) {
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->getBoolForKey("enableAudio", true));
    EXPECT_EQ(ud->getIntegerForKey("n", 7), 7);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("lastNum", -1.0), -1.0);
    EXPECT_EQ(ud->getStringForKey("lang", "vn"), "vn");
    // A default is handed back as it is given, for binary values too.
    EXPECT_EQ(ud->getDataForKey("uData", {9}), std::vector<unsigned char>{9});
    EXPECT_FALSE(ud->hasKey("lang"));
}

TEST_F(UserDefaultTest, BinaryValuesRoundTripEveryByte) {
    std::vector<unsigned char> record;
    // 37 is odd, so the first 256 steps give each byte value exactly once before the pattern
    // repeats; i = 7 gives 259, which is stored as 3.
    for (int i = 0; i < 1000; ++i) record.push_back(static_cast<unsigned char>((i * 37) & 0xFF));
    // The lengths 1000, 0, 1, 2 and 3 leave remainders 1, 0, 1, 2 and 0 when divided by 3, which
    // covers each way Base64 pads its last group.
    const std::vector<std::vector<unsigned char>> values = {record, {}, {0}, {0xFF, 0x00}, {1, 2, 3}};
    UserDefault* ud = UserDefault::getInstance();
    for (size_t i = 0; i < values.size(); ++i)
        ud->setDataForKey(("data" + std::to_string(i)).c_str(), values[i]);
    ASSERT_TRUE(ud->flush());

    ud = reopen();
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        // The default is one no stored value equals, so an empty record that was lost would show
        // up as 42.
        EXPECT_EQ(ud->getDataForKey(("data" + std::to_string(i)).c_str(), {42}), values[i]);
    }
    // Binary values are kept as text in the file, not raw bytes.
    std::ifstream in(filePath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Found as one unbroken piece, so the encoded text is not wrapped into lines.
    EXPECT_NE(text.find(eng::Base64::encode(record)), std::string::npos);
    // Read as unsigned, so the bytes of UTF-8 text count as above 0x20 and not as negative.
    for (unsigned char c : text)
        EXPECT_TRUE(c == '\n' || c >= 0x20) << "raw byte " << int(c) << " in the file";
}

TEST_F(UserDefaultTest, OnlyFlushWritesAndTheCounterShowsIt) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("lang", "en");
    EXPECT_EQ(ud->getFlushCount(), 0);
    EXPECT_EQ(reopen()->getStringForKey("lang", "vn"), "vn") << "an unflushed change reached the file";

    // The old pointer died in reopen above, so the store is fetched again. Its counters start from
    // 0, which is why two flushes give 2 below.
    ud = UserDefault::getInstance();
    ud->setStringForKey("lang", "en");
    ud->flush();
    ud->flush();
    EXPECT_EQ(ud->getFlushCount(), 2);
    ud->deleteValueForKey("lang");
    ud->flush();
    // A removal needs a flush to reach the file just as a new value does.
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
        // False stops the flush before the rename, so the settings file is not replaced and flush
        // reports failure.
        return false;
    });
    ud->setStringForKey("lang", "vn");
    ud->setIntegerForKey("rounds", 4);
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(LogCapture::contains("flush failed"));
    // Taken off before the restart, or the flush at the end would be stopped as well.
    FileUtils::getInstance()->setBeforeRenameHookForTest(nullptr);

    ud = reopen();
    // Both values are the old ones: the failed flush must not show up in part.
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
    // None of these files yields a setting: two are not a settings document at all, and in the
    // other two the only entry is unusable.
    const Case cases[] = {
        {"garbage", "\x01\x02 this is not xml"},
        {"wrong root", "<settings><entry key=\"lang\" type=\"string\">en</entry></settings>"},
        {"unknown type", "<userDefault><entry key=\"lang\" type=\"colour\">en</entry></userDefault>"},
        {"bad data", "<userDefault><entry key=\"uData\" type=\"data\">!!</entry></userDefault>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The row before left its copy here. With that in the way the new copy would get another
        // name, as the next test shows, and the comparison below would read the old one.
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
        // The file written after the damage is a normal one that loads again.
        EXPECT_EQ(reopen()->getStringForKey("lang"), "en");
    }
}

TEST_F(UserDefaultTest, ASecondBrokenFileDoesNotOverwriteTheFirstCopy) {
    writeFile("first broken");
    // Called for its effect only: loading is what finds the damage and puts the broken file aside.
    reopen();
    writeFile("second broken");
    reopen();
    // The first copy keeps its name and the second gets a number, so neither is lost.
    std::ifstream first(filePath() + ".bad"), second(filePath() + ".bad.1");
    std::string a((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    std::string b((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>());
    EXPECT_EQ(a, "first broken");
    EXPECT_EQ(b, "second broken");
}

namespace {

// The working directory changed for one test and put back after it.
struct WorkingDirectory {
    // The old directory is saved in the initialiser, before the body changes it.
    explicit WorkingDirectory(const std::string& path) : saved(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(saved); }
    std::filesystem::path saved;
};

std::string readRaw(const std::string& path) {
    // The stream buffer iterators below take each byte, white space included. A file that does not
    // open gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// A relative data folder is the one under the working directory, for reading and writing alike; a
// file of the same name in a resource folder is never read in its place.
TEST_F(UserDefaultTest, ARelativeWritablePathKeepsItsSettingsAcrossRestarts) {
    // The same kind of folder without a trailing slash, with one and a leading dot, and as the
    // working directory itself.
    const char* const folders[] = {"rel", "./rel/", "."};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        TempDir work;
        // Declared after the temporary folder, so the old working directory is restored before
        // that folder goes away.
        WorkingDirectory cd(work.path);
        // Only the decoy's folder is made. The real rel folder is left out on purpose of the
        // set-up, so the flush below succeeds only if the engine creates it.
        std::filesystem::create_directories(work.path + "decoy/rel");
        const std::string decoy =
            "<userDefault><entry key=\"lang\" type=\"string\">decoy</entry></userDefault>";
        // One decoy for each way the relative path could be looked up under the search path: this
        // one matches ".", the next one "rel".
        std::ofstream(work.path + "decoy/" + UserDefault::kFileName) << decoy;
        std::ofstream(work.path + "decoy/rel/" + UserDefault::kFileName) << decoy;
        FileUtils::getInstance()->setSearchPaths({work.path + "decoy/"});
        FileUtils::getInstance()->setWritablePath(folder);

        UserDefault* ud = reopen();
        // Nothing has been written to the real folder yet, so any value other than the default
        // must have come from a decoy.
        EXPECT_EQ(ud->getStringForKey("lang", "none"), "none") << "read a file from the resource folders";
        EXPECT_TRUE(FileUtils::getInstance()->isAbsolutePath(ud->getFilePath())) << ud->getFilePath();
        ud->setStringForKey("lang", "en");
        ASSERT_TRUE(ud->flush());
        for (int run = 0; run < 3; ++run) {
            ud = reopen();
            EXPECT_EQ(ud->getStringForKey("lang"), "en") << "run " << run;
            // Each restart adds 1 to what the one before saved, starting from the default 0, so 3
            // at the end means that no run lost its write or read another file.
            ud->setIntegerForKey("runs", ud->getIntegerForKey("runs") + 1);
            ASSERT_TRUE(ud->flush());
        }
        EXPECT_EQ(reopen()->getIntegerForKey("runs"), 3);
        // The search path points into a folder that is deleted at the end of this row.
        FileUtils::getInstance()->setSearchPaths({});
    }
}

// One damaged entry costs that entry only: it is reported, the file as it was is kept aside, and
// every other entry loads.
TEST_F(UserDefaultTest, AnEntryThatDoesNotParseCostsOnlyThatEntry) {
    const std::string before =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefault>\n"
        "<entry key=\"lang\" type=\"string\">en</entry>\n";
    // These entries stand after the damaged one, so they load only if reading picks up again
    // behind it. AQID is Base64 for the bytes 1, 2, 3.
    const std::string after =
        "<entry key=\"uData\" type=\"data\">AQID</entry>\n"
        "<entry key=\"rounds\" type=\"int\">7</entry>\n";
    struct Case {
        const char* label;
        const char* entry;
        const char* tail;  // what closes the file
    };
    // The damage ranges from entries that are well formed but unusable to markup that is broken,
    // such as the missing quote after volume. The last row leaves the middle empty and puts the
    // damage at the end, where the file stops inside an attribute.
    const Case cases[] = {
        {"unknown type", "<entry key=\"volume\" type=\"colour\">red</entry>\n", "</userDefault>\n"},
        {"bad base64", "<entry key=\"volume\" type=\"data\">!!</entry>\n", "</userDefault>\n"},
        {"no key", "<entry type=\"string\">x</entry>\n", "</userDefault>\n"},
        {"broken markup", "<entry key=\"volume\" type=\"string\">a<b</entry>\n", "</userDefault>\n"},
        {"bad attribute", "<entry key=\"volume type=\"string\">x</entry>\n", "</userDefault>\n"},
        {"cut short", "", "<entry key=\"volume\" type=\"str"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each row, so the copy made now gets the plain .bad name that is compared
        // below.
        std::filesystem::remove(filePath() + ".bad");
        const std::string contents = before + c.entry + after + c.tail;
        writeFile(contents);
        LogCapture::clear();
        UserDefault* ud = reopen();
        EXPECT_EQ(ud->getStringForKey("lang"), "en");
        EXPECT_EQ(ud->getDataForKey("uData"), (std::vector<unsigned char>{1, 2, 3}));
        EXPECT_EQ(ud->getIntegerForKey("rounds"), 7);
        // The damaged entry is dropped whole and does not appear with an empty or guessed value.
        EXPECT_FALSE(ud->hasKey("volume"));
        EXPECT_TRUE(LogCapture::contains("unreadable")) << "the damaged entry was not reported";
        // The copy is the complete file, damage included, so nothing is lost when a flush later
        // writes only the entries that loaded.
        EXPECT_EQ(readRaw(filePath() + ".bad"), contents) << "the file with the damaged entry was not kept";

        // The next flush writes the sound entries; the kept copy stays as it was.
        ASSERT_TRUE(ud->flush());
        LogCapture::clear();
        ud = reopen();
        EXPECT_EQ(ud->getIntegerForKey("rounds"), 7);
        // The file now comes from the flush and holds no damage, so loading it reports nothing and
        // leaves the earlier copy as it is.
        EXPECT_FALSE(LogCapture::contains("unreadable"));
        EXPECT_EQ(readRaw(filePath() + ".bad"), contents);
    }
}

// A settings file that is there but cannot be read is not damaged: it is left exactly as it is,
// nothing is moved aside, and no flush replaces it.
TEST_F(UserDefaultTest, AFileThatCannotBeReadIsNeverMovedNorOverwritten) {
    struct Case {
        const char* label;
        bool directory;  // a directory in the file's place; else a file without read permission
    };
    const Case cases[] = {{"a directory in its place", true}, {"no read permission", false}};
    const std::string contents = "<userDefault><entry key=\"lang\" type=\"string\">en</entry></userDefault>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.directory && ::geteuid() == 0) continue;  // permissions do not stop the superuser
        // Removes what the row before left, which may be a directory, so a plain remove would not
        // always do.
        std::filesystem::remove_all(filePath());
        if (c.directory) {
            std::filesystem::create_directory(filePath());
        } else {
            writeFile(contents);
            std::filesystem::permissions(filePath(), std::filesystem::perms::none);
        }
        LogCapture::clear();
        UserDefault* ud = reopen();
        EXPECT_TRUE(LogCapture::contains("cannot be read")) << "not said clearly";
        // Moving aside is for damaged contents. Here the contents are unknown and may be perfectly
        // good.
        EXPECT_FALSE(std::filesystem::exists(filePath() + ".bad")) << "moved aside";
        EXPECT_EQ(ud->getStringForKey("lang", "vn"), "vn");
        ud->setStringForKey("lang", "fr");
        // The change stays in memory only. Writing it would replace settings the store has never
        // seen.
        EXPECT_FALSE(ud->flush()) << "wrote over a file it could not read";
        // Exactly 1 in each row, because reopen made a new instance whose count starts at 0.
        EXPECT_EQ(ud->getFailedFlushCount(), 1);
        if (c.directory) {
            EXPECT_TRUE(std::filesystem::is_directory(filePath()));
        } else {
            // Reading is allowed again only for the test itself, which has to compare the
            // contents.
            std::filesystem::permissions(filePath(), std::filesystem::perms::owner_read);
            EXPECT_EQ(readRaw(filePath()), contents);
        }
    }
    // The last row may leave a file with changed permissions, so the place is cleared before the
    // fixture ends.
    std::filesystem::remove_all(filePath());
}

// A flush that fails is counted for the caller, and the next flush writes what it could not.
TEST_F(UserDefaultTest, AFailedFlushIsCountedAndTheNextOneWritesItsChanges) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("rounds", 1);
    ASSERT_TRUE(ud->flush());
    FileUtils::getInstance()->setBeforeRenameHookForTest([](const std::string&) { return false; });
    ud->setIntegerForKey("rounds", 2);
    EXPECT_FALSE(ud->flush());
    EXPECT_EQ(ud->getFailedFlushCount(), 1);
    EXPECT_TRUE(ud->lastFlushFailed());
    FileUtils::getInstance()->setBeforeRenameHookForTest(nullptr);

    // A second change on top of the one that failed to reach the file; the next flush has to write
    // both.
    ud->setStringForKey("lang", "en");
    ASSERT_TRUE(ud->flush());
    EXPECT_FALSE(ud->lastFlushFailed());
    // The count is a running total and stays at 1, while lastFlushFailed speaks of the latest
    // flush alone and is false again.
    EXPECT_EQ(ud->getFailedFlushCount(), 1);
    ud = reopen();
    EXPECT_EQ(ud->getIntegerForKey("rounds"), 2) << "the change of the failed flush was lost";
    EXPECT_EQ(ud->getStringForKey("lang"), "en");
}
