/*
 * Turns the command line into a checked WorldOptions, or into an outcome telling the caller to
 * show the usage or an error. parse() works in two stages: the loop reads the arguments and checks
 * the values that need no disk, then the directories get their defaults, are made absolute and are
 * checked. A bad argument therefore returns before a data directory is prepared. On kHelp or
 * kBadArgument the options may be only partly filled, so they are meant for use after kRun alone.
 */
#include "WorldOptions.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "CGameConfig.h"
#include "DataDir.h"
#include "ServerSeed.h"

namespace {

namespace fs = std::filesystem;

// Accepts plain decimal digits from 0 to kMaxSeconds and leaves seconds untouched on failure. The
// test of the first character is needed because strtoll would skip leading blanks and take a sign,
// so " 5", "+5" and "-5" are refused here.
bool parseSeconds(const std::string& text, int64_t& seconds) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // end must have reached the terminator: "10s" stops at the "s" and is refused, while "010" is
    // read in base ten as 10.
    if (errno != 0 || *end != '\0' || value > WorldOptions::kMaxSeconds) return false;
    seconds = value;
    return true;
}

}  // namespace

WorldOptions::Outcome WorldOptions::parse(int argc, const char* const* argv,
                                          const std::string& defaultResources, WorldOptions& options,
                                          std::string& error) {
    // Starts from the defaults, so nothing from an earlier use of the same object survives.
    options = WorldOptions();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        const size_t equals = arg.find('=');
        // Both "--seconds 60" and "--seconds=60" work. The split is at the first equals sign, so
        // "--data=a=b" gives the value "a=b"; words without the leading dashes are left whole.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg.resize(equals);
            hasValue = true;
        }
        // Returns at once, so arguments after --help are not looked at, though a bad one before it
        // has already been reported.
        if (arg == "--help" || arg == "-h") return kHelp;
        if (arg == "--realtime") {
            if (hasValue) {
                error = "--realtime takes no value";
                return kBadArgument;
            }
            options.realtime = true;
            continue;
        }
        // Names are checked before a value is fetched, so an unknown last argument is reported as
        // unknown and not as lacking a value. The message uses argv[i] because arg may have lost
        // its "=value" part.
        if (arg != "--data" && arg != "--resources" && arg != "--seconds" && arg != "--client" &&
            arg != "--seed") {
            error = "unknown argument \"" + std::string(argv[i]) + "\"";
            return kBadArgument;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return kBadArgument;
            }
            // Advancing i uses up the value, so the loop does not read it as an argument of its
            // own.
            value = argv[++i];
        }
        if (arg == "--client") {
            if (value != "auto" && value != "none") {
                error = "--client: \"" + value + "\" is not auto or none";
                return kBadArgument;
            }
            options.autoClient = value == "auto";
        } else if (arg == "--seed") {
            if (!ServerSeed::parse(value, options.seed)) {
                error = "--seed: \"" + value + "\" is not a whole number from 0 to 4294967295";
                return kBadArgument;
            }
            // A separate flag is needed because 0 is a valid seed and so cannot stand for "none
            // given".
            options.hasSeed = true;
        } else if (arg == "--seconds") {
            if (!parseSeconds(value, options.seconds)) {
                error = "--seconds: \"" + value + "\" is not a whole number of seconds from 0 to " +
                        std::to_string(kMaxSeconds);
                return kBadArgument;
            }
        } else if (value.empty()) {
            // Only --data and --resources get this far with an empty value, as in "--data="; the
            // branches above judge their own values.
            error = arg + " needs a directory";
            return kBadArgument;
        } else if (arg == "--data") {
            options.dataDir = value;
        } else {
            options.resourcesDir = value;
        }
    }

    if (options.dataDir.empty()) options.dataDir = datadir::defaultDataDir();
    // Tested again because the default can be empty too.
    if (options.dataDir.empty()) {
        error = "no home directory to keep the player's data in; give one with --data";
        return kBadArgument;
    }
    // Made absolute first, so the directory prepared is the same one the options keep.
    options.dataDir = datadir::absoluteDir(options.dataDir);
    if (!datadir::prepareDataDir(options.dataDir, error)) return kBadArgument;

    if (options.resourcesDir.empty()) options.resourcesDir = defaultResources;
    // Kept as the folder under the working directory at start, as --data is.
    if (fs::path(options.resourcesDir).is_relative())
        options.resourcesDir = datadir::absoluteDir(options.resourcesDir);
    // With an error code, a path that cannot be examined counts as a missing file instead of
    // throwing.
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(options.resourcesDir) / CGameConfig::kFileName, ec)) {
        error = "--resources: no " + std::string(CGameConfig::kFileName) + " in " + options.resourcesDir;
        return kBadArgument;
    }
    return kRun;
}

// The limits, the default seconds and the data folder come from the constants parse() uses, so
// that part of the text follows them. The exit statuses are written out and have to be kept in
// step with runWorld by hand.
std::string WorldOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [--data DIR] [--resources DIR] [--seconds N] [--realtime] [--client auto|none]\n"
           "       [--seed N]\n"
           "\n"
           "Runs the offline game world without a screen: logs the stored player in, advances the\n"
           "local server by N simulated seconds, prints the room events as they happen and ends\n"
           "with a summary of rooms, games, bots and the player's money.\n"
           "\n"
           "  --data DIR       where the settings store and the player's account live\n"
           "                   (default $XDG_DATA_HOME/" +
           std::string(kDataFolder) + " or ~/.local/share/" + kDataFolder +
           ")\n"
           "  --resources DIR  the packaged Resources folder with gameSvrConfig.txt and names.json\n"
           "                   (default: the source tree's Resources)\n"
           "  --seconds N      simulated seconds to run, 0 to " +
           std::to_string(kMaxSeconds) + " (default " + std::to_string(kDefaultSeconds) +
           ")\n"
           "  --realtime       one simulated second per real second instead of as fast as possible\n"
           "  --client auto    the automatic player plays every game in turn, a quarter of an hour\n"
           "                   each, and the stored account, the seated chips and the world's chip\n"
           "                   ledger are checked as it goes\n"
           "                   (default none: the player stays logged in outside the games)\n"
           "  --seed N         seeds every random generator of the server from N, 0 to 4294967295,\n"
           "                   so the same N (with the same account and options) plays the same run\n"
           "                   again; the automatic player's choices come from N too\n"
           "                   (default: the generators are seeded from the clock; the summary\n"
           "                   names the seed)\n"
           "  --help           this text\n"
           "\n"
           "Exit status: 0 done, 1 the player could not log in, 2 a bad argument,\n"
           "3 a check of the automatic player failed or the account could not be saved.\n";
}
