/*
 * Runs the room list of one money level: it requests the rooms, turns the answer into rows and
 * leads on to a table or back to the lobby. requestRoomList records the tab in currentTab, and
 * handleRoomList later uses it to find the level whose bets make the local rows. Server rows and
 * local rows are kept in two separate blocks, both filled through appendRow. Levels come from the
 * global configuration of the current game server, which may be absent, so the lookups allow for
 * having none.
 */
#include "VantoRooms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "CGameConfig.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Dlg.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "RoomItem.h"
#include "UtilNode.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "ui/LoadingIcon.h"

// One hook shared by all room lists, so replacing it affects every later scene too.
std::function<void()> VantoRooms::quitToLobby = &VantoRooms::sendLeftGameServer;

namespace {

// A room id in 0..999 that no row uses yet.
int _getRandNumber(std::vector<int> used) {
    // Draws until an id is free, so it ends only while some id in the range is unused. The caller
    // adds at most nine ids to those of the server.
    for (;;) {
        const int id = static_cast<int>(lrand48() % VantoRooms::kRoomIdRange);
        if (std::find(used.begin(), used.end(), id) == used.end()) return id;
    }
}

}  // namespace

// Without the clearing, onKeyReleased could take a dialog of the old scene for the top one.
VantoRooms::VantoRooms(int gameKind) : gameKind(gameKind) {
    // The previous scene took its dialogs with it.
    DlgMgr::getInstance()->clearAll();
}

void VantoRooms::sendLeftGameServer() {
    CommandRequestLeftGameServer request = CommandRequestLeftGameServer_init_zero;
    request.cmdId = kCmdRequestLeftGameServer;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestLeftGameServer_fields,
                                                     kLeftGameServerMaxSize);
}

int VantoRooms::getTabCount() const {
    const SGameSvrParam* block = GlobalVar::curGameSvrConfig;
    return block ? static_cast<int>(block->gameLogicParams_count) : 0;
}

// The tab is an index into the level records, not a level id. The range check also covers a
// missing configuration, since getTabCount is then 0. The result points into the shared record and
// is not the caller's to free.
const SGameLogicParam* VantoRooms::getTabConfigure(int tab) const {
    if (tab < 0 || tab >= getTabCount()) return nullptr;
    return &GlobalVar::curGameSvrConfig->gameLogicParams[tab];
}

SGameLogicParam VantoRooms::getSuitableTabCfg() const {
    SGameLogicParam level =
        CGameConfig::getInstance()->getJoinAbleGameType(GlobalVar::myInfo, GlobalVar::curGameSvrId);
    // A negative id means no level suits the wallet. With three levels the fallback is index 2.
    if (level.id < 0 && getTabCount() > 0) level = *getTabConfigure(getTabCount() - 1);
    return level;
}

void VantoRooms::requestRoomList(int64_t a, int64_t b, int tab) {
    CommandRequestRoomList request = CommandRequestRoomList_init_zero;
    request.cmdId = kCmdRequestRoomList;
    request.roomLevel = tab;
    request.arg3 = a;
    request.arg4 = b;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestRoomList_fields,
                                                     kRoomListMaxSize);
    currentTab = tab;
}

void VantoRooms::requestRoomList() {
    // With no level at all the id is -1, and the request goes out for tab 0.
    requestRoomList(0, 0, std::max(getSuitableTabCfg().id, 0));
}

void VantoRooms::changePage(int page) {
    // Stepping back from page 0 arrives as -1 and stays on 0.
    currentPage = std::max(page, 0);
}

void VantoRooms::clearRows() {
    serverRooms = CommandNotifyRoomList_init_zero;
    localRooms = CommandNotifyRoomList_init_zero;
}

// The columns are parallel arrays, and one index across all of them is one row. roomId_count
// serves as the row count, so blocks must be filled only through here or zeroed whole. A row
// beyond the capacity is dropped silently.
void VantoRooms::appendRow(CommandNotifyRoomList& block, int level, int64_t bet, int players, int state,
                           int64_t jackpot, int roomId, int countdown) {
    const pb_size_t i = block.roomId_count;
    if (i >= sizeof block.roomId / sizeof block.roomId[0]) return;
    block.roomLevel[i] = level;
    block.minBet[i] = bet;
    block.userCount[i] = players;
    block.roomState[i] = state;
    block.jackpot[i] = jackpot;
    block.roomId[i] = roomId;
    block.jackpotCountdown[i] = countdown;
    // All seven counts move together: a fifth row is written at index 4 and leaves every count at
    // 5.
    const pb_size_t n = i + 1;
    block.roomLevel_count = block.minBet_count = block.userCount_count = block.roomState_count = n;
    block.jackpot_count = block.roomId_count = block.jackpotCountdown_count = n;
}

// Rebuilds both blocks from scratch, so nothing of an earlier answer remains. Server rows go first
// because their ids must be known before invented ones are drawn.
void VantoRooms::handleRoomList(CommandNotifyRoomList list) {
    ++listCount;
    // A row needs every column: a field shorter than the level column ends the rows there.
    const pb_size_t n =
        std::min({list.roomLevel_count, list.minBet_count, list.userCount_count, list.roomState_count,
                  list.jackpot_count, list.roomId_count, list.jackpotCountdown_count});
    if (n != list.roomLevel_count)
        eng::log("room list: %u rows, but some columns hold only %u", list.roomLevel_count, n);
    serverRooms = CommandNotifyRoomList_init_zero;
    std::vector<int> used;
    for (pb_size_t i = 0; i < n; ++i) {
        appendRow(serverRooms, std::max(list.roomLevel[i], 0), list.minBet[i], list.userCount[i],
                  list.roomState[i], list.jackpot[i], list.roomId[i], list.jackpotCountdown[i]);
        used.push_back(list.roomId[i]);
    }

    localRooms = CommandNotifyRoomList_init_zero;
    const SGameLogicParam* level = getTabConfigure(currentTab);
    if (level) {
        int present = 0;
        for (int k = 0; k < kMaxBets; ++k) {
            if (!betPresent(*level, k)) continue;
            // A create row has no room behind it yet: no players, state 0 (open), no jackpot, and
            // the special id that marks it.
            appendRow(localRooms, level->id, level->moneyBet[k], 0, 0, 0, RoomItem::kRoomIdCreate, 0);
            ++present;
        }
        // A level without a bet gets no invented rooms (the draw below needs a bet to pick).
        if (present > 0) {
            // Between 5 and 9 tries. A try that draws an absent bet adds nothing, so this is an
            // upper limit on the invented rows.
            const long tries = lrand48() % 5 + 5;
            for (long t = 0; t < tries; ++t) {
                const int r = static_cast<int>(lrand48() % present);
                if (!betPresent(*level, r)) continue;
                const int64_t bet = level->moneyBet[r];
                const long j = lrand48() % 100;
                // Between 0 and 66 times the bet: j = 75 at bet 100 gives 50 * 100 = 5000.
                const int64_t jackpot =
                    static_cast<int64_t>((static_cast<float>(j) / 1.5f) * static_cast<float>(bet));
                const int id = _getRandNumber(used);
                // Recorded at once so that the next draw cannot repeat it.
                used.push_back(id);
                appendRow(localRooms, level->id, bet, kInventedPlayers, 1, jackpot, id, kInventedCountdown);
            }
        } else {
            eng::log("room list: level %d has no bet", currentTab);
        }
    } else {
        eng::log("room list: no level %d in game server %d", currentTab, GlobalVar::curGameSvrId);
    }
    currentPage = 0;
    // Counts the server's rows only. The division must be done in double: 41 rows at 20 a page
    // give 3 pages, where integer division would give 2. No rows give 0 pages.
    pageCount = static_cast<int>(std::ceil(static_cast<double>(n) / rowsPerPage));
}

// The table is built before anything is replaced, so without a factory or a table the player stays
// on this list.
void VantoRooms::enterRoom() {
    const auto& factory = CLIENT::ClientHooks::get().createTableScene;
    BaseScene* table = factory ? factory(gameKind) : nullptr;
    if (!table) {
        eng::log("room list: no table scene for game %d", gameKind);
        return;
    }
    eng::Director::getInstance()->replaceScene(util_createSceneWithLayer(table));
}

// Static, so it works from the global configuration alone and repeats the fallback to the last
// level. Without a level or a present bet it sends nothing.
void VantoRooms::sendQuickJoin() {
    SGameLogicParam level =
        CGameConfig::getInstance()->getJoinAbleGameType(GlobalVar::myInfo, GlobalVar::curGameSvrId);
    const SGameSvrParam* block = GlobalVar::curGameSvrConfig;
    if (level.id < 0 && block && block->gameLogicParams_count > 0)
        level = block->gameLogicParams[block->gameLogicParams_count - 1];
    if (level.id < 0) return;
    for (int k = 0; k < kMaxBets; ++k) {
        if (!betPresent(level, k)) continue;
        // Sent at most once: with bets {-1, 200, 500} the join asks for 200.
        RoomItem::sendQJoinRoom(level.id, level.moneyBet[k]);
        return;
    }
}

void VantoRooms::sendQJoinRoom() {
    sendQuickJoin();
}

void VantoRooms::onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event*) {
    if (code != eng::EventKeyboard::KeyCode::KEY_BACK) return;
    if (Dlg* top = DlgMgr::getInstance()->getCurrentDlg()) {
        top->removeFromParent();
        // Returning here keeps one press from both closing a dialog and leaving the game server.
        return;
    }
    util_showLoadingIcon(0);
    if (quitToLobby) quitToLobby();
}
