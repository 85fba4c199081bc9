#pragma once
// The lobby with the real local server in the process, the generated art on the search paths and
// the shop's seams installed, for the settings, gift-code and store dialogs: what they played,
// vibrated, stored and sent.
#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "JavaBridge.h"
#include "PbUtil.h"
#include "ScreenDriver.h"
#include "ShopHooks.h"
#include "ShopSetup.h"
#include "UtilAsset.h"
#include "events/EventDispatcher.h"
#include "lobby/LobbyFixture.h"
#include "nodes/Sprite.h"
#include "resources/AudioEngine.h"
#include "resources/UserDefault.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"

class ShopSettingsFixture : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        GlobalVar::myData.acceptTerm = true;
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_GUI, false));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_BASE, false));
        ShopSetup::install();
    }
    void TearDown() override {
        pbutil::setEncodeObserver(nullptr);
        CLIENT::NetworkManager::frontDoorForTest = nullptr;
        ShopHooks::clear();
        CLIENT::ClientHooks::get().giftCodeResult = nullptr;
        LobbyFixture::TearDown();
    }

    // The lobby up, with sound, vibration and invitations on as at a first launch.
    void lobbyWithSettingsOn() {
        reachLobby();
        GlobalVar::myData.enableAudio = true;
        GlobalVar::myData.enableVibration = true;
        GlobalVar::myData.enableInvite = true;
    }

    static eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
    // The running scene drawn at these pixels, kept as a PNG of that name in the build tree.
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name, int width = 1280,
                                                       int height = 720) {
        return testsupport::renderPicture(width, height, std::string(VANTO_TEST_OUTPUT) + "/" + name);
    }
    static int clicks() {
        int n = 0;
        for (const auto& r : eng::AudioEngine::getInstance()->getRecords())
            if (r.call == eng::AudioEngine::Call::PLAY_EFFECT && r.file == Constants::ASS_SND_CLICK) ++n;
        return n;
    }
    // The vibrations the platform was asked for, by length in milliseconds.
    static std::vector<int> vibrations() {
        std::vector<int> lengths;
        for (const auto& call : platform::JavaBridge::getInstance()->callsOf("vibrate"))
            lengths.push_back(call.args.empty() ? -1 : call.args[0].asInt());
        return lengths;
    }
    // A touch that begins at one point and ends at another, in design units.
    static void touch(const eng::Vec2& from, const eng::Vec2& to) {
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->injectTouchBegan(0, from);
        events->injectTouchMoved(0, to);
        events->injectTouchEnded(0, to);
    }

    // Every record of one kind encoded from now on (what the client sends, and what the server
    // answers), decoded.
    template <typename Record>
    std::shared_ptr<std::vector<Record>> watchEncoded(const pb_msgdesc_t* fields) {
        auto seen = std::make_shared<std::vector<Record>>();
        pbutil::setEncodeObserver([seen, fields](const pb_msgdesc_t* f, const uint8_t* bytes, size_t length) {
            Record record{};
            if (f == fields && pbutil::decode(fields, bytes, length, &record)) seen->push_back(record);
        });
        return seen;
    }
};
