// Many Tá lả games with fixed seeds: bots, and humans making random moves
// (legal ones, refused ones, time-outs and the odd departure). After every
// message: no card is duplicated or lost, every turn goes to a chair that
// plays, and every chair's chips are what the messages say they are. Every
// game ends.
#include "RandomGames.h"
#include "TalaFixture.h"

namespace {

class TalaRandomGameTest : public RandomGames<TalaFixture> {
  protected:
    enum Seat { kEmpty, kBot, kHuman };

    // Plays `games` games at a table seated as given, with moves drawn from `seed`.
    void playGames(const std::vector<Seat>& seats, int games, unsigned seed) {
        RandomGame game;
        game.setUp = [this, &seats] {
            openTala();
            layout = seats;
            fillSeats();
        };
        game.beforeGame = [this](int g) {
            if (g == 1) {
                startGameNow();
            } else {
                fillSeats();
                ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 30)) << "the next game did not start";
            }
            seenTurns = sendsOf(kCmdNotifyChangeTurn).size();
        };
        // A human acts once on each turn he is given.
        game.act = [this] {
            const size_t turns = sendsOf(kCmdNotifyChangeTurn).size();
            const CUserInfo* user = userAt(turn());
            if (turns != seenTurns && phase() != Tala::kPhaseNone && user && !user->isBot()) {
                seenTurns = turns;
                actAsHuman(turn());
            }
        };
        game.check = [this](const SentRecord& s) { checkMessage(s); };
        game.ticksPerGame = 1500;
        play(game, seed, games);
        EXPECT_GT(results, 0);
    }

  private:
    void fillSeats() {
        for (int c = 0; c < static_cast<int>(layout.size()); ++c) {
            if (userAt(c) || layout[c] == kEmpty) continue;
            if (layout[c] == kBot) {
                seatBot(c, kChips);
            } else {
                seatHuman(c, kChips);
            }
        }
    }

    // One random action of the human whose turn it is.
    void actAsHuman(int chair) {
        if (chance(25) == 0) return;  // lets the time run out
        if (chance(60) == 0 && phase() == Tala::kPhaseThrow) {
            leave(userAt(chair));
            return;
        }
        _CardGroup hand = state().hands[chair];
        const int count = CardUtils::countOf(hand);
        switch (phase()) {
            case Tala::kPhaseGetCard: {
                const int prev = tala()->getPrevPlayingChair(chair);
                const _CardGroup& pile = state().piles[prev < 0 ? chair : prev];
                const int top = CardUtils::countOf(pile) > 0 ? pile.cards[CardUtils::countOf(pile) - 1] : -1;
                if (chance(4) == 0) getCard(chair, chance(7) - 1, chance(52));  // most likely refused
                if (top >= 0 && chance(2) == 0) getCard(chair, prev, top);
                if (phase() == Tala::kPhaseGetCard) draw(chair);
                break;
            }
            case Tala::kPhaseThrow: {
                if (chance(4) == 0) throwCard(chair, cardName(chance(52)));
                for (int tries = 0; tries < 3 && phase() == Tala::kPhaseThrow && count > 0; ++tries) {
                    const int id = hand.cards[chance(count)];
                    if (TalaRule::checkThrowCard(id, hand, hand)) throwCard(chair, cardName(id));
                }
                break;
            }
            case Tala::kPhaseSpend: {
                const auto found = tala()->getSpendAbles(hand);
                const int pick = chance(3);
                if (pick == 0 || found.empty()) {
                    spend(chair, {}, true);
                } else if (pick == 1) {
                    spend(chair, {});
                } else {
                    const auto& entry = found[chance(static_cast<int>(found.size()))];
                    spend(chair, {{entry.chair[0], cardName(entry.card), entry.meld[0]}});
                }
                break;
            }
            case Tala::kPhaseShow: {
                CommandNotifyShowCardsTaLa req = CommandNotifyShowCardsTaLa_init_zero;
                req.cmdId = kCmdNotifyShowCards;
                req.melds = TalaRule::getUserAllPhom(hand, false);
                // Now and then only the first meld, which may keep an eaten card back.
                if (req.melds.meldCount > 1 && chance(5) == 0) req.melds.meldCount = 1;
                for (int m = 0; m < req.melds.meldCount; ++m) req.melds.melds[m].groupType = chance(2);
                requestFromChair(chair, &req, CommandNotifyShowCardsTaLa_fields);
                break;
            }
            default:
                break;
        }
    }

    // ---- Invariants after every message ------------------------------------------------

    void checkMessage(const SentRecord& s) {
        expectCardsConserved();
        checkTurnNotice(s);
        // A departure during the game takes five bets at once and the chips leave the table.
        for (int c = 0; c < Tala::kChairs; ++c) {
            if (tala()->getLeaverPenalty(c) > 0) charged[c] = true;
        }
        switch (s.cmdId) {
            case kCmdNotifyStartGame: {
                CommandNotifyStartGameTaLa start = CommandNotifyStartGameTaLa_init_zero;
                ASSERT_TRUE(s.decode(CommandNotifyStartGameTaLa_fields, start));
                if (start.data.phase != Tala::kPhaseDealt) break;  // a late viewer's copy
                for (int c = 0; c < Tala::kChairs; ++c) ledger[c] = money(c);
                std::fill(std::begin(charged), std::end(charged), false);
                break;
            }
            case kCmdNotifyGetCard: {
                CommandNotifyGetCardTaLa got = CommandNotifyGetCardTaLa_init_zero;
                ASSERT_TRUE(s.decode(CommandNotifyGetCardTaLa_fields, got));
                if (got.source < 0) break;
                EXPECT_GT(got.amount, 0);
                ledger[got.source] = std::max<int64_t>(0, ledger[got.source] - got.amount);
                ledger[got.chair] += got.amount;
                expectLedger();
                break;
            }
            case kCmdNotifyU: {
                CommandNotifyUTaLa u = CommandNotifyUTaLa_init_zero;
                ASSERT_TRUE(s.decode(CommandNotifyUTaLa_fields, u));
                checkResult(u.winner, u.moneyChange, u.tableMoney, u.jackpotWin, u.jackpotValue);
                break;
            }
            case kCmdNotifyGameResult: {
                CommandNotifyGameResultTaLa r = CommandNotifyGameResultTaLa_init_zero;
                ASSERT_TRUE(s.decode(CommandNotifyGameResultTaLa_fields, r));
                checkResult(r.winner, r.moneyChange, r.tableMoney, r.jackpotWin, r.jackpotValue);
                break;
            }
            default:
                break;
        }
    }

    void expectLedger() const {
        for (int c = 0; c < Tala::kChairs; ++c) {
            if (!charged[c] && userAt(c)) {
                EXPECT_EQ(money(c), ledger[c]) << "chair " << c << "'s chips";
            }
        }
    }

    // Losers pay what the message says (stopping at 0), the winner gets the gross less taxes and
    // the jackpot when it falls due, and the jackpot keeps a tenth of what it held.
    void checkResult(int winner, const int64_t* change, const int64_t* tableMoney, int64_t jackpotWin,
                     int64_t jackpotValue) {
        ++results;
        ASSERT_TRUE(winner >= 0 && winner < Tala::kChairs);
        int64_t gross = 0;
        for (int c = 0; c < Tala::kChairs; ++c) {
            gross += tala()->getLeaverPenalty(c);
            if (c == winner) continue;
            EXPECT_LE(change[c], 0) << "chair " << c << " gained without winning";
            gross -= change[c];
            if (!charged[c]) ledger[c] = std::max<int64_t>(0, ledger[c] + change[c]);
        }
        EXPECT_EQ(change[winner], gross * 93 / 100 + jackpotWin) << "the winner's share of " << gross;
        ledger[winner] += change[winner];
        const int64_t pool = jackpotBefore + gross * 2 / 100;
        if (jackpotWin > 0) {
            EXPECT_EQ(jackpotWin, 9 * (pool / 10));
            EXPECT_EQ(jackpotValue, pool / 10);
        } else {
            EXPECT_EQ(jackpotValue, pool);
        }
        jackpotBefore = jackpotValue;
        for (int c = 0; c < Tala::kChairs; ++c) {
            if (charged[c] || !userAt(c)) continue;
            EXPECT_EQ(tableMoney[c], ledger[c]) << "chair " << c << " in the result";
        }
        expectLedger();
    }

    std::vector<Seat> layout;
    size_t seenTurns = 0;
    int64_t ledger[Tala::kChairs] = {};
    bool charged[Tala::kChairs] = {};
    int64_t jackpotBefore = 0;
    int results = 0;
};

TEST_F(TalaRandomGameTest, FourBots) {
    playGames({kBot, kBot, kBot, kBot}, 25, 101);
}
TEST_F(TalaRandomGameTest, AHumanAmongThreeBots) {
    playGames({kBot, kHuman, kBot, kBot}, 25, 202);
}
TEST_F(TalaRandomGameTest, TwoHumansAndABot) {
    playGames({kHuman, kEmpty, kHuman, kBot}, 25, 303);
}
TEST_F(TalaRandomGameTest, FourHumans) {
    playGames({kHuman, kHuman, kHuman, kHuman}, 20, 404);
}

}  // namespace
