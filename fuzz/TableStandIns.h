#pragma once
// Plain scenes in place of the login scene, the lobby, the room lists and the game tables, so
// that the client connection runs its whole road (login, game server, quick join, table)
// headless and fast, without art. They answer the client as the real screens do (the lobby
// enters the game at once, the room list quick-joins and builds the table, the table takes
// every call), and the table reads every card, chair and amount it is handed, the way a real
// table would draw them, so that a count or a chair the client passed on unchecked is seen by
// the sanitizers or written down here as an oddity.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <string>

#include "BaseScene.h"
#include "ClientGameScenes.h"
#include "ClientMsgHandle.h"
#include "ClientRoom.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "Room.pb.h"
#include "UtilNode.h"
#include "nodes/CreateWith.h"
#include "scene/Director.h"

namespace standins {

// Calls whose chair or count a real table could not have drawn: the call's name and how often.
inline std::map<std::string, int>& oddities() {
    static std::map<std::string, int> seen;
    return seen;
}

inline volatile uint64_t sink = 0;  // what the table "drew": keeps the reads from being dropped

// Reads each value as a table would draw it (wrapping: any value may come).
template <typename... T>
void touch(T... values) {
    ((sink = sink + static_cast<uint64_t>(values)), ...);
}

inline void odd(const char* call, int value) {
    if (++oddities()[call] == 1) std::fprintf(stderr, "stand-in table: %s got %d\n", call, value);
}

inline int seats() {
    return GlobalVar::room ? GlobalVar::room->getMaxUser() : 0;
}

// A chair the table draws at: a seat of the room.
inline void seatChair(const char* call, int chair) {
    if (chair < 0 || chair >= seats()) odd(call, chair);
}

template <typename T>
void readAll(const char* call, const T* values, int count, int most) {
    if (count < 0 || count > most) {
        odd(call, count);
        return;
    }
    for (int i = 0; i < count; ++i) touch(static_cast<int64_t>(values[i]));
}

template <typename T>
T* makeScene() {
    return eng::createWith(new (std::nothrow) T(), [](T* s) { return s->init(); });
}

inline void show(BaseScene* scene) {
    if (scene) eng::Director::getInstance()->replaceScene(util_createSceneWithLayer(scene));
}

class Table : public BaseScene,
              public CLIENT::VantoSceneApi,
              public CLIENT::PokerHKSceneApi,
              public CLIENT::TLDLSceneApi,
              public CLIENT::GameTalaSceneApi,
              public CLIENT::SlotSceneApi,
              public CLIENT::BinhSceneApi {
  public:
    static constexpr int kMostCards = 52;

    void handleUserJoinRoom(CUserInfo*, int chair) override { seatChair("handleUserJoinRoom", chair); }
    void handleUserLeftRoom(CUserInfo*, int chair) override { touch(chair); }
    void handleChangeTurn(int chair, int seconds) override {
        if (chair >= 0) seatChair("handleChangeTurn", chair);
        touch(seconds);
    }
    void handleDealCard(int* cards, int count, bool) override {
        readAll("handleDealCard", cards, count, kMostCards);
    }
    void handleUserBet(int chair, int64_t amount, bool) override {
        seatChair("handleUserBet", chair);
        touch(amount);
    }
    void handleGameResult(int* winners, int winnerCount, int64_t* changes, int64_t* money, int) override {
        // The tables look the winners' chairs up in the list; they never index by them.
        readAll("handleGameResult winners", winners, winnerCount, seats());
        readAll("handleGameResult changes", changes, seats(), seats());
        readAll("handleGameResult money", money, seats(), seats());
    }
    void onChatMsg(char* text, int chair) override {
        touch(text ? static_cast<int64_t>(std::string(text).size()) : 0);
        touch(chair);
    }
    void startGame(int value) override { touch(value); }
    void handleUserDis(CUserInfo*, int chair) override { touch(chair); }
    void showGUIChangeBet(int seconds) override { touch(seconds); }
    void showGUIConfirmChangeBet(int seconds, int64_t oldBet, int64_t newBet) override {
        touch(seconds, oldBet, newBet);
    }
    void activateBrokeSupport(int amount) override { touch(amount); }

    // Hong Kong stud.
    void handleUserCard(unsigned count, int* cards) override {
        readAll("handleUserCard", cards, static_cast<int>(count), kMostCards);
    }
    void handleChoosePublicCard(int chair, int index) override {
        seatChair("handleChoosePublicCard", chair);
        touch(index);
    }
    // Tiến lên.
    void handleCardsThrow(int chair, int* cards, int count, int type, int toChair, int fromChair,
                          int64_t money, bool) override {
        seatChair("handleCardsThrow", chair);
        readAll("handleCardsThrow", cards, count, kMostCards);
        touch(type, toChair, fromChair, money);
    }
    void fold(int chair) override { seatChair("fold", chair); }
    void handleGameResult(int winner, int64_t* changes, int64_t* money, int, bool,
                          _CardGroup group) override {
        touch(winner);
        readAll("TLMN handleGameResult changes", changes, seats(), seats());
        readAll("TLMN handleGameResult money", money, seats(), seats());
        readAll("TLMN handleGameResult cards", group.cards, group.cardCount, kMostCards);
    }
    void showRank(int chair, int rank, int64_t money) override {
        seatChair("showRank", chair);
        touch(rank, money);
    }
    // Tá lả.
    void handleChangeTurn(int chair, float seconds, float full) override {
        if (chair != -1) seatChair("Tala handleChangeTurn", chair);  // -1: no one's turn
        touch(seconds < full ? 1 : 0);
    }
    void handleUserGetCard(int chair, int card, int source, int64_t money) override {
        seatChair("handleUserGetCard", chair);
        touch(card, source, money);
    }
    void handleUserThrowCard(int chair, int card) override {
        seatChair("handleUserThrowCard", chair);
        touch(card);
    }
    void handleUserSpendCard(int chair, int* targets, int* cards, int* melds, int count) override {
        seatChair("handleUserSpendCard", chair);
        readAll("handleUserSpendCard targets", targets, count, kMostCards);
        readAll("handleUserSpendCard cards", cards, count, kMostCards);
        readAll("handleUserSpendCard melds", melds, count, kMostCards);
    }
    void handleUserShowCard(int chair, _AllPhom melds) override {
        seatChair("handleUserShowCard", chair);
        if (melds.meldCount < 0 || melds.meldCount > 3) {
            odd("handleUserShowCard melds", melds.meldCount);
            return;
        }
        for (int m = 0; m < melds.meldCount; ++m)
            readAll("handleUserShowCard meld", melds.melds[m].cards, melds.melds[m].cardCount, kMostCards);
    }
    void handleUserU(int winner, bool, int64_t* changes, int64_t* money, int, bool, bool, bool,
                     bool) override {
        touch(winner);
        readAll("handleUserU changes", changes, seats(), seats());
        readAll("handleUserU money", money, seats(), seats());
    }
    void handleGameResult(int winner, int64_t* changes, int64_t* money, int) override {
        touch(winner);
        readAll("Tala handleGameResult changes", changes, seats(), seats());
        readAll("Tala handleGameResult money", money, seats(), seats());
    }
    // Slot machine.
    void onGameStart() override {}
    void onGameResult(int* symbols, bool* lineWon, int64_t* lineMoney, int freeSpins, bool) override {
        touch(symbols[0], (lineWon[0] ? 1 : 0), lineMoney[0], freeSpins);
    }
    // Mậu binh.
    void binhReady(int chair, bool) override { seatChair("binhReady", chair); }
    void endGame(int64_t* money, int64_t* changes, _CardGroup* hands, float, int* types,
                 int jackpotChair) override {
        readAll("endGame money", money, seats(), seats());
        readAll("endGame changes", changes, seats(), seats());
        readAll("endGame types", types, seats(), seats());
        for (int c = 0; c < seats(); ++c)
            readAll("endGame hand", hands[c].cards, hands[c].cardCount, kMostCards);
        touch(jackpotChair);
    }
};

class RoomList : public BaseScene, public CLIENT::VantoRoomsApi {
  public:
    void requestRoomList() override {
        Command header = Command_init_zero;
        header.cmdId = kCmdRequestRoomList;
        CLIENT::NetworkManager::getInstance()->sendPBCmd(&header, Command_fields, 6);
    }
    void handleRoomList(CommandNotifyRoomList list) override { touch(list.roomId_count); }
    void sendQJoinRoom() override {
        CommandRequestJoinRoom request = CommandRequestJoinRoom_init_default;
        request.cmdId = kCmdRequestJoinRoom;
        request.roomLevel = -1;
        request.has_roomId = true;
        request.roomId = -1;
        request.has_chair = true;
        request.chair = -1;
        request.minBet = -1;
        CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestJoinRoom_fields,
                                                         CommandRequestJoinRoom_size);
    }
    void enterRoom() override {
        const auto& factory = CLIENT::ClientHooks::get().createTableScene;
        show(factory ? factory(gameKind) : nullptr);
    }
    bool isSlotRooms() const override { return gameKind == kGameSlotMachine; }

    int gameKind = 0;
};

class Lobby : public BaseScene, public CLIENT::LobbySceneApi {
  public:
    void updateUserInfo(const std::string& money, const std::string& name) override {
        touch(money.size(), name.size());
    }
    // The art is never missing here: the game is ready at once.
    void prepareGame(int, bool enter, std::function<void()> done) override {
        if (enter) {
            if (done) done();
        } else if (auto* rooms = dynamic_cast<RoomList*>(GlobalVar::curScene)) {
            show(rooms);
        }
    }
    void loadIntoGame(int gameId) override {
        CLIENT::GameMsgHandle::getInstance()->handleJoinGameSvrSuccess(gameId);
        if (auto* rooms = dynamic_cast<RoomList*>(GlobalVar::curScene)) show(rooms);
    }
    // An accepted invitation enters the game; the acceptance itself is the server's business,
    // which the input's own requests reach.
    void prepareGameAndJoinRoom(int gameSvrId, int, int) override { loadIntoGame(gameSvrId); }
};

class Login : public BaseScene, public CLIENT::LoginSceneApi {
  public:
    void prepareAndLoadLobby() override {
        if (eng::Scene* lobby = CLIENT::ClientHooks::get().createLobbyScene())
            eng::Director::getInstance()->replaceScene(lobby);
    }
};

// Fills the client's scene factories with the stand-ins.
inline void install() {
    CLIENT::ClientHooks& hooks = CLIENT::ClientHooks::get();
    hooks.createLobbyScene = [] { return util_createSceneWithLayer(makeScene<Lobby>()); };
    hooks.createRoomList = [](int kind) -> BaseScene* {
        RoomList* list = makeScene<RoomList>();
        if (list) list->gameKind = kind;
        return list;
    };
    hooks.createTableScene = [](int) -> BaseScene* { return makeScene<Table>(); };
    hooks.leftRoom = [] {
        if (auto* rooms = dynamic_cast<RoomList*>(GlobalVar::curScene)) {
            show(rooms);
            rooms->requestRoomList();
        }
    };
}

}  // namespace standins
