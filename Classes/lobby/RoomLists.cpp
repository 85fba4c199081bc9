/*
 * Supplies the room-list scene of each game kind, with createRoomList choosing the class and make
 * building it. The card-game variants keep the request and answer handling they inherit and differ
 * only in their titles, their row type and the kind they pass to the base. The slot list replaces
 * that handling: requestRoomList asks for the jackpot of a level, and handleRoomList builds the
 * rows from the level's configured bets. The two share currentTab, so the request has to come
 * before its answer.
 */
#include "RoomLists.h"

#include <new>

#include "CGameConfig.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "RoomItem.h"
#include "Slot.pb.h"
#include "nodes/CreateWith.h"
#include "ui/Button.h"

namespace {

// init() is passed as a callback on the finished T, so virtual calls made inside it reach T's
// overrides, which calls from a base constructor would not.
template <typename T, typename... Args>
T* make(Args... args) {
    return eng::createWith(new (std::nothrow) T(args...), [](T* s) { return s->init(); });
}

// The Tiến lên and Tá lả columns: the poker ones with their own jackpot title.
const std::vector<std::string> kCardTitles = {"tableNo", "betNum", "money", "jackpotTala", "playerNum"};
// Parallel to kCardTitles: five positions for five titles, left to right.
const std::vector<float> kTitleXs = {185, 510, 935, 1395, 1950};

}  // namespace

PokerHKRoomList* PokerHKRoomList::create() {
    return make<PokerHKRoomList>();
}
RoomItem* PokerHKRoomList::createItem() {
    return PokerHKRoomItem::create();
}

BinhRooms* BinhRooms::create() {
    return make<BinhRooms>();
}
RoomItem* BinhRooms::createItem() {
    return PokerHKRoomItem::create();
}

// The table factory knows the four-seat table by kinds 1 and 7 and the two-seat one by kind 2.
TLDLRoomList* TLDLRoomList::create(int gameKind) {
    return make<TLDLRoomList>(gameKind);
}
RoomItem* TLDLRoomList::createItem() {
    return PokerHKRoomItem::create();
}
std::vector<eng::Label*> TLDLRoomList::prepareTitles() {
    return makeTitles(kCardTitles, kTitleXs);
}

TalaRoomList* TalaRoomList::create() {
    return make<TalaRoomList>();
}
RoomItem* TalaRoomList::createItem() {
    return PokerHKRoomItem::create();
}
std::vector<eng::Label*> TalaRoomList::prepareTitles() {
    return makeTitles(kCardTitles, kTitleXs);
}

SlotRooms* SlotRooms::create() {
    return make<SlotRooms>();
}

// The first two arguments have no use for slots and are dropped. currentTab is set because
// handleRoomList takes the bets from that level; the answer is not asked which level it belongs
// to.
void SlotRooms::requestRoomList(int64_t, int64_t, int tab) {
    currentTab = tab;
    CommandRequestSlotJackpot request = CommandRequestSlotJackpot_init_zero;
    request.cmdId = kCmdRequestSlotJackpot;
    request.level = tab;
    request.jackpot = 0;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestSlotJackpot_fields,
                                                     kSlotJackpotMaxSize);
}

// Does not call the base version, so serverRooms stays empty and no invented rooms appear. The
// first jackpot of the answer goes on every row, or 0 when the answer has none. With no level for
// the tab, the page is updated with no rows.
void SlotRooms::handleRoomList(CommandNotifyRoomList list) {
    ++listCount;
    clearRows();
    const SGameLogicParam* level = getTabConfigure(currentTab);
    const int64_t jackpot = list.jackpot_count > 0 ? list.jackpot[0] : 0;
    if (level) {
        // One machine per present bet. An absent bet leaves no row: an empty one would offer a
        // machine at the bet 0 that the server cannot open.
        for (int k = 0; k < kMaxBets; ++k) {
            // With bets {100, -1, 500}, k = 0 and 2 give rows, k = 1 is negative, and k = 3 and 4
            // lie past the count.
            if (!betPresent(*level, k)) continue;
            appendRow(localRooms, level->id, level->moneyBet[k], 0, 0, jackpot, RoomItem::kRoomIdCreate, 0);
        }
    }
    updatePage();
}

void SlotRooms::resDone() {
    PokerRoomList::resDone();
    // A machine is chosen, never created.
    if (createRoomButton) createRoomButton->setVisible(false);
}

RoomItem* SlotRooms::createItem() {
    return SlotRoomItem::create();
}

std::vector<eng::Label*> SlotRooms::prepareTitles() {
    return makeTitles({"slotNo", "betNum", "money", "jackpot", "selectMachine"}, {185, 510, 935, 1395, 2250});
}

// The kind given to the constructor is also what enterRoom later hands to the table factory, so
// the three kinds sharing TLDLRoomList must pass theirs on. An unknown kind gives null, which
// callers have to check.
BaseScene* createRoomList(int gameKind) {
    switch (gameKind) {
        case kGameTala:
            return TalaRoomList::create();
        case kGameTLMN:
        case kGameTLMNSolo:
        case kGameTLMNRank:
            return TLDLRoomList::create(gameKind);
        case kGamePokerUS:
            return PokerRoomList::create();
        case kGamePokerHK:
            return PokerHKRoomList::create();
        case kGameSlotMachine:
            return SlotRooms::create();
        case kGameBinh:
            return BinhRooms::create();
        default:
            return nullptr;
    }
}
