/*
 * Launches the demonstration scene on the view the host has opened: design resolution from the
 * frame's density row, then search paths, then the frame interval, then the scene. Without a view
 * or a scene the launch returns false.
 */
#include "DemoApp.h"

#include "DemoScene.h"
#include "VantoApp.h"
#include "base/Log.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "scene/GLView.h"

bool DemoApp::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (!view) {
        eng::log("DemoApp: no view to launch in");
        return false;
    }
    const eng::Size frame = view->getFrameSize();
    const DensityRow r = VantoApp::selectDensity(frame.width, frame.height);
    view->setDesignResolutionSize(static_cast<float>(r.designWidth), static_cast<float>(r.designHeight),
                                  r.policy);
    director->setContentScaleFactor(r.contentScale);

    eng::FileUtils* files = eng::FileUtils::getInstance();
    // The paths go from the density's folder to the shared one to the root, so art drawn for this
    // density is found first.
    files->addSearchPath(_resourcesDir + "/" + std::string(r.folder));
    files->addSearchPath(_resourcesDir + "/shared");
    files->addSearchPath(_resourcesDir);

    // 0.025 s a frame is 40 frames a second.
    director->setAnimationInterval(0.025f);
    eng::Scene* scene = DemoScene::create();
    if (!scene) return false;
    director->runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
}

void DemoApp::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
}
