#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ResetAll.h"
#include "TempDir.h"
#include "base/Log.h"
#include "resources/FileUtils.h"

using eng::FileUtils;
using eng::LogCapture;

namespace {

const std::string kData = std::string(VANTO_TEST_DATA) + "/resources/";

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(kData);
        fu->setWritablePath(tmp.path);
        LogCapture::start();
    }
    void TearDown() override { testsupport::resetAll(); }

    TempDir tmp;
    FileUtils* fu = nullptr;
};

std::string readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Search paths are tried in the order given, then the resource root; the first hit wins.
TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    struct Case {
        std::vector<std::string> paths;
        const char* file;
        const char* expected;  // file contents, or nullptr when it must not be found
    };
    const Case cases[] = {
        {{"first", "second"}, "both.txt", "from first\n"},
        {{"second", "first"}, "both.txt", "from second\n"},
        {{"first", "second"}, "only_second.txt", "only second\n"},
        {{"first"}, "root_only.txt", "at root\n"},
        {{}, "root_only.txt", "at root\n"},
        {{"first", "second"}, "nowhere.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fu->setSearchPaths(c.paths);
        std::string full = fu->fullPathForFilename(c.file);
        if (!c.expected) {
            EXPECT_EQ(full, "");
            EXPECT_FALSE(fu->isFileExist(c.file));
            continue;
        }
        EXPECT_TRUE(fu->isFileExist(c.file));
        EXPECT_EQ(fu->getStringFromFile(c.file), c.expected);
        EXPECT_EQ(readRaw(full), c.expected);
    }
}

TEST_F(FileUtilsTest, SearchPathsKeepTheirFirstPlaceAndAcceptAbsoluteFolders) {
    fu->addSearchPath("second");
    fu->addSearchPath(tmp.path);
    fu->addSearchPath("second");       // already listed: keeps its place
    fu->addSearchPath("first", true);  // in front of everything
    ASSERT_EQ(fu->getSearchPaths().size(), 3u);
    EXPECT_EQ(fu->getSearchPaths()[0], kData + "first/");
    EXPECT_EQ(fu->getSearchPaths()[1], kData + "second/");
    EXPECT_EQ(fu->getSearchPaths()[2], tmp.path);
    EXPECT_EQ(fu->getStringFromFile("both.txt"), "from first\n");

    // A file written to the writable directory is found through it.
    ASSERT_TRUE(fu->writeStringToFile("cached", tmp.path + "abc.png"));
    EXPECT_EQ(fu->fullPathForFilename("abc.png"), tmp.path + "abc.png");
    // An absolute name is used as it stands.
    EXPECT_EQ(fu->fullPathForFilename(kData + "root_only.txt"), kData + "root_only.txt");
    EXPECT_EQ(fu->fullPathForFilename(kData + "first"), "") << "a folder is not a file";
}

TEST_F(FileUtilsTest, MissingFilesReadEmptyWithALogLine) {
    EXPECT_EQ(fu->getStringFromFile("nowhere.txt"), "");
    EXPECT_TRUE(fu->getDataFromFile("nowhere.txt").empty());
    EXPECT_TRUE(LogCapture::contains("nowhere.txt"));
    EXPECT_EQ(fu->fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, WritesReplaceTheWholeFileAndKeepBinaryBytes) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<unsigned char>(i));
    const std::string path = fu->getWritablePath() + "blob.bin";
    ASSERT_TRUE(fu->writeStringToFile("a much longer first version of the file", path));
    ASSERT_TRUE(fu->writeDataToFile(bytes, path));
    EXPECT_EQ(fu->getDataFromFile(path), bytes);
    EXPECT_FALSE(fu->isFileExist(path + ".tmp")) << "the temporary file was left behind";

    EXPECT_FALSE(fu->writeStringToFile("x", tmp.path + "no/such/dir/file.txt"));
    EXPECT_TRUE(LogCapture::contains("cannot write"));
}

// A crash after the temporary file is written but before the rename leaves the old file whole.
TEST_F(FileUtilsTest, InterruptedWriteLeavesTheOldFileIntact) {
    const std::string path = tmp.path + "state.txt";
    ASSERT_TRUE(fu->writeStringToFile("old contents", path));
    std::string seenTemp;
    fu->setBeforeRenameHookForTest([&](const std::string& temp) {
        seenTemp = temp;
        return false;
    });
    EXPECT_FALSE(fu->writeStringToFile("new contents", path));
    EXPECT_EQ(readRaw(path), "old contents");
    EXPECT_EQ(readRaw(seenTemp), "new contents") << "the new data was not fully written before the rename";

    fu->setBeforeRenameHookForTest(nullptr);
    ASSERT_TRUE(fu->writeStringToFile("newer contents", path));
    EXPECT_EQ(readRaw(path), "newer contents");
}

TEST_F(FileUtilsTest, WritablePathEndsWithASeparatorAndIsCreated) {
    fu->setWritablePath(tmp.path + "nested/dir");
    EXPECT_EQ(fu->getWritablePath(), tmp.path + "nested/dir/");
    EXPECT_TRUE(fu->isDirectoryExist(tmp.path + "nested/dir"));
}

// A relative writable path means the folder under the working directory at the time it is given; it
// is kept absolute, so the files in it are found the same way however they are named later.
TEST_F(FileUtilsTest, RelativeWritablePathsAreMadeAbsolute) {
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path);
    struct Case {
        const char* given;  // to setWritablePath, or null: the default under XDG_DATA_HOME
        const char* xdg;
        std::string expected;  // under tmp.path
    };
    const Case cases[] = {
        {"rel", nullptr, "rel/"},
        {"./rel/", nullptr, "rel/"},
        {".", nullptr, ""},
        {nullptr, "xdg", "xdg/vanto/"},
    };
    const char* xdgBefore = std::getenv("XDG_DATA_HOME");
    const std::string xdgSaved = xdgBefore ? xdgBefore : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given ? c.given : c.xdg);
        FileUtils::destroyInstance();
        fu = FileUtils::getInstance();
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
        if (c.given) fu->setWritablePath(c.given);
        EXPECT_EQ(fu->getWritablePath(), tmp.path + c.expected);
        EXPECT_TRUE(fu->isDirectoryExist(tmp.path + c.expected));
        if (xdgBefore) {
            ::setenv("XDG_DATA_HOME", xdgSaved.c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }
    std::filesystem::current_path(saved);
}
