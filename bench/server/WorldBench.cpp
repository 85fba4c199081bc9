// The whole local server on its one-second clock: every game server of the
// packaged configuration enabled, automatic rooms on, bots opening rooms and
// playing, the stored player logged in and idle. One iteration is one
// simulated second; the counter gives simulated seconds per real second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "WorldSession.h"

namespace {

std::string packagedResources() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Resources").string();
}

// The server's room events go to standard output; keep them off the benchmark's table.
class QuietStdout {
  public:
    QuietStdout() : saved(::dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        if (std::FILE* null = std::fopen("/dev/null", "w")) {
            ::dup2(::fileno(null), STDOUT_FILENO);
            std::fclose(null);
        }
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved >= 0) {
            ::dup2(saved, STDOUT_FILENO);
            ::close(saved);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

  private:
    int saved;
};

// Argument: simulated seconds run before the timing, so that the rooms have filled up.
void BM_WorldSecond(benchmark::State& state) {
    TempDir data;
    {
        QuietStdout quiet;
        WorldSession::start(data.path, packagedResources());
        if (!WorldSession::login()) {
            WorldSession::stop();
            state.SkipWithError("the player could not log in");
            return;
        }
        for (int64_t i = 0; i < state.range(0); ++i) WorldSession::tick();
        for (auto _ : state) WorldSession::tick();
        WorldSession::stop();
    }
    state.counters["sim_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldSecond)->Arg(0)->Arg(600)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
