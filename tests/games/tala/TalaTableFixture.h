#pragma once
// The client with the real local server (LobbyFixture: generated art, texts, bots), logged in and
// seated at a Tá lả table through the room list's quick play. The Tá lả referee of every room
// writes down each game request it hears from the player (user 1), so a test sees exactly what
// the screen sent; a test may also fix the next deal.
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CMyServer.h"
#include "ClientRoom.h"
#include "ClientTala.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GameTalaScene.h"
#include "GlobalVar.h"
#include "PbUtil.h"
#include "PlayerStates.h"
#include "ScreenDriver.h"
#include "ServerSeed.h"
#include "Tala.pb.h"
#include "TalaBar.h"
#include "TalaChair.h"
#include "TalaRule.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "VantoRooms.h"
#include "lobby/LobbyFixture.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicSlotMachine.h"
#include "logic/GameLogicTLMN.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

// A game request the player sent, as the referee heard it.
struct HeardTala {
    int cmd = 0;
    int source = 0;
    int card = -1;
    bool declined = false;
    std::vector<int> cards;    // send: the cards; lay: every meld card
    std::vector<int> targets;  // send: the target chairs
    int melds = 0;             // lay: the meld count
};
inline std::vector<HeardTala>& heardTala() {
    static std::vector<HeardTala> heard;
    return heard;
}
// The referee of the room the player sits in (the last one the player joined).
inline SERVER::CGameLogicTala*& lastTalaReferee() {
    static SERVER::CGameLogicTala* referee = nullptr;
    return referee;
}

class ListeningTalaReferee : public SERVER::CGameLogicTala {
  public:
    void onUserJoinRoom(CUserInfo* user, int chair) override {
        if (user && !user->isBot()) lastTalaReferee() = this;
        SERVER::CGameLogicTala::onUserJoinRoom(user, chair);
    }
    ~ListeningTalaReferee() override {
        if (lastTalaReferee() == this) lastTalaReferee() = nullptr;
    }
    int onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) override {
        if (user && !user->isBot()) {
            HeardTala h;
            h.cmd = cmdId;
            if (cmdId == kCmdNotifyGetCard) {
                CommandNotifyGetCardTaLa req = CommandNotifyGetCardTaLa_init_zero;
                if (pbutil::decode(CommandNotifyGetCardTaLa_fields, bytes, length, &req)) {
                    h.source = req.source;
                    h.card = req.card;
                    heardTala().push_back(h);
                }
            } else if (cmdId == kCmdNotifyThrowCard) {
                CommandNotifyThrowCardTaLa req = CommandNotifyThrowCardTaLa_init_zero;
                if (pbutil::decode(CommandNotifyThrowCardTaLa_fields, bytes, length, &req)) {
                    h.card = req.card;
                    heardTala().push_back(h);
                }
            } else if (cmdId == kCmdNotifySpendCard) {
                CommandNotifySpendCardTaLa req = CommandNotifySpendCardTaLa_init_zero;
                if (pbutil::decode(CommandNotifySpendCardTaLa_fields, bytes, length, &req)) {
                    h.declined = req.decline;
                    for (pb_size_t i = 0; i < req.cards_count; ++i) h.cards.push_back(req.cards[i]);
                    for (pb_size_t i = 0; i < req.targetChairs_count; ++i)
                        h.targets.push_back(req.targetChairs[i]);
                    heardTala().push_back(h);
                }
            } else if (cmdId == kCmdNotifyShowCards) {
                CommandNotifyShowCardsTaLa req = CommandNotifyShowCardsTaLa_init_zero;
                if (pbutil::decode(CommandNotifyShowCardsTaLa_fields, bytes, length, &req)) {
                    h.melds = TalaRule::countOfMelds(req.melds);
                    for (int m = 0; m < h.melds; ++m)
                        for (int i = 0; i < CardUtils::countOf(req.melds.melds[m]); ++i)
                            h.cards.push_back(req.melds.melds[m].cards[i]);
                    heardTala().push_back(h);
                }
            }
        }
        return SERVER::CGameLogicTala::onUserMsg(user, cmdId, bytes, length);
    }
};

// The Tá lả table, writing down each end of a game it is told of, with what each playing chair's
// mark has to read once the result has played out.
struct TalaEnd {
    bool instant = false;
    int winner = -1;
    std::vector<int> marks;  // by chair: the mark expected, 0 for a chair that did not play
};
class RecordingTala : public GameTalaScene {
  public:
    static RecordingTala* create() {
        return eng::createWith(new (std::nothrow) RecordingTala(),
                               [](RecordingTala* s) { return s->init(); });
    }
    void handleUserU(int chair, bool khan, int64_t* deltas, int64_t* moneys, int seconds, bool den, bool k,
                     bool thong, bool tron) override {
        TalaEnd end;
        end.instant = true;
        end.winner = chair;
        ends.push_back(end);
        GameTalaScene::handleUserU(chair, khan, deltas, moneys, seconds, den, k, thong, tron);
    }
    void handleGameResult(int chair, int64_t* deltas, int64_t* moneys, int seconds) override {
        TalaEnd end;
        end.winner = chair;
        const TaLaData d = gameData();
        for (int c = 0; c < 4; ++c) {
            CRoomUser* seat = GlobalVar::room ? GlobalVar::room->getUserByChair(c) : nullptr;
            if (!seat || seat->getUserStatus() != kSeatPlaying) {
                end.marks.push_back(0);
                continue;
            }
            const int p = TalaRule::getGroupScore(d.hands[c]);
            end.marks.push_back(p == TalaRule::kNoMeldScore && c != chair ? TalaChair::kActionNoMeld
                                                                          : 1000 + p);
        }
        ends.push_back(end);
        GameTalaScene::handleGameResult(chair, deltas, moneys, seconds);
    }
    using GameTalaScene::handleGameResult;
    void startGame(int value) override {
        ++starts;
        GameTalaScene::startGame(value);
    }
    std::vector<TalaEnd> ends;
    int starts = 0;

  protected:
    RecordingTala() = default;
};

class TalaTableFixture : public LobbyFixture {
  protected:
    static constexpr uint32_t kSeed = 5;
    void SetUp() override {
        // One seed: the same deals and bot moves every run.
        ServerSeed::set(kSeed);
        LobbyFixture::SetUp();
        heardTala().clear();
        VantoScene::setTableFactory(kGameTala,
                                    [] { return static_cast<VantoScene*>(RecordingTala::create()); });
        CBaseServer::setGameLogicFactory([](int kind, int) -> SERVER::CAbstractGameLogic* {
            if (kind == kGameTala) return new ListeningTalaReferee();
            return CMyServer::createStandardGameLogic(kind);
        });
    }
    void TearDown() override {
        CBaseServer::setGameLogicFactory(nullptr);
        GameTalaScene::registerTable();
        LobbyFixture::TearDown();
        ServerSeed::clear();
    }

    // Logged in, in the Tá lả game server, seated (or watching) at the table quick play finds.
    void enterTalaTable() {
        quickPlay(kGameTala);
        if (HasFatalFailure()) return;
        frames(2);
        table = current<RecordingTala>();
        ASSERT_NE(nullptr, table);
    }

    static CLIENT::CGameLogicTala* logic() {
        return GlobalVar::room ? dynamic_cast<CLIENT::CGameLogicTala*>(GlobalVar::room->getGameLogic())
                               : nullptr;
    }
    static TaLaData state() { return logic() ? logic()->getGameData() : TaLaData(TaLaData_init_zero); }
    static int myChair() { return GlobalVar::room ? GlobalVar::room->myChair : -1; }
    static bool seated() { return GlobalVar::room && myChair() < GlobalVar::room->getMaxUser(); }
    static bool playing() {
        if (!seated()) return false;
        CRoomUser* seat = GlobalVar::room->getUserByChair(myChair());
        return seat && seat->getUserStatus() == kSeatPlaying;
    }
    static bool myTurnIn(int phase) {
        const TaLaData d = state();
        return playing() && d.turnChair == myChair() && d.phase == phase;
    }
    bool untilMyTurnIn(int phase, float seconds = 240.0f) {
        return runUntil([phase] { return myTurnIn(phase); }, seconds);
    }
    TalaChair* panel() const { return table ? table->getPanel() : nullptr; }
    TalaBar* bar() const { return table ? table->getBar() : nullptr; }
    bool shown(const char* button) const {
        eng::ui::Button* bt = bar() ? bar()->getButton(button) : nullptr;
        return bt && bt->isVisible() && bar()->isVisible();
    }
    // The screen's card sprite of a card id, or null.
    eng::Node* cardSprite(int card) const { return panel() ? panel()->searchCardID(card) : nullptr; }
    // The local seat's hand slots as the panel shows them.
    std::vector<int> shownHand() const {
        std::vector<int> out;
        const int* a = panel() ? panel()->cardsOf(0) : nullptr;
        for (int n = 1; a && n <= TalaChair::kHandSlots && n <= a[0]; ++n)
            if (a[n] >= 0) out.push_back(a[n]);
        return out;
    }
    // Taps a card sprite at its centre, as a player would.
    void tapCard(int card) {
        eng::Node* sprite = cardSprite(card);
        ASSERT_NE(nullptr, sprite) << "card " << card;
        const eng::Vec2 at = sprite->convertToWorldSpace(
            eng::Vec2(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2));
        screen.tapAt(at);
        frames(1);
    }
    // Whether a card of the local hand stands raised.
    bool raised(int card) const {
        eng::Node* sprite = cardSprite(card);
        return sprite && static_cast<int>(sprite->getPositionY()) > static_cast<int>(panel()->restHeight());
    }
    size_t heardOf(int cmd) const {
        size_t n = 0;
        for (const HeardTala& h : heardTala()) n += h.cmd == cmd ? 1 : 0;
        return n;
    }

    // The text a seat's action label shows, "" without one; hidden labels read "(hidden)".
    std::string markOf(int seat) const {
        auto* label =
            panel() ? dynamic_cast<eng::Label*>(panel()->getChildByTag(seat + ChairUI::TAG_ACTION)) : nullptr;
        if (!label) return "";
        return label->isVisible() ? label->getString() : "(hidden)";
    }
    static std::string markText(int value) {
        if (value == TalaChair::kActionNoMeld) return util_getText("mom");
        if (value == TalaChair::kActionInstantWin) return util_getText("u");
        const int p = value % 1000;
        return p == 0 ? "" : std::to_string(p) + util_getText("point");
    }

    RecordingTala* table = nullptr;
    testsupport::ScreenDriver screen;
};
