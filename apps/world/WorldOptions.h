#pragma once
// The world runner's command line.
#include <cstdint>
#include <string>

#include "DataDir.h"

struct WorldOptions {
    enum Outcome { kRun, kHelp, kBadArgument };

    static constexpr int64_t kDefaultSeconds = 600;
    static constexpr int64_t kMaxSeconds = 100000000;  // a little over three years of server clock
    static constexpr const char* kDataFolder = datadir::kDataFolder;

    std::string dataDir;       // the settings store (and so the stored account) lives here; absolute
    std::string resourcesDir;  // holds "gameSvrConfig.txt" and "names.json"
    int64_t seconds = kDefaultSeconds;
    bool realtime = false;
    bool autoClient = false;  // --client auto: the automatic player plays every game, with checks
    bool hasSeed = false;     // --seed N: the server's generators (and the automatic player) replay N
    uint32_t seed = 0;

    // Reads the arguments; fills the defaults, creates the data directory and checks both
    // directories. On kBadArgument, error says what is wrong.
    static Outcome parse(int argc, const char* const* argv, const std::string& defaultResources,
                         WorldOptions& options, std::string& error);
    static std::string usage(const std::string& program);
};
