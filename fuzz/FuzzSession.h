#pragma once
// What the fuzz targets share: one data directory for the settings store for the whole run
// (in memory where the system has /dev/shm, removed when the run ends, crashes included),
// a fresh server with a new
// account on demand, its generators fixed so that a crash repeats, and the chip ledger of
// the world since that fresh start.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MTRand.h"
#include "WorldLedger.h"
#include "WorldSession.h"
#include "resources/UserDefault.h"

namespace fuzzsession {

constexpr long kSeed = 20240611;

inline std::string& dataDir() {
    static std::string dir;
    return dir;
}

inline bool& started() {
    static bool value = false;
    return value;
}

inline void removeDataDir() {
    std::error_code ignored;
    if (!dataDir().empty()) std::filesystem::remove_all(dataDir(), ignored);
}

// A crash ends the run without exit handlers (the fuzzer writes its crash file and leaves at
// once), so a small child process removes the folder: it waits on a pipe whose only writer is
// the fuzzing process and reads end-of-file when that process is gone, however it ended.
inline void removeDataDirWhenDone() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "cannot watch the data directory %s: it stays behind\n", dataDir().c_str());
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[1]);
        char byte;
        while (::read(fds[0], &byte, 1) > 0) {
        }
        removeDataDir();
        ::_exit(0);
    }
    ::close(fds[0]);
    if (child < 0) {
        std::fprintf(stderr, "cannot watch the data directory %s: it stays behind\n", dataDir().c_str());
        ::close(fds[1]);
    }
    // The write end stays open, unused, for the life of this process.
}

// Called once from LLVMFuzzerInitialize.
inline void makeDataDir() {
    // The settings store syncs its file at every flush; in memory that costs nothing.
    std::error_code ec;
    const bool inMemory = std::filesystem::is_directory("/dev/shm", ec);
    std::string pattern = inMemory ? "/dev/shm/vanto_fuzz_XXXXXX" : "/tmp/vanto_fuzz_XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    if (!made) {
        std::fprintf(stderr, "cannot make a data directory for the settings store\n");
        std::abort();
    }
    dataDir() = std::string(made) + "/";
    removeDataDirWhenDone();
}

// The world's chips since the last fresh server: they must balance after every request.
inline WorldLedger& ledger() {
    static WorldLedger books(WorldSession::kPlayerUid);
    return books;
}

inline void checkLedger() {
    const std::string problem = ledger().check();
    if (problem.empty()) return;
    std::fprintf(stderr, "chips do not balance: %s\n", problem.c_str());
    std::abort();
}

inline void startFresh() {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(dataDir()) / eng::UserDefault::kFileName, ignored);
    WorldSession::start(dataDir(), VANTO_RESOURCES);
    // The server seeds its generators with the time; fixed draws make a crash repeat.
    srand48(kSeed);
    MTRand_int32().seed(static_cast<unsigned long>(kSeed));
    ledger().start();
    started() = true;
}

}  // namespace fuzzsession
