// Launch to the first frame of the login scene, headless: density and design resolution, search
// paths, the text dictionary, the poker rule tables, the first scene and the stored settings.
#include <benchmark/benchmark.h>

#include <string>

#include "AppHooks.h"
#include "GlobalVar.h"
#include "LoginScene.h"
#include "TempDir.h"
#include "VantoApp.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scene/GLView.h"

static void BM_LaunchToFirstLoginFrame(benchmark::State& state) {
    const TempDir folder;
    const std::string& writable = folder.path;
    for (auto _ : state) {
        state.PauseTiming();
        eng::Director::getInstance()->reset();
        eng::Configuration::destroyInstance();
        eng::UserDefault::destroyInstance();
        eng::FileUtils::destroyInstance();
        GlobalVar::resetForTest();
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(VANTO_RESOURCES);
        eng::FileUtils::getInstance()->setWritablePath(writable);
        LoginScene::registerWithAppBase();
        eng::Director::getInstance()->setOpenGLView(
            eng::GLView::createWithRect("bench", eng::Rect(0, 0, 1920, 1080)));
        state.ResumeTiming();

        VantoApp* app = appInit();
        if (!app->launch()) state.SkipWithError("launch failed");
        eng::Director::getInstance()->mainLoop(0.025f);
        benchmark::DoNotOptimize(GlobalVar::curScene);
    }
    appShutdown();
    eng::Director::getInstance()->reset();
}
BENCHMARK(BM_LaunchToFirstLoginFrame)->Unit(benchmark::kMillisecond);
