// The robot's runs through the screens, each from the game's own launch, frames drawn nowhere (as
// the headless run does between snapshots):
// - BM_RobotSimulatedHour: one hour of hold'em; the rate counter is simulated seconds per real
//   second (aim: 100 or more).
// - BM_RobotSimulatedDay: a simulated day of the whole app, every game in turn with the errands
//   between them, as `vanto --autoplay` plays it. It samples the process's memory (resident and
//   heap in use) at every simulated hour, and draws each new screen with the software renderer
//   twice as it is first reached: its first frame (pictures and glyphs met for the first time)
//   and a steady one. It prints the hours' memory and the screens' frame times as tables; the
//   counters give the rate, the peak memory, the growth after the first hour, the faults and
//   whether the books balanced at the end.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppHooks.h"
#include "ClientMsgHandle.h"
#include "GameLaunch.h"
#include "GlobalVar.h"
#include "ResetAll.h"
#include "RobotSession.h"
#include "ServerSeed.h"
#include "TempDir.h"
#include "UtilText.h"
#include "VantoApp.h"
#include "VantoOptions.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"

namespace {

void resetGame() {
    eng::Director::getInstance()->reset();
    CLIENT::GameMsgHandle::resetForTest();
    endGame();
    AppHooks::clear();
    GlobalVar::resetForTest();
    util_resetMissingTextKeys();
    testsupport::resetAll();
}

constexpr double kHour = 3600.0;
constexpr int kWidth = 1280, kHeight = 720;
constexpr uint32_t kSeed = 20261227;

// The game launched as the program launches it, over a fresh data folder.
VantoApp* launchGame(const TempDir& data) {
    VantoOptions options;
    options.resourcesDir = VANTO_ASSETS_DIR;
    options.handWrittenDir = VANTO_RESOURCES;
    options.dataDir = data.path.substr(0, data.path.size() - 1);
    VantoApp* app = prepareGame(options);
    eng::GLView* view = eng::GLView::create("bench");
    view->setFrameSize(kWidth, kHeight);
    eng::Director::getInstance()->setOpenGLView(view);
    eng::Director::getInstance()->setRenderer(nullptr);
    return app;
}

void BM_RobotSimulatedHour(benchmark::State& state) {
    int64_t faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetGame();
        TempDir data;
        VantoApp* app = launchGame(data);
        state.ResumeTiming();

        app->launch();
        robot::RobotSession session(kSeed);
        session.run(kHour);
        faults += static_cast<int64_t>(session.summary().faults.size());

        state.PauseTiming();
        resetGame();
        state.ResumeTiming();
    }
    state.counters["simulated_s_per_s"] =
        benchmark::Counter(kHour * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["faults"] = static_cast<double>(faults);
}
BENCHMARK(BM_RobotSimulatedHour)->Unit(benchmark::kMillisecond)->Iterations(3);

// The process's resident memory now and at its peak, in MiB, from the kernel's account of it.
void residentMiB(double& now, double& peak) {
    now = peak = 0.0;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        const double kib = std::atof(line.c_str() + std::min(line.size(), line.find(':') + 1));
        if (line.rfind("VmRSS:", 0) == 0) now = kib / 1024.0;
        if (line.rfind("VmHWM:", 0) == 0) peak = kib / 1024.0;
    }
}

double heapInUseMiB() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct ScreenFrames {
    std::string screen;
    double firstMs = 0.0, steadyMs = 0.0;
};

void BM_RobotSimulatedDay(benchmark::State& state) {
    constexpr int kHours = 24;
    robot::RobotSession::Summary summary;
    std::vector<double> resident, heap;
    std::vector<ScreenFrames> frames;
    double peak = 0.0, realSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        resetGame();
        resident.clear();
        heap.clear();
        frames.clear();
        TempDir data;
        ServerSeed::set(kSeed);
        VantoApp* app = launchGame(data);
        std::unique_ptr<eng::SoftwareCanvas> canvas = eng::SoftwareCanvas::create(kWidth, kHeight);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        app->launch();
        robot::RobotSession session(kSeed);
        session.player().setGameKinds(robot::RobotPlayer::everyGame());
        int last = 0;
        session.setSnapshotHook([&](const std::string& screen, int number) {
            if (!canvas || number == last) return;
            last = number;
            ScreenFrames f;
            f.screen = screen;
            f.firstMs = millisecondsOf([&] { canvas->renderRunningScene(); });
            f.steadyMs = millisecondsOf([&] { canvas->renderRunningScene(); });
            frames.push_back(f);
        });
        for (int hour = 0; hour < kHours; ++hour) {
            session.run(kHour);
            double now = 0.0;
            residentMiB(now, peak);
            resident.push_back(now);
            heap.push_back(heapInUseMiB());
        }
        summary = session.summary();
        realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        session.setSnapshotHook(nullptr);
        resetGame();
        ServerSeed::clear();
        state.ResumeTiming();
    }
    std::fputs(robot::RobotSession::format(summary).c_str(), stdout);
    std::printf("\n| simulated hour | resident MiB | heap in use MiB |\n| --- | --- | --- |\n");
    for (size_t h = 0; h < resident.size(); ++h)
        std::printf("| %zu | %.1f | %.1f |\n", h + 1, resident[h], heap[h]);
    std::printf("\n| screen | first frame ms | steady frame ms |\n| --- | --- | --- |\n");
    for (const ScreenFrames& f : frames)
        std::printf("| %s | %.2f | %.2f |\n", f.screen.c_str(), f.firstMs, f.steadyMs);
    std::printf("\nreal time %.1f s, %.0f simulated seconds per real second, peak resident %.1f MiB\n\n",
                realSeconds, kHours * kHour / realSeconds, peak);
    std::fflush(stdout);
    state.counters["real_s"] = realSeconds;
    state.counters["simulated_s_per_s"] = kHours * kHour / realSeconds;
    state.counters["peak_rss_mib"] = peak;
    state.counters["rss_growth_after_hour1_mib"] =
        resident.empty() ? 0.0 : resident.back() - resident.front();
    state.counters["heap_growth_after_hour1_mib"] = heap.empty() ? 0.0 : heap.back() - heap.front();
    state.counters["faults"] = static_cast<double>(summary.faults.size());
    state.counters["books_balanced"] = summary.ledgerBalanced ? 1.0 : 0.0;
}
BENCHMARK(BM_RobotSimulatedDay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
