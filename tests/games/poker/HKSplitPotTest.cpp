// A Hong Kong stud pot split between two winners, on a table of the real local server, as the
// player sees it. Stud hands never tie (the suits decide between equal kinds), so a stud pot pays
// two hands only through a side pot. The player sits down with as much as most bots, so in each
// hand where he is not the shortest stack he loses a stake (he bets it, the first bot calls, the
// others fold, and he folds at his next turn); in the first where he is, dealt the best hand, he
// goes all in at his first turn, the bots call, and the first of them keeps betting into the later
// rounds: the chips above the player's stake make a side pot that the best bot hand takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ChairUI.h"
#include "HKTableFixture.h"
#include "PlayerStates.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "rules/CardText.h"
#include "ui/AutoFadeText.h"

namespace {

// Best first: the player's hand, then the bots' in chair order (four aces, two full houses, two
// pair), each five cards in dealing order.
const char* const kHands[] = {"Ah Ad Ac As 8h", "Kh Kd Kc Qh Qd", "Jh Jd Jc 9s 9h", "10h 10d 8s 8c Qc"};
constexpr int kChairs = SERVER::GameLogicPokerHK::kChairs;

// The stud referee of the hands the player is dealt into. While he is not the shortest stack of
// the hand: the first bot in chair order calls every bet, the others fold to any. Once he is: the
// deal above (the chairs out of the hand take the lowest cards left), the bots calling every bet
// and, once he is all in, the first bot betting the room's bet into each round that has none. The
// room takes no tax, so the pots are the plain sums of the bets.
class PlannedStudReferee : public ListeningStudReferee {
  public:
    void onInit() override {
        ListeningStudReferee::onInit();
        param.winTax = 0;
        param.jackpotTax = 0;
    }
    void onGameStart() override {
        allInHand = humanChair() >= 0 && humanIsShortest();
        if (allInHand) presetDeal(plannedDeal());
        ListeningStudReferee::onGameStart();
    }

  protected:
    int64_t botBetAmount(int chair) override {
        const int human = humanChair();
        if (human < 0) return ListeningStudReferee::botBetAmount(chair);
        const int64_t due = toCallOf(chair);
        if (!allInHand) return chair == firstBot() ? due : (due > 0 ? -1 : 0);
        if (due > 0) return due;
        const bool humanAllIn = playerState[human] == kPlayerIn && tableMoneyOf(human) == 0;
        return humanAllIn && chair == firstBot() ? betUnit : 0;
    }

  private:
    bool dealtIn(int c) const { return userAt(c) && seatStatus(c) == kSeatPlaying; }
    bool humanIsShortest() const {
        const int human = humanChair();
        for (int c = 0; c < kChairs; ++c)
            if (c != human && dealtIn(c) && tableMoneyOf(c) <= tableMoneyOf(human)) return false;
        return true;
    }
    int humanChair() const {
        for (int c = 0; c < kChairs; ++c)
            if (dealtIn(c) && !isBotChair(c)) return c;
        return -1;
    }
    int firstBot() const {
        for (int c = 0; c < kChairs; ++c)
            if (dealtIn(c) && isBotChair(c) && playerState[c] == kPlayerIn) return c;
        return -1;
    }
    // The five cards of each chair in chair order, as the referee draws them.
    std::vector<int> plannedDeal() const {
        std::vector<std::vector<int>> byChair(kChairs);
        std::vector<int> used;
        int nextBotHand = 1;
        for (int c = 0; c < kChairs; ++c) {
            if (!dealtIn(c)) continue;
            const char* text = !isBotChair(c) ? kHands[0] : kHands[nextBotHand++];
            byChair[c] = cardtext::cards(text, CardFamily::Poker);
            used.insert(used.end(), byChair[c].begin(), byChair[c].end());
        }
        int filler = PokerRule::getCardId(6, 0);  // the deck's lowest card, an eight
        std::vector<int> order;
        for (int c = 0; c < kChairs; ++c) {
            while (byChair[c].size() < 5) {
                while (std::count(used.begin(), used.end(), filler)) ++filler;
                used.push_back(filler);
                byChair[c].push_back(filler);
            }
            order.insert(order.end(), byChair[c].begin(), byChair[c].end());
        }
        return order;
    }

    bool allInHand = false;
};

class HKSplitPotTest : public HKTableFixture {
  protected:
    void SetUp() override {
        HKTableFixture::SetUp();
        serveReferees([] { return new SERVER::GameLogicPokerUS(); }, [] { return new PlannedStudReferee(); });
        ASSERT_TRUE(openTable());
    }
    // Plays until the showdown of a hand the player was dealt into as the shortest stack: in
    // such a hand all in at his first turn; in any other he bets kStake at his first turn and
    // folds at the next. Its index among the results; false when none came within the game
    // seconds.
    bool untilAllInShowdown(size_t& index, float seconds = 900) {
        double answered = -1;
        size_t starts = 0;
        bool allIn = false;
        int turns = 0;
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            const std::vector<HKEvent> results = table->of("result");
            for (size_t k = seen; k < results.size(); ++k) {
                seen = k + 1;
                const PokerHKData& d = table->resultStates[k];
                if (allIn && d.playerState[myChair()] == kPokerPlayerIn) {
                    index = k;
                    return true;
                }
            }
            if (table->starts.size() > starts) {
                starts = table->starts.size();
                const PokerHKData& d = table->starts.back();
                allIn = seated() && d.playerState[myChair()] == kPokerPlayerIn;
                for (int c = 0; c < kChairs && allIn; ++c)
                    if (c != myChair() && d.playerState[c] == kPokerPlayerIn)
                        allIn = tableMoney(c) + d.handBet[c] > tableMoney(myChair()) + d.handBet[myChair()];
                turns = 0;
            }
            const std::vector<HKEvent> turnEvents = table->of("turn");
            if (!turnEvents.empty() && turnEvents.back().chair == myChair() &&
                turnEvents.back().t > answered) {
                answered = turnEvents.back().t;
                if (allIn || turns == 0) {
                    table->actionBar->betMoney = allIn ? tableMoney(myChair()) : kStake;
                    table->actionBar->sendMsg(kBarActionBet);
                } else {
                    table->actionBar->sendMsg(kBarActionFold);
                }
                ++turns;
            }
            for (int c = 0; c < kChairs; ++c) moneyBeforeResult[c] = tableMoney(c);
            frames(1);
        }
        return false;
    }
    static int64_t tableMoney(int chair) {
        CRoomUser* seat = GlobalVar::room ? GlobalVar::room->getUserByChair(chair) : nullptr;
        return seat && seat->user ? seat->user->tableMoney : 0;
    }
    static constexpr int64_t kStake = 5000;
    size_t seen = 0;
    int64_t moneyBeforeResult[kChairs] = {};  // each chair's table money the frame before the result
    // The panel's calls of a kind at a seat, within a frame or two of a time.
    std::vector<HKCall> at(const std::string& what, int seat, double t) const {
        std::vector<HKCall> out;
        for (const HKCall& c : table->panel->calls)
            if (c.what == what && c.seat == seat && std::abs(c.t - t) <= 0.06) out.push_back(c);
        return out;
    }
};

// What each chair takes of bets made by chairs all still in, ranked best first: each in turn the
// layer up to his own bet from every chair's bet left.
std::vector<int64_t> layeredPots(std::vector<int64_t> left, const std::vector<int>& ranking) {
    std::vector<int64_t> won(left.size(), 0);
    for (int chair : ranking) {
        const int64_t level = left[chair];
        for (int64_t& bet : left) {
            const int64_t given = std::min(bet, level);
            bet -= given;
            won[chair] += given;
        }
    }
    return won;
}

std::vector<int> sortedCards(const int* cards, int count) {
    std::vector<int> out(cards, cards + count);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// The player's four aces take the main pot, the best bot hand the side pot; the pay-out runs in
// chair order with a step of 11 / 3 s: only the best hand gets the win label, the win animation
// and the lit cards, and holds the step; each winner's chips fly a second before his step ends,
// the pot drops by them (to 0 after the last), and his money label shows his new balance half a
// second later.
TEST_F(HKSplitPotTest, ASidePotPaysTheBestHandTheMainPotAndTheNextHandTheRestInChairOrder) {
    size_t k = 0;
    ASSERT_TRUE(untilAllInShowdown(k)) << "no showdown of the player all in";
    const HKEvent result = table->of("result")[k];
    const PokerHKData d = table->resultStates[k];
    const std::vector<int64_t> money = table->resultMoney[k];
    const double t = result.t;
    // The hand names shown while the pay-out runs, with when each first showed.
    std::vector<std::pair<double, std::string>> names;
    std::vector<eng::Node*> toasts;
    ASSERT_TRUE(runUntil(
        [&] {
            for (eng::Node* child : table->getChildren()) {
                if (!dynamic_cast<AutoFadeText*>(child) ||
                    std::find(toasts.begin(), toasts.end(), child) != toasts.end())
                    continue;
                toasts.push_back(child);
                for (eng::Node* part : child->getChildren())
                    if (auto* label = dynamic_cast<eng::Label*>(part))
                        names.emplace_back(studTime(), label->getString());
            }
            return studTime() > t + result.seconds - 0.5;
        },
        20));
    const int me = myChair();

    // The deal went to plan: the player's hand and the bots' in chair order, all still in.
    std::vector<int> ranking;
    ranking.push_back(me);
    for (int c = 0; c < kChairs; ++c)
        if (c != me && d.playerState[c] == kPokerPlayerIn) ranking.push_back(c);
    ASSERT_GE(ranking.size(), 2u) << "the player and at least one bot went to the showdown";
    for (size_t r = 0; r < ranking.size(); ++r) {
        const int c = ranking[r];
        const std::vector<int> want = cardtext::cards(kHands[r], CardFamily::Poker);
        EXPECT_EQ(sortedCards(want.data(), 5), sortedCards(d.hands[c].cards, d.hands[c].cardCount))
            << "chair " << c;
    }
    ASSERT_EQ((std::vector<int>{me}), result.list) << "the best hand is the player's";
    // One hand name, the best hand's, at once.
    ASSERT_EQ(1u, names.size()) << "the name of the best hand only";
    EXPECT_NEAR(t, names[0].first, 0.06);
    EXPECT_EQ(util_getConfig("groupFourKinds", eng::Value("")).asString(), names[0].second);
    // Every hand still in turned face up at once, the two winners' among them.
    for (int c : ranking) {
        const std::vector<HKCall> shown = at("cards", table->panel->cChair(c), t);
        ASSERT_FALSE(shown.empty()) << "chair " << c << " face up at the result";
        EXPECT_EQ(sortedCards(d.hands[c].cards, d.hands[c].cardCount),
                  sortedCards(shown.back().cards.data(), static_cast<int>(shown.back().cards.size())))
            << "chair " << c;
    }

    // The pots as the bets the player saw make them: the main pot his, the side pot the first
    // bot's, nothing for the others.
    std::vector<int64_t> bets(d.handBet, d.handBet + kChairs);
    for (int c = 0; c < kChairs; ++c)
        if (d.playerState[c] != kPokerPlayerIn) bets[c] = 0;
    const std::vector<int64_t> want = layeredPots(bets, ranking);
    ASSERT_EQ(want, result.wins);
    const int side = ranking[1];
    ASSERT_GT(want[me], 0);
    ASSERT_GT(want[side], 0) << "the bots bet past the player's stake";
    int64_t pot = 0;
    for (int64_t b : bets) pot += b;
    EXPECT_EQ(pot, want[me] + want[side]) << "the two winners share the whole pot";
    // Every balance after: what the chair had left after its bets, plus what it won.
    for (int c : ranking) {
        SCOPED_TRACE("chair " + std::to_string(c));
        EXPECT_EQ(moneyBeforeResult[c] + want[c], money[c]);
        EXPECT_EQ(money[c], GlobalVar::room->getUserByChair(c)->user->tableMoney);
    }
    EXPECT_EQ(want[me], money[me]) << "all in, the player holds exactly the main pot";

    // The pay-out timeline, chair by chair.
    const double step = (result.seconds - 1) / 3.0;
    double turn = t;
    int64_t left = pot;
    int paidSoFar = 0;
    for (int c = 0; c < kChairs; ++c) {
        if (d.playerState[c] == kPokerPlayerOut) continue;
        SCOPED_TRACE("chair " + std::to_string(c));
        const int seat = table->panel->cChair(c);
        const bool best = c == me;
        bool winLabel = false;
        for (const HKCall& call : at("action", seat, turn)) winLabel |= call.value == ChairUI::ACTION_WIN;
        EXPECT_EQ(best, winLabel) << "the win label for the best hand only";
        EXPECT_EQ(best, !at("win", seat, turn).empty()) << "the win animation for the best hand only";
        if (want[c] > 0) {
            ++paidSoFar;
            left -= want[c];
            const std::vector<HKCall> flights = at("flight", seat, turn + step - 1);
            ASSERT_EQ(1u, flights.size()) << "his chips fly a second before his step ends";
            EXPECT_EQ(want[c], flights[0].value);
            bool potShown = false;
            for (const HKCall& call : at("pot", -1, turn + step - 1))
                potShown |= call.value == (paidSoFar == 2 ? 0 : left);
            EXPECT_TRUE(potShown) << "the pot less his chips";
        } else {
            for (const HKCall& call : table->panel->since(t, "flight")) EXPECT_NE(seat, call.seat);
        }
        bool label = false;
        for (const HKCall& call : at("money", seat, turn + step - (want[c] > 0 ? 0.5 : 1.0)))
            label |= call.value == money[c];
        EXPECT_TRUE(label) << "his money label shows his balance";
        const std::vector<HKCall> lit = table->panel->since(t, "hl");
        const bool litHere =
            std::any_of(lit.begin(), lit.end(), [&](const HKCall& h) { return h.seat == seat; });
        EXPECT_EQ(best, litHere) << "the lit cards for the best hand only";
        if (best) {
            EXPECT_FALSE(at("hl", seat, turn + step).empty()) << "his cards lit as his step ends";
            turn += step;
        }
    }
}
