// The custom-bet dialog: reading "betRanges", the snap at the end of a drag, minus and plus, the
// start value, the money check, the 32-bit limit of a bet, and the new-bet countdown.
#include "ChangeBetRequest.h"
#include "RoomListFixture.h"
#include "nodes/Label.h"
#include "support/PictureProbe.h"
#include "ui/Helper.h"
#include "ui/VSlider.h"

namespace {

// Each test drives the dialog object directly where it can and goes through the room list when the
// result depends on the player, the table or the network.
class CustomBetTest : public RoomListFixture {
  protected:
    // The bets and the level go in before show, so the dialog is complete when it first appears.
    // The -1 seconds stands for no countdown; the countdown test calls show itself with 10.
    GUICreateCustomBet* open(std::vector<int64_t> bets, int level = 0) {
        GUICreateCustomBet* dialog = GUICreateCustomBet::create();
        EXPECT_NE(dialog, nullptr);
        dialog->updateBetRanges(std::move(bets));
        dialog->level = level;
        dialog->show(true, -1);
        return dialog;
    }
    static std::string betLabel(GUICreateCustomBet* d) {
        return text(dynamic_cast<eng::ui::Text*>(d->getChildByTag(GUICreateCustomBet::kTagBetLabel)));
    }
};

TEST_F(CustomBetTest, BetRangesReadAmountsWithTheirUnits) {
    struct Case {
        const char* text;
        std::vector<int64_t> bets;
        bool ok;
    };
    // k multiplies by 1,000, m by 1,000,000, and a bare number counts as it is, so "500,1k" gives
    // 500 and 1000. A blank after a comma is accepted. One bad entry, such as the empty one in
    // "1k,,2k", refuses the whole text.
    const Case cases[] = {
        {"1k, 2k,5k", {1000, 2000, 5000}, true},
        {"1m", {1000000}, true},
        {"500,1k,2k,5k", {500, 1000, 2000, 5000}, true},
        {"1k,,2k", {}, false},
        {"1k,abc", {}, false},
        {"2k,1k", {}, false},  // not rising
        {"-5,1k", {}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        std::vector<int64_t> bets;
        EXPECT_EQ(c.ok, GUICreateCustomBet::parseBetRange(c.text, &bets)) << c.text;
        // The list is compared only on success; what a refused text leaves in it is not part of
        // the contract.
        if (c.ok) {
            EXPECT_EQ(c.bets, bets) << c.text;
        }
    }
    // The packaged setting of each game's first level is its own bets.
    EXPECT_EQ((std::vector<int64_t>{1000, 2000, 5000}), GUICreateCustomBet::getBetRanges(0, 0));
    // The arguments are the level, then the game.
    EXPECT_EQ((std::vector<int64_t>{100, 200, 500, 1000}), GUICreateCustomBet::getBetRanges(0, 5));
}

TEST_F(CustomBetTest, ASettingThatDoesNotReadGivesTheLevelsBetsAndALogLine) {
    openRoomList(0);
    // Eight games, each with a list of a single level: level 0 has an entry that does not parse,
    // and level 1 has no entry at all.
    eng::ValueVector games(8, eng::Value(eng::ValueVector{eng::Value("1k,oops")}));
    setText("betRanges", "");
    eng::Configuration* config = eng::Configuration::getInstance();
    for (const char* lang : {"localize_vn", "localize_en"}) {
        // The map is a copy, so the change takes effect only through setValue below. Both
        // languages are changed, so the outcome does not hang on which one is active.
        eng::ValueMap dict = config->getValue(lang).asValueMap();
        dict["betRanges"] = eng::Value(games);
        config->setValue(lang, eng::Value(dict));
    }
    EXPECT_EQ((std::vector<int64_t>{1000, 2000, 5000}), GUICreateCustomBet::getBetRanges(0, 0));
    EXPECT_TRUE(eng::LogCapture::contains("1k,oops"));
    EXPECT_EQ((std::vector<int64_t>{10000, 20000, 50000}), GUICreateCustomBet::getBetRanges(1, 0))
        << "no entry";
    EXPECT_TRUE(eng::LogCapture::contains("no entry for game 0, level 1"));
}

TEST_F(CustomBetTest, TheEndOfADragSnapsToTheNearerBetTheLowerOnATie) {
    openRoomList(0);
    GUICreateCustomBet* d = open({1000, 2000, 5000});
    EXPECT_EQ("$1.000", betLabel(d)) << "the first bet is shown at once";
    struct Case {
        int64_t released, snapped;
        int index;
    };
    // The midpoints are 1500 and 3500. A release at 1500 is 500 away from both neighbours and goes
    // down to 1000; 1501 is nearer to 2000.
    for (Case c : {Case{1499, 1000, 0}, Case{1500, 1000, 0}, Case{1501, 2000, 1}, Case{3500, 2000, 1},
                   Case{3501, 5000, 2}, Case{5000, 5000, 2}}) {
        d->onChangeMoney(c.released, true);
        EXPECT_EQ(c.snapped, d->getCurrentBet()) << c.released;
        EXPECT_EQ(c.index, d->getBetIndex()) << c.released;
        // The slider is moved to the snapped bet as well, so the knob and the amount agree.
        EXPECT_EQ(c.snapped, d->getSlider()->getValue()) << c.released;
    }
    // The last case left the dialog at 5000, the third bet, so one step down gives 2000.
    d->changeBet(false);
    EXPECT_EQ(2000, d->getCurrentBet()) << "minus from the last bet";
    EXPECT_EQ("$2.000", betLabel(d));
    d->changeBet(false);
    // The first of these two steps reaches 1000 and the second has nowhere to go.
    d->changeBet(false);
    EXPECT_EQ(1000, d->getCurrentBet()) << "minus stops at the first bet";
    d->changeBet(true);
    d->changeBet(true);
    d->changeBet(true);
    EXPECT_EQ(5000, d->getCurrentBet()) << "plus stops at the last bet";

    // A value outside the list takes the nearest end. The minus that follows lands on 2000, which
    // shows that the index moved along with the amount.
    d->setCurrentValue(900000);
    EXPECT_EQ(5000, d->getCurrentBet());
    d->changeBet(false);
    EXPECT_EQ(2000, d->getCurrentBet());
    d->setCurrentValue(10);
    EXPECT_EQ(0, d->getBetIndex());
    // A value set from code follows the same tie rule as a drag.
    d->setCurrentValue(3500);
    EXPECT_EQ(2000, d->getCurrentBet());
    d->setCurrentValue(3501);
    EXPECT_EQ(5000, d->getCurrentBet());
}

// The knob runs the whole track: at the first bet its centre stands on the track's left end, at
// the last on its right end (it stopped short of both).
TEST_F(CustomBetTest, TheKnobReachesBothEndsOfItsTrack) {
    openRoomList(0);
    GUICreateCustomBet* d = open({1000, 2000, 5000});
    VSlider* slider = d->getSlider();
    d->setCurrentValue(5000);
    eng::Node* meter = eng::ui::Helper::seekNodeByName(d, "meter");  // the track as drawn
    ASSERT_NE(meter, nullptr);
    const eng::Rect track = testsupport::worldBox(meter);
    ASSERT_GT(track.size.width, 0.0f);
    // World units allowed between the knob's centre and the end of the drawn track.
    constexpr float kSlack = 12.0f;
    EXPECT_NEAR(track.getMaxX(), testsupport::worldBox(slider->getThumb()).getMidX(), kSlack)
        << "at the last bet";
    d->setCurrentValue(1000);
    EXPECT_NEAR(track.getMinX(), testsupport::worldBox(slider->getThumb()).getMidX(), kSlack)
        << "at the first bet";
}

TEST_F(CustomBetTest, ConfirmCreatesTheRoomOrShowsWhatIsMissing) {
    openRoomList(0);  // ratio 10, the player at level 0 with 300,000
    GUICreateCustomBet* d = open({1000, 2000, 50000});
    // 50,000 x 10 asks for 500,000, more than the player's 300,000.
    d->setCurrentValue(50000);
    d->ok();
    EXPECT_EQ(0, net()->getPendingCount());
    auto* amount = dynamic_cast<eng::Label*>(
        eng::ui::Helper::seekNodeByName(DlgMgr::getInstance()->getCurrentDlg(), "notEligibleAmount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ("500.000", amount->getString()) << "bet x minMoneyRatio";
    // The box must go first, or the next lookup would find this one's amount.
    DlgMgr::getInstance()->getCurrentDlg()->removeFromParent();
    EXPECT_EQ(d, DlgMgr::getInstance()->getCurrentDlg()) << "the dialog stays beneath the box";

    // A level above the player's: that level's minimum.
    d->level = 1;
    // This bet needs only 10,000, which the player has, so the refusal comes from the level and
    // not from the bet.
    d->setCurrentValue(1000);
    d->ok();
    amount = dynamic_cast<eng::Label*>(
        eng::ui::Helper::seekNodeByName(DlgMgr::getInstance()->getCurrentDlg(), "notEligibleAmount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ("200.000", amount->getString());
    DlgMgr::getInstance()->getCurrentDlg()->removeFromParent();

    d->level = 0;
    d->setCurrentValue(2000);
    d->ok();
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg()) << "an eligible confirm closes the dialog";
    // The dialog closes at once, but the room exists only after the server's answer.
    ASSERT_TRUE(runUntil([] { return GlobalVar::room != nullptr; }));
    EXPECT_EQ(2000, GlobalVar::room->minBet);
}

TEST_F(CustomBetTest, ABetBeyondThirtyTwoBitsIsRefused) {
    openRoomList(0);
    GlobalVar::myInfo->money = 1000000;
    // 3,000,000,000 is above the signed limit of 2,147,483,647, though it would fit an unsigned
    // 32-bit field.
    GUICreateCustomBet* d = open({1000, 3000000000LL});
    d->setCurrentValue(3000000000LL);
    d->ok();
    EXPECT_EQ(0, net()->getPendingCount());
    EXPECT_TRUE(eng::LogCapture::contains("3000000000 cannot be asked for"));
    // The player's money would not cover this bet either, yet no money box lies on top: the size
    // limit is what stops the request.
    EXPECT_EQ(d, DlgMgr::getInstance()->getCurrentDlg());
}

TEST_F(CustomBetTest, TheCreateButtonWithOneBetCreatesAtOnce) {
    openRoomList(0);
    eng::Configuration* config = eng::Configuration::getInstance();
    // Every game gets the same single bet, so the result does not depend on which game's list is
    // open.
    eng::ValueVector games(8, eng::Value(eng::ValueVector{eng::Value("2k")}));
    for (const char* lang : {"localize_vn", "localize_en"}) {
        eng::ValueMap dict = config->getValue(lang).asValueMap();
        dict["betRanges"] = eng::Value(games);
        config->setValue(lang, eng::Value(dict));
    }
    testsupport::ScreenDriver driver;
    ASSERT_TRUE(driver.tap("btCreateRoom"));
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg()) << "no dialog for a single bet";
    ASSERT_TRUE(runUntil([] { return GlobalVar::room != nullptr; }));
    EXPECT_EQ(2000, GlobalVar::room->minBet);
}

TEST_F(CustomBetTest, TheNewBetCountdownClosesTheDialogWithoutSending) {
    openRoomList(0);
    GUICreateCustomBet* d = GUICreateCustomBet::create();
    d->updateBetRanges({1000, 2000, 5000});
    d->show(false, 10);
    auto* label = dynamic_cast<eng::Label*>(d->getChildByTag(GUICreateCustomBet::kTagCountdown));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ("10", label->getString());
    frames(1);
    // The label drops the fraction: after one frame slightly less than 10 seconds remain, shown as
    // 9.
    EXPECT_EQ("9", label->getString());
    // Starts at 1 for the frame already run above; the bound of 1000 ends the loop if the dialog
    // never closes.
    int frame = 1;
    while (DlgMgr::getInstance()->getCurrentDlg() == d && frame < 1000) {
        frames(1);
        ++frame;
    }
    // Frames times the frame step give the time until closing, a tenth of a second short of the
    // full 10.
    EXPECT_NEAR(9.9, frame * kDt, 0.05);
    EXPECT_EQ(0, net()->getPendingCount());
}

}  // namespace
