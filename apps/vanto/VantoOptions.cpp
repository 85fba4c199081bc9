/*
 * Turns the command line into a filled VantoOptions in three stages: the arguments are read and
 * checked one by one, then combinations that cannot run together are refused, then empty folders
 * get defaults and relative paths are made absolute. The order matters, since an option such as
 * --seed switches autoplay on before the combinations are judged, and the data folder is prepared
 * only once the arguments have passed. The first problem ends the parse with its text in error.
 * Checking for the game's own files is a separate step that needs the folders parse has filled in.
 */
#include "VantoOptions.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "CGameConfig.h"
#include "DataDir.h"
#include "ServerSeed.h"

namespace {

namespace fs = std::filesystem;

// Accepts plain decimal digits within min..max and leaves out untouched on failure.
bool parseCount(const std::string& text, long min, long max, long& out) {
    // strtoll would skip leading spaces and take a sign, so " 5", "+5" and "-5" are refused here,
    // as is an empty text.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // A stop before the end of the text means trailing characters, as in "12a". The range test
    // also makes the cast to long lossless, since min and max are longs.
    if (errno != 0 || *end != '\0' || value < min || value > max) return false;
    out = static_cast<long>(value);
    return true;
}

// "1280x720"
bool parseSize(const std::string& text, int& width, int& height) {
    // "1280x720" splits at index 4 into "1280" and "720". The split is at the first x, so
    // "64x64x64" leaves "64x64" as the height, which parseCount refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!parseCount(text.substr(0, x), VantoOptions::kMinSide, VantoOptions::kMaxSide, w)) return false;
    if (!parseCount(text.substr(x + 1), VantoOptions::kMinSide, VantoOptions::kMaxSide, h)) return false;
    // Written only after both sides have passed, so a bad height does not leave a new width
    // behind.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

// Starts from fresh defaults, so nothing from an earlier parse survives. After kHelp or
// kBadArgument the options may be only partly filled, as the function returns from wherever it
// stands.
VantoOptions::Outcome VantoOptions::parse(int argc, const char* const* argv,
                                          const std::string& defaultResources,
                                          const std::string& defaultHandWritten, VantoOptions& options,
                                          std::string& error) {
    options = VantoOptions();
    // minutes starts at its default of 10, so the value alone could not tell "--minutes 10" from
    // no option at all; the flags record what was really given.
    bool framesGiven = false;
    bool minutesGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        const size_t equals = arg.find('=');
        // "--size=800x600" becomes arg "--size" and value "800x600". Only the first equals sign
        // splits, so a file name may contain others.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg.resize(equals);
            hasValue = true;
        }
        // Arguments are taken from left to right: "--help --frames x" gives the help, while
        // "--frames x --help" stops at the bad number.
        if (arg == "--help" || arg == "-h") return kHelp;
        if (arg == "--demo" && !hasValue) {
            options.demo = true;
            continue;
        }
        if (arg == "--autoplay" && !hasValue) {
            options.autoplay = true;
            continue;
        }
        if (arg != "--frames" && arg != "--snapshot" && arg != "--screenshot" && arg != "--size" &&
            arg != "--resources" && arg != "--data" && arg != "--minutes" && arg != "--snapshots" &&
            arg != "--seed" && arg != "--game") {
            // A switch with a value attached, such as "--demo=1", ends here too. The message
            // quotes argv[i] because arg has already lost its value.
            error = "unknown argument \"" + std::string(argv[i]) + "\"";
            return kBadArgument;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return kBadArgument;
            }
            // Advancing i keeps the loop from reading the value again as an option.
            value = argv[++i];
        }
        if (arg == "--frames") {
            // Zero is refused because frames == 0 stands for a run without a limit.
            if (!parseCount(value, 1, kMaxFrames, options.frames)) {
                error = "--frames: \"" + value + "\" is not a whole number from 1 to " +
                        std::to_string(kMaxFrames);
                return kBadArgument;
            }
            framesGiven = true;
        } else if (arg == "--minutes") {
            if (!parseCount(value, 1, kMaxMinutes, options.minutes)) {
                error = "--minutes: \"" + value + "\" is not a whole number from 1 to " +
                        std::to_string(kMaxMinutes);
                return kBadArgument;
            }
            minutesGiven = true;
        } else if (arg == "--seed") {
            if (!ServerSeed::parse(value, options.seed)) {
                error = "--seed: \"" + value + "\" is not a whole number from 0 to 4294967295";
                return kBadArgument;
            }
            // Seed 0 is a valid choice and also the field's default, so a separate flag says that
            // one was given.
            options.hasSeed = true;
        } else if (arg == "--game") {
            long kind = 0;
            if (!parseCount(value, 0, kGameKindCount - 1, kind)) {
                error = "--game: \"" + value + "\" is not a game kind from 0 to " +
                        std::to_string(kGameKindCount - 1);
                return kBadArgument;
            }
            // Kinds keep the order of the command line, and one given twice is listed twice.
            options.games.push_back(static_cast<int>(kind));
        } else if (arg == "--size") {
            if (!parseSize(value, options.width, options.height)) {
                error = "--size: \"" + value + "\" is not WIDTHxHEIGHT with each side from " +
                        std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels";
                return kBadArgument;
            }
        } else if (value.empty()) {
            // Only the options that take a path get this far. An empty one, as in "--data=", is
            // refused because an empty string means "not given" in the checks below.
            error =
                arg + " needs a " +
                (arg == "--resources" || arg == "--data" || arg == "--snapshots" ? "directory" : "file name");
            return kBadArgument;
        } else if (arg == "--snapshot") {
            options.snapshotFile = value;
        } else if (arg == "--screenshot") {
            options.screenshotFile = value;
        } else if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--snapshots") {
            options.snapshotsDir = value;
        } else {
            // What is left is --resources. An option added to the list of known names without its
            // own branch would land here and overwrite the folder.
            options.resourcesDir = value;
        }
    }

    if (!options.snapshotFile.empty() && !options.screenshotFile.empty()) {
        error = "--snapshot runs without a window and --screenshot needs one; give only one of them";
        return kBadArgument;
    }
    if (!options.screenshotFile.empty() && !framesGiven) {
        error = "--screenshot needs --frames N: the window's pixels are read after the last frame";
        return kBadArgument;
    }
    // The robot's own settings ask for the robot's run.
    if (minutesGiven || !options.snapshotsDir.empty() || options.hasSeed || !options.games.empty()) {
        options.autoplay = true;
    }
    // Judged after the implied switch, so "--seed 5 --frames 10" is refused even though --autoplay
    // was not typed.
    if (options.autoplay &&
        (options.headless() || !options.screenshotFile.empty() || framesGiven || options.demo)) {
        error =
            "--autoplay runs the robot for --minutes of game time; it takes no --snapshot, --screenshot, "
            "--frames or --demo";
        return kBadArgument;
    }
    // A snapshot of the first frame shows the scene as it is installed.
    if (options.headless() && !framesGiven) options.frames = 1;

    if (options.resourcesDir.empty()) {
        options.resourcesDir = defaultResources;
        options.handWrittenDir = defaultHandWritten;
    }
    // With an error code is_directory answers false instead of throwing on a path it cannot
    // examine. The test runs before the paths are made absolute, so the message shows the folder
    // as it was given.
    std::error_code ec;
    for (const std::string& dir : {options.resourcesDir, options.handWrittenDir}) {
        if (!dir.empty() && !fs::is_directory(dir, ec)) {
            error = "--resources: " + dir + " is not a directory";
            return kBadArgument;
        }
    }
    // The engine searches a relative root under its own default, not the working directory: keep
    // the folder the person named, as --data is kept.
    for (std::string* dir : {&options.resourcesDir, &options.handWrittenDir}) {
        // Only a relative path is rewritten and gets the slash; an absolute one stays as given.
        if (!dir->empty() && fs::path(*dir).is_relative()) *dir = datadir::absoluteDir(*dir) + "/";
    }

    if (options.dataDir.empty()) options.dataDir = datadir::defaultDataDir();
    if (options.dataDir.empty()) {
        error = "no home directory to keep the player's data in; give one with --data";
        return kBadArgument;
    }
    options.dataDir = datadir::absoluteDir(options.dataDir);
    // Comes after the checks on the other arguments, so a command line refused by them does not
    // prepare a data folder.
    if (!datadir::prepareDataDir(options.dataDir, error)) return kBadArgument;
    if (!options.snapshotsDir.empty()) options.snapshotsDir = datadir::absoluteDir(options.snapshotsDir);
    // Needs dataDir in its absolute form, since the default snapshots folder is built from it.
    if (options.autoplay) options.chooseAutoplay();
    return kRun;
}

// Looks for each needed name in both folders and stops at the first one found in neither.
bool VantoOptions::hasGameFiles(std::string& error) const {
    std::error_code ec;
    const auto found = [&](const std::string& name) {
        for (const std::string& dir : {handWrittenDir, resourcesDir}) {
            // exists accepts a directory as well as a file, which the entry "shared" relies on if
            // it is a folder. An unset handWrittenDir is skipped, as joining it would search the
            // working directory.
            if (!dir.empty() && fs::exists(fs::path(dir) / name, ec)) return true;
        }
        return false;
    };
    // The order of the list decides which missing name is reported. The demonstration checks these
    // 4 entries, the game 8.
    std::vector<std::string> needed = {"@1x/gui.plist", "@2x/gui.plist", "@4x/gui.plist", "@8x/gui.plist"};
    if (!demo) {
        for (const char* name : {"localization.plist", "gameSvrConfig.txt", "names.json", "shared"}) {
            needed.push_back(name);
        }
    }
    for (const std::string& name : needed) {
        if (!found(name)) {
            error = "--resources: " + resourcesDir +
                    (handWrittenDir.empty() ? "" : " (with " + handWrittenDir + ")") + " holds no " + name +
                    ": not the game's files";
            return false;
        }
    }
    return true;
}

// Must run after dataDir is filled: "/d" gives "/d/snapshots". A folder already chosen is kept, so
// a second call changes nothing.
void VantoOptions::chooseAutoplay() {
    autoplay = true;
    if (snapshotsDir.empty()) snapshotsDir = dataDir + "/" + kSnapshotsFolder;
}

// Sizes, minutes and folder names come from the constants parse uses, so they follow a change
// there. The seed range, the frame time and the list of game kinds are plain text and have to be
// edited by hand.
std::string VantoOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [--size WxH] [--frames N] [--screenshot FILE] [--data DIR] [--resources DIR] [--demo]\n"
           "       " +
           program +
           " --snapshot FILE [--frames N] [--size WxH] [--data DIR] [--resources DIR] [--demo]\n"
           "       " +
           program +
           " --autoplay [--minutes N] [--snapshots DIR] [--seed N] [--size WxH] [--data DIR]\n"
           "       " +
           std::string(program.size(), ' ') +
           " [--resources DIR]\n"
           "\n"
           "Runs the game in a window for a person to play: the mouse is a finger, Escape is the\n"
           "back key, sounds play, and frames run every 0.025 s. The window can be resized; the\n"
           "picture follows it. Minimising it sends the game to the background.\n"
           "With --autoplay, or without a display, the robot plays instead, headless: it goes\n"
           "through the screens with touches and the back key for N minutes of game time, as fast\n"
           "as the frames go, every game in turn, writes a PNG of every new screen it reaches and ends with "
           "a summary\n"
           "(hands, chips, screens seen, faults, per game); a fault makes the exit status 3.\n"
           "\n"
           "  --size WxH         the window's size in pixels (default " +
           std::to_string(kDefaultWidth) + "x" + std::to_string(kDefaultHeight) +
           ")\n"
           "  --frames N         stop after N frames (default: run until the window is closed)\n"
           "  --screenshot FILE  with --frames: write the window's last frame to FILE as a PNG\n"
           "  --snapshot FILE    no window and no display needed: run N frames (default 1) off\n"
           "                     screen at --size and write the last one to FILE as a PNG\n"
           "  --data DIR         where the settings store and the player's account live\n"
           "                     (default $XDG_DATA_HOME/" +
           std::string(kDataFolder) + " or ~/.local/share/" + std::string(kDataFolder) +
           ", as the world runner)\n"
           "  --resources DIR    one folder holding all the game's files: art, sounds, texts and\n"
           "                     the server's configuration (default: the art this build generated\n"
           "                     and the source tree's Resources/)\n"
           "  --demo             the engine's demonstration scene in place of the game\n"
           "  --autoplay         the robot plays headless (also the choice when there is no display)\n"
           "  --minutes N        (implies --autoplay) minutes of game time (default " +
           std::to_string(kDefaultMinutes) +
           ")\n"
           "  --snapshots DIR    (implies --autoplay) where the screens' PNGs go (default DATA/" +
           kSnapshotsFolder +
           ")\n"
           "  --seed N           (implies --autoplay) the robot's choices and every random generator\n"
           "                     of the game and its server from N, 0 to 4294967295: the same N over\n"
           "                     a fresh --data folder plays the same run again (default: the robot's\n"
           "                     own seed, the generators seeded from the clock); the summary names it\n"
           "  --game KIND        (implies --autoplay, repeatable) a game the robot plays: 0 Ta la,\n"
           "                     1 Tien len, 2 Tien len two seats, 3 hold'em, 4 Hong Kong stud, 5 slot,\n"
           "                     6 Mau binh, 7 Tien len by rank; several are played in turn, a table of\n"
           "                     each (default: every game in turn)\n"
           "  --help             this text\n";
}
