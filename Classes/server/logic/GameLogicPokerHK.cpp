/*
 * Runs a stud hand whose outcome is fixed before the first bet. initNewGame draws five cards for
 * each chair into preDealtHands and rankFinalHands orders the chairs by them; afterwards cards are
 * only copied, in step with dealtCount, into hands, which holds what has been dealt so far.
 * Choosing a card to show ends when chooseLeft reaches zero or the timer runs out, and the turn
 * steps of PokerTable then take over, calling back here for the opener, the next card and the
 * showdown group.
 */
#include "GameLogicPokerHK.h"

#include <algorithm>

#include "CRoom.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "ResultCodes.h"
#include "ServerSeed.h"
#include "base/Log.h"

namespace SERVER {

GameLogicPokerHK::GameLogicPokerHK()
    : PokerTable(kChairs),
      dealtCount(0),
      chooseLeft(0),
      bestIsBot(false),
      chooseCountdown{},
      lastBet{},
      bigRaise(false) {
    deckCapacity = kDeckSize;
    for (int c = 0; c < kChairs; ++c) {
        preDealtHands[c] = CardUtils::emptyGroup();
        chooseCountdown[c] = -1;
    }
}

// Must run before the first game, because it seeds the generator that the lucky swap and the bots'
// delays draw from.
void GameLogicPokerHK::onInit() {
    state = kStateIdle;
    deckCapacity = kDeckSize;
    std::fill(std::begin(deck), std::end(deck), -1);
    deckCount = 0;
    for (int c = 0; c < kChairs; ++c) {
        clearHand(hands[c]);
        playerState[c] = kPlayerOut;
        actionState[c] = kActionOut;
        handBet[c] = 0;
    }
    setDelayFunc(kStepNone, 0);
    generator.seed(ServerSeed::next("referee PokerHK"));
}

// ---- The start -------------------------------------------------------------------------------

void GameLogicPokerHK::rankFinalHands() {
    // Needs playerState and preDealtHands to be set for this game. Chairs that are out get no
    // group here, and the order below never reads theirs.
    _CardGroup best[kChairs];
    for (int c = 0; c < kChairs; ++c) {
        finalRanking[c] = c;
        if (playerState[c] == kPlayerIn) best[c] = PokerRule::getGroupTypePokerHK(&preDealtHands[c], false);
    }
    // Puts playing chairs ahead of empty ones, then the stronger hand first. Two chairs that are
    // both out have no order between them.
    auto before = [&](int a, int b) {
        if ((playerState[a] == kPlayerIn) != (playerState[b] == kPlayerIn))
            return playerState[a] == kPlayerIn;
        if (playerState[a] != kPlayerIn) return false;
        return PokerRule::compare2GroupPokerHK(&best[a], &best[b], true) > 0;
    };
    for (int i = 0; i + 1 < kChairs; ++i) {
        for (int j = i + 1; j < kChairs; ++j) {
            if (before(finalRanking[j], finalRanking[i])) std::swap(finalRanking[i], finalRanking[j]);
        }
    }
    const int first = finalRanking[0];
    bestIsBot = playerState[first] == kPlayerIn && isBotChair(first);

    // The luck logic may hand the best cards to the player it favours.
    luckyChair = getLuckyChair();
    // Nothing to swap when there is no favoured chair, when it is not playing, or when it already
    // holds the best hand.
    if (!validChair(luckyChair) || playerState[luckyChair] != kPlayerIn || luckyChair == first) return;
    // Draws 0 to 69 stop here and 70 to 99 go on, which gives the 30 percent of kLuckySwapPercent.
    if (generator() % 100 < static_cast<uint32_t>(100 - kLuckySwapPercent)) return;
    std::swap(preDealtHands[luckyChair], preDealtHands[first]);
    // The two chairs trade places in the ranking as their hands did: with 3, 1, 0 at the front and
    // chair 0 favoured, it becomes 0, 1, 3. The search always succeeds, since the ranking lists
    // every chair.
    int* at = std::find(finalRanking, finalRanking + kChairs, luckyChair);
    std::swap(*at, finalRanking[0]);
}

void GameLogicPokerHK::initNewGame() {
    setDelayFunc(kStepNone, 0);
    betUnit = room->getBet();
    lastRoundBet = 0;
    // Seven kinds, 8 to ace, in four suits make the 28 cards, taken as one run of card numbers.
    buildDeck(PokerRule::getCardId(6, 0), kDeckSize + PokerRule::getCardId(6, 0) - 1);
    chooseLeft = 0;
    for (int c = 0; c < kChairs; ++c) {
        preDealtHands[c] = CardUtils::emptyGroup();
        // Empty chairs are dealt cards too, so 25 of the 28 are always drawn; playerState keeps
        // the unused hands out of the game.
        for (int k = 0; k < kHandSize; ++k) CardUtils::addCard(preDealtHands[c], drawCard());
    }
    dealtCount = kFirstCards;
    pot = 0;
    roundBet = betUnit;
    for (int c = 0; c < kChairs; ++c) {
        chooseCountdown[c] = -1;
        lastBet[c] = 0;
        clearHand(hands[c]);
        handBet[c] = 0;
        if (userAt(c) && seatStatus(c) == kSeatPlaying) {
            // Counts bots as well as humans, since each must show a card before betting starts.
            ++chooseLeft;
            postForced(c, betUnit);
            actionState[c] = kActionNone;
            playerState[c] = kPlayerIn;
            if (isBotChair(c))
                chooseCountdown[c] = kBotChooseMin + static_cast<int>(generator() % kBotChooseRange);
        } else {
            playerState[c] = kPlayerOut;
            actionState[c] = kActionOut;
        }
    }
    // Has to stand between the two loops: it needs to know who is playing, and its swap must
    // happen before the first cards are copied into hands.
    rankFinalHands();
    for (int c = 0; c < kChairs; ++c) {
        if (playerState[c] != kPlayerIn) continue;
        // Flag 0 keeps both cards face down until showFirstCard turns one up.
        for (int k = 0; k < kFirstCards; ++k) addToHand(hands[c], preDealtHands[c].cards[k], 0);
    }
    turnChair = -2;
    state = kStateChoosing;
    raiseCount = 0;
    bigRaise = false;
    setDelayFunc(kStepAutoChoose, kChooseSeconds);
}

void GameLogicPokerHK::onGameStart() {
    initNewGame();
    sendState(nullptr, kChooseSeconds);
}

// ---- Choosing the shown card -----------------------------------------------------------------

bool GameLogicPokerHK::showFirstCard(int chair, int index) {
    _CardGroup& hand = hands[chair];
    // One card already face up means the player has chosen, so a second request changes nothing
    // and chooseLeft is not lowered twice.
    if (hand.cardFlags[0] || hand.cardFlags[1]) return false;
    hand.cardFlags[index] = 1;
    CommandNotifyChoosePublicCard notice = CommandNotifyChoosePublicCard_init_zero;
    notice.cmdId = kCmdNotifyChoosePublicCard;
    notice.chair = chair;
    notice.index = index;
    sendRoomMsg(&notice, CommandNotifyChoosePublicCard_fields, CommandNotifyChoosePublicCard_size);
    // The last player to show cuts the waiting time down to one second.
    if (--chooseLeft == 0) setDelayFunc(kStepChangeTurn, 1);
    return true;
}

int GameLogicPokerHK::handleChoosePublicCard(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandRequestChoosePublicCard req = CommandRequestChoosePublicCard_init_zero;
    if (!decodePBCmd(bytes, length, CommandRequestChoosePublicCard_fields, &req)) return kErrBadCommand;
    if (state != kStateChoosing) return kErrIllegalMove;
    const int chair = user ? user->chair : -1;
    // The sender must be the very user seated at the chair he names, and be in this game.
    if (!validChair(chair) || userAt(chair) != user || playerState[chair] != kPlayerIn)
        return kErrIllegalMove;
    if (req.index != 0 && req.index != 1) return kErrIllegalMove;
    return showFirstCard(chair, req.index) ? 0 : kErrAlreadyActed;
}

void GameLogicPokerHK::processAutoChoose() {
    if (chooseLeft <= 0) return;
    for (int c = 0; c < kChairs; ++c) {
        // Chairs that have already chosen are refused inside showFirstCard, so only the late ones
        // get their first card shown.
        if (playerState[c] == kPlayerIn) showFirstCard(c, 0);
    }
    state = kStateBetween;
    setDelayFunc(kStepChangeTurn, 1);
}

void GameLogicPokerHK::onUpdate(float seconds) {
    PokerTable::onUpdate(seconds);
    for (int c = 0; c < kChairs && state == kStateChoosing; ++c) {
        // Each update takes one off a running countdown, so a value of 4 fires on the fourth.
        // Chairs at -1 or 0 are skipped, and a bot therefore acts once.
        if (chooseCountdown[c] <= 0 || --chooseCountdown[c] > 0) continue;
        if (playerState[c] == kPlayerIn && isBotChair(c)) showFirstCard(c, 0);
    }
}

int GameLogicPokerHK::onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) {
    if (cmdId == kCmdRequestChoosePublicCard) return handleChoosePublicCard(user, bytes, length);
    return PokerTable::onUserMsg(user, cmdId, bytes, length);
}

// ---- Betting rounds --------------------------------------------------------------------------

int GameLogicPokerHK::findOpener() const {
    int opener = -1;
    _CardGroup best = CardUtils::emptyGroup();
    for (int c = 0; c < kChairs; ++c) {
        if (playerState[c] != kPlayerIn) continue;
        _CardGroup shown = PokerRule::getGroupTypePokerHK(&hands[c], true);
        if (opener < 0 || PokerRule::compare2GroupPokerHK(&shown, &best, true) > 0) {
            opener = c;
            best = shown;
        }
    }
    return opener;
}

int GameLogicPokerHK::chairBeforeOpener() const {
    const int opener = findOpener();
    // Stands one seat before the opener so that the change of turn moves on to him: opener 0 gives
    // chair 4.
    return opener < 0 ? -1 : (opener + kChairs - 1) % kChairs;
}

bool GameLogicPokerHK::prepareTurnPosition() {
    // Only the first betting round needs this; for later rounds processDeal has already placed the
    // turn.
    if (dealtCount != kFirstCards) return false;
    turnChair = chairBeforeOpener();
    return turnChair >= 0;
}

void GameLogicPokerHK::processDeal() {
    if (dealtCount >= kHandSize) {
        eng::log("Hong Kong stud: every card is out already");
        return;
    }
    ++dealtCount;
    CommandNotifyDealCardPokerHK deal = CommandNotifyDealCardPokerHK_init_zero;
    deal.cmdId = kCmdNotifyDealCard;
    deal.cards_count = kChairs;
    for (int c = 0; c < kChairs; ++c) {
        deal.cards[c] = -1;
        if (playerState[c] != kPlayerIn) continue;
        // dealtCount has just been raised, so the third card is read from index 2.
        const int card = preDealtHands[c].cards[dealtCount - 1];
        addToHand(hands[c], card, 1);
        deal.cards[c] = card;
    }
    sendRoomMsg(&deal, CommandNotifyDealCardPokerHK_fields, CommandNotifyDealCardPokerHK_size);
    lastRoundBet = roundBet;
    state = kStateBetween;
    // Worked out after the new cards are in hands, because they may change who shows the best.
    turnChair = chairBeforeOpener();
    raiseCount = 0;
    setDelayFunc(kStepChangeTurn, 1);
}

void GameLogicPokerHK::onBetMade(int chair, int64_t requested, int64_t added) {
    // A human sure to win who suddenly bets ten times his last bet makes the bots wary.
    if (!isBotChair(chair) && finalRanking[0] == chair && actionState[chair] == kActionRaised &&
        dealtCount > kFirstCards && lastBet[chair] > 0 && added >= kBigRaiseFactor * lastBet[chair]) {
        bigRaise = true;
    }
    // Updated only after the test above, which needs the previous bet: after 200, adding 2000 sets
    // bigRaise. A negative request is stored as it is and so cannot serve as a base for that test.
    lastBet[chair] = requested < 0 ? requested : added;
}

_CardGroup GameLogicPokerHK::showdownGroup(int chair) {
    return PokerRule::getGroupTypePokerHK(&hands[chair], false);
}

// ---- State record and steps ------------------------------------------------------------------

PokerHKData GameLogicPokerHK::getGameData() const {
    PokerHKData data = PokerHKData_init_zero;
    fillState(data);
    data.dealtCount = dealtCount;
    return data;
}

void GameLogicPokerHK::sendState(const CUserInfo* to, int seconds) {
    sendStart<CommandNotifyStartGamePokerHK>(to, seconds, getGameData(), CommandNotifyStartGamePokerHK_fields,
                                             CommandNotifyStartGamePokerHK_size);
}

void GameLogicPokerHK::onGameStep(int step) {
    if (step == kStepAutoChoose) {
        processAutoChoose();
    } else {
        PokerTable::onGameStep(step);
    }
}

}  // namespace SERVER
