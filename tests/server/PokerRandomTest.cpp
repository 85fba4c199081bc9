// Many seeded hold'em and Hong Kong stud games of bots and a human who bets
// (and in stud chooses) at random, legal or not, with the table's invariants
// checked after every message the server sends: the pot is the sum of the
// bets, no card is dealt twice, every turn goes to a player still in, and the
// chips of every finished game add up.
#include <random>
#include <string>
#include <vector>

#include "Command.pb.h"
#include "PokerTableFixture.h"
#include "RandomGames.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"

namespace {

using SERVER::GameLogicPokerHK;
using SERVER::GameLogicPokerUS;
using SERVER::PokerTable;

// What both tables share: a fresh room per seed (level seed % 2) of bots and one human at chair
// 0, refilled between games; the human bets at random on his turns, now and then letting the time
// run out. Each table adds its own checks (extra) and its own moves before every tick (beforeTick).
template <typename Referee>
class PokerRandomTest : public RandomGames<PokerTableFixture<Referee>> {
  protected:
    using Base = RandomGames<PokerTableFixture<Referee>>;

    // Each seed builds one RandomGame from callbacks and hands it to play. The callbacks hold
    // extra and beforeTick by reference, which is sound because the game lives no longer than this
    // call. The this-> prefixes are needed because the base depends on Referee, so its names are
    // not found without them.
    void playSeeds(int kind, const std::vector<unsigned>& seeds, int gamesPerSeed,
                   const std::function<void(const SentRecord&, const std::string&)>& extra,
                   const std::function<void()>& beforeTick) {
        for (unsigned seed : seeds) {
            RandomGame game;
            game.setUp = [this, kind, seed] {
                this->open(kind, static_cast<int>(seed % 2), nullptr, 0,
                           static_cast<int>(seed));  // a fresh room
                // The human's draws restart with every seed, so his choices do not depend on the
                // seeds played before.
                this->human.seed(seed);
            };
            game.beforeGame = [this](int g) {
                if (g == 1) this->refill();
            };
            game.act = [this, &beforeTick] {
                Referee* r = this->ref();
                ASSERT_NE(r, nullptr);
                if (this->table()->getRoomState() == SERVER::kRoomOpen) this->refill();
                // The table's own moves come before the turn is read, because they may fold or
                // remove the very player whose turn it was.
                beforeTick();
                const int turn = r->getTurnChair();
                const CUserInfo* u = this->userAt(turn);
                // The draw comes last, so human() advances only on a human's open turn. One draw
                // in eight skips the bet, which merely delays him a tick: act draws again while
                // the turn lasts.
                if (r->getState() == PokerTable::kStateWaitTurn &&
                    r->getDelayStep() == PokerTable::kStepTimeOut && u && !u->isBot() &&
                    this->human() % 8 != 0) {
                    this->randomHumanBet(turn);
                }
            };
            game.check = [this, &extra](const SentRecord& s) {
                // Messages can be sent while there is no table or game logic; the checks below use
                // both without testing again.
                if (!this->ref() || !this->table()) return;
                const std::string where = this->where();
                checkShared(s, where);
                extra(s, where);
            };
            game.endId = kCmdNotifyGameResult;
            game.ticksPerGame = 400;
            // checkShared adds one to games at each result and nothing here resets it, so the
            // count is compared with its value before the seed: 50 games asked for must add
            // exactly 50.
            const int before = this->games;
            this->play(game, seed, gamesPerSeed);
            EXPECT_EQ(this->games, before + gamesPerSeed) << "seed " << seed << ": the games stalled";
            // The first failing seed ends the run, so its messages are not buried under those of
            // later seeds.
            if (this->HasFailure()) return;
        }
    }

    // After every message of either table.
    void checkShared(const SentRecord& s, const std::string& where) {
        Referee* r = this->ref();
        this->expectTableSound(where);
        switch (s.cmdId) {
            case kCmdNotifyStartGame:
                // Must happen before the result arrives, since expectMoneyConserved compares
                // against what is noted here.
                this->noteGameStart();
                break;
            case kCmdNotifyChangeTurn:
                EXPECT_EQ(r->getPlayerState(r->getTurnChair()), PokerTable::kPlayerIn) << where;
                break;
            case kCmdNotifyGameResult:
                ++this->games;
                this->expectMoneyConserved(where);
                break;
            default:
                break;
        }
    }
};

// ---- Hold'em ---------------------------------------------------------------------------------

class PokerUSRandomTest : public PokerRandomTest<GameLogicPokerUS> {
  protected:
    // Reads the live game logic rather than the message, whose id only selects the checks.
    void checkHoldem(const SentRecord& s, const std::string& where) {
        GameLogicPokerUS* us = ref();
        EXPECT_LE(us->getRaiseCount(), 2) << where;
        EXPECT_LE(us->getPublicCards().cardCount, 5) << where;
        switch (s.cmdId) {
            case kCmdNotifyStartGame: {
                // The remaining deck, the hands and the board must not overlap. Their number is
                // not checked because cards set aside for empty chairs are in none of them: with
                // three players it is 33 + 6 + 5 = 44 of 52.
                const PokerUSData data = us->getGameData();
                std::vector<int> cards(data.deck, data.deck + data.deckCount);
                for (int c = 0; c < 7; ++c) {
                    const _CardGroup& h = us->getHand(c);
                    cards.insert(cards.end(), h.cards, h.cards + h.cardCount);
                }
                const _CardGroup& board = us->getPreDealtBoard();
                cards.insert(cards.end(), board.cards, board.cards + board.cardCount);
                expectDistinct(cards, where);
                break;
            }
            case kCmdNotifyChangeTurn: {
                const int turn = us->getTurnChair();
                // A player who is all in has nothing left to bet and must not get a turn. An empty
                // chair counts as 0 chips and fails too.
                EXPECT_GT(userAt(turn) ? userAt(turn)->tableMoney : 0, 0) << where;
                break;
            }
            case kCmdNotifyDealCard:
                // Compares the whole board so far, so after the flop, turn and river the first 3,
                // 4 and 5 cards must match what was laid down at the start.
                for (int i = 0; i < us->getPublicCards().cardCount; ++i)
                    EXPECT_EQ(us->getPublicCards().cards[i], us->getPreDealtBoard().cards[i]) << where;
                break;
            default:
                break;
        }
    }
};

TEST_F(PokerUSRandomTest, SeededGamesKeepTheirInvariantsAfterEveryMessage) {
    playSeeds(
        kGamePokerUS, {1, 2, 3, 4, 5, 6}, 50,
        [this](const SentRecord& s, const std::string& w) { checkHoldem(s, w); }, [] {});
}

// Now and then a seated player stands up, leaves or disconnects in the middle of a game, whatever
// he bet: his chips go to the players who stay, and a win is never lost while one of them is seated.
TEST_F(PokerUSRandomTest, PlayersWhoGoInTheMiddleOfAGameLeaveNoChipsUnpaid) {
    std::mt19937 going;
    auto check = [this](const SentRecord& s, const std::string& where) {
        checkHoldem(s, where);
        if (s.cmdId != kCmdNotifyGameResult) return;
        bool anyoneSeated = false;
        for (int c = 0; c < ref()->getChairs(); ++c) {
            // A user at the chair is not enough: one who left during the game can keep his seat,
            // under another status, until the game ends.
            anyoneSeated = anyoneSeated || (userAt(c) && table()->getUserByChair(c)->status == kSeatPlaying);
        }
        // With nobody seated there may be no one to take the pot, so unpaid chips are accepted
        // only then.
        if (anyoneSeated) {
            EXPECT_EQ(ref()->getLastResult().unpaid, 0) << where;
        }
    };
    auto maybeGo = [this, &going] {
        GameLogicPokerUS* us = ref();
        // No number is drawn while the table is idle; otherwise about one tick in five goes on to
        // pick a chair.
        if (!us || us->getState() == PokerTable::kStateIdle || going() % 5 != 0) return;
        const int chair = static_cast<int>(going() % static_cast<uint32_t>(us->getChairs()));
        CUserInfo* user = userAt(chair);
        // Empty chairs and players already gone are passed over, so departures are rarer than one
        // tick in five: with three of seven chairs playing, 1/5 * 3/7, about one in twelve. Bots
        // can be picked as well as the human.
        if (!user || table()->getUserByChair(chair)->status != kSeatPlaying) return;
        switch (going() % 3) {
            case 0:
                disconnect(user);
                break;
            case 1:
                leave(user);
                break;
            default: {
                CommandRequestStandUp up = CommandRequestStandUp_init_zero;
                up.cmdId = kCmdRequestStandUp;
                requestFromChair(chair, &up, CommandRequestStandUp_fields);
                break;
            }
        }
    };
    // Seeded once for the whole test, not per seed, so the departures run on from one seed to the
    // next. Playing seed 13 alone would give other departures than playing it after 11 and 12.
    going.seed(7);
    playSeeds(kGamePokerUS, {11, 12, 13, 14}, 30, check, maybeGo);
}

// ---- Hong Kong stud --------------------------------------------------------------------------

class PokerHKRandomTest : public PokerRandomTest<GameLogicPokerHK> {
  protected:
    void checkStud(const SentRecord& s, const std::string& where) {
        GameLogicPokerHK* hk = ref();
        for (int c = 0; c < 5; ++c) {
            const _CardGroup& hand = hk->getHand(c);
            for (int i = 0; i < hand.cardCount; ++i) {
                // Visible hands are always a leading part of the hand fixed at the start; choosing
                // a card turns it up but must not move it.
                EXPECT_EQ(hand.cards[i], hk->getPreDealtHand(c).cards[i]) << where;
                if (i >= 2) {
                    EXPECT_EQ(hand.cardFlags[i], 1) << where << ": cards after the first two lie face up";
                }
            }
            // Only players still in keep pace with the deal; one who folded may hold fewer cards.
            if (hk->getPlayerState(c) == PokerTable::kPlayerIn) {
                EXPECT_EQ(hand.cardCount, hk->getDealtCount()) << where;
            }
        }
        switch (s.cmdId) {
            case kCmdNotifyStartGame: {
                const PokerHKData data = hk->getGameData();
                std::vector<int> cards(data.deck, data.deck + data.deckCount);
                for (int c = 0; c < 5; ++c) {
                    const _CardGroup& pre = hk->getPreDealtHand(c);
                    cards.insert(cards.end(), pre.cards, pre.cards + pre.cardCount);
                }
                // Unlike in hold'em the total is fixed, because the hands laid out for all five
                // chairs are counted whether or not anyone sits there.
                EXPECT_EQ(cards.size(), 28u) << where;
                expectDistinct(cards, where);
                break;
            }
            case kCmdNotifyDealCard: {
                CommandNotifyDealCardPokerHK deal = CommandNotifyDealCardPokerHK_init_zero;
                // Here the message itself is tested: -1 must stand for exactly the chairs not in
                // the game, so neither a missing card nor a card for a folded player passes.
                EXPECT_TRUE(s.decode(CommandNotifyDealCardPokerHK_fields, deal));
                for (int c = 0; c < 5; ++c)
                    EXPECT_EQ(deal.cards[c] == -1, hk->getPlayerState(c) != PokerTable::kPlayerIn) << where;
                break;
            }
            default:
                break;
        }
    }

    int choose(int chair, int index) {
        CommandRequestChoosePublicCard req = CommandRequestChoosePublicCard_init_zero;
        req.cmdId = kCmdRequestChoosePublicCard;
        req.index = index;
        return requestFromChair(chair, &req, CommandRequestChoosePublicCard_fields);
    }
};

TEST_F(PokerHKRandomTest, SeededGamesKeepTheirInvariantsAfterEveryMessage) {
    // Runs before each tick, after act has made sure the logic exists. Once either of the first
    // two cards is face up the choice is made, so he never asks twice and the reply can be
    // predicted exactly.
    const auto choosesNow = [this] {
        GameLogicPokerHK* hk = ref();
        const _CardGroup& mine = hk->getHand(0);
        if (!userAt(0) || hk->getState() != PokerTable::kStateChoosing ||
            hk->getPlayerState(0) != PokerTable::kPlayerIn || mine.cardFlags[0] || mine.cardFlags[1] ||
            human() % 4 != 0)
            return;
        const int index = static_cast<int>(human() % 3);  // 2 is refused
        // A refused index leaves both cards face down, so a later tick can try again.
        EXPECT_EQ(choose(0, index), index < 2 ? 0 : kErrIllegalMove);
    };
    playSeeds(
        kGamePokerHK, {11, 12, 13, 14, 15, 16}, 50,
        [this](const SentRecord& s, const std::string& w) { checkStud(s, w); }, choosesNow);
}

}  // namespace
