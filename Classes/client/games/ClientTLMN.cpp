/*
 * Follows a tien len hand by applying server notices to gameData and passing them to the scene.
 * onInit fixes the seat count that later loops rely on, and onGameStart loads the state that
 * turns, throws and ranks then change. handleThrowCard does most of the work: it covers throws,
 * passes, money moved between two chairs and the opening of a new round. The two kinds of ending
 * meet in applyResult, which sets the final balances.
 */
#include "ClientTLMN.h"

#include <vector>

#include "CardUtils.h"
#include "ClientGameScenes.h"
#include "ClientLogicUtil.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "PlayerStates.h"
#include "ResultCodes.h"
#include "TLMNRule.h"

namespace CLIENT {

namespace {

constexpr const char* kGame = "tien len";
constexpr int kPhasePlaying = 7;
constexpr int kPhaseResult = 10;
constexpr int kMaxGroupType = 13;  // four 2s, the highest combination type
constexpr int kLastCard = 51;
constexpr int kLastRank = 4;  // out without a place

TLDLSceneApi* tlScene() {
    return currentScene<TLDLSceneApi>();
}

}  // namespace

// seatCount bounds the loops over the per-chair arrays, so it is cut to kSeats for a larger room
// and is 0 without one. The rules are set up here, ahead of the first throw that uses them.
void CGameLogicTLMN::onInit() {
    seatCount = room ? static_cast<uint32_t>(room->getMaxUser()) : 0;
    if (seatCount > kSeats) seatCount = kSeats;
    TLMNRule::initRule();
}

// -1 means the message does not fit this game, 0 that the command is not handled here or that its
// handler succeeded.
int CGameLogicTLMN::onServerMsg(int cmd, const unsigned char* data, unsigned len) {
    if (!fitsGame(room, cmd, kGame)) return -1;
    switch (cmd) {
        case kCmdNotifyChangeTurn:
            return handleChangeTurn(data, len);
        case kCmdNotifyThrowCard:
            return handleThrowCard(data, len);
        case kCmdNotifyGameResult:
            return handleNotifyGameResult(data, len);
        case kCmdNotifyU:
            return handleNotifyU(data, len);
        case kCmdNotifyRankTLTT:
            return handleNotifyRankTLTT(data, len);
        default:
            return 0;
    }
}

void CGameLogicTLMN::onGameStart(const unsigned char* data, unsigned len) {
    CommandNotifyStartGameTLMN start = CommandNotifyStartGameTLMN_init_zero;
    if (!decodeMsg(data, len, CommandNotifyStartGameTLMN_fields, start, kGame)) return;
    markGameStarted();
    // The whole previous state goes, including hands, turn rights and the last group on the table.
    gameData = start.data;
    if (VantoSceneApi* table = currentTable()) table->startGame(start.seconds);
}

int CGameLogicTLMN::handleChangeTurn(const unsigned char* data, unsigned len) {
    CommandNotifyChangeTurnTLMN turn = CommandNotifyChangeTurnTLMN_init_zero;
    if (!decodeMsg(data, len, CommandNotifyChangeTurnTLMN_fields, turn, kGame)) return kErrBadCommand;
    if (turn.chair < -1 || turn.chair >= kSeats) {
        eng::log("tien len logic: a turn for chair %d, outside the table, was dropped", turn.chair);
        return kErrBadChair;
    }
    // Any accepted turn notice puts the hand in the playing phase, also one with chair -1, which
    // gives the turn to nobody.
    gameData.state = kPhasePlaying;
    gameData.turnChair = turn.chair;
    if (VantoSceneApi* table = dynamic_cast<VantoSceneApi*>(tlScene()))
        table->handleChangeTurn(turn.chair, turn.seconds);
    return 0;
}

// A type of 0 or more is a throw, a negative one a pass. The chair, type and card ids are checked
// before gameData is touched, so a refused message changes nothing.
int CGameLogicTLMN::handleThrowCard(const unsigned char* data, unsigned len) {
    CommandNotifyThrowCardTLMN msg = CommandNotifyThrowCardTLMN_init_zero;
    if (!decodeMsg(data, len, CommandNotifyThrowCardTLMN_fields, msg, kGame)) return kErrBadCommand;
    const int chair = msg.chair;
    if (chair < 0 || chair >= kSeats) {
        eng::log("tien len logic: a throw of chair %d, outside the table, was dropped", chair);
        return kErrBadChair;
    }
    if (msg.type > kMaxGroupType) {
        eng::log("tien len logic: a throw of chair %d with combination type %d was dropped", chair, msg.type);
        return kErrBadCommand;
    }
    for (pb_size_t k = 0; k < msg.cards_count; ++k) {
        if (msg.cards[k] < 0 || msg.cards[k] > kLastCard) {
            eng::log("tien len logic: a throw of chair %d with card id %d was dropped", chair, msg.cards[k]);
            return -12;
        }
    }
    if (msg.type >= 0) {
        std::vector<int> ids(msg.cards, msg.cards + msg.cards_count);
        // The group to beat is worked out again from the cards themselves. The type in the message
        // only separates a throw from a pass here, and is handed on to the scene.
        gameData.lastGroup = TLMNRule::getGroupType(CardUtils::makeGroup(ids));
        gameData.lastThrower = chair;
        // Takes the thrown cards out of the client's copy of this chair's hand.
        TLMNRule::removeCardsFromGroup(CardUtils::makeGroup(ids), gameData.hands[chair]);
    } else {
        // A pass shuts the chair out until a new round gives its turn right back.
        gameData.canTurn[chair] = false;
        // A chop settled as its round closes.
        if (msg.money > 0) {
            // The same amount goes to one chair and comes from the other, so the table's total
            // stays equal: 200 to chair 2 from chair 0 is +200 and -200.
            addTableMoney(room, msg.toChair, msg.money);
            addTableMoney(room, msg.fromChair, -msg.money);
        }
    }
    // Comes after the pass above on purpose: the pass that closes a round first clears the chair's
    // right, and this gives it back with the others. In the opposite order that chair would start
    // the new round shut out.
    if (msg.newRound) {
        // -1 means there is no group to beat. The has_ flag marks the optional field as set, so
        // the value counts as present.
        gameData.lastGroup.groupType = -1;
        gameData.lastGroup.has_groupType = true;
        for (int c = 0; c < static_cast<int>(seatCount); ++c) {
            CRoomUser* seat = room ? room->getUserByChair(c) : nullptr;
            // Only chairs still holding a place in the hand return: one that has finished or left
            // keeps its state from handleNotifyRankTLTT or onUserLeftRoom and fails this test.
            if (gameData.playerStates[c] == kTLMNPlayerIn && seat && seat->getUserStatus() == kSeatPlaying)
                gameData.canTurn[c] = true;
        }
    }
    if (TLDLSceneApi* scene = tlScene()) {
        // The scene is called after gameData is up to date. A pass makes two calls, this one with
        // its money and round details and then fold.
        scene->handleCardsThrow(chair, msg.cards, msg.cards_count, msg.type, msg.toChair, msg.fromChair,
                                msg.money, msg.newRound);
        if (msg.type < 0) scene->fold(chair);
    }
    return 0;
}

// Shared end of a hand for both result notices. moneyChanges is only for display: the balances
// come from tableMoney as final amounts, so adding the changes as well would count them twice. A
// winner outside the table drops the result before the phase, money or jackpot is changed.
void CGameLogicTLMN::applyResult(int winner, int64_t* moneyChanges, pb_size_t, int64_t* tableMoney,
                                 pb_size_t tables, int seconds, bool instantWin, const _CardGroup& cards,
                                 int64_t jackpotValue, int64_t jackpotCountdown) {
    if (winner < 0 || winner >= kSeats) {
        eng::log("tien len logic: a result for winner chair %d, outside the table, was dropped", winner);
        return;
    }
    gameData.state = kPhaseResult;
    // Stops at the shorter of the seat count and the list, so chairs the message has no amount for
    // keep theirs.
    for (int c = 0; c < static_cast<int>(seatCount) && c < static_cast<int>(tables); ++c)
        setTableMoney(room, c, tableMoney[c]);
    if (TLDLSceneApi* scene = tlScene())
        scene->handleGameResult(winner, moneyChanges, tableMoney, seconds, instantWin, cards);
    if (room) {
        room->jackpotMoney = jackpotValue;
        room->jackpotCountdown = static_cast<int32_t>(jackpotCountdown);
    }
}

int CGameLogicTLMN::handleNotifyGameResult(const unsigned char* data, unsigned len) {
    CommandNotifyGameResultTLMN r = CommandNotifyGameResultTLMN_init_zero;
    if (!decodeMsg(data, len, CommandNotifyGameResultTLMN_fields, r, kGame)) return kErrBadCommand;
    // An ordinary win has no hand of its own to show, so the scene gets an empty group.
    _CardGroup none = CardGroup_init_zero;
    applyResult(r.winner, r.moneyChanges, r.moneyChanges_count, r.tableMoney, r.tableMoney_count, r.seconds,
                false, none, r.jackpotValue, r.jackpotCountdown);
    return 0;
}

// Differs from the ordinary result in two arguments: the instant-win mark is set, and the cards
// from the message go along with it.
int CGameLogicTLMN::handleNotifyU(const unsigned char* data, unsigned len) {
    CommandNotifyUTLMN r = CommandNotifyUTLMN_init_zero;
    if (!decodeMsg(data, len, CommandNotifyUTLMN_fields, r, kGame)) return kErrBadCommand;
    applyResult(r.winner, r.moneyChanges, r.moneyChanges_count, r.tableMoney, r.tableMoney_count, r.seconds,
                true, r.cards, r.jackpotValue, r.jackpotCountdown);
    return 0;
}

int CGameLogicTLMN::handleNotifyRankTLTT(const unsigned char* data, unsigned len) {
    CommandNotifyRankTLTT rank = CommandNotifyRankTLTT_init_zero;
    if (!decodeMsg(data, len, CommandNotifyRankTLTT_fields, rank, kGame)) return kErrBadCommand;
    if (rank.chair < 0 || rank.chair >= kSeats || rank.rank < 0 || rank.rank > kLastRank) {
        eng::log("tien len logic: rank %d of chair %d, outside the table, was dropped", rank.rank,
                 rank.chair);
        return kErrBadChair;
    }
    // Marks the chair as finished, which keeps it from getting a turn right when the next round
    // opens.
    gameData.playerStates[rank.chair] = kTLMNPlayerFinished;
    if (TLDLSceneApi* scene = tlScene()) scene->showRank(rank.chair, rank.rank, rank.money);
    return 0;
}

// During play the chair is marked as out whatever its state was, also when it had already
// finished. Between hands nothing changes.
void CGameLogicTLMN::onUserLeftRoom(CUserInfo*, int chair) {
    if (room && room->getRoomState() == kRoomPlaying && chair >= 0 && chair < kSeats)
        gameData.playerStates[chair] = kTLMNPlayerOut;
}

// A dropped connection counts as leaving the hand.
void CGameLogicTLMN::onUserDis(CUserInfo* player, int chair) {
    onUserLeftRoom(player, chair);
}

}  // namespace CLIENT
