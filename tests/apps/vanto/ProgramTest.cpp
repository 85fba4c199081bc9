// The program as a user runs it: a real window on a virtual X display, the headless snapshot,
// the window refused with no display when a screenshot asks for one, and the robot's headless
// run, asked for or taken for want of a display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"

namespace {

const std::string kProgram = VANTO_PROGRAM;
// Whatever display the test machine has, the program must not find it by accident.
const std::vector<std::string> kDisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

// Under the leak checker, the display libraries' own allocations kept until exit are not ours.
std::string leakSuppressions() {
    const char* current = std::getenv("LSAN_OPTIONS");
    std::string options = current && *current ? std::string(current) + ":" : "";
    return "LSAN_OPTIONS=" + options + "suppressions=" + VANTO_LSAN_DISPLAY;
}

}  // namespace

// The login scene of the launch is still an empty screen, so the real launch's pictures are
// checked for their size and the run for the launch's steps; the demonstration scene, drawn by
// the same hosts, shows the pixels really arrive.
TEST(ProgramTest, WindowOnAnXDisplayRunsTheLaunchAndReadsBackItsPixels) {
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << x.error();
    TempDir dir;
    const std::string shot = dir.path + "window.png";
    // No sound card on a test machine: SDL's silent device still takes every sound.
    const ProgramRun run = runProgram(
        kProgram, {"--frames", "40", "--screenshot", shot, "--size", "1024x600", "--data", dir.path + "data"},
        kDisplayVariables, {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy", leakSuppressions()});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("start login scene"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("could not be loaded"), std::string::npos)
        << "the texts are found: " << run.output;
    int w = 0, h = 0;
    EXPECT_GE(countColours(shot, &w, &h), 1u) << "the window's picture is written";
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 600);
}

TEST(ProgramTest, DemoWindowOnAnXDisplayDrawsItsScene) {
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << x.error();
    TempDir dir;
    const std::string shot = dir.path + "window.png";
    const ProgramRun run = runProgram(
        kProgram,
        {"--demo", "--frames", "40", "--screenshot", shot, "--size", "1024x600", "--data", dir.path},
        kDisplayVariables, {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy", leakSuppressions()});
    ASSERT_EQ(run.status, 0) << run.output;
    int w = 0, h = 0;
    EXPECT_GT(countColours(shot, &w, &h), 16u) << "the window's picture is blank";
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 600);
}

TEST(ProgramTest, SnapshotRunsTheLaunchWithoutADisplay) {
    TempDir dir;
    const std::string shot = dir.path + "snapshot.png";
    const std::string data = dir.path + "player";
    const ProgramRun run =
        runProgram(kProgram, {"--snapshot", shot, "--frames", "5", "--size", "800x480", "--data", data},
                   kDisplayVariables, {});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("start login scene"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("could not be loaded"), std::string::npos)
        << "the texts are found: " << run.output;
    EXPECT_NE(run.output.find(data), std::string::npos) << "the player's data directory is the writable one";
    int w = 0, h = 0;
    EXPECT_GE(countColours(shot, &w, &h), 1u) << "the snapshot is written";
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
}

TEST(ProgramTest, DemoSnapshotNeedsNoDisplay) {
    TempDir dir;
    const std::string shot = dir.path + "snapshot.png";
    const ProgramRun run = runProgram(
        kProgram, {"--demo", "--snapshot", shot, "--frames", "5", "--size", "800x480", "--data", dir.path},
        kDisplayVariables, {});
    ASSERT_EQ(run.status, 0) << run.output;
    int w = 0, h = 0;
    EXPECT_GT(countColours(shot, &w, &h), 16u) << "the snapshot is blank";
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
}

TEST(ProgramTest, WindowWithoutADisplayFailsWithAClearMessage) {
    TempDir dir;
    const std::string shot = dir.path + "none.png";
    const ProgramRun run = runProgram(kProgram, {"--frames", "3", "--screenshot", shot, "--data", dir.path},
                                      kDisplayVariables, {});
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("cannot open a window: no display (DISPLAY is not set)"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("--snapshot"), std::string::npos) << "the message points at the headless mode";
    EXPECT_EQ(countColours(shot), 0u) << "no screenshot is written";
}

// Without a display and with nothing that needs a window, the robot plays: a PNG of each new
// screen, and the summary.
TEST(ProgramTest, WithoutADisplayTheRobotPlaysAndSummarises) {
    TempDir dir;
    const std::string data = dir.path + "player";
    const ProgramRun run = runProgram(kProgram, {"--data", data, "--size", "800x480"}, kDisplayVariables, {});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("no display: the robot plays headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("played 600 s of game time"), std::string::npos)
        << "ten minutes by default: " << run.output;
    // Every game in turn, from the first: Tá lả's room list and table come first.
    EXPECT_NE(run.output.find("[login] [lobby + terms] [lobby] [room list 0] [table 0]"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("game 0: "), std::string::npos) << "the game's own figures: " << run.output;
    EXPECT_NE(run.output.find("faults: 0"), std::string::npos) << run.output;
    int w = 0, h = 0;
    EXPECT_GT(countColours(data + "/snapshots/02-lobby-terms.png", &w, &h), 16u)
        << "the terms dialog is drawn";
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
    EXPECT_GE(countColours(data + "/snapshots/01-login.png"), 1u);
    EXPECT_GE(countColours(data + "/snapshots/03-lobby.png"), 1u);
}

TEST(ProgramTest, AutoplayTakesItsMinutesAndSnapshotFolder) {
    TempDir dir;
    const std::string shots = dir.path + "shots";
    const ProgramRun run = runProgram(
        kProgram, {"--autoplay", "--minutes", "1", "--snapshots", shots, "--data", dir.path + "player"},
        kDisplayVariables, {});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("no display"), std::string::npos)
        << "asked for, not fallen back to: " << run.output;
    EXPECT_NE(run.output.find("played 60 s of game time in 2400 frames"), std::string::npos) << run.output;
    EXPECT_GE(countColours(shots + "/01-login.png"), 1u);
}

// Two runs of the program with one seed over fresh accounts play the same game: a failing run
// replays from the seed its summary names.
TEST(ProgramTest, AutoplayWithASeedReplaysTheSameRun) {
    std::string summaries[2];
    for (std::string& summary : summaries) {
        TempDir dir;
        const ProgramRun run =
            runProgram(kProgram, {"--seed", "31", "--minutes", "2", "--data", dir.path + "player"},
                       kDisplayVariables, {});
        ASSERT_EQ(run.status, 0) << run.output;
        const size_t from = run.output.find("played 120 s of game time");
        ASSERT_NE(from, std::string::npos) << run.output;
        summary = run.output.substr(from);
    }
    EXPECT_NE(summaries[0].find("seed: the robot's 31, the game's and its server's 31\n"), std::string::npos)
        << summaries[0];
    EXPECT_NE(summaries[0].find("[table 0]"), std::string::npos)
        << "the robot reached a table: " << summaries[0];
    EXPECT_EQ(summaries[1], summaries[0]);
}

TEST(ProgramTest, BadArgumentsExitWithUsageStatus) {
    TempDir dir;
    const ProgramRun run =
        runProgram(kProgram, {"--frames", "zero", "--data", dir.path}, kDisplayVariables, {});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("--frames: \"zero\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--help shows the usage"), std::string::npos) << run.output;
}

// The one folder --resources names: the generated art and the hand-written files side by side.
static void linkGameFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(VANTO_ASSETS_DIR)) {
        fs::create_directory_symlink(entry.path(), fs::path(folder) / entry.path().filename());
    }
    for (const char* name : {"localization.plist", "gameSvrConfig.txt", "names.json", "texts", "ui"}) {
        fs::create_symlink(fs::path(VANTO_RESOURCES) / name, fs::path(folder) / name);
    }
}

TEST(ProgramTest, ARelativeResourcesFolderIsTheOneUnderTheWorkingDirectory) {
    namespace fs = std::filesystem;
    TempDir dir;
    // A plain name under the working directory: no ".." that would climb out of a wrong root.
    const std::string relative = "relative-res-" + std::to_string(::getpid());
    linkGameFiles(relative);
    const ProgramRun run = runProgram(
        kProgram, {"--autoplay", "--minutes", "1", "--resources", relative, "--data", dir.path + "player"},
        kDisplayVariables, {});
    std::error_code ignored;
    fs::remove_all(relative, ignored);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[lobby]"), std::string::npos) << "the player logged in: " << run.output;
    EXPECT_NE(run.output.find("faults: 0"), std::string::npos) << run.output;
}

TEST(ProgramTest, AResourcesFolderWithoutTheGamesFilesIsRefusedAtStart) {
    TempDir dir, empty;
    const std::vector<std::vector<std::string>> modes = {{"--autoplay", "--minutes", "1"},
                                                         {"--snapshot", dir.path + "x.png"},
                                                         {"--demo", "--snapshot", dir.path + "d.png"}};
    for (std::vector<std::string> args : modes) {
        for (const std::string& a :
             {std::string("--resources"), empty.path, std::string("--data"), dir.path}) {
            args.push_back(a);
        }
        const ProgramRun run = runProgram(kProgram, args, kDisplayVariables, {});
        EXPECT_EQ(run.status, 2) << args[0] << ": " << run.output;
        EXPECT_NE(run.output.find("holds no @1x/gui.plist: not the game's files"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("start login scene"), std::string::npos) << "refused before the launch";
    }
    // The art alone is enough for the demonstration, not for the game.
    TempDir art;
    for (const auto& entry : std::filesystem::directory_iterator(VANTO_ASSETS_DIR)) {
        std::filesystem::create_directory_symlink(entry.path(),
                                                  std::filesystem::path(art.path) / entry.path().filename());
    }
    ProgramRun run =
        runProgram(kProgram, {"--snapshot", dir.path + "g.png", "--resources", art.path, "--data", dir.path},
                   kDisplayVariables, {});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("holds no localization.plist"), std::string::npos) << run.output;
    run = runProgram(
        kProgram, {"--demo", "--snapshot", dir.path + "d.png", "--resources", art.path, "--data", dir.path},
        kDisplayVariables, {});
    EXPECT_EQ(run.status, 0) << run.output;
}

// A settings store that cannot be written is a run that loses the player's chips: the robot's run
// counts it as a fault and ends with the fault status, never "faults: 0".
TEST(ProgramTest, AnAccountThatCannotBeSavedIsAFaultOfTheRobotsRun) {
    TempDir dir;
    std::filesystem::create_directories(dir.path + "player/UserDefault.xml");
    const ProgramRun run = runProgram(
        kProgram, {"--autoplay", "--minutes", "1", "--data", dir.path + "player"}, kDisplayVariables, {});
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("FAULT the account was not saved"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the player is told his progress is not being saved"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("faults: 0"), std::string::npos) << run.output;
}

// The server's configuration is read before the game opens: one that yields no game is refused.
TEST(ProgramTest, AConfigurationWithoutAGameIsRefusedAtStart) {
    namespace fs = std::filesystem;
    TempDir dir;
    const std::string res = dir.path + "res";
    linkGameFiles(res);
    fs::remove(res + "/gameSvrConfig.txt");
    std::ofstream(res + "/gameSvrConfig.txt") << "numGameSvr=0\n";
    const ProgramRun run = runProgram(
        kProgram, {"--autoplay", "--minutes", "1", "--resources", res, "--data", dir.path + "player"},
        kDisplayVariables, {});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("gameSvrConfig.txt yields no game: \"numGameSvr\" is 0"), std::string::npos)
        << run.output;
}

// Several games given: the robot plays a table of each in turn, through the lobby.
TEST(ProgramTest, TheRobotPlaysTheGamesGivenInTurn) {
    TempDir dir;
    const ProgramRun run = runProgram(
        kProgram,
        {"--minutes", "25", "--game", "6", "--game", "1", "--seed", "7", "--data", dir.path + "player"},
        kDisplayVariables, {});
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t binh = run.output.find("[room list 6]"), tienLen = run.output.find("[room list 1]");
    EXPECT_NE(binh, std::string::npos) << run.output;
    EXPECT_NE(tienLen, std::string::npos) << run.output;
    EXPECT_LT(binh, tienLen) << "in the order given";
    EXPECT_EQ(run.output.find("[room list 3]"), std::string::npos) << "no game but those given";
    EXPECT_NE(run.output.find("faults: 0"), std::string::npos) << run.output;
}
