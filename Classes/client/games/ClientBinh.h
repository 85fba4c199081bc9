#pragma once
// The client's Mậu binh (game kind 6, four seats, thirteen cards each arranged as chi 1 of five,
// chi 2 of five and chi 3 of three): the copy of the table state and each seat's readiness,
// and at each result every participant's arrangement rebuilt, classified and settled against
// every other, chi by chi, so that the table can play the showdown step by step. It also
// classifies hands for the table's seats and bar while the player arranges.
#include <cstdint>

#include "Binh.pb.h"
#include "ClientGameLogic.h"

namespace CLIENT {

struct sBinhUserData {
    _CardGroup chi1;  // five cards; all thirteen for a special hand
    _CardGroup chi2;
    _CardGroup chi3;
    int32_t binhType;  // 0 fouled, 1 normal, 2 three straights, 3 three flushes, 4 six pairs, 5 dragon
    int64_t chiMoney[4][3];
    int64_t totalMoney[4];
};

class GameLogicBinh : public CAbstractGameLogic {
  public:
    static constexpr int kSeats = 4;

    void onInit() override {}
    int onServerMsg(int cmd, const unsigned char* data, unsigned len) override;
    void onUserJoinRoom(CUserInfo*, int) override {}
    void onUserLeftRoom(CUserInfo* player, int chair) override;
    void onUserDis(CUserInfo* player, int chair) override;
    void onUserReady(CUserInfo*, int) override {}
    void onGameStart(const unsigned char* data, unsigned len) override;
    void onGameEnd() override {}
    void update(float) override {}
    void onDestroy() override { printDestroyLine(); }

    BinhData getGameData() const { return gameData; }
    const sBinhUserData* getUserDatas() const { return userDatas; }

    int handleNotifyShowCards(const unsigned char* data, unsigned len);
    int handleNotifyGameResult(const unsigned char* data, unsigned len);

    void makeUserData(sBinhUserData& data);
    int compare(int lhs, int rhs);
    _CardGroup findBestGroup(_CardGroup chi);
    int64_t getWinMoney(int type, int chiIndex);
    int getBinhType(_CardGroup& hand);
    bool is3Straight(_CardGroup hand);
    void copyUserData(_CardGroup& hand, sBinhUserData& data);

  private:
    BinhData gameData = BinhData_init_zero;
    sBinhUserData userDatas[kSeats] = {};
};

}  // namespace CLIENT
