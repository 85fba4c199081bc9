/*
 * Runs a Binh round from the deal up to the moment its result is due, and tidies the seats after
 * it. onGameStart deals, starts the arranging delay and sends the table to the room. Shows from
 * human messages and from bot countdowns meet in handleUserShowCardsEx, while leaving a running
 * game goes through leaveGame. The seat states in binhData are shared by all these paths: they
 * decide who gets cards, who may show or pay for leaving, and when canEndGame lets the delay be
 * cut to 1. Cards are dealt from the end of deck, with deckCount marking how many are left.
 */
#include "logic/GameLogicBinh.h"

#include <algorithm>

#include "CRoom.h"
#include "CUserInfo.h"
#include "CardUtils.h"
#include "CommandIds.h"
#include "ResultCodes.h"
#include "ServerSeed.h"
#include "base/Log.h"

namespace SERVER {

GameLogicBinh::GameLogicBinh() : binhData(BinhData_init_zero), deck{}, deckCount(0) {
    for (int c = 0; c < kNumChairs; ++c) {
        shown[c] = false;
        penalty[c] = 0;
        botCountdown[c] = 0;
        resetUserData(c);
    }
}

GameLogicBinh::~GameLogicBinh() = default;

void GameLogicBinh::onInit() {
    // One generator drives the shuffles, the bots' hands, their countdowns and their quit counts,
    // so it is seeded before the first deal.
    generator.seed(ServerSeed::next("referee Binh"));
    delay.clear();
}

int GameLogicBinh::canUserJoinRoom(CUserInfo*, int) {
    return 1;
}
int GameLogicBinh::canUserLeftRoom(int) {
    return 1;
}
int GameLogicBinh::onUserReady(CUserInfo*, int) {
    return 1;
}
void GameLogicBinh::onUserJoinRoom(CUserInfo*, int) {}
void GameLogicBinh::onViewerLeftRoom(CUserInfo*) {}
void GameLogicBinh::onUserBuyIn(CUserInfo*, int, int64_t) {}
void GameLogicBinh::onDestroy() {}

int GameLogicBinh::onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) {
    // The handler's error code is not passed on. A refused show changes no state and sends no
    // notice.
    if (cmdId == kCmdNotifyShowCards) handleUserShowCards(user, bytes, length);
    return 0;
}

CUserInfo* GameLogicBinh::playerAt(int chair) const {
    const CRoomUser* seat = room ? room->getUserByChair(chair) : nullptr;
    return seat && seat->isOccupied() ? seat->user : nullptr;
}

void GameLogicBinh::resetUserData(int chair) {
    sBinhUserData& data = userDatas[chair];
    for (_CardGroup& row : data.chi) row = CardUtils::emptyGroup();
    // kBinhNone is -1 and a fouled hand is 0, so clearing the data with zeros alone would turn
    // "nothing shown" into "fouled".
    data.binhType = kBinhNone;
    for (auto& rows : data.chiMoney)
        for (int64_t& m : rows) m = 0;
    for (int64_t& m : data.money) m = 0;
}

void GameLogicBinh::setHand(int chair, const _CardGroup& hand) {
    if (!isChair(chair)) return;
    binhData.hands[chair] = hand;
    CardUtils::syncCounts(binhData.hands[chair]);
}

// ---- The deal ------------------------------------------------------------------------------

void GameLogicBinh::onGameStart() {
    if (room && room->getMaxUser() > kNumChairs) {
        eng::log("binh: room %d has %d chairs; only the first %d play", room->getRoomId(), room->getMaxUser(),
                 kNumChairs);
    }
    initNewGame();
    // The delay is set after initNewGame because that call clears it, and the start message goes
    // last because it copies the dealt binhData.
    setDelayFunc(kStepResult, kArrangeSeconds);
    sendStart(nullptr, kArrangeSeconds);
}

void GameLogicBinh::sendStart(CUserInfo* toUser, int seconds) {
    CommandNotifyStartBinh msg = CommandNotifyStartBinh_init_zero;
    msg.cmdId = kCmdNotifyStartGame;
    msg.binhData = binhData;
    msg.timeLeft = seconds;
    // A null toUser means the whole room, as at the start of a game; otherwise only the one viewer
    // who joined midway gets the table.
    if (toUser) {
        sendMsgTo(toUser->uid, &msg, CommandNotifyStartBinh_fields, CommandNotifyStartBinh_size);
    } else {
        sendRoomMsg(&msg, CommandNotifyStartBinh_fields, CommandNotifyStartBinh_size);
    }
}

void GameLogicBinh::makeCardsRandom(int n) {
    // An empty deck returns here, since the draw below takes a remainder by deckCount.
    if (deckCount <= 0) return;
    for (int i = 0; i < n; ++i) {
        const int at = static_cast<int>(generator() % static_cast<uint32_t>(deckCount));
        const int32_t card = deck[at];
        // The cards behind the drawn one move down a place and it goes last: with 5, 9, 2, 7 and
        // at = 1 the deck becomes 5, 2, 7, 9. No card is lost or doubled, whatever n is.
        std::copy(deck + at + 1, deck + deckCount, deck + at);
        deck[deckCount - 1] = card;
    }
}

// Each card dealt shortens the deck, so it cannot be dealt again. A hand that already has 13 cards
// is left as it is, and a deck that runs out leaves the hand short.
void GameLogicBinh::fillHand(int chair) {
    _CardGroup& hand = binhData.hands[chair];
    while (CardUtils::countOf(hand) < kHandSize && deckCount > 0) CardUtils::addCard(hand, deck[--deckCount]);
}

void GameLogicBinh::initFakeCards() {
    // The lucky player's cards come from a deck without its lowest kinds.
    const int lowestKind = std::max<int>(1, static_cast<int>(generator() % 3));
    // Draws of 0 and 1 both give a lowest kind of 1, so two times in three only kind 0 is left out
    // and 48 cards remain. A draw of 2 also removes kind 1 and leaves 44.
    deckCount = 0;
    for (int id = 0; id < kDeckSize; ++id)
        if (CardUtils::getCardKind(id) >= lowestKind) deck[deckCount++] = id;
}

// Each try draws new row types and replaces the previous short hand; after the last try the hand
// is returned even if it is short. The deck is only read here, so initNewGame has to take the
// cards out of it.
_CardGroup GameLogicBinh::makeBotHand(bool easy) {
    _CardGroup hand = CardUtils::emptyGroup();
    for (int attempt = 0; attempt < kBotHandTries && CardUtils::countOf(hand) < kHandSize; ++attempt)
        hand = easy ? dealCardForAIEasy(deck, deckCount) : dealCardForAIHard(deck, deckCount);
    return hand;
}

void GameLogicBinh::initNewGame() {
    delay.clear();
    binhData = BinhData_init_zero;
    binhData.state = kStateArranging;
    binhData.hands_count = kNumChairs;
    binhData.seatStates_count = kNumChairs;
    deckCount = kDeckSize;
    for (int id = 0; id < kDeckSize; ++id) deck[id] = id;

    bool anyBot = false;
    bool anyHuman = false;
    for (int c = 0; c < kNumChairs; ++c) {
        binhData.hands[c] = CardUtils::emptyGroup();
        shown[c] = false;
        penalty[c] = 0;
        botCountdown[c] = 0;
        resetUserData(c);
        const CRoomUser* seat = room ? room->getUserByChair(c) : nullptr;
        // Only a seat that is playing and has a user gets cards. The others become kSeatOut, which
        // the show, leave and end checks all pass over.
        const bool playing = seat && seat->status == kSeatPlaying && seat->user;
        binhData.seatStates[c] = playing ? kSeatArranging : kSeatOut;
        if (!playing) continue;
        if (seat->user->isBot()) {
            anyBot = true;
            // The longest countdown, 20 + 39 = 59, is still below the arranging time of 70. Humans
            // keep 0, which onUpdate reads as no countdown.
            botCountdown[c] = kBotShowMin + static_cast<int32_t>(generator() % kBotShowRange);
        } else {
            anyHuman = true;
        }
    }
    luckyChair = getLuckyChair();
    // A lucky chair that is not playing this round is dropped, so from here on any value of 0 or
    // more can be used as an index of a seat with cards.
    if (!isChair(luckyChair) || binhData.seatStates[luckyChair] != kSeatArranging) luckyChair = -1;

    if (!anyBot) {
        if (luckyChair >= 0) {
            initFakeCards();
            makeCardsRandom(30);
            fillHand(luckyChair);
            // The deck is rebuilt from all 52 cards minus the lucky hand, which brings back the
            // low kinds left out before. That leaves 39 cards, exactly 13 for each of the other
            // three chairs.
            deckCount = 0;
            for (int id = 0; id < kDeckSize; ++id)
                if (CardUtils::getCardIndex(binhData.hands[luckyChair], id) < 0) deck[deckCount++] = id;
            makeCardsRandom(30);
        } else {
            makeCardsRandom(kDeckSize);
        }
        for (int round = 0; round < kHandSize; ++round) {
            for (int c = 0; c < kNumChairs; ++c) {
                // The lucky chair already holds its 13 cards. When luckyChair is -1 the test
                // matches no chair and everyone is dealt in turn.
                if (binhData.seatStates[c] != kSeatArranging || c == luckyChair || deckCount <= 0) continue;
                CardUtils::addCard(binhData.hands[c], deck[--deckCount]);
            }
        }
        return;
    }

    // With a human at the table, luckyChair survives only if its player has at most 59 points: 59
    // still gives the bots easy hands, 60 does not. The test for a negative chair comes first so
    // that playerAt is asked only about a real one.
    if (anyHuman && (luckyChair < 0 || playerAt(luckyChair)->luckyPt > kLuckyEasyMaxPoints)) luckyChair = -1;
    for (int c = 0; c < kNumChairs; ++c) {
        if (binhData.seatStates[c] != kSeatArranging || !playerAt(c)->isBot()) continue;
        const _CardGroup hand = makeBotHand(luckyChair >= 0);
        binhData.hands[c] = hand;
        // A bot's cards leave the deck before the next bot's hand is built; otherwise two chairs
        // could hold the same card.
        for (int i = 0; i < CardUtils::countOf(hand); ++i) {
            int32_t* end = deck + deckCount;
            int32_t* at = std::find(deck, end, hand.cards[i]);
            if (at == end) continue;
            std::copy(at + 1, end, at);
            --deckCount;
        }
    }
    // Up to here the deck is still in id order. Without this shuffle the first chair to be filled
    // would get the highest ids left.
    makeCardsRandom(100);
    // Humans take 13 cards from the end of the deck. A bot whose prebuilt hand could not be
    // completed is dealt its missing cards the same way, so every player holds 13 cards.
    for (int c = 0; c < kNumChairs; ++c) {
        if (binhData.seatStates[c] != kSeatArranging) continue;
        if (CardUtils::countOf(binhData.hands[c]) < kHandSize && playerAt(c)->isBot()) {
            eng::log("binh: the prebuilt hand of chair %d has %d cards; dealing the rest", c,
                     CardUtils::countOf(binhData.hands[c]));
        }
        fillHand(c);
    }
}

// ---- Timing --------------------------------------------------------------------------------

void GameLogicBinh::onDelayCall(int step) {
    switch (step) {
        case kStepResult:
            processGameResult();
            break;
        case kStepEndGame:
            endGame();
            break;
        case kStepStartGame:
            startGame();
            break;
        default:
            break;
    }
}

void GameLogicBinh::onUpdate(float) {
    if (!delay.pending()) return;
    // The step runs before the bots. If it takes the game out of kStateArranging, a bot whose
    // countdown ends in this same update is refused by handleUserShowCardsEx.
    runDelayedStep();
    // Bots show while the arranging time runs.
    for (int c = 0; c < kNumChairs; ++c) {
        if (binhData.seatStates[c] != kSeatArranging || botCountdown[c] <= 0) continue;
        // The countdown falls by one per update and fires once, on reaching 0: a bot that starts
        // at 20 shows on the 20th update.
        if (--botCountdown[c] == 0) makeAutoBinhGroup(c);
    }
}

bool GameLogicBinh::canEndGame() const {
    if (binhData.state != kStateArranging) return false;
    int arranging = 0;
    int showing = 0;
    for (int c = 0; c < kNumChairs; ++c) {
        if (binhData.seatStates[c] == kSeatArranging) ++arranging;
        if (binhData.seatStates[c] == kSeatShown) ++showing;
    }
    // The round is over when nobody is arranging, or when one chair still arranges and no other
    // has shown because the rest left. One arranging and one shown gives false, since those two
    // still have a hand to settle.
    return arranging == 0 || (arranging == 1 && showing == 0);
}

// ---- Showing -------------------------------------------------------------------------------

void GameLogicBinh::makeAutoBinhGroup(int chair) {
    CUserInfo* user = playerAt(chair);
    if (!user) return;
    CommandNotifyShowCardsBinh msg = CommandNotifyShowCardsBinh_init_zero;
    msg.cmdId = kCmdNotifyShowCards;
    msg.cards = binhData.hands[chair];
    msg.binhType = kBinhOrdinary;
    msg.chair = chair;
    handleUserShowCardsEx(user, msg);
}

int GameLogicBinh::handleUserShowCards(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandNotifyShowCardsBinh msg = CommandNotifyShowCardsBinh_init_zero;
    if (!decodePBCmd(bytes, length, CommandNotifyShowCardsBinh_fields, &msg)) return kErrBadCommand;
    return handleUserShowCardsEx(user, msg);
}

int GameLogicBinh::handleUserShowCardsEx(CUserInfo* user, const CommandNotifyShowCardsBinh& message) {
    if (binhData.state != kStateArranging) return kErrWrongState;
    // The chair is taken from the user's own record and must seat that very user; message.chair is
    // not read.
    const int chair = user ? user->chair : -1;
    if (!isChair(chair) || playerAt(chair) != user) return kErrIllegalMove;
    int32_t& seatState = binhData.seatStates[chair];
    // A chair that has already shown may show again, so a player can replace an arrangement
    // without first taking it back.
    if (seatState != kSeatArranging && seatState != kSeatShown) return kErrIllegalMove;

    // The notice is built anew with an empty card group, so the room learns which chair showed and
    // with what claim, but not how the cards are arranged.
    CommandNotifyShowCardsBinh notice = CommandNotifyShowCardsBinh_init_zero;
    notice.cmdId = kCmdNotifyShowCards;
    notice.cards = CardUtils::emptyGroup();
    notice.chair = chair;

    if (message.binhType == kBinhNone) {
        if (seatState != kSeatShown) return kErrIllegalMove;
        // Taking an arrangement back: the chair arranges again and is scored only when it shows.
        seatState = kSeatArranging;
        shown[chair] = false;
        resetUserData(chair);
        notice.binhType = kBinhNone;
        sendRoomMsg(&notice, CommandNotifyShowCardsBinh_fields, CommandNotifyShowCardsBinh_size);
        return 0;
    }

    // The cards must be exactly the dealt hand.
    const _CardGroup& hand = binhData.hands[chair];
    const int n = CardUtils::countOf(message.cards);
    // The loop below reads n entries of the message, so its array must hold at least that many.
    if (n != CardUtils::countOf(hand) || static_cast<int>(message.cards.cards_count) < n)
        return kErrIllegalMove;
    // Equal counts, cards all from the hand and no repeats together prove the same set. Without
    // seen, a hand of 3, 7, 9 would accept 3, 3, 9. The validity test has to come first because id
    // indexes this array.
    bool seen[kDeckSize] = {};
    for (int i = 0; i < n; ++i) {
        const int id = message.cards.cards[i];
        if (!CardUtils::isValidCard(id) || seen[id] || CardUtils::getCardIndex(hand, id) < 0)
            return kErrIllegalMove;
        seen[id] = true;
    }
    // The order of the cards is kept, as it defines the rows, but the flags sent along with them
    // are cleared.
    _CardGroup cards = message.cards;
    for (int i = 0; i < n; ++i) cards.cardFlags[i] = 0;
    cards.isShown = 0;
    CardUtils::syncCounts(cards);

    // canEndGame counts seat states, not the shown flags, so the state must change before it is
    // asked.
    seatState = kSeatShown;
    checkSpecialClaim(chair, cards, message.binhType);
    notice.binhType = message.binhType;
    sendRoomMsg(&notice, CommandNotifyShowCardsBinh_fields, CommandNotifyShowCardsBinh_size);
    shown[chair] = true;
    if (canEndGame()) setDelayFunc(kStepResult, 1);
    return 0;
}

// ---- Leaving -------------------------------------------------------------------------------

void GameLogicBinh::leaveGame(CUserInfo* user, int chair) {
    // Both leaving the room and disconnecting end up here. The first call sets kSeatLeft, so a
    // second one for the same chair stops at the seat check and the penalty is taken once.
    if (!user || !room || room->getRoomState() != kRoomPlaying || binhData.state == kStateResult) return;
    if (!isChair(chair)) return;
    int32_t& seatState = binhData.seatStates[chair];
    if (seatState != kSeatArranging && seatState != kSeatShown) return;
    seatState = kSeatLeft;
    // Leaving while the others arrange costs six bets, shared among those who show.
    penalty[chair] = kLeavePenaltyBets * room->getBet();
    // With a bet of 100 this takes 600 chips. The same amount stays in penalty, where getChipsHeld
    // counts it until the result.
    user->updateBuyInMoney(-penalty[chair]);
    addRapeQuit();
    if (canEndGame()) setDelayFunc(kStepResult, 1);
}

int64_t GameLogicBinh::getChipsHeld() const {
    // In the result state the penalties no longer count as held, although the array itself is
    // cleared only at the next deal.
    if (binhData.state == kStateResult) return 0;
    int64_t held = 0;
    for (int64_t p : penalty) held += p;
    return held;
}

void GameLogicBinh::onUserLeftRoom(CUserInfo* user, int chair) {
    leaveGame(user, chair);
}
void GameLogicBinh::onUserDis(CUserInfo* user, int chair) {
    leaveGame(user, chair);
}

bool GameLogicBinh::canUserStandUp(int chair) {
    if (!isChair(chair) || !room || room->getRoomState() != kRoomPlaying || binhData.state != kStateArranging)
        return true;
    const int32_t seatState = binhData.seatStates[chair];
    return seatState != kSeatArranging && seatState != kSeatShown;
}

void GameLogicBinh::onUserStandUp(CUserInfo*, int chair) {
    // canUserStandUp keeps a playing chair seated; should one still get here, the seat and its
    // chips are gone before we hear of it: the chair leaves the game without paying or receiving
    // anything.
    if (!isChair(chair) || binhData.state != kStateArranging) return;
    int32_t& seatState = binhData.seatStates[chair];
    if (seatState != kSeatArranging && seatState != kSeatShown) return;
    seatState = kSeatLeft;
    if (canEndGame()) setDelayFunc(kStepResult, 1);
}

void GameLogicBinh::onViewerJoinRoom(CUserInfo* user) {
    if (!user || !room || room->getRoomState() != kRoomPlaying || binhData.state == kStateResult) return;
    // A viewer gets the delay's current seconds instead of the full 70, so the clock agrees with
    // that of the players.
    sendStart(user, delay.seconds);
}

// ---- End of the game -----------------------------------------------------------------------

void GameLogicBinh::onGameEnd() {
    if (!room) return;
    int humans = 0;
    for (int c = 0; c < room->getMaxUser(); ++c) {
        const CRoomUser* seat = room->getUserByChair(c);
        if (seat->status == kSeatSeated && seat->user && !seat->user->isBot()) ++humans;
    }
    // Humans are counted before anyone is removed below, so one who is about to be stood up for
    // lack of chips still counts here.
    room->setAllowBots(humans < 2);
    for (int c = 0; c < room->getMaxUser(); ++c) {
        const CRoomUser* seat = room->getUserByChair(c);
        CUserInfo* user = seat->user;
        if (seat->status != kSeatSeated || !user) continue;
        if (user->tableMoney < room->getMinBuyIn()) {
            if (user->isBot()) {
                room->handleUserLeftRoom(user);
            } else {
                checkResetLuck(user);
                standUpPlayer(c);
            }
        } else if (humans > 1 && user->isBot()) {
            // With two or more humans seated, each bot that can still pay draws a new count of 0
            // to 2 after every game.
            user->roundsBeforeQuit = static_cast<int32_t>(generator() % 3);
        }
    }
}

}  // namespace SERVER
