#pragma once
// The local server brought up headless, as the application would bring it
// up: the settings store in a data directory, the packaged configuration and
// name table, the stored player logged in as user 1, and the one-second clock.
// Shared by the world runner, its benchmark and the input fuzzer, so each of
// them starts the same server the same way.
#include <cstdint>
#include <string>
#include <vector>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "FakeServer.h"
#include "GameMsgHandle.h"
#include "PbUtil.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"

class WorldSession {
  public:
    static constexpr uint32_t kPlayerUid = 1;  // the client is always user 1
    // Only a new account takes this name; a stored account keeps the one it was made with.
    static constexpr const char* kNewPlayerName = "player";

    // Forgets every server singleton and the hooks of the client seam, then brings up a fresh
    // server whose settings store lives in dataDir and whose configuration and names come from
    // resourcesDir. The player is not logged in yet.
    static void start(const std::string& dataDir, const std::string& resourcesDir) {
        stop();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setWritablePath(dataDir);
        files->setSearchPaths({resourcesDir});
        FakeServer::getInstance();
    }

    // Forgets the server. The stored account needs no last write: the server flushes the
    // settings store at every change of the player's money.
    static void stop() {
        GameMsgHandle::getInstance()->clearHooks();
        FakeServer::destroyInstance();
        CBaseServer::resetInstance();
        CGameConfig::destroyInstance();
        eng::UserDefault::destroyInstance();
    }

    // The guest login the client sends at start. True when the server knows the player afterwards.
    static bool login() {
        CommandRequestLogin request = CommandRequestLogin_init_zero;
        request.cmdId = kCmdRequestLogin;
        CUserInfo::copyToStruct(kNewPlayerName, request.userName, sizeof(request.userName));
        std::vector<uint8_t> bytes;
        if (!pbutil::encode(CommandRequestLogin_fields, &request, CmdBuf::RequestLogin, bytes)) return false;
        FakeServer::getInstance()->handleUserMsg(kPlayerUid, bytes.data(), bytes.size());
        return player() != nullptr;
    }

    static CUserInfo* player() { return CBaseServer::getInstance()->getUserInfo(kPlayerUid); }

    // One second of the server clock, as the current scene's tick gives it.
    static void tick() { FakeServer::getInstance()->loop(1.0f); }

    // The game of a game kind id, for the runner's lines.
    static const char* gameName(int kind) {
        static const char* const kNames[kGameKindCount] = {
            "Tá lả",        "Tiến lên", "Tiến lên, two seats",        "Texas hold'em", "Hong Kong stud",
            "slot machine", "Mậu binh", "Tiến lên by finishing rank",
        };
        return kind >= 0 && kind < kGameKindCount ? kNames[kind] : "(no game)";
    }
};
