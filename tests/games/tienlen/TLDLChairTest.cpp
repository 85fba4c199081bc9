// The Tiến lên seats panel on its own table: the card pictures (our atlas is in poker order, so a
// Tiến lên kind moves one place and keeps its suit), the seats' action labels, the small backs.
#include <gtest/gtest.h>

#include "TienLenFixture.h"

namespace {

TEST(TLDLChairPictures, EveryCardShowsItsOwnFace) {
    const struct {
        int id;
        int picture;
    } cases[] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {45, 49}, {47, 51}, {48, 0}, {51, 3}, {-1, -1}, {52, -1}};
    for (const auto& c : cases) EXPECT_EQ(c.picture, TLDLChair::getClientCardIdx(c.id)) << c.id;
    // Every id has a picture of its own.
    std::vector<int> seen;
    for (int id = 0; id < 52; ++id) seen.push_back(TLDLChair::getClientCardIdx(id));
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < 52; ++i) EXPECT_EQ(i, seen[i]);
    EXPECT_EQ("ico_card4.png", TLDLChair::faceFrame(0));
}

class TLDLChairTest : public TienLenFixture {};

TEST_F(TLDLChairTest, ActionCodesShowTheirTexts) {
    quietReferee() = true;
    enterTable(kGameTLMN);
    const struct {
        int code;
        std::string text;
    } cases[] = {{1005, "5" + util_getText("tlcard")},
                 {1000, ""},
                 {-1, util_getText("foldTL")},
                 {-2, util_getText("utl")},
                 {-3, util_getText("tlcong")},
                 {-4, util_getText("thui3b")},
                 {1100, util_getText("rank0")},
                 {1102, util_getText("rank2")},
                 {1103, util_getText("rank3")},
                 {1104, util_getText("rank4")},
                 {1, util_getText("win")}};
    for (const auto& c : cases) {
        panel->updatePlayerAction(0, c.code);
        auto* label = dynamic_cast<eng::Label*>(panel->getChildByTag(ChairUI::TAG_ACTION));
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(c.text, label->getString()) << c.code;
        const bool rankColour = c.code > 1100 && c.code <= 1104;
        EXPECT_EQ(rankColour ? eng::Color3B(255, 255, 128) : eng::Color3B::YELLOW, label->getColor())
            << c.code;
    }
    panel->updatePlayerAction(0, 0);
    EXPECT_EQ("", actionText(0));
    // The small back shows beside an opponent holding cards, never beside the player.
    panel->updateCardMini(0, 5, false);
    EXPECT_FALSE(panel->layoutWidget("imgFold000")->isVisible());
    panel->updateCardMini(2, 3, false);
    EXPECT_TRUE(panel->layoutWidget("imgFold200")->isVisible());
    panel->updateCardMini(2, 0, false);
    EXPECT_FALSE(panel->layoutWidget("imgFold200")->isVisible());
}

}  // namespace
