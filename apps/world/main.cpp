// The offline world without a screen: the stored player logs in, the local
// server runs for a number of simulated seconds (as fast as it can, or one
// per real second), the room events go to standard output second by second
// with the server's own lines, and a summary of the run follows.
#include <csignal>
#include <cstdio>
#include <string>

#include "WorldOptions.h"
#include "WorldRun.h"

namespace {

volatile std::sig_atomic_t gStopRequested = 0;

void requestStop(int) {
    gStopRequested = 1;
}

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
    // An interrupted run still ends with its summary.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    return runWorld(options, stdout, stderr, program, &gStopRequested);
}
