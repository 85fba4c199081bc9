/*
 * Referees a card game for up to four seats with 13-card hands: it deals, times the turns, checks
 * throws and passes, and settles chops. Play alternates between two delayed steps, one that picks
 * the next seat and one that acts for a seat that has not answered; a throw or pass accepted
 * earlier replaces the second with the first. Player messages, time-outs and the forced first card
 * all pass through handleUserThrowCardEx, so the same checks apply to them. The shared state is
 * gameData (hands, table group, turn and the canTurn flags of the current round) plus the chop
 * fields, which live for one round. isTLTT, fixed in onInit, selects the rank variant, which
 * changes the money units, the end of a round and what happens when a hand runs out.
 */
#include "GameLogicTLMN.h"

#include <algorithm>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "ResultCodes.h"
#include "ServerSeed.h"
#include "base/Log.h"

namespace SERVER {

namespace {

// Money units of each variant, in bets: a 2 left in a loser's hand (black;
// red twice), a beaten 2 added to the chop stake (black; red twice), a bomb
// left in a loser's hand, the stake of a chop-over on an empty stake, and
// what each loser pays on an instant win.
struct SVariantUnits {
    int twoPenalty;
    int chopTwo;
    int bombPenalty;
    int chopOver;
    int special;
};
// Units are multiplied by the bet. At a bet of 100 a chopped black 2 costs 500 with these units
// and 100 with the rank units below.
constexpr SVariantUnits kCountingUnits = {5, 5, 10, 5, 13};
constexpr SVariantUnits kRankUnits = {1, 1, 1, 1, 2};

constexpr int kRichPercent = 5;      // of the deals at a table with a rich human
constexpr int kBotHandPercent = 30;  // hard mode at a level without its own setting

// The fixed hands of the test deal, one per playing seat in chair order.
// None wins at once; the second holds four consecutive pairs, the last four aces.
const int32_t kTestHands[GameLogicTLMN::kMaxSeats][TLMNRule::kMaxHandCards] = {
    {0, 1, 4, 8, 12, 16, 20, 24, 25, 32, 36, 40, 48},
    {5, 6, 9, 10, 13, 14, 17, 18, 28, 33, 37, 41, 49},
    {2, 7, 11, 15, 19, 21, 22, 26, 29, 30, 34, 38, 50},
    {3, 23, 27, 31, 35, 39, 42, 43, 44, 45, 46, 47, 51},
};

}  // namespace

// The unit fields stay zero until onInit knows which variant the room plays, so no stake can be
// computed before it has run.
GameLogicTLMN::GameLogicTLMN()
    : gameData(TLMNData_init_zero),
      numSeats(0),
      isTLTT(false),
      twoPenaltyUnit(0),
      chopTwoUnit(0),
      bombPenaltyUnit(0),
      chopOverStake(0),
      specialUnit(0),
      deck{},
      deckCount(0),
      isBot{},
      unseenCards{},
      botPlaying(false),
      twosOutstanding(true),
      chopStake(0),
      chopChain(false),
      choppedChair(-1),
      chopPayer(nullptr),
      chopReceiver(nullptr),
      turnUsed(false),
      playerCount(0),
      nextRank(0),
      ranks{},
      rankMoney{},
      jackpotShare(0),
      quitMoney{},
      hasActed{},
      lastWinner(-1),
      testId(-1),
      testFlag(false) {}

GameLogicTLMN::~GameLogicTLMN() = default;

// ---- Helpers -----------------------------------------------------------------------------

int64_t GameLogicTLMN::bet() const {
    return room ? room->getBet() : 0;
}

// Null covers a missing room, a bad chair and an empty seat alike, so callers need only one test.
CUserInfo* GameLogicTLMN::userAt(int chair) const {
    if (!room || !validChair(chair)) return nullptr;
    const CRoomUser* seat = room->getUserByChair(chair);
    return seat && seat->isOccupied() ? seat->user : nullptr;
}

// Stricter than userAt: a person sitting at a seat marked out of this game gives null. The chop
// code relies on this to leave out anyone who is not part of the game.
CUserInfo* GameLogicTLMN::playerInGame(int chair) const {
    return validChair(chair) && gameData.playerStates[chair] != kTLMNPlayerOut ? userAt(chair) : nullptr;
}

// The chop remembers people as well as chairs. Clearing the pointer when a user gives up his seat
// makes settleChop pay nothing, rather than charge or credit whoever holds the chair later.
void GameLogicTLMN::forgetChopPlayer(const CUserInfo* user) {
    if (!user) return;
    if (chopPayer == user) chopPayer = nullptr;
    if (chopReceiver == user) chopReceiver = nullptr;
}

// The search begins at the given chair itself, unlike getNextPlayingChair and getNextCanTurnChair,
// which begin one seat further on. A negative chair counts as 0, and -1 means that no flag is set.
int GameLogicTLMN::firstCanTurnFrom(int chair) const {
    if (numSeats <= 0) return -1;
    const int start = std::max(chair, 0) % numSeats;
    for (int i = 0; i < numSeats; ++i) {
        const int c = (start + i) % numSeats;
        if (gameData.canTurn[c]) return c;
    }
    return -1;
}

// Builds the same message a client would send, so that a time-out can be fed to
// handleUserThrowCardEx. The callers here pass type -1 with an empty group for a pass and type 0
// for a single card.
CommandNotifyThrowCardTLMN GameLogicTLMN::makeThrow(int chair, const _CardGroup& cards, int type) const {
    CommandNotifyThrowCardTLMN msg = CommandNotifyThrowCardTLMN_init_zero;
    msg.cmdId = kCmdNotifyThrowCard;
    msg.chair = chair;
    const int n = std::min(CardUtils::countOf(cards), TLMNRule::kMaxHandCards);
    for (int i = 0; i < n; ++i) msg.cards[i] = cards.cards[i];
    msg.cards_count = static_cast<pb_size_t>(n);
    msg.type = type;
    msg.toChair = -1;
    msg.fromChair = -1;
    return msg;
}

// Looks at the given chair last, so a lone remaining player gets himself back. With four seats and
// chair 2 the order is 3, 0, 1, 2.
int GameLogicTLMN::getNextPlayingChair(int chair) {
    if (numSeats <= 0) return -1;
    const int start = std::max(chair, 0);
    for (int i = 1; i <= numSeats; ++i) {
        const int c = (start + i) % numSeats;
        if (plays(c)) return c;
    }
    return -1;
}

// Counts the raw flags without asking whether the seat still plays; onDelayChangeTurn clears the
// flags of seats that have dropped out before it looks for the next one.
int GameLogicTLMN::countCurCanTurn() {
    int n = 0;
    for (int c = 0; c < numSeats; ++c) n += gameData.canTurn[c] ? 1 : 0;
    return n;
}

int GameLogicTLMN::countCurPlaying() {
    int n = 0;
    for (int c = 0; c < numSeats; ++c) n += plays(c) ? 1 : 0;
    return n;
}

// Brings everyone still in the game back into the round, including those who passed.
void GameLogicTLMN::resetCanTurn() {
    for (int c = 0; c < numSeats; ++c) gameData.canTurn[c] = plays(c);
}

// ---- The base's operations ------------------------------------------------------------------

void GameLogicTLMN::onInit() {
    testId = -1;
    testFlag = false;
    // The per-seat arrays hold kMaxSeats entries, so a larger room is cut down here. Every loop
    // over numSeats depends on this bound.
    numSeats = room ? room->getMaxUser() : 0;
    if (numSeats > kMaxSeats) {
        eng::log("Tien len room %d has %d seats; only %d play", room->getRoomId(), numSeats, kMaxSeats);
        numSeats = kMaxSeats;
    }
    numSeats = std::max(numSeats, 0);
    gameData = TLMNData_init_zero;
    // nanopb encodes only as many entries of a repeated field as its count says, so without these
    // counts the seats would be missing from the start message.
    gameData.hands_count = gameData.playerStates_count = gameData.canTurn_count =
        static_cast<pb_size_t>(numSeats);
    for (int c = 0; c < numSeats; ++c) gameData.hands[c] = CardUtils::emptyGroup();
    gameData.state = kStateNone;
    gameData.turnChair = -1;
    gameData.firstChair = -1;
    gameData.firstCard = -1;
    gameData.lastGroup = passGroup();
    gameData.lastThrower = -1;
    delay.clear();
    lastWinner = -1;
    rand.seed(ServerSeed::next("referee TLMN"));
    isTLTT = room && room->getGameSvrId() == kGameTLMNRank;
    const SVariantUnits& units = isTLTT ? kRankUnits : kCountingUnits;
    twoPenaltyUnit = units.twoPenalty;
    chopTwoUnit = units.chopTwo;
    bombPenaltyUnit = units.bombPenalty;
    chopOverStake = units.chopOver;
    specialUnit = units.special;
}

int GameLogicTLMN::canUserJoinRoom(CUserInfo*, int) {
    return 1;
}

int GameLogicTLMN::onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) {
    // Refusals are silent: the client keeps its cards and the turn runs on to its time-out.
    if (cmdId == kCmdNotifyThrowCard) handleUserThrowCard(user, bytes, length);
    return 0;
}

void GameLogicTLMN::onUserJoinRoom(CUserInfo* user, int) {
    // A busy two-seat level keeps its tables for people.
    if (user && !user->isBot() && numSeats == 2 &&
        CBaseServer::getInstance()->getGameCCU(room->getGameSvrId(), param.id) > 3) {
        room->setAllowBots(false);
    }
    // initTestCase sets testFlag, which keeps later joins from starting the test game a second
    // time.
    if (testId >= 0 && !testFlag) initTestCase(testId, 2);
}

// A viewer who arrives during a game gets the start message with the current state in it, sent to
// him alone. The time is that of the waiting step, or 0 if none is pending.
void GameLogicTLMN::onViewerJoinRoom(CUserInfo* user) {
    if (!user || room->getRoomState() != kRoomPlaying || gameData.state == kStateNone) return;
    sendStartGame(user->uid, false, delay.pending() ? delay.seconds : 0);
}

void GameLogicTLMN::onViewerLeftRoom(CUserInfo*) {}
void GameLogicTLMN::onUserBuyIn(CUserInfo*, int, int64_t) {}
void GameLogicTLMN::onUserStandUp(CUserInfo* user, int) {
    forgetChopPlayer(user);
}
int GameLogicTLMN::onUserReady(CUserInfo*, int) {
    return 1;
}
void GameLogicTLMN::onDestroy() {}

// The deal must be complete before the message goes out, since the message copies gameData. The
// first turn is chosen only when the delay set here runs out.
void GameLogicTLMN::onGameStart() {
    initNewGame();
    sendStartGame(0, true, kFirstTurnSeconds);
    setDelayFunc(kStepChangeTurn, kFirstTurnSeconds);
}

void GameLogicTLMN::onUpdate(float) {
    runDelayedStep();
}

// Money that has left the players but is still with the referee: the jackpot share and what
// quitters left behind. Both are zeroed by the next deal, and with no game running the answer is
// 0.
int64_t GameLogicTLMN::getChipsHeld() const {
    if (gameData.state == kStateNone) return 0;
    int64_t held = jackpotShare;
    for (int c = 0; c < numSeats; ++c) held += quitMoney[c];
    return held;
}

// Returns 0 to refuse. Only a seat that still plays in a running game is held back; a seat that is
// out may go at once.
int GameLogicTLMN::canUserLeftRoom(int chair) {
    return gameData.state != kStateNone && plays(chair) ? 0 : 1;
}

bool GameLogicTLMN::canUserStandUp(int chair) {
    return canUserLeftRoom(chair) != 0;
}

// uid matters only when toRoom is false.
void GameLogicTLMN::sendStartGame(uint32_t uid, bool toRoom, int seconds) {
    CommandNotifyStartGameTLMN msg = CommandNotifyStartGameTLMN_init_zero;
    msg.cmdId = kCmdNotifyStartGame;
    msg.data = gameData;
    msg.seconds = seconds;
    if (toRoom) {
        sendRoomMsg(&msg, CommandNotifyStartGameTLMN_fields, kStartGameSize);
    } else {
        sendMsgTo(uid, &msg, CommandNotifyStartGameTLMN_fields, kStartGameSize);
    }
}

// ---- Timing --------------------------------------------------------------------------------

void GameLogicTLMN::setDelayFunc(int step, int seconds) {
    delay.set(step, seconds);
    // A bot thinks for a moment instead of waiting out the turn.
    if (room && gameData.state != kStateDealt && gameData.state != kStateNone && seconds > 2 &&
        gameData.turnChair >= 0 && isBotChair(gameData.turnChair)) {
        // r takes the values 0 to 99, so 81 of 100 draws give a wait of 1 or 2 seconds and the
        // other 19 give 3 to 6.
        const uint32_t r = next() % 100;
        const uint32_t s = next();
        delay.seconds = r <= 80 ? static_cast<int32_t>(s & 1) + 1 : static_cast<int32_t>(s & 3) + 3;
    }
}

void GameLogicTLMN::onDelayCall(int step) {
    switch (step) {
        case kStepChangeTurn:
            onDelayChangeTurn();
            break;
        case kStepThrowCard:
            onDelayThrowCard();
            break;
        case kStepRankResult:
            processGameResult(gameData.turnChair);
            break;
        case kStepEndGame:
            endGame();
            break;
        default:
            break;
    }
}

// ---- The deal ------------------------------------------------------------------------------

void GameLogicTLMN::initNewGame() {
    int botChair = -1;
    bool humanPlays = false;
    int64_t richest = 0;
    resetForDeal(&botChair, &humanPlays, &richest);
    int minKind = 1;
    int spread = 3;
    const int strongChair = chooseStrongChair(botChair, humanPlays, richest, &minKind, &spread);
    dealHands(strongChair, minKind, spread);

    // With a bot at the table the grouping is prepared for every playing seat, not just the bots;
    // takeThrow renews it for a seat whose hand changes.
    if (botPlaying)
        for (int c = 0; c < numSeats; ++c)
            if (plays(c)) autoData[c] = TLMNRule::getAutoGroups(gameData.hands[c], true, -1);

    // A negative turnChair tells onDelayChangeTurn that this is the first turn, when instant wins
    // are looked for.
    gameData.turnChair = -1;
    chooseOpener();
}

// Wipes what the last game left and decides who takes part: only seats with the playing status are
// in, the rest are marked out for the whole game. The three outputs are written only when a
// matching player is found, so the caller must preset them.
void GameLogicTLMN::resetForDeal(int* botChair, bool* humanPlays, int64_t* richest) {
    delay.clear();
    jackpotShare = 0;
    gameData.state = kStateDealt;
    gameData.bet = bet();
    gameData.lastGroup = passGroup();
    chopStake = 0;
    chopChain = false;
    choppedChair = -1;
    chopPayer = chopReceiver = nullptr;
    botPlaying = false;
    twosOutstanding = true;
    playerCount = 0;
    nextRank = 0;
    deckCount = kDeckSize;
    for (int i = 0; i < kDeckSize; ++i) {
        deck[i] = i;
        unseenCards[i] = true;
    }

    for (int c = 0; c < numSeats; ++c) {
        quitMoney[c] = 0;
        rankMoney[c] = 0;
        hasActed[c] = false;
        isBot[c] = false;
        gameData.hands[c] = CardUtils::emptyGroup();
        const CRoomUser* seat = room->getUserByChair(c);
        if (seat && seat->status == kSeatPlaying) {
            gameData.playerStates[c] = kTLMNPlayerIn;
            gameData.canTurn[c] = true;
            ranks[c] = kTLMNRankAtDeal;
            ++playerCount;
            // Each bot found overwrites botChair, so with several bots the one in the highest
            // chair is reported. Only humans count towards the richest.
            if (seat->user && seat->user->isBot()) {
                isBot[c] = true;
                botPlaying = true;
                *botChair = c;
            } else if (seat->user) {
                *humanPlays = true;
                *richest = std::max(*richest, seat->user->tableMoney);
            }
        } else {
            gameData.playerStates[c] = kTLMNPlayerOut;
            gameData.canTurn[c] = false;
            ranks[c] = kTLMNRankNone;
        }
    }
}

// Returns the chair whose hand is drawn from a deck without its lowest kinds, or -1 for an even
// deal. A human in the lucky chair is the first choice; the settings below may replace him with a
// bot. minKind and spread go on to initFakeCards, which turns them into the number of kinds left
// out.
int GameLogicTLMN::chooseStrongChair(int botChair, bool humanPlays, int64_t richest, int* minKindOut,
                                     int* spreadOut) {
    // Who gets a strengthened hand (only the cards of the higher kinds).
    luckyChair = getLuckyChair();
    const CUserInfo* lucky = userAt(luckyChair);
    const bool hasLucky = lucky && !lucky->isBot();
    const int luck = hasLucky ? lucky->luckyPt : -1;
    // A luck of 0 to 20 raises both limits, so that at least two of the lowest kinds are left out
    // instead of one.
    const bool luckLow = hasLucky && luck >= 0 && luck <= 20;
    int minKind = luckLow ? 2 : 1;
    int spread = luckLow ? 4 : 3;
    int strongChair = hasLucky ? luckyChair : -1;
    const CGameConfig* config = CGameConfig::getInstance();
    const int hardMode = config->hardModeLevel;
    // A negative level means hard mode is off; a bot is then favoured only by chance, at a table
    // with a rich enough human.
    if (hardMode < 0) {
        if (richest >= kRichHuman && static_cast<int>(next() % 100) < kRichPercent) {
            strongChair = botChair;
            minKind = 1;
            spread = 3;
        }
    } else if (humanPlays && botChair >= 0 && (!hasLucky || luck > 59)) {
        // The lucky chair is dropped even if the draw below fails, so the deal is then even for
        // all.
        luckyChair = -1;
        strongChair = -1;
        int percent = kBotHandPercent;
        const int32_t byLevel[3] = {config->luckPercentEasy, config->luckPercentNormal,
                                    config->luckPercentHard};
        // Each hard mode step adds a quarter of the level's percentage, rounded down. A setting of
        // 30 at hard mode 2 gives 30 + 2 * 7 = 44. Ids outside 0 to 2 keep kBotHandPercent.
        if (param.id >= 0 && param.id < 3) percent = byLevel[param.id] + hardMode * (byLevel[param.id] / 4);
        if (static_cast<int>(next() % 100) < percent) {
            strongChair = botChair;
            minKind = 1;
            spread = 4;
        }
    }
    *minKindOut = minKind;
    *spreadOut = spread;
    return strongChair;
}

void GameLogicTLMN::dealHands(int strongChair, int minKind, int spread) {
    if (testFlag && testId == 0) {
        init1TestCase();
    } else if (strongChair < 0) {
        makeCardsRandom(kDeckSize);
        for (int round = 0; round < TLMNRule::kMaxHandCards; ++round)
            for (int c = 0; c < numSeats; ++c)
                if (plays(c)) dealRandomCard(c);
    } else {
        // The strong hand is dealt first, from the shortened deck. The deck is then rebuilt from
        // every card not in that hand, so the low kinds left out go back to the other seats and no
        // card is dealt twice. The 39 cards left are just enough for three more hands of 13.
        initFakeCards(0, minKind, spread);
        makeCardsRandom(30);
        for (int i = 0; i < TLMNRule::kMaxHandCards; ++i) dealRandomCard(strongChair);
        deckCount = 0;
        for (int id = 0; id < kDeckSize; ++id)
            if (CardUtils::getCardIndex(gameData.hands[strongChair], id) < 0) deck[deckCount++] = id;
        makeCardsRandom(30);
        for (int round = 0; round < TLMNRule::kMaxHandCards; ++round)
            for (int c = 0; c < numSeats; ++c)
                if (c != strongChair && plays(c)) dealRandomCard(c);
    }
}

// Needs the hands already dealt. A valid last winner opens with whatever he likes, as firstCard
// stays -1; otherwise the holder of the lowest card opens and takeThrow makes him include it.
void GameLogicTLMN::chooseOpener() {
    gameData.firstCard = -1;
    if (validChair(lastWinner)) {
        gameData.firstChair = lastWinner;
        return;
    }
    // The first game of a room, and any game after its winner left, opens with the lowest card.
    gameData.firstChair = -1;
    for (int c = 0; c < numSeats; ++c) {
        const _CardGroup& hand = gameData.hands[c];
        for (int i = 0; i < CardUtils::countOf(hand); ++i) {
            // The lowest card dealt is not always card 0: with fewer than four players some cards
            // stay in the deck.
            if (gameData.firstCard < 0 || hand.cards[i] < gameData.firstCard) {
                gameData.firstCard = hand.cards[i];
                gameData.firstChair = c;
            }
        }
    }
}

// Fills the deck with only part of the cards. A mode above 5 leaves out one random suit, which
// gives 39 cards; other modes leave out the lowest kinds.
void GameLogicTLMN::initFakeCards(int mode, int minKind, int spread) {
    deckCount = 0;
    if (mode > 5) {
        const int suit = static_cast<int>(next() & 3);
        for (int id = 0; id < kDeckSize; ++id)
            if (id % 4 != suit) deck[deckCount++] = id;
        return;
    }
    // Draws 0 to spread - 1 and lifts the result to minKind. With minKind 1 and spread 3 the draws
    // 0, 1, 2 give 1, 1, 2, so the deck starts at card 4 or card 8. With 2 and 4 the draws 0 to 3
    // give 2, 2, 2, 3.
    const int k = std::max(static_cast<int>(next() % static_cast<uint32_t>(std::max(spread, 1))), minKind);
    for (int id = 4 * std::max(k, 0); id < kDeckSize; ++id) deck[deckCount++] = id;
}

// Each move takes a card from a random place and puts it at the end, closing the gap.
// dealRandomCard takes from the end, so the cards moved last are dealt first.
void GameLogicTLMN::makeCardsRandom(int moves) {
    for (int i = 0; i < moves && deckCount > 0; ++i) {
        const int p = static_cast<int>(next() % static_cast<uint32_t>(deckCount));
        const int32_t card = deck[p];
        for (int j = p; j + 1 < deckCount; ++j) deck[j] = deck[j + 1];
        deck[deckCount - 1] = card;
    }
}

// The randomness comes from makeCardsRandom alone; this just takes the last card. An empty deck or
// a bad chair deals nothing and returns -1.
int GameLogicTLMN::dealRandomCard(int chair) {
    if (deckCount <= 0 || !validChair(chair)) return -1;
    const int32_t card = deck[--deckCount];
    CardUtils::addCard(gameData.hands[chair], card, 0);
    return card;
}

// Both fields must be set before startGame, because dealHands reads them to choose the fixed
// hands.
void GameLogicTLMN::initTestCase(int id, int bots) {
    testId = id;
    testFlag = true;
    for (int i = 0; i < bots; ++i) addAutoBot();
    startGame();
}

// The hands go to playing seats in order, so an empty chair uses none up. The deck is emptied
// because nothing is drawn after them.
void GameLogicTLMN::init1TestCase() {
    int hand = 0;
    for (int c = 0; c < numSeats && hand < kMaxSeats; ++c) {
        if (!plays(c)) continue;
        for (int i = 0; i < TLMNRule::kMaxHandCards; ++i)
            CardUtils::addCard(gameData.hands[c], kTestHands[hand][i], 0);
        ++hand;
    }
    deckCount = 0;
}

// ---- Turns ---------------------------------------------------------------------------------

void GameLogicTLMN::onDelayChangeTurn() {
    if (gameData.turnChair < 0) {
        // Instant wins are checked from the opener onwards, and the first one found ends the
        // search. If two seats hold such a hand, the one nearer to the opener in turn order is
        // taken.
        const int start = std::max(gameData.firstChair, 0);
        for (int i = 0; i < numSeats; ++i) {
            const int c = (start + i) % numSeats;
            if (!plays(c)) continue;
            const _CardGroup win = TLMNRule::checkU(gameData.hands[c]);
            if (win.groupType >= TLMNRule::TYPE_FIVE_PAIRS) {
                processU(c, win);
                return;
            }
        }
        doChangeTurn(firstCanTurnFrom(start));
        return;
    }
    if (canResetTurn()) {
        // A new round, opened by the last thrower or the next seat that can act after him.
        gameData.lastGroup = passGroup();
        // The chop state can be wiped here because a chop that was due has been paid already, when
        // handleUserThrowCardEx took the pass that closed the round.
        chopStake = 0;
        chopChain = false;
        choppedChair = -1;
        chopPayer = chopReceiver = nullptr;
        // The flags must be restored before the search, which reads them. The last thrower is
        // looked at first, so he leads again if he still plays.
        resetCanTurn();
        doChangeTurn(firstCanTurnFrom(gameData.lastThrower));
        return;
    }
    // A seat that has left the game may still carry its flag from earlier in the round.
    for (int c = 0; c < numSeats; ++c)
        if (!plays(c)) gameData.canTurn[c] = false;
    int chair = getNextCanTurnChair(gameData.turnChair);
    if (chair < 0 && isTLTT) {
        resetCanTurn();
        chair = getNextPlayingChair(gameData.turnChair);
    }
    doChangeTurn(chair);
}

// turnUsed is cleared here and set by an accepted move, so each turn takes one move. State and
// chair are set before setDelayFunc, which reads both to give a bot a shorter wait.
void GameLogicTLMN::doChangeTurn(int chair) {
    gameData.turnChair = chair;
    gameData.state = kStatePlaying;
    turnUsed = false;
    CommandNotifyChangeTurnTLMN msg = CommandNotifyChangeTurnTLMN_init_zero;
    msg.cmdId = kCmdNotifyChangeTurn;
    msg.chair = chair;
    msg.seconds = kTurnSeconds;
    sendRoomMsg(&msg, CommandNotifyChangeTurnTLMN_fields, kChangeTurnSize);
    setDelayFunc(kStepThrowCard, kTurnSeconds);
}

// In the counting game a round is over when at most one seat can still act. In the rank game a
// single remaining seat ends it only if that seat made the last throw; if the thrower is out, the
// remaining one may still beat his cards, and the round ends when nobody can act.
bool GameLogicTLMN::canResetTurn() {
    const int c = countCurCanTurn();
    if (!isTLTT) return c < 2;
    if (c == 1 && validChair(gameData.lastThrower)) return gameData.canTurn[gameData.lastThrower];
    return c == 0;
}

int GameLogicTLMN::getNextCanTurnChair(int chair) {
    if (numSeats <= 0) return -1;
    const int start = std::max(chair, 0);
    for (int i = 1; i <= numSeats; ++i) {
        const int c = (start + i) % numSeats;
        if (plays(c) && gameData.canTurn[c]) return c;
    }
    return -1;
}

// Runs when the turn's time is up. For a bot this is its normal move; for a human it is a forced
// one.
void GameLogicTLMN::onDelayThrowCard() {
    const int t = gameData.turnChair;
    if (!validChair(t)) return;
    const bool bot = isBotChair(t);
    const _CardGroup& hand = gameData.hands[t];
    // firstCard is set only until the opening throw, so this branch belongs to the first move of a
    // game opened by the lowest card. An idle human then plays that card alone.
    if (t == gameData.firstChair && gameData.firstCard >= 0) {
        if (CardUtils::getCardIndex(hand, gameData.firstCard) >= 0) {
            if (bot) {
                autoThrowCard(t, gameData.firstCard);
            } else {
                handleUserThrowCardEx(t, makeThrow(t, singleOf(gameData.firstCard), 0));
            }
        } else if (bot) {
            autoThrowCard(t, -1);
        } else {
            addIdle(t);
            handleUserThrowCardEx(t, makeThrow(t, passGroup(), -1));
        }
        return;
    }
    if (bot) {
        autoThrowCard(t, -1);
        return;
    }
    addIdle(t);
    // The leader of a round may not pass, as takePass refuses on an empty table, so an idle human
    // leads the first card of his hand. With a group on the table he passes.
    if (gameData.lastGroup.groupType < 0 && CardUtils::countOf(hand) > 0) {
        handleUserThrowCardEx(t, makeThrow(t, singleOf(hand.cards[0]), 0));
    } else {
        handleUserThrowCardEx(t, makeThrow(t, passGroup(), -1));
    }
}

// ---- Throws and passes ---------------------------------------------------------------------

int GameLogicTLMN::handleUserThrowCard(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandNotifyThrowCardTLMN msg = CommandNotifyThrowCardTLMN_init_zero;
    if (!decodePBCmd(bytes, length, CommandNotifyThrowCardTLMN_fields, &msg)) return kErrBadCommand;
    const int chair = user ? user->chair : -1;
    if (!validChair(chair)) return kErrBadChair;
    if (chair == gameData.turnChair) resetIdle(chair);
    return handleUserThrowCardEx(chair, msg);
}

int GameLogicTLMN::handleUserThrowCardEx(int chair, CommandNotifyThrowCardTLMN message) {
    if (!validChair(chair)) return kErrBadChair;
    // Once the ranks are all given the game only waits for its result.
    if (gameData.state != kStatePlaying || delay.step == kStepRankResult) return kErrWrongState;
    const bool inTurn = chair == gameData.turnChair;
    if (inTurn && turnUsed) return kErrAlreadyActed;
    // Only four consecutive pairs may be thrown out of turn. The type here is just what the
    // message claims; takeThrow works it out again from the cards.
    if (!inTurn && message.type != TLMNRule::TYPE_FOUR_PAIRS) return kErrNotYourTurn;
    // A seat out of the game (finished, or lost without playing) holds no turn and throws nothing.
    if (!plays(chair)) return kErrNotPlaying;
    hasActed[chair] = true;

    const bool isPass = message.type < 0;
    // A refusal leaves turnUsed unset, so the player can try another move until his time runs out.
    const int refused = isPass ? takePass(chair) : takeThrow(chair, message, inTurn);
    if (refused != 0) return refused;

    CommandNotifyThrowCardTLMN notice = message;
    notice.cmdId = kCmdNotifyThrowCard;
    notice.chair = chair;
    notice.money = 0;
    notice.toChair = -1;
    notice.fromChair = -1;
    notice.newRound = false;

    // The chop is paid when the round closes by passes; each chop once.
    if (isPass && message.type == -1 && chopChain && choppedChair >= 0 && countCurCanTurn() <= 1)
        settleChop(notice);

    // Worked out after the pass has cleared its flag or the throw has replaced the table, so
    // clients learn at once whether the round has ended.
    notice.newRound = canResetTurn();
    sendRoomMsg(&notice, CommandNotifyThrowCardTLMN_fields, kThrowCardSize);
    turnUsed = true;

    // An empty hand ends the counting game. In the rank game onPlayerOut decides, and false means
    // no further turn is to be set here.
    if (!isPass && handCount(chair) == 0) {
        if (!isTLTT) {
            processGameResult(chair);
            return 0;
        }
        if (!onPlayerOut(chair)) return 0;
    }

    // The next turn follows a second later. It is set before a bot's
    // out-of-turn throw so that a game which that throw ends stays ended.
    if (inTurn) {
        delay.set(kStepChangeTurn, kNextTurnSeconds);
        if (chopStake > 0) tryThrow4Pair();
    } else {
        // A throw out of turn moves the turn to the thrower and lets those who had passed act
        // again. If seat 2 throws during the turn of seat 0 in a full game of four, seat 3 is
        // next.
        gameData.turnChair = chair;
        resetCanTurn();
        delay.set(kStepChangeTurn, kNextTurnSeconds);
    }
    return 0;
}

int GameLogicTLMN::takePass(int chair) {
    const _CardGroup& table = gameData.lastGroup;
    if (table.groupType < 0) return kErrIllegalMove;
    gameData.canTurn[chair] = false;
    // A human's pass on a single clears the same flag that takeThrow clears once all four 2s have
    // been played.
    if (botPlaying && !isBot[chair] &&
        (table.groupType == TLMNRule::TYPE_SINGLE || table.groupType == TLMNRule::TYPE_SINGLE_TWO)) {
        twosOutstanding = false;
    }
    return 0;
}

// All refusals come before the table, the chop and the opening card are touched. The group type is
// computed from the cards sent, and the hand itself must supply them.
int GameLogicTLMN::takeThrow(int chair, const CommandNotifyThrowCardTLMN& message, bool inTurn) {
    _CardGroup& table = gameData.lastGroup;
    _CardGroup cards = CardUtils::emptyGroup();
    const int n = std::min<int>(message.cards_count, TLMNRule::kMaxHandCards);
    for (int i = 0; i < n; ++i) CardUtils::addCard(cards, message.cards[i], 0);
    const _CardGroup g = TLMNRule::getGroupType(cards);
    if (!inTurn && g.groupType != TLMNRule::TYPE_FOUR_PAIRS) return kErrNotYourTurn;
    if (gameData.firstCard >= 0 && gameData.turnChair == gameData.firstChair &&
        CardUtils::getCardIndex(g, gameData.firstCard) < 0) {
        return kErrIllegalMove;
    }
    if (!TLMNRule::checkCanThrowGroup(g, table)) return kErrIllegalMove;
    if (!TLMNRule::removeCardsFromGroup(g, gameData.hands[chair])) return kErrIllegalMove;

    if (botPlaying) {
        for (int i = 0; i < CardUtils::countOf(g); ++i) unseenCards[g.cards[i]] = false;
        if (TLMNRule::getCardKind(g.cards[0]) == TLMNRule::kTwoKind && !unseenCards[48] && !unseenCards[49] &&
            !unseenCards[50] && !unseenCards[51]) {
            twosOutstanding = false;
        }
        autoData[chair] = TLMNRule::getAutoGroups(gameData.hands[chair], true, -1);
    }
    // The rule of the first card holds for one throw only; left in place, it would refuse every
    // later throw by the opener.
    if (gameData.firstCard >= 0) {
        gameData.firstCard = -1;
        gameData.firstChair = -1;
    }
    // Every beaten 2 raises the stake of a chop that follows in this round.
    if (table.groupType == TLMNRule::TYPE_SINGLE_TWO || table.groupType == TLMNRule::TYPE_PAIR_TWO) {
        // In the counting game, a black 2 beaten by a red 2 that is then chopped gives 5 + 10 = 15
        // units. At a bet of 100 that is 1500, and a chop-over makes it 3000.
        for (int i = 0; i < CardUtils::countOf(table); ++i)
            chopStake += chopTwoUnit * (TLMNRule::getCardShape(table.cards[i]) >= 2 ? 2 : 1);
    }
    if (!chopChain && g.groupType > TLMNRule::TYPE_TRIPLE &&
        (table.groupType == TLMNRule::TYPE_SINGLE_TWO || table.groupType == TLMNRule::TYPE_PAIR_TWO)) {
        chopChain = true;
        // lastThrower still names the owner of the beaten cards here; it is overwritten at the end
        // of this method, so the order must stay.
        choppedChair = gameData.lastThrower;
        chopPayer = playerInGame(choppedChair);
        chopReceiver = playerInGame(chair);
    } else if (chopChain && g.groupType > TLMNRule::TYPE_TRIPLE) {
        // A chop-over: the first chopper now pays, twice as much.
        chopStake = chopStake < 1 ? chopOverStake : chopStake * 2;
        choppedChair = gameData.lastThrower;
        chopPayer = playerInGame(choppedChair);
        chopReceiver = playerInGame(chair);
    }
    table = g;
    gameData.lastThrower = chair;
    return 0;
}

// Called on the pass that leaves at most one seat able to act, so the last thrower is the one to
// be paid. It fills the money and chair fields of the notice that goes to the room.
void GameLogicTLMN::settleChop(CommandNotifyThrowCardTLMN& notice) {
    // A chopped player who has no cards left owes nothing, and the whole chain is dropped.
    if (validChair(choppedChair) && handCount(choppedChair) == 0) {
        chopStake = 0;
        choppedChair = -1;
        chopChain = false;
    } else if (!chopPayer || !chopReceiver || playerInGame(choppedChair) != chopPayer ||
               playerInGame(gameData.lastThrower) != chopReceiver) {
        // One of the two has left the game since: nothing is paid from or to his empty
        // seat, or by the one who sits there now.
        choppedChair = -1;
    } else {
        // The same amount is added to one player and taken from the other, so the chop itself
        // creates no money.
        const int64_t money = bet() * chopStake;
        const int receiver = gameData.lastThrower;
        const int payer = choppedChair;
        if (CUserInfo* u = userAt(receiver)) u->updateBuyInMoney(money);
        if (CUserInfo* u = userAt(payer)) u->updateBuyInMoney(-money);
        countPayout(money, 0);
        if (isBotChair(receiver)) rndAutoEmo(receiver, 3, 1 + static_cast<int>(next() & 1));
        if (isBotChair(payer)) rndAutoEmo(payer, 4, 1 + static_cast<int>(next() & 1));
        notice.money = money;
        notice.toChair = receiver;
        notice.fromChair = payer;
        // The caller requires a chair of at least 0, so this keeps a later pass in the same round
        // from paying the chop again.
        choppedChair = -1;
    }
}

}  // namespace SERVER
