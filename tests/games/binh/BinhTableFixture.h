#pragma once
// The client with the real local server (LobbyFixture: generated art, texts, bots), logged in and
// seated at a Mậu binh table through the room list's quick play. The Mậu binh referee writes down
// every arrangement the player sends, and the table scene the time of each result and hand-over,
// so a test sees what the screen sent and when the showdown ran.
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "BinhBar.h"
#include "BinhChair.h"
#include "BinhScene.h"
#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CMyServer.h"
#include "ClientBinh.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PbUtil.h"
#include "UtilAsset.h"
#include "events/EventDispatcher.h"
#include "lobby/LobbyFixture.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicSlotMachine.h"
#include "logic/GameLogicTLMN.h"
#include "nodes/CreateWith.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/TextBMFont.h"

struct HeardShow {
    std::vector<int> cards;
    int claim;
};
inline std::vector<HeardShow>& heardShows() {
    static std::vector<HeardShow> shows;
    return shows;
}

class ListeningBinhReferee : public SERVER::GameLogicBinh {
  public:
    // The referee of the room where the player last showed a hand.
    static ListeningBinhReferee*& heardLast() {
        static ListeningBinhReferee* referee = nullptr;
        return referee;
    }
    ~ListeningBinhReferee() override {
        if (heardLast() == this) heardLast() = nullptr;
    }
    int onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) override {
        if (user && !user->isBot() && cmdId == kCmdNotifyShowCards) {
            heardLast() = this;
            CommandNotifyShowCardsBinh msg = CommandNotifyShowCardsBinh_init_zero;
            if (pbutil::decode(CommandNotifyShowCardsBinh_fields, bytes, length, &msg)) {
                HeardShow show{{}, msg.binhType};
                for (int i = 0; i < CardUtils::countOf(msg.cards); ++i)
                    show.cards.push_back(msg.cards.cards[i]);
                heardShows().push_back(show);
            }
        }
        return SERVER::GameLogicBinh::onUserMsg(user, cmdId, bytes, length);
    }
};

inline double gameTime() {
    return eng::Director::getInstance()->getTotalTime();
}

// The table, writing down when each hand started, each result came and each hand-over ran.
class RecordingBinh : public BinhScene {
  public:
    static RecordingBinh* create() {
        return eng::createWith(new (std::nothrow) RecordingBinh(),
                               [](RecordingBinh* s) { return s->init(); });
    }
    void startGame(int seconds) override {
        starts.push_back(gameTime());
        BinhScene::startGame(seconds);
    }
    void endGame(int64_t* after, int64_t* delta, _CardGroup* hands, float shown, int* types,
                 int jackpot) override {
        results.push_back(gameTime());
        lastTypes.assign(types, types + 4);
        BinhScene::endGame(after, delta, hands, shown, types, jackpot);
    }
    void handleEndGameDone() override {
        handOvers.push_back(gameTime());
        BinhScene::handleEndGameDone();
    }
    std::vector<double> starts, results, handOvers;
    std::vector<int> lastTypes;
};

class BinhTableFixture : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        heardShows().clear();
        CBaseServer::setGameLogicFactory([](int kind, int) -> SERVER::CAbstractGameLogic* {
            if (kind == kGameBinh) return new ListeningBinhReferee();
            return CMyServer::createStandardGameLogic(kind);
        });
        VantoScene::setTableFactory(kGameBinh,
                                    [] { return static_cast<VantoScene*>(RecordingBinh::create()); });
    }
    void TearDown() override {
        CBaseServer::setGameLogicFactory(nullptr);
        LobbyFixture::TearDown();
    }

    // Logged in, in the Mậu binh game server, seated (or watching) at the table quick play finds.
    void enterBinhTable() {
        quickPlay(kGameBinh);
        if (HasFatalFailure()) return;
        frames(2);
        table = current<RecordingBinh>();
        ASSERT_NE(table, nullptr);
        panel = table->getPanel();
        ASSERT_NE(panel, nullptr);
    }

    static CLIENT::GameLogicBinh* logic() { return BinhChair::logic(); }
    static int myChair() { return GlobalVar::room ? GlobalVar::room->myChair : -1; }
    static bool playingThisHand() {
        CLIENT::CRoom* room = GlobalVar::room;
        if (!room || myChair() >= room->getMaxUser()) return false;
        CRoomUser* seat = room->getUserByChair(myChair());
        return seat && seat->getUserStatus() == kSeatPlaying;
    }
    // Runs until a hand the player plays has been dealt and the cards take touches.
    bool untilArranging(float seconds = 200.0f) {
        const size_t seen = table->starts.size();
        if (!runUntil([&] { return table->starts.size() > seen && playingThisHand(); }, seconds))
            return false;
        return runUntil([&] { return panel->orderEnabled && !panel->cardsLocked && bar()->barState > 0; },
                        5.0f);
    }

    BinhBar* bar() const { return table->bar; }
    bool buttonShown(const char* name) const {
        eng::ui::Button* bt = bar()->button(name);
        return bt && bt->isVisible();
    }
    // The arrangement as the panel keeps it (13 ids in slot order).
    std::vector<int> arrangement() const {
        std::vector<int> out;
        const int* cards = panel->seatCards[0];
        for (int i = 1; cards && i <= cards[0]; ++i) out.push_back(cards[i]);
        return out;
    }
    eng::Node* card(int slot) const { return panel->myCardAt(slot); }
    // The centre of a node, in design coordinates.
    static eng::Vec2 centre(eng::Node* node) {
        return node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    static eng::EventDispatcher* input() { return eng::Director::getInstance()->getEventDispatcher(); }
    // A finger down at `from`, moved in steps to `to` a frame apart, lifted there.
    void drag(const eng::Vec2& from, const eng::Vec2& to, int steps = 8) {
        input()->injectTouchBegan(1, from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            input()->injectTouchMoved(1, from + (to - from) * (static_cast<float>(i) / steps));
            frames(1);
        }
        input()->injectTouchEnded(1, to);
        frames(1);
    }
    // A tap, and the glide it starts (a person's next tap comes later than 0.2 s).
    void tapCard(int slot) {
        drag(centre(card(slot)), centre(card(slot)), 0);
        frames(10);
    }
    std::string zoomText(const std::string& label) const {
        auto* l = dynamic_cast<eng::ui::TextBMFont*>(BinhChair::findIn(panel->zoomPanel(), label));
        return l ? l->getString() : "<none>";
    }
    std::string miniText(const std::string& label) const {
        auto* l = dynamic_cast<eng::ui::TextBMFont*>(BinhChair::findIn(panel->miniPanel(), label));
        return l ? l->getString() : "<none>";
    }

    RecordingBinh* table = nullptr;
    BinhChair* panel = nullptr;
};
