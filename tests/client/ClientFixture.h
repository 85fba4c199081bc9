#pragma once
// The client with the real local server in the same process, headless: a fresh writable
// directory, the packaged configuration, texts and names, the real referees and bots, the
// stand-in scenes registered, and a recording table scene for every game kind. Time advances
// only through frames of 0.025 s; the scenes' one-second tick drives the server's clock.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "AppHooks.h"
#include "CBaseServer.h"
#include "ClientGameLogic.h"
#include "ClientMsgHandle.h"
#include "ClientRoom.h"
#include "ClientScenes.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "DeviceId.h"
#include "DlgMgr.h"
#include "FakeServer.h"
#include "GameMsgHandle.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "PbUtil.h"
#include "PlatformCall.h"
#include "ResetAll.h"
#include "RoomLists.h"
#include "TempDir.h"
#include "UtilText.h"
#include "VantoApp.h"
#include "VantoRooms.h"
#include "VantoScene.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "render/RenderRecorder.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "scene/GLView.h"

// A table scene that writes down every call the client makes on it.
class RecordingTable : public VantoScene {
  public:
    static RecordingTable* create() {
        return eng::createWith(new (std::nothrow) RecordingTable(),
                               [](RecordingTable* s) { return s->init(); });
    }
    void handleUserJoinRoom(CUserInfo*, int chair) override {
        calls.push_back("join " + std::to_string(chair));
    }
    void handleUserLeftRoom(CUserInfo*, int chair) override {
        calls.push_back("left " + std::to_string(chair));
    }
    void onChatMsg(char* text, int chair) override {
        calls.push_back("chat " + std::to_string(chair) + " " + text);
    }
    void showGUIChangeBet(int seconds) override { calls.push_back("changeBet " + std::to_string(seconds)); }
    void showGUIConfirmChangeBet(int seconds, int64_t oldBet, int64_t newBet) override {
        calls.push_back("confirmBet " + std::to_string(seconds) + " " + std::to_string(oldBet) + " " +
                        std::to_string(newBet));
    }
    void activateBrokeSupport(int amount) override { calls.push_back("support " + std::to_string(amount)); }
    bool saw(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }
    std::vector<std::string> calls;
};

class ClientFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.025f;
    static constexpr const char* kDeviceId = "client-test-device-0123456789";

    void SetUp() override {
        testsupport::resetAll();
        eng::Director* director = eng::Director::getInstance();
        eng::GLView* view = eng::GLView::create("test");
        view->setFrameSize(1920, 1080);
        view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
        director->setOpenGLView(view);
        director->setRenderer(director->getRenderRecorder());
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setDefaultResourceRootPath(VANTO_RESOURCES);
        files->setWritablePath(dir.path);
        files->setSearchPaths({VANTO_RESOURCES});
        util_loadTexts();
        platform::DeviceId::setForTest(kDeviceId);
        srand48(20261227);

        CLIENT::GameMsgHandle::attach();
        LoginScene::registerWithAppBase();
        LobbyScene::registerWithAppBase();
        VantoScene::registerWithAppBase();
        for (int kind = 0; kind < 8; ++kind)
            VantoScene::setTableFactory(kind, [] { return RecordingTable::create(); });
        eng::LogCapture::start();
    }

    void TearDown() override {
        eng::LogCapture::stop();
        CLIENT::GameMsgHandle::resetForTest();
        for (int kind = 0; kind < 8; ++kind) {
            VantoScene::setTableFactory(kind, nullptr);
            CLIENT::setGameLogicFactory(kind, nullptr);
        }
        testsupport::resetAll();
        appShutdown();
        PlatformCall::resetForTest();
        AppHooks::clear();
        GlobalVar::resetForTest();
        util_resetMissingTextKeys();
        DlgMgr::getInstance()->clearAll();
    }

    static CLIENT::NetworkManager* net() { return CLIENT::NetworkManager::getInstance(); }
    static CLIENT::GameMsgHandle* handle() { return CLIENT::GameMsgHandle::getInstance(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(kDt);
    }
    // Runs frames until the condition holds; false after the given seconds of game time.
    bool runUntil(const std::function<bool()>& done, float seconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    template <typename T>
    static T* current() {
        return dynamic_cast<T*>(GlobalVar::curScene);
    }

    // The login scene running, connected, and logged in as a guest: the lobby is current.
    void loginToLobby() {
        eng::Director::getInstance()->runWithScene(LoginScene::scene());
        frames(1);
        ASSERT_TRUE(net()->connect(""));
        ASSERT_TRUE(
            runUntil([] { return GlobalVar::gameState == 2 && current<LobbyScene>() && GlobalVar::myInfo; }));
        frames(2);  // the lobby is shown
    }

    // The generated art on the search paths: the lobby loads and checks a game's atlases before
    // its room list opens. (The login scene is tested without it, as on a device without fonts.)
    static void useGameArt() {
        const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
        eng::FileUtils::getInstance()->setSearchPaths({assets + "@4x/", assets + "shared/", VANTO_RESOURCES});
        eng::Director::getInstance()->setContentScaleFactor(1.0f);
    }

    // Sends a request as the lobby, a room list or a table would.
    void sendHeader(int32_t cmdId) {
        Command header = Command_init_zero;
        header.cmdId = cmdId;
        net()->sendPBCmd(&header, Command_fields, 6);
    }
    // Enters a game server as a tap on its tile does (the lobby checks the game's art first).
    void joinGameServer(int kind) {
        useGameArt();
        CommandRequestJoinGameServer request = CommandRequestJoinGameServer_init_zero;
        request.cmdId = kCmdRequestJoinGameServer;
        request.gameSvrId = kind;
        net()->sendPBCmd(&request, CommandRequestJoinGameServer_fields, 17);
    }

    // Server messages handed to the dispatcher as if the server had sent them.
    template <typename Record>
    static void deliver(const Record& record, const pb_msgdesc_t* fields, size_t maxSize = 30000) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(pbutil::encode(fields, &record, maxSize, bytes));
        CLIENT::NetworkManager::ServerCall inServer;
        handle()->onGameMsg(bytes.data(), static_cast<unsigned>(bytes.size()));
    }

    // The message boxes on the current scene, by text.
    static std::vector<std::string> boxTexts() {
        std::vector<std::string> texts;
        for (Dlg* dlg : DlgMgr::getInstance()->getDlgsList())
            if (auto* box = dynamic_cast<MsgBox*>(dlg)) texts.push_back(box->getText());
        return texts;
    }

    // Gives a text key a text in both languages (the packaged dictionaries lack some).
    static void setText(const std::string& key, const std::string& text) {
        eng::Configuration* config = eng::Configuration::getInstance();
        for (const char* lang : {"localize_vn", "localize_en"}) {
            eng::ValueMap dict = config->getValue(lang).getType() == eng::Value::Type::MAP
                                     ? config->getValue(lang).asValueMap()
                                     : eng::ValueMap();
            dict[key] = eng::Value(text);
            config->setValue(lang, eng::Value(std::move(dict)));
        }
    }

    TempDir dir;
};
