// A run of the world runner replays from its seed: the same --seed over a fresh account gives the
// same room events and the same books, a different seed another run, and the summary names the
// seed so a failing run can be played again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ResetAll.h"
#include "ServerSeed.h"
#include "TempDir.h"
#include "WorldOptions.h"
#include "WorldRun.h"

namespace {

struct RunOutput {
    int status = -1;
    std::string out;  // everything but the line of real time, which no seed repeats
    std::string err;
};

std::string readAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) text.append(buf, n);
    std::fclose(file);
    return text;
}

std::string withoutRealTime(const std::string& text) {
    std::string kept;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (line.find("== world summary:") == std::string::npos) kept += line;
        at = end;
    }
    return kept;
}

// The runner as its command line starts it, over an account of its own.
RunOutput playWorld(std::vector<const char*> args) {
    TempDir data;
    args.insert(args.begin(), {"world", "--data", data.path.c_str()});
    WorldOptions options;
    std::string error;
    RunOutput run;
    EXPECT_EQ(
        WorldOptions::parse(static_cast<int>(args.size()), args.data(), VANTO_RESOURCES, options, error),
        WorldOptions::kRun)
        << error;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (!out || !err) {
        ADD_FAILURE() << "no temporary file";
        return run;
    }
    // Every server start halves the hold'em bots' odds table: each run starts as a fresh program.
    testsupport::restoreStoredPokerOdds();
    run.status = ::runWorld(options, out, err, "world", nullptr);
    run.out = withoutRealTime(readAll(out));
    run.err = readAll(err);
    return run;
}

class WorldSeedTest : public ::testing::Test {
  protected:
    void TearDown() override { ServerSeed::clear(); }
};

TEST_F(WorldSeedTest, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    // Five minutes with the automatic player at the table, and five of the bots alone.
    const std::vector<std::vector<const char*>> modes = {{"--client", "auto"}, {"--client", "none"}};
    for (const std::vector<const char*>& mode : modes) {
        SCOPED_TRACE(mode[1]);
        auto seeded = [&](const char* seed) {
            std::vector<const char*> args = mode;
            args.insert(args.end(), {"--seconds", "300", "--seed", seed});
            return playWorld(args);
        };
        const RunOutput first = seeded("42");
        const RunOutput again = seeded("42");
        const RunOutput other = seeded("43");
        ASSERT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_NE(first.out.find("game started"), std::string::npos) << "the run played games";
        EXPECT_NE(first.out.find("\nseed 42; "), std::string::npos) << first.out;
        EXPECT_EQ(again.out, first.out);
        EXPECT_NE(other.out, first.out);
        EXPECT_NE(other.out.find("\nseed 43; "), std::string::npos);
    }
}

TEST_F(WorldSeedTest, WithoutASeedTheSummarySaysTheClockSeededIt) {
    const RunOutput run = playWorld({"--seconds", "5"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("no seed (the generators were seeded from the clock)"), std::string::npos)
        << run.out;
    EXPECT_FALSE(ServerSeed::isSet());
}

TEST_F(WorldSeedTest, ASeedOutsideThirtyTwoBitsIsRefused) {
    const char* const bad[] = {"-5", "4294967296", "seven", ""};
    for (const char* seed : bad) {
        SCOPED_TRACE(seed);
        const char* args[] = {"world", "--seed", seed};
        WorldOptions options;
        std::string error;
        EXPECT_EQ(WorldOptions::parse(3, args, VANTO_RESOURCES, options, error), WorldOptions::kBadArgument);
        EXPECT_NE(error.find("--seed"), std::string::npos) << error;
        EXPECT_FALSE(options.hasSeed);
    }
}

}  // namespace

// A configuration that yields no game is refused at start with the reason, never run as an empty world.
TEST_F(WorldSeedTest, AConfigurationWithoutAGameIsRefusedAtStart) {
    TempDir resources;
    std::filesystem::copy_file(std::string(VANTO_RESOURCES) + "/names.json", resources.path + "names.json");
    const std::pair<const char*, const char*> cases[] = {
        {"", "\"numGameSvr\" is 0"},
        {"numGameSvr=1\n[\ngameSvrId=3\nisEnable=false\nnumRoom=5\ngameLogicParams=1\n]\n",
         "\"isEnable\" is not true"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(reason);
        std::ofstream(resources.path + "gameSvrConfig.txt") << text;
        const RunOutput run = playWorld({"--resources", resources.path.c_str(), "--seconds", "5"});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("yields no game"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    }
}
