// The offline world without a screen: the stored player logs in, the local
// server runs for a number of simulated seconds (as fast as it can, or one
// per real second), the room events go to standard output second by second
// with the server's own lines, and a summary of the run follows.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "WorldClient.h"
#include "WorldEvents.h"
#include "WorldOptions.h"
#include "WorldSession.h"
#include "WorldTally.h"

namespace {

volatile std::sig_atomic_t gStopRequested = 0;

void requestStop(int) { gStopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "world";
    WorldOptions options;
    std::string error;
    switch (WorldOptions::parse(argc, argv, VANTO_RESOURCES, options, error)) {
        case WorldOptions::kHelp:
            std::fputs(WorldOptions::usage(program).c_str(), stdout);
            return 0;
        case WorldOptions::kBadArgument:
            std::fprintf(stderr, "%s: %s\n(%s --help shows the usage)\n", program.c_str(), error.c_str(),
                         program.c_str());
            return 2;
        case WorldOptions::kRun:
            break;
    }

    WorldSession::start(options.dataDir, options.resourcesDir);
    WorldTally tally;
    tally.attach();
    // Attached before the login, so the automatic player sees its answer.
    WorldClient client;
    if (options.autoClient) client.attach();
    if (!WorldSession::login()) {
        std::fprintf(stderr, "%s: the player could not log in (data in %s)\n", program.c_str(),
                     options.dataDir.c_str());
        WorldSession::stop();
        return 1;
    }
    tally.notePlayerBefore();
    WorldEvents events(stdout);
    events.observe(0);

    // An interrupted run still ends with its summary.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    int64_t done = 0;
    while (done < options.seconds && !gStopRequested) {
        if (options.autoClient) client.beforeTick(done);
        WorldSession::tick();
        ++done;
        if (options.autoClient) client.afterTick(done);
        events.observe(done);
        if (options.realtime) {
            // Lines show as they happen even when the output goes to a pipe.
            std::fflush(stdout);
            std::this_thread::sleep_until(begin + std::chrono::seconds(done));
        }
    }
    const double real = std::chrono::duration<double>(Clock::now() - begin).count();

    if (options.autoClient) client.finish(done);
    std::fflush(stdout);
    tally.print(stdout, done, real);
    if (options.autoClient) client.print(stdout);
    std::fflush(stdout);
    const int failedSaves = eng::UserDefault::getInstance()->getFailedFlushCount();
    if (failedSaves > 0) {
        std::fprintf(stderr, "%s: %d save(s) of the player's account failed (data in %s)\n", program.c_str(),
                     failedSaves, options.dataDir.c_str());
    }
    WorldSession::stop();
    return client.faults() > 0 || failedSaves > 0 ? 3 : 0;
}
