// The lobby with the local server in the process, headless, on the generated art: from the
// launch to the lobby's first frame (the login scene's automatic guest login answered), and one
// frame of the lobby drawn by the software renderer at 1280 x 720.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ClientMsgHandle.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "ResetAll.h"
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

std::string freshFolder() {
    char pattern[] = "/tmp/vanto_bench_XXXXXX";
    return std::string(mkdtemp(pattern)) + "/";
}

// Everything as the game program sets it up before its launch, on a fresh data folder.
void prepare(const std::string& writable) {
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
    eng::Director::getInstance()->setOpenGLView(
        eng::GLView::createWithRect("bench", eng::Rect(0, 0, 1280, 720)));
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
        const std::string writable = freshFolder();
        prepare(writable);
        state.ResumeTiming();
        if (!launchToLobby()) state.SkipWithError("the lobby never came");
        state.PauseTiming();
        shutDown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstLobbyFrame)->Unit(benchmark::kMillisecond);

static void BM_LobbyFrameSoftware(benchmark::State& state) {
    prepare(freshFolder());
    if (!launchToLobby()) {
        state.SkipWithError("the lobby never came");
        return;
    }
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    if (!canvas) {
        state.SkipWithError("no software canvas");
        return;
    }
    for (auto _ : state) {
        eng::Director::getInstance()->mainLoop(kDt);
        if (!canvas->renderRunningScene()) state.SkipWithError("render failed");
    }
    shutDown();
}
BENCHMARK(BM_LobbyFrameSoftware)->Unit(benchmark::kMillisecond);
