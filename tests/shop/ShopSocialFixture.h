#pragma once
// The lobby with the real local server and the generated art, the shop's seams filled, for the
// friends list and the system mail: friends, mail and the requests the dialogs send are the
// test's to set and read.
#include <memory>
#include <string>
#include <vector>

#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "FakeServer.h"
#include "LobbyBottomUI.h"
#include "ShopHooks.h"
#include "ShopSetup.h"
#include "SystemMail.h"
#include "UtilAsset.h"
#include "lobby/LobbyFixture.h"
#include "network/FakeDownloadBackend.h"
#include "resources/FileUtils.h"

class ShopSocialFixture : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // After the fixture's reset, which forgets every transport: no picture is fetched from
        // the network, and an address without a script fails on the next frame.
        backend = std::make_unique<eng::network::FakeDownloadBackend>();
        SystemMail::msgs.clear();
        GlobalVar::myData.acceptTerm = true;
        reachLobby();
        ShopSetup::install();
        // Every request is written down, then goes on to the local server.
        CLIENT::NetworkManager::frontDoorForTest = [this](const unsigned char* bytes, unsigned length) {
            Command header = Command_init_zero;
            if (net()->decodePBCmd(bytes, length, Command_fields, &header)) sentIds.push_back(header.cmdId);
            CLIENT::NetworkManager::ServerCall inServer;
            FakeServer::getInstance()->handleUserMsg(1, bytes, length);
        };
    }
    void TearDown() override {
        // A download still on its way would keep its downloader past the transport.
        for (int i = 0; i < 100 && backend->getPendingCount() > 0; ++i) frames(1);
        backend.reset();
        CLIENT::NetworkManager::frontDoorForTest = nullptr;
        SystemMail::msgs.clear();
        ShopHooks::clear();
        LobbyBottomUI::showFriendList = nullptr;
        LobbyBottomUI::createSystemNoticesGUI = nullptr;
        CLIENT::ClientHooks::clear();
        LobbyFixture::TearDown();
    }

    bool sent(int cmdId) const {
        for (int id : sentIds)
            if (id == cmdId) return true;
        return false;
    }
    static std::string mailFile() {
        return eng::FileUtils::getInstance()->getWritablePath() + SystemMail::kFileName;
    }
    static std::string readMailFile() {
        std::string content, error;
        eng::FileUtils::getInstance()->readFileAtPath(mailFile(), &content, &error);
        return content;
    }
    static bool mailFileExists() {
        std::string content, error;
        return eng::FileUtils::getInstance()->readFileAtPath(mailFile(), &content, &error) ==
               eng::FileUtils::ReadStatus::OK;
    }

    std::vector<int> sentIds;
    std::unique_ptr<eng::network::FakeDownloadBackend> backend;
};
