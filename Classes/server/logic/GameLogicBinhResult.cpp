// Mậu binh: evaluating arrangements, settling every pair of players, the
// sweep, taxes, the jackpot and the result message.
#include <algorithm>

#include "CBaseServer.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "CardUtils.h"
#include "CommandIds.h"
#include "PokerRule.h"
#include "base/Log.h"
#include "logic/GameLogicBinh.h"

namespace SERVER {

namespace {

// Kinds count up from 2, so 2 is 0, 5 is 3 and the ace is 12.
constexpr int kAce = 12;
// Row sizes in the order the cards are laid out. They add up to the 13 cards of a hand, and the
// short row comes last.
constexpr int kRowSizes[GameLogicBinh::kNumRows] = {5, 5, 3};

// Whether five cards are A, 5, 4, 3, 2 in any suits.
bool isWheel(const _CardGroup& row) {
    // With exactly five cards, finding all five kinds also rules out a pair: A, A, 2, 3, 4 has no
    // 5 and fails.
    if (CardUtils::countOf(row) != 5) return false;
    bool kinds[13] = {};
    for (int i = 0; i < 5; ++i) kinds[CardUtils::getCardKind(row.cards[i])] = true;
    return kinds[kAce] && kinds[0] && kinds[1] && kinds[2] && kinds[3];
}

bool sameSuit(const _CardGroup& row) {
    const int n = CardUtils::countOf(row);
    for (int i = 1; i < n; ++i)
        if (CardUtils::getCardShape(row.cards[i]) != CardUtils::getCardShape(row.cards[0])) return false;
    // An empty row has no suit in common, so it answers false.
    return n > 0;
}

// Appends every card of `from` that `to` does not hold yet.
void appendMissing(_CardGroup& to, const _CardGroup& from) {
    for (int i = 0; i < CardUtils::countOf(from); ++i)
        if (CardUtils::getCardIndex(to, from.cards[i]) < 0) CardUtils::addCard(to, from.cards[i]);
}

}  // namespace

// Cuts the hand into rows purely by position: cards 0-4, 5-9 and 10-12. A short hand leaves the
// later rows short or empty, so 7 cards give rows of 5, 2 and 0. The binhType is not touched;
// makeUserData decides it.
void GameLogicBinh::copyUserData(const _CardGroup& hand, sBinhUserData& data) {
    const int n = CardUtils::countOf(hand);
    int next = 0;
    for (int r = 0; r < kNumRows; ++r) {
        data.chi[r] = CardUtils::emptyGroup();
        for (int k = 0; k < kRowSizes[r] && next < n; ++k)
            CardUtils::addCard(data.chi[r], hand.cards[next++]);
    }
}

_CardGroup GameLogicBinh::findBestGroup(const _CardGroup& row) {
    _CardGroup sorted = row;
    // The search runs on a sorted copy, so the caller's row keeps its order until it takes the
    // returned group.
    CardUtils::syncCounts(sorted);
    PokerRule::sortGroup(&sorted);
    _CardGroup best = CardUtils::findBestGroup(sorted, PokerRule::gDef, PokerRule::TYPE_HIGH_CARD,
                                               PokerRule::TYPE_STRAIGHT_FLUSH, true);
    // Only a wheel that the search typed as a flush or a high card needs a new type; any other
    // result is returned as found.
    if (isWheel(best) &&
        (best.groupType == PokerRule::TYPE_FLUSH || best.groupType == PokerRule::TYPE_HIGH_CARD)) {
        // In Mậu binh A-2-3-4-5 is a straight, and the highest one.
        best.groupType = best.groupType == PokerRule::TYPE_FLUSH || sameSuit(best)
                             ? PokerRule::TYPE_STRAIGHT_FLUSH
                             : PokerRule::TYPE_STRAIGHT;
        best.has_groupType = true;
        CardUtils::sortGroup(&best, -1);  // 2, 3, 4, 5, A
        // Brings the last card to the front, which turns 2, 3, 4, 5, A into A, 2, 3, 4, 5.
        std::rotate(best.cards, best.cards + 4, best.cards + 5);
    }
    return best;
}

// Replaces each row by its typed best group, then checks that no row is beaten by a later one.
// Equal rows are still in order. The rows must already be filled, as copyUserData does.
void GameLogicBinh::makeUserData(sBinhUserData& data) {
    for (_CardGroup& row : data.chi) row = findBestGroup(row);
    const bool inOrder = PokerRule::compare2GroupBinh(&data.chi[0], &data.chi[1], true) >= 0 &&
                         PokerRule::compare2GroupBinh(&data.chi[0], &data.chi[2], true) >= 0 &&
                         PokerRule::compare2GroupBinh(&data.chi[1], &data.chi[2], true) >= 0;
    if (inOrder) {
        data.binhType = kBinhOrdinary;
        return;
    }
    data.binhType = kBinhFouled;
    // A fouled hand loses its row types but keeps its cards, so fillResult can still show them.
    for (_CardGroup& row : data.chi) row.groupType = PokerRule::TYPE_NONE;
}

// Tests the arrangement as it was sent and does not look for another split of the cards, so three
// straights placed across the wrong rows are refused.
bool GameLogicBinh::is3Straight(const _CardGroup& cards) {
    // The checks below read the third card of the last row, which exists only in a full hand.
    if (CardUtils::countOf(cards) < kHandSize) return false;
    sBinhUserData rows;
    copyUserData(cards, rows);
    for (int r = 0; r < 2; ++r) {
        const int type = findBestGroup(rows.chi[r]).groupType;
        if (type != PokerRule::TYPE_STRAIGHT && type != PokerRule::TYPE_STRAIGHT_FLUSH) return false;
    }
    _CardGroup last = rows.chi[2];
    // The test below needs the highest card first: Q, K, A becomes kinds 12, 11, 10, and A, 2, 3
    // becomes 12, 1, 0.
    CardUtils::sortGroup(&last, 1);
    const int k0 = CardUtils::getCardKind(last.cards[0]);
    const int k1 = CardUtils::getCardKind(last.cards[1]);
    const int k2 = CardUtils::getCardKind(last.cards[2]);
    // Ace, 3, 2 is a three-card straight too.
    return (k0 == k1 + 1 && k1 == k2 + 1) || (k0 == kAce && k1 == 1 && k2 == 0);
}

// Returns how many bets a row win is worth, from the winner's group type. The row matters for two
// types only: a full house earns 3 in the middle row but 1 in the first, and three of a kind earns
// 4 in the last row but 1 elsewhere.
int GameLogicBinh::getWinMoney(int type, int row) {
    if (row == 2 && type == PokerRule::TYPE_THREE_OF_A_KIND) return 4;
    if (row == 1 && type == PokerRule::TYPE_FULL_HOUSE) return 3;
    if (type == PokerRule::TYPE_FOUR_OF_A_KIND) return 5;
    if (type == PokerRule::TYPE_STRAIGHT_FLUSH || type == PokerRule::TYPE_ROYAL_FLUSH) return 7;
    return 1;
}

// Stores what a chair showed in userDatas, where compare reads it later. A proven special hand
// keeps all its cards in chi[0] instead of three rows. A claim is never taken on trust: one that
// fails its test falls through to the ordinary split.
void GameLogicBinh::checkSpecialClaim(int chair, const _CardGroup& cards, int claim) {
    sBinhUserData& data = userDatas[chair];
    resetUserData(chair);
    if (claim == kBinhThreeStraights && is3Straight(cards)) {
        data.binhType = kBinhThreeStraights;
        data.chi[0] = cards;
        return;
    }
    if (claim == kBinhThreeFlushes || claim == kBinhSixPairs || claim == kBinhDragon) {
        const int pattern = claim == kBinhThreeFlushes ? PokerRule::TYPE_THREE_FLUSHES
                            : claim == kBinhSixPairs   ? PokerRule::TYPE_SIX_PAIRS
                                                       : PokerRule::TYPE_DRAGON;
        // The pattern search gets a sorted copy because the order of the cards is the player's
        // arrangement, still needed below if the claim fails.
        _CardGroup sorted = cards;
        PokerRule::sortGroup(&sorted);
        _CardGroup found = CardUtils::emptyGroup();
        if (CardUtils::findGroupWithAttribute(PokerRule::bDef[pattern], sorted, found, true)) {
            data.binhType = claim;
            // Six pairs take twelve cards; the thirteenth follows them, so all 13 are shown.
            appendMissing(found, cards);
            data.chi[0] = found;
            return;
        }
    }
    // An ordinary claim, and a claim that does not hold (or names no hand), is settled as the
    // arrangement the cards were shown in.
    if (claim != kBinhOrdinary) eng::log("binh: chair %d claimed type %d; scored as arranged", chair, claim);
    copyUserData(cards, data);
    makeUserData(data);
}

// Settles chair i against chair j and writes i's side only, so the caller must also run it as (j,
// i). Returns 1 when i takes all three rows, else 0; a special hand on either side gives 0 as
// well, so nobody can sweep a table where one is shown.
int GameLogicBinh::compare(int i, int j) {
    sBinhUserData& a = userDatas[i];
    const sBinhUserData& b = userDatas[j];
    const int64_t bet = room->getBet();
    // Clears the amounts first, because the early returns below would otherwise leave the last
    // game's figures in place.
    for (int64_t& m : a.chiMoney[j]) m = 0;
    a.money[j] = 0;
    const int ta = a.binhType;
    const int tb = b.binhType;
    if (ta == kBinhNone || tb == kBinhNone) return 0;

    if (ta == kBinhDragon || tb == kBinhDragon || ta >= kBinhThreeStraights || tb >= kBinhThreeStraights) {
        const int64_t unit = ta == kBinhDragon || tb == kBinhDragon ? kDragonBets * bet : kSpecialBets * bet;
        // A dragon outranks the other special hands, and those outrank ordinary and fouled ones.
        // Equal ranks pay nothing, so six pairs against three flushes is a draw.
        const int rankA = ta == kBinhDragon ? 2 : ta >= kBinhThreeStraights ? 1 : 0;
        const int rankB = tb == kBinhDragon ? 2 : tb >= kBinhThreeStraights ? 1 : 0;
        const int64_t amount = rankA > rankB ? unit : rankA < rankB ? -unit : 0;
        a.chiMoney[j][0] = amount;
        a.money[j] = amount;
        return 0;
    }
    if (ta == kBinhFouled && tb == kBinhFouled) return 0;

    int won = 0;
    int lost = 0;
    for (int r = 0; r < kNumRows; ++r) {
        int result;
        // A fouled hand loses every row without a comparison, and pays for each by the other
        // player's group type.
        if (ta == kBinhFouled) {
            result = -1;
        } else if (tb == kBinhFouled) {
            result = 1;
        } else {
            // The comparison gets copies, so the stored rows stay as they are and b can remain
            // const.
            _CardGroup rowA = a.chi[r];
            _CardGroup rowB = b.chi[r];
            result = PokerRule::compare2GroupBinh(&rowA, &rowB, true);
        }
        int64_t amount = 0;
        if (result > 0) {
            // The winner's type sets the price, here and in the losing branch. A tied row pays
            // nothing and also prevents a clean win of all three.
            amount = bet * getWinMoney(a.chi[r].groupType, r);
            ++won;
        } else if (result < 0) {
            amount = -bet * getWinMoney(b.chi[r].groupType, r);
            ++lost;
        }
        a.chiMoney[j][r] = amount;
        a.money[j] += amount;
    }
    // Taking all three rows doubles the pair's total but not the row amounts in chiMoney. With a
    // bet of 100 and rows worth 1, 3 and 4 bets, the rows read 100, 300 and 400 while money
    // becomes 1600.
    if (won == kNumRows || lost == kNumRows) a.money[j] *= 2;
    return won == kNumRows ? 1 : 0;
}

// Ends the game in a fixed order: late hands are scored, pairs settled, totals taxed, money paid,
// and the message filled and sent. Each step reads what the one before it left in userDatas,
// changes or result.
void GameLogicBinh::processGameResult() {
    delay.clear();
    const int64_t held = getChipsHeld();
    binhData.state = kStateResult;
    for (int c = 0; c < kNumChairs; ++c) {
        CUserInfo* user = playerAt(c);
        if (shown[c] && user && !user->isBot()) resetIdle(c);
        if (binhData.seatStates[c] != kSeatArranging) continue;
        // Out of time: the hand is scored as dealt, and a human is stood up after the game.
        copyUserData(binhData.hands[c], userDatas[c]);
        makeUserData(userDatas[c]);
        if (user && !user->isBot()) {
            for (int k = 0; k < kTimeOutIdleMarks; ++k) addIdle(c);
        }
        // From here a late chair counts as shown and is settled like the others.
        binhData.seatStates[c] = kSeatShown;
    }

    int shownChairs[kNumChairs];
    int shownCount = 0;
    for (int c = 0; c < kNumChairs; ++c)
        if (binhData.seatStates[c] == kSeatShown) shownChairs[shownCount++] = c;

    // The sweep comes before the tax, so that the tax is worked out on the doubled amounts.
    const int sweeper = settleSweep(shownChairs, shownCount);
    int64_t changes[kNumChairs] = {};
    taxChanges(shownChairs, shownCount, held, changes);

    CommandNotifyGameResultBinh result = CommandNotifyGameResultBinh_init_zero;
    result.cmdId = kCmdNotifyGameResult;
    result.hands_count = kNumChairs;
    result.moneyChanges_count = kNumChairs;
    result.tableMoney_count = kNumChairs;
    result.binhTypes_count = kNumChairs;
    payChanges(shownChairs, shownCount, sweeper, changes, result);
    // Runs after the payment so that the jackpot sent is what remains, and before the delay below
    // because it sets timeLeft.
    fillResult(shownChairs, shownCount, result);
    sendRoomMsg(&result, CommandNotifyGameResultBinh_fields, CommandNotifyGameResultBinh_size);
    setDelayFunc(kStepEndGame, result.timeLeft);
}

int GameLogicBinh::settleSweep(const int* shownChairs, int shownCount) {
    int sweeper = -1;
    for (int x = 0; x < shownCount; ++x) {
        const int i = shownChairs[x];
        bool beatsAll = true;
        for (int y = 0; y < shownCount; ++y) {
            const int j = shownChairs[y];
            // The comparison must run for every ordered pair, even once beatsAll is false, because
            // it also fills the money table. Leaving the loop early would lose amounts.
            if (i != j && compare(i, j) != 1) beatsAll = false;
        }
        // A sweep needs someone to sweep: a chair left alone at the table wins nothing extra.
        if (beatsAll && shownCount >= 2) sweeper = i;
    }
    // With three or more hands a sweep doubles each pair again, on both sides so that they still
    // match. At a bet of 100, three plain rows give 300, then 600 in compare, then 1200 here.
    if (sweeper >= 0 && shownCount >= 3) {
        for (int y = 0; y < shownCount; ++y) {
            const int j = shownChairs[y];
            if (j == sweeper) continue;
            userDatas[sweeper].money[j] *= 2;
            userDatas[j].money[sweeper] *= 2;
        }
    }
    return sweeper;
}

void GameLogicBinh::taxChanges(const int* shownChairs, int shownCount, int64_t held, int64_t* changes) {
    int64_t jackpotShare = 0;
    int64_t paidToWinners = 0;
    int64_t winTaxTaken = 0;
    for (int x = 0; x < shownCount; ++x) {
        const int i = shownChairs[x];
        int64_t total = 0;
        for (int y = 0; y < shownCount; ++y)
            if (shownChairs[y] != i) total += userDatas[i].money[shownChairs[y]];
        // Every chair's penalty is shared equally among those who showed, in whole chips: 100
        // among three gives 33 each, and the 1 left over is counted below.
        for (int c = 0; c < kNumChairs; ++c) total += penalty[c] / shownCount;
        // Only a player who is ahead over the whole game pays tax; a loss is carried over
        // unchanged.
        if (total > 0) {
            const STaxSplit split = splitTax(total, param.winTax, param.jackpotTax);
            changes[i] = split.net;
            jackpotShare += split.jackpot;
            paidToWinners += split.net;
            winTaxTaken += split.winTax;
        } else {
            changes[i] = total;
        }
    }
    room->addJackpot(jackpotShare);
    countPayout(paidToWinners, winTaxTaken);
    // Without this test the remainder below would divide by zero.
    if (shownCount == 0) {
        countFigure(&SWorldStat::heldDropped, held);  // nobody showed to share the penalties
    } else {
        for (int c = 0; c < kNumChairs; ++c) countFigure(&SWorldStat::remainders, penalty[c] % shownCount);
    }
}

void GameLogicBinh::payChanges(const int* shownChairs, int shownCount, int sweeper, int64_t* changes,
                               CommandNotifyGameResultBinh& result) {
    // Zero is a real chair, so no winner has to be set explicitly.
    result.jackpotChair = -1;
    if (sweeper >= 0) {
        // A sweep always wins the jackpot, whatever the games left before it would pay.
        const int64_t paid = room->useJackpot();
        // Added after taxChanges has run, so the jackpot is paid without tax.
        changes[sweeper] += paid;
        result.jackpotWin = paid;
        result.jackpotChair = sweeper;
    }
    if (isChair(luckyChair) && changes[luckyChair] > 0) setWinChair(luckyChair);

    for (int x = 0; x < shownCount; ++x) {
        const int c = shownChairs[x];
        CUserInfo* user = playerAt(c);
        if (user) {
            user->updateBuyInMoney(changes[c]);
            result.tableMoney[c] = user->tableMoney;
        } else {
            eng::log("binh: chair %d showed but its seat is empty; nothing paid", c);
            // Nobody is there to pay or charge, so the amount goes to the statistics as a positive
            // figure, and the zero below keeps it out of the message.
            countFigure(changes[c] > 0 ? &SWorldStat::unpaidWins : &SWorldStat::uncoveredLoss,
                        changes[c] > 0 ? changes[c] : -changes[c]);
            changes[c] = 0;
        }
        result.moneyChanges[c] = changes[c];
    }
}

void GameLogicBinh::fillResult(const int* shownChairs, int shownCount, CommandNotifyGameResultBinh& result) {
    for (int c = 0; c < kNumChairs; ++c) {
        result.hands[c] = CardUtils::emptyGroup();
        result.binhTypes[c] = kBinhNone;
    }
    for (int x = 0; x < shownCount; ++x) {
        const int c = shownChairs[x];
        const sBinhUserData& data = userDatas[c];
        result.binhTypes[c] = data.binhType;
        // Special hands already hold all their cards in chi[0]; the others are joined again row by
        // row, so the order 5, 5, 3 survives.
        if (data.binhType >= kBinhThreeStraights) {
            result.hands[c] = data.chi[0];
        } else {
            for (const _CardGroup& row : data.chi)
                for (int k = 0; k < CardUtils::countOf(row); ++k)
                    CardUtils::addCard(result.hands[c], row.cards[k]);
        }
    }

    int playing = 0;
    for (int c = 0; c < room->getMaxUser(); ++c)
        if (room->getUserByChair(c)->status == kSeatPlaying) ++playing;
    // The first two players are covered by the base time and each further one adds its share: four
    // players get the base plus two shares.
    result.timeLeft = kEndSecondsBase + kEndSecondsPerSeat * std::max(playing - 2, 0);
    result.jackpot = room->getJackpotValue();
}

}  // namespace SERVER
