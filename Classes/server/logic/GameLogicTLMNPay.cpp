// Tiến lên payments: what a losing hand costs, the rank payments of the
// variant paid by finishing rank, instant wins, the results, players who
// desert a running game, and the seats after a game.
#include <algorithm>

#include "CBaseServer.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "GameLogicTLMN.h"
#include "base/Log.h"

namespace SERVER {

namespace {

// The code relies on the card value 0 for this test, so a change in how cards are numbered has to
// reach this constant too.
constexpr int kThreeOfSpades = 0;
// In the counting variant these 26 bets replace the charge of one bet a card: at a bet of 100 an
// untouched hand costs 2600, against 400 in the rank variant, plus twos and bombs in both.
constexpr int kUnplayedCounting = 26;  // in bets, a loser who never played
constexpr int kUnplayedRank = 4;
constexpr int kQuitCounting = 4;  // in bets, a player who left before his first action
constexpr int kQuitRank = 2;

// Rank payments in bets, by rank (rows) and players dealt (columns 4, 3, 2).
const int kRankUnits[5][3] = {
    {2, 3, 1}, {1, -1, -1}, {-1, -2, 0}, {-2, 0, 0}, {0, 0, 0},
};

// The count is tested first, so an empty group never has its first card read.
bool isSingleThreeOfSpades(const _CardGroup& g) {
    return CardUtils::countOf(g) == 1 && g.cards[0] == kThreeOfSpades;
}

}  // namespace

// ---- Losing hands --------------------------------------------------------------------------

int64_t GameLogicTLMN::getNormalLoseMoney(int chair) {
    // Adds up the cost of a hand in three layers: twos, bombs, then either a fixed sum for a full
    // hand or, in the counting variant only, one bet for each remaining card. It moves no money;
    // the callers charge or credit the result. An invalid chair costs 0.
    if (!validChair(chair)) return 0;
    const _CardGroup& hand = gameData.hands[chair];
    const int n = CardUtils::countOf(hand);
    const int64_t b = bet();
    // Marks cards already charged as a two or as part of a bomb, so the last loop does not add a
    // plain bet for them. It does not keep a two that sits in a bomb from counting in both of
    // those charges.
    bool marked[CardUtils::kMaxCards] = {};
    int64_t money = 0;
    for (int i = 0; i < n; ++i) {
        if (TLMNRule::getCardKind(hand.cards[i]) != TLMNRule::kTwoKind) continue;
        // A two of shape 2 or 3 costs double: at a bet of 100 it adds 200 times twoPenaltyUnit,
        // one of shape 0 or 1 adds 100 times.
        money += twoPenaltyUnit * b * (TLMNRule::getCardShape(hand.cards[i]) >= 2 ? 2 : 1);
        marked[i] = true;
    }
    if (n > 3) {
        const TLMNRule::SAutoTLMNData groups = TLMNRule::getAutoGroups(hand, true, -1);
        for (const _CardGroup& g : groups.groups) {
            if (!isBomb(g)) continue;
            // Only the rank variant doubles a bomb, and only from TYPE_FOUR_KIND upwards, so the
            // order of the group type values matters here.
            money += bombPenaltyUnit * b * (isTLTT && g.groupType >= TLMNRule::TYPE_FOUR_KIND ? 2 : 1);
            for (int i = 0; i < CardUtils::countOf(g); ++i) {
                const int at = CardUtils::getCardIndex(hand, g.cards[i]);
                if (at >= 0) marked[at] = true;
            }
        }
    }
    // Must come before the charge per card, which would otherwise price this lone card at one bet
    // in the counting variant.
    if (isSingleThreeOfSpades(hand)) return money + specialUnit * b;
    if (n == TLMNRule::kMaxHandCards) return money + (isTLTT ? kUnplayedRank : kUnplayedCounting) * b;
    // In the rank variant a started hand without twos or bombs therefore costs nothing beyond the
    // rank itself. In the counting variant five cards with one two and no bomb cost the two plus
    // four bets.
    if (!isTLTT)
        for (int i = 0; i < n; ++i) money += marked[i] ? 0 : b;
    return money;
}

// ---- Rank variant --------------------------------------------------------------------------

void GameLogicTLMN::updateRankMoney(int chair, int rank) {
    // Pays one rank: units from the table, adjusted by the hand of the last player, taxed if
    // positive, then booked and announced. The result depends on who still counts as playing at
    // the time of the call, so callers must change player states in the right order around it.
    if (!validChair(chair)) return;
    const int column = playerCount == 4 ? 0 : playerCount == 3 ? 1 : playerCount == 2 ? 2 : -1;
    // The rank is used directly as a row, so kRankUnits needs a row for every rank up to
    // kTLMNRankNeverPlayed. A player count other than 2, 3 or 4 gives 0 units.
    const int units = column >= 0 && rank >= 0 && rank <= kTLMNRankNeverPlayed ? kRankUnits[rank][column] : 0;
    const bool lastByTable = rank >= 3 || (rank == 2 && playerCount == 3) || (rank == 1 && playerCount == 2);
    int64_t money = units * bet();
    if (rank == kTLMNRankNeverPlayed || countCurPlaying() == 1) {
        // The last one pays for his remaining hand to the player just above him. The one
        // seat still playing is the last, whatever the table says for his rank.
        if (lastByTable || plays(chair)) {
            // The counterpart of the credit below. With four dealt, a bet of 100 and a last hand
            // worth 300, rank 2 gets -100 + 300 = 200 before tax and rank 3 pays -200 - 300 =
            // -500.
            if (handCount(chair) > 0) money -= getNormalLoseMoney(chair);
        } else {
            const int other = getNextPlayingChair(chair);
            if (validChair(other) && handCount(other) > 0) money += getNormalLoseMoney(other);
        }
    } else if (rank == 0) {
        // The winner is credited here for untouched hands; onPlayerOut then charges those same
        // seats with kTLMNRankNeverPlayed.
        for (int c = 0; c < numSeats; ++c)
            if (c != chair && plays(c) && handCount(c) == TLMNRule::kMaxHandCards)
                money += getNormalLoseMoney(c);
    }
    // Each rank is paid as it is given, the winners before the losers; a game's ranks need not
    // add up (a deserter pays his quit money to the winner instead of a rank).
    countFigure(money > 0 ? &SWorldStat::rankPaid : &SWorldStat::rankCollected, money > 0 ? money : -money);
    // Losses are booked untaxed. The jackpot part of a win only gathers in jackpotShare here;
    // processGameResultTLTT passes it on to the room when the game ends.
    if (money > 0) {
        const STaxSplit split = splitTax(money, param.winTax, param.jackpotTax);
        jackpotShare += split.jackpot;
        countPayout(split.net, split.winTax);
        money = split.net;
    }
    rankMoney[chair] = money;
    if (money != 0)
        if (CUserInfo* u = userAt(chair)) u->updateBuyInMoney(money);
    CommandNotifyRankTLTT msg = CommandNotifyRankTLTT_init_zero;
    msg.cmdId = kCmdNotifyRankTLTT;
    msg.chair = chair;
    msg.rank = rank;
    msg.money = money;
    sendRoomMsg(&msg, CommandNotifyRankTLTT_fields, kRankSize);
}

// Gives the next rank to a player who has finished and settles whatever follows from it. Returns
// true while the game goes on, false once a result or a delayed result step has been set up.
bool GameLogicTLMN::onPlayerOut(int chair) {
    const int rank = nextRank++;
    ranks[chair] = rank;
    gameData.playerStates[chair] = kTLMNPlayerFinished;
    // Stays true when no other seat still playing has got rid of a card.
    bool othersUnplayed = true;
    for (int c = 0; c < numSeats; ++c)
        if (c != chair && plays(c) && handCount(c) < TLMNRule::kMaxHandCards) othersUnplayed = false;
    // Both cases end the whole game at once, so processU settles it and no rank payment is made
    // for this player.
    if (othersUnplayed || (rank == 0 && isSingleThreeOfSpades(gameData.lastGroup))) {
        processU(chair, gameData.hands[chair]);
        return false;
    }
    // Must run before the loop below takes the untouched hands out of play, because the rank 0
    // credit counts only seats that still play.
    updateRankMoney(chair, rank);
    int n = countCurPlaying();
    if (n >= 2 && rank == 0) {
        for (int c = 0; c < numSeats; ++c) {
            if (!plays(c) || handCount(c) != TLMNRule::kMaxHandCards) continue;
            // Out rather than finished, so this seat cannot be picked as the winner by
            // processGameResultTLTT.
            gameData.playerStates[c] = kTLMNPlayerOut;
            ranks[c] = kTLMNRankNeverPlayed;
            gameData.canTurn[c] = false;
            updateRankMoney(c, kTLMNRankNeverPlayed);
        }
        n = countCurPlaying();
    } else if (n == 1) {
        const int last = getNextPlayingChair(chair);
        // The last player must still count as playing here: were he marked finished first, the
        // count would be 0 and his remaining hand would not be charged.
        updateRankMoney(last, nextRank);
        // Ranked and paid: a departure in the last seconds must not charge him again.
        ranks[last] = nextRank++;
        gameData.playerStates[last] = kTLMNPlayerFinished;
    }
    if (n <= 1) {
        setDelayFunc(kStepRankResult, kRankResultSeconds);
        return false;
    }
    return true;
}

// ---- Results -------------------------------------------------------------------------------

CommandNotifyGameResultTLMN GameLogicTLMN::payWinner(int winner, const int64_t* changes, int64_t pot,
                                                     int64_t extraJackpot) {
    // Shared end of every paid result: taxes the pot, feeds and perhaps pays out the room's
    // jackpot, credits the winner and fills the message. Losers must already be charged, since the
    // table money sent is read here. The changes array holds their losses as negative amounts.
    const STaxSplit split = splitTax(pot, param.winTax, param.jackpotTax);
    const int64_t gain = split.net;
    // This game's share goes in before the jackpot can be used, so a jackpot paid now is drawn
    // after that share was added.
    room->addJackpot(split.jackpot + extraJackpot);
    countPayout(gain, split.winTax);
    const int64_t jackpot = room->canUseJackpot() ? room->useJackpot() : 0;
    if (CUserInfo* u = userAt(winner)) {
        u->updateBuyInMoney(gain + jackpot);
        if (u->isBot()) rndAutoEmo(winner, 0, 1 + static_cast<int>(next() & 1));
    }
    CommandNotifyGameResultTLMN result = CommandNotifyGameResultTLMN_init_zero;
    result.cmdId = kCmdNotifyGameResult;
    result.winner = winner;
    result.moneyChanges_count = result.tableMoney_count = static_cast<pb_size_t>(numSeats);
    for (int c = 0; c < numSeats; ++c) {
        // The winner's change is the pot after tax; his jackpot win is reported apart in
        // jackpotWin, though both are credited together.
        result.moneyChanges[c] = c == winner ? gain : changes[c];
        const CUserInfo* u = userAt(c);
        result.tableMoney[c] = u ? u->tableMoney : 0;
    }
    result.jackpotWin = jackpot;
    result.jackpotValue = room->getJackpotValue();
    result.jackpotCountdown = room->getJackpotCount();
    result.seconds = kResultSeconds;
    return result;
}

// The delayed step leaves the result on show for kResultSeconds, the same time the message gives
// the clients.
void GameLogicTLMN::finishResult(int winner) {
    lastWinner = winner;
    setWinChair(winner);
    setDelayFunc(kStepEndGame, kResultSeconds);
}

// Settles a game that ends at once with one winner: each seat still playing pays specialUnit bets,
// and in the rank variant its hand as well if the last group is the lone three of spades.
void GameLogicTLMN::processU(int chair, _CardGroup cards) {
    gameData.state = kStateNone;
    gameData.playerStates[chair] = kTLMNPlayerFinished;
    const int64_t b = bet();
    const bool threeOnTable = isSingleThreeOfSpades(gameData.lastGroup);
    int64_t changes[kMaxSeats] = {};
    int64_t pot = 0;
    for (int c = 0; c < numSeats; ++c) {
        if (c == chair) continue;
        // A seat that left was charged in departure, so its amount only joins the pot and is not
        // taken again.
        int64_t loss = quitMoney[c];
        if (plays(c)) {
            loss = specialUnit * b;
            if (isTLTT && threeOnTable) loss += getNormalLoseMoney(c);
            if (CUserInfo* u = userAt(c)) u->updateBuyInMoney(-loss);
        }
        if (isBotChair(c)) rndAutoEmo(c, 1, 1 + static_cast<int>(next() & 1));
        changes[c] = -loss;
        pot += loss;
    }
    const CommandNotifyGameResultTLMN result = payWinner(chair, changes, pot, 0);
    CommandNotifyUTLMN msg = CommandNotifyUTLMN_init_zero;
    msg.cmdId = kCmdNotifyU;
    msg.winner = result.winner;
    msg.moneyChanges_count = result.moneyChanges_count;
    msg.tableMoney_count = result.tableMoney_count;
    std::copy(result.moneyChanges, result.moneyChanges + kMaxSeats, msg.moneyChanges);
    std::copy(result.tableMoney, result.tableMoney + kMaxSeats, msg.tableMoney);
    msg.jackpotWin = result.jackpotWin;
    msg.jackpotValue = result.jackpotValue;
    msg.jackpotCountdown = result.jackpotCountdown;
    msg.seconds = result.seconds;
    msg.cards = cards;
    sendRoomMsg(&msg, CommandNotifyUTLMN_fields, kUSize);
    finishResult(chair);
}

// The chair matters only in the counting variant; the rank variant finds its winner from the
// ranks.
void GameLogicTLMN::processGameResult(int chair) {
    if (isTLTT) {
        processGameResultTLTT();
    } else {
        processGameResultTLDL(chair);
    }
}

void GameLogicTLMN::processGameResultTLDL(int winner) {
    // Read while the game state is still set, before it is cleared below.
    const int64_t held = getChipsHeld();
    gameData.state = kStateNone;
    if (!validChair(winner)) {
        // Nobody to pay: what the leavers paid goes with the game.
        countFigure(&SWorldStat::heldDropped, held);
        endGame();
        return;
    }
    const int64_t b = bet();
    // Winning with that card as the last throw adds specialUnit bets to each loser's hand cost.
    const bool winsOnThree = gameData.lastThrower == winner && isSingleThreeOfSpades(gameData.lastGroup);
    int64_t changes[kMaxSeats] = {};
    int64_t pot = 0;
    for (int c = 0; c < numSeats; ++c) {
        if (c == winner) continue;
        int64_t loss = quitMoney[c];  // a seat that left was charged when it left
        if (plays(c)) {
            if (isSingleThreeOfSpades(gameData.hands[c])) {
                // A loser left with just that card pays the special charge alone.
                loss = specialUnit * b;
            } else {
                loss = getNormalLoseMoney(c) + (winsOnThree ? specialUnit * b : 0);
            }
            if (loss != 0) {
                if (CUserInfo* u = userAt(c)) u->updateBuyInMoney(-loss);
                if (isBotChair(c)) rndAutoEmo(c, 1, 1 + static_cast<int>(next() & 1));
            }
        }
        changes[c] = -loss;
        pot += loss;
    }
    const CommandNotifyGameResultTLMN result = payWinner(winner, changes, pot, 0);
    sendRoomMsg(&result, CommandNotifyGameResultTLMN_fields, kGameResultSize);
    finishResult(winner);
}

// Ends a game paid by rank. The lowest rank among finished players still seated collects, so if
// the first finisher has left, the next one takes his place.
void GameLogicTLMN::processGameResultTLTT() {
    const int64_t held = getChipsHeld();
    gameData.state = kStateNone;
    int winner = -1;
    for (int c = 0; c < numSeats; ++c) {
        const CRoomUser* seat = room->getUserByChair(c);
        if (!seat || seat->status != kSeatPlaying || gameData.playerStates[c] != kTLMNPlayerFinished)
            continue;
        if (winner < 0 || ranks[c] < ranks[winner]) winner = c;
    }
    if (winner < 0) {
        // Nobody to pay: what the leavers paid and the jackpot shares go with the game.
        countFigure(&SWorldStat::heldDropped, held);
        endGame();
        return;
    }
    // The ranks were paid as they were given; the winner collects what the deserters paid.
    int64_t pot = 0;
    for (int c = 0; c < numSeats; ++c) pot += quitMoney[c];
    // All zero because each rank payment was already announced on its own; only the winner's entry
    // will show a change.
    const int64_t changes[kMaxSeats] = {};
    const CommandNotifyGameResultTLMN result = payWinner(winner, changes, pot, jackpotShare);
    sendRoomMsg(&result, CommandNotifyGameResultTLMN_fields, kGameResultSize);
    finishResult(winner);
}

// ---- Departures ----------------------------------------------------------------------------

void GameLogicTLMN::onUserLeftRoom(CUserInfo* user, int chair) {
    // Has to come first: it can end the game and set lastWinner, and the checks below must have
    // the last word on that.
    departure(user, chair);
    if (chair == lastWinner) lastWinner = -1;
    // The leaver's seat is still counted here.
    if (room->getNumUserPlaying() - 1 < 2) lastWinner = -1;
}

// Charged like a leaver, but lastWinner is kept.
void GameLogicTLMN::onUserDis(CUserInfo* user, int chair) {
    departure(user, chair);
}

void GameLogicTLMN::departure(CUserInfo* user, int chair) {
    forgetChopPlayer(user);
    const int roomState = room->getRoomState();
    if ((roomState != kRoomPlaying && roomState != kRoomClosing) || gameData.state == kStateNone ||
        !validChair(chair)) {
        return;
    }
    // A finished player has been settled, so he leaves without a charge and only loses his claim
    // to be the winner.
    if (gameData.playerStates[chair] == kTLMNPlayerFinished) {
        gameData.playerStates[chair] = kTLMNPlayerOut;
        return;
    }
    // Also stops a second charge when a seat already out is reported again.
    if (gameData.playerStates[chair] != kTLMNPlayerIn) return;
    gameData.playerStates[chair] = kTLMNPlayerOut;
    gameData.canTurn[chair] = false;
    // Before his first action a leaver pays a flat sum, at a bet of 100 that is 200 in the rank
    // variant or 400 in the counting one; afterwards he pays for the hand he holds. The amount is
    // kept for the winner's pot.
    quitMoney[chair] =
        hasActed[chair] ? getNormalLoseMoney(chair) : (isTLTT ? kQuitRank : kQuitCounting) * bet();
    if (user) user->updateBuyInMoney(-quitMoney[chair]);
    addRapeQuit();
    if (gameData.turnChair == chair) onDelayChangeTurn();
    const int remaining = countCurPlaying();
    if (remaining == 1) {
        const int seat = getNextPlayingChair(chair);
        // Marked finished before the rank is paid, unlike in onPlayerOut, so no hand cost is
        // added: with four dealt and rank 1 next, he gets just 1 bet before tax.
        gameData.playerStates[seat] = kTLMNPlayerFinished;
        ranks[seat] = nextRank;
        if (isTLTT) updateRankMoney(seat, nextRank);
        processGameResult(seat);
    } else if (remaining == 0) {
        const int t = gameData.turnChair;
        // An invalid turn chair may pass through: the counting variant then ends the game without
        // a winner, and the rank variant ignores the chair.
        if (validChair(t)) {
            gameData.playerStates[t] = kTLMNPlayerFinished;
            ranks[t] = nextRank;
        }
        processGameResult(t);
    }
}

// ---- After the game ------------------------------------------------------------------------

void GameLogicTLMN::onGameEnd() {
    int humans = 0;
    for (int c = 0; c < numSeats; ++c) {
        const CRoomUser* seat = room->getUserByChair(c);
        if (seat && seat->status == kSeatSeated && seat->user && !seat->user->isBot()) ++humans;
    }
    // Bots are admitted when no seat is playing or fewer than two humans are seated.
    room->setAllowBots(room->getNumUserPlaying() == 0 || humans < 2);
    standUpPoorPlayers();
    if (humans >= 2) {
        // With enough humans each bot gets 0, 1 or 2 as its rounds before quitting, which spreads
        // their exits.
        for (int c = 0; c < numSeats; ++c)
            if (CUserInfo* u = userAt(c); u && u->isBot())
                u->roundsBeforeQuit = static_cast<int32_t>(next() % 3);
    }
    gameData.state = kStateNone;
}

void GameLogicTLMN::standUpPoorPlayers() {
    for (int c = 0; c < numSeats; ++c) {
        const CRoomUser* seat = room->getUserByChair(c);
        CUserInfo* user = seat ? seat->user : nullptr;
        // Exactly the minimum buy-in is enough to stay seated.
        if (!user || seat->status != kSeatSeated || user->tableMoney >= room->getMinBuyIn()) continue;
        if (user->isBot()) {
            room->handleUserLeftRoom(user);  // releases the bot's record
            continue;
        }
        checkResetLuck(user);
        standUpPlayer(c);
    }
}

}  // namespace SERVER
