// The lobby's first-game shortcut and the social button's switch. No path of the game reaches
// them: the first game is chosen in the game list like every other, and the top bar follows the
// last login's kind when the lobby is built.
#include "CGameConfig.h"
#include "ClientScenes.h"
#include "LobbyGameList.h"
#include "LobbyScene.h"
#include "LobbyTopUI.h"
#include "Util.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "ui/LoadingIcon.h"

void LobbyScene::showFbBtn(bool shown) {
    if (LobbyTopUI* bar = getTopBar()) bar->setState(!shown);
}

void LobbyScene::firstGameEverLaunch() {
    eng::Node* holder = getContentHolder();
    holder->removeAllChildrenWithCleanup(true);
    LoadingIcon* icon = LoadingIcon::create();
    const eng::Size screen = util_getScreenSize();
    icon->setPosition(screen.width / 2, screen.height / 2);
    holder->addChild(icon, 0, kTagLoadingIcon);
    icon->startAnimation();
    loadTala(true, []() { LobbyGameList::sendJoinGameServer(kGameTala); });
}

void LobbyScene::loadIntoFirstGame() {
    const auto& factory = CLIENT::ClientHooks::get().createTableScene;
    BaseScene* table = factory ? factory(kGameTala) : nullptr;
    if (!table) {
        eng::log("first game: no Tá lả table scene; the lobby stays");
        return;
    }
    eng::Director::getInstance()->replaceScene(util_createSceneWithLayer(table));
}
