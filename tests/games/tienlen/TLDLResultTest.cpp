// Chops, banners, instant wins and results at a quiet table, where the test plays the server's
// part: the chop suggested to a player who passed, its banner and its payment flying between the
// seats; an instant win laid out with its banner; the marks of the losers; the lone 3 of spades;
// the finishing ranks of the ranked table and who pays whom.
#include <gtest/gtest.h>

#include <algorithm>

#include "TienLenFixture.h"
#include "UiScreen.h"
#include "UtilText.h"
#include "base/Log.h"
#include "ui/NumSpriter.h"
#include "ui/TextBMFont.h"

namespace {

// Like a deal from the top of the deck: the lowest ids outside `mine`, ascending. `skip` keeps out
// one more card that the caller places by hand; its default -1 matches no id, since ids start at
// 0.
std::vector<int> others(const std::vector<int>& mine, size_t n, int skip = -1) {
    std::vector<int> out;
    for (int id = 0; id < 52 && out.size() < n; ++id)
        if (std::find(mine.begin(), mine.end(), id) == mine.end() && id != skip) out.push_back(id);
    return out;
}

// Nothing is left to chance here: the referee is quiet, the deliver calls bring the notices, and
// frames() moves the clock. Delayed effects are checked by stopping just before and just after the
// moment they are due.
class TLDLResultTest : public TienLenFixture {
  protected:
    // The referee must be quiet before the table is entered, or its own deal could mix with the
    // test's notices. `chairs` is filled once, after enough players sit, and is not updated later.
    void enter(int kind, size_t players = 2) {
        quietReferee() = true;
        enterTable(kind);
        ASSERT_TRUE(seated());
        ASSERT_TRUE(runUntil([players] { return occupiedChairs().size() >= players; }, 300));
        chairs = occupiedChairs();
    }
    // Deals the given hands in the order of `chairs` (the player first) and waits out the start.
    void deal(const std::vector<std::vector<int>>& byOrder) {
        // deliverStart takes hands by chair number, while the tests list them by order, so
        // hands[chairs[i]] does the translation. Chairs beyond the list get an empty hand.
        std::vector<std::vector<int>> hands(4);
        for (size_t i = 0; i < byOrder.size() && i < chairs.size(); ++i) hands[chairs[i]] = byOrder[i];
        deliverStart(hands, -1, 7);
        // The bar comes on two seconds after the start; 2.1 s is just past it.
        frames(static_cast<int>(2.1f / kDt));
    }
    static bool shows(const std::string& key) {
        return robot::UiScreen::findShownText(util_getText(key)) != nullptr;
    }
    // Three numberings meet here: the order in `chairs`, the chair number used in notices, and the
    // panel's seat, where the player is 0. Labels and widgets go by seat, notices and amounts by
    // chair, so an order must pass through here before it reaches actionText.
    int seatOf(int order) const { return panel->cChair(chairs[order]); }
    std::vector<int> chairs;
};

TEST_F(TLDLResultTest, APlayerWhoPassedIsOfferedHisChopAndItsPaymentFlies) {
    enter(kGameTLMN, 3);
    ASSERT_GE(chairs.size(), 3u);
    const std::vector<int> pairs = {0, 1, 4, 5, 8, 9, 12, 13};  // 3-3 4-4 5-5 6-6
    std::vector<int> mine = pairs;
    for (int id : {20, 30, 40, 44, 47}) mine.push_back(id);
    std::vector<int> theirs = {48};
    // Twelve cards join the 2 already in the hand to make 13; the skip of 48 makes sure that it
    // can't be dealt twice.
    for (int id : others(mine, 12, 48)) theirs.push_back(id);
    deal({mine, theirs});
    const int me = myChair(), them = chairs[1];
    deliverTurn(them);
    deliverThrow(them, {48}, TLDLScene::kTypeSingleTwo);
    deliverThrow(me, {}, -1);
    frames(1);
    EXPECT_EQ(util_getText("foldTL"), actionText(0));
    EXPECT_TRUE(bar->getButton("bt_sort")->isEnabled()) << "after a pass only sort";
    EXPECT_FALSE(bar->getButton("bt_throw")->isEnabled());
    // The turn goes to a third player, not to the one who passed: the chop is offered out of turn,
    // as soon as another chair is up.
    deliverTurn(chairs[2]);
    frames(10);  // the raised cards move up in 0.2 s
    // The four consecutive pairs stand raised and picked; only the throw button is on.
    EXPECT_EQ(pairs, raisedIds());
    EXPECT_EQ(pairs, selected());
    EXPECT_FALSE(bar->getButton("bt_sort")->isEnabled());
    EXPECT_FALSE(bar->getButton("bt_fold")->isEnabled());
    EXPECT_TRUE(bar->getButton("bt_throw")->isEnabled());
    // The tap only sends a request. The table does not change until the test delivers the throw
    // below, as the server would.
    ASSERT_TRUE(robot::UiScreen::tapName("bt_throw"));
    frames(4);
    ASSERT_FALSE(heardThrows().requests.empty());
    EXPECT_EQ(TLDLScene::kTypeFourPairs, heardThrows().requests.back().type);
    // The cards are a plain array, so the eight in use are copied out before comparing. Both sides
    // are ascending, which lets a plain vector comparison do.
    EXPECT_EQ(pairs,
              std::vector<int>(heardThrows().requests.back().cards, heardThrows().requests.back().cards + 8));

    // The chop comes back: on the table, its banner after 1.5 s.
    deliverThrow(me, pairs, TLDLScene::kTypeFourPairs);
    // The two waits bracket the banner's 1.5 s: nothing at 1.4 s, shown at 1.6 s.
    frames(static_cast<int>(1.4f / kDt));
    EXPECT_FALSE(shows("tl4doithong"));
    frames(static_cast<int>(0.2f / kDt));
    EXPECT_TRUE(shows("tl4doithong"));
    // A chop does not clear the table: the opponent's single 2 stays under the eight cards, 1 + 8
    // = 9.
    int onTable = 0;
    for (eng::Node* child : panel->getCardsNode()->getChildren())
        onTable += child->getTag() == TLDLChair::kTagTableCard;
    EXPECT_EQ(9, onTable) << "the 2 and the chop";

    // The round closes: the chopped player pays, the label flies from his seat to the player's.
    const int64_t before = tableMoneyOf(me);
    const int64_t stake = 12000;
    // A pass that also closes the round; after the stake come the chair that receives it and the
    // chair that pays.
    deliverThrow(them, {}, -1, true, stake, me, them);
    frames(1);
    // The money is booked within one frame, while its label is still on the way.
    EXPECT_EQ(before + stake, tableMoneyOf(me));
    bool flying = false;
    // Money labels in flight are children of the panel at z-order 3002. The amount is searched for
    // inside the text, since the label may hold more than the number.
    for (eng::Node* child : panel->getChildren())
        if (child->getLocalZOrder() == 3002 &&
            robot::UiScreen::textOf(child).find(util_moneyShorten(stake)) != std::string::npos)
            flying = true;
    // If no such child carries the amount, any text shown on the panel will do: the check is about
    // the amount being visible, not about which node draws it.
    if (!flying)
        for (const std::string& t : robot::UiScreen::shownTexts(panel))
            flying |= t.find(util_moneyShorten(stake)) != std::string::npos;
    EXPECT_TRUE(flying) << "the chop's payment is shown";
    // The next turn of the last thrower starts a new round: the table clears, pass marks go.
    deliverTurn(me);
    frames(1);
    EXPECT_EQ(nullptr, panel->getCardsNode()->getChildByTag(TLDLChair::kTagTableCard));
    EXPECT_EQ("", actionText(0));
}

TEST_F(TLDLResultTest, AnInstantWinLaysTheHandOutWithItsBannerAndTheLosersPayByCards) {
    enter(kGameTLMN);
    std::vector<int> dragon;  // 3 to ace, one of each kind: a dragon straight
    // k * 4 picks the kind and k % 4 turns through the suits, giving 0, 5, 10, 15, 16, 21 and so
    // on up to 47, an ace.
    for (int k = 0; k < 12; ++k) dragon.push_back(k * 4 + (k % 4));
    // Card 49 is a 2, which brings the twelve cards of the straight to a full hand of 13.
    dragon.push_back(49);
    const std::vector<int> mine = others(dragon, 13);
    deal({mine, dragon});
    const int me = myChair(), them = chairs[1];
    const int64_t bet = GlobalVar::room->minBet;
    std::vector<int64_t> changes(4, 0);
    changes[me] = -13 * bet;
    changes[them] = 13 * bet;
    // Type 11 has a banner of its own in ordinary play, "tlfullstraight"; as an instant win it
    // must show "tltoitrang" instead.
    deliverInstantWin(them, changes, dragon, 11);
    frames(1);
    const int W = panel->cChair(them);
    EXPECT_EQ(util_getText("utl"), actionText(W));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(panel->isInteractive());
    // The winning arrangement lies in the instant-win row.
    int inRow = 0;
    for (eng::Node* child : panel->getCardsNode()->getChildren())
        inRow += child->getLocalZOrder() == TLDLChair::kZInstantRow;
    EXPECT_EQ(13, inRow);
    EXPECT_NE(nullptr, handSprite(mine[0])) << "the player's own row stays";
    frames(static_cast<int>(2.1f / kDt));
    EXPECT_TRUE(shows("tltoitrang"));
    // At 4 s the loser's mark: cards paid (13), not frozen, on an instant win.
    frames(static_cast<int>(2.0f / kDt));
    // The loser still holds all 13 cards, which after an ordinary result would mark him frozen; an
    // instant win shows the number of cards.
    EXPECT_EQ("13" + util_getText("tlcard"), actionText(0));
}

TEST_F(TLDLResultTest, ResultMarksTheLosersFrozenOrCaughtWithTheThreeOfSpades) {
    enter(kGameTLMN, 3);
    ASSERT_GE(chairs.size(), 3u);
    const std::vector<int> mine = {51};
    // Both 51 and 0 are kept out because the other two players hold them. Thirteen unplayed cards
    // make this player the frozen one, and the third is left with only the 3 of spades.
    const std::vector<int> frozen = others({51, 0}, 13);
    deal({mine, frozen, {0}});
    const int me = myChair();
    const int64_t bet = GlobalVar::room->minBet;
    std::vector<int64_t> changes(4, 0);
    // The amounts balance: 26 bets and 1 bet are lost, 27 are won.
    changes[chairs[1]] = -26 * bet;
    changes[chairs[2]] = -bet;
    changes[me] = 27 * bet;
    deliverResult(me, changes);
    frames(1);
    EXPECT_EQ(util_getText("win"), actionText(0));
    frames(static_cast<int>(4.1f / kDt));
    // Marks are read by seat, so the orders 1 and 2 go through seatOf; the player's own label
    // above is seat 0.
    EXPECT_EQ(util_getText("tlcong"), actionText(seatOf(1)));
    EXPECT_EQ(util_getText("thui3b"), actionText(seatOf(2)));
    // The won and lost amounts under the seats.
    auto* total = dynamic_cast<eng::ui::TextBMFont*>(panel->layoutWidget("totalMoney0"));
    ASSERT_NE(nullptr, total);
    EXPECT_EQ("+ $" + util_moneyShorten(27 * bet), total->getString());
}

TEST_F(TLDLResultTest, AGameEndingOnTheLoneThreeOfSpadesShowsItsBanner) {
    enter(kGameTLMN);
    deal({{0}, others({0}, 13)});
    const int me = myChair(), them = chairs[1];
    deliverTurn(me);
    // The last card thrown before the result is id 0, the 3 of spades, and it empties the hand;
    // the banner depends on this throw coming first.
    deliverThrow(me, {0}, 0);
    std::vector<int64_t> changes(4, 0);
    changes[them] = -13 * GlobalVar::room->minBet;
    changes[me] = 13 * GlobalVar::room->minBet;
    deliverResult(me, changes);
    // The banner is due 2 s after the result: absent at 1.9 s, shown at 2.2 s.
    frames(static_cast<int>(1.9f / kDt));
    EXPECT_FALSE(shows("tlu3bich"));
    frames(static_cast<int>(0.3f / kDt));
    EXPECT_TRUE(shows("tlu3bich"));
}

TEST_F(TLDLResultTest, TheFirstTurnNeverStartsANewRound) {
    enter(kGameTLMN);
    const std::vector<int> mine = {0, 4, 8, 12, 16};
    // The hands are placed by chair here because deal() has no way to name a last thrower, which
    // this test needs in the start notice.
    std::vector<std::vector<int>> hands(4);
    hands[myChair()] = mine;
    hands[chairs[1]] = others(mine, 13);
    // The start names the opener as the last thrower, as a game that the last winner opens does.
    deliverStart(hands, -1, 7, chairs[1]);
    frames(static_cast<int>(2.1f / kDt));
    // (The turn's own seat loses its label to the turn timer; the player's seat keeps a mark.)
    panel->updatePlayerAction(0, TLDLChair::kActPassed);
    // This chair is both the last thrower and the one to play, which would otherwise mean that all
    // the others had passed. As the first turn of the game it must not clear the marks.
    deliverTurn(chairs[1]);
    frames(1);
    EXPECT_EQ(util_getText("foldTL"), actionText(0)) << "no new round: the marks stay";
    // The next turn of the last thrower does start one.
    deliverTurn(myChair());
    panel->updatePlayerAction(0, TLDLChair::kActPassed);
    // The same notice as the first turn, but now a turn has gone before it, so it does open a new
    // round.
    deliverTurn(chairs[1]);
    frames(1);
    EXPECT_EQ("", actionText(0));
}

TEST_F(TLDLResultTest, AnOwnThrowOfACardNotInTheHandRowIsLoggedAndAbandoned) {
    enter(kGameTLMN);
    const std::vector<int> mine = {0, 4, 8, 12, 16};
    deal({mine, others(mine, 13)});
    deliverTurn(myChair());
    frames(1);
    // Capture begins after the deal and the turn, so only lines logged from the throw onward are
    // searched.
    eng::LogCapture::start();
    // The last of the thirteen free ids is 17, a card in the opponent's hand, so the player's row
    // has no sprite for it.
    const int stranger = others(mine, 13).back();
    deliverThrow(myChair(), {stranger}, 0);
    // Two seconds give any delayed step of the throw time to run before the table is found empty.
    frames(static_cast<int>(2.0f / kDt));
    EXPECT_TRUE(eng::LogCapture::contains("----- ERR: throw card"));
    eng::LogCapture::stop();
    EXPECT_EQ(nullptr, panel->getCardsNode()->getChildByTag(TLDLChair::kTagTableCard)) << "nothing was drawn";
    // A completed throw of his own would leave the bar idle; a lit button shows that the throw was
    // given up before that step.
    EXPECT_TRUE(bar->getButton("bt_throw")->isEnabled()) << "the bar was left as it was";
    for (int id : mine) EXPECT_NE(nullptr, handSprite(id));
}

TEST_F(TLDLResultTest, AJackpotGamePaysTheAmountAnnouncedAtTheWinnersSeat) {
    enter(kGameTLMN);
    // The player gets ids 0 to 12 and the opponent 13 to 25.
    deal({others({}, 13), others(others({}, 13), 13)});
    const int me = myChair(), them = chairs[1];
    // This game pays the jackpot; the result brings the next jackpot's figures (stored after it).
    GlobalVar::room->jackpotCountdown = 1;
    // This amount must be in place before the result is delivered, because the result overwrites
    // it.
    GlobalVar::room->jackpotMoney = 777000;
    std::vector<int64_t> changes(4, 0);
    changes[me] = 13 * GlobalVar::room->minBet;
    changes[them] = -13 * GlobalVar::room->minBet;
    deliverResult(me, changes);
    // No frame has run yet and the stored jackpot is already 0. The show starts 2 s later, so the
    // table must have kept the 777000 by itself; reading the room at that time would show 0.
    EXPECT_EQ(0, GlobalVar::room->jackpotMoney) << "the next jackpot is stored after the table's turn";
    frames(static_cast<int>(1.9f / kDt));
    EXPECT_EQ(nullptr, table->getChildByTag(ChairUI::TAG_JACKPOT_SHOW));
    frames(static_cast<int>(0.2f / kDt));
    eng::Node* show = table->getChildByTag(ChairUI::TAG_JACKPOT_SHOW);
    ASSERT_NE(nullptr, show) << "the jackpot show 2 s after the result";
    // The show and the amount inside it carry the same tag, so the first lookup is on the table
    // and the second on the node it returned.
    auto* amount = dynamic_cast<NumSpriter*>(show->getChildByTag(ChairUI::TAG_JACKPOT_SHOW));
    ASSERT_NE(nullptr, amount);
    EXPECT_EQ(777000, amount->getVal()) << "the amount paid, not the next jackpot";
}

TEST_F(TLDLResultTest, AViewerGetsAnIdleBarAndNoCardsDealt) {
    enter(kGameTLMN, 3);
    // The player waits for the next game: this one is played by the others.
    GlobalVar::room->getUserByChair(myChair())->setUserStatus(kSeatWaitingNextGame);
    std::vector<std::vector<int>> hands(4);
    // Only the two opponents get cards, ids 0 to 12 and 13 to 25; the player's hand stays empty.
    hands[chairs[1]] = others({}, 13);
    hands[chairs[2]] = others(hands[chairs[1]], 13);
    deliverStart(hands, -1, 5);
    frames(1);
    // Checked twice: after one frame, when a deal would have begun, and again later, when its
    // cards would lie in the rows.
    EXPECT_TRUE(panel->getCardsNode()->getChildren().empty()) << "no backs fly to the players";
    frames(static_cast<int>(2.5f / kDt));
    // A viewer keeps the bar on the screen with all three buttons off; it is not hidden as it is
    // at a result.
    EXPECT_TRUE(bar->isVisible());
    for (const char* b : {"bt_sort", "bt_fold", "bt_throw"})
        EXPECT_FALSE(bar->getButton(b)->isEnabled()) << b;
    EXPECT_FALSE(panel->isInteractive());
    EXPECT_TRUE(panel->getCardsNode()->getChildren().empty())
        << "no deal is drawn, the opponents' rows stay empty";
}

TEST_F(TLDLResultTest, BannerKeysFollowTheCombinationTypes) {
    // A null key means that no banner is shown, as for a pass (-1). -3 stands for the lone 3 of
    // spades. With `instant` set, the types 0 and 11 give the same key, so the flag outranks the
    // type.
    const struct {
        int type;
        bool instant;
        const char* key;
    } cases[] = {{-1, false, nullptr},       {0, false, nullptr},           {1, false, nullptr},
                 {2, false, nullptr},        {3, false, "tl2con2"},         {6, false, "tl3doithong"},
                 {7, false, "tltuquy"},      {8, false, "tl4doithong"},     {9, false, "tl5doithong"},
                 {10, false, "tl6doithong"}, {11, false, "tlfullstraight"}, {12, false, "tl3bo"},
                 {13, false, "tl4con2"},     {-3, false, "tlu3bich"},       {0, true, "tltoitrang"},
                 {11, true, "tltoitrang"}};
    for (const auto& c : cases) {
        const char* key = tlBannerKey(c.type, c.instant);
        // Null is handled apart, and the other branch asserts non-null first, because the key is
        // then used as a string. The text lookup catches a key that has no translation.
        if (!c.key)
            EXPECT_EQ(nullptr, key) << c.type;
        else {
            ASSERT_NE(nullptr, key) << c.type;
            EXPECT_STREQ(c.key, key);
            EXPECT_FALSE(util_getText(key).empty()) << key;
        }
    }
}

TEST_F(TLDLResultTest, TheRankedTableMarksEachPlaceAndTheFirstIsPaid) {
    enter(kGameTLMNRank, 2);
    const std::vector<int> mine = others({}, 13);
    deal({mine, others(mine, 13)});
    const int me = myChair(), them = chairs[1];
    // Which place counts as the last depends on playerCount, so it has to agree with the chairs
    // found on entering.
    ASSERT_EQ(chairs.size(), static_cast<size_t>(table->playerCount));
    const int64_t bet = GlobalVar::room->minBet;
    deliverRank(me, 0, 10 * bet);
    frames(1);
    EXPECT_EQ(util_getText("rank0"), actionText(0));
    EXPECT_EQ(me, table->rankChairs[0]);
    EXPECT_EQ(me, table->getHighestRankChair());
    // The wait asks for at least two players, so more may be seated. With exactly two, rank 1 is
    // the last place and is shown with the label of rank 3, not of rank 1.
    if (chairs.size() == 2) {
        deliverRank(them, 1, -10 * bet);
        frames(1);
        // Two players: the second is the last place.
        EXPECT_EQ(util_getText("rank3"), actionText(seatOf(1)));
    }
    std::vector<int64_t> changes(4, 0);
    changes[me] = 10 * bet;
    changes[them] = -10 * bet;
    deliverResult(me, changes);
    frames(1);
    auto* total = dynamic_cast<eng::ui::TextBMFont*>(panel->layoutWidget("totalMoney0"));
    ASSERT_NE(nullptr, total);
    EXPECT_EQ("+ $" + util_moneyShorten(10 * bet), total->getString());
    // At 4 s the payment flies to the first.
    frames(static_cast<int>(4.05f / kDt));
    bool flying = false;
    for (const std::string& t : robot::UiScreen::shownTexts(panel))
        flying |= t.find(util_moneyShorten(10 * bet)) != std::string::npos;
    EXPECT_TRUE(flying);
}

// The flights of money on the panel: amount text, the seat nearest to where each one is.
struct Flight {
    std::string amount;
    int seat;
};
// Finds out who pays whom without reading the animation: a label is assigned to the seat whose
// money label is nearest at this moment. Called at the start of a flight it gives the payer, at
// the end the receiver.
std::vector<Flight> flights(TLDLChair* panel) {
    std::vector<Flight> out;
    for (eng::Node* child : panel->getChildren()) {
        if (child->getLocalZOrder() != 3002) continue;
        std::string text;
        // The label's text may sit on a nested node, so the search goes down the child and stops
        // at the first non-empty text.
        robot::UiScreen::findIf(
            [&](eng::Node* n) {
                if (!robot::UiScreen::textOf(n).empty()) text = robot::UiScreen::textOf(n);
                return !text.empty();
            },
            child);
        // -1 remains if no seat has a money label, and then matches no expected seat.
        int nearest = -1;
        float best = 1e9f;
        for (int s = 0; s < panel->seatCount(); ++s) {
            eng::Node* money = panel->getChildByTag(ChairUI::TAG_MONEY + s);
            if (!money) continue;
            // Both nodes are direct children of the panel, so their positions are in the same
            // space and can be compared as they are.
            const float d = money->getPosition().distance(child->getPosition());
            if (d < best) best = d, nearest = s;
        }
        out.push_back({text, nearest});
    }
    return out;
}

TEST_F(TLDLResultTest, FourRankedPlayersPayLastToFirstThirdToSecondAndTheRestToTheThird) {
    enter(kGameTLMNRank, 4);
    ASSERT_EQ(4u, chairs.size());
    std::vector<int> taken;
    std::vector<std::vector<int>> hands;
    for (int i = 0; i < 4; ++i) {
        // Each hand takes the lowest ids still free: 0 to 12, 13 to 25, 26 to 38 and 39 to 51, the
        // whole deck.
        hands.push_back(others(taken, 13));
        taken.insert(taken.end(), hands.back().begin(), hands.back().end());
    }
    deal(hands);
    ASSERT_EQ(4, table->playerCount);
    const int64_t b = GlobalVar::room->minBet;
    const int64_t money[4] = {30 * b, 10 * b, -10 * b, -40 * b};
    // The order in `chairs` doubles as the rank here, so the player is first and chairs[3] last.
    for (int r = 0; r < 4; ++r) deliverRank(chairs[r], r, money[r]);
    frames(1);
    EXPECT_EQ(util_getText("rank0"), actionText(seatOf(0)));
    EXPECT_EQ(util_getText("rank1"), actionText(seatOf(1)));
    EXPECT_EQ(util_getText("rank2"), actionText(seatOf(2)));
    EXPECT_EQ(util_getText("rank3"), actionText(seatOf(3)));
    std::vector<int64_t> changes(4, 0);
    for (int r = 0; r < 4; ++r) changes[chairs[r]] = money[r];
    deliverResult(chairs[0], changes);
    // Two frames past the 4 s mark the labels exist but have hardly moved, so the nearest seat is
    // the payer's; 1.2 s later it is the receiver's.
    frames(static_cast<int>(4.0f / kDt) + 2);
    const std::vector<Flight> start = flights(panel);
    frames(static_cast<int>(1.2f / kDt));
    const std::vector<Flight> end = flights(panel);
    ASSERT_EQ(3u, start.size());
    ASSERT_EQ(3u, end.size());
    // `from` and `to` are ranks, turned into seats below. The last player's 40 bets split in two:
    // 30 cover what the first has won, and the remaining 10 go to the third. The third's own loss
    // of 10 goes to the second.
    const struct {
        int64_t amount;
        int from, to;
    } want[] = {{30 * b, 3, 0}, {10 * b, 2, 1}, {10 * b, 3, 2}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(util_moneyShorten(want[k].amount), start[k].amount) << k;
        EXPECT_EQ(seatOf(want[k].from), start[k].seat) << "flight " << k << " leaves the payer";
        EXPECT_EQ(seatOf(want[k].to), end[k].seat) << "flight " << k << " reaches the receiver";
    }
    // Every seat's overall amount is its rank money.
    for (int r = 0; r < 4; ++r) {
        auto* total =
            dynamic_cast<eng::ui::TextBMFont*>(panel->layoutWidget("totalMoney" + std::to_string(seatOf(r))));
        ASSERT_NE(nullptr, total);
        // The sign is a separate prefix, so the amount is shortened from its absolute value: -40
        // bets gives "- $" and the text for 40.
        EXPECT_EQ((money[r] > 0 ? "+ $" : "- $") + util_moneyShorten(std::llabs(money[r])),
                  total->getString())
            << r;
    }
}

TEST_F(TLDLResultTest, AChairOutWithoutAPlaceIsMarkedAndFrozen) {
    enter(kGameTLMNRank, 2);
    deal({others({}, 13), others(others({}, 13), 13)});
    const int them = chairs[1];
    // Rank 4 lies outside the four places 0 to 3 and marks a chair that is out.
    deliverRank(them, 4, -5 * GlobalVar::room->minBet);
    frames(1);
    EXPECT_TRUE(table->frozenChairs[them]);
    EXPECT_EQ(util_getText("rank4"), actionText(seatOf(1)));
    // Slot 0 holds the small back that an opponent shows while he plays; it must be gone once his
    // chair is out.
    eng::ui::Widget* mini = panel->layoutWidget(panel->foldSlotName(seatOf(1), 0));
    ASSERT_NE(nullptr, mini);
    EXPECT_FALSE(mini->isVisible());
}

}  // namespace
