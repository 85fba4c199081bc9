#pragma once
// The client with the real local server (LobbyFixture: generated art, texts, bots), logged in and
// seated at a Tiến lên table of a given kind through the room list's quick play. Two referees:
// the real one, which writes down every throw and pass request the player sends, and a quiet one
// that never starts a game, so that a test can play the server's part with notices of its own.
#include <functional>
#include <string>
#include <vector>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CMyServer.h"
#include "CRoom.h"
#include "CardUtils.h"
#include "ClientRoom.h"
#include "ClientTLMN.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PbUtil.h"
#include "TLDLBar.h"
#include "TLDLChair.h"
#include "TLDLScene.h"
#include "TLMN.pb.h"
#include "TLMNRule.h"
#include "UiScreen.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "VantoRooms.h"
#include "events/EventDispatcher.h"
#include "lobby/LobbyFixture.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicSlotMachine.h"
#include "logic/GameLogicTLMN.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/Button.h"

// What the Tiến lên referees heard from the player (user 1): each throw request, a pass with no cards.
struct HeardThrows {
    std::vector<CommandNotifyThrowCardTLMN> requests;
};
inline HeardThrows& heardThrows() {
    static HeardThrows h;
    return h;
}

class ListeningTLReferee : public SERVER::GameLogicTLMN {
  public:
    int onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) override {
        if (user && !user->isBot() && cmdId == kCmdNotifyThrowCard) {
            CommandNotifyThrowCardTLMN req = CommandNotifyThrowCardTLMN_init_zero;
            if (pbutil::decode(CommandNotifyThrowCardTLMN_fields, bytes, length, &req))
                heardThrows().requests.push_back(req);
        }
        return SERVER::GameLogicTLMN::onUserMsg(user, cmdId, bytes, length);
    }
};

// Never deals: the room waits, and the test sends the game's notices itself. The bots sit down
// with the player, so that every seat plays the test's game.
class QuietTLReferee : public ListeningTLReferee {
  public:
    void onGameStart() override {}
    void onUserJoinRoom(CUserInfo* user, int chair) override {
        ListeningTLReferee::onUserJoinRoom(user, chair);
        if (!user || user->isBot()) return;
        for (int i = 0; i < 3 && room && room->hasFreeSeat(); ++i) addAutoBot();
    }
};

inline bool& quietReferee() {
    static bool quiet = false;
    return quiet;
}

class TienLenFixture : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        heardThrows().requests.clear();
        quietReferee() = false;
        TLDLScene::registerTables();
        CBaseServer::setGameLogicFactory([](int kind, int) -> SERVER::CAbstractGameLogic* {
            if (kind == kGameTLMN || kind == kGameTLMNSolo || kind == kGameTLMNRank) {
                if (quietReferee()) return new QuietTLReferee();
                return new ListeningTLReferee();
            }
            return CMyServer::createStandardGameLogic(kind);
        });
    }
    void TearDown() override {
        CBaseServer::setGameLogicFactory(nullptr);
        LobbyFixture::TearDown();
    }

    // Logged in, in the game server of that kind, seated (or watching) at the table quick play finds.
    void enterTable(int kind) {
        quickPlay(kind);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(runUntil([] { return current<TLDLScene>() != nullptr; }));
        frames(2);
        table = current<TLDLScene>();
        panel = table->getPanel();
        bar = table->actionBar;
    }

    static CLIENT::CGameLogicTLMN* logic() {
        return GlobalVar::room ? dynamic_cast<CLIENT::CGameLogicTLMN*>(GlobalVar::room->getGameLogic())
                               : nullptr;
    }
    static TLMNData state() { return logic() ? logic()->getGameData() : TLMNData(TLMNData_init_zero); }
    static int myChair() { return GlobalVar::room ? GlobalVar::room->myChair : -1; }
    static bool seated() { return GlobalVar::room && myChair() < GlobalVar::room->getMaxUser(); }
    static int status(int chair) {
        CRoomUser* seat = GlobalVar::room ? GlobalVar::room->getUserByChair(chair) : nullptr;
        return seat ? seat->getUserStatus() : -1;
    }
    static bool playing() { return seated() && status(myChair()) == kSeatPlaying; }
    static bool myTurn() {
        const TLMNData d = state();
        return playing() && d.turnChair == myChair() && d.state == 7 && GlobalVar::room->getRoomState() == 1;
    }

    // The sprite of a card of the player's hand row, or null.
    eng::Node* handSprite(int id) const { return panel ? panel->searchCardID(id) : nullptr; }
    bool raised(int id) const {
        eng::Node* s = handSprite(id);
        return s && static_cast<int>(s->getPositionY()) > static_cast<int>(panel->handBaseY());
    }
    // The cards of seat 0's hand row that stand raised, in ascending order.
    std::vector<int> raisedIds() const {
        std::vector<int> out;
        const int* row = panel ? panel->seatCards[0] : nullptr;
        for (int j = 1; row && j <= std::min(row[0], 13); ++j)
            if (row[j] >= 0 && raised(row[j])) out.push_back(row[j]);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<int> selected() const {
        std::vector<int> out(bar->selectedCards.cards,
                             bar->selectedCards.cards + bar->selectedCards.cards_count);
        std::sort(out.begin(), out.end());
        return out;
    }
    // A tap on a hand card where the player sees it: the lower part of the card, which no card
    // to its right covers.
    void tapCard(int id) {
        eng::Node* s = handSprite(id);
        ASSERT_NE(nullptr, s) << "card " << id;
        robot::UiScreen::tapAt(cardPoint(s));
        frames(1);
    }
    eng::Vec2 cardPoint(eng::Node* s) const {
        const eng::Size size = s->getContentSize();
        return s->convertToWorldSpace(eng::Vec2(size.width * 0.2f, size.height * 0.3f));
    }

    // Notices of the server, played by the test at a quiet table.
    void deliverStart(const std::vector<std::vector<int>>& hands, int firstCard, int state = 5,
                      int lastThrower = -1) {
        CommandNotifyStartGameTLMN start = CommandNotifyStartGameTLMN_init_zero;
        start.cmdId = kCmdNotifyStartGame;
        start.seconds = 8;
        TLMNData& d = start.data;
        d.state = state;
        d.turnChair = -1;
        d.hands_count = 4;
        d.playerStates_count = 4;
        d.canTurn_count = 4;
        for (int c = 0; c < 4; ++c) {
            const bool plays = c < static_cast<int>(hands.size()) && !hands[c].empty();
            d.hands[c] = CardUtils::makeGroup(plays ? hands[c] : std::vector<int>());
            d.playerStates[c] = plays ? 1 : 0;
            d.canTurn[c] = plays;
        }
        d.firstCard = firstCard;
        d.lastGroup = CardUtils::makeGroup({});
        d.lastGroup.groupType = -1;
        d.lastGroup.has_groupType = true;
        d.lastThrower = lastThrower;
        deliver(start, CommandNotifyStartGameTLMN_fields);
    }
    void deliverTurn(int chair, int seconds = 17) {
        CommandNotifyChangeTurnTLMN turn = CommandNotifyChangeTurnTLMN_init_zero;
        turn.cmdId = kCmdNotifyChangeTurn;
        turn.chair = chair;
        turn.seconds = seconds;
        deliver(turn, CommandNotifyChangeTurnTLMN_fields);
    }
    void deliverThrow(int chair, const std::vector<int>& cards, int type, bool newRound = false,
                      int64_t money = 0, int to = -1, int from = -1) {
        CommandNotifyThrowCardTLMN t = CommandNotifyThrowCardTLMN_init_zero;
        t.cmdId = kCmdNotifyThrowCard;
        t.chair = chair;
        for (size_t i = 0; i < cards.size(); ++i) t.cards[i] = cards[i];
        t.cards_count = static_cast<pb_size_t>(cards.size());
        t.type = type;
        t.money = money;
        t.toChair = to;
        t.fromChair = from;
        t.newRound = newRound;
        deliver(t, CommandNotifyThrowCardTLMN_fields);
    }
    void deliverResult(int winner, const std::vector<int64_t>& changes, int seconds = 7) {
        CommandNotifyGameResultTLMN r = CommandNotifyGameResultTLMN_init_zero;
        r.cmdId = kCmdNotifyGameResult;
        r.winner = winner;
        for (size_t i = 0; i < changes.size(); ++i) {
            r.moneyChanges[i] = changes[i];
            r.tableMoney[i] = tableMoneyOf(static_cast<int>(i)) + changes[i];
        }
        r.moneyChanges_count = r.tableMoney_count = static_cast<pb_size_t>(changes.size());
        r.seconds = seconds;
        r.jackpotCountdown = 5;
        deliver(r, CommandNotifyGameResultTLMN_fields);
    }
    void deliverInstantWin(int winner, const std::vector<int64_t>& changes, const std::vector<int>& cards,
                           int type) {
        CommandNotifyUTLMN r = CommandNotifyUTLMN_init_zero;
        r.cmdId = kCmdNotifyU;
        r.winner = winner;
        for (size_t i = 0; i < changes.size(); ++i) {
            r.moneyChanges[i] = changes[i];
            r.tableMoney[i] = tableMoneyOf(static_cast<int>(i)) + changes[i];
        }
        r.moneyChanges_count = r.tableMoney_count = static_cast<pb_size_t>(changes.size());
        r.seconds = 7;
        r.jackpotCountdown = 5;
        r.cards = CardUtils::makeGroup(cards);
        r.cards.groupType = type;
        r.cards.has_groupType = true;
        deliver(r, CommandNotifyUTLMN_fields);
    }
    void deliverRank(int chair, int rank, int64_t money) {
        CommandNotifyRankTLTT r = CommandNotifyRankTLTT_init_zero;
        r.cmdId = kCmdNotifyRankTLTT;
        r.chair = chair;
        r.rank = rank;
        r.money = money;
        deliver(r, CommandNotifyRankTLTT_fields);
    }
    static int64_t tableMoneyOf(int chair) {
        CRoomUser* seat = GlobalVar::room ? GlobalVar::room->getUserByChair(chair) : nullptr;
        return seat && seat->getUserInfo() ? seat->getUserInfo()->tableMoney : 0;
    }
    // The chairs holding a seated player, the local one first.
    static std::vector<int> occupiedChairs() {
        std::vector<int> out{myChair()};
        for (int c = 0; c < GlobalVar::room->getMaxUser(); ++c)
            if (c != myChair() && status(c) >= 1) out.push_back(c);
        return out;
    }
    // The label text of a seat's action.
    std::string actionText(int seat) const {
        auto* label = dynamic_cast<eng::Label*>(panel->getChildByTag(seat + ChairUI::TAG_ACTION));
        return label && label->isVisible() ? label->getString() : "";
    }

    TLDLScene* table = nullptr;
    TLDLChair* panel = nullptr;
    TLDLBar* bar = nullptr;
};
