// The automatic player's turns, one game at a time, drawn from the rule
// engines: Tiến lên, poker, Tá lả, Mậu binh and the slot machine.
#include <algorithm>

#include "AutoClient.h"
#include "Binh.pb.h"
#include "CardUtils.h"
#include "CommandIds.h"
#include "Poker.pb.h"
#include "PokerRule.h"
#include "Slot.pb.h"
#include "TLMN.pb.h"
#include "TLMNRule.h"
#include "Tala.pb.h"
#include "TalaRule.h"
#include "logic/GameLogicBinh.h"

namespace {

constexpr double kPokerCallStrength = 0.55;   // weaker hands fold rather than call a bet
constexpr double kPokerRaiseStrength = 0.85;  // stronger ones raise now and then

// The five-card row of the cards picked by mask, as the referee evaluates it.
_CardGroup rowOf(const std::vector<int32_t>& cards, uint32_t mask) {
    _CardGroup row = CardUtils::emptyGroup();
    for (size_t i = 0; i < cards.size(); ++i) {
        if (mask & (1u << i)) CardUtils::addCard(row, cards[i]);
    }
    return row;
}

// The strongest five of the cards, as a mask over them.
uint32_t strongestFive(const std::vector<int32_t>& cards) {
    const uint32_t all = (1u << cards.size()) - 1;
    uint32_t best = 0;
    _CardGroup bestRow = CardUtils::emptyGroup();
    for (uint32_t mask = 0; mask <= all; ++mask) {
        if (__builtin_popcount(mask) != 5) continue;
        _CardGroup row = SERVER::GameLogicBinh::findBestGroup(rowOf(cards, mask));
        if (best == 0 || PokerRule::compare2GroupBinh(&row, &bestRow, true) > 0) {
            best = mask;
            bestRow = row;
        }
    }
    return best;
}

}  // namespace

std::vector<int32_t> AutoClient::arrangeBinh(const std::vector<int32_t>& cards) {
    if (cards.size() != static_cast<size_t>(SERVER::GameLogicBinh::kHandSize)) return {};
    // The back row takes the strongest five, the middle the strongest five of the rest: each row is
    // then at least as strong as the one after it.
    std::vector<int32_t> arranged;
    std::vector<int32_t> rest;
    const uint32_t back = strongestFive(cards);
    for (size_t i = 0; i < cards.size(); ++i) ((back & (1u << i)) ? arranged : rest).push_back(cards[i]);
    const uint32_t middle = strongestFive(rest);
    std::vector<int32_t> front;
    for (size_t i = 0; i < rest.size(); ++i) ((middle & (1u << i)) ? arranged : front).push_back(rest[i]);
    arranged.insert(arranged.end(), front.begin(), front.end());
    return arranged;
}

_CardGroup AutoClient::handGroup() const {
    _CardGroup group = CardUtils::emptyGroup();
    for (int32_t card : hand) {
        const bool wasEaten = std::find(eaten.begin(), eaten.end(), card) != eaten.end();
        CardUtils::addCard(group, card, wasEaten ? 1 : 0);
    }
    return group;
}

void AutoClient::playTurn() {
    myTurn = false;
    if (gameSvrId != kGameSlotMachine) ++counts.turnsPlayed;
    if (isPoker(gameSvrId)) {
        playPoker();
    } else if (isTLMN(gameSvrId)) {
        playTLMN();
    } else if (gameSvrId == kGameTala) {
        playTala();
    } else if (gameSvrId == kGameSlotMachine) {
        if (!chance(30)) return;
        CommandRequestSpinSlotMachine req = CommandRequestSpinSlotMachine_init_zero;
        req.cmdId = kCmdRequestSpinSlotMachine;
        req.lines = 1 + pick(5);
        ++counts.turnsPlayed;
        send(&req, CommandRequestSpinSlotMachine_fields);
    }
}

// Check when nothing is owed; a weak hand folds to a bet, any other calls, a strong one raises now and then.
void AutoClient::playPoker() {
    const int64_t owed = chair >= 0 && chair < 8 ? std::max<int64_t>(0, roundBet - handBet[chair]) : 0;
    const _CardGroup mine = groupOf(hand.data(), hand.size());
    double strength = 0;
    if (gameSvrId == kGamePokerUS) {
        bool boardDanger = false;
        const int round = std::max(static_cast<int>(board.size()) - 2, 0);
        strength = PokerRule::getHandStrength(mine, groupOf(board.data(), board.size()), round, boardDanger);
    } else {
        _CardGroup sorted = mine;
        CardUtils::sortGroup(&sorted, 1);
        strength =
            PokerRule::getGroupStrength(sorted, std::min(std::max(static_cast<int>(hand.size()) - 2, 0), 3));
    }
    CommandRequestBetPokerUS req = CommandRequestBetPokerUS_init_zero;
    req.cmdId = kCmdRequestBet;
    if (strength >= kPokerRaiseStrength && chance(30)) {
        req.amount = owed + bet;
    } else if (owed == 0) {
        req.amount = 0;
    } else {
        req.amount = strength >= kPokerCallStrength ? owed : -1;
    }
    if (send(&req, CommandRequestBetPokerUS_fields) < 0 && req.amount >= 0) {
        // What I counted differs from the table: fold rather than wait for the timer.
        req.amount = owed == 0 ? 0 : -1;
        if (send(&req, CommandRequestBetPokerUS_fields) < 0) {
            req.amount = -1;
            send(&req, CommandRequestBetPokerUS_fields);
        }
    }
}

// Lead the combination holding the lowest card (the one holding the opening card at the first throw);
// follow with the smallest group that beats the table; otherwise pass.
_CardGroup AutoClient::chooseThrowTLMN(const std::vector<int32_t>& hand, const _CardGroup& tableGroup,
                                       int firstCard) {
    _CardGroup mine = groupOf(hand.data(), hand.size());
    CardUtils::sortGroup(&mine, -1);
    _CardGroup chosen = CardUtils::emptyGroup();
    chosen.groupType = -1;
    if (tableGroup.groupType < 0 && !hand.empty()) {
        TLMNRule::SAutoTLMNData parts = TLMNRule::getAutoGroups(mine, true, -1);
        const bool opening = std::find(hand.begin(), hand.end(), firstCard) != hand.end();
        if (opening) {
            chosen = TLMNRule::getAutoGroupWithCardId(parts, firstCard, 0);
        } else {
            // The combination or loose card holding the lowest card: the low cards go first, several at once.
            for (int i = 0; i < parts.looseCount; ++i)
                parts.groups.push_back(TLMNRule::getGroupType(groupOf(&parts.loose[i], 1)));
            int lowest = -1;
            for (const _CardGroup& g : parts.groups) {
                _CardGroup sorted = g;
                CardUtils::sortGroup(&sorted, -1);
                if (CardUtils::countOf(sorted) > 0 && (lowest < 0 || sorted.cards[0] < lowest)) {
                    lowest = sorted.cards[0];
                    chosen = g;
                }
            }
        }
        if (!TLMNRule::checkCanThrowGroup(chosen, CardUtils::emptyGroup()))
            chosen = TLMNRule::getGroupType(groupOf(opening ? &firstCard : &mine.cards[0], 1));
    } else if (tableGroup.groupType >= 0) {
        // Cards left at the end cost, the 2s and bombs most: anything that beats the table goes.
        for (int i = 0; i < CardUtils::countOf(mine); ++i) {
            const _CardGroup found = TLMNRule::getGreaterGroup(mine, tableGroup, mine.cards[i]);
            if (found.groupType < 0 || !TLMNRule::checkCanThrowGroup(found, tableGroup)) continue;
            chosen = found;
            break;
        }
    }
    return chosen;
}

void AutoClient::playTLMN() {
    CommandNotifyThrowCardTLMN req = CommandNotifyThrowCardTLMN_init_zero;
    req.cmdId = kCmdNotifyThrowCard;
    req.toChair = -1;
    req.fromChair = -1;
    req.type = -1;
    const _CardGroup chosen = chooseThrowTLMN(hand, tableGroup, firstCard);
    const int n = CardUtils::countOf(chosen);
    if (chosen.groupType >= 0 && n > 0) {
        req.type = chosen.groupType;
        for (int i = 0; i < n && i < static_cast<int>(sizeof(req.cards) / sizeof(req.cards[0])); ++i)
            req.cards[req.cards_count++] = chosen.cards[i];
    }
    if (send(&req, CommandNotifyThrowCardTLMN_fields) < 0 && req.type >= 0 && tableGroup.groupType >= 0) {
        req.type = -1;  // refused: pass instead
        req.cards_count = 0;
        send(&req, CommandNotifyThrowCardTLMN_fields);
    }
}

// Eat a discard that completes a meld, else draw; throw the loosest card (the highest outside every meld);
// lay the melds of the best partition; send what fits onto the melds on the table.
void AutoClient::playTala() {
    const _CardGroup mine = handGroup();
    if (turnPhase == 6) {
        CommandNotifyGetCardTaLa req = CommandNotifyGetCardTaLa_init_zero;
        req.cmdId = kCmdNotifyGetCard;
        req.source = -1;
        req.card = -1;
        req.giver = -1;
        if (CardUtils::isValidCard(lastThrowCard) && lastThrowChair >= 0 && lastThrowChair != chair &&
            TalaRule::checkEatCard(lastThrowCard, mine, groupOf(&lastThrowCard, 1))) {
            req.source = lastThrowChair;
            req.card = lastThrowCard;
        }
        if (send(&req, CommandNotifyGetCardTaLa_fields) < 0 && req.source >= 0) {
            req.source = -1;
            req.card = -1;
            send(&req, CommandNotifyGetCardTaLa_fields);
        }
    } else if (turnPhase == 7 && !hand.empty()) {
        const _CardGroup loose = TalaRule::findCardsNotInPhom(mine, TalaRule::getUserAllPhom(mine, false));
        int card = -1;
        for (int i = 0; i < CardUtils::countOf(loose); ++i) {
            const int c = loose.cards[i];
            if (!TalaRule::checkThrowCard(c, mine, CardUtils::emptyGroup())) continue;
            if (card < 0 || TalaRule::getCardKind(c) > TalaRule::getCardKind(card)) card = c;
        }
        for (int i = 0; card < 0 && i < CardUtils::countOf(mine); ++i) {
            if (TalaRule::checkThrowCard(mine.cards[i], mine, CardUtils::emptyGroup())) card = mine.cards[i];
        }
        CommandNotifyThrowCardTaLa req = CommandNotifyThrowCardTaLa_init_zero;
        req.cmdId = kCmdNotifyThrowCard;
        req.chair = chair;
        req.card = card >= 0 ? card : hand[pick(static_cast<int>(hand.size()))];
        send(&req, CommandNotifyThrowCardTaLa_fields);
    } else if (turnPhase == 9) {
        CommandNotifyShowCardsTaLa req = CommandNotifyShowCardsTaLa_init_zero;
        req.cmdId = kCmdNotifyShowCards;
        req.chair = chair;
        req.melds = TalaRule::getUserAllPhom(mine, false);
        send(&req, CommandNotifyShowCardsTaLa_fields);
    } else if (turnPhase == 8) {
        // Empty lists send whatever fits; then nothing more.
        CommandNotifySpendCardTaLa req = CommandNotifySpendCardTaLa_init_zero;
        req.cmdId = kCmdNotifySpendCard;
        req.chair = chair;
        req.decline = false;
        if (send(&req, CommandNotifySpendCardTaLa_fields) < 0) {
            req.decline = true;
            send(&req, CommandNotifySpendCardTaLa_fields);
        }
    }
}

// Mậu binh has no turns: the dealt cards are shown arranged, now and then as they came (often fouled).
void AutoClient::playBinh() {
    ++counts.turnsPlayed;
    const std::vector<int32_t> arranged = chance(5) ? hand : arrangeBinh(hand);
    CommandNotifyShowCardsBinh req = CommandNotifyShowCardsBinh_init_zero;
    req.cmdId = kCmdNotifyShowCards;
    req.binhType = 1;
    req.chair = chair;
    std::copy(arranged.begin(), arranged.end(), req.cards.cards);
    req.cards.cards_count = static_cast<pb_size_t>(arranged.size());
    req.cards.cardCount = static_cast<int32_t>(arranged.size());
    send(&req, CommandNotifyShowCardsBinh_fields);
    hand.clear();
}
