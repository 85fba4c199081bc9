// The row labels and the status label of the player's hand while he arranges: over many random
// hands each row is named as the rules type it and a hand is marked fouled exactly when the
// server would score it fouled; the special hands offered; the fouled warning in both panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ScriptedBinhFixture.h"
#include "UtilText.h"
#include "logic/GameLogicBinh.h"

namespace {

class BinhLabelsTest : public ScriptedBinhFixture {
  protected:
    void SetUp() override {
        ScriptedBinhFixture::SetUp();
        open(0, {1});
        start({0, 1},
              {"As Ah Ad Ac 2c | Ks Kh Kd 3c 3d | Qs Qh 4c", "Js Jh Jd 5c 5d | 10s 10h 6c 6d 7c | 9s 9h 8c"});
        frames(100);  // dealt, turned, labelled
        ASSERT_TRUE(panel->orderEnabled);
    }
    // Puts a hand in the panel as the player's arrangement and relabels it.
    void arrange(const _CardGroup& hand) {
        int* cards = ChairUI::prepareCardsMem(13, 0);
        for (int i = 0; i < 13; ++i) cards[i + 1] = hand.cards[i];
        panel->updateCards(0, cards, false);
        ChairUI::deleteCardsMem(cards);
        panel->setBinhGroupLbls(0);
    }
    std::string zoom(const std::string& name) const { return labelIn(panel->zoomPanel(), name); }
    eng::Color3B zoomColour(const std::string& name) const {
        return BinhChair::findIn(panel->zoomPanel(), name)->getColor();
    }
};

TEST_F(BinhLabelsTest, RowLabelsAndTheFouledMarkAgreeWithTheServersScoring) {
    std::mt19937 random(20261228);
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i) deck[i] = i;
    int fouled = 0;
    for (int round = 0; round < 400; ++round) {
        std::shuffle(deck.begin(), deck.end(), random);
        _CardGroup hand = CardUtils::emptyGroup();
        for (int i = 0; i < 13; ++i) CardUtils::addCard(hand, deck[i]);
        SCOPED_TRACE(cardtext::toText(hand, CardFamily::Poker));
        arrange(hand);
        const int type = BinhChair::rules().getBinhType(hand);
        const bool special = type >= 4 || ((type == 2 || type == 3) && BinhChair::_canShowBao(hand, type));
        EXPECT_EQ(table->bar->barState, special ? BinhBar::kStateSpecial : BinhBar::kStateArranging);
        if (special) continue;
        SERVER::sBinhUserData scored{};
        SERVER::GameLogicBinh::copyUserData(hand, scored);
        SERVER::GameLogicBinh::makeUserData(scored);
        const bool serverFouled = scored.binhType == 0;
        fouled += serverFouled;
        EXPECT_EQ(panel->checkBinhLung(0), serverFouled);
        EXPECT_EQ(zoom("lblBinhLung0"), serverFouled ? util_getText("binhLungLbl") : "");
        for (int r = 0; r < 3; ++r) {
            _CardGroup row = CardUtils::emptyGroup();
            for (int i = 5 * r; i < 5 * r + (r == 2 ? 3 : 5); ++i) CardUtils::addCard(row, hand.cards[i]);
            const int rowType = SERVER::GameLogicBinh::findBestGroup(row).groupType;
            EXPECT_EQ(zoom("lblChi0_" + std::to_string(r)), BinhChair::_getGroupType(rowType, true))
                << "row " << r;
        }
    }
    EXPECT_GT(fouled, 50) << "random hands are mostly fouled as dealt";
}

TEST_F(BinhLabelsTest, AFouledArrangementIsMarkedInBothPanels) {
    // A pair in the first row under two pairs in the second.
    arrange(binhCards("2s 2h 7d 9c Jd | 3s 3h 4s 4h 8c | 5s 6c Kd"));
    EXPECT_EQ(zoom("lblBinhLung0"), util_getText("binhLungLbl"));
    EXPECT_EQ(zoomColour("lblBinhLung0"), eng::Color3B::WHITE);
    EXPECT_EQ(zoom("lblChi0_0"), util_getText("groupPair"));
    EXPECT_EQ(zoom("lblChi0_1"), util_getText("groupTwoPairsHK"));
    panel->enableOrderCard(false, 0);  // as "bt_ready" does
    EXPECT_EQ(labelIn(panel->miniPanel(), "lblBinhLung0"), util_getText("binhLungLbl"));
    EXPECT_EQ(BinhChair::findIn(panel->miniPanel(), "lblBinhLung0")->getColor(), eng::Color3B::WHITE);
    // Rows of equal strength do not foul; a valid hand reads ready in green once shown.
    panel->enableOrderCard(true, -1);
    arrange(binhCards("2s 2h 7d 9c Jd | 2d 2c 7s 9d Jh | 5s 6c Kd"));
    EXPECT_EQ(zoom("lblBinhLung0"), "");
    panel->enableOrderCard(false, 0);
    EXPECT_EQ(labelIn(panel->miniPanel(), "lblBinhLung0"), util_getText("readyBinh"));
    EXPECT_EQ(BinhChair::findIn(panel->miniPanel(), "lblBinhLung0")->getColor(), eng::Color3B::GREEN);
}

TEST_F(BinhLabelsTest, SpecialHandsAreOfferedAsTheirShapeAllows) {
    struct Case {
        const char* hand;
        bool offered;
        const char* text;
    };
    const Case cases[] = {
        // Three flushes out of order, then in order.
        {"2s 4s 6s 8h 10h | 2c 4c 6c 8c 10s | 3h 5h Jh", false, ""},
        {"2s 4s 6s 8s 10s | 2c 4c 6c 8c 10c | 3h 5h Jh", true, "binh3flush"},
        // Six pairs and the dragon, whatever the order.
        {"2s 3h 2h 3s 4s | 5h 4h 5s 6h 6s | 7h 7s Kd", true, "binh6pairs"},
        {"As 3h 2h Ks 4s | 5h Qh 6s 7h 8s | 9h 10s Jd", true, "binhDragonStraight"},
        // Three straights only when the rows are straights.
        {"2s 3h 4d 5c 6s | 3c 4c 5d 6d 7h | 8s 9d 10c", true, "binh3straight"},
        {"2s 3h 4d 5c 8s | 3c 4c 5d 6d 7h | 6s 9d 10c", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        arrange(binhCards(c.hand));
        EXPECT_EQ(table->bar->barState, c.offered ? BinhBar::kStateSpecial : BinhBar::kStateArranging);
        if (c.offered) {
            EXPECT_EQ(zoom("lblBinhLung0"), util_getText(c.text));
            EXPECT_EQ(zoom("lblChi0_0"), "") << "a special hand names no row";
        }
    }
}

}  // namespace
