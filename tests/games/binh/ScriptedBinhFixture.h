#pragma once
// A Mậu binh table without a server: the client room and its Mậu binh logic made by hand, the
// table scene on it, and the server's start and result messages written by the test and handed
// to the client's dispatcher, so each showdown is exactly the one a test needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Binh.pb.h"
#include "BinhBar.h"
#include "BinhChair.h"
#include "BinhScene.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "CardUtils.h"
#include "ClientBinh.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PlayerStates.h"
#include "PokerRule.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "base/Log.h"
#include "client/ClientFixture.h"
#include "resources/AudioEngine.h"
#include "rules/CardText.h"
#include "scene/Director.h"
#include "ui/TextBMFont.h"

// "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s": rows 0, 1 and 2 in order.
inline _CardGroup binhCards(const std::string& text) {
    std::string plain;
    for (char ch : text)
        if (ch != '|') plain += ch;
    return cardtext::group(plain, CardFamily::Poker);
}

class ScriptedBinhFixture : public ClientFixture {
  protected:
    static constexpr int64_t kBet = 1000;

    void SetUp() override {
        ClientFixture::SetUp();
        const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
        eng::FileUtils::getInstance()->setSearchPaths(
            {assets + "@4x/", assets + "shared/", assets + "avt/", std::string(VANTO_RESOURCES) + "/"});
        eng::Director::getInstance()->setContentScaleFactor(1.0f);
        for (const char* atlas :
             {Constants::ASS_TEX_GUI, Constants::ASS_TEX_BASE, Constants::ASS_TEX_CARDGAME,
              Constants::ASS_TEX_TABLE, Constants::ASS_TEX_EMO})
            ASSERT_TRUE(util_loadTexAtl(atlas, false)) << atlas;
        util_loadTexts();
        PokerRule::initRule();
        GlobalVar::curGameSvrId = kGameBinh;
        GlobalVar::myData.enableAudio = true;
        SUserLoginData data{};
        me = std::make_unique<CUserInfo>(data);
        me->uid = 1;
        me->money = 2000000;
        me->tableMoney = 50000;
        me->userName = me->displayName = "me";
        GlobalVar::myInfo = me.get();
    }
    void TearDown() override {
        GlobalVar::room = nullptr;
        GlobalVar::myInfo = nullptr;
        ClientFixture::TearDown();
        room.reset();
        others.clear();
        me.reset();
    }

    // A four-seat room with the player at myChair (4: watching) and others at `taken`.
    void open(int myChair, const std::vector<int>& taken) {
        room = std::make_unique<CLIENT::CRoom>();
        room->init(7, 4, 10, 25);
        room->minBet = kBet;
        ASSERT_GE(room->openAndJoinRoom(me.get(), new CLIENT::GameLogicBinh(), 0, myChair, 0), 0);
        GlobalVar::room = room.get();
        table = BinhScene::create();
        ASSERT_NE(table, nullptr);
        eng::Director* director = eng::Director::getInstance();
        eng::Scene* wrapped = util_createSceneWithLayer(table);
        if (director->getRunningScene())
            director->replaceScene(wrapped);
        else
            director->runWithScene(wrapped);
        frames(1);
        panel = table->getPanel();
        if (myChair < 4) table->handleUserJoinRoom(me.get(), myChair);
        for (int chair : taken) {
            SUserLoginData data{};
            auto user = std::make_unique<CUserInfo>(data);
            user->uid = 100 + chair;
            user->tableMoney = 50000;
            user->userName = user->displayName = "P" + std::to_string(chair);
            room->handleUserJoinRoom(user.get(), chair);
            table->handleUserJoinRoom(user.get(), chair);
            others.push_back(std::move(user));
        }
        frames(2);
    }

    // The start of a hand: these chairs play, with these hands (null: a hand of the deck's rest).
    void start(const std::vector<int>& chairs, const std::vector<std::string>& hands, int seconds = 70) {
        CommandNotifyStartBinh msg = CommandNotifyStartBinh_init_zero;
        msg.cmdId = kCmdNotifyStartGame;
        msg.timeLeft = seconds;
        msg.binhData.state = 5;
        msg.binhData.hands_count = 4;
        msg.binhData.seatStates_count = 4;
        for (int c = 0; c < 4; ++c) msg.binhData.hands[c] = CardUtils::emptyGroup();
        for (size_t k = 0; k < chairs.size(); ++k) {
            const int c = chairs[k];
            msg.binhData.seatStates[c] = kBinhSeatArranging;
            msg.binhData.hands[c] = binhCards(hands[k]);
            if (CRoomUser* seat = room->getUserByChair(c)) seat->setUserStatus(kSeatPlaying);
        }
        deliver(msg, CommandNotifyStartBinh_fields);
    }
    // The result: each playing chair's final arrangement and type; the money as the server pays it.
    void result(const std::vector<int>& chairs, const std::vector<std::string>& hands,
                const std::vector<int>& types, const std::vector<int64_t>& changes, int jackpotChair = -1,
                int64_t jackpotWin = 0) {
        CommandNotifyGameResultBinh msg = CommandNotifyGameResultBinh_init_zero;
        msg.cmdId = kCmdNotifyGameResult;
        msg.hands_count = msg.moneyChanges_count = msg.tableMoney_count = msg.binhTypes_count = 4;
        for (int c = 0; c < 4; ++c) {
            msg.hands[c] = CardUtils::emptyGroup();
            msg.binhTypes[c] = -1;
        }
        for (size_t k = 0; k < chairs.size(); ++k) {
            const int c = chairs[k];
            msg.hands[c] = binhCards(hands[k]);
            msg.binhTypes[c] = types[k];
            msg.moneyChanges[c] = changes[k];
            msg.tableMoney[c] = 50000 + changes[k];
        }
        msg.timeLeft = 30;
        msg.jackpotWin = jackpotWin;
        msg.jackpotChair = jackpotChair;
        msg.jackpot = 100000;
        resultAt = gameTime();
        deliver(msg, CommandNotifyGameResultBinh_fields);
    }
    static double gameTime() { return eng::Director::getInstance()->getTotalTime(); }

    // Frames until `seconds` after the result, noting when the comparison overlay first shows each
    // row's title, when it goes, and when the hand-over clears the pending result.
    struct Timeline {
        double title[3] = {-1, -1, -1};
        double overlayGone = -1;
        double handOver = -1;
        int comparisons = 0;  // opponent labels seen, one per comparison
    };
    Timeline watch(float seconds) {
        Timeline t;
        bool seenOverlay = false;
        std::vector<eng::Node*> before;
        const int steps = static_cast<int>(seconds / kDt);
        for (int i = 0; i < steps; ++i) {
            frames(1);
            const double now = gameTime() - resultAt;
            eng::Node* overlay = table->getChildByTag(BinhChair::kTagOverlay);
            if (overlay) {
                seenOverlay = true;
                for (int k = 0; k < 3; ++k)
                    if (t.title[k] < 0 && overlay->getChildByTag(200 + k)) t.title[k] = now;
                // An opponent's label is new with each comparison (the focus player's is reused).
                std::vector<eng::Node*> now;
                for (eng::Node* child : overlay->getChildren())
                    if (child->getLocalZOrder() == 50 && child->getTag() < 100) now.push_back(child);
                for (eng::Node* child : now)
                    if (std::find(before.begin(), before.end(), child) == before.end()) ++t.comparisons;
                before = now;
            } else if (seenOverlay && t.overlayGone < 0) {
                t.overlayGone = now;
            }
            if (t.handOver < 0 && !table->resultPending) t.handOver = now;
        }
        return t;
    }
    std::string labelText(const std::string& name) const {
        auto* l = dynamic_cast<eng::ui::TextBMFont*>(BinhChair::findIn(panel->getRootWidget(), name));
        return l ? l->getString() : "<none>";
    }
    std::string labelIn(eng::Node* parent, const std::string& name) const {
        auto* l = dynamic_cast<eng::ui::TextBMFont*>(BinhChair::findIn(parent, name));
        return l ? l->getString() : "<none>";
    }
    static std::vector<std::string> sounds() {
        std::vector<std::string> played;
        for (const auto& record : eng::AudioEngine::getInstance()->getRecords())
            if (record.call == eng::AudioEngine::Call::PLAY_EFFECT) played.push_back(record.file);
        eng::AudioEngine::getInstance()->clearRecords();
        return played;
    }

    std::unique_ptr<CUserInfo> me;
    std::vector<std::unique_ptr<CUserInfo>> others;
    std::unique_ptr<CLIENT::CRoom> room;
    BinhScene* table = nullptr;
    BinhChair* panel = nullptr;
    double resultAt = 0;
};
