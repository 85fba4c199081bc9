#include "WorldRun.h"

#include <chrono>
#include <thread>

#include "CGameConfig.h"
#include "ServerSeed.h"
#include "WorldClient.h"
#include "WorldEvents.h"
#include "WorldSession.h"
#include "WorldTally.h"

int runWorld(const WorldOptions& options, std::FILE* out, std::FILE* err, const std::string& program,
             const volatile std::sig_atomic_t* stop) {
    // Before the server comes up: the front end and the server core seed as they start.
    if (options.hasSeed) {
        ServerSeed::set(options.seed);
    } else {
        ServerSeed::clear();
    }
    WorldSession::start(options.dataDir, options.resourcesDir);
    // A configuration that yields no game would run an empty world and call it a success.
    const std::string noGame = CGameConfig::getInstance()->noGameReason();
    if (!noGame.empty()) {
        std::fprintf(err, "%s: %s in %s yields no game: %s\n", program.c_str(), CGameConfig::kFileName,
                     options.resourcesDir.c_str(), noGame.c_str());
        WorldSession::stop();
        return 2;
    }
    WorldTally tally;
    tally.attach();
    // Attached before the login, so the automatic player sees its answer.
    WorldClient client(options.hasSeed ? options.seed : WorldClient::kSeed);
    if (options.autoClient) client.attach();
    if (!WorldSession::login()) {
        std::fprintf(err, "%s: the player could not log in (data in %s)\n", program.c_str(),
                     options.dataDir.c_str());
        WorldSession::stop();
        return 1;
    }
    tally.notePlayerBefore();
    WorldEvents events(out);
    events.observe(0);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    int64_t done = 0;
    while (done < options.seconds && !(stop && *stop)) {
        if (options.autoClient) client.beforeTick(done);
        WorldSession::tick();
        ++done;
        if (options.autoClient) client.afterTick(done);
        events.observe(done);
        if (options.realtime) {
            // Lines show as they happen even when the output goes to a pipe.
            std::fflush(out);
            std::this_thread::sleep_until(begin + std::chrono::seconds(done));
        }
    }
    const double real = std::chrono::duration<double>(Clock::now() - begin).count();

    if (options.autoClient) client.finish(done);
    std::fflush(out);
    tally.print(out, done, real);
    if (options.autoClient) client.print(out);
    std::fprintf(
        out, "%s%s\n", ServerSeed::describe().c_str(),
        options.hasSeed ? "; the same --seed plays this run again" : "; --seed N makes a run repeatable");
    std::fflush(out);
    const int failedSaves = eng::UserDefault::getInstance()->getFailedFlushCount();
    if (failedSaves > 0) {
        std::fprintf(err, "%s: %d save(s) of the player's account failed (data in %s)\n", program.c_str(),
                     failedSaves, options.dataDir.c_str());
    }
    WorldSession::stop();
    return client.faults() > 0 || failedSaves > 0 ? 3 : 0;
}
