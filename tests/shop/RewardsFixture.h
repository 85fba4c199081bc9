#pragma once
// The lobby on the generated art with the real local server, the shop's seams filled, and every
// request the client sends written down on its way to the server: the rewards, the daily gift
// and the support window are driven as a player would drive them.
#include <cstdint>
#include <string>
#include <vector>

#include "Constants.h"
#include "DlgMgr.h"
#include "JavaBridge.h"
#include "ShopHooks.h"
#include "ShopSetup.h"
#include "SocialPlugin.h"
#include "UtilAsset.h"
#include "lobby/LobbyFixture.h"
#include "support/ScreenDriver.h"
#include "ui/Button.h"

class RewardsFixture : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        ShopSetup::install();
        CLIENT::NetworkManager::frontDoorForTest = [this](const unsigned char* bytes, unsigned length) {
            Command header = Command_init_zero;
            if (CLIENT::NetworkManager::getInstance()->decodePBCmd(bytes, length, Command_fields, &header) &&
                header.cmdId == kCmdRequestUpdateFreeChip) {
                CommandRequestUpdateFreeChip claim = CommandRequestUpdateFreeChip_init_zero;
                if (CLIENT::NetworkManager::getInstance()->decodePBCmd(
                        bytes, length, CommandRequestUpdateFreeChip_fields, &claim))
                    claims.push_back(claim.rewardType);
            }
            CLIENT::NetworkManager::ServerCall inServer;
            FakeServer::getInstance()->handleUserMsg(CLIENT::NetworkManager::kUid, bytes, length);
        };
    }
    void TearDown() override {
        CLIENT::NetworkManager::frontDoorForTest = nullptr;
        LobbyScene::createDailyGiftWindow = nullptr;
        ShopHooks::clear();
        LobbyFixture::TearDown();
    }

    // The lobby of a player who accepted the terms, with the atlases the login scene has loaded
    // before any lobby; nothing open on it.
    void openLobby() {
        GlobalVar::myData.acceptTerm = true;
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_GUI, false));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_BASE, false));
        reachLobby();
        ASSERT_EQ(DlgMgr::getInstance()->getCurrentDlg(), nullptr);
    }

    static platform::SocialPlugin* social() { return platform::SocialPlugin::getInstance(); }
    static platform::JavaBridge* java() { return platform::JavaBridge::getInstance(); }
    static DlgMgr* dialogs() { return DlgMgr::getInstance(); }

    static int64_t money() { return GlobalVar::myInfo ? GlobalVar::myInfo->money : -1; }
    // The client's record as a social-network login (the rewards judge the client's copy).
    static void asSocialLogin() { GlobalVar::myInfo->loginType = "f"; }

    // The top dialog as a message box, or null.
    static MsgBox* topBox() { return dynamic_cast<MsgBox*>(dialogs()->getCurrentDlg()); }
    static std::string topBoxText() {
        MsgBox* box = topBox();
        return box ? box->getText() : std::string("<no box>");
    }
    static void closeDialogs() {
        while (Dlg* dlg = dialogs()->getCurrentDlg()) dialogs()->closeDlg(dlg, false);
    }
    // The text of a key as the rewards show it (both languages have every key they use).
    static std::string textOf(const char* key) { return util_getText(key); }

    // The centre of a node on the screen, in design units.
    static eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    void tapAt(const eng::Vec2& point) {
        testsupport::ScreenDriver driver;
        driver.tapAt(point);
        frames(1);
    }

    std::vector<int> claims;  // reward types of the claims sent, in order
};
