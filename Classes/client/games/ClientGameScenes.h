#pragma once
// The operations of the game tables that the client game logics call beyond the table-scene
// base (VantoSceneApi). Each game's table scene derives from its interface here besides the
// table-scene base, so the logic finds it by a type test on GlobalVar::curScene; the scenes
// themselves live above this library.
#include <cstdint>

#include "CardGroup.pb.h"

namespace CLIENT {

// The Hong Kong stud table (PokerHKScene).
class PokerHKSceneApi {
  public:
    virtual ~PokerHKSceneApi() = default;
    virtual void handleUserCard(unsigned count, int* cards) = 0;
    virtual void handleChoosePublicCard(int chair, int index) = 0;
};

// The Tiến lên tables (TLDLScene, and SoloTLDLScene on two seats).
class TLDLSceneApi {
  public:
    virtual ~TLDLSceneApi() = default;
    virtual void handleCardsThrow(int chair, int* cards, int count, int type, int toChair, int fromChair,
                                  int64_t money, bool tableCleared) = 0;
    virtual void fold(int chair) = 0;
    virtual void handleGameResult(int winner, int64_t* moneyChanges, int64_t* tableMoney, int seconds,
                                  bool instantWin, _CardGroup winningCards) = 0;
    virtual void showRank(int chair, int rank, int64_t money) = 0;
};

// The Tá lả table (GameTalaScene).
class GameTalaSceneApi {
  public:
    virtual ~GameTalaSceneApi() = default;
    virtual void handleChangeTurn(int chair, float seconds, float fullSeconds) = 0;
    virtual void handleUserGetCard(int chair, int card, int source, int64_t money) = 0;
    virtual void handleUserThrowCard(int chair, int card) = 0;
    virtual void handleUserSpendCard(int chair, int* targetChairs, int* cards, int* targetPhoms,
                                     int count) = 0;
    virtual void handleUserShowCard(int chair, _AllPhom melds) = 0;
    virtual void handleUserU(int winner, bool khan, int64_t* moneyChanges, int64_t* tableMoney, int seconds,
                             bool den, bool k, bool thong, bool tron) = 0;
    virtual void handleGameResult(int winner, int64_t* moneyChanges, int64_t* tableMoney, int seconds) = 0;
};

// The slot machine (SlotScene).
class SlotSceneApi {
  public:
    virtual ~SlotSceneApi() = default;
    virtual void onGameStart() = 0;
    virtual void onGameResult(int* symbols, bool* lineWon, int64_t* lineMoney, int freeSpins,
                              bool bigWin) = 0;
};

// The Mậu binh table (BinhScene).
class BinhSceneApi {
  public:
    virtual ~BinhSceneApi() = default;
    virtual void binhReady(int chair, bool ready) = 0;
    virtual void endGame(int64_t* tableMoney, int64_t* moneyChanges, _CardGroup* hands, float value,
                         int* binhTypes, int jackpotChair) = 0;
};

// Registers the six game logics with the game-logic factory (kinds 0 to 7).
void registerGameLogics();

}  // namespace CLIENT
