// Where the world runner keeps the player's account, and what it says when the account cannot be
// saved: a relative data folder holds the account from one run to the next, and a failed save is a
// fault whose summary line shows the chips the disk really holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CGameConfig.h"
#include "TempDir.h"
#include "WorldClient.h"
#include "WorldOptions.h"
#include "WorldSession.h"
#include "WorldTally.h"

namespace {

namespace fs = std::filesystem;

class WorldDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = fs::current_path();
        fs::current_path(work.path);
        const char* xdg = std::getenv("XDG_DATA_HOME");
        hadXdg = xdg != nullptr;
        if (xdg) savedXdg = xdg;
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->setBeforeRenameHookForTest(nullptr);
        WorldSession::stop();
        if (hadXdg) {
            ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        fs::current_path(saved);
    }

    WorldOptions parse(std::vector<const char*> args) {
        args.insert(args.begin(), "world");
        WorldOptions options;
        std::string error;
        EXPECT_EQ(
            WorldOptions::parse(static_cast<int>(args.size()), args.data(), VANTO_RESOURCES, options, error),
            WorldOptions::kRun)
            << error;
        return options;
    }

    // The working directory, without the separator at the end.
    std::string here() const { return work.path.substr(0, work.path.size() - 1); }

    TempDir work;
    fs::path saved;
    bool hadXdg = false;
    std::string savedXdg;
};

TEST_F(WorldDataTest, RelativeDataFoldersAreMadeAbsolute) {
    struct Case {
        const char* data;  // --data, or null: the default under XDG_DATA_HOME
        const char* xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"rel", nullptr, here() + "/rel"},
        {"./rel/", nullptr, here() + "/rel"},
        {".", nullptr, here()},
        {nullptr, "xdg", here() + "/xdg/" + WorldOptions::kDataFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data ? c.data : c.xdg);
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
        const WorldOptions options = c.data ? parse({"--data", c.data}) : parse({});
        EXPECT_EQ(options.dataDir, c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(WorldDataTest, ARelativeResourcesFolderIsTheOneUnderTheWorkingDirectory) {
    fs::create_directories("res/base");
    for (const char* name : {"gameSvrConfig.txt", "names.json"}) {
        fs::copy_file(fs::path(VANTO_RESOURCES) / name, fs::path("res/base") / name);
    }
    const WorldOptions options = parse({"--data", "d", "--resources", "res/base"});
    EXPECT_EQ(options.resourcesDir, here() + "/res/base");
    // The server reads its configuration from there even after the working directory changes.
    fs::current_path(saved);
    WorldSession::start(options.dataDir, options.resourcesDir);
    EXPECT_GT(CGameConfig::getInstance()->numGameSvr, 0) << "the configuration was read";
    EXPECT_TRUE(WorldSession::login());
}

// Three runs over a relative data folder: the account of the first run is the one of the third.
TEST_F(WorldDataTest, ARelativeDataFolderKeepsTheAccountFromRunToRun) {
    const char* const folders[] = {"rel", "."};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        fs::remove(fs::path(work.path) / folder / eng::UserDefault::kFileName);
        for (int run = 0; run < 3; ++run) {
            const WorldOptions options = parse({"--data", folder});
            WorldSession::start(options.dataDir, options.resourcesDir);
            ASSERT_TRUE(WorldSession::login());
            EXPECT_EQ(WorldSession::player()->money, FakeServer::kNewAccountMoney + run * 1000)
                << "run " << run;
            WorldSession::player()->addMoney(1000);
            WorldSession::stop();
        }
    }
}

// A save that fails is a fault of the run, and the summary reads the chips the disk holds.
TEST_F(WorldDataTest, AFailedSaveIsAFaultAndTheSummaryReadsTheDisk) {
    const WorldOptions options = parse({"--data", "data"});
    WorldSession::start(options.dataDir, options.resourcesDir);
    WorldTally tally;
    tally.attach();
    WorldClient client;
    client.attach();
    ASSERT_TRUE(WorldSession::login());
    tally.notePlayerBefore();
    client.afterTick(1);
    EXPECT_EQ(client.faults(), 0);

    eng::FileUtils::getInstance()->setBeforeRenameHookForTest([](const std::string&) { return false; });
    WorldSession::player()->addMoney(1000);
    client.afterTick(2);
    EXPECT_EQ(client.faults(), 1) << "the failed save was not counted";

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    tally.print(out, 2, 0.0);
    std::rewind(out);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
    std::fclose(out);
    EXPECT_NE(text.find("stored account " + std::to_string(FakeServer::kNewAccountMoney) +
                        " (differs from the player's chips!)"),
              std::string::npos)
        << text;
}

}  // namespace
