#pragma once
// The client fixture (real local server in the process, deterministic frames) with the generated
// art of the 2560 x 1440 screen on the search paths, so the login scene's font and atlas check
// passes and the lobby draws its pictures.
#include <string>

#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "UtilAsset.h"
#include "VantoRooms.h"
#include "client/ClientFixture.h"
#include "nodes/Label.h"
#include "resources/UserDefault.h"
#include "scheduler/Scheduler.h"

class LobbyFixture : public ClientFixture {
  protected:
    void SetUp() override {
        ClientFixture::SetUp();
        useAssets(true);
        eng::Director::getInstance()->setContentScaleFactor(1.0f);
    }

    // With or without the generated art (fonts and atlases) on the search paths.
    static void useAssets(bool on) {
        const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
        if (on)
            eng::FileUtils::getInstance()->setSearchPaths(
                {assets + "@4x/", assets + "shared/", std::string(VANTO_RESOURCES) + "/"});
        else
            eng::FileUtils::getInstance()->setSearchPaths({std::string(VANTO_RESOURCES) + "/"});
    }

    static eng::Label* loginLabel(int tag) {
        BaseScene* scene = GlobalVar::curScene;
        return scene ? dynamic_cast<eng::Label*>(scene->getChildByTag(tag)) : nullptr;
    }
    static std::string status() {
        eng::Label* label = loginLabel(LoginScene::kTagStatus);
        return label ? label->getString() : std::string("<no status label>");
    }
    static bool isTip(const std::string& text) {
        for (const std::string& tip : loginTips())
            if (tip == text) return true;
        return false;
    }
    // The login scene running; the lobby follows once the automatic login is answered.
    void startLogin() {
        eng::Director::getInstance()->runWithScene(LoginScene::scene());
        frames(1);
    }
    // A later pass's login scene on screen, kept there: its pending login request is dropped.
    LoginScene* showLoginSceneAlone() {
        GlobalVar::checkedDownload = true;
        show(LoginScene::scene());
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(net());
        frames(2);
        return current<LoginScene>();
    }
    // The scene on screen, replacing the running one.
    static void show(eng::Scene* scene) {
        eng::Director* director = eng::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
    }
    // A lobby built at once for a player who accepted the terms, with the two atlases the login
    // scene has loaded before any lobby; null when it did not come up.
    LobbyScene* openLobby() {
        GlobalVar::myData.acceptTerm = true;
        if (!util_loadTexAtl(Constants::ASS_TEX_GUI, false) ||
            !util_loadTexAtl(Constants::ASS_TEX_BASE, false))
            return nullptr;
        show(LobbyScene::scene());
        frames(2);
        return current<LobbyScene>();
    }
    void reachLobby() {
        startLogin();
        ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr && GlobalVar::myInfo; }));
        frames(2);
    }
    // Logged in, in game server `kind`, seated (or watching) at the table quick play finds, with
    // the atlases the game's preparation in the lobby loads before its room list.
    void quickPlay(int kind) {
        loginToLobby();
        joinGameServer(kind);
        ASSERT_TRUE(
            runUntil([] { return current<VantoRooms>() && current<VantoRooms>()->getListCount() > 0; }));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_CARDGAME, false));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_TABLE, false));
        current<VantoRooms>()->sendQJoinRoom();
        ASSERT_TRUE(runUntil([] { return GlobalVar::room && GlobalVar::room->getGameLogic(); }));
    }
};
