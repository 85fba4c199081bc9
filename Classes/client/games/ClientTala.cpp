/*
 * Turns each Tá lả server command into a change of gameData through TalaRule, then a call to the
 * table scene. A handler first decodes the message, then checks its chairs, then edits the shared
 * state, and tells the scene last, so a message dropped by those checks leaves the table as it
 * was. onGameStart replaces gameData whole, and the later handlers build on what it left there.
 * The two searches at the end only read that state: they work on copies of a hand against the
 * melds laid so far.
 */
#include "ClientTala.h"

#include <algorithm>

#include "CardUtils.h"
#include "ClientGameScenes.h"
#include "ClientLogicUtil.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "ResultCodes.h"
#include "TalaRule.h"

namespace CLIENT {

namespace {

constexpr const char* kGame = "ta la";

// Null when the table on screen is not the Tá lả one. The handlers test for it after they have
// changed gameData, so the copy stays in step even with no scene to tell.
GameTalaSceneApi* talaScene() {
    return currentScene<GameTalaSceneApi>();
}

bool isChair(int chair) {
    return chair >= 0 && chair < CGameLogicTala::kSeats;
}

int meldCards(const _AllPhom& melds) {
    int total = 0;
    for (int i = 0; i < TalaRule::countOfMelds(melds); ++i) total += CardUtils::countOf(melds.melds[i]);
    return total;
}

}  // namespace

// Returns -1 when fitsGame turns the command down for this room, 0 for a command with no case
// here, and otherwise whatever the handler reports.
int CGameLogicTala::onServerMsg(int cmd, const unsigned char* data, unsigned len) {
    if (!fitsGame(room, cmd, kGame)) return -1;
    switch (cmd) {
        case kCmdNotifyChangeTurn:
            return handleChangeTurn(data, len);
        case kCmdNotifyGetCard:
            return handleUserGetCard(data, len);
        case kCmdNotifyThrowCard:
            return handleUserThrowCard(data, len);
        case kCmdNotifySpendCard:
            return handleUserSpendCard(data, len);
        case kCmdNotifyShowCards:
            return handleUserShowCard(data, len);
        case kCmdNotifyU:
            return handleNotifyU(data, len);
        case kCmdNotifyGameResult:
            return handleNotifyGameResult(data, len);
        default:
            return 0;
    }
}

void CGameLogicTala::onGameStart(const unsigned char* data, unsigned len) {
    CommandNotifyStartGameTaLa start = CommandNotifyStartGameTaLa_init_zero;
    if (!decodeMsg(data, len, CommandNotifyStartGameTaLa_fields, start, kGame)) return;
    markGameStarted();
    // The whole struct is overwritten, so no hand, pile or laid meld of the previous game
    // survives. A message that fails to decode returns earlier and leaves the old state standing.
    gameData = start.data;
    if (VantoSceneApi* table = currentTable()) table->startGame(start.numPlaying);
}

int CGameLogicTala::handleChangeTurn(const unsigned char* data, unsigned len) {
    CommandNotifyChangeTurnTaLa turn = CommandNotifyChangeTurnTaLa_init_zero;
    if (!decodeMsg(data, len, CommandNotifyChangeTurnTaLa_fields, turn, kGame)) return kErrBadCommand;
    // Chair -1 is let through and stored as a turn that belongs to no seat, which is why isChair
    // is not used here: -1 to 3 pass, 4 is dropped.
    if (turn.chair < -1 || turn.chair >= kSeats) {
        eng::log("ta la logic: a turn for chair %d, outside the table, was dropped", turn.chair);
        return kErrBadChair;
    }
    gameData.turnChair = turn.chair;
    gameData.phase = turn.phase;
    // The scene gets -1 as the turn length when the message carries none, so that a missing value
    // can be told from a real zero.
    if (GameTalaSceneApi* scene = talaScene())
        scene->handleChangeTurn(turn.chair, static_cast<float>(turn.seconds),
                                turn.has_turnSeconds ? static_cast<float>(turn.turnSeconds) : -1.0f);
    return 0;
}

int CGameLogicTala::handleUserGetCard(const unsigned char* data, unsigned len) {
    CommandNotifyGetCardTaLa msg = CommandNotifyGetCardTaLa_init_zero;
    if (!decodeMsg(data, len, CommandNotifyGetCardTaLa_fields, msg, kGame)) return kErrBadCommand;
    // A source of -1 means the card was drawn, and 0 to 3 names the chair whose discard was eaten.
    // Both ends are checked before they index the hands and piles below.
    if (!isChair(msg.chair) || msg.source >= kSeats || msg.source < -1) {
        eng::log("ta la logic: a card for chair %d from %d was dropped", msg.chair, msg.source);
        return kErrBadChair;
    }
    _CardGroup& hand = gameData.hands[msg.chair];
    if (msg.source < 0) {
        TalaRule::handleGetCard(msg.card, hand);
    } else {
        // After an eat, the last discard of the giver's pile moves to the pile the card was eaten
        // from. With source 1 and giver 2, the last card of pile 2 goes over to pile 1. A giver
        // outside 0 to 3, or one with an empty pile, moves nothing.
        TalaRule::handleEatCard(msg.card, hand, gameData.piles[msg.source]);
        if (isChair(msg.giver) && CardUtils::countOf(gameData.piles[msg.giver]) > 0) {
            _CardGroup& from = gameData.piles[msg.giver];
            // A discard keeps its pile flag as it moves (the discard rule would refuse it).
            const int last = from.cards[CardUtils::countOf(from) - 1];
            // The card was copied into last beforehand, because the removal shortens the pile it
            // was read from.
            TalaRule::removeCardFromGroup(last, from);
            CardUtils::syncCounts(from);
            CardUtils::addCard(gameData.piles[msg.source], last, 1);
        }
        // The eaten chair pays exactly what the eater gains, so the table's total stays the same.
        // A plain draw never reaches these lines.
        addTableMoney(room, msg.source, -msg.amount);
        addTableMoney(room, msg.chair, msg.amount);
    }
    if (GameTalaSceneApi* scene = talaScene())
        scene->handleUserGetCard(msg.chair, msg.card, msg.source, msg.amount);
    return 0;
}

int CGameLogicTala::handleUserThrowCard(const unsigned char* data, unsigned len) {
    CommandNotifyThrowCardTaLa msg = CommandNotifyThrowCardTaLa_init_zero;
    if (!decodeMsg(data, len, CommandNotifyThrowCardTaLa_fields, msg, kGame)) return kErrBadCommand;
    if (!isChair(msg.chair)) {
        eng::log("ta la logic: a discard of chair %d, outside the table, was dropped", msg.chair);
        return kErrBadChair;
    }
    TalaRule::handleThrowCard(msg.card, gameData.hands[msg.chair], gameData.piles[msg.chair]);
    if (GameTalaSceneApi* scene = talaScene()) scene->handleUserThrowCard(msg.chair, msg.card);
    return 0;
}

int CGameLogicTala::handleUserSpendCard(const unsigned char* data, unsigned len) {
    CommandNotifySpendCardTaLa msg = CommandNotifySpendCardTaLa_init_zero;
    if (!decodeMsg(data, len, CommandNotifySpendCardTaLa_fields, msg, kGame)) return kErrBadCommand;
    if (!isChair(msg.chair)) {
        eng::log("ta la logic: a send of chair %d, outside the table, was dropped", msg.chair);
        return kErrBadChair;
    }
    // The three lists run in parallel, one entry of each per send, so the shortest sets the count:
    // 3 cards, 3 chairs and 2 meld indexes give 2 sends.
    const int count =
        std::min<int>(msg.cards_count, std::min<int>(msg.targetChairs_count, msg.meldIndexes_count));
    // Sends are applied in message order, each against the melds as the earlier ones left them, so
    // a card can follow onto a run that another has just lengthened. The first one refused ends
    // the loop, and those before it stay applied.
    for (int i = 0; i < count; ++i) {
        const int target = msg.targetChairs[i];
        if (!isChair(target)) {
            eng::log("ta la logic: a send onto chair %d, outside the table, stopped the message", target);
            return kErrBadChair;
        }
        // Negative numbers are ruled out first; the || then keeps the rule from being called with
        // them.
        if (msg.cards[i] < 0 || msg.meldIndexes[i] < 0 ||
            !TalaRule::handleSpendCard(msg.cards[i], gameData.hands[msg.chair], msg.meldIndexes[i],
                                       gameData.laidMelds[target])) {
            eng::log("ta la logic: a send of card %d onto meld %d of chair %d was refused", msg.cards[i],
                     msg.meldIndexes[i], target);
            return kErrIllegalMove;
        }
    }
    if (GameTalaSceneApi* scene = talaScene())
        scene->handleUserSpendCard(msg.chair, msg.targetChairs, msg.cards, msg.meldIndexes, count);
    return 0;
}

int CGameLogicTala::handleUserShowCard(const unsigned char* data, unsigned len) {
    CommandNotifyShowCardsTaLa msg = CommandNotifyShowCardsTaLa_init_zero;
    if (!decodeMsg(data, len, CommandNotifyShowCardsTaLa_fields, msg, kGame)) return kErrBadCommand;
    if (!isChair(msg.chair)) {
        eng::log("ta la logic: melds of chair %d, outside the table, were dropped", msg.chair);
        return kErrBadChair;
    }
    // The count has to be taken before the assignment below replaces the chair's melds. It is
    // passed on to the rule as the number that were already laid.
    const int before = TalaRule::countOfMelds(gameData.laidMelds[msg.chair]);
    gameData.laidMelds[msg.chair] = msg.melds;
    TalaRule::handleShowPhoms(gameData.hands[msg.chair], gameData.laidMelds[msg.chair], before);
    if (GameTalaSceneApi* scene = talaScene()) scene->handleUserShowCard(msg.chair, msg.melds);
    return 0;
}

int CGameLogicTala::handleNotifyU(const unsigned char* data, unsigned len) {
    CommandNotifyUTaLa msg = CommandNotifyUTaLa_init_zero;
    if (!decodeMsg(data, len, CommandNotifyUTaLa_fields, msg, kGame)) return kErrBadCommand;
    if (!isChair(msg.winner)) {
        eng::log("ta la logic: an instant win of chair %d, outside the table, was dropped", msg.winner);
        return kErrBadChair;
    }
    // These are absolute amounts, set rather than added. The loop stops at the shorter of the
    // seats and the list sent.
    for (int c = 0; c < kSeats && c < static_cast<int>(msg.tableMoney_count); ++c)
        setTableMoney(room, c, msg.tableMoney[c]);
    _CardGroup& hand = gameData.hands[msg.winner];
    // A khan win needs at least 9 cards in the hand as well as the rule's consent. Such a hand is
    // left as it is, while any other winning hand is laid out as melds below.
    const bool khan = CardUtils::countOf(hand) > 8 && TalaRule::checkUKhan(hand);
    if (!khan) {
        _AllPhom& laid = gameData.laidMelds[msg.winner];
        const int before = TalaRule::countOfMelds(laid);
        const _AllPhom found = TalaRule::getUserAllPhom(hand, false);
        // New melds go behind those already laid and stop at kMaxMelds, so the fixed array is not
        // overrun. With one meld laid and two found, they take places 1 and 2 and meldCount ends
        // at 3.
        for (int i = 0; i < TalaRule::countOfMelds(found) && laid.meldCount < TalaRule::kMaxMelds; ++i) {
            laid.melds[laid.meldCount++] = found.melds[i];
            // Two counters describe the same list, meldCount and the message library's
            // melds_count. The second is raised whenever it falls behind, so the new melds also
            // count as present in the message struct.
            if (laid.melds_count < static_cast<pb_size_t>(laid.meldCount)) laid.melds_count = laid.meldCount;
        }
        TalaRule::handleShowPhoms(hand, laid, before);
        // A card left over once the melds are out becomes the winner's last discard: 10 cards in
        // three melds of 3 leave one for the pile, 9 leave none.
        if (CardUtils::countOf(hand) > 0)
            TalaRule::handleThrowCard(hand.cards[0], hand, gameData.piles[msg.winner]);
    }
    if (GameTalaSceneApi* scene = talaScene())
        scene->handleUserU(msg.winner, khan, msg.moneyChange, msg.tableMoney, msg.seconds, msg.denChair >= 0,
                           msg.threeKings, msg.repeatedU, msg.allMelded);
    if (room) {
        room->jackpotMoney = msg.jackpotValue;
        room->jackpotCountdown = static_cast<int32_t>(msg.jackpotCount);
    }
    return 0;
}

int CGameLogicTala::handleNotifyGameResult(const unsigned char* data, unsigned len) {
    CommandNotifyGameResultTaLa msg = CommandNotifyGameResultTaLa_init_zero;
    if (!decodeMsg(data, len, CommandNotifyGameResultTaLa_fields, msg, kGame)) return kErrBadCommand;
    for (int c = 0; c < kSeats && c < static_cast<int>(msg.tableMoney_count); ++c)
        setTableMoney(room, c, msg.tableMoney[c]);
    if (GameTalaSceneApi* scene = talaScene())
        scene->handleGameResult(msg.winner, msg.moneyChange, msg.tableMoney, msg.seconds);
    if (room) {
        room->jackpotMoney = msg.jackpotValue;
        room->jackpotCountdown = static_cast<int32_t>(msg.jackpotCount);
    }
    return 0;
}

void CGameLogicTala::onUserLeftRoom(CUserInfo*, int chair) {
    // Clearing the flag takes the chair's laid melds out of both send searches, which skip chairs
    // whose flag is not 1. Outside a running game the flag is left alone.
    if (room && room->getRoomState() == kRoomPlaying && isChair(chair)) gameData.playing[chair] = 0;
}

void CGameLogicTala::onUserDis(CUserInfo* player, int chair) {
    onUserLeftRoom(player, chair);
}

_AllPhom CGameLogicTala::getAllPhom(_CardGroup hand, _CardGroup selected) {
    _AllPhom none = TalaRule::emptyPhom();
    // The selection is taken out of a copy of the hand, one card at a time. A card that is not
    // there, or one selected twice but held once, fails the removal and gives the empty answer.
    _CardGroup rest = hand;
    for (int i = 0; i < CardUtils::countOf(selected); ++i)
        if (!TalaRule::removeCardFromGroup(selected.cards[i], rest)) return none;
    // Every eaten card has to be laid.
    if (TalaRule::countEatCards(rest) > 0) return none;
    _AllPhom result = TalaRule::getUserAllPhom(selected, false);
    // The melds must use up the whole selection. Four cards of which three form a run give 3 < 4,
    // so the count is cleared. The meld entries themselves stay filled, so a caller must go by
    // meldCount.
    if (meldCards(result) < CardUtils::countOf(selected)) result.meldCount = 0;
    return result;
}

// Works in two passes. The first takes out of work each card that fits a laid meld directly, with
// all its targets. The second goes through the results, hangs leftover cards onto runs they would
// extend, and narrows the choice of target.
std::vector<STalaSpendAble> CGameLogicTala::getSpendAblesNew(_CardGroup hand) {
    std::vector<STalaSpendAble> result;
    _CardGroup work = hand;
    for (int i = 0; i < CardUtils::countOf(work);) {
        STalaSpendAble entry;
        entry.card = work.cards[i];
        for (int chair = 0; chair < kSeats; ++chair) {
            if (gameData.playing[chair] != 1) continue;
            const _AllPhom& laid = gameData.laidMelds[chair];
            // The bound of 4 protects the fixed target arrays of the entry; further fitting melds
            // are not listed.
            for (int m = 0; m < TalaRule::countOfMelds(laid) && entry.numTargets < 4; ++m) {
                if (!TalaRule::checkSpendCard(entry.card, laid.melds[m])) continue;
                entry.targetChairs[entry.numTargets] = chair;
                entry.targetPhoms[entry.numTargets] = m;
                entry.phomTypes[entry.numTargets] = laid.melds[m].groupType;
                ++entry.numTargets;
            }
        }
        // Once a card is taken out, the next one moves into its place, so i advances only when the
        // card stays.
        if (entry.numTargets > 0) {
            result.push_back(entry);
            TalaRule::removeCardFromGroup(entry.card, work);
        } else {
            ++i;
        }
    }
    // The size is read anew each round because chained cards are appended and then searched from
    // in turn. For a laid run ending at code 20 and a hand with 24, 28 and 32, the first pass
    // finds 24, then 24 brings in 28 and 28 brings in 32.
    for (size_t e = 0; e < result.size(); ++e) {
        bool chained = false;
        for (int t = 0; t < result[e].numTargets && !chained; ++t) {
            if (result[e].phomTypes[t] != TalaRule::kRun) continue;
            for (int k = 0; k < CardUtils::countOf(work); ++k) {
                const int card = work.cards[k];
                // Codes four apart are neighbours in the same suit, so the card would extend the
                // run at either end once the found card is on it.
                if (card - result[e].card != 4 && result[e].card - card != 4) continue;
                STalaSpendAble next;
                next.card = card;
                next.targetChairs[0] = result[e].targetChairs[t];
                next.targetPhoms[0] = result[e].targetPhoms[t];
                next.phomTypes[0] = TalaRule::kRun;
                next.numTargets = 1;
                TalaRule::removeCardFromGroup(card, work);
                STalaSpendAble& current = result[e];
                // The found card is tied to this one run, since the chained card fits only if it
                // goes there first.
                current.targetChairs[0] = current.targetChairs[t];
                current.targetPhoms[0] = current.targetPhoms[t];
                current.phomTypes[0] = current.phomTypes[t];
                current.numTargets = 1;
                result.push_back(next);  // may move result: current is not used after this
                chained = true;
                break;
            }
        }
        // A card with several targets and no chain is given the first set among them. If all its
        // targets are runs, the full list is kept.
        if (chained || result[e].numTargets <= 1) continue;
        for (int t = 0; t < result[e].numTargets; ++t) {
            if (result[e].phomTypes[t] != TalaRule::kSet) continue;
            STalaSpendAble& current = result[e];
            current.targetChairs[0] = current.targetChairs[t];
            current.targetPhoms[0] = current.targetPhoms[t];
            current.phomTypes[0] = TalaRule::kSet;
            current.numTargets = 1;
            break;
        }
    }
    return result;
}

// Each card is tested only against the melds as they lie now. phomTypes is not filled in here, so
// its zeros say nothing about the kind of meld.
std::vector<STalaSpendAble> CGameLogicTala::getSpendAbles(int chair) {
    std::vector<STalaSpendAble> result;
    if (!isChair(chair)) return result;
    const _CardGroup& hand = gameData.hands[chair];
    for (int i = 0; i < CardUtils::countOf(hand); ++i) {
        STalaSpendAble entry;
        entry.card = hand.cards[i];
        for (int c = 0; c < kSeats; ++c) {
            if (gameData.playing[c] != 1) continue;
            const _AllPhom& laid = gameData.laidMelds[c];
            for (int m = 0; m < TalaRule::countOfMelds(laid) && entry.numTargets < 4; ++m) {
                if (!TalaRule::checkSpendCard(entry.card, laid.melds[m])) continue;
                entry.targetChairs[entry.numTargets] = c;
                entry.targetPhoms[entry.numTargets] = m;
                ++entry.numTargets;
            }
        }
        if (entry.numTargets > 0) result.push_back(entry);
    }
    return result;
}

}  // namespace CLIENT
