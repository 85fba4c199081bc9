/*
 * Draws every hole card and the whole board when a hand starts, then uncovers that board in steps
 * as PokerTable calls processDeal. Because the outcome is fixed from the start, the final ranking
 * is worked out at once and may mark a bot as the sure winner. Hands and public cards hold what
 * has been dealt so far; the preDealt groups hold what is to come. Player states must be set
 * before blinds are posted or hands are ranked, and the strongest human strength is worked out
 * again after each deal.
 */
#include "GameLogicPokerUS.h"

#include <algorithm>

#include "CGameConfig.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "ChipMath.h"
#include "CommandIds.h"
#include "ServerSeed.h"
#include "base/Log.h"

namespace SERVER {

const float GameLogicPokerUS::BET_STEP[kNumBetSteps] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
// Static, so every hold'em table appends to the same queue.
std::deque<std::string> GameLogicPokerUS::loseRoundLog;

bool GameLogicPokerUS::popLoseRoundLog(std::string& entry) {
    if (loseRoundLog.empty()) return false;
    entry = loseRoundLog.front();
    loseRoundLog.pop_front();
    return true;
}

GameLogicPokerUS::GameLogicPokerUS()
    : PokerTable(kChairs),
      dealerChair(kChairs),
      smallBlindChair(-1),
      bigBlindChair(-1),
      sureWinBot(-1),
      maxHumanStrength(0),
      richDeal(false) {
    deckCapacity = kDeckSize;
    clearHand(publicCards);
    preDealtBoard = CardUtils::emptyGroup();
    for (_CardGroup& hand : preDealtHands) hand = CardUtils::emptyGroup();
}

void GameLogicPokerUS::onInit() {
    deckCapacity = kDeckSize;
    std::fill(std::begin(deck), std::end(deck), -1);
    deckCount = 0;
    dealerChair = kChairs;
    for (int c = 0; c < kChairs; ++c) {
        clearHand(hands[c]);
        playerState[c] = kPlayerOut;
        actionState[c] = kActionOut;
        handBet[c] = 0;
    }
    clearHand(publicCards);
    state = kStateIdle;
    setDelayFunc(kStepNone, 0);
    generator.seed(ServerSeed::next("referee PokerUS"));
}

// Maps the public card count to a round number: 0 cards give 0, 3 give 1, 4 give 2 and 5 give 3.
// The max keeps the empty board from giving -2.
int GameLogicPokerUS::bettingRound() const {
    return std::max(publicCards.cardCount - 2, 0);
}

double GameLogicPokerUS::getHandStrength(int chair) const {
    if (!validChair(chair)) return 0;
    bool boardDanger = false;
    return PokerRule::getHandStrength(hands[chair], publicCards, bettingRound(), boardDanger);
}

// Reads the dealt hands, not the pre-dealt ones, so it must run after cards have been copied into
// them. With no human playing, the result stays 0.
void GameLogicPokerUS::updateMaxHumanStrength() {
    maxHumanStrength = 0;
    for (int c = 0; c < kChairs; ++c) {
        const CUserInfo* user = userAt(c);
        if (user && !user->isBot() && seatStatus(c) == kSeatPlaying) {
            maxHumanStrength = std::max(maxHumanStrength, getHandStrength(c));
        }
    }
}

int GameLogicPokerUS::nextPlayingChair(int c) const {
    // Chair 0 follows chair 6; a negative chair counts as chair 0, and from chair 7 (before the
    // first game) the search starts at chair 0.
    int start = std::max(c, 0) + 1;
    if (start >= kChairs) start = 0;
    // All seven chairs are tried and c itself comes last, so c is returned when nobody else
    // qualifies. With players at chairs 2 and 5, a search from 2 gives 5 and a search from 5 gives
    // 2.
    for (int n = 0; n < kChairs; ++n) {
        const int k = (start + n) % kChairs;
        if (userAt(k) && playerState[k] == kPlayerIn && tableMoneyOf(k) > 0) return k;
    }
    return -1;
}

// Ranks the chairs by the hands they would show on the full board, reading only the pre-dealt
// cards and playerState. It can therefore run before any card is uncovered.
void GameLogicPokerUS::rankFinalHands() {
    _CardGroup best[kChairs];
    for (int c = 0; c < kChairs; ++c) {
        finalRanking[c] = c;
        if (playerState[c] != kPlayerIn) continue;
        _CardGroup hand = preDealtHands[c];
        _CardGroup board = preDealtBoard;
        best[c] = PokerRule::findBestGroup(hand, board);
    }
    // Chairs in the game come before the rest. The two state checks must stay ahead of the
    // comparison, because best is filled in only for chairs that are in the game.
    auto before = [&](int a, int b) {
        if ((playerState[a] == kPlayerIn) != (playerState[b] == kPlayerIn))
            return playerState[a] == kPlayerIn;
        if (playerState[a] != kPlayerIn) return false;
        return PokerRule::compare2GroupPokerUS(&best[a], &best[b], true) > 0;
    };
    for (int i = 0; i + 1 < kChairs; ++i) {
        for (int j = i + 1; j < kChairs; ++j) {
            if (before(finalRanking[j], finalRanking[i])) std::swap(finalRanking[i], finalRanking[j]);
        }
    }
    sureWinBot = -1;
    const int first = finalRanking[0];
    // The random draw is made only when the best hand belongs to a bot. Values 0 to 19 out of 100
    // mark it, a one in five chance; otherwise sureWinBot stays -1.
    if (playerState[first] == kPlayerIn && isBotChair(first) && generator() % 100 < 20) sureWinBot = first;
}

void GameLogicPokerUS::onGameStart() {
    setDelayFunc(kStepNone, 0);
    betUnit = room->getBet();

    // The deck may be cut to low or high cards, more often when the jackpot pays this game.
    const CGameConfig* config = CGameConfig::getInstance();
    const uint32_t cut = generator() % 100;
    const int32_t goodPercent = room->getJackpotCount() == 1 ? config->pokerGoodCardPercentJackpot
                                                             : config->pokerGoodCardsPercentNormal;
    // A negative percentage is raised to 0 first, since the unsigned cast would turn it into a
    // huge number and cut every deck. With 30 configured, draws 0 to 9 take the low cards, 10 to
    // 29 the high ones and 30 to 99 the full deck.
    if (cut < static_cast<uint32_t>(std::max(goodPercent, 0))) {
        if (cut < 10) {
            buildDeck(0, 31);
        } else {
            buildDeck(28, 51);
        }
    } else {
        buildDeck(0, kDeckSize - 1);
    }
    lastRoundBet = 0;
    clearHand(publicCards);
    publicCards.isShown = 1;

    // Every chair gets two cards, even an empty one, so a hand always draws 7 x 2 + 5 = 19 cards.
    // Even the high cut, 28 to 51, has 24, which is enough.
    for (int c = 0; c < kChairs; ++c) {
        preDealtHands[c] = CardUtils::emptyGroup();
        for (int k = 0; k < kHoleCards; ++k) CardUtils::addCard(preDealtHands[c], drawCard());
    }
    preDealtBoard = CardUtils::emptyGroup();
    for (int k = 0; k < kBoardSize; ++k) CardUtils::addCard(preDealtBoard, drawCard());

    richDeal = false;
    dealLog.clear();
    pot = 0;
    roundBet = 0;
    for (int c = 0; c < kChairs; ++c) {
        clearHand(hands[c]);
        handBet[c] = 0;
        const CUserInfo* user = userAt(c);
        if (user && seatStatus(c) == kSeatPlaying) {
            actionState[c] = kActionNone;
            playerState[c] = kPlayerIn;
            if (!user->isBot() && saturatingAdd(user->money, user->tableMoney) > kRichMoney) richDeal = true;
        } else {
            playerState[c] = kPlayerOut;
            actionState[c] = kActionOut;
        }
    }

    // dealerChair still holds the last dealer, so this moves the button on. The search relies on
    // the playerState values set in the loop above.
    dealerChair = nextPlayingChair(dealerChair);
    smallBlindChair = nextPlayingChair(dealerChair);
    bigBlindChair = nextPlayingChair(smallBlindChair);
    // Each search covers all chairs with the same test, so either all three chairs are found or
    // all three are -1.
    if (dealerChair < 0 || smallBlindChair < 0 || bigBlindChair < 0) {
        eng::log("hold'em: no blinds can be posted; the room closes");
        room->setRoomClose();
        setDelayFunc(kStepNone, 0);
        return;
    }
    postForced(smallBlindChair, betUnit);
    postForced(bigBlindChair, 2 * betUnit);
    roundBet = 2 * betUnit;
    turnChair = bigBlindChair;
    state = kStateWaitTurn;

    rankFinalHands();
    // Only chairs in the game receive their cards; those drawn for the other chairs stay unused in
    // preDealtHands.
    for (int c = 0; c < kChairs; ++c) {
        if (playerState[c] != kPlayerIn) continue;
        for (int k = 0; k < kHoleCards; ++k) addToHand(hands[c], preDealtHands[c].cards[k], 0);
    }
    raiseCount = 0;
    updateMaxHumanStrength();
    if (richDeal) dealLog = "PUBLIC: " + PokerRule::cardGroupToString(preDealtBoard) + "\n";

    sendState(nullptr, 2 * countPlayingSeats());
    setDelayFunc(kStepChangeTurn, kFirstTurnSeconds);
}

void GameLogicPokerUS::processDeal() {
    const int count = publicCards.cardCount == 0 ? 3 : 1;
    CommandNotifyDealCardPokerUS deal = CommandNotifyDealCardPokerUS_init_zero;
    deal.cmdId = kCmdNotifyDealCard;
    for (int k = 0; k < count && publicCards.cardCount < kBoardSize; ++k) {
        // The number of cards already public is also the index of the next one to uncover, so the
        // three steps take board cards 0 to 2, then 3, then 4.
        const int card = preDealtBoard.cards[publicCards.cardCount];
        addToHand(publicCards, card, 0);
        deal.cards[deal.cards_count++] = card;
    }
    sendRoomMsg(&deal, CommandNotifyDealCardPokerUS_fields, CommandNotifyDealCardPokerUS_size);
    lastRoundBet = roundBet;
    state = kStateBetween;
    setDelayFunc(kStepChangeTurn, kDealPause);
    raiseCount = 0;
    updateMaxHumanStrength();
    if (richDeal) dealLog += "NEW ROUND\n";
}

_CardGroup GameLogicPokerUS::showdownGroup(int chair) {
    if (publicCards.cardCount >= kBoardSize) {
        // Copies are used because syncCounts changes the group it is given.
        _CardGroup hand = hands[chair];
        CardUtils::syncCounts(hand);
        _CardGroup board = publicCards;
        CardUtils::syncCounts(board);
        return PokerRule::findBestGroup(hand, board);
    }
    // Everyone else folded before the river: the last player wins without showing.
    _CardGroup none = CardUtils::emptyGroup();
    // In a nanopb message an optional field is encoded only when its has_ flag is set.
    none.has_groupType = true;
    none.groupType = PokerRule::TYPE_HIGH_CARD;
    return none;
}

void GameLogicPokerUS::onPaidOut(const int* ranking) {
    if (!richDeal) return;
    const int first = ranking[0];
    const CUserInfo* user = userAt(first);
    // The deal is rich if some human at the table is, but the winner need not be that player:
    // whichever human ranks first with a big enough win gets the deal kept.
    if (!user || user->isBot() || seatStatus(first) != kSeatPlaying || lastResult.won[first] <= kRichWin)
        return;
    loseRoundLog.push_back(dealLog);
    if (loseRoundLog.size() > kMaxLoseRoundLog) loseRoundLog.pop_front();
}

PokerUSData GameLogicPokerUS::getGameData() const {
    PokerUSData data = PokerUSData_init_zero;
    fillState(data);
    data.dealerChair = dealerChair;
    data.smallBlindChair = smallBlindChair;
    data.bigBlindChair = bigBlindChair;
    // Only the cards uncovered so far are copied here, not the pre-dealt board.
    data.publicCards = publicCards;
    return data;
}

void GameLogicPokerUS::sendState(const CUserInfo* to, int seconds) {
    sendStart<CommandNotifyStartGamePokerUS>(to, seconds, getGameData(), CommandNotifyStartGamePokerUS_fields,
                                             CommandNotifyStartGamePokerUS_size);
}

}  // namespace SERVER
