// The Mậu binh showdown on a scripted table: the row-by-row schedule and its timings, the
// sweep, a special hand of the focus player next to an empty chair, a special claim the server
// refused settled as the server settled it, and notices with values outside the table refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedBinhFixture.h"
#include "UtilText.h"
#include "nodes/Sprite.h"

namespace {

const char* const kStrong =
    "As Ah Ad Ac 2c | Ks Kh Kd 3c 3d | Qs Qh 4c";  // beats the three below, row by row
const char* const kJacks = "Js Jh Jd 5c 5d | 10s 10h 6c 6d 7c | 9s 9h 8c";
const char* const kEights = "8s 8h 8d 2s 2h | 7s 7h 6s 6h 3s | 5s 5h 4s";
const char* const kQueens = "Qc Qd 10c 10d 2d | 9c 9d 4h 4d 3h | Kc Jc 7d";
const char* const kSixPairs = "2s 2h 3s 3h 4s 4h 5s 5h 6s 6h 7s 7h 8s";
constexpr double kFrame = 0.06;

class BinhShowdownTest : public ScriptedBinhFixture {};

TEST_F(BinhShowdownTest, FourPlayersAreComparedRowByRowEveryThreeSeconds) {
    open(0, {1, 2, 3});
    start({0, 1, 2, 3}, {kStrong, kJacks, kEights, kQueens});
    frames(100);
    result({0, 1, 2, 3}, {kStrong, kJacks, kEights, kQueens}, {1, 1, 1, 1}, {30000, -10000, -10000, -10000});
    const Timeline t = watch(36.0f);
    EXPECT_NEAR(t.title[0], 1.5, kFrame);
    EXPECT_NEAR(t.title[1], 10.5, kFrame);
    EXPECT_NEAR(t.title[2], 19.5, kFrame);
    EXPECT_EQ(t.comparisons, 9);
    EXPECT_NEAR(t.overlayGone, 28.5, kFrame);
    EXPECT_NEAR(t.handOver, 34.5, kFrame);
}

TEST_F(BinhShowdownTest, TwoPlayersTakeThreeComparisons) {
    open(0, {1});
    start({0, 1}, {kStrong, kJacks});
    frames(100);
    result({0, 1}, {kStrong, kJacks}, {1, 1}, {3000, -3000});
    sounds();
    Timeline t = watch(14.0f);
    // Winning all three rows against one player alone is no sweep of the table: he is swept.
    const std::string swept = labelText("lblSapChi" + std::to_string(panel->cChair(1)));
    EXPECT_EQ(swept.find(util_getText("sapChi")), 0u) << swept;
    const std::vector<std::string> played = sounds();
    EXPECT_EQ(std::find(played.begin(), played.end(), Constants::ASS_SND_BRAVO), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), Constants::ASS_SND_SMOKE), played.end());
    const Timeline rest = watch(4.0f);
    EXPECT_NEAR(t.title[0], 1.5, kFrame);
    EXPECT_NEAR(t.title[1], 4.5, kFrame);
    EXPECT_NEAR(t.title[2], 7.5, kFrame);
    EXPECT_EQ(t.comparisons, 3);
    EXPECT_NEAR(t.overlayGone, 10.5, kFrame);
    EXPECT_NEAR(rest.handOver, 16.5, kFrame);
}

TEST_F(BinhShowdownTest, ASweepOfTheTableIsCelebratedAndEveryonePaysTheSweeper) {
    open(0, {1, 2, 3});
    start({0, 1, 2, 3}, {kStrong, kJacks, kEights, kQueens});
    frames(100);
    result({0, 1, 2, 3}, {kStrong, kJacks, kEights, kQueens}, {1, 1, 1, 1}, {30000, -10000, -10000, -10000});
    sounds();
    watch(28.6f);
    const std::vector<std::string> played = sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), Constants::ASS_SND_BRAVO), played.end());
    watch(3.2f);
    const CLIENT::sBinhUserData* users = BinhChair::logic()->getUserDatas();
    int64_t total = 0;
    for (int q = 1; q < 4; ++q) total += users[0].totalMoney[q];
    EXPECT_GT(total, 0);
    EXPECT_EQ(labelText("lblSapChi0"), "+ $" + util_moneyShorten(total));
    for (int q = 1; q < 4; ++q)
        EXPECT_EQ(labelText("lblSapChi" + std::to_string(panel->cChair(q))),
                  "- $" + util_moneyShorten(users[0].totalMoney[q]));
}

// The player's special hand is celebrated and not compared; the comparisons are those of the
// first other player in the game, also when an empty chair comes first.
TEST_F(BinhShowdownTest, AFocusSpecialHandHandsTheComparisonsToAPlayingChair) {
    open(1, {2, 3});
    start({1, 2, 3}, {kSixPairs, kStrong, kJacks});
    frames(100);
    sounds();
    result({1, 2, 3}, {kSixPairs, kStrong, kJacks}, {4, 1, 1}, {24000, -6000, -18000});
    const Timeline t = watch(12.0f);
    EXPECT_NEAR(t.title[0], 1.5, kFrame);
    EXPECT_NEAR(t.title[2], 7.5, kFrame);
    EXPECT_EQ(t.comparisons, 3);
    EXPECT_EQ(labelIn(panel->miniPanel(), "lblBinhLung0"), util_getText("binh6pairs"));
    const std::vector<std::string> played = sounds();
    EXPECT_TRUE(std::find(played.begin(), played.end(), Constants::ASS_SND_FIREWORK) != played.end() ||
                std::find(played.begin(), played.end(), Constants::ASS_SND_FIREWORK_ALT) != played.end());
}

// The player claimed six pairs without holding them; the server scored the hand as arranged
// (type 1), and the table settles and shows it that way: no special name, rows compared.
TEST_F(BinhShowdownTest, ARefusedClaimIsShownAsTheServerSettledIt) {
    open(0, {1});
    start({0, 1}, {kJacks, kStrong});
    frames(100);
    result({0, 1}, {kJacks, kStrong}, {1, 1}, {-3000, 3000});
    const Timeline t = watch(11.0f);
    EXPECT_EQ(t.comparisons, 3);
    EXPECT_NE(labelIn(panel->miniPanel(), "lblBinhLung0"), util_getText("binh6pairs"));
    const CLIENT::sBinhUserData* users = BinhChair::logic()->getUserDatas();
    EXPECT_EQ(users[0].binhType, 1);
    EXPECT_LT(users[0].totalMoney[1], 0);
}

TEST_F(BinhShowdownTest, NoticesOutsideTheTableAreRefusedWithALogLine) {
    open(0, {1, 2});
    // A dealt card id outside the deck: the hand is not drawn.
    start({0, 1, 2}, {kStrong, kJacks, kEights});
    frames(2);
    eng::LogCapture::clear();
    BinhData bad = BinhChair::logic()->getGameData();
    (void)bad;
    table->binhReady(9, true);
    EXPECT_TRUE(eng::LogCapture::contains("outside the table"));
    frames(100);
    // A result whose hand holds an id outside the deck: that hand is not shown, the others are.
    CommandNotifyGameResultBinh msg = CommandNotifyGameResultBinh_init_zero;
    msg.cmdId = kCmdNotifyGameResult;
    msg.hands_count = msg.moneyChanges_count = msg.tableMoney_count = msg.binhTypes_count = 4;
    const char* hands[3] = {kStrong, kJacks, kEights};
    for (int c = 0; c < 4; ++c) {
        msg.hands[c] = c < 3 ? binhCards(hands[c]) : CardUtils::emptyGroup();
        msg.binhTypes[c] = c < 3 ? 1 : -1;
    }
    msg.hands[2].cards[4] = 77;
    msg.jackpotChair = -1;
    eng::LogCapture::clear();
    deliver(msg, CommandNotifyGameResultBinh_fields);
    EXPECT_TRUE(eng::LogCapture::contains("outside the deck"));
    frames(40);
    auto frameOf = [this](int chair) {
        auto* s = dynamic_cast<eng::Sprite*>(
            panel->getRootWidget()->getChildByTag(BinhChair::kTagCard + 100 * panel->cChair(chair)));
        return s ? s->getSpriteFrameName() : std::string("<none>");
    };
    EXPECT_EQ(frameOf(2), ChairUI::getCardTextureName(-1, false, true)) << "still face down";
    frames(40);  // the first comparison turns the first row's cards of chair 1
    EXPECT_NE(frameOf(1), ChairUI::getCardTextureName(-1, false, true));
}

TEST_F(BinhShowdownTest, ADealtHandWithACardOutsideTheDeckIsNotDrawn) {
    open(0, {1});
    CommandNotifyStartBinh msg = CommandNotifyStartBinh_init_zero;
    msg.cmdId = kCmdNotifyStartGame;
    msg.timeLeft = 70;
    msg.binhData.state = 5;
    msg.binhData.hands_count = msg.binhData.seatStates_count = 4;
    for (int c = 0; c < 4; ++c) msg.binhData.hands[c] = CardUtils::emptyGroup();
    msg.binhData.hands[0] = binhCards(kStrong);
    msg.binhData.hands[0].cards[3] = 60;
    msg.binhData.seatStates[0] = msg.binhData.seatStates[1] = kBinhSeatArranging;
    room->getUserByChair(0)->setUserStatus(kSeatPlaying);
    room->getUserByChair(1)->setUserStatus(kSeatPlaying);
    eng::LogCapture::clear();
    deliver(msg, CommandNotifyStartBinh_fields);
    frames(100);
    EXPECT_TRUE(eng::LogCapture::contains("is refused"));
    // Backs only, which take no touch.
    for (eng::Node* child : panel->zoomPanel()->getChildren()) {
        auto* card = dynamic_cast<eng::Sprite*>(child);
        if (card && child->getTag() >= BinhChair::kTagCard) {
            EXPECT_EQ(card->getSpriteFrameName(), ChairUI::getCardTextureName(-1, false, true));
        }
    }
}

}  // namespace
