#include "GameLaunch.h"

#include "ClientMsgHandle.h"
#include "DesktopVideo.h"
#include "GamesList.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "ShopSetup.h"
#include "VantoApp.h"
#include "VantoScene.h"
#include "resources/FileUtils.h"

VantoApp* prepareGame(const VantoOptions& options) {
    LoginScene::registerWithAppBase();
    LobbyScene::registerWithAppBase();
    VantoScene::registerWithAppBase();
    registerGames();
    ShopSetup::install();
    // The phone's ad network and Android version, as the desktop stands in for them.
    DesktopVideo::install();
    // The client hears the local server from the start, so the login scene's automatic login reaches the
    // lobby.
    CLIENT::GameMsgHandle::attach();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setDefaultResourceRootPath(options.resourcesDir);
    // An absolute search path is taken as it is; the launch appends its own after it, so the
    // texts and the server's configuration are found here and the art under the root.
    if (!options.handWrittenDir.empty()) files->addSearchPath(options.handWrittenDir);
    files->setWritablePath(options.dataDir);
    return appInit();
}

void endGame() {
    appShutdown();
}
