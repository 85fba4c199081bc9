/*
 * Checks how a command line is turned into the settings of a run: the mode, the window size, the
 * folders, and the robot's minutes, seed and games. Each test hands a list of arguments to the
 * local parse(), which builds an argv and gives back the outcome, the filled options and the error
 * text. The fixture points XDG_DATA_HOME at a temporary folder before the test body runs, since an
 * accepted parse creates its data directory on disk. Environment variables and the working
 * directory belong to the whole process, so a test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "VantoOptions.h"

namespace {

// The hand-written folder every parse below is given as its default.
const TempDir& handWritten() {
    // Made at the first call and kept until the process ends, so the path given to a parse is the
    // same one a test compares with later.
    static TempDir dir;
    return dir;
}

// Takes args by value because the program's name is put in front, as in a real argv where the
// options start at index 1. The argv built here has no closing null pointer, so its count is the
// only mark of its end.
VantoOptions::Outcome parse(std::vector<std::string> args, const std::string& resources,
                            VantoOptions& options, std::string& error) {
    // Must come before the pointers are collected: inserting moves the strings, and pointers taken
    // earlier would dangle.
    args.insert(args.begin(), "vanto");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return VantoOptions::parse(static_cast<int>(argv.size()), argv.data(), resources, handWritten().path,
                               options, error);
}

// Sets an environment variable (or removes it, for nullopt) for the length of a test.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        const char* old = std::getenv(name);
        // Copied before the variable is changed, because setenv and unsetenv may invalidate the
        // text getenv points to. An unset variable leaves _old empty, which differs from one set
        // to an empty string.
        if (old) _old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* _name;
    std::optional<std::string> _old;
};

// Every parse writes its default data directory under a temporary folder, never the user's own.
class VantoOptionsTest : public ::testing::Test {
  protected:
    // Declared before xdg, whose initializer reads its path. Members are destroyed in reverse, so
    // the variable is restored while this folder object still exists.
    TempDir dataHome;
    ScopedEnv xdg{"XDG_DATA_HOME", dataHome.path};
};

}  // namespace

TEST_F(VantoOptionsTest, WindowAndSnapshotModesWithTheirDefaults) {
    TempDir assets, other;
    VantoOptions o;
    std::string error;

    // The same options object goes through each parse of this test, so the later expectations also
    // show that nothing is left over from the parse before.
    ASSERT_EQ(parse({}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_FALSE(o.headless());
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.frames, 0) << "the window runs until it is closed";
    EXPECT_EQ(o.resourcesDir, assets.path);
    EXPECT_EQ(o.handWrittenDir, handWritten().path) << "by default the hand-written files are searched too";
    // A TempDir path ends with a separator, so names are appended to it directly.
    EXPECT_EQ(o.dataDir, dataHome.path + "vanto-offline");
    EXPECT_FALSE(o.demo);

    ASSERT_EQ(parse({"--snapshot", "out.png"}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_TRUE(o.headless());
    EXPECT_EQ(o.snapshotFile, "out.png");
    EXPECT_EQ(o.frames, 1) << "a snapshot without --frames is of the first frame";

    // Both spellings in one command line: the value after an equals sign, and the value as the
    // next argument.
    ASSERT_EQ(parse({"--snapshot=a.png", "--frames=40", "--size", "800x480", "--resources", other.path},
                    assets.path, o, error),
              VantoOptions::kRun)
        << error;
    EXPECT_EQ(o.snapshotFile, "a.png");
    EXPECT_EQ(o.frames, 40);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.resourcesDir, other.path);
    EXPECT_EQ(o.handWrittenDir, "") << "--resources is the one folder for everything";

    ASSERT_EQ(parse({"--demo", "--snapshot", "d.png"}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_TRUE(o.demo);

    ASSERT_EQ(parse({"--frames", "40", "--screenshot", "w.png"}, assets.path, o, error), VantoOptions::kRun)
        << error;
    // The parse before asked for a snapshot; if its file name were kept, this run would still
    // count as headless.
    EXPECT_FALSE(o.headless());
    EXPECT_EQ(o.screenshotFile, "w.png");
    EXPECT_EQ(o.frames, 40);

    EXPECT_EQ(parse({"--frames", "2", "--help"}, assets.path, o, error), VantoOptions::kHelp);
    EXPECT_NE(VantoOptions::usage("vanto").find("--snapshot FILE"), std::string::npos);
}

TEST_F(VantoOptionsTest, BadArgumentsSayWhatIsWrong) {
    TempDir assets;
    struct Case {
        std::vector<std::string> args;
        const char* error;  // a part of the message
    };
    // The twenty-digit count is beyond 64 bits and must be refused, not wrapped. "10x10" is well
    // formed but out of range. The snapshot and screenshot pair also gives --frames, so a missing
    // frame count cannot be what is complained of. --demo is a plain switch, so with a value the
    // whole argument is unknown.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown argument \"--fullscreen\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames: \"0\" is not a whole number from 1"},
        {{"--frames", "-3"}, "--frames: \"-3\""},
        {{"--frames", "12x"}, "--frames: \"12x\""},
        {{"--frames", "99999999999999999999"}, "--frames: \"99999999999999999999\""},
        {{"--size", "1280"}, "--size: \"1280\" is not WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size: \"10x10\""},
        {{"--size", "1280x99999"}, "--size: \"1280x99999\""},
        {{"--snapshot", ""}, "--snapshot needs a file name"},
        {{"--snapshot=a.png", "--screenshot=b.png", "--frames=3"}, "give only one of them"},
        {{"--screenshot", "b.png"}, "--screenshot needs --frames N"},
        {{"--resources", "/nonexistent/vanto-assets"}, "/nonexistent/vanto-assets is not a directory"},
        {{"--data"}, "--data needs a value"},
        {{"--data="}, "--data needs a directory"},
        {{"--demo=yes"}, "unknown argument \"--demo=yes\""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search.
        VantoOptions o;
        std::string error;
        EXPECT_EQ(parse(c.args, assets.path, o, error), VantoOptions::kBadArgument) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
    VantoOptions o;
    std::string error;
    EXPECT_EQ(parse({}, "/nonexistent/built-assets", o, error), VantoOptions::kBadArgument)
        << "a build without its generated assets is named";
    EXPECT_NE(error.find("/nonexistent/built-assets"), std::string::npos);
}

// The player's data lives where the world runner keeps it, made absolute and created on the way.
TEST_F(VantoOptionsTest, TheDataDirectoryIsTheWorldRunnersMadeAbsoluteAndCreated) {
    TempDir assets, home, work;
    VantoOptions o;
    std::string error;

    ASSERT_EQ(parse({}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_EQ(o.dataDir, dataHome.path + "vanto-offline");
    EXPECT_TRUE(std::filesystem::is_directory(o.dataDir));

    {
        // With XDG_DATA_HOME unset the directory falls back to .local/share under HOME.
        ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
        ScopedEnv homeDir("HOME", home.path);
        ASSERT_EQ(parse({}, assets.path, o, error), VantoOptions::kRun) << error;
        EXPECT_EQ(o.dataDir, home.path + ".local/share/vanto-offline");
        EXPECT_TRUE(std::filesystem::is_directory(o.dataDir));

        // Nested over homeDir: it saves the temporary HOME and puts that back first, then homeDir
        // restores the real one. With both variables gone there is no default place left.
        ScopedEnv noHome("HOME", std::nullopt);
        EXPECT_EQ(parse({}, assets.path, o, error), VantoOptions::kBadArgument);
        EXPECT_NE(error.find("give one with --data"), std::string::npos) << error;
    }

    // A relative --data is the folder under the working directory, kept absolute.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(work.path);
    const VantoOptions::Outcome relative = parse({"--data", "player/one/"}, assets.path, o, error);
    // Put back before the outcome is asserted: a failed ASSERT returns from the test at once and
    // would leave later tests in the temporary folder.
    std::filesystem::current_path(before);
    ASSERT_EQ(relative, VantoOptions::kRun) << error;
    // The separator at the end of "player/one/" is dropped, and both levels are created.
    EXPECT_EQ(o.dataDir, work.path + "player/one");
    EXPECT_TRUE(std::filesystem::is_directory(o.dataDir));

    // An ordinary file standing where the data directory should be is refused.
    const std::string file = work.path + "a-file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(parse({"--data", file}, assets.path, o, error), VantoOptions::kBadArgument);
    EXPECT_NE(error.find(file + " is not a directory"), std::string::npos) << error;
}

// The robot's run: asked for, or taken when nothing asks for a window in particular; its
// snapshots under the data folder unless --snapshots names another.
TEST_F(VantoOptionsTest, AutoplayWithItsMinutesAndSnapshotFolder) {
    TempDir assets, shots;
    VantoOptions o;
    std::string error;

    ASSERT_EQ(parse({"--autoplay"}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_TRUE(o.autoplay);
    EXPECT_FALSE(o.headless()) << "not the one-frame snapshot";
    EXPECT_EQ(o.minutes, 10);
    EXPECT_EQ(o.snapshotsDir, dataHome.path + "vanto-offline/snapshots");

    ASSERT_EQ(parse({"--minutes=60", "--snapshots", shots.path, "--size", "800x480"}, assets.path, o, error),
              VantoOptions::kRun)
        << error;
    EXPECT_TRUE(o.autoplay) << "the robot's own settings ask for its run";
    EXPECT_EQ(o.minutes, 60);
    // The folder is kept without its closing separator, which the TempDir path has.
    EXPECT_EQ(o.snapshotsDir + "/", shots.path);

    // What may turn into the robot's run when there is no display: only a plain launch.
    struct Case {
        std::vector<std::string> args;
        bool autoplayWithoutDisplay;
    };
    // A window size alone still leaves a plain launch; a frame count, a picture file or the
    // demonstration does not.
    const Case cases[] = {
        {{}, true},
        {{"--size", "800x480"}, true},
        {{"--frames", "3"}, false},
        {{"--frames", "3", "--screenshot", "w.png"}, false},
        {{"--snapshot", "s.png"}, false},
        {{"--demo"}, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(parse(c.args, assets.path, o, error), VantoOptions::kRun) << error;
        // The parse only reports that the robot may step in; autoplay stays off until
        // chooseAutoplay() is called.
        EXPECT_FALSE(o.autoplay);
        EXPECT_EQ(o.autoplayWithoutDisplay(), c.autoplayWithoutDisplay) << ::testing::PrintToString(c.args);
    }
    // The options still hold the last case, parsed without a snapshot folder, so the default under
    // the data directory is expected.
    o.chooseAutoplay();
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.snapshotsDir, o.dataDir + "/snapshots");
    EXPECT_NE(VantoOptions::usage("vanto").find("--autoplay"), std::string::npos);
}

// --seed is the robot's: it asks for its run and keeps the number; without it there is none.
TEST_F(VantoOptionsTest, AutoplayTakesASeed) {
    TempDir assets;
    VantoOptions o;
    std::string error;
    // The largest 32-bit unsigned value, 2^32 - 1, must come through whole.
    ASSERT_EQ(parse({"--seed", "4294967295"}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 4294967295u);
    // Zero is a real seed, so hasSeed, not the number, tells whether one was given.
    ASSERT_EQ(parse({"--autoplay", "--seed=0"}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 0u);
    ASSERT_EQ(parse({"--autoplay"}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_FALSE(o.hasSeed);
    EXPECT_NE(VantoOptions::usage("vanto").find("--seed N"), std::string::npos);
}

TEST_F(VantoOptionsTest, AutoplayRefusesWhatBelongsToOtherModes) {
    TempDir assets;
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // --minutes and --seed ask for the robot's run by themselves, so they clash with --frames or
    // --snapshot even without --autoplay. The seed 4294967296 is one past the 32-bit range and
    // would wrap to 0 if it were cut down instead of refused.
    const Case cases[] = {
        {{"--autoplay", "--snapshot", "a.png"}, "--autoplay runs the robot"},
        {{"--autoplay", "--frames", "3", "--screenshot", "a.png"}, "--autoplay runs the robot"},
        {{"--minutes", "5", "--frames", "3"}, "--autoplay runs the robot"},
        {{"--autoplay", "--demo"}, "--autoplay runs the robot"},
        {{"--minutes", "0"}, "--minutes: \"0\" is not a whole number from 1"},
        {{"--minutes", "ten"}, "--minutes: \"ten\""},
        {{"--minutes", "99999999"}, "--minutes: \"99999999\""},
        {{"--snapshots="}, "--snapshots needs a directory"},
        {{"--autoplay=yes"}, "unknown argument \"--autoplay=yes\""},
        {{"--seed", "4294967296"}, "--seed: \"4294967296\" is not a whole number from 0 to 4294967295"},
        {{"--seed", "-3"}, "--seed: \"-3\""},
        {{"--seed="}, "--seed: \"\""},
        {{"--seed", "7", "--snapshot", "a.png"}, "--autoplay runs the robot"},
    };
    for (const Case& c : cases) {
        VantoOptions o;
        std::string error;
        EXPECT_EQ(parse(c.args, assets.path, o, error), VantoOptions::kBadArgument) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

TEST_F(VantoOptionsTest, TheGamesTheRobotPlaysAreGameKinds) {
    TempDir assets;
    VantoOptions o;
    std::string error;
    ASSERT_EQ(parse({"--game", "6", "--game=0"}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_TRUE(o.autoplay) << "--game asks for the robot's run";
    // A repeated --game adds to the list in the order given: 6 stays ahead of 0, unsorted.
    EXPECT_EQ(o.games, (std::vector<int>{6, 0}));
    // One number above the range, one below it, a word and an empty value.
    for (const char* bad : {"8", "-1", "holdem", ""}) {
        VantoOptions refused;
        EXPECT_EQ(parse({"--game", bad}, assets.path, refused, error), VantoOptions::kBadArgument) << bad;
    }
    EXPECT_NE(error.find("--game"), std::string::npos) << error;
}
