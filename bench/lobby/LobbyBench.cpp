// The lobby with the local server in the process, headless, on the generated art: from the
// launch to the lobby's first frame (the login scene's automatic guest login answered), and the
// lobby drawn by the software renderer at 1280 x 720 and 1920 x 1080 with the art the launch picks
// for that window: its first frame and its steady frames apart. The canvas stands for the game's
// window, there from the launch on.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ClientMsgHandle.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "ResetAll.h"
#include "TempDir.h"
#include "VantoApp.h"
#include "VantoScene.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "sdl/SoftwareCanvas.h"

namespace {

constexpr float kDt = 0.025f;
constexpr int kMaxFrames = 400;

// Everything as the game program sets it up before its launch, on a fresh data folder.
void prepare(const std::string& writable, int width = 1280, int height = 720) {
    testsupport::resetAll();
    GlobalVar::resetForTest();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setDefaultResourceRootPath(VANTO_ASSETS_DIR);
    files->addSearchPath(VANTO_RESOURCES);
    files->setWritablePath(writable);
    LoginScene::registerWithAppBase();
    LobbyScene::registerWithAppBase();
    VantoScene::registerWithAppBase();
    CLIENT::GameMsgHandle::attach();
    eng::Director::getInstance()->setOpenGLView(eng::GLView::createWithRect(
        "bench", eng::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))));
}

// Launches and runs frames until the lobby has drawn its first one; false if it never does.
bool launchToLobby() {
    VantoApp* app = appInit();
    if (!app->launch()) return false;
    eng::Director* director = eng::Director::getInstance();
    for (int i = 0; i < kMaxFrames; ++i) {
        director->mainLoop(kDt);
        if (dynamic_cast<LobbyScene*>(GlobalVar::curScene) && GlobalVar::myInfo &&
            director->getRunningScene() &&
            director->getRunningScene()->getChildByTag(0) == GlobalVar::curScene)
            return true;
    }
    return false;
}

void shutDown() {
    CLIENT::GameMsgHandle::resetForTest();
    appShutdown();
    testsupport::resetAll();
}

}  // namespace

static void BM_LaunchToFirstLobbyFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TempDir writable;
        prepare(writable.path);
        state.ResumeTiming();
        if (!launchToLobby()) state.SkipWithError("the lobby never came");
        state.PauseTiming();
        shutDown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstLobbyFrame)->Unit(benchmark::kMillisecond);

// The lobby's first picture: everything up to the frame before it is not timed.
static void BM_LobbyFirstFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        TempDir writable;
        prepare(writable.path, width, height);
        auto canvas = eng::SoftwareCanvas::create(width, height);
        const bool came = canvas && launchToLobby();
        state.ResumeTiming();
        if (!came) {
            state.SkipWithError("the lobby never came");
            break;
        }
        benchmark::DoNotOptimize(canvas->renderRunningScene());
        state.PauseTiming();
        canvas.reset();
        shutDown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LobbyFirstFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Steady frames of the lobby as it came (a new account's, with the terms dialog up over its
// dimming layer), with the static layer or with every draw painted every frame.
static void steadyLobbyFrames(benchmark::State& state, bool staticLayer, bool termsUp) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    TempDir writable;
    prepare(writable.path, width, height);
    auto canvas = eng::SoftwareCanvas::create(width, height);
    if (!canvas) {
        state.SkipWithError("no software canvas");
        return;
    }
    canvas->getRenderer().setStaticLayer(staticLayer);
    if (!launchToLobby()) {
        state.SkipWithError("the lobby never came");
        return;
    }
    auto* lobby = dynamic_cast<LobbyScene*>(GlobalVar::curScene);
    if (termsUp && (!lobby || !lobby->getTermsDialog())) {
        state.SkipWithError("no lobby with the terms up");
        return;
    }
    if (termsUp)
        for (int i = 0; i < 20; ++i) eng::Director::getInstance()->mainLoop(kDt);  // the dialog has come in
    // The first frame decodes what was not decoded yet: it has its own figure above.
    canvas->renderRunningScene();
    for (auto _ : state) {
        eng::Director::getInstance()->mainLoop(kDt);
        if (!canvas->renderRunningScene()) state.SkipWithError("render failed");
    }
    canvas.reset();
    shutDown();
}

static void BM_LobbyFrameSoftware(benchmark::State& state) {
    steadyLobbyFrames(state, true, false);
}
BENCHMARK(BM_LobbyFrameSoftware)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The lobby of a new account with the terms dialog up over its dimming layer, steady frames at
// 1280 x 720 and 1920 x 1080: with the static layer as the game has it (third argument 1), and
// with every draw painted every frame (0), what a frame costs when something under the dialog
// moves.
static void BM_LobbyTermsFrame(benchmark::State& state) {
    steadyLobbyFrames(state, state.range(2) != 0, true);
}
BENCHMARK(BM_LobbyTermsFrame)
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 1})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond);
