/*
 * Runs a poker betting round as a small state machine driven by delayed steps. onUpdate fires a
 * due step, onDelayCall routes it, and processChangeBetTurn picks a chair and arms a time-out.
 * Requests, time-outs and bots all end in handleUserBet, which moves chips and schedules the next
 * turn or the result. When nobody can act, endOfRound schedules either the showdown or the next
 * deal. state, turnChair, roundBet and the per-chair arrays are shared by all these steps, and
 * deckCapacity must be set before buildDeck is called.
 */
#include "PokerTable.h"

#include <algorithm>

#include "CRoom.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "Poker.pb.h"
#include "ResultCodes.h"
#include "base/Log.h"

namespace SERVER {

// The chair count is clamped to 1..kMaxChairs because the per-chair arrays have that fixed size.
// deckCapacity starts at 0, so buildDeck yields an empty deck until a larger capacity is set.
PokerTable::PokerTable(int chairCount)
    : chairs(std::clamp(chairCount, 1, kMaxChairs)),
      state(kStateIdle),
      turnChair(-1),
      betUnit(0),
      pot(0),
      roundBet(0),
      lastRoundBet(0),
      deck{},
      deckCount(0),
      deckCapacity(0),
      playerState{},
      actionState{},
      handBet{},
      finalRanking{},
      raiseCount(0),
      autoParam{},
      hasAutoParam{},
      presetNext(0) {
    for (int c = 0; c < kMaxChairs; ++c) {
        clearHand(hands[c]);
        actionState[c] = kActionOut;
        finalRanking[c] = c;
    }
}

// ---- Small helpers ---------------------------------------------------------------------------

CUserInfo* PokerTable::userAt(int chair) const {
    // Null covers a missing room, a chair out of range and an unoccupied seat alike. Callers such
    // as postForced rely on this as their range check before they index handBet.
    if (!room || !validChair(chair)) return nullptr;
    const CRoomUser* seat = room->getUserByChair(chair);
    return seat && seat->isOccupied() ? seat->user : nullptr;
}

int PokerTable::seatStatus(int chair) const {
    const CRoomUser* seat = room && validChair(chair) ? room->getUserByChair(chair) : nullptr;
    return seat ? seat->status : kSeatEmpty;
}

int64_t PokerTable::tableMoneyOf(int chair) const {
    const CUserInfo* user = userAt(chair);
    return user ? user->tableMoney : 0;
}

// Counts by playerState, so folded players drop out although they still sit at the table;
// countPlayingSeats goes by the room's seat status instead.
int PokerTable::countInGame() const {
    int n = 0;
    for (int c = 0; c < chairs; ++c) n += playerState[c] == kPlayerIn ? 1 : 0;
    return n;
}

int PokerTable::countPlayingSeats() const {
    int n = 0;
    for (int c = 0; c < chairs; ++c) n += seatStatus(c) == kSeatPlaying ? 1 : 0;
    return n;
}

int64_t PokerTable::toCallOf(int chair) const {
    if (!validChair(chair) || handBet[chair] >= roundBet) return 0;
    // The cap makes a short stack's call an all-in: with roundBet 200, handBet 50 and 100 chips
    // left, the gap is 150 but the result is 100.
    return std::min(roundBet - handBet[chair], tableMoneyOf(chair));
}

double PokerTable::getPotOdd(int64_t amount) const {
    // A bet of 50 into a pot of 150 gives 50 / 200 = 0.25. The zero test covers an empty pot with
    // no bet.
    const double whole = static_cast<double>(amount) + static_cast<double>(pot);
    return whole != 0 ? static_cast<double>(amount) / whole : 0.0;
}

void PokerTable::clearHand(_CardGroup& hand) const {
    hand = CardUtils::emptyGroup();
    // The table's hands keep one element per chair; cardCount says how many are valid.
    hand.cards_count = static_cast<pb_size_t>(chairs);
    hand.cardFlags_count = static_cast<pb_size_t>(chairs);
}

void PokerTable::addToHand(_CardGroup& hand, int card, int flag) const {
    // The limit is the table's chair count, not the size of the cards array, to match the element
    // count that clearHand sets. A card beyond it is logged and dropped.
    if (hand.cardCount < 0 || hand.cardCount >= chairs) {
        eng::log("poker: a hand of %d cards is full", hand.cardCount);
        return;
    }
    hand.cards[hand.cardCount] = card;
    hand.cardFlags[hand.cardCount] = static_cast<uint8_t>(flag);
    ++hand.cardCount;
}

sAutoParam& PokerTable::botProfile(int chair) {
    // An invalid chair falls back to chair 0 and so shares, or even draws, that chair's profile.
    const int c = validChair(chair) ? chair : 0;
    // A bot that never drew a profile gets one now, so its sizing never divides by zero.
    if (!hasAutoParam[c]) {
        autoParam[c] = PokerRule::createAutoParam(param.id);
        hasAutoParam[c] = true;
    }
    return autoParam[c];
}

// ---- The deck --------------------------------------------------------------------------------

void PokerTable::presetDeal(const std::vector<int>& cards) {
    presetCards = cards;
}

void PokerTable::buildDeck(int firstId, int lastId) {
    // Slots past the last id stay at -1, since fillState copies the deck up to deckCapacity
    // whatever deckCount says.
    std::fill(std::begin(deck), std::end(deck), -1);
    deckCount = 0;
    for (int id = firstId; id <= lastId && deckCount < deckCapacity; ++id) deck[deckCount++] = id;
    // The preset list is moved out and cleared, so it serves one deal only; a list handed in
    // during this deal waits for the next buildDeck.
    dealingPreset.swap(presetCards);
    presetCards.clear();
    presetNext = 0;
}

int PokerTable::drawCard() {
    int at = -1;
    // Preset cards that are no longer in the deck, such as one listed twice, are logged and
    // skipped until one is found or the list ends. The tests on at stop both loops at the first
    // hit, which keeps its index from being overwritten.
    while (presetNext < dealingPreset.size() && at < 0) {
        const int wanted = dealingPreset[presetNext++];
        for (int i = 0; i < deckCount && at < 0; ++i) at = deck[i] == wanted ? i : -1;
        if (at < 0) eng::log("poker: preset card %d is not in the deck", wanted);
    }
    if (at < 0) {
        // This check must come before the random pick, because the modulo below would divide by
        // zero on an empty deck.
        if (deckCount <= 0) {
            eng::log("poker: the deck is empty");
            return -1;
        }
        at = static_cast<int>(generator() % static_cast<uint32_t>(deckCount));
    }
    const int card = deck[at];
    // The last card fills the hole, which removes a card without shifting the rest. Drawing index
    // 1 from 10, 11, 12, 13 leaves 10, 13, 12 as the valid part; the old last slot keeps its value
    // but lies beyond deckCount.
    deck[at] = deck[deckCount - 1];
    --deckCount;
    return card;
}

int64_t PokerTable::postForced(int chair, int64_t amount) {
    CUserInfo* user = userAt(chair);
    if (!user) return 0;
    // A stack shorter than the blind or the ante goes all-in with what it has.
    const int64_t taken = std::min(amount, std::max<int64_t>(user->tableMoney, 0));
    // Table money, handBet and pot change by the same amount, so no chips appear or vanish.
    // roundBet and actionState are left to the caller.
    user->updateBuyInMoney(-taken);
    handBet[chair] += taken;
    pot += taken;
    return taken;
}

// ---- Delayed steps ---------------------------------------------------------------------------

void PokerTable::onUpdate(float) {
    runDelayedStep();
}

void PokerTable::onDelayCall(int step) {
    switch (step) {
        case kStepChangeTurn:
            processChangeBetTurn();
            break;
        case kStepTimeOut:
            processAutoCallFold();
            break;
        case kStepDeal:
            processDeal();
            break;
        case kStepResult:
            processGameResult();
            break;
        case kStepEndGame:
            endGame();
            break;
        default:
            // Steps without a case here, such as kStepAutoChoose, belong to the derived game.
            onGameStep(step);
            break;
    }
}

void PokerTable::onGameStep(int step) {
    eng::log("poker: no step %d", step);
}

// ---- Betting ---------------------------------------------------------------------------------

bool PokerTable::canAct(int chair) const {
    // A chair acts if it has not acted since the round began or since it was last reset, or if a
    // raise left it behind. With roundBet 200, a chair that acted at 100 gets another turn, while
    // one at 200 does not; an all-in chair has no money and is passed over.
    return playerState[chair] == kPlayerIn && tableMoneyOf(chair) > 0 && actionState[chair] != kActionOut &&
           (actionState[chair] == kActionNone || handBet[chair] < roundBet);
}

void PokerTable::processChangeBetTurn() {
    if (turnChair < 0 && !prepareTurnPosition()) {
        endOfRound();
        return;
    }
    // The search begins after the current chair and never returns to it: with 5 chairs and
    // turnChair 3 it tries 4, 0, 1, 2. On a round's first turn, the chair set by
    // prepareTurnPosition is therefore the one before the first candidate.
    for (int i = 1; i < chairs; ++i) {
        const int c = (turnChair + i) % chairs;
        if (!canAct(c)) continue;
        turnChair = c;
        state = kStateWaitTurn;
        CommandNotifyChangeTurnPokerUS turn = CommandNotifyChangeTurnPokerUS_init_zero;
        turn.cmdId = kCmdNotifyChangeTurn;
        turn.chair = c;
        turn.seconds = kHumanTurnSeconds;
        sendRoomMsg(&turn, CommandNotifyChangeTurnPokerUS_fields, CommandNotifyChangeTurnPokerUS_size);
        // Clients are told the human time for every turn, but a bot's step fires after 2 seconds.
        // That time-out is also how a bot gets to bet at all.
        setDelayFunc(kStepTimeOut, isBotChair(c) ? kBotTurnSeconds : kHumanTurnSeconds);
        return;
    }
    endOfRound();
}

void PokerTable::endOfRound() {
    if (isLastBettingRound()) {
        state = kStateShowdown;
        setDelayFunc(kStepResult, 1);
        return;
    }
    // handBet is not cleared here, so it can run on across rounds. If two chairs stand at 100 and
    // one bets 50, its handBet and roundBet become 150 and the other owes 50.
    roundBet = 0;
    // A negative turn chair makes the next processChangeBetTurn ask prepareTurnPosition for a new
    // start.
    turnChair = -1;
    int able = 0;
    for (int c = 0; c < chairs; ++c) {
        if (playerState[c] != kPlayerIn || tableMoneyOf(c) <= 0) continue;
        // Folded and all-in chairs keep their action state; only chairs with money become eligible
        // again.
        actionState[c] = kActionNone;
        ++able;
    }
    if (able >= 2) {
        onNextRound();
    } else {
        // Nobody is left to bet against: the remaining cards come without betting.
        for (int c = 0; c < chairs; ++c) {
            // With roundBet at 0, a chair marked as acted fails canAct, so later turn searches
            // find nobody and the deals run through.
            if (playerState[c] == kPlayerIn && tableMoneyOf(c) > 0) actionState[c] = kActionActed;
        }
    }
    state = kStateBetween;
    setDelayFunc(kStepDeal, 1);
}

int PokerTable::handleUserBet(int chair, int64_t amount) {
    if (state != kStateWaitTurn) return kErrWrongState;
    if (!validChair(chair) || chair != turnChair) return kErrNotYourTurn;
    CUserInfo* user = userAt(chair);
    if (!user) return kErrBadChair;
    // Kept because amount may be cut to the stack below, and onBetMade receives both values.
    const int64_t requested = amount;
    if (amount < 0) {
        playerState[chair] = kPlayerFolded;
        actionState[chair] = kActionOut;
    } else if (amount == 0) {
        // A zero amount is a check, so it is refused while the chair still owes chips.
        if (handBet[chair] < roundBet) return kErrBetTooSmall;
        actionState[chair] = kActionActed;
    } else {
        const int64_t money = std::max<int64_t>(user->tableMoney, 0);
        // The all-in test comes before the minimum test, so a short stack is never refused. With
        // roundBet 200, handBet 50 and 100 chips, a request of 300 becomes 100 and handBet ends at
        // 150, below roundBet; a request of 60 is refused because 110 is under 200.
        if (amount >= money) {
            amount = money;  // all-in, also for less than the call
        } else if (handBet[chair] + amount < roundBet) {
            return kErrBetTooSmall;
        }
        user->updateBuyInMoney(-amount);
        handBet[chair] += amount;
        pot += amount;
        actionState[chair] = kActionActed;
        // Only exceeding roundBet counts as a raise. Chairs that acted earlier then fall below it
        // and become able to act again through canAct.
        if (handBet[chair] > roundBet) {
            roundBet = handBet[chair];
            actionState[chair] = kActionRaised;
        }
    }
    onBetMade(chair, requested, amount);
    CommandNotifyBetPokerUS notice = CommandNotifyBetPokerUS_init_zero;
    notice.cmdId = kCmdNotifyBet;
    notice.chair = chair;
    notice.amount = amount;
    sendRoomMsg(&notice, CommandNotifyBetPokerUS_fields, CommandNotifyBetPokerUS_size);
    if (countInGame() >= 2) {
        // state stays at kStateWaitTurn during this pause, which is why onUserMsg also looks at
        // the pending step.
        setDelayFunc(kStepChangeTurn, 1);
    } else {
        state = kStateBetween;
        setDelayFunc(kStepResult, 1);
    }
    return 0;
}

void PokerTable::processAutoCallFold() {
    const int chair = turnChair;
    if (seatStatus(chair) != kSeatPlaying || !userAt(chair)) {
        eng::log("poker: the turn chair %d timed out without a player", chair);
        return;
    }
    int64_t amount;
    if (isBotChair(chair)) {
        amount = botBetAmount(chair);
    } else {
        addIdle(chair);
        // A human who runs out of time checks when nothing is owed and folds otherwise; no chips
        // are bet for them.
        amount = handBet[chair] >= roundBet ? 0 : -1;
    }
    // A refused amount, such as a bot's check against an open bet, is retried as a fold, which no
    // amount rule can reject, so the turn still moves on.
    if (handleUserBet(chair, amount) != 0) {
        eng::log("poker: chair %d could not bet %lld; it folds", chair, static_cast<long long>(amount));
        handleUserBet(chair, -1);
    }
}

int PokerTable::onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) {
    switch (cmdId) {
        case kCmdRequestBet: {
            CommandRequestBetPokerUS req = CommandRequestBetPokerUS_init_zero;
            if (!decodePBCmd(bytes, length, CommandRequestBetPokerUS_fields, &req)) return kErrBadCommand;
            const int chair = user ? user->chair : -1;
            if (userAt(chair) != user) return kErrNotAtTable;
            // The idle count is cleared before the bet is judged, so even a refused bet shows that
            // the player is present.
            if (chair == turnChair) resetIdle(chair);
            // The turn chair may act only while the referee waits for it: not in the pause
            // before the first turn, nor a second time before the turn moves on.
            if (state == kStateWaitTurn && chair == turnChair && delay.step != kStepTimeOut)
                return kErrNotYourTurn;
            return handleUserBet(chair, req.amount);
        }
        case kCmdRequestPublicCards:
            return handleUserPublicCards(user, bytes, length);
        default:
            eng::log("poker: command %d is not a game command here", cmdId);
            return kErrBadCommand;
    }
}

int PokerTable::handleUserPublicCards(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandRequestPublicCards req = CommandRequestPublicCards_init_zero;
    if (!decodePBCmd(bytes, length, CommandRequestPublicCards_fields, &req)) return kErrBadCommand;
    if (!room || room->getRoomState() != kRoomPlaying) return kErrWrongState;
    const int chair = user ? user->chair : -1;
    if (!validChair(chair) || userAt(chair) != user) return kErrNotAtTable;
    // The flag is stored in the hand, which fillState copies into state records, while the notice
    // to the room carries just the chair and the flag.
    hands[chair].isShown = req.isShown;
    CommandNotifyPublicCards notice = CommandNotifyPublicCards_init_zero;
    notice.cmdId = kCmdNotifyPublicCards;
    notice.chair = chair;
    notice.isShown = req.isShown;
    sendRoomMsg(&notice, CommandNotifyPublicCards_fields, CommandNotifyPublicCards_size);
    return 0;
}

// ---- Players coming and going ----------------------------------------------------------------

int PokerTable::canUserJoinRoom(CUserInfo*, int) {
    return 1;
}

void PokerTable::onUserJoinRoom(CUserInfo* user, int chair) {
    if (!validChair(chair)) return;
    // Drops the profile of whoever sat here before, so that a new bot draws its own.
    hasAutoParam[chair] = false;
    if (user && user->isBot()) botProfile(chair);
}

void PokerTable::afterPlayerOut(int chair) {
    // With one player left there is nothing to bet on, so the result comes next and any remaining
    // rounds are skipped. Otherwise the turn moves on only if the chair that left was holding it.
    if (countInGame() < 2) {
        state = kStateBetween;
        setDelayFunc(kStepResult, 1);
    } else if (state == kStateWaitTurn && turnChair == chair) {
        processChangeBetTurn();
    }
}

void PokerTable::leaveDuringGame(int chair, bool countQuit) {
    if (!validChair(chair)) return;
    const bool playing = room && room->getRoomState() == kRoomPlaying;
    if (!playing || state == kStateIdle || state == kStateShowdown) {
        // Not in this game any more: a showdown that is due goes on without him.
        playerState[chair] = kPlayerOut;
        return;
    }
    if (playerState[chair] != kPlayerIn) return;
    // Marked as folded rather than out, because the game goes on and the chips already bet stay in
    // the pot.
    playerState[chair] = kPlayerFolded;
    if (countQuit) addRapeQuit();
    afterPlayerOut(chair);
}

void PokerTable::onUserLeftRoom(CUserInfo*, int chair) {
    leaveDuringGame(chair, true);
}
void PokerTable::onUserDis(CUserInfo*, int chair) {
    leaveDuringGame(chair, true);
}

void PokerTable::onUserStandUp(CUserInfo*, int chair) {
    if (!validChair(chair)) return;
    if (!room || room->getRoomState() != kRoomPlaying) {
        playerState[chair] = kPlayerOut;
        return;
    }
    if (playerState[chair] != kPlayerIn) return;
    playerState[chair] = kPlayerFolded;
    // Once the showdown has paid, standing up must not bring it back.
    if (state != kStateIdle) afterPlayerOut(chair);
}

void PokerTable::onViewerJoinRoom(CUserInfo* user) {
    if (!user || !room || room->getRoomState() != kRoomPlaying || state == kStateIdle) return;
    sendState(user, delay.seconds);
}

void PokerTable::onViewerLeftRoom(CUserInfo*) {}
void PokerTable::onUserBuyIn(CUserInfo*, int, int64_t) {}
int PokerTable::onUserReady(CUserInfo*, int) {
    return 1;
}
void PokerTable::onDestroy() {}

int PokerTable::canUserLeftRoom(int chair) {
    // Leaving is refused only to a player still in a running game; after a fold, or once the table
    // is idle, it is allowed.
    return state == kStateIdle || !validChair(chair) || playerState[chair] != kPlayerIn ? 1 : 0;
}

bool PokerTable::canSuddenEnd() const {
    return countInGame() < 2;
}

// ---- The end of a game -----------------------------------------------------------------------

void PokerTable::onGameEnd() {
    if (room) {
        // Below two bets a player can no longer post the blinds: bots go home, humans stand up.
        const int64_t floor = 2 * room->getBet();
        for (int c = 0; c < chairs; ++c) {
            CUserInfo* user = userAt(c);
            // Only seats with status kSeatSeated are examined. With a bet of 100 the floor is 200:
            // a stack of 199 has to go, one of exactly 200 stays.
            if (!user || seatStatus(c) != kSeatSeated || user->tableMoney >= floor) continue;
            if (user->isBot()) {
                room->handleUserLeftRoom(user);
            } else {
                checkResetLuck(user);
                standUpPlayer(c);
            }
        }
    }
    state = kStateIdle;
}

}  // namespace SERVER
