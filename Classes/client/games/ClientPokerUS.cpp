/*
 * Keeps the client's copy of a hold'em hand, gameData, in line with the server and reports the
 * changes to the current table scene. onGameStart loads the full state and takes the posted blinds
 * from the players' money; after that onServerMsg hands each notice to a handler that decodes it,
 * checks its chair or amount, updates the copy and, for most notices, calls the table. Bets change
 * table money step by step, and the result then sets it to the server's balances. Leaving or
 * losing the connection during play folds the chair locally.
 */
#include "ClientPokerUS.h"

#include <cstdio>

#include "ClientLogicUtil.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "PlayerStates.h"
#include "ResultCodes.h"

namespace CLIENT {

namespace {
constexpr const char* kGame = "hold'em";
}

// The caller gets -1 for a message that does not fit this game and 0 for a command that has no
// case here.
int GameLogicPokerUS::onServerMsg(int cmd, const unsigned char* data, unsigned len) {
    if (!fitsGame(room, cmd, kGame)) return -1;
    switch (cmd) {
        case kCmdNotifyDealCard:
            return handleDealCard(data, len);
        case kCmdNotifyChangeTurn:
            return handleChangeTurn(data, len);
        case kCmdNotifyBet:
            return handleUserBet(data, len);
        case kCmdNotifyPublicCards:
            return handlePublicCards(data, len);
        case kCmdNotifyGameResult:
            return handleGameResult(data, len);
        default:
            return 0;
    }
}

void GameLogicPokerUS::onGameStart(const unsigned char* data, unsigned len) {
    CommandNotifyStartGamePokerUS start = CommandNotifyStartGamePokerUS_init_zero;
    if (!decodeMsg(data, len, CommandNotifyStartGamePokerUS_fields, start, kGame)) return;
    markGameStarted();
    // Replaces the board, bets and player states of the last hand in one go. It has to precede the
    // loop below, which reads the new handBet.
    gameData = start.data;
    // The blinds the server already posted. A player who joined a running hand got table money
    // that already holds them back, so they are not taken again.
    if (!startInRunningGame) {
        for (int chair = 0; chair < kSeats && chair < static_cast<int>(gameData.handBet_count); ++chair)
            if (gameData.handBet[chair] > 0) addTableMoney(room, chair, -gameData.handBet[chair]);
    }
    // The table is told last, once the players' money has the blinds taken out.
    if (VantoSceneApi* table = currentTable()) table->startGame(start.seconds);
}

// The cards of this notice go to the shared board, not to a player's hand.
int GameLogicPokerUS::handleDealCard(const unsigned char* data, unsigned len) {
    CommandNotifyDealCardPokerUS deal = CommandNotifyDealCardPokerUS_init_zero;
    if (!decodeMsg(data, len, CommandNotifyDealCardPokerUS_fields, deal, kGame)) return kErrBadCommand;
    _CardGroup& board = gameData.publicCards;
    for (pb_size_t i = 0; i < deal.cards_count; ++i) {
        // Tested for each card, so the ones that fit are kept: with four on the board and two in
        // the message, the first becomes the fifth and the second is dropped.
        if (board.cardCount < 0 || board.cardCount >= 5) {
            eng::log("hold'em logic: a public card beyond the fifth was dropped");
            break;
        }
        board.cards[board.cardCount++] = deal.cards[i];
        // cards_count is the array length that goes with the message type and must cover the new
        // card. It is only raised: a fourth card takes it from 3 to 4.
        if (board.cards_count < static_cast<pb_size_t>(board.cardCount)) board.cards_count = board.cardCount;
    }
    // Marks the highest bet at the moment of the deal. roundBet itself runs on through the hand,
    // so the gap between the two is what has been raised since.
    gameData.lastRoundBet = gameData.roundBet;
    if (VantoSceneApi* table = currentTable()) table->handleDealCard(deal.cards, deal.cards_count, true);
    return 0;
}

int GameLogicPokerUS::handleChangeTurn(const unsigned char* data, unsigned len) {
    CommandNotifyChangeTurnPokerUS turn = CommandNotifyChangeTurnPokerUS_init_zero;
    if (!decodeMsg(data, len, CommandNotifyChangeTurnPokerUS_fields, turn, kGame)) return kErrBadCommand;
    // -1 passes as a turn that belongs to no chair; other values outside the seats would index
    // past the arrays kept per chair.
    if (turn.chair < -1 || turn.chair >= kSeats) {
        eng::log("hold'em logic: a turn for chair %d, outside the table, was dropped", turn.chair);
        return kErrBadChair;
    }
    gameData.turnChair = turn.chair;
    if (VantoSceneApi* table = currentTable()) table->handleChangeTurn(turn.chair, turn.seconds);
    return 0;
}

int GameLogicPokerUS::handleUserBet(const unsigned char* data, unsigned len) {
    CommandNotifyBetPokerUS bet = CommandNotifyBetPokerUS_init_zero;
    if (!decodeMsg(data, len, CommandNotifyBetPokerUS_fields, bet, kGame)) return kErrBadCommand;
    const int chair = bet.chair;
    if (chair < 0 || chair >= kSeats) {
        eng::log("hold'em logic: a bet for chair %d, outside the table, was dropped", chair);
        return kErrBadChair;
    }
    // A fold skips this test because it adds nothing to the pot. For a bet it comes before the
    // first change, so a refused one leaves no half-made update.
    if (bet.amount >= 0 && !betFits(bet.amount, gameData.handBet[chair], gameData.pot)) {
        eng::log("hold'em logic: a bet of %lld for chair %d, more than the pot can hold, was dropped",
                 static_cast<long long>(bet.amount), chair);
        return kErrBadCommand;
    }
    if (bet.amount < 0) {
        gameData.playerState[chair] = kPokerPlayerFolded;
    } else {
        // handBet adds up over the whole hand. A chair at 100 that bets 50 stands at 150, loses 50
        // of table money, adds 50 to the pot and raises roundBet if that was below 150.
        gameData.handBet[chair] += bet.amount;
        addTableMoney(room, chair, -bet.amount);
        if (gameData.handBet[chair] > gameData.roundBet) gameData.roundBet = gameData.handBet[chair];
        gameData.pot += bet.amount;
    }
    // A fold reaches the table through the same call, with the negative amount from the message.
    if (VantoSceneApi* table = currentTable()) table->handleUserBet(chair, bet.amount, false);
    return 0;
}

// Despite the name this is about one player's hand, whose shown flag it stores. The board's cards
// come through handleDealCard.
int GameLogicPokerUS::handlePublicCards(const unsigned char* data, unsigned len) {
    CommandNotifyPublicCards shown = CommandNotifyPublicCards_init_zero;
    if (!decodeMsg(data, len, CommandNotifyPublicCards_fields, shown, kGame)) return kErrBadCommand;
    if (shown.chair < 0 || shown.chair >= kSeats) {
        eng::log("hold'em logic: a shown hand of chair %d, outside the table, was dropped", shown.chair);
        return kErrBadChair;
    }
    gameData.hands[shown.chair].isShown = static_cast<uint8_t>(shown.isShown);
    return 0;
}

int GameLogicPokerUS::handleGameResult(const unsigned char* data, unsigned len) {
    CommandNotifyGameResultPokerUS result = CommandNotifyGameResultPokerUS_init_zero;
    if (!decodeMsg(data, len, CommandNotifyGameResultPokerUS_fields, result, kGame)) return kErrBadCommand;
    // Only the table's own chairs: the money of a smaller table's missing chairs is no one's.
    const int seats = room ? room->getMaxUser() : 0;
    // Sets balances instead of adding to them, so earlier bets are not counted twice. In a room
    // for five, a list of seven amounts sets chairs 0 to 4.
    for (int chair = 0; chair < seats && chair < static_cast<int>(result.tableMoney_count); ++chair)
        setTableMoney(room, chair, result.tableMoney[chair]);
    if (VantoSceneApi* table = currentTable())
        table->handleGameResult(result.winnerChairs, result.winnerChairs_count, result.winMoney,
                                result.tableMoney, result.seconds);
    if (room) {
        room->jackpotMoney = result.jackpotValue;
        room->jackpotCountdown = static_cast<int32_t>(result.jackpotRoundsLeft);
    }
    return 0;
}

// When the player who joins sits in this client's own chair but is a different object from myInfo,
// the table money is copied over so that both show the same amount. If they are the same object
// there is nothing to copy.
void GameLogicPokerUS::onUserJoinRoom(CUserInfo* player, int chair) {
    if (room && player && chair == room->myChair && GlobalVar::myInfo && GlobalVar::myInfo != player)
        GlobalVar::myInfo->tableMoney = player->tableMoney;
}

// Acts only during play and only on a chair still in the hand, so a departure between hands leaves
// the finished hand's states alone.
void GameLogicPokerUS::foldLeaver(int chair) {
    if (room && room->getRoomState() == kRoomPlaying && chair >= 0 && chair < kSeats &&
        gameData.playerState[chair] == kPokerPlayerIn)
        gameData.playerState[chair] = kPokerPlayerFolded;
}

void GameLogicPokerUS::onUserLeftRoom(CUserInfo* player, int chair) {
    std::printf("  >> user leftRoom roomId = %d chair = %d uid =%u numUser = %d\n",
                room ? room->getRoomId() : -1, chair, player ? player->uid : 0u,
                room ? room->getNumUserPlaying() : 0);
    foldLeaver(chair);
}

// Handled like leaving, but without the printed line.
void GameLogicPokerUS::onUserDis(CUserInfo*, int chair) {
    foldLeaver(chair);
}

// The table's ready call does nothing at a poker table.
void GameLogicPokerUS::onUserReady(CUserInfo*, int) {}

}  // namespace CLIENT
