/*
 * Keeps the client's copy of a Mau binh table and recomputes the showdown from the server's
 * result. onServerMsg routes each message to its handler; a result is cut into three chi per
 * chair, classified by makeUserData and settled pair by pair by compare, which fills the money
 * tables in userDatas. The scene then gets the server's own figures through endGame, while the
 * recomputed ones stay readable through getUserDatas. userDatas must therefore be complete before
 * endGame is called. getBinhType and is3Straight classify a hand on their own, without touching
 * this state.
 */
#include "ClientBinh.h"

#include <algorithm>
#include <cstring>

#include "CRoomUser.h"
#include "CardUtils.h"
#include "ClientGameScenes.h"
#include "ClientLogicUtil.h"
#include "ClientRoom.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "PlayerStates.h"
#include "PokerRule.h"
#include "ResultCodes.h"

namespace CLIENT {

namespace {

constexpr const char* kGame = "mau binh";
// Card kinds run from 0 for a two up to 12 for an ace, so a five is kind 3.
constexpr int kAce = 12;

BinhSceneApi* binhScene() {
    return currentScene<BinhSceneApi>();
}

// Guards every index that comes from outside into the four-seat arrays.
bool isChair(int chair) {
    return chair >= 0 && chair < GameLogicBinh::kSeats;
}

// Stops at the end of a short hand: asking for 3 cards from position 10 of a 12-card hand returns
// 2.
_CardGroup slice(const _CardGroup& hand, int from, int count) {
    _CardGroup out = CardUtils::emptyGroup();
    for (int i = from; i < from + count && i < CardUtils::countOf(hand); ++i)
        CardUtils::addCard(out, hand.cards[i]);
    return out;
}

// Points into d itself, so changes made through the result stay in the seat's record.
_CardGroup* chiOf(sBinhUserData& d, int i) {
    return i == 0 ? &d.chi1 : i == 1 ? &d.chi2 : &d.chi3;
}

}  // namespace

int GameLogicBinh::onServerMsg(int cmd, const unsigned char* data, unsigned len) {
    // A result or game notice that comes while no game runs ends here with -1, before it can alter
    // the seat states.
    if (!fitsGame(room, cmd, kGame)) return -1;
    switch (cmd) {
        case kCmdNotifyShowCards:
            return handleNotifyShowCards(data, len);
        case kCmdNotifyGameResult:
            return handleNotifyGameResult(data, len);
        default:
            return 0;
    }
}

void GameLogicBinh::onGameStart(const unsigned char* data, unsigned len) {
    CommandNotifyStartBinh start = CommandNotifyStartBinh_init_zero;
    if (!decodeMsg(data, len, CommandNotifyStartBinh_fields, start, kGame)) return;
    markGameStarted();
    // Replaces the whole copy, so nothing of the previous game's seat states remains.
    gameData = start.binhData;
    if (VantoSceneApi* table = currentTable()) table->startGame(start.timeLeft);
}

int GameLogicBinh::handleNotifyShowCards(const unsigned char* data, unsigned len) {
    CommandNotifyShowCardsBinh msg = CommandNotifyShowCardsBinh_init_zero;
    if (!decodeMsg(data, len, CommandNotifyShowCardsBinh_fields, msg, kGame)) return kErrBadCommand;
    if (!isChair(msg.chair)) {
        eng::log("mau binh logic: an arrangement of chair %d, outside the table, was dropped", msg.chair);
        return kErrBadChair;
    }
    // Type -1 means that the player took the arrangement back and is sorting cards again; any
    // other type counts as shown.
    gameData.seatStates[msg.chair] = msg.binhType == -1 ? kBinhSeatArranging : kBinhSeatShown;
    // The count has to cover the chair, or readers of the repeated field would miss the state just
    // written.
    if (gameData.seatStates_count <= static_cast<pb_size_t>(msg.chair))
        gameData.seatStates_count = msg.chair + 1;
    // The player's own chair is recorded but not announced to the scene.
    if (!room || msg.chair != room->myChair)
        if (BinhSceneApi* scene = binhScene()) scene->binhReady(msg.chair, msg.binhType != -1);
    return 0;
}

int GameLogicBinh::handleNotifyGameResult(const unsigned char* data, unsigned len) {
    CommandNotifyGameResultBinh msg = CommandNotifyGameResultBinh_init_zero;
    if (!decodeMsg(data, len, CommandNotifyGameResultBinh_fields, msg, kGame)) return kErrBadCommand;
    // compare writes only the pairs that take part, so amounts of the last game would survive for
    // the other chairs without this.
    std::memset(userDatas, 0, sizeof(userDatas));
    // Only the chairs the server settled take part: a chair it did not score (type outside
    // 0..5) neither pays nor receives, whatever its seat state.
    bool inSettlement[kSeats] = {};
    for (int c = 0; c < kSeats; ++c) {
        sBinhUserData& d = userDatas[c];
        d.chi1 = d.chi2 = d.chi3 = CardUtils::emptyGroup();
        // The repeated fields may hold fewer than four entries; a missing type becomes -1 and
        // takes the chair out of the settlement.
        const int t = c < static_cast<int>(msg.binhTypes_count) ? msg.binhTypes[c] : -1;
        const _CardGroup hand =
            c < static_cast<int>(msg.hands_count) ? msg.hands[c] : CardUtils::emptyGroup();
        if (t < 0 || t > 5) {
            // A chair outside the settlement has the same type 0 as a fouled hand; only
            // inSettlement tells the two apart.
            d.binhType = 0;
            continue;
        }
        d.binhType = t;
        gameData.seatStates[c] = kBinhSeatShown;
        if (gameData.seatStates_count <= static_cast<pb_size_t>(c)) gameData.seatStates_count = c + 1;
        inSettlement[c] = true;
        // A special hand is not split: all its cards stay in chi1. Type 0 leaves the three chi
        // empty, which is enough because compare never looks at the cards of a fouled hand.
        if (t >= 2) {
            d.chi1 = hand;
            CardUtils::syncCounts(d.chi1);
        } else if (t == 1) {
            d.chi1 = slice(hand, 0, 5);
            d.chi2 = slice(hand, 5, 5);
            d.chi3 = slice(hand, 10, 3);
            // Classifies the chi again and may turn the server's type 1 into 0 if they are out of
            // order.
            makeUserData(d);
        }
    }
    // Finds the player who wins all three chi against every other participant. At most one can
    // exist, since beating everyone means that all the others lost to him.
    int sweeper = -1;
    int participants = 0;
    for (int k = 0; k < kSeats; ++k) {
        if (!inSettlement[k]) continue;
        ++participants;
        bool all = true;
        bool any = false;
        for (int m = 0; m < kSeats; ++m) {
            if (m == k || !inSettlement[m]) continue;
            any = true;
            // Called for every ordered pair, even once all is false, because each call also fills
            // row k of the money tables.
            if (compare(k, m) != 1) all = false;
        }
        if (any && all) sweeper = k;
    }
    // A sweep doubles again what compare has already doubled, but only with three or more
    // participants. With a bet of 100 and three plain chi, a loser's 300 becomes 600 in compare
    // and 1200 here. The sweeper's whole row is doubled, and in each loser's row just the entry
    // against him.
    if (sweeper >= 0 && participants >= 3) {
        for (int m = 0; m < kSeats; ++m) {
            if (!inSettlement[m]) continue;
            if (m == sweeper) {
                for (int64_t& total : userDatas[m].totalMoney) total *= 2;
            } else {
                userDatas[m].totalMoney[sweeper] *= 2;
            }
        }
    }
    const int seats = room ? std::min(room->getMaxUser(), kSeats) : 0;
    // The result carries 0 for a chair that took no part: a player who sat down during the game
    // keeps the table money he brought.
    for (int c = 0; c < seats && c < static_cast<int>(msg.tableMoney_count); ++c) {
        const CRoomUser* seat = room->getUserByChair(c);
        if (seat && seat->getUserStatus() == kSeatWaitingNextGame) continue;
        setTableMoney(room, c, msg.tableMoney[c]);
    }
    int jackpotChair = -1;
    // During endGame the room's jackpot shows the amount won; the current jackpot replaces it
    // after the scene call. Without a win the chair stays -1.
    if (msg.jackpotWin > 0) {
        if (room) room->jackpotMoney = msg.jackpotWin;
        jackpotChair = msg.jackpotChair;
    }
    eng::log("### logic end game.");
    if (BinhSceneApi* scene = binhScene()) {
        _CardGroup hands[kSeats];
        int types[kSeats];
        int64_t tables[kSeats] = {};
        int64_t changes[kSeats] = {};
        // Full four-seat arrays are built from the message, with empty hands, type -1 and zero
        // money where it has no entry, so the scene can index any chair.
        for (int c = 0; c < kSeats; ++c) {
            hands[c] = c < static_cast<int>(msg.hands_count) ? msg.hands[c] : CardUtils::emptyGroup();
            types[c] = c < static_cast<int>(msg.binhTypes_count) ? msg.binhTypes[c] : -1;
            if (c < static_cast<int>(msg.tableMoney_count)) tables[c] = msg.tableMoney[c];
            if (c < static_cast<int>(msg.moneyChanges_count)) changes[c] = msg.moneyChanges[c];
        }
        scene->endGame(tables, changes, hands, static_cast<float>(msg.timeLeft), types, jackpotChair);
    }
    if (room) room->jackpotMoney = msg.jackpot;
    return 0;
}

// Expects the three chi already cut. Each is replaced by its best reading, and the hand is fouled
// if a front chi is weaker than a later one; equal strength is allowed.
void GameLogicBinh::makeUserData(sBinhUserData& d) {
    d.binhType = 0;
    d.chi1 = findBestGroup(d.chi1);
    d.chi2 = findBestGroup(d.chi2);
    d.chi3 = findBestGroup(d.chi3);
    const bool fouled = PokerRule::compare2GroupBinh(&d.chi1, &d.chi2, true) < 0 ||
                        PokerRule::compare2GroupBinh(&d.chi1, &d.chi3, true) < 0 ||
                        PokerRule::compare2GroupBinh(&d.chi2, &d.chi3, true) < 0;
    if (fouled) {
        // Group type -1 on all three chi marks the foul for whoever reads the groups later.
        for (int i = 0; i < 3; ++i) {
            chiOf(d, i)->groupType = -1;
            chiOf(d, i)->has_groupType = true;
        }
        return;
    }
    d.binhType = 1;
}

// Works on its own copy. The cards are sorted high to low first, which the test for ace to five
// relies on.
_CardGroup GameLogicBinh::findBestGroup(_CardGroup chi) {
    CardUtils::syncCounts(chi);
    CardUtils::sortGroup(&chi, 1);
    _CardGroup best = CardUtils::findBestGroup(chi, PokerRule::gDef, PokerRule::TYPE_HIGH_CARD,
                                               PokerRule::TYPE_STRAIGHT_FLUSH, true);
    if (CardUtils::countOf(chi) != 5) return best;
    const int k0 = CardUtils::getCardKind(chi.cards[0]);
    bool wheel = k0 == kAce;
    // After the ace the kinds must be 3, 2, 1, 0, that is five, four, three, two: 4 - i for i from
    // 1 to 4.
    for (int i = 1; i < 5 && wheel; ++i) wheel = CardUtils::getCardKind(chi.cards[i]) == 4 - i;
    // Only a plain flush or high card is upgraded, to a straight flush or a straight; any other
    // reading is returned unchanged.
    if (!wheel || (best.groupType != PokerRule::TYPE_FLUSH && best.groupType != PokerRule::TYPE_HIGH_CARD))
        return best;
    // A, 5, 4, 3, 2 is a straight here, ordered A, 2, 3, 4, 5.
    best.groupType =
        best.groupType == PokerRule::TYPE_FLUSH ? PokerRule::TYPE_STRAIGHT_FLUSH : PokerRule::TYPE_STRAIGHT;
    best.has_groupType = true;
    std::reverse(best.cards + 1, best.cards + 5);
    return best;
}

// What the winner of one chi gets, by the winning group. With a bet of 100, three of a kind in the
// last chi pays 400 and a full house in the middle one 300; four of a kind pays 500 and a straight
// flush 700 in any chi, everything else 100.
int64_t GameLogicBinh::getWinMoney(int type, int chiIndex) {
    const int64_t bet = room ? room->minBet : 0;
    if (chiIndex == 2 && type == PokerRule::TYPE_THREE_OF_A_KIND) return 4 * bet;
    if (chiIndex == 1 && type == PokerRule::TYPE_FULL_HOUSE) return 3 * bet;
    if (type == PokerRule::TYPE_FOUR_OF_A_KIND) return 5 * bet;
    if (type == PokerRule::TYPE_STRAIGHT_FLUSH) return 7 * bet;
    return bet;
}

// Settles lhs against rhs and writes only lhs's row, with gains positive and losses negative.
// Returns 1 only when lhs wins all three chi with money; a special hand on either side, a tie in a
// chi or a bad chair gives 0.
int GameLogicBinh::compare(int lhs, int rhs) {
    if (!isChair(lhs) || !isChair(rhs)) return 0;
    sBinhUserData& L = userDatas[lhs];
    sBinhUserData& R = userDatas[rhs];
    const int64_t b = room ? room->minBet : 0;
    int64_t* chi = L.chiMoney[rhs];
    int64_t& total = L.totalMoney[rhs];
    chi[0] = chi[1] = chi[2] = 0;
    total = 0;
    const int lt = L.binhType;
    const int rt = R.binhType;
    // A special hand ranks 1 (three straights, three flushes, six pairs) or 2 (dragon).
    const int lRank = lt == 5 ? 2 : lt >= 2 ? 1 : 0;
    const int rRank = rt == 5 ? 2 : rt >= 2 ? 1 : 0;
    if (lRank > 0 || rRank > 0) {
        // With a bet of 100, a dragon takes 1200 from any lesser hand, and another special hand
        // takes 600 from a normal or fouled one. Equal ranks pay nothing, so six pairs against
        // three flushes is 0.
        const int64_t unit = (lRank == 2 || rRank == 2) ? 12 * b : 6 * b;
        total = lRank > rRank ? unit : lRank < rRank ? -unit : 0;
        return 0;
    }
    if (lt == 0 && rt == 0) return 0;
    for (int i = 0; i < 3; ++i) {
        _CardGroup* a = chiOf(L, i);
        _CardGroup* r = chiOf(R, i);
        // A fouled hand loses every chi without a comparison, and the price comes from the other
        // side's groups.
        const int result = lt == 0 ? -1 : rt == 0 ? 1 : PokerRule::compare2GroupBinh(a, r, true);
        if (result > 0) chi[i] = getWinMoney(a->groupType, i);
        if (result < 0) chi[i] = -getWinMoney(r->groupType, i);
        total += chi[i];
    }
    if (chi[0] > 0 && chi[1] > 0 && chi[2] > 0) {
        total *= 2;
        return 1;
    }
    if (chi[0] < 0 && chi[1] < 0 && chi[2] < 0) total *= 2;
    return 0;
}

// Tries the patterns in a fixed order and returns the first that fits: six pairs, dragon, three
// flushes, three straights. Never returns 0, so a result of 1 does not tell whether the
// arrangement is fouled.
int GameLogicBinh::getBinhType(_CardGroup& hand) {
    _CardGroup sorted = hand;
    CardUtils::syncCounts(sorted);
    CardUtils::sortGroup(&sorted, 1);
    _CardGroup found = CardUtils::emptyGroup();
    if (CardUtils::findGroupWithAttribute(PokerRule::bDef[PokerRule::TYPE_SIX_PAIRS], sorted, found, true))
        return 4;
    if (CardUtils::findGroupWithAttribute(PokerRule::bDef[PokerRule::TYPE_DRAGON], sorted, found, true))
        return 5;
    if (CardUtils::findGroupWithAttribute(PokerRule::bDef[PokerRule::TYPE_THREE_FLUSHES], sorted, found,
                                          true))
        return 3;
    // Takes the hand as arranged, not the sorted copy, because the straights are judged by
    // position.
    if (is3Straight(hand)) return 2;
    return 1;
}

bool GameLogicBinh::is3Straight(_CardGroup hand) {
    if (CardUtils::countOf(hand) < 13) return false;
    // Positions 0 to 4 and 5 to 9 must each be a straight by findBestGroup, which also accepts ace
    // to five.
    for (int from : {0, 5}) {
        const int type = findBestGroup(slice(hand, from, 5)).groupType;
        if (type != PokerRule::TYPE_STRAIGHT && type != PokerRule::TYPE_STRAIGHT_FLUSH) return false;
    }
    _CardGroup last = slice(hand, 10, 3);
    // Sorted high to low, so ace, king, queen gives 12, 11, 10 and ace, three, two gives 12, 1, 0.
    CardUtils::sortGroup(&last, 1);
    const int k0 = CardUtils::getCardKind(last.cards[0]);
    const int k1 = CardUtils::getCardKind(last.cards[1]);
    const int k2 = CardUtils::getCardKind(last.cards[2]);
    // Consecutive kinds (ace, king, queen included, as the server judges it), or ace, 3, 2.
    return (k0 == k1 + 1 && k1 == k2 + 1) || (k0 == kAce && k1 == 1 && k2 == 0);
}

// Only cuts the cards; the groups are not classified and binhType is left as it was.
void GameLogicBinh::copyUserData(_CardGroup& hand, sBinhUserData& data) {
    data.chi1 = slice(hand, 0, 5);
    data.chi2 = slice(hand, 5, 5);
    data.chi3 = slice(hand, 10, 3);
}

// Only a seat that was arranging or had shown during a running game becomes left; any other state
// is kept.
void GameLogicBinh::onUserLeftRoom(CUserInfo*, int chair) {
    if (room && room->getRoomState() == kRoomPlaying && isChair(chair) &&
        (gameData.seatStates[chair] == kBinhSeatArranging || gameData.seatStates[chair] == kBinhSeatShown))
        gameData.seatStates[chair] = kBinhSeatLeft;
}

void GameLogicBinh::onUserDis(CUserInfo* player, int chair) {
    onUserLeftRoom(player, chair);
}

}  // namespace CLIENT
