#pragma once
// The game program's command line.
#include <cstdint>
#include <string>
#include <vector>

#include "DataDir.h"

struct VantoOptions {
    enum Outcome { kRun, kHelp, kBadArgument };

    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 8192;
    static constexpr long kMaxFrames = 10000000;  // close to three days at 0.025 s
    static constexpr long kDefaultMinutes = 10;
    static constexpr long kMaxMinutes = 60 * 24 * 30;             // a month of game time
    static constexpr const char* kSnapshotsFolder = "snapshots";  // under the data directory

    int width = kDefaultWidth;  // the window's first size, or the headless frame
    int height = kDefaultHeight;
    long frames = 0;             // 0: the window runs until it is closed
    std::string snapshotFile;    // headless: no window, the last frame is written here
    std::string screenshotFile;  // window: the window's pixels after the last frame
    static constexpr const char* kDataFolder = datadir::kDataFolder;  // the world runner's too

    // The resource root: the generated art ("@1x".."@8x", "shared", "avt"). With --resources it
    // is the one folder that holds everything, art and hand-written files alike.
    std::string resourcesDir;
    // The hand-written files (texts, the server's configuration), searched ahead of the art;
    // empty when --resources gives one folder for all.
    std::string handWrittenDir;
    std::string dataDir;  // the writable directory: the settings store, so the player's account; absolute
    bool demo = false;    // the engine's demonstration scene in place of the game

    // The robot plays headless for `minutes` of game time, writing a PNG of each new screen into
    // snapshotsDir (default: kSnapshotsFolder under the data directory).
    bool autoplay = false;
    long minutes = kDefaultMinutes;
    std::string snapshotsDir;
    // --seed N: the robot's choices and every random generator of the game and its server come
    // from N, so the same N over a fresh account plays the same run again.
    bool hasSeed = false;
    uint32_t seed = 0;
    // --game KIND (repeatable): the games the robot plays, in turn, a table of each (default: hold'em).
    std::vector<int> games;

    bool headless() const { return !snapshotFile.empty(); }
    // Nothing asks for a window in particular (a screenshot, a frame count, the demo): without a
    // display the program then plays headless instead of refusing.
    bool autoplayWithoutDisplay() const {
        return !headless() && screenshotFile.empty() && frames == 0 && !demo;
    }
    // Makes this run an autoplay run with its defaults filled (snapshotsDir under the data folder).
    void chooseAutoplay();

    // Reads the arguments and fills the defaults (the data directory is created). On
    // kBadArgument, error says what is wrong.
    static Outcome parse(int argc, const char* const* argv, const std::string& defaultResources,
                         const std::string& defaultHandWritten, VantoOptions& options, std::string& error);
    static std::string usage(const std::string& program);
    // The game's own files are where the options say: the texts, the server's configuration and the
    // names table (in the hand-written folder or the resource root) and the art of every density; the
    // demonstration needs only the art. False, with the first file missing named, when they are not.
    bool hasGameFiles(std::string& error) const;
};
