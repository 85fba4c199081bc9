/*
 * Ties each game kind to a function that builds its logic object; the three TLMN kinds share one
 * class.
 */
#include "CGameConfig.h"
#include "ClientBinh.h"
#include "ClientGameScenes.h"
#include "ClientPokerHK.h"
#include "ClientPokerUS.h"
#include "ClientSlot.h"
#include "ClientTLMN.h"
#include "ClientTala.h"

namespace CLIENT {

void registerGameLogics() {
    // The functions capture nothing and return a new object on every call, handed over as a raw
    // pointer.
    setGameLogicFactory(kGameTala, [] { return new CGameLogicTala(); });
    for (int kind : {kGameTLMN, kGameTLMNSolo, kGameTLMNRank})
        setGameLogicFactory(kind, [] { return new CGameLogicTLMN(); });
    setGameLogicFactory(kGamePokerUS, [] { return new GameLogicPokerUS(); });
    setGameLogicFactory(kGamePokerHK, [] { return new GameLogicPokerHK(); });
    setGameLogicFactory(kGameSlotMachine, [] { return new GameLogicSlotMachine(); });
    setGameLogicFactory(kGameBinh, [] { return new GameLogicBinh(); });
}

}  // namespace CLIENT
