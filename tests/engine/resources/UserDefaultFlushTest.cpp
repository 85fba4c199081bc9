// When the settings store's flush writes the file: only when the bytes it
// would write differ from the file's, always after a flush that failed, and
// always so that the file holds either the old or the new contents.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "ResetAll.h"
#include "TempDir.h"
#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"

using eng::FileUtils;
using eng::LogCapture;
using eng::UserDefault;

namespace {

std::string readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UserDefaultFlushTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::getInstance()->setWritablePath(tmp.path);
        UserDefault::destroyInstance();
        LogCapture::start();
        // Every replacement of the file passes here; the hook lets it go on.
        FileUtils::getInstance()->setBeforeRenameHookForTest([this](const std::string&) {
            ++renames;
            return true;
        });
    }
    void TearDown() override { testsupport::resetAll(); }

    UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string filePath() const { return tmp.path + UserDefault::kFileName; }
    ino_t inode() const {
        struct stat st;
        return ::stat(filePath().c_str(), &st) == 0 ? st.st_ino : 0;
    }

    TempDir tmp;
    int renames = 0;
};

}  // namespace

TEST_F(UserDefaultFlushTest, AFlushThatWouldWriteTheSameBytesWritesNothing) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("chips", 1000);
    ud->setStringForKey("lang", "en");
    ASSERT_TRUE(ud->flush());
    ASSERT_EQ(renames, 1);
    const ino_t written = inode();
    const std::string text = readRaw(filePath());

    struct Step {
        const char* what;
        void (*change)(UserDefault*);
    } steps[] = {
        {"no change", [](UserDefault*) {}},
        {"the same values set again",
         [](UserDefault* u) {
             u->setIntegerForKey("chips", 1000);
             u->setStringForKey("lang", "en");
         }},
        {"a value changed and changed back",
         [](UserDefault* u) {
             u->setIntegerForKey("chips", 999);
             u->setIntegerForKey("chips", 1000);
         }},
        {"a key added and removed",
         [](UserDefault* u) {
             u->setBoolForKey("sound", true);
             u->deleteValueForKey("sound");
         }},
    };
    for (const Step& step : steps) {
        step.change(ud);
        EXPECT_TRUE(ud->flush()) << step.what;
        EXPECT_EQ(renames, 1) << step.what;
        EXPECT_EQ(ud->getFileWriteCount(), 1) << step.what;
        EXPECT_EQ(inode(), written) << step.what;
        EXPECT_EQ(readRaw(filePath()), text) << step.what;
    }
    // The counters callers read still see every set call and every flush.
    EXPECT_EQ(ud->getFlushCount(), 5);
    EXPECT_EQ(ud->getWriteCount(), 8);

    // A restart that changes nothing rewrites nothing either.
    ud = reopen();
    EXPECT_TRUE(ud->flush());
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(inode(), written);

    ud->setIntegerForKey("chips", 1500);
    EXPECT_TRUE(ud->flush());
    EXPECT_EQ(renames, 2);
    EXPECT_EQ(reopen()->getIntegerForKey("chips"), 1500);
}

// The store does not take the file's absence or another version of it for what it wrote.
TEST_F(UserDefaultFlushTest, AFileRemovedOrReplacedSinceTheLastFlushIsWrittenAgain) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("chips", 1000);
    ASSERT_TRUE(ud->flush());
    const std::string text = readRaw(filePath());

    std::filesystem::remove(filePath());
    EXPECT_TRUE(ud->flush());
    EXPECT_EQ(readRaw(filePath()), text);

    std::filesystem::rename(filePath(), filePath() + ".elsewhere");
    std::ofstream(filePath(), std::ios::binary) << "<userDefault></userDefault>";
    EXPECT_TRUE(ud->flush());
    EXPECT_EQ(readRaw(filePath()), text);
    EXPECT_EQ(renames, 3);
}

TEST_F(UserDefaultFlushTest, AFailedFlushIsWrittenAgainByTheNextEvenWithoutChanges) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("chips", 1000);
    ASSERT_TRUE(ud->flush());
    FileUtils::getInstance()->setBeforeRenameHookForTest([](const std::string&) { return false; });
    ud->setIntegerForKey("chips", 2000);
    EXPECT_FALSE(ud->flush());
    EXPECT_EQ(ud->getFailedFlushCount(), 1);

    FileUtils::getInstance()->setBeforeRenameHookForTest(nullptr);
    EXPECT_TRUE(ud->flush());
    EXPECT_FALSE(ud->lastFlushFailed());
    EXPECT_EQ(ud->getFileWriteCount(), 3);
    EXPECT_EQ(reopen()->getIntegerForKey("chips"), 2000);
}

// A crash at any moment of a changed flush: up to the rename the file holds the
// old bytes whole, from it on the new ones whole.
TEST_F(UserDefaultFlushTest, AChangedFlushLeavesTheOldOrTheNewFileAtEveryMoment) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("chips", 1000);
    ud->setStringForKey("lang", "en");
    ASSERT_TRUE(ud->flush());
    const std::string before = readRaw(filePath());

    std::string fileAtRename, tempAtRename;
    FileUtils::getInstance()->setBeforeRenameHookForTest([&](const std::string& temp) {
        fileAtRename = readRaw(filePath());
        tempAtRename = readRaw(temp);
        return true;
    });
    ud->setIntegerForKey("chips", 2500);
    ASSERT_TRUE(ud->flush());
    const std::string after = readRaw(filePath());
    EXPECT_EQ(fileAtRename, before);
    EXPECT_EQ(tempAtRename, after) << "the new file was not complete before it replaced the old one";
    EXPECT_NE(after, before);

    // A crash just before the rename: a restart finds the old values.
    FileUtils::getInstance()->setBeforeRenameHookForTest([](const std::string&) { return false; });
    ud->setIntegerForKey("chips", 4000);
    EXPECT_FALSE(ud->flush());
    FileUtils::getInstance()->setBeforeRenameHookForTest(nullptr);
    EXPECT_EQ(readRaw(filePath()), after);
    ud = reopen();
    EXPECT_EQ(ud->getIntegerForKey("chips"), 2500);
    EXPECT_EQ(ud->getStringForKey("lang"), "en");
}
