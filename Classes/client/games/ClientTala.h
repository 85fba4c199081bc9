#pragma once
// The client's Tá lả (game kind 0, four seats): the copy of the table state kept in step with
// turns, draws and eats (with the money an eat moves), discards, sends, laid melds, the instant
// win and the result, the Tá lả table told of each, and the two searches the table's bar and
// seats use while the player acts: the melds of a selection and the cards he can send.
#include <cstdint>
#include <vector>

#include "ClientGameLogic.h"
#include "Tala.pb.h"

namespace CLIENT {

// One hand card that can be sent onto laid melds.
struct STalaSpendAble {
    int32_t card = -1;
    int32_t targetChairs[4] = {};
    int32_t targetPhoms[4] = {};
    int32_t phomTypes[4] = {};  // 0 cards of one kind, 1 a same-suit run
    int32_t numTargets = 0;
};

class CGameLogicTala : public CAbstractGameLogic {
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

    TaLaData getGameData() const { return gameData; }
    // The melds the selected cards of the hand form; meld count 0 when they do not all fit
    // melds, a selected card is not in the hand, or an eaten card would stay in the hand.
    _AllPhom getAllPhom(_CardGroup hand, _CardGroup selected);
    // The cards of the hand that can be sent onto the melds laid at the table, chained along runs.
    std::vector<STalaSpendAble> getSpendAblesNew(_CardGroup hand);
    // The older form of the search, over a chair's hand, without chaining.
    std::vector<STalaSpendAble> getSpendAbles(int chair);

    int handleChangeTurn(const unsigned char* data, unsigned len);
    int handleUserGetCard(const unsigned char* data, unsigned len);
    int handleUserThrowCard(const unsigned char* data, unsigned len);
    int handleUserSpendCard(const unsigned char* data, unsigned len);
    int handleUserShowCard(const unsigned char* data, unsigned len);
    int handleNotifyU(const unsigned char* data, unsigned len);
    int handleNotifyGameResult(const unsigned char* data, unsigned len);

  private:
    TaLaData gameData = TaLaData_init_zero;
};

}  // namespace CLIENT
