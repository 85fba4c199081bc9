#pragma once
// The client's Tiến lên, all three variants (game kinds 1, 2 and 7): the copy of the table
// state kept in step with turns, throws and passes, instant wins, finishing ranks and the
// result, the players' table money in step with chop money, and the Tiến lên table told of each.
#include <cstdint>

#include "ClientGameLogic.h"
#include "TLMN.pb.h"

namespace CLIENT {

class CGameLogicTLMN : public CAbstractGameLogic {
  public:
    static constexpr int kSeats = 4;

    void onInit() override;
    int onServerMsg(int cmd, const unsigned char* data, unsigned len) override;
    void onUserJoinRoom(CUserInfo*, int) override {}
    void onUserLeftRoom(CUserInfo* player, int chair) override;
    void onUserDis(CUserInfo* player, int chair) override;
    void onUserReady(CUserInfo*, int) override {}
    void onGameStart(const unsigned char* data, unsigned len) override;
    void onGameEnd() override {}
    void update(float) override {}
    void onDestroy() override { printDestroyLine(); }

    TLMNData getGameData() const { return gameData; }

    int handleChangeTurn(const unsigned char* data, unsigned len);
    int handleThrowCard(const unsigned char* data, unsigned len);
    int handleNotifyGameResult(const unsigned char* data, unsigned len);
    int handleNotifyU(const unsigned char* data, unsigned len);
    int handleNotifyRankTLTT(const unsigned char* data, unsigned len);

    uint32_t seatCount = 0;

  private:
    void applyResult(int winner, int64_t* moneyChanges, pb_size_t changes, int64_t* tableMoney,
                     pb_size_t tables, int seconds, bool instantWin, const _CardGroup& cards,
                     int64_t jackpotValue, int64_t jackpotCountdown);

    TLMNData gameData = TLMNData_init_zero;
};

}  // namespace CLIENT
