#include "PokerHKHelp.h"

#include <new>

#include "ClientPokerHK.h"
#include "ClientRoom.h"
#include "GlobalVar.h"
#include "PokerRule.h"
#include "nodes/CreateWith.h"

PokerHKHelp* PokerHKHelp::create() {
    return eng::createWith(new (std::nothrow) PokerHKHelp(), [](PokerHKHelp* help) { return help->init(); });
}

bool PokerHKHelp::init() {
    if (!PokerHelp::init()) return false;
    rowCount = kHKRows;
    rowNames[0] = "groupHighCardHK";
    rowNames[1] = "groupPairHK";
    rowNames[2] = "groupTwoPairsHK";
    rowNames[3] = "groupThreeKindsHK";
    rowNames[5] = "groupFlushHK";
    rowNames[8] = "groupRoyalFlush";
    return true;
}

int32_t PokerHKHelp::rowOfType(int type) {
    if (type == 9) return 8;  // the royal flush is listed in the straight flush's row
    return type >= 0 && type < kHKRows ? type : -1;
}

int32_t PokerHKHelp::processPlayerCardGroup() {
    CLIENT::CRoom* room = GlobalVar::room;
    auto* logic = room ? dynamic_cast<CLIENT::GameLogicPokerHK*>(room->getGameLogic()) : nullptr;
    if (!logic) return -1;
    const PokerHKData data = logic->getGameData();
    const int me = room->myChair;
    // A watcher's chair is the seat count, one past the state arrays: he has no hand to rank.
    if (me < 0 || me >= static_cast<int>(data.playerState_count) || me >= static_cast<int>(data.hands_count))
        return -1;
    if (data.playerState[me] != 1 && data.playerState[me] != 2) return -1;
    const _CardGroup group = PokerRule::getGroupTypePokerHK(&data.hands[me], false);
    return group.groupType == -1 ? 0 : rowOfType(group.groupType);
}
