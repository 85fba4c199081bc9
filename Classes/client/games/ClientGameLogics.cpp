#include "ClientBinh.h"
#include "ClientGameScenes.h"
#include "ClientPokerHK.h"
#include "ClientPokerUS.h"
#include "ClientSlot.h"
#include "ClientTLMN.h"
#include "ClientTala.h"

namespace CLIENT {

void registerGameLogics() {
    setGameLogicFactory(0, [] { return new CGameLogicTala(); });
    for (int kind : {1, 2, 7}) setGameLogicFactory(kind, [] { return new CGameLogicTLMN(); });
    setGameLogicFactory(3, [] { return new GameLogicPokerUS(); });
    setGameLogicFactory(4, [] { return new GameLogicPokerHK(); });
    setGameLogicFactory(5, [] { return new GameLogicSlotMachine(); });
    setGameLogicFactory(6, [] { return new GameLogicBinh(); });
}

}  // namespace CLIENT
