#pragma once
// The client's Texas hold'em (game kind 3, seven seats): the copy of the hand's state kept in
// step with the server's notices (public cards, turns, bets and folds, shown hands, the result),
// every seated player's table money in step with his bets, and the table scene told of each.
#include "ClientGameLogic.h"
#include "Poker.pb.h"

namespace CLIENT {

class GameLogicPokerUS : public CAbstractGameLogic {
  public:
    static constexpr int kSeats = 7;

    void onInit() override {}
    int onServerMsg(int cmd, const unsigned char* data, unsigned len) override;
    void onUserJoinRoom(CUserInfo* player, int chair) override;
    void onUserLeftRoom(CUserInfo* player, int chair) override;
    void onUserDis(CUserInfo* player, int chair) override;
    void onUserReady(CUserInfo* player, int chair) override;
    void onGameStart(const unsigned char* data, unsigned len) override;
    void onGameEnd() override {}
    void update(float) override {}
    void onDestroy() override { printDestroyLine(); }

    PokerUSData getGameData() const { return gameData; }

    int handleUserBet(const unsigned char* data, unsigned len);
    int handleGameResult(const unsigned char* data, unsigned len);
    int handleDealCard(const unsigned char* data, unsigned len);
    int handlePublicCards(const unsigned char* data, unsigned len);
    int handleChangeTurn(const unsigned char* data, unsigned len);
    void onViewerJoinRoom(CUserInfo*) {}
    void onViewerLeftRoom(CUserInfo*) {}

  private:
    void foldLeaver(int chair);

    PokerUSData gameData = PokerUSData_init_zero;
};

}  // namespace CLIENT
