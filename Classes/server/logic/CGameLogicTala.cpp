/*
 * Drives a four-chair game from the deal to the result as a chain of timed steps over one table
 * state. onGameStart resets the table, deals and arms the first step; onDelayCall routes a step
 * that has fallen due, and onDelayTurn picks the phase that follows the finished one. doChangeTurn
 * opens that phase: it records phase and chair, arms the time-out and tells the room. Hands,
 * discard piles and playing flags live in tableState, which the start message copies whole, while
 * the deck is kept apart as an array of card ids with a count.
 */
#include "CGameLogicTala.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "CGameConfig.h"
#include "CRoom.h"
#include "CRoomUser.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "Room.pb.h"
#include "ServerSeed.h"
#include "TalaRule.h"

namespace SERVER {

CGameLogicTala::CGameLogicTala()
    : turnSecondsLeft(-1),
      turnSeconds(0),
      tableState(TaLaData_init_zero),
      lastWinner(-1),
      uChecked(false),
      denFallback(-1),
      leaverPenalty{},
      prevUWinner(-1),
      throwSeq(0),
      lastThrowSeq{},
      eatenFrom{},
      awaitingAction(false),
      autoAction(false),
      playingCount(0),
      deck{},
      deckCount(0),
      testCase(-1),
      testBotsAdded(false),
      tableMoneyKept{} {}

CGameLogicTala::~CGameLogicTala() = default;

// ---- The base's operations -----------------------------------------------------------------

void CGameLogicTala::onInit() {
    delay.clear();
    turnSecondsLeft = -1;
    turnSeconds = 0;
    tableState = TaLaData_init_zero;
    // The _count members are nanopb's array lengths. They stay at four even with empty chairs, so
    // a chair's index in the message is its chair number; a count of 0 would encode no entries.
    tableState.hands_count = kChairs;
    tableState.playing_count = kChairs;
    tableState.laidMelds_count = kChairs;
    tableState.piles_count = kChairs;
    for (int c = 0; c < kChairs; ++c) {
        hand(c) = CardUtils::emptyGroup();
        pile(c) = CardUtils::emptyGroup();
        tableState.laidMelds[c] = TalaRule::emptyPhom();
    }
    // This generator decides the strong hand, the reduced decks and the bots' think times.
    // dealRandomCard draws with lrand48 instead, which is not seeded here.
    generator.seed(ServerSeed::next("referee Tala"));
    lastWinner = -1;
    uChecked = false;
    denFallback = -1;
    prevUWinner = -1;
    throwSeq = 0;
    std::fill(std::begin(leaverPenalty), std::end(leaverPenalty), 0);
    std::fill(std::begin(lastThrowSeq), std::end(lastThrowSeq), 0);
    std::fill(std::begin(eatenFrom), std::end(eatenFrom), 0);
    std::fill(std::begin(tableMoneyKept), std::end(tableMoneyKept), 0);
    awaitingAction = false;
    autoAction = false;
    playingCount = 0;
    deckCount = 0;
    testCase = -1;
    testBotsAdded = false;
}

int CGameLogicTala::canUserJoinRoom(CUserInfo*, int) {
    return 1;
}

int CGameLogicTala::onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) {
    // Refusals are silent: a refused request changes nothing and gets no answer.
    switch (cmdId) {
        case kCmdNotifyGetCard:
            handleUserGetCard(user, bytes, length);
            break;
        case kCmdNotifyThrowCard:
            handleUserThrowCard(user, bytes, length);
            break;
        case kCmdNotifySpendCard:
            handleUserSpendCard(user, bytes, length);
            break;
        case kCmdNotifyShowCards:
            handleUserShowCard(user, bytes, length);
            break;
        default:
            break;
    }
    // The handlers' codes are dropped: success, refusal and an unknown command all return 0.
    return 0;
}

void CGameLogicTala::onUserJoinRoom(CUserInfo*, int) {
    if (testCase >= 0 && !testBotsAdded) {
        // Set before the call, so that a join arriving here while the bot is being added cannot
        // add another.
        testBotsAdded = true;
        addAutoBot();
    }
}

void CGameLogicTala::onUserLeftRoom(CUserInfo* user, int chair) {
    if (room->getRoomState() != kRoomPlaying || tableState.phase == kPhaseNone) return;
    if (chair < 0 || chair >= kChairs || tableState.playing[chair] != 1) return;
    removePlayer(user, chair, false);
}

void CGameLogicTala::onUserDis(CUserInfo* user, int chair) {
    // A lost connection during a game counts as leaving it.
    onUserLeftRoom(user, chair);
}

void CGameLogicTala::onViewerJoinRoom(CUserInfo* user) {
    if (user && room->getRoomState() == kRoomPlaying && tableState.phase != kPhaseNone) sendStartGame(user);
}

void CGameLogicTala::onViewerLeftRoom(CUserInfo*) {}
void CGameLogicTala::onUserBuyIn(CUserInfo*, int, int64_t) {}

// Same conditions as leaving, but the last argument tells removePlayer that the player stood up,
// in which case the table money has already gone back to the wallet.
void CGameLogicTala::onUserStandUp(CUserInfo* user, int chair) {
    if (room->getRoomState() != kRoomPlaying || tableState.phase == kPhaseNone) return;
    if (chair < 0 || chair >= kChairs || tableState.playing[chair] != 1) return;
    removePlayer(user, chair, true);
}

int CGameLogicTala::onUserReady(CUserInfo*, int) {
    return 1;
}

void CGameLogicTala::onGameStart() {
    initNewGame();
    const int first = getFirstTurnChair();
    if (first < 0) {
        // Nobody at chairs 0..3 plays: end at once, without a result.
        std::printf("tala: no playing chair at the start of a game\n");
        setDelayFunc(kStepEndGame, 1);
        return;
    }
    dealHands(first);
    // Must follow dealHands, because it overwrites the random hands and the deck with the test
    // deal.
    if (testCase == 0) initSpendCardTestCase();
    turnSecondsLeft = kTurnSeconds;
    turnSeconds = kTurnSeconds;
    tableState.phase = kPhaseDealt;
    // Phase and chair are set before sending because the start message copies tableState. The
    // clock set above does not run during kPhaseDealt, so the first player still has the full 30
    // seconds when the throw phase opens.
    tableState.turnChair = first;
    sendStartGame(nullptr);
    // The dealing takes a second per player.
    setDelayFunc(kStepTurn, playingCount);
}

void CGameLogicTala::onGameEnd() {
    for (int c = 0; c < room->getMaxUser(); ++c) {
        CRoomUser* seat = room->getUserByChair(c);
        CUserInfo* user = seat->user;
        // What remains are seated players who can no longer cover the minimum buy-in: bots leave
        // the room, people are stood up but stay in it.
        if (seat->status != kSeatSeated || !user || user->tableMoney >= room->getMinBuyIn()) continue;
        if (user->isBot()) {
            room->handleUserLeftRoom(user);
            continue;
        }
        checkResetLuck(user);
        // A nonzero result means the stand-up was refused, so the seat is left as it is and
        // nothing is announced.
        if (room->handleUserStandUp(c) != 0) continue;
        // The owner changes before the message goes out, since sendUserLeftRoom reports
        // roomOwnerChair.
        if (c == roomOwnerChair) changeRoomOwner(c);
        sendUserLeftRoom(user, c);
        onUserStandUp(user, c);
    }
    // From here no game is running: canUserLeftRoom lets everybody go and getChipsHeld reports 0.
    tableState.phase = kPhaseNone;
}

void CGameLogicTala::onUpdate(float) {
    const int phase = tableState.phase;
    // One call counts as one second, whatever the argument says. The clock runs in phases 6 to 9
    // and stops at 0; the time-out itself comes from the delayed step, not from this counter.
    if (turnSecondsLeft > 0 && phase >= kPhaseGetCard && phase <= kPhaseShow) --turnSecondsLeft;
    runDelayedStep();
}

void CGameLogicTala::onDestroy() {}

int CGameLogicTala::canUserLeftRoom(int chair) {
    if (tableState.phase == kPhaseNone || chair < 0 || chair >= kChairs) return 1;
    return tableState.playing[chair] == 1 ? 0 : 1;
}

// ---- Dealing -------------------------------------------------------------------------------

void CGameLogicTala::initNewGame() {
    // Card ids are 0 to 51 and the deck starts in order; the randomness comes from drawing at
    // random places. lastWinner is not reset here, because getFirstTurnChair needs it from the
    // previous game.
    for (int id = 0; id < kDeckCards; ++id) deck[id] = id;
    deckCount = kDeckCards;
    throwSeq = 0;
    std::fill(std::begin(lastThrowSeq), std::end(lastThrowSeq), 0);
    std::fill(std::begin(eatenFrom), std::end(eatenFrom), 0);
    std::fill(std::begin(leaverPenalty), std::end(leaverPenalty), 0);
    uChecked = false;
    playingCount = 0;
    awaitingAction = false;
    // These are the message's own deck fields, not the member deckCount. Left at zero, they keep
    // the undealt cards out of the start message.
    tableState.deckCount = 0;
    tableState.deck_count = 0;
    tableState.money = 0;
    denFallback = -1;
    tableState.denChair = -1;
    for (int c = 0; c < kChairs; ++c) {
        hand(c) = CardUtils::emptyGroup();
        pile(c) = CardUtils::emptyGroup();
        tableState.laidMelds[c] = TalaRule::emptyPhom();
        const CRoomUser* seat = room->getUserByChair(c);
        // A user who is merely seated gets no hand and no playing flag, and so takes no part until
        // a later deal.
        const bool plays = seat && seat->status == kSeatPlaying && seat->user;
        tableState.playing[c] = plays ? 1 : 0;
        tableMoneyKept[c] = plays ? seat->user->tableMoney : 0;
        if (plays) ++playingCount;
    }
}

// Returns the chair to be dealt from a reduced deck, or -1 for an ordinary deal. A hardModeLevel
// below 0 turns the whole choice off.
int CGameLogicTala::pickStrongHandChair() {
    const CGameConfig* config = CGameConfig::getInstance();
    if (config->hardModeLevel < 0) return -1;
    luckyChair = getLuckyChair();
    int picked = -1;
    for (int c = 0; c < kChairs; ++c) {
        if (!isPlaying(c) || !isBotChair(c)) continue;
        // The first bot is taken, then each later one replaces the pick with a chance of one half.
        // Three bots end up with chances of 1/4, 1/4 and 1/2.
        if (picked < 0 || (generator() & 1) != 0) picked = c;
    }
    const CUserInfo* lucky = userAt(luckyChair);
    // A bot can take the strong hand when no chair is lucky, or when the lucky one is a person
    // with more than 59 luck points.
    if (picked >= 0 && (luckyChair < 0 || (lucky && !lucky->isBot() && lucky->luckyPt > 59))) {
        luckyChair = -1;
        int percent = 30;
        const int byLevel[3] = {config->luckPercentEasy, config->luckPercentNormal, config->luckPercentHard};
        // The level's percentage grows by a quarter of itself, rounded down, per hardModeLevel: 30
        // at level 2 gives 30 + 2 * 7 = 44. Other room ids keep 30.
        if (param.id >= 0 && param.id < 3)
            percent = byLevel[param.id] + config->hardModeLevel * (byLevel[param.id] / 4);
        // When the roll fails luckyChair stays -1, so the person who was lucky loses the strong
        // hand too.
        if (static_cast<int>(generator() % 100) < percent) luckyChair = picked;
    }
    return luckyChair;
}

void CGameLogicTala::dealHands(int firstChair) {
    int lucky = pickStrongHandChair();
    // Only a chair that plays can be dealt a hand.
    if (!isPlaying(lucky)) lucky = -1;
    if (lucky >= 0) {
        // The lucky chair draws its nine cards first, from the reduced deck. The deck is then
        // rebuilt from all 52 cards less those nine, so the others draw from 43, including the
        // cards that had been left out.
        initFakeCards(static_cast<int>(generator() % 3));
        for (int i = 0; i < kHandCards; ++i) dealRandomCard(lucky);
        deckCount = 0;
        for (int id = 0; id < kDeckCards; ++id) {
            if (TalaRule::getCardIndex(hand(lucky), id) < 0) deck[deckCount++] = id;
        }
    }
    for (int round = 0; round < kHandCards; ++round) {
        for (int c = 0; c < kChairs; ++c) {
            if (c != lucky && tableState.playing[c] == 1) dealRandomCard(c);
        }
    }
    // The tenth card, which lets the first player throw without drawing. A full table leaves 52 -
    // 37 = 15 cards.
    dealRandomCard(firstChair);
}

void CGameLogicTala::initFakeCards(int mode) {
    int lowestKind = 0;
    int removedSuit = -1;
    // A roll of 0 to 4 is raised to at least 1, so one to four of the lowest kinds go; at 4, 16
    // cards are removed and 36 remain.
    if (mode == 0) lowestKind = std::max(static_cast<int>(generator() % 5), 1);
    // In the other modes removedSuit stays -1, which matches no suit.
    if (mode == 2) removedSuit = static_cast<int>(generator() % 4);
    deckCount = 0;
    for (int id = 0; id < kDeckCards; ++id) {
        const int kind = CardUtils::getCardKind(id);
        if (kind < lowestKind) continue;
        if (mode == 1 && kind >= 5 && kind <= 7) continue;  // the sixes, sevens and eights
        if (CardUtils::getCardShape(id) == removedSuit) continue;
        deck[deckCount++] = id;
    }
}

// Moves one card from the deck to the chair's hand and returns its id, or -1 when the deck is
// empty or the chair is out of range.
int CGameLogicTala::dealRandomCard(int chair) {
    if (deckCount <= 0 || chair < 0 || chair >= kChairs) return -1;
    // A test deal is drawn in its given order (kept reversed at the end of the deck).
    const int at =
        testCase == 0 && !testDrawOrder.empty() ? deckCount - 1 : static_cast<int>(lrand48() % deckCount);
    const int card = deck[at];
    // The last card fills the gap, which costs no shifting. The changed order does not matter to
    // random draws, and a test draw takes the last card itself, so its order holds.
    deck[at] = deck[deckCount - 1];
    --deckCount;
    TalaRule::handleGetCard(card, hand(chair));
    return card;
}

// ---- Timing and turns ----------------------------------------------------------------------

void CGameLogicTala::setDelayFunc(int step, int seconds) {
    autoAction = false;
    const int phase = tableState.phase;
    // Waits of 2 seconds or less are kept as given, as are those during the deal or outside a
    // game.
    if (isBotChair(tableState.turnChair) && phase != kPhaseNone && phase != kPhaseDealt && seconds > 2) {
        // A bot thinks a few seconds, longer before drawing or laying melds.
        const uint32_t spread = step == kStepGetCard || step == kStepShowCards ? 5 : 3;
        // Gives 1 to 5 seconds for drawing or laying melds and 1 to 3 for the rest.
        seconds = 1 + static_cast<int>(generator() % spread);
    }
    delay.set(step, seconds);
}

void CGameLogicTala::onDelayCall(int step) {
    switch (step) {
        case kStepTurn:
            onDelayTurn();
            break;
        case kStepGetCard:
            onDelayGetCard();
            break;
        case kStepThrowCard:
            onDelayThrowCard();
            break;
        case kStepSpendCard:
            onDelaySpendCard();
            break;
        case kStepShowCards:
            onDelayShowCards();
            break;
        case kStepEndGame:
            endGame();
            break;
        default:
            break;
    }
}

void CGameLogicTala::doChangeTurn(int chair, int phase) {
    if (!uChecked) {
        // The dealt hands are judged once, from the chair about to act.
        uChecked = true;
        for (int i = 0; i < kChairs; ++i) {
            const int c = (chair + i) % kChairs;
            if (!isPlaying(c)) continue;
            if (TalaRule::checkUKhan(hand(c)) || TalaRule::checkUThuong(hand(c), false)) {
                // The flag is true for a winner holding ten cards, which after the deal is the
                // first player. The return leaves the turn unopened, as the game is already
                // decided.
                handleNotifyU(c, CardUtils::countOf(hand(c)) == kHandCards + 1);
                return;
            }
        }
    }
    tableState.phase = phase;
    // The turn chair is set first: a bot's think delay depends on who acts.
    tableState.turnChair = chair;
    int seconds;
    if (phase == kPhaseGetCard) {
        // Drawing starts a new clock for the whole turn: 45 seconds once three cards are thrown,
        // otherwise 30.
        seconds = countThrown(chair) > kShowAfter ? kShowTurnSeconds : kTurnSeconds;
        turnSecondsLeft = seconds;
        turnSeconds = seconds;
        setDelayFunc(kStepGetCard, seconds);
    } else {
        // Later phases share what is left of that clock. With 18 of 30 seconds remaining after the
        // draw, the throw gets 18; a spent clock still gives 1.
        seconds = std::max(turnSecondsLeft, 1);
        const int step = phase == kPhaseThrow   ? kStepThrowCard
                         : phase == kPhaseSpend ? kStepSpendCard
                                                : kStepShowCards;
        setDelayFunc(step, seconds);
    }
    awaitingAction = true;
    CommandNotifyChangeTurnTaLa msg = CommandNotifyChangeTurnTaLa_init_zero;
    msg.cmdId = kCmdNotifyChangeTurn;
    msg.chair = chair;
    msg.phase = phase;
    // The room is told the full time even for a bot, because setDelayFunc shortens only its own
    // copy.
    msg.seconds = seconds;
    msg.has_turnSeconds = true;
    msg.turnSeconds = turnSeconds;
    sendRoomMsg(&msg, CommandNotifyChangeTurnTaLa_fields, kChangeTurnSize);
}

void CGameLogicTala::onDelayTurn() {
    const int chair = tableState.turnChair;
    if (chair < 0 || chair >= kChairs) return;
    switch (tableState.phase) {
        case kPhaseDealt:
        // The first player skips the draw phase, having been dealt ten cards.
        case kPhaseSpend:
            doChangeTurn(chair, kPhaseThrow);
            break;
        case kPhaseGetCard: {
            int next = kPhaseThrow;
            // From the fourth turn on, melds in hand are laid first. With none in hand, cards can
            // be sent only if the chair has already laid melds and some card fits.
            if (isNeedShowCards(chair)) {
                if (TalaRule::getUserAllPhom(hand(chair), false).meldCount > 0) {
                    next = kPhaseShow;
                } else if (TalaRule::countOfMelds(tableState.laidMelds[chair]) > 0 &&
                           !getSpendAbles(hand(chair)).empty()) {
                    next = kPhaseSpend;
                }
            }
            doChangeTurn(chair, next);
            break;
        }
        case kPhaseThrow:
            changeTurnToNextPlayer();
            break;
        case kPhaseShow:
            // After laying melds the turn stops at the spend phase only if a remaining card fits
            // somewhere.
            doChangeTurn(chair, getSpendAbles(hand(chair)).empty() ? kPhaseThrow : kPhaseSpend);
            break;
        default:
            break;
    }
}

void CGameLogicTala::changeTurnToNextPlayer() {
    const int turn = tableState.turnChair;
    const int next = turn >= 0 && turn < kChairs ? getNextPlayingChair(turn) : -1;
    // Turns go round evenly, so a next player with four throws means the round is complete. The
    // result also follows when no chair plays.
    if (next < 0 || countThrown(next) >= kLastThrow) {
        processGameResult();
        return;
    }
    doChangeTurn(next, kPhaseGetCard);
}

int CGameLogicTala::getFirstTurnChair() const {
    // lastWinner may be -1 or may have left; isPlaying rejects both, and the lowest playing chair
    // starts.
    if (isPlaying(lastWinner)) return lastWinner;
    for (int c = 0; c < kChairs; ++c) {
        if (isPlaying(c)) return c;
    }
    return -1;
}

int CGameLogicTala::getNextPlayingChair(int chair) const {
    // Counting up to kChairs tests the chair itself last. From chair 3 the order is 0, 1, 2, 3.
    for (int i = 1; i <= kChairs; ++i) {
        const int c = (chair + i) % kChairs;
        if (isPlaying(c)) return c;
    }
    return -1;
}

int CGameLogicTala::getPrevPlayingChair(int chair) const {
    for (int i = 1; i <= kChairs; ++i) {
        // The second modulo keeps the index positive: from chair 0, one step back is (-1 + 4) % 4
        // = 3.
        const int c = ((chair - i) % kChairs + kChairs) % kChairs;
        // Looks at the flag alone, unlike isPlaying, which also wants the seat's status. The chair
        // itself is tested last.
        if (tableState.playing[c] == 1) return c;
    }
    return -1;
}

bool CGameLogicTala::isNeedShowCards(int chair) const {
    return countThrown(chair) > kShowAfter;
}

bool CGameLogicTala::isPlaying(int chair) const {
    // The range check comes first because callers pass -1 for "no chair".
    if (chair < 0 || chair >= kChairs || tableState.playing[chair] != 1) return false;
    const CRoomUser* seat = room->getUserByChair(chair);
    return seat && seat->status == kSeatPlaying;
}

int CGameLogicTala::countPlaying() const {
    int n = 0;
    for (int c = 0; c < kChairs; ++c) n += isPlaying(c) ? 1 : 0;
    return n;
}

// The discard piles are kept level with the turns played (a pile that lost a card to an eater
// is refilled from a later one), so a pile's size counts the throws that chair has made.
int CGameLogicTala::countThrown(int chair) const {
    return chair >= 0 && chair < kChairs ? CardUtils::countOf(pile(chair)) : 0;
}

// ---- Small helpers -------------------------------------------------------------------------

CUserInfo* CGameLogicTala::userAt(int chair) const {
    const CRoomUser* seat = room ? room->getUserByChair(chair) : nullptr;
    return seat && seat->isOccupied() ? seat->user : nullptr;
}

_CardGroup CGameLogicTala::leftovers(const _CardGroup& cards) {
    return TalaRule::findCardsNotInPhom(cards, TalaRule::getUserAllPhom(cards, false));
}

void CGameLogicTala::sendStartGame(CUserInfo* viewer) {
    CommandNotifyStartGameTaLa msg = CommandNotifyStartGameTaLa_init_zero;
    msg.cmdId = kCmdNotifyStartGame;
    msg.data = tableState;
    if (viewer) {
        // A late viewer is told how many still play; the message to the whole room gives the
        // number dealt in.
        msg.numPlaying = countPlaying();
        sendMsgTo(viewer->uid, &msg, CommandNotifyStartGameTaLa_fields, kStartGameSize);
    } else {
        msg.numPlaying = playingCount;
        sendRoomMsg(&msg, CommandNotifyStartGameTaLa_fields, kStartGameSize);
    }
}

void CGameLogicTala::sendUserLeftRoom(CUserInfo* user, int chair) {
    CommandNotifyUserLeftRoom msg = CommandNotifyUserLeftRoom_init_zero;
    msg.cmdId = kCmdNotifyUserLeftRoom;
    msg.chair = chair;
    msg.userInfo = user->toStruct();
    msg.ownerChair = roomOwnerChair;
    sendRoomMsg(&msg, CommandNotifyUserLeftRoom_fields, CmdBuf::NotifyUserLeftRoom);
}

void CGameLogicTala::reportRefusedAction(const char* worker, int code) {
    std::printf("bug %s = %d\n", worker, code);
    // Arms an advance from the current phase as if its action had been done, so that the game goes
    // on. On a bot's turn setDelayFunc cuts the 20 seconds to 1 to 3.
    setDelayFunc(kStepTurn, kStuckSeconds);
}

// ---- Test hooks ----------------------------------------------------------------------------

void CGameLogicTala::initTestCase(int test, bool botsAdded) {
    testCase = test;
    testBotsAdded = botsAdded;
}

void CGameLogicTala::setTestDeal(const std::vector<_CardGroup>& hands, const std::vector<int>& drawOrder,
                                 const std::vector<_CardGroup>& piles) {
    testHands = hands;
    testDrawOrder = drawOrder;
    testPiles = piles;
}

void CGameLogicTala::initSpendCardTestCase() {
    // Without a prepared deal the random one stands.
    if (testHands.empty() && testDrawOrder.empty()) return;
    for (int c = 0; c < kChairs; ++c) {
        if (tableState.playing[c] != 1) continue;
        // Chairs beyond the given hands keep their random cards.
        if (c < static_cast<int>(testHands.size())) hand(c) = testHands[c];
        CardUtils::syncCounts(hand(c));
        if (c >= static_cast<int>(testPiles.size())) continue;
        pile(c) = CardUtils::emptyGroup();
        for (int i = 0; i < CardUtils::countOf(testPiles[c]); ++i)
            CardUtils::addCard(pile(c), testPiles[c].cards[i], 1);
    }
    deckCount = 0;
    // Stored backwards because test draws take the end of the deck: an order of 7, 20, 33 is kept
    // as 33, 20, 7, and 7 comes out first.
    for (auto it = testDrawOrder.rbegin(); it != testDrawOrder.rend() && deckCount < kDeckCards; ++it) {
        deck[deckCount++] = *it;
    }
}

int64_t CGameLogicTala::getLeaverPenalty(int chair) const {
    return chair >= 0 && chair < kChairs ? leaverPenalty[chair] : 0;
}

int64_t CGameLogicTala::getChipsHeld() const {
    // Between games nothing is held, whatever leaverPenalty still contains.
    if (tableState.phase == kPhaseNone) return 0;
    int64_t held = 0;
    for (int64_t penalty : leaverPenalty) held += penalty;
    return held;
}

int CGameLogicTala::getEatenFrom(int chair) const {
    return chair >= 0 && chair < kChairs ? eatenFrom[chair] : 0;
}

}  // namespace SERVER
