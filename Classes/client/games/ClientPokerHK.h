#pragma once
// The client's Hong Kong five-card stud (game kind 4, five seats): the copy of the hand's state
// (cards dealt face down and face up, the shown-card choices, turns, bets, folds, the result),
// the players' table money in step with their bets, the Hong Kong stud table told of each, and
// which seat shows the best face-up cards.
#include "ClientGameLogic.h"
#include "Poker.pb.h"

namespace CLIENT {

class GameLogicPokerHK : public CAbstractGameLogic {
  public:
    static constexpr int kSeats = 5;

    void onInit() override {}
    int onServerMsg(int cmd, const unsigned char* data, unsigned len) override;
    void onUserJoinRoom(CUserInfo* player, int chair) override;
    void onUserLeftRoom(CUserInfo* player, int chair) override;
    void onUserDis(CUserInfo* player, int chair) override;
    void onUserReady(CUserInfo*, int) override {}
    void onGameStart(const unsigned char* data, unsigned len) override;
    void onGameEnd() override {}
    void update(float) override {}
    void onDestroy() override { printDestroyLine(); }

    PokerHKData getGameData() const { return gameData; }
    // The chair in play whose face-up cards are best (the lower chair on a tie); -1 when none.
    int findStartRoundBet();

    int handleUserBet(const unsigned char* data, unsigned len);
    int handleDealCard(const unsigned char* data, unsigned len);
    int handleGameResult(const unsigned char* data, unsigned len);
    int handlePublicCards(const unsigned char* data, unsigned len);
    int handleChangeTurn(const unsigned char* data, unsigned len);
    int handleChoosePublicCard(const unsigned char* data, unsigned len);
    void onViewerJoinRoom(CUserInfo*) {}
    void onViewerLeftRoom(CUserInfo*) {}

  private:
    void foldLeaver(int chair);

    PokerHKData gameData = PokerHKData_init_zero;
};

}  // namespace CLIENT
