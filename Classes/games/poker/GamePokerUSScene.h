#pragma once
// The Texas hold'em table (game kind 3, up to seven chairs). The client game logic drives it
// through the table-scene interface after updating its copy of the hand; the scene reads that copy
// back, animates the deal, the blinds, turns, bets and the result on its seats panel, and tells the
// action bar which buttons to offer. It never changes the hand itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Poker.pb.h"
#include "PokerTableApi.h"
#include "TopStrip.h"
#include "VantoScene.h"

class MenuQuitRoom;
class PokerBar;
class PokerChair;
class PokerHelp;

class GamePokerUSScene : public VantoScene, public PokerTableApi {
  public:
    static GamePokerUSScene* create();
    // Makes the hold'em room list build this table for game kind 3.
    static void registerTable();
    ~GamePokerUSScene() override;

    bool onInit() override;
    void onLoadScene() override;
    void onUpdate(float) override {}
    void handleEndGameDone() override;
    void handleUserJoinRoom(CUserInfo* info, int chair) override;
    void handleUserLeftRoom(CUserInfo* info, int chair) override;
    void handleChangeTurn(int chair, int seconds) override;
    void handleDealCard(int* cards, int count, bool animated) override;
    void handleUserBet(int chair, int64_t amount, bool hideBet) override;
    void handleGameResult(int* winners, int winnerCount, int64_t* wins, int64_t* tableMoney,
                          int seconds) override;
    void onChatMsg(char* text, int chair) override;
    void startGame(int value) override;
    void activateJackpot(bool won) override;
    std::string getBetMoney() override;

    // The result presentation: the showdown's pay-out sequence and one chair's part of it.
    void playEffectWin(int64_t* tableMoney, int64_t* wins, int* winners, int winnerCount, int seconds,
                       bool ownsArrays);
    void highlight(int chair, int64_t tableMoney, int64_t win, float step, bool isWinner, bool lastPayout);
    void finishPreDealCards() {}
    void onChangeBuyInMoney(int64_t) {}

    // PokerTableApi: the round bets and the new-round flag the bar reads.
    int64_t getRoundBet(int chair) const override;
    bool isNewBettingRound() const override { return newBettingRound; }

    PokerChair* getPanel() const;
    PokerHelp* getHelp() const { return help; }

    // Turns the player let run out in a row this game (the server's auto check or fold); at two
    // the server stands him up when the game ends, and the table then says why.
    static constexpr int kIdleStandUpTurns = 2;
    int timedOutTurns = 0;

    PokerBar* actionBar = nullptr;
    MenuQuitRoom* quitMenu = nullptr;
    bool firstTurnPending = false;
    bool newBettingRound = false;

    // Widget names the UI robot looks up.
    static constexpr const char* kNameBar = "pokerBar";
    static constexpr const char* kNamePanel = "pokerChair";
    static constexpr const char* kNameTopStrip = kTopStripName;
    static constexpr const char* kNameChat = "messengerCombo";
    static constexpr const char* kNameHelp = "pokerHelp";

  protected:
    GamePokerUSScene() = default;

    // The logic's copy of the hand (all zero outside a hold'em room).
    static PokerUSData gameData();
    static int seatStatus(int chair);
    void dealHand(const PokerUSData& d, bool playing);
    void postBlinds(const PokerUSData& d, bool playing);

    // The player's turn ended: counted as run out when he sent no bet during it.
    void closeMyTurn();

    PokerHelp* help = nullptr;
    int requestsAtMyTurn = -1;  // the bar's request count when the player's turn came; -1 outside it
    bool postingBlind = false;  // a blind of the deal's deferred steps is being shown
};

// Frees a counted card array handed to a deferred panel call; nothing for null.
void _deleteTmpMemory(void* memory);
