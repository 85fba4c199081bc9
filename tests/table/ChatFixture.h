#pragma once
// The client fixture with the generated art on the search paths (the 2560 x 1440 design space),
// the base and table atlases loaded, a table scene current, and a room of four seats where the
// local player sits at chair 1. Every chat request the client encodes is written down.
#include <memory>
#include <string>
#include <vector>

#include "ChatBubble.h"
#include "Constants.h"
#include "Room.pb.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "client/ClientFixture.h"
#include "resources/AudioEngine.h"
#include "resources/SpriteFrameCache.h"

class ChatFixture : public ClientFixture {
  protected:
    void SetUp() override {
        ClientFixture::SetUp();
        const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
        eng::FileUtils::getInstance()->setSearchPaths(
            {assets + "@4x/", assets + "shared/", std::string(VANTO_RESOURCES) + "/"});
        eng::Director::getInstance()->setContentScaleFactor(1.0f);
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_BASE, false));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_TABLE, false));
        room.reset(new CLIENT::CRoom());
        room->init(0, 4, 10, 0);
        room->myChair = 1;
        GlobalVar::room = room.get();
        pbutil::setEncodeObserver([this](const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length) {
            if (fields != CommandChatRoom_fields) return;
            CommandChatRoom chat = CommandChatRoom_init_zero;
            if (pbutil::decode(fields, bytes, length, &chat)) sent.push_back(chat);
        });
        table = VantoScene::create();
        eng::Director::getInstance()->runWithScene(util_createSceneWithLayer(table));
        frames(1);
        GlobalVar::myData.enableAudio = true;
        eng::AudioEngine::getInstance()->clearRecords();
    }
    void TearDown() override {
        pbutil::setEncodeObserver(nullptr);
        GlobalVar::room = nullptr;
        ClientFixture::TearDown();
        room.reset();
    }

    // The animated emoticons: the "emo" atlas as the table loads it.
    static void loadEmoticons() { ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_EMO, false)); }

    // Replaces a settings list in both languages.
    static void setList(const std::string& key, const eng::ValueVector& list) {
        eng::Configuration* config = eng::Configuration::getInstance();
        for (const char* lang : {"localize_vn", "localize_en"}) {
            eng::ValueMap dict = config->getValue(lang).asValueMap();
            dict[key] = eng::Value(list);
            config->setValue(lang, eng::Value(std::move(dict)));
        }
    }
    static eng::ValueVector numbers(size_t count, float value) {
        return eng::ValueVector(count, eng::Value(value));
    }

    static int soundsPlayed(const std::string& file) {
        int n = 0;
        for (const auto& record : eng::AudioEngine::getInstance()->getRecords())
            if (record.file == file && record.call == eng::AudioEngine::Call::PLAY_EFFECT) ++n;
        return n;
    }

    std::vector<std::string> sentTexts() const {
        std::vector<std::string> texts;
        for (const CommandChatRoom& chat : sent) texts.push_back(chat.text);
        return texts;
    }

    std::unique_ptr<CLIENT::CRoom> room;
    VantoScene* table = nullptr;
    std::vector<CommandChatRoom> sent;
};
