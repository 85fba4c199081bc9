// The hand-ranking help on a hold'em table of the real local server: the popup's rows, the
// player's own hand class in yellow (none for a watcher), and a touch anywhere closing it
// without reaching the table below.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "HoldemFixture.h"
#include "PokerBar.h"
#include "PokerHelp.h"
#include "PokerRule.h"
#include "ScreenDriver.h"
#include "UtilText.h"
#include "VantoScene.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"

namespace {

// A table holding the bar and, at the left edge above it, the help button.
class HelpTable : public VantoScene {
  public:
    static HelpTable* create() {
        return eng::createWith(new (std::nothrow) HelpTable(), [](HelpTable* t) { return t->init(); });
    }
    void addWidgets() {
        bar = PokerBar::create();
        ASSERT_NE(nullptr, bar->loadGUI(Constants::UI_G_POKER_BAR));
        addChild(bar, 4);
        help = PokerHelp::create();
        ASSERT_NE(nullptr, help);
        help->setAnchorPoint(eng::Vec2(0, 0));
        help->setPosition(0, static_cast<float>(bar->getHeight()));
        addChild(help, 4);
    }
    PokerBar* bar = nullptr;
    PokerHelp* help = nullptr;
};

const eng::Color3B kYellow(255, 255, 0);

class PokerHelpTest : public HoldemFixture {
  protected:
    void SetUp() override {
        HoldemFixture::SetUp();
        VantoScene::setTableFactory(kGamePokerUS, [] { return HelpTable::create(); });
        enterHoldemTable();
        table = current<HelpTable>();
        ASSERT_NE(nullptr, table);
        table->addWidgets();
    }
    eng::Node* popup() const { return GlobalVar::curScene->getChildByTag(PokerHelp::kTagPopup); }
    // The name labels of the popup, bottom row first.
    std::vector<eng::Label*> names() const {
        std::vector<eng::Label*> out;
        if (eng::Node* p = popup())
            for (eng::Node* child : p->getChildren())
                if (auto* label = dynamic_cast<eng::Label*>(child)) out.push_back(label);
        std::sort(out.begin(), out.end(),
                  [](eng::Label* a, eng::Label* b) { return a->getPositionY() < b->getPositionY(); });
        return out;
    }
    int yellowRow() const {
        const std::vector<eng::Label*> rows = names();
        int found = -1;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->getColor() == kYellow) {
                EXPECT_EQ(-1, found) << "one yellow row at most";
                found = static_cast<int>(i);
            }
        return found;
    }
    HelpTable* table = nullptr;
    testsupport::ScreenDriver screen;
};

}  // namespace

TEST_F(PokerHelpTest, ThePopupListsTheTenHandClassesLowestAtTheBottom) {
    const char* const keys[10] = {"groupHighCard",      "groupPair",      "groupTwoPairs",  "groupThreeKinds",
                                  "groupStraight",      "groupFlush",     "groupFullHouse", "groupFourKinds",
                                  "groupStraightFlush", "groupRoyalFlush"};
    ASSERT_TRUE(screen.tap("btHelp"));
    screen.frames(1);
    eng::Node* p = popup();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(PokerHelp::kZPopup, p->getLocalZOrder());
    const std::vector<eng::Label*> rows = names();
    ASSERT_EQ(10u, rows.size());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(util_getText(keys[i]), rows[i]->getString()) << "row " << i;
        EXPECT_FLOAT_EQ(102.0f * i + 50, rows[i]->getPositionY());
    }
    // Five mini cards a row, each a frame of the atlas; the royal flush row shows 10 to ace of hearts.
    int cards = 0;
    for (eng::Node* child : p->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (!sprite || child->getLocalZOrder() != 2) continue;
        ++cards;
        EXPECT_GT(sprite->getContentSize().width, 0) << "a mini card frame is missing";
    }
    EXPECT_EQ(50, cards);
    const int royal[5] = {8 * 4 + 3, 9 * 4 + 3, 10 * 4 + 3, 11 * 4 + 3, 12 * 4 + 3};
    for (int j = 0; j < 5; ++j) EXPECT_EQ(royal[j], table->help->rowCards[9][j]);
    EXPECT_EQ(6 * 4 + 3, table->help->rowCards[0][0]) << "the high-card row starts with the 8 of hearts";
}

TEST_F(PokerHelpTest, TheYellowRowIsThePlayersBestHandClass) {
    ASSERT_TRUE(untilMyTurn());
    PokerUSData d = state();
    const int me = myChair();
    ASSERT_EQ(1, d.playerState[me]);
    const _CardGroup best = PokerRule::findBestGroup(d.hands[me], d.publicCards);
    const int expected = best.groupType == -1 ? 0 : best.groupType;
    EXPECT_EQ(expected, table->help->processPlayerCardGroup());
    ASSERT_TRUE(screen.tap("btHelp"));
    screen.frames(1);
    EXPECT_EQ(expected, yellowRow());
    // Fixed at opening: it does not follow later cards. Three public cards of his first card's
    // rank come while it is open, making him four of a kind.
    ASSERT_LE(d.publicCards.cardCount, 2) << "room on the board for three more";
    const int rank = d.hands[me].cards[0] / 4;
    CommandNotifyDealCardPokerUS deal = CommandNotifyDealCardPokerUS_init_zero;
    deal.cmdId = kCmdNotifyDealCard;
    for (int suit = 0; suit < 4; ++suit)
        if (rank * 4 + suit != d.hands[me].cards[0]) deal.cards[deal.cards_count++] = rank * 4 + suit;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(pbutil::encode(CommandNotifyDealCardPokerUS_fields, &deal, 256, bytes));
    ASSERT_EQ(0, logic()->onServerMsg(kCmdNotifyDealCard, bytes.data(), static_cast<unsigned>(bytes.size())));
    const int later = table->help->processPlayerCardGroup();
    ASSERT_NE(expected, later) << "the new cards change his hand's class";
    screen.frames(2);
    EXPECT_EQ(expected, yellowRow()) << "the open popup keeps the class it opened with";
    screen.tapAt(eng::Vec2(1280, 720));
    screen.frames(1);
    EXPECT_EQ(nullptr, popup());
    // Opened again, it shows the class of the cards now held.
    ASSERT_TRUE(screen.tap("btHelp"));
    screen.frames(1);
    EXPECT_EQ(later, yellowRow());
}

TEST_F(PokerHelpTest, AWatcherOrAPlayerOutOfTheHandSeesNoYellowRow) {
    ASSERT_TRUE(untilMyTurn());
    CLIENT::CRoom* room = GlobalVar::room;
    const int seatedChair = room->myChair;
    // A watcher's chair is the seat count, one past every per-chair array of the hand.
    room->myChair = room->getMaxUser();
    EXPECT_EQ(-1, table->help->processPlayerCardGroup());
    ASSERT_TRUE(screen.tap("btHelp"));
    screen.frames(1);
    EXPECT_EQ(-1, yellowRow());
    screen.tapAt(eng::Vec2(100, 1300));
    screen.frames(1);
    room->myChair = seatedChair;

    // A chair that is in no hand: the first chair whose state is 0, if the table has one.
    const PokerUSData d = state();
    for (int c = 0; c < static_cast<int>(d.playerState_count); ++c) {
        if (d.playerState[c] != 0) continue;
        room->myChair = c;
        EXPECT_EQ(-1, table->help->processPlayerCardGroup()) << "chair " << c;
        room->myChair = seatedChair;
        break;
    }
}

TEST_F(PokerHelpTest, ATouchAnywhereClosesThePopupWithoutReachingTheTable) {
    table->bar->changeState(2);
    table->bar->setDisableState(4);
    ASSERT_TRUE(screen.tap("btHelp"));
    screen.frames(1);
    ASSERT_NE(nullptr, popup());
    // The fold button lies beside the popup; the touch closes the popup only.
    ASSERT_TRUE(screen.tap("bt3"));
    screen.frames(1);
    EXPECT_EQ(nullptr, popup());
    EXPECT_EQ(-1, table->bar->preselectedAction);
    EXPECT_FALSE(table->bar->getCheckBox(3)->isSelected());
    // A touch on the popup itself closes it too, and the help opens it again.
    ASSERT_TRUE(screen.tap("btHelp"));
    screen.frames(1);
    ASSERT_NE(nullptr, popup());
    screen.tapAt(eng::Vec2(500, 500));
    screen.frames(1);
    EXPECT_EQ(nullptr, popup());
}
