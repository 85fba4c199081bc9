#pragma once
// What every table's frame benchmark does before its frames: the game's own launch on the art and
// scale it picks for the window, the login against the local server, the game's room list and quick
// play to a table. The account lives in a folder of the benchmark's own, removed at exit.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <system_error>

#include "ClientMsgHandle.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "GamesList.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "NetworkManager.h"
#include "ResetAll.h"
#include "ServerSeed.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "VantoApp.h"
#include "VantoRooms.h"
#include "VantoScene.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace tablebench {

constexpr float kDt = 0.025f;

inline bool runUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        if (done()) return true;
        eng::Director::getInstance()->mainLoop(kDt);
    }
    return done();
}

// The benchmark's writable folder, made on first use and removed when the program ends.
inline const std::string& writableFolder() {
    struct Folder {
        Folder() {
            char pattern[] = "/tmp/vanto_bench_XXXXXX";
            const char* made = mkdtemp(pattern);
            path = made ? std::string(made) + "/" : std::string();
        }
        ~Folder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static Folder folder;
    return folder.path;
}

// The game's window at width x height: its view, and the art and scale the launch picks for that
// size, with the search paths to that art.
inline void useWindow(int width, int height) {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = eng::GLView::create("bench");
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    const DensityRow row = VantoApp::selectDensity(static_cast<float>(width), static_cast<float>(height));
    view->setDesignResolutionSize(static_cast<float>(row.designWidth), static_cast<float>(row.designHeight),
                                  row.policy);
    director->setOpenGLView(view);
    director->setContentScaleFactor(row.contentScale);
    const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
    eng::FileUtils::getInstance()->setSearchPaths(
        {assets + row.folder + "/", assets + "shared/", std::string(VANTO_RESOURCES) + "/"});
}

// From a fresh process state to game `kind`'s table at a width x height window, with the atlases
// given loaded as the game's preparation loads them. False when the lobby or the room list never came.
inline bool openTable(int kind, std::initializer_list<const char*> atlases, int width = 1280,
                      int height = 720) {
    // The scenes go first, then what the client kept of the last run (its room, its records),
    // then the caches: a bench run after another one in the same process must not draw what
    // the last one left behind.
    eng::Director::getInstance()->reset();
    CLIENT::GameMsgHandle::resetForTest();
    GlobalVar::resetForTest();
    testsupport::resetAll();
    useWindow(width, height);
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(director->getRenderRecorder());
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setDefaultResourceRootPath(VANTO_RESOURCES);
    // A fresh account each time: chips won or lost by an earlier bench in the same run could
    // leave too few for this table, and the server would stand the player up.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(writableFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    files->setWritablePath(writableFolder());
    util_loadTexts();
    // One seed for the client and the server: every run deals the same hands.
    srand48(20261227);
    ServerSeed::set(20261227);
    CLIENT::GameMsgHandle::attach();
    LoginScene::registerWithAppBase();
    LobbyScene::registerWithAppBase();
    VantoScene::registerWithAppBase();
    registerGames();
    GlobalVar::myData.acceptTerm = true;

    director->runWithScene(LoginScene::scene());
    director->mainLoop(kDt);
    CLIENT::NetworkManager::getInstance()->connect("");
    if (!runUntil([] { return dynamic_cast<LobbyScene*>(GlobalVar::curScene) && GlobalVar::myInfo; }, 20))
        return false;
    CommandRequestJoinGameServer join = CommandRequestJoinGameServer_init_zero;
    join.cmdId = kCmdRequestJoinGameServer;
    join.gameSvrId = kind;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&join, CommandRequestJoinGameServer_fields, 17);
    if (!runUntil([] { return dynamic_cast<VantoRooms*>(GlobalVar::curScene) != nullptr; }, 20)) return false;
    for (const char* atlas : atlases) util_loadTexAtl(atlas, false);
    dynamic_cast<VantoRooms*>(GlobalVar::curScene)->sendQJoinRoom();
    return true;
}

}  // namespace tablebench
