// The seats panel's show effects: a seat's total, the win animation, the jackpot counter with
// its light's cycle, and the jackpot-won show.
#include "ChairFixture.h"
#include "ui/NumSpriter.h"

namespace {

// Runs the panel's timed effects on a hold'em table and checks what stands on the screen at chosen
// moments. Time is moved on with seconds() and frames(), so what a check means depends on the
// waits before it, added up since the effect began. The light, the counter and the show are looked
// up again at each use, because effects create, hide and remove nodes while a test runs. A bare
// sounds() call throws away what was heard so far, so the next call compares just the sounds of
// the step in between.
class ChairUIEffectsTest : public ChairFixture {
  protected:
    void table() {
        open("pokerChair", 7, 0, 2);
        panel->updateAllPlayerPos(0);
        seat(0, 1, "me", 500000);
        seat(2, 12, "two", 300000);
    }
    eng::ui::Widget* light() const { return widget("imgJackpotLight"); }
    // A missing light or one that is not an ImageView gives an empty string, so the comparison
    // fails instead of the test crashing.
    std::string lightPicture() const {
        auto* image = dynamic_cast<eng::ui::ImageView*>(light());
        return image ? frameOf(image->getVirtualRenderer()) : "";
    }
    NumSpriter* counter() const { return dynamic_cast<NumSpriter*>(rootChild(ChairUI::TAG_JACKPOT_COUNTER)); }
    // The show hangs on the scene and not on the panel, which is why it can outlive the panel.
    eng::Node* show() const { return scene->getChildByTag(ChairUI::TAG_JACKPOT_SHOW); }
};

TEST_F(ChairUIEffectsTest, ASeatsTotalForTheGame) {
    table();
    auto* total = dynamic_cast<eng::ui::Text*>(widget("totalMoney2"));
    ASSERT_NE(total, nullptr);
    struct Case {
        int64_t amount;
        std::string text;
        eng::Color3B colour;
    };
    // The limits of the type matter here: INT64_MIN has no positive counterpart in 64 bits, so its
    // amount is expected as INT64_MAX, one less than its true size. Zero clears the text.
    const Case cases[] = {
        {0, "", eng::Color3B::WHITE},
        {-1500, "- $" + util_moneyShorten(1500), eng::Color3B::WHITE},
        {1500, "+ $" + util_moneyShorten(1500), eng::Color3B::YELLOW},
        {INT64_MIN, "- $" + util_moneyShorten(INT64_MAX), eng::Color3B::WHITE},
    };
    for (const Case& c : cases) {
        panel->showOverallWonMoney(2, c.amount);
        EXPECT_EQ(total->getString(), c.text) << c.amount;
        EXPECT_EQ(total->getColor(), c.colour) << c.amount;
    }
    panel->showOverallWonMoney(6, 100);  // a seat whose layout has the label, no player: shown
    panel->showOverallWonMoney(9, 100);  // no such label: nothing
}

TEST_F(ChairUIEffectsTest, TheWinAnimationPlaysOnOneSeatAtATime) {
    table();
    sounds();
    panel->playWin(2);
    EXPECT_EQ(panel->winSeat, 2);
    eng::Node* effect = child(ChairUI::TAG_WIN);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"win.mp3"});
    eng::ui::Widget* frame = widget("avaNo2");
    EXPECT_EQ(effect->getPosition(), frame->getPosition()) << "centred on the frame";
    EXPECT_EQ(frameOf(effect), "ico_wineff_1.png");
    seconds(0.35f);
    EXPECT_EQ(frameOf(effect), "ico_wineff_2.png");

    panel->playWin(0);
    EXPECT_EQ(panel->winSeat, 0);
    eng::Node* second = child(ChairUI::TAG_WIN);
    ASSERT_NE(second, nullptr);
    int effects = 0;
    for (eng::Node* node : panel->getChildren()) effects += node->getTag() == ChairUI::TAG_WIN;
    EXPECT_EQ(effects, 1) << "the second replaces the first at once";
    // The first effect began 0.35 s before this one, so its end at 5.4 s would fall 5.05 s into
    // the second. Still finding seat 0 at 5.3 s proves that the replaced effect's end does not
    // clear the new one.
    seconds(5.3f);
    EXPECT_EQ(panel->winSeat, 0);
    seconds(0.2f);
    EXPECT_EQ(panel->winSeat, -1) << "5.4 s";
    EXPECT_EQ(child(ChairUI::TAG_WIN), nullptr);

    panel->playWin(2);
    // A seat of -1 stops the running effect at once; no time passes before the checks.
    panel->playWin(-1);
    EXPECT_EQ(panel->winSeat, -1);
    EXPECT_EQ(child(ChairUI::TAG_WIN), nullptr);
}

TEST_F(ChairUIEffectsTest, TheJackpotCounterShowsNineDigits) {
    table();
    ASSERT_NE(counter(), nullptr) << "made by the first-time set-up";
    EXPECT_EQ(counter()->getVal(), 0);
    EXPECT_EQ(counter()->getChildrenCount(), 9u) << "nine zeros";
    EXPECT_EQ(counter()->getPosition(), light()->getPosition() + eng::Vec2(50, 0));
    panel->updateJackpot(12345, false);
    EXPECT_EQ(counter()->getVal(), 12345);
    // Five digits still make nine children, so the number is padded on the left with zeros.
    EXPECT_EQ(counter()->getChildrenCount(), 9u);
    EXPECT_TRUE(light()->getActionByTag(ChairUI::ACTION_TAG_JACKPOT_BLINK) == nullptr) << "no blink";
    EXPECT_EQ(light()->getColor(), eng::Color3B::YELLOW);
}

TEST_F(ChairUIEffectsTest, TheLightCyclesWhileTheNextGamePaysTheJackpot) {
    table();
    panel->updateJackpot(900000, true);
    panel->updateJackpot(950000, true);
    EXPECT_NE(light()->getActionByTag(ChairUI::ACTION_TAG_JACKPOT_BLINK), nullptr);
    EXPECT_EQ(light()->getNumberOfRunningActions(), 1u) << "the second call only changes the value";
    EXPECT_EQ(counter()->getVal(), 950000);
    EXPECT_EQ(light()->getTag(), 10);

    struct Step {
        int tag;
        const char* picture;
        eng::Color3B colour;
    };
    // The light's tag holds its place in the cycle, which runs 10, 1, 12, 3 and back to 10. The
    // fifth row repeats the first to prove that it wraps round.
    const Step steps[] = {
        {1, "ico_jackpot_light.png", eng::Color3B(120, 218, 221)},
        {12, "ico_jackpot_light1.png", eng::Color3B::YELLOW},
        {3, "ico_jackpot_light.png", eng::Color3B::RED},
        {10, "ico_jackpot_light1.png", eng::Color3B::GREEN},
        {1, "ico_jackpot_light.png", eng::Color3B(120, 218, 221)},
    };
    // With this offset the checks fall at 1.55, 3.05, 4.55, 6.05 and 7.55 s, clear of the changes
    // at each 1.5 s.
    seconds(0.05f);  // just past each step
    for (const Step& step : steps) {
        seconds(1.5f);
        EXPECT_EQ(light()->getTag(), step.tag);
        EXPECT_EQ(lightPicture(), step.picture) << step.tag;
        EXPECT_EQ(light()->getColor(), step.colour) << step.tag;
    }
    panel->updateJackpot(10, false);
    EXPECT_EQ(light()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(lightPicture(), "ico_jackpot_light.png");
    EXPECT_EQ(light()->getColor(), eng::Color3B::YELLOW);
    EXPECT_TRUE(light()->isVisible());
}

TEST_F(ChairUIEffectsTest, TheJackpotShowFliesTheRoomsJackpotToThePot) {
    table();
    room->jackpotMoney = 4500000;
    GlobalVar::curScene = nullptr;  // a bare scene: the show goes to the panel's parent
    panel->updatePotMoney(20000, false);
    sounds();
    int doneCalls = 0;
    // The seat of -1 sends the amount to the pot, and the amount of -1 takes the room's jackpot,
    // 4500000 here.
    panel->showEffectJackpotWon([&] { ++doneCalls; }, -1, -1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"jackpotWon.mp3"});
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(show()->getLocalZOrder(), 3000);
    ASSERT_NE(show()->getChildByTag(ChairUI::TAG_JACKPOT_BACKLIGHT), nullptr);
    // The amount carries the same tag as the show itself, one level further down.
    auto* amount = dynamic_cast<NumSpriter*>(show()->getChildByTag(ChairUI::TAG_JACKPOT_SHOW));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getVal(), 4500000);
    EXPECT_FALSE(amount->isVisible());
    EXPECT_FALSE(light()->isVisible());
    EXPECT_FALSE(widget("imgJackpotHolder")->isVisible());
    EXPECT_FALSE(counter()->isVisible());
    seconds(1.05f);
    EXPECT_TRUE(amount->isVisible()) << "after the plate bounced in";
    seconds(1.0f);
    EXPECT_TRUE(light()->isVisible()) << "the panel's own jackpot is back at 2 s";
    EXPECT_TRUE(counter()->isVisible());
    EXPECT_FALSE(widget("imgJackpot1")->isVisible())
        << "the second coin the layout keeps hidden stays hidden";
    EXPECT_EQ(show()->getChildByTag(ChairUI::TAG_JACKPOT_BACKLIGHT), nullptr);
    EXPECT_EQ(doneCalls, 0);
    seconds(0.35f);
    EXPECT_EQ(doneCalls, 0);
    // The waits add up to 1.05, 2.05, 2.4 and now 2.6 s, so the callback is pinned between the
    // last two.
    seconds(0.2f);
    EXPECT_EQ(doneCalls, 1) << "2.5 s";
    EXPECT_EQ(panel->potAmount, 20000 + 4500000);
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(widget("potMoney"))->getString(),
              "$" + util_moneyShorten(4520000));
    frames(2);
    EXPECT_EQ(show(), nullptr) << "the show removed itself";
}

TEST_F(ChairUIEffectsTest, AWinnersJackpotFliesToItsMoneyLabel) {
    table();
    panel->updatePotMoney(0, false);
    panel->showEffectJackpotWon(nullptr, 2, 700000);
    auto* amount = show()->getChildByTag(ChairUI::TAG_JACKPOT_SHOW);
    const eng::Vec2 start = amount->getPosition();
    // The flight ends at 2.5 s and the show goes soon after, so the amount is measured just before
    // it lands. Less than a fifth of the way may be left.
    seconds(2.45f);
    eng::Node* money = child(ChairUI::TAG_MONEY + 2);
    const eng::Vec2 target = money->getPosition() + eng::Vec2(0, money->getContentSize().height / 2);
    EXPECT_LT(amount->getPosition().distance(target), 0.2f * start.distance(target)) << "nearly there";
    seconds(0.2f);
    EXPECT_EQ(panel->potAmount, 700000);

    // An empty seat has no money label: the amount flies to the pot.
    panel->showEffectJackpotWon(nullptr, 4, 1000);
    // The lookup goes by tag, so the first show must be gone by now, 2.65 s after its start, for
    // this to find the second.
    amount = show()->getChildByTag(ChairUI::TAG_JACKPOT_SHOW);
    seconds(2.45f);
    const eng::Vec2 pot = widget("potMoney")->getPosition();
    EXPECT_LT(amount->getPosition().distance(pot), 0.2f * start.distance(pot)) << "nearly at the pot";
}

TEST_F(ChairUIEffectsTest, AShowOutlivingItsPanelEndsQuietly) {
    table();
    int doneCalls = 0;
    panel->showEffectJackpotWon([&] { ++doneCalls; }, -1, 5000);
    panel->removeFromParent();
    panel = nullptr;
    // This is well past 2.5 s, when the callback would have run with the panel still there.
    seconds(3.0f);
    EXPECT_EQ(doneCalls, 0);
    EXPECT_EQ(show(), nullptr);
}

}  // namespace
