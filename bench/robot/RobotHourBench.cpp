// The robot's simulated hour: the game launched as the program launches it, then one hour of
// game time of the robot's play under its checks, frames drawn nowhere (as the headless run does
// between snapshots). The rate counter is simulated seconds per real second (aim: 100 or more).
#include <benchmark/benchmark.h>

#include "AppHooks.h"
#include "ClientMsgHandle.h"
#include "GameLaunch.h"
#include "GlobalVar.h"
#include "ResetAll.h"
#include "RobotSession.h"
#include "TempDir.h"
#include "UtilText.h"
#include "VantoApp.h"
#include "VantoOptions.h"
#include "scene/Director.h"
#include "scene/GLView.h"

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

void BM_RobotSimulatedHour(benchmark::State& state) {
    int64_t faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetGame();
        TempDir data;
        VantoOptions options;
        options.resourcesDir = VANTO_ASSETS_DIR;
        options.handWrittenDir = VANTO_RESOURCES;
        options.dataDir = data.path.substr(0, data.path.size() - 1);
        VantoApp* app = prepareGame(options);
        eng::GLView* view = eng::GLView::create("bench");
        view->setFrameSize(1280, 720);
        eng::Director::getInstance()->setOpenGLView(view);
        eng::Director::getInstance()->setRenderer(nullptr);
        state.ResumeTiming();

        app->launch();
        robot::RobotSession session(20261227);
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

}  // namespace
