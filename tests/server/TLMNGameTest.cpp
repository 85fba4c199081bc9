// Tiến lên whole games: bots alone and with people at the table, in every
// variant, and many random games (fixed seeds) checked after every message:
// the money adds up, no card is duplicated or lost, every turn goes to a seat
// that may act, and every game ends.
#include <algorithm>
#include <map>
#include <set>

#include "RandomGames.h"
#include "TLMNFixture.h"

namespace {

using SERVER::GameLogicTLMN;

constexpr int64_t kDeep = 1000000000;  // table money nobody runs out of in a test

// Runs games tick by tick. playOneGame calls the virtual humansAct before each tick, so a derived
// test changes how people play without touching the loop.
class TLMNGameTest : public TLMNTest {
  protected:
    // Ticks until the game that is running (or about to start) has ended; false when it never does.
    bool playOneGame(int maxTicks = 3000) {
        // The recorded messages pile up over several games, so an end is recognized by a growing
        // count and not by its mere presence.
        const int before = countSends(kCmdNotifyGameEnd);
        for (int i = 0; i < maxTicks; ++i) {
            // People move before the tick, so the turn they were given is answered before its time
            // advances.
            humansAct();
            tickRoom(1);
            if (countSends(kCmdNotifyGameEnd) > before) return true;
        }
        return false;
    }

    // People at the table act the way a careful player would: the lowest card or the lowest
    // answer, or a pass.
    virtual void humansAct() {
        TLMNProbe* r = ref();
        // turnUsed means the chair has already acted and the turn has not moved on yet; a second
        // throw in that gap would be out of place.
        if (!r || r->gameData.state != GameLogicTLMN::kStatePlaying || r->turnUsed) return;
        const int t = r->gameData.turnChair;
        CUserInfo* u = userAt(t);
        if (!u || u->isBot()) return;
        const _CardGroup hand = r->gameData.hands[t];
        const _CardGroup& table = r->gameData.lastGroup;
        std::string move;
        // A negative group type is an empty table. The throw is then free, except that a firstCard
        // of 0 or more must be part of it, so that card is played instead of the lowest.
        if (table.groupType < 0) {
            const int card = r->gameData.firstCard >= 0
                                 ? r->gameData.firstCard
                                 : *std::min_element(hand.cards, hand.cards + hand.cardCount);
            move = cardtext::tienlenText(CardUtils::makeGroup({card}));
        } else {
            _CardGroup sorted = hand;
            // Sorting a copy sets the order in which cards are tried; the first one that yields a
            // greater group ends the search, so high cards are kept back.
            TLMNRule::sortGroup(&sorted, -1);
            for (int i = 0; i < sorted.cardCount && move.empty(); ++i) {
                const _CardGroup g = TLMNRule::getGreaterGroup(hand, table, sorted.cards[i]);
                if (g.groupType >= 0) move = cardtext::tienlenText(g);
            }
        }
        // An empty move with type -1 is a pass; a real throw goes out as type 0.
        sendThrow(u, move, move.empty() ? -1 : 0);
    }
};

// ---- Complete games ------------------------------------------------------------------------

struct TableCase {
    const char* what;
    int kind;
    // Its length is also the number of players, which decides whether the whole deck is dealt.
    std::vector<bool> bots;  // one per chair
};
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.what;
}

class TLMNCompleteGameTest : public TLMNGameTest, public ::testing::WithParamInterface<TableCase> {};

// Plays three games in a row at one table to check what carries over from one to the next: the
// winner and the free opening throw.
TEST_P(TLMNCompleteGameTest, GamesRunFromDealToResultAndTheWinnerOpensTheNext) {
    const TableCase& c = GetParam();
    open(c.kind);
    for (size_t chair = 0; chair < c.bots.size(); ++chair) {
        if (c.bots[chair]) {
            seatBot(static_cast<int>(chair), kDeep);
        } else {
            seatHuman(static_cast<int>(chair), kDeep);
        }
    }
    // Fixed seeds make the deals and the bots' choices repeat on each run, so a failure can be
    // reproduced.
    reseed(17, 17);
    for (int game = 0; game < 3; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        ASSERT_TRUE(playOneGame()) << c.what << ": the game never ended";
        // The wait at the end of the loop has already started the following game, and playOneGame
        // then finishes it. That is why the count is game + 1 here and not one higher.
        ASSERT_EQ(countSends(kCmdNotifyStartGame), game + 1);
        const auto start =
            lastAs<CommandNotifyStartGameTLMN>(kCmdNotifyStartGame, CommandNotifyStartGameTLMN_fields);
        // A result arrives in one of two messages, so both are counted together; the total also
        // shows that no game sent both.
        const int results = countSends(kCmdNotifyGameResult) + countSends(kCmdNotifyU);
        EXPECT_EQ(results, game + 1) << "one result per game";
        const int winner = ref()->lastWinner;
        ASSERT_GE(winner, 0);
        // Four hands of 13 use all 52 cards, so card 0 is sure to be dealt. With two players it
        // may stay in the deck, and the check is just that some card was named.
        if (game == 0) {
            // The lowest card dealt opens the room's first game: the 3 of spades at a full table.
            EXPECT_EQ(start.data.firstCard, c.bots.size() == 4 ? 0 : start.data.firstCard);
            EXPECT_GE(start.data.firstCard, 0);
        } else {
            EXPECT_EQ(start.data.firstCard, -1);
        }
        // The winner opens the next game with a free throw.
        ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
        const auto next =
            lastAs<CommandNotifyStartGameTLMN>(kCmdNotifyStartGame, CommandNotifyStartGameTLMN_fields);
        // The server's own lastWinner is compared with the chair that the next start notice names
        // as first.
        EXPECT_EQ(next.data.firstChair, winner);
        EXPECT_EQ(next.data.firstCard, -1);
    }
}

// Each variant is played once by bots alone and once with people among them, which exercises both
// the bots' moves and humansAct.
INSTANTIATE_TEST_SUITE_P(
    Tables, TLMNCompleteGameTest,
    ::testing::Values(
        TableCase{"four bots, by cards left", kGameTLMN, {true, true, true, true}},
        TableCase{"two bots, by cards left", kGameTLMNSolo, {true, true}},
        TableCase{"four bots, by rank", kGameTLMNRank, {true, true, true, true}},
        TableCase{"a person and three bots, by cards left", kGameTLMN, {false, true, true, true}},
        TableCase{"a person and a bot, two seats", kGameTLMNSolo, {false, true}},
        TableCase{"two people and two bots, by rank", kGameTLMNRank, {false, true, false, true}}));

// ---- Random games --------------------------------------------------------------------------

struct RandomCase {
    int kind;
    // Feeds the generator behind the deals as well as the people's dice, so kind and seed together
    // identify a run.
    unsigned long seed;
};
void PrintTo(const RandomCase& c, std::ostream* os) {
    *os << "kind " << c.kind << ", seed " << c.seed;
}

// Keeps a ledger of its own beside the referee: the cards dealt and thrown, the money expected at
// each chair and the jackpot. check updates it from the messages sent and compares it with the
// referee's hands and the users' balances, so a wrong sum or card shows up at the message that
// brought it.
class TLMNRandomGameTest : public RandomGames<TLMNGameTest>,
                           public ::testing::WithParamInterface<RandomCase> {
  protected:
    // People play random legal moves, sometimes let their time run out, and now and then send
    // a request the referee must refuse without changing anything.
    void humansAct() override {
        TLMNProbe* r = ref();
        if (!r || r->gameData.state != GameLogicTLMN::kStatePlaying) return;
        const int t = r->gameData.turnChair;
        // All chairs are visited, not just the one to move, because requests out of turn are part
        // of the test.
        for (int c = 0; c < r->numSeats; ++c) {
            CUserInfo* u = userAt(c);
            if (!u || u->isBot() || r->gameData.playerStates[c] != kTLMNPlayerIn) continue;
            if (c != t || r->turnUsed) {
                if (roll(10) == 0) refusedRequest(u, c);
                continue;
            }
            // Of the values 0 to 99, 0 and 1 do nothing in this call, 2 to 7 send a bad request
            // and then still a legal move, and the rest make the move alone.
            const int choice = roll(100);
            if (choice < 2) continue;  // lets the turn run out
            if (choice < 8) refusedRequest(u, c);
            randomMove(u, c);
        }
    }

    // n must be above zero, as it is the divisor. Each call draws from the shared generator, so
    // adding or removing one changes the rest of the run for a given seed.
    int roll(int n) { return static_cast<int>(dice() % static_cast<uint32_t>(n)); }

    void randomMove(CUserInfo* u, int c) {
        TLMNProbe* r = ref();
        const _CardGroup hand = r->gameData.hands[c];
        const _CardGroup table = r->gameData.lastGroup;
        const int n = CardUtils::countOf(hand);
        // An empty hand would lead to roll(0), a division by zero.
        if (n == 0) return;
        _CardGroup move = CardUtils::emptyGroup();
        if (table.groupType < 0) {
            // The first game's compulsory card overrides the random choice; a throw without it
            // would not be legal.
            const int card = r->gameData.firstCard >= 0 ? r->gameData.firstCard : hand.cards[roll(n)];
            TLMNRule::SAutoTLMNData parts = TLMNRule::getAutoGroups(hand, true, roll(2));
            // Half the openings use the combination that the automatic grouping found around the
            // card, the other half the bare single, so both long groups and singles reach the
            // table.
            move = roll(2) ? TLMNRule::getAutoGroupWithCardId(parts, card, 0) : CardUtils::makeGroup({card});
        } else if (roll(4) > 0) {
            // The search starts at a random card and wraps around: with n = 5 and from = 3 it
            // tries 3, 4, 0, 1, 2. If none gives an answer the move stays empty and becomes a
            // pass. One time in four the branch is skipped and the player passes anyway.
            const int from = roll(n);
            for (int i = 0; i < n && CardUtils::countOf(move) == 0; ++i) {
                const _CardGroup g = TLMNRule::getGreaterGroup(hand, table, hand.cards[(from + i) % n]);
                if (g.groupType >= 0) move = g;
            }
        }
        const int thrown = countSends(kCmdNotifyThrowCard);
        const CommandNotifyThrowCardTLMN msg =
            throwOf(cardtext::tienlenText(move), CardUtils::countOf(move) ? 0 : -1);
        // A return of 0 does not show that the move was accepted, since refusedRequest gets 0 too.
        // The new throw notice is the proof.
        ASSERT_EQ(request(u, &msg, CommandNotifyThrowCardTLMN_fields), 0);
        // The count may rise by more than one, because a bot can answer with its four pairs inside
        // the same call.
        EXPECT_GT(countSends(kCmdNotifyThrowCard), thrown)
            << "a legal move of chair " << c << " was refused: " << cardtext::tienlenText(move) << " on "
            << cardtext::tienlenText(table) << " holding " << cardtext::tienlenText(hand);
    }

    // A card the player does not hold, or a single out of turn: refused, nothing changes.
    void refusedRequest(CUserInfo* u, int c) {
        TLMNProbe* r = ref();
        std::string notHeld;
        // A hand has at most 13 of the 52 cards, so the search finds one that is not held.
        for (int id = 0; id < 52 && notHeld.empty(); ++id)
            if (CardUtils::getCardIndex(r->gameData.hands[c], id) < 0)
                notHeld = cardtext::tienlenText(CardUtils::makeGroup({id}));
        const std::string before = state();
        const int sent = static_cast<int>(sends.size());
        // Type 8 is tried as well as 0, since that is the one accepted out of turn. A single card
        // is never four consecutive pairs, so it must be refused with either.
        const CommandNotifyThrowCardTLMN msg = throwOf(notHeld, roll(2) ? 0 : 8);
        ASSERT_EQ(request(u, &msg, CommandNotifyThrowCardTLMN_fields), 0);
        EXPECT_EQ(static_cast<int>(sends.size()), sent) << "a refused request sent something";
        EXPECT_EQ(state(), before) << "a refused request of chair " << c << " changed the game";
    }

    // A text snapshot of the turn, the table, the hands and who may still act. Money is not in it;
    // the ledger covers that.
    std::string state() const {
        const TLMNData& d = ref()->gameData;
        std::string s = std::to_string(d.turnChair) + cardtext::tienlenText(d.lastGroup);
        for (int c = 0; c < ref()->numSeats; ++c) s += "|" + ref()->hand(c) + (d.canTurn[c] ? "+" : "-");
        return s;
    }

    // ---- Invariants after every message -----------------------------------------------------

    void check(const SentRecord& s) {
        TLMNProbe* r = ref();
        if (!r) return;
        const TLMNData& d = r->gameData;
        switch (s.cmdId) {
            case kCmdNotifyStartGame:
                // The ledger is reset just at the deal, before a turn is given. Resetting it on a
                // start notice sent in mid-game would forget the cards already thrown.
                if (d.state == GameLogicTLMN::kStateDealt && d.turnChair < 0) onDeal();
                break;
            case kCmdNotifyChangeTurn: {
                CommandNotifyChangeTurnTLMN m = CommandNotifyChangeTurnTLMN_init_zero;
                ASSERT_TRUE(s.decode(CommandNotifyChangeTurnTLMN_fields, m));
                ASSERT_GE(m.chair, 0);
                EXPECT_EQ(d.playerStates[m.chair], kTLMNPlayerIn)
                    << "the turn went to chair " << m.chair << ", out of the game";
                // After a pass canTurn stays false until the round is over or reopened, so such a
                // chair must be skipped.
                EXPECT_TRUE(d.canTurn[m.chair]) << "the turn went to chair " << m.chair << ", which passed";
                break;
            }
            case kCmdNotifyThrowCard: {
                CommandNotifyThrowCardTLMN m = CommandNotifyThrowCardTLMN_init_zero;
                ASSERT_TRUE(s.decode(CommandNotifyThrowCardTLMN_fields, m));
                // A pass has a negative type and adds nothing to the thrown cards.
                if (m.type >= 0) {
                    for (pb_size_t i = 0; i < m.cards_count; ++i) {
                        // insert reports false for a card that is already there, which means it
                        // was thrown twice in one game.
                        EXPECT_TRUE(thrown.insert(m.cards[i]).second);
                    }
                }
                // A chop payment moves between two chairs untaxed: the receiver is credited with
                // the full sum the payer loses. Without payment the chairs are not meaningful and
                // are not read.
                if (m.money > 0) {
                    credit(m.toChair, m.money);
                    credit(m.fromChair, -m.money);
                }
                break;
            }
            case kCmdNotifyRankTLTT: {
                CommandNotifyRankTLTT m = CommandNotifyRankTLTT_init_zero;
                ASSERT_TRUE(s.decode(CommandNotifyRankTLTT_fields, m));
                // Rank money is booked with this message, before the final result, and may have
                // either sign.
                credit(m.chair, m.money);
                break;
            }
            case kCmdNotifyGameResult: {
                CommandNotifyGameResultTLMN m = CommandNotifyGameResultTLMN_init_zero;
                ASSERT_TRUE(s.decode(CommandNotifyGameResultTLMN_fields, m));
                onResult(m.winner, m.moneyChanges, m.jackpotWin, m.jackpotValue);
                break;
            }
            case kCmdNotifyU: {
                CommandNotifyUTLMN m = CommandNotifyUTLMN_init_zero;
                ASSERT_TRUE(s.decode(CommandNotifyUTLMN_fields, m));
                // Both kinds of result go through the same accounting, so each counts once and
                // passes the jackpot on.
                onResult(m.winner, m.moneyChanges, m.jackpotWin, m.jackpotValue);
                break;
            }
            case kCmdNotifyGameEnd:
                ++ended;
                break;
            default:
                break;
        }
        // The comparison comes after the switch: a card just thrown has to be in the thrown set
        // already, or it would be reported as lost.
        checkCards();
        checkMoney();
    }

    void onDeal() {
        dealt.clear();
        thrown.clear();
        expected.clear();
        for (int c = 0; c < ref()->numSeats; ++c) {
            const _CardGroup& h = ref()->gameData.hands[c];
            for (int i = 0; i < CardUtils::countOf(h); ++i) EXPECT_TRUE(dealt.insert(h.cards[i]).second);
            // Empty chairs get no entry, and credit later ignores chairs without one.
            if (const CUserInfo* u = userAt(c)) expected[c] = u->tableMoney;
        }
        ++games;
    }

    void credit(int chair, int64_t amount) {
        // A balance stops at zero: a seat with 300 that loses 500 is expected to hold 0, not -200.
        if (expected.count(chair)) expected[chair] = std::max<int64_t>(0, expected[chair] + amount);
    }

    // Books a result and recomputes it from the losers' side. changes holds one value per chair,
    // with losses negative.
    void onResult(int winner, const int64_t* changes, int64_t jackpotWin, int64_t jackpotValue) {
        ++results;
        int64_t pot = 0;
        for (int c = 0; c < ref()->numSeats; ++c) {
            if (c == winner) continue;
            // Subtracting the losses builds a positive pot: changes of -300 and -200 give 500.
            pot -= changes[c];
            credit(c, changes[c]);
        }
        // The jackpot win is not part of the winner's change, so it is added here.
        credit(winner, changes[winner] + jackpotWin);
        const SGameLogicParam& p = ref()->getParam();
        if (!ref()->isTLTT) {
            // The taxes are percentages taken off together before one integer division. With taxes
            // of 2 and 1, a pot of 500 gives 500 * 97 / 100 = 485.
            const int64_t gain = pot * (100 - p.winTax - p.jackpotTax) / 100;
            EXPECT_EQ(changes[winner], gain) << "the winner's gain is the pot less taxes";
        }
        const int64_t share = ref()->isTLTT ? ref()->jackpotShare : 0;
        // What the jackpot holds before a win is paid: the carried value, its tax on the pot and,
        // by rank, the separate share. For example 10000 + 500 * 1 / 100 = 10005.
        const int64_t fed = jackpot + pot * p.jackpotTax / 100 + share;
        if (jackpotWin > 0) {
            EXPECT_EQ(jackpotValue, fed / 10);
            // The division comes before the multiplication. With 10005 a tenth is 1000, so 1000
            // stays, 9000 is won and the remainder of 5 appears in neither.
            EXPECT_EQ(jackpotWin, 9 * (fed / 10));
        } else {
            EXPECT_EQ(jackpotValue, fed);
        }
        // The next game starts from the announced value, so a single error is not reported again
        // for each later game.
        jackpot = jackpotValue;
    }

    void checkCards() {
        std::set<int> seen = thrown;
        for (int c = 0; c < ref()->numSeats; ++c) {
            const _CardGroup& h = ref()->gameData.hands[c];
            ASSERT_LE(CardUtils::countOf(h), 13);
            for (int i = 0; i < CardUtils::countOf(h); ++i)
                EXPECT_TRUE(seen.insert(h.cards[i]).second) << "card " << h.cards[i] << " twice";
        }
        // Comparing whole sets works both ways: a missing card was lost, an extra one was made up.
        EXPECT_EQ(seen, dealt) << "cards were lost or made up";
    }

    void checkMoney() {
        for (const auto& [chair, money] : expected) {
            const CUserInfo* u = userAt(chair);
            // A chair whose user is gone has no balance to compare.
            if (u) {
                EXPECT_EQ(u->tableMoney, money) << "chair " << chair;
            }
        }
    }

    MTRand_int32 dice;  // the shared generator; the seed fixes the whole run
    std::set<int> dealt, thrown;
    // Chair to expected table money, filled at the deal and changed through credit alone until the
    // next one.
    std::map<int, int64_t> expected;
    int64_t jackpot = 0;
    int games = 0, results = 0, ended = 0;
};

TEST_P(TLMNRandomGameTest, EveryGameKeepsItsCardsAndMoneyAndEnds) {
    const RandomCase& c = GetParam();
    RandomGame game;
    game.setUp = [this, &c] {
        open(c.kind);
        const int seats = table()->getMaxUser();
        for (int chair = 0; chair < seats; ++chair) {
            // People and bots alternate, so turns keep passing between random play and the bots'
            // own logic.
            if (chair % 2 == 0) {
                seatHuman(chair, kDeep);
            } else {
                seatBot(chair, kDeep);
            }
        }
        // The ledger has to begin with the table's real jackpot, or the first result would already
        // differ.
        jackpot = table()->getJackpotValue();
    };
    game.act = [this] { humansAct(); };
    game.check = [this](const SentRecord& s) { check(s); };
    game.ticksPerGame = 3000;
    const int kGames = 25;
    play(game, static_cast<unsigned>(c.seed), kGames);
    EXPECT_EQ(ended, kGames);
    // games is counted at the deal and results at the result message, so a game that was dealt but
    // never settled, or settled twice, breaks the equality.
    EXPECT_EQ(results, games) << "one result per game";
}

// Two seeds for each variant, 25 games each, make 150 games in all.
INSTANTIATE_TEST_SUITE_P(Seeds, TLMNRandomGameTest,
                         ::testing::Values(RandomCase{kGameTLMN, 1}, RandomCase{kGameTLMN, 2},
                                           RandomCase{kGameTLMNSolo, 3}, RandomCase{kGameTLMNSolo, 4},
                                           RandomCase{kGameTLMNRank, 5}, RandomCase{kGameTLMNRank, 6}));

}  // namespace
