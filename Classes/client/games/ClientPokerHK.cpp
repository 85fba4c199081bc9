/*
 * Applies the server's notices for a stud hand to one shared copy, gameData, and passes the news
 * on to the scene. onGameStart replaces that copy whole, so it has to come before the notices that
 * build on it; onServerMsg then sends them to handlers that decode, check chairs and cards, change
 * the state and tell the scene. Table money follows the bets during the hand and is overwritten
 * with the server's figures at the result. A player who leaves or drops out in mid-hand is folded
 * here, without waiting for a notice.
 */
#include "ClientPokerHK.h"

#include <cstdio>

#include "CardUtils.h"
#include "ClientGameScenes.h"
#include "ClientLogicUtil.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "PlayerStates.h"
#include "PokerRule.h"
#include "ResultCodes.h"

namespace CLIENT {

namespace {

constexpr const char* kGame = "hong kong stud";

PokerHKSceneApi* hkScene() {
    return currentScene<PokerHKSceneApi>();
}
// A cross-cast from the stud interface to the general table interface. dynamic_cast of a null
// pointer gives null, so one test at the caller covers both a missing scene and a scene of another
// kind.
VantoSceneApi* hkTable() {
    return dynamic_cast<VantoSceneApi*>(hkScene());
}

// Chairs from messages and room callbacks index fixed arrays in gameData, so they go through this
// test first.
bool isChair(int chair) {
    return chair >= 0 && chair < GameLogicPokerHK::kSeats;
}

constexpr int kMaxCardId = 51;

}  // namespace

// Returns -1 when the message does not fit this game, 0 for a command with no handler here, and
// otherwise the handler's own code.
int GameLogicPokerHK::onServerMsg(int cmd, const unsigned char* data, unsigned len) {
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
        case kCmdNotifyChoosePublicCard:
            return handleChoosePublicCard(data, len);
        case kCmdNotifyGameResult:
            return handleGameResult(data, len);
        default:
            return 0;
    }
}

// A message that fails to decode leaves the previous state as it was, and the table is not
// started.
void GameLogicPokerHK::onGameStart(const unsigned char* data, unsigned len) {
    CommandNotifyStartGamePokerHK start = CommandNotifyStartGamePokerHK_init_zero;
    if (!decodeMsg(data, len, CommandNotifyStartGamePokerHK_fields, start, kGame)) return;
    markGameStarted();
    gameData = start.data;
    if (VantoSceneApi* table = currentTable()) table->startGame(start.seconds);
    // The antes (and, for a late joiner, the bets so far) the server already took: a late
    // joiner's table money already holds them back.
    if (!startInRunningGame) {
        // The list may hold fewer bets than there are seats, hence the two limits. The bets are
        // already inside the copied handBet, so only the table money moves: a bet of 10 takes 10
        // from that chair.
        for (int chair = 0; chair < kSeats && chair < static_cast<int>(gameData.handBet_count); ++chair)
            if (gameData.handBet[chair] > 0) addTableMoney(room, chair, -gameData.handBet[chair]);
    }
}

// Turns one of a chair's first two cards face up. handleDealCard stores those two with flag 0,
// which is why the index can be only 0 or 1.
int GameLogicPokerHK::handleChoosePublicCard(const unsigned char* data, unsigned len) {
    CommandNotifyChoosePublicCard choice = CommandNotifyChoosePublicCard_init_zero;
    if (!decodeMsg(data, len, CommandNotifyChoosePublicCard_fields, choice, kGame)) return kErrBadCommand;
    if (!isChair(choice.chair) || choice.index < 0 || choice.index > 1) {
        eng::log("hong kong stud logic: a card choice %d of chair %d was dropped", choice.index,
                 choice.chair);
        return kErrBadChair;
    }
    _CardGroup& hand = gameData.hands[choice.chair];
    hand.cardFlags[choice.index] = 1;
    // The count has to reach past the flag just written, but must not shrink: index 1 with a count
    // of 1 makes it 2, while index 0 with a count of 2 leaves it at 2.
    if (hand.cardFlags_count <= static_cast<pb_size_t>(choice.index)) hand.cardFlags_count = choice.index + 1;
    if (PokerHKSceneApi* scene = hkScene()) scene->handleChoosePublicCard(choice.chair, choice.index);
    return 0;
}

// Deals at most one card to each chair, the position in the list being the chair. The first loop
// checks the card ids before the second changes a hand, so one bad id leaves the whole deal
// unapplied.
int GameLogicPokerHK::handleDealCard(const unsigned char* data, unsigned len) {
    CommandNotifyDealCardPokerHK deal = CommandNotifyDealCardPokerHK_init_zero;
    if (!decodeMsg(data, len, CommandNotifyDealCardPokerHK_fields, deal, kGame)) return kErrBadCommand;
    for (int chair = 0; chair < static_cast<int>(deal.cards_count); ++chair) {
        if (deal.cards[chair] > kMaxCardId) {
            eng::log("hong kong stud logic: a deal with card %d for chair %d, no card, was dropped",
                     deal.cards[chair], chair);
            return kErrBadChair;
        }
    }
    bool dealt = false;
    for (int chair = 0; chair < static_cast<int>(deal.cards_count) && chair < kSeats; ++chair) {
        // A negative entry means this chair gets no card in this deal.
        if (deal.cards[chair] < 0) continue;
        _CardGroup& hand = gameData.hands[chair];
        const int at = hand.cardCount;
        // A hand holds five cards. A full one is skipped by itself, and the other chairs still get
        // theirs.
        if (at < 0 || at >= 5) {
            eng::log("hong kong stud logic: a sixth card for chair %d was dropped", chair);
            continue;
        }
        hand.cards[at] = deal.cards[chair];
        // The first two cards lie face down (0), the later ones face up (1): a hand with two cards
        // gets its third at position 2, flag 1.
        hand.cardFlags[at] = at < 2 ? 0 : 1;
        hand.cardCount = at + 1;
        CardUtils::syncCounts(hand);
        dealt = true;
    }
    // Every player in the hand holds one more card.
    if (dealt) ++gameData.dealtCount;
    // roundBet is not reset by a deal, because it is the highest bet of the whole hand. This keeps
    // its value as of the deal: with 30 here and a chair later reaching 50, roundBet is 50 and
    // lastRoundBet still 30.
    gameData.lastRoundBet = gameData.roundBet;
    if (PokerHKSceneApi* scene = hkScene()) scene->handleUserCard(deal.cards_count, deal.cards);
    return 0;
}

int GameLogicPokerHK::handleChangeTurn(const unsigned char* data, unsigned len) {
    CommandNotifyChangeTurnPokerUS turn = CommandNotifyChangeTurnPokerUS_init_zero;
    if (!decodeMsg(data, len, CommandNotifyChangeTurnPokerUS_fields, turn, kGame)) return kErrBadCommand;
    // Chair -1 is accepted and stored: it stands for no chair in turn.
    if (turn.chair < -1 || turn.chair >= kSeats) {
        eng::log("hong kong stud logic: a turn for chair %d, outside the table, was dropped", turn.chair);
        return kErrBadChair;
    }
    gameData.turnChair = turn.chair;
    if (VantoSceneApi* table = hkTable()) table->handleChangeTurn(turn.chair, turn.seconds);
    return 0;
}

// A negative amount is a fold and touches no money. Zero goes through as a bet that adds nothing.
int GameLogicPokerHK::handleUserBet(const unsigned char* data, unsigned len) {
    CommandNotifyBetPokerUS bet = CommandNotifyBetPokerUS_init_zero;
    if (!decodeMsg(data, len, CommandNotifyBetPokerUS_fields, bet, kGame)) return kErrBadCommand;
    const int chair = bet.chair;
    if (!isChair(chair)) {
        eng::log("hong kong stud logic: a bet for chair %d, outside the table, was dropped", chair);
        return kErrBadChair;
    }
    if (bet.amount < 0) {
        gameData.playerState[chair] = kPokerPlayerFolded;
        if (VantoSceneApi* table = hkTable()) table->handleUserBet(chair, -1, false);
        return 0;
    }
    // Tested before anything is changed, so the chair's bet, its table money and the pot move
    // together or not at all.
    if (!betFits(bet.amount, gameData.handBet[chair], gameData.pot)) {
        eng::log("hong kong stud logic: a bet of %lld for chair %d, more than the pot can hold, was dropped",
                 static_cast<long long>(bet.amount), chair);
        return kErrBadCommand;
    }
    gameData.handBet[chair] += bet.amount;
    addTableMoney(room, chair, -bet.amount);
    // Compares totals for the hand, not single bets: a chair at 20 that adds 30 stands at 50 and
    // lifts a roundBet of 40 to 50, while the pot grows by 30.
    if (gameData.handBet[chair] > gameData.roundBet) gameData.roundBet = gameData.handBet[chair];
    gameData.pot += bet.amount;
    if (VantoSceneApi* table = hkTable()) table->handleUserBet(chair, bet.amount, false);
    return 0;
}

int GameLogicPokerHK::handlePublicCards(const unsigned char* data, unsigned len) {
    CommandNotifyPublicCards shown = CommandNotifyPublicCards_init_zero;
    if (!decodeMsg(data, len, CommandNotifyPublicCards_fields, shown, kGame)) return kErrBadCommand;
    if (!isChair(shown.chair)) {
        eng::log("hong kong stud logic: a shown hand of chair %d, outside the table, was dropped",
                 shown.chair);
        return kErrBadChair;
    }
    // Only the flag is recorded; the cards of the hand stay as they are and the scene is not
    // called.
    gameData.hands[shown.chair].isShown = static_cast<uint8_t>(shown.isShown);
    return 0;
}

// The amounts in the result are final balances, so they replace the table money that the bets had
// been changing. Without a room the seat count is 0 and no money is set.
int GameLogicPokerHK::handleGameResult(const unsigned char* data, unsigned len) {
    CommandNotifyGameResultPokerUS result = CommandNotifyGameResultPokerUS_init_zero;
    if (!decodeMsg(data, len, CommandNotifyGameResultPokerUS_fields, result, kGame)) return kErrBadCommand;
    const int seats = room ? room->getMaxUser() : 0;
    for (int chair = 0; chair < seats && chair < static_cast<int>(result.tableMoney_count); ++chair)
        setTableMoney(room, chair, result.tableMoney[chair]);
    if (VantoSceneApi* table = hkTable())
        table->handleGameResult(result.winnerChairs, result.winnerChairs_count, result.winMoney,
                                result.tableMoney, result.seconds);
    if (room) {
        room->jackpotMoney = result.jackpotValue;
        room->jackpotCountdown = static_cast<int32_t>(result.jackpotRoundsLeft);
    }
    return 0;
}

int GameLogicPokerHK::findStartRoundBet() {
    // The face-up cards evaluated and ordered as the server does when it picks the opener, so a
    // tie of types is decided by rank, not by the order the cards were dealt in.
    int best = -1;
    // Only a placeholder: while best is -1 the test below takes the first chair in play without
    // comparing against this group.
    _CardGroup bestGroup = CardUtils::emptyGroup();
    for (int chair = 0; chair < kSeats; ++chair) {
        if (chair >= static_cast<int>(gameData.playerState_count) ||
            gameData.playerState[chair] != kPokerPlayerIn)
            continue;
        _CardGroup group = PokerRule::getGroupTypePokerHK(&gameData.hands[chair], true);
        // The strict comparison keeps the earlier chair on a tie: if chairs 1 and 3 show equal
        // cards, the result is 1.
        if (best < 0 || PokerRule::compare2GroupPokerHK(&bestGroup, &group, true) < 0) {
            best = chair;
            bestGroup = group;
        }
    }
    return best;
}

// Only prints a line and changes no state. With at most one player seated the line speaks of
// creating the room, otherwise of joining it.
void GameLogicPokerHK::onUserJoinRoom(CUserInfo* player, int chair) {
    const int taken = room ? room->getNumUserPlaying() : 0;
    std::printf("%s%d chair = %d uid =%u numUser = %d\n",
                taken > 1 ? "  >> user joinRoom roomId = " : "  >> user create roomId = ",
                room ? room->getRoomId() : -1, chair, player ? player->uid : 0u, taken);
}

// Folds a chair only while a hand is running and the chair is still in it, so findStartRoundBet
// passes over it. What the chair has bet stays in handBet and the pot.
void GameLogicPokerHK::foldLeaver(int chair) {
    if (room && room->getRoomState() == kRoomPlaying && isChair(chair) &&
        gameData.playerState[chair] == kPokerPlayerIn)
        gameData.playerState[chair] = kPokerPlayerFolded;
}

void GameLogicPokerHK::onUserLeftRoom(CUserInfo* player, int chair) {
    std::printf("  >> user leftRoom roomId = %d chair = %d uid =%u numUser = %d\n",
                room ? room->getRoomId() : -1, chair, player ? player->uid : 0u,
                room ? room->getNumUserPlaying() : 0);
    foldLeaver(chair);
}

// A lost connection folds the chair just as leaving does.
void GameLogicPokerHK::onUserDis(CUserInfo*, int chair) {
    foldLeaver(chair);
}

}  // namespace CLIENT
