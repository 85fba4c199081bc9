// Hold'em bot hand strength and the poker bots' betting profiles.
//
// Per-card flags here: 0 for the player's own hole cards, 1 for public cards.
// The chances read from POKER_CHANCE are the live, halved values.
#include <cstdio>
#include <cstdlib>

#include "PokerRule.h"

namespace {

//                            p0  p1  p2  p3  p4  p5  p6
const sAutoParam kProfileA = {5, 1, 1, 20, 35, 5, 25};
const sAutoParam kProfileB = {10, 1, 2, 20, 30, 10, 25};
const sAutoParam kProfileC = {15, 2, 3, 25, 25, 15, 15};
const sAutoParam kProfileD = {20, 2, 4, 25, 20, 20, 10};

int kindAt(const _CardGroup& g, int i) {
    return i < CardUtils::countOf(g) ? CardUtils::getCardKind(g.cards[i]) : 0;
}

int clampRound(int round) {
    if (round >= 0 && round < PokerRule::kNumRounds) return round;
    std::fprintf(stderr, "hand strength: betting round %d out of 0..3\n", round);
    return round < 0 ? 0 : PokerRule::kNumRounds - 1;
}

void setFlags(_CardGroup& g, uint8_t flag) {
    for (int i = 0; i < CardUtils::countOf(g); ++i) g.cardFlags[i] = flag;
}

// The suit that first reaches four cards walking the group, -1 if none;
// ownOnly asks for an own card among those four.
int firstFourSuit(const _CardGroup& g, bool ownOnly) {
    int count[4] = {};
    bool own[4] = {};
    for (int i = 0; i < CardUtils::countOf(g); ++i) {
        const int shape = CardUtils::getCardShape(g.cards[i]);
        own[shape] = own[shape] || g.cardFlags[i] == 0;
        // Equality lets each suit answer only once, on its fourth card. With ownOnly the own card
        // must have been met by then, so a fifth suited card no longer counts.
        if (++count[shape] == 4 && (!ownOnly || own[shape])) return shape;
    }
    return -1;
}

}  // namespace

int PokerRule::hasSemiStraight(_CardGroup group) {
    // run counts the cards of the current sequence, gaps the missing kinds inside it, and sinceGap
    // the one-kind steps after a gap, starting at -1. Q-10-9-8 with an own queen goes to run 2
    // with one gap, then run 3, then run 4, and returns 2; J-10-9-8 with an own card returns 1.
    int run = 1, gaps = 0, sinceGap = -1;
    bool own = false;
    const int n = CardUtils::countOf(group);
    for (int i = 0; i + 1 < n; ++i) {
        const int d = getCardKind(group.cards[i]) - getCardKind(group.cards[i + 1]);
        const bool pairOwn = group.cardFlags[i] == 0 || group.cardFlags[i + 1] == 0;
        if (d == 2) {  // one kind missing
            if (sinceGap <= 0) sinceGap = 0;
            ++run;
            own = own || pairOwn;
            if (gaps > 0) {
                sinceGap = -1;
                gaps = 0;
                run = 1;
                own = false;
            } else {
                ++gaps;
            }
        } else if (d == 1) {
            if (sinceGap >= 1 && (run < 3 || !own)) {
                // the gap is dropped: the run restarts from the cards after it
                --gaps;
                run = 3;
            } else {
                ++run;
            }
            if (sinceGap >= 0) ++sinceGap;
            // A step of 0 changes nothing, so a paired kind does not interrupt a sequence:
            // J-10-10-9-8 still reaches a run of 4.
            own = own || pairOwn;
        } else if (d != 0) {  // too far apart (or not sorted)
            sinceGap = -1;
            gaps = 0;
            run = 1;
            own = false;
        }
        if (run >= 4 && own) return gaps == 0 ? 1 : 2;
    }
    return 0;
}

bool PokerRule::hasSemiFlush(_CardGroup group) {
    return firstFourSuit(group, true) >= 0;
}

int PokerRule::hasSemiStraightFlush(_CardGroup group) {
    // The suit is chosen without asking for an own card; hasSemiStraight makes that demand on the
    // run itself, so the flags are copied along. Copying in group order keeps the suited cards
    // sorted.
    const int shape = firstFourSuit(group, false);
    if (shape < 0) return 0;
    _CardGroup suited = CardUtils::emptyGroup();
    for (int i = 0; i < CardUtils::countOf(group); ++i) {
        if (getCardShape(group.cards[i]) == shape)
            CardUtils::addCard(suited, group.cards[i], group.cardFlags[i]);
    }
    return hasSemiStraight(suited);
}

_CardGroup PokerRule::combineGroup(const _CardGroup& a, const _CardGroup& b) {
    _CardGroup out = CardUtils::emptyGroup();
    for (const _CardGroup* g : {&a, &b}) {
        for (int i = 0; i < CardUtils::countOf(*g); ++i)
            CardUtils::addCard(out, g->cards[i], g->cardFlags[i]);
    }
    return out;
}

double PokerRule::getPairEffectRatio(const _CardGroup& evaluated) {
    if (evaluated.groupType == TYPE_PAIR) return kindAt(evaluated, 0) / 12.0;
    if (evaluated.groupType != TYPE_TWO_PAIR || CardUtils::countOf(evaluated) < 4) return 0;
    // A pair lying wholly on the table helps every player alike.
    const int first = (evaluated.cardFlags[0] && evaluated.cardFlags[1]) ? 0 : kindAt(evaluated, 0);
    const int second = (evaluated.cardFlags[2] && evaluated.cardFlags[3]) ? 0 : kindAt(evaluated, 2);
    return getMax(first, second) / 12.0;
}

double PokerRule::getGroupStrength(_CardGroup group, int round) {
    const int r = clampRound(round);
    const float* chance = POKER_CHANCE[r];
    const int n = CardUtils::countOf(group);
    // The draw tests compare neighbours, so the cards must run from the highest down. The class's
    // own sortGroup would not do here: it leaves the flags at their positions and would part them
    // from their cards.
    CardUtils::sortGroup(&group, 1);

    if (n >= 5) {
        const _CardGroup made = CardUtils::findBestGroup(group, gDef, TYPE_STRAIGHT, TYPE_ROYAL_FLUSH, true);
        if (made.groupType >= TYPE_STRAIGHT) return POKER_PSUM[made.groupType];
    }

    double bonus = 0;
    // The last round's chances are all zero, and a draw needs at least four cards. At most one
    // bonus is given. With the table halved twice, a flush draw in round 1 adds 0.9718 * 0.1011,
    // about 0.098.
    if (r <= 2 && n >= 4) {
        const int semi = hasSemiStraight(group);
        if (hasSemiFlush(group)) {
            const int semiFlush = semi >= 1 ? hasSemiStraightFlush(group) : 0;
            if (semiFlush == 2) {
                bonus = POKER_PSUM[TYPE_STRAIGHT_FLUSH] * chance[11];
            } else if (semiFlush == 1) {
                bonus = POKER_PSUM[TYPE_STRAIGHT_FLUSH] * chance[10];
            } else {
                bonus = POKER_PSUM[TYPE_FLUSH] * chance[6];
            }
        } else if (semi == 2) {
            bonus = POKER_PSUM[TYPE_STRAIGHT] * chance[5];
        } else if (semi == 1) {
            bonus = POKER_PSUM[TYPE_STRAIGHT] * chance[4];
        }
    }

    _CardGroup m = CardUtils::findBestGroup(group, gDef, TYPE_HIGH_CARD, TYPE_THREE_OF_A_KIND, true);
    for (int i = 0; i < CardUtils::countOf(m); ++i) {
        // getPairEffectRatio needs to know which cards are public, so the flags are fetched again
        // from the sorted group by card id.
        const int at = getCardIndex(group, m.cards[i]);
        m.cardFlags[i] = at >= 0 ? group.cardFlags[at] : 0;
    }
    double base = 0;
    switch (m.groupType) {
        case TYPE_HIGH_CARD: {
            // With two hole cards alone both kinds count, so ace-king gives 12 + 11 = 23; later
            // only the higher kind does. The product is a float before the division by 12, so
            // nothing is truncated.
            const int k = r == 0 ? kindAt(m, 0) + kindAt(m, 1) : getMax(kindAt(m, 0), kindAt(m, 1));
            base = POKER_PSUM[TYPE_PAIR] * chance[1] * k / 12;
            break;
        }
        case TYPE_PAIR: {
            const double f = getPairEffectRatio(m);
            // f scales the pair and its chance of a second pair, but not the chance of three of a
            // kind. With the table halved twice, kings in round 0 give about 0.561 + 0.104 +
            // 0.029, and the factor 1.4 lifts that to about 0.97.
            base = f * POKER_PSUM[TYPE_PAIR] + f * POKER_PSUM[TYPE_TWO_PAIR] * chance[2] +
                   POKER_PSUM[TYPE_THREE_OF_A_KIND] * chance[3];
            if (r == 0) base *= 1.4;
            break;
        }
        case TYPE_TWO_PAIR:
            base =
                POKER_PSUM[TYPE_TWO_PAIR] * getPairEffectRatio(m) + POKER_PSUM[TYPE_FULL_HOUSE] * chance[8];
            break;
        case TYPE_THREE_OF_A_KIND:
            base = POKER_PSUM[TYPE_THREE_OF_A_KIND] + POKER_PSUM[TYPE_FULL_HOUSE] * chance[7] +
                   POKER_PSUM[TYPE_FOUR_OF_A_KIND] * chance[9];
            break;
        default:
            break;
    }
    return base + bonus;
}

double PokerRule::getHandStrength(_CardGroup hand, _CardGroup board, int round, bool& boardDanger) {
    setFlags(hand, 0);
    CardUtils::sortGroup(&board, 1);
    setFlags(board, 1);
    boardDanger = false;

    const int boardCount = CardUtils::countOf(board);
    // Marked all public, the board earns no draw bonus here, and its own two pair count only for
    // their full-house chance, so x is what the table gives to everybody.
    const float x =
        (boardCount >= 1 && boardCount <= 5) ? static_cast<float>(getGroupStrength(board, round)) : 0.0f;
    _CardGroup all = combineGroup(hand, board);
    CardUtils::sortGroup(&all, 1);
    const float y = static_cast<float>(getGroupStrength(all, round));

    if (x >= y) {
        // The hole cards add nothing the table does not already show.
        _CardGroup onBoard = bestOf(board, TYPE_HIGH_CARD, TYPE_ROYAL_FLUSH);
        _CardGroup withHand = bestOf(all, TYPE_HIGH_CARD, TYPE_ROYAL_FLUSH);
        // Equal scores can hide a better hand, as every straight scores 0.9415; this comparison
        // finds it. It looks at card counts first, so five cards beat a board of three or four
        // outright.
        const bool better = compare2GroupPokerUS(&withHand, &onBoard, true) > 0;
        switch (onBoard.groupType) {
            case TYPE_ROYAL_FLUSH:
                return 1.0;
            case TYPE_STRAIGHT_FLUSH:
            case TYPE_FULL_HOUSE:
                return better ? 1.0 : 51.0 / 52.0;
            case TYPE_FOUR_OF_A_KIND:
                return kindAt(withHand, 4) / 12.0;
            case TYPE_FLUSH:
                // Position 4 is the lowest of the five flush cards: with a seven, kind 5, the
                // result is 1 - 7 / 52, about 0.87.
                return 1.0 - (12 - kindAt(withHand, 4)) / 52.0;
            case TYPE_STRAIGHT:
                return better ? 1.0 : 11.0 / 12.0;
            case TYPE_TWO_PAIR:
            case TYPE_THREE_OF_A_KIND:
                return better ? y : 0.0;
            default:
                return getGroupStrength(hand, round);
        }
    }
    if (boardCount == 0) return y;

    // The hole cards improve the hand: weigh it against what the board threatens.
    const _CardGroup withHand = bestOf(all, TYPE_HIGH_CARD, TYPE_ROYAL_FLUSH);
    // The board is now marked as own cards, otherwise the draw tests, which demand one, would
    // report nothing for it. This must come after x and all have been built from the public
    // marking.
    setFlags(board, 0);
    const _CardGroup onBoard = bestOf(board, TYPE_HIGH_CARD, TYPE_THREE_OF_A_KIND);
    int draws = 1;
    if (hasSemiStraightFlush(board) >= 1) {
        draws = 8;
    } else if (hasSemiFlush(board)) {
        draws = 5;
    } else if (hasSemiStraight(board) >= 1) {
        draws = 4;
    }
    // The threat is on the scale of hand types, so it compares directly with withHand.groupType:
    // three of a kind on the board threatens type 7, four of a kind. Three of a kind or two pair
    // goes before any draw; a single pair counts only without one.
    int threat = 1;
    if (onBoard.groupType == TYPE_THREE_OF_A_KIND) {
        threat = 7;
    } else if (onBoard.groupType == TYPE_TWO_PAIR) {
        threat = 6;
    } else if (draws > 1) {
        threat = draws;
    } else if (onBoard.groupType == TYPE_PAIR) {
        threat = 3;
    }
    boardDanger = threat >= 3;

    if (withHand.groupType > threat) return 1.0;
    if (withHand.groupType < threat) return y;
    if (threat > 1) return 1.0;
    // A pair on a quiet board: worth more when it beats the board's top card.
    return withHand.cards[0] > board.cards[0] ? 2.0 * y : y;
}

sAutoParam PokerRule::createAutoParam(int level) {
    // r is 0..99, so the limits read as percentages: level 0 gives A 51 and B 49, level 1 A 51, B
    // 40 and C 9, level 2 B 11, C 20 and D 69. The number is drawn even for an unknown level,
    // which gets A.
    const long r = lrand48() % 100;
    switch (level) {
        case 0:
            return r > 50 ? kProfileB : kProfileA;
        case 1:
            return r < 51 ? kProfileA : r < 91 ? kProfileB : kProfileC;
        case 2:
            return r < 11 ? kProfileB : r < 31 ? kProfileC : kProfileD;
        default:
            return kProfileA;
    }
}
