#pragma once
// A seats panel on a running scene, built from one of the game layouts on the generated art,
// with a client room of the chosen seat count and the local player seated or watching. The
// real local server runs in the process (requests the panel sends are delivered to it); time
// advances only through frames of 0.025 s. Sounds are recorded by the audio engine.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CUserInfo.h"
#include "ChairUI.h"
#include "Constants.h"
#include "NetworkManager.h"
#include "PbUtil.h"
#include "UtilAsset.h"
#include "client/ClientFixture.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/AudioEngine.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"
#include "ui/Text.h"

// The base panel on a layout, as a game's panel class would make it.
class TestChair : public ChairUI {
  public:
    static TestChair* create(const std::string& layout, int slots = 0) {
        return eng::createWith(new (std::nothrow) TestChair(), [&](TestChair* panel) {
            if (!panel->init()) return false;
            if (slots > 0) panel->cardSlotCount = slots;
            return panel->loadGUI(layout.c_str()) != nullptr;
        });
    }
};

class ChairFixture : public ClientFixture {
  protected:
    void SetUp() override {
        ClientFixture::SetUp();
        const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
        eng::FileUtils::getInstance()->setSearchPaths(
            {assets + "@4x/", assets + "shared/", assets + "avt/", std::string(VANTO_RESOURCES) + "/"});
        eng::Director::getInstance()->setContentScaleFactor(1.0f);
        for (const char* atlas : {Constants::ASS_TEX_GUI, Constants::ASS_TEX_BASE,
                                  Constants::ASS_TEX_CARDGAME, Constants::ASS_TEX_TABLE})
            ASSERT_TRUE(util_loadTexAtl(atlas, false)) << atlas;
        GlobalVar::myData.enableAudio = true;
        GlobalVar::myData.inRoom = true;
        GlobalVar::myData.roomRandom = 4711;
        SUserLoginData data{};
        me = std::make_unique<CUserInfo>(data);
        me->money = 2000000;
        me->userName = "me";
        GlobalVar::myInfo = me.get();
    }
    void TearDown() override {
        CLIENT::NetworkManager::frontDoorForTest = nullptr;
        panel = nullptr;
        GlobalVar::room = nullptr;
        GlobalVar::myInfo = nullptr;
        ClientFixture::TearDown();
        room.reset();
        me.reset();
    }

    // A room of n seats with the local player at myChair (n: watching) and the panel of the
    // layout on a fresh running scene, its first-time set-up done.
    TestChair* open(const std::string& layout, int n, int myChair, int slots = 0) {
        room = std::make_unique<CLIENT::CRoom>();
        room->init(12, n, 10, 25);
        room->myChair = myChair;
        room->minBuyIn = 100000;
        room->maxBuyIn = 1000000;
        GlobalVar::room = room.get();
        scene = eng::Scene::create();
        eng::Director* director = eng::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        panel = TestChair::create(layout + ".json", slots);
        EXPECT_NE(panel, nullptr) << layout;
        if (!panel) throw std::runtime_error("no panel for " + layout);
        scene->addChild(panel);
        frames(1);
        panel->initFirstTime();
        return panel;
    }

    // Seats a player the way the table scene does on a join.
    void seat(int chair, unsigned uid, const char* name, int64_t money, int64_t bet = 0) {
        const int s = panel->cChair(chair);
        ASSERT_EQ(panel->setUid(s, uid), 1);
        panel->updateUserInfo(s, name, "");
        panel->updateUserInfo(s, money, bet);
        panel->validateAllSitStates();
    }

    eng::ui::Widget* widget(const std::string& name) const { return panel->layoutWidget(name); }
    eng::Node* child(int tag) const { return panel->getChildByTag(tag); }
    eng::Node* rootChild(int tag) const { return panel->getRootWidget()->getChildByTag(tag); }
    std::string labelText(int tag) const {
        auto* label = dynamic_cast<eng::Label*>(child(tag));
        return label ? label->getString() : "<none>";
    }
    static std::string frameOf(eng::Node* node) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        return sprite ? sprite->getSpriteFrameName() : "<no sprite>";
    }
    // The sounds played since the last call.
    static std::vector<std::string> sounds() {
        std::vector<std::string> played;
        for (const auto& record : eng::AudioEngine::getInstance()->getRecords())
            if (record.call == eng::AudioEngine::Call::PLAY_EFFECT) played.push_back(record.file);
        eng::AudioEngine::getInstance()->clearRecords();
        return played;
    }
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

    // From now on the panel's requests are kept here instead of reaching the local server.
    void keepRequests() {
        CLIENT::NetworkManager::frontDoorForTest = [this](const unsigned char* bytes, unsigned length) {
            kept.emplace_back(bytes, bytes + length);
        };
    }
    // The requests kept once their send delay has passed, decoded as the record given; false
    // when one of them is not that record.
    template <typename Record>
    std::vector<Record> keptAs(const pb_msgdesc_t* fields) {
        seconds(2 * CLIENT::NetworkManager::kSendDelay);
        std::vector<Record> out;
        for (const std::vector<uint8_t>& bytes : kept) {
            Record record{};
            EXPECT_TRUE(pbutil::decode(fields, bytes.data(), bytes.size(), &record));
            out.push_back(record);
        }
        kept.clear();
        return out;
    }
    std::vector<std::vector<uint8_t>> kept;

    std::unique_ptr<CUserInfo> me;
    std::unique_ptr<CLIENT::CRoom> room;
    eng::Scene* scene = nullptr;
    TestChair* panel = nullptr;
};
