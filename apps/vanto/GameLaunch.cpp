#include "GameLaunch.h"

#include "LoginScene.h"
#include "VantoApp.h"
#include "VantoScene.h"
#include "resources/FileUtils.h"

VantoApp* prepareGame(const VantoOptions& options) {
    LoginScene::registerWithAppBase();
    VantoScene::registerWithAppBase();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setDefaultResourceRootPath(options.resourcesDir);
    // An absolute search path is taken as it is; the launch appends its own after it, so the
    // texts and the server's configuration are found here and the art under the root.
    if (!options.handWrittenDir.empty()) files->addSearchPath(options.handWrittenDir);
    files->setWritablePath(options.dataDir);
    return appInit();
}

void endGame() { appShutdown(); }
