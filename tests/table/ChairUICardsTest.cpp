// The seats panel's game drawing: counted card arrays and card pictures, a seat's card slots
// (faces tagged 1000 + 100 x seat + slot, backs in the layout's face-down slots), the action
// label, the public cards, the pot, the turn timer, folding and the end of a game.
#include <cmath>

#include "ChairFixture.h"
#include "nodes/ProgressTimer.h"

namespace {

// Exercises a seats panel by calling its drawing methods and then inspecting the node tree. Cards,
// labels and chips are looked up by tag as children of the panel, timers and avatars as children
// of its root widget, and layout parts by widget name. Card and flag arrays carry their count in
// element 0. Many tests call sounds() first to discard what the set-up played, because it returns
// and clears the record. Animations advance only through seconds(), so node counts and colours can
// be checked at chosen moments.
class ChairUICardsTest : public ChairFixture {
  protected:
    // A seated player at chair 0 of a four-seat table with three others.
    void table(int slots = 13) {
        // The slot count has to be given here, since the panel takes it before it loads the
        // layout.
        open("tldlChair", 4, 0, slots);
        // The positions are set for a player at chair 0 before anyone is seated, because seat()
        // converts chair numbers through the panel. With chair 0 as the base, the chair and seat
        // numbers used in these tests are the same.
        panel->updateAllPlayerPos(0);
        seat(0, 1, "me", 500000);
        seat(1, 11, "one", 300000, 2000);
        seat(2, 12, "two", 400000, 6000);
        seat(3, 13, "three", 200000);
    }
    // k counts from 0 while slots in tags count from 1, so face(2, 0) looks for 1000 + 200 + 1 =
    // 1201. The result is null when that slot has no face.
    eng::Node* face(int seat, int k) const { return child(ChairUI::TAG_CARD + 100 * seat + k + 1); }
};

TEST_F(ChairUICardsTest, CountedArraysAndCardPictureNames) {
    // The array has one element more than the count: the count itself, then that many copies of
    // the fill value. Each array is handed back through deleteCardsMem.
    int* three = ChairUI::prepareCardsMem(3, -1);
    // The extra parentheses keep the preprocessor from splitting the braced list into several
    // macro arguments.
    EXPECT_EQ(std::vector<int>(three, three + 4), (std::vector<int>{3, -1, -1, -1}));
    ChairUI::deleteCardsMem(three);
    // A count of zero still gives a real array whose element 0 can be read; the fill value is not
    // used.
    int* none = ChairUI::prepareCardsMem(0, 5);
    EXPECT_EQ(none[0], 0);
    ChairUI::deleteCardsMem(none);

    // The second argument selects the mini picture and the third adds ".png". -1 is the plain back
    // and -2 the golden one, while -3 gives an empty name even with the suffix asked for.
    EXPECT_EQ(ChairUI::getCardTextureName(51, false, true), "ico_card51.png");
    EXPECT_EQ(ChairUI::getCardTextureName(0, true, false), "ico_cardmini0");
    EXPECT_EQ(ChairUI::getCardTextureName(-1, false, false), "ico_card_back");
    EXPECT_EQ(ChairUI::getCardTextureName(-2, true, false), "ico_cardmini_back_golden");
    EXPECT_EQ(ChairUI::getCardTextureName(-3, false, true), "");

    open("tldlChair", 4, 0);
    // The golden back appears only at a countdown of exactly 1; 0 counts as ordinary, just like 2
    // and 25.
    for (int countdown : {0, 1, 2, 25}) {
        room->jackpotCountdown = countdown;
        EXPECT_EQ(panel->getCardFoldTextureName(true, false),
                  countdown == 1 ? "ico_cardmini_back_golden" : "ico_cardmini_back")
            << countdown;
    }
}

// A name is the seat digit followed by the slot in two digits, so seat 3 slot 1 is imgFold301.
// Seat 0 slot 12 is the exception here: it is imgFold12, without the leading seat digit.
TEST_F(ChairUICardsTest, FaceDownSlotNames) {
    open("tldlChair", 4, 0);
    EXPECT_EQ(panel->foldSlotName(0, 12), "imgFold12");
    EXPECT_EQ(panel->foldSlotName(0, 7), "imgFold007");
    EXPECT_EQ(panel->foldSlotName(0, 0), "imgFold000");
    EXPECT_EQ(panel->foldSlotName(3, 1), "imgFold301");
    EXPECT_EQ(panel->foldSlotName(1, 10), "imgFold110");
}

TEST_F(ChairUICardsTest, AnotherSeatsCardsLieInARowOverItsFrame) {
    table();
    // Three cards follow the count: a face, a back and a face. The back in the middle shows that
    // each slot is drawn on its own and that a gap does not shift the later card.
    int cards[] = {3, 2, -1, 17};
    panel->updateCards(2, cards, true);
    eng::ui::Widget* frame = widget("avaNo2");
    ASSERT_NE(face(2, 0), nullptr);
    EXPECT_EQ(face(2, 0)->getTag(), 1201);
    EXPECT_EQ(frameOf(face(2, 0)), "ico_card2.png");
    EXPECT_EQ(face(2, 0)->getPosition(), frame->getPosition() + eng::Vec2(-40, 0));
    EXPECT_EQ(face(2, 1), nullptr) << "a face-down card has no face";
    EXPECT_TRUE(widget("imgFold201")->isVisible());
    EXPECT_FALSE(widget("imgFold200")->isVisible());
    EXPECT_FALSE(widget("imgFold202")->isVisible());
    ASSERT_NE(face(2, 2), nullptr);
    EXPECT_EQ(face(2, 2)->getTag(), 1203);
    EXPECT_EQ(frameOf(face(2, 2)), "ico_card17.png");
    // Slots lie 85 apart starting at -40, so the third is at -40 + 2 x 85 = 130 although the
    // second has no face.
    EXPECT_EQ(face(2, 2)->getPosition(), frame->getPosition() + eng::Vec2(130, 0));
    EXPECT_EQ(face(2, 2)->getLocalZOrder(), panel->zDealer + 2);
    // The caller's array is a local one, so the panel must not hold on to its address.
    EXPECT_NE(cards, panel->seatCards[2]) << "the panel keeps a copy";
    EXPECT_EQ(std::vector<int>(panel->seatCards[2], panel->seatCards[2] + 4),
              (std::vector<int>{3, 2, -1, 17}));
}

TEST_F(ChairUICardsTest, ThePlayersOwnHandFansOutToTheRight) {
    table();
    int cards[] = {5, 0, 1, 2, 3, 4};
    panel->updateCards(0, cards, true);
    eng::ui::Widget* frame = widget("avaNo0");
    const float w = frame->getContentSize().width;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(face(0, k), nullptr);
        // The angles run -5, 15, 35, 55 and 75 degrees. With the anchor at the middle of the
        // bottom edge each card turns about its foot, and the feet are 50 apart.
        EXPECT_FLOAT_EQ(face(0, k)->getRotation(), -5.0f + 20.0f * k);
        EXPECT_EQ(face(0, k)->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
        EXPECT_EQ(face(0, k)->getPosition(), frame->getPosition() + eng::Vec2(w / 2 - 60 + 50 * k, -130));
    }
}

TEST_F(ChairUICardsTest, NewCardsReplaceTheOldAndNullClearsTheSeat) {
    table();
    // The third of the five is a back, so the shorter hand that follows has both old faces and an
    // old back to clear.
    int five[] = {5, 10, 11, -1, 13, 14};
    panel->updateCards(1, five, true);
    ASSERT_NE(face(1, 4), nullptr);
    int two[] = {2, 20, 21};
    panel->updateCards(1, two, true);
    EXPECT_EQ(frameOf(face(1, 0)), "ico_card20.png");
    EXPECT_EQ(face(1, 2), nullptr) << "the old third card went";
    EXPECT_EQ(face(1, 4), nullptr);
    // The back widgets belong to the layout and are hidden, while faces are removed; that is why
    // this one is checked for visibility and the faces for null.
    EXPECT_FALSE(widget("imgFold102")->isVisible());
    // Null drops the stored copy as well as the drawn cards, so seatCards must be tested for null
    // before its count is read.
    panel->updateCards(1, nullptr, true);
    EXPECT_EQ(face(1, 0), nullptr);
    EXPECT_EQ(panel->seatCards[1], nullptr);

    // Stored without drawing: nothing appears.
    panel->updateCards(3, two, false);
    // The false argument separates storing from drawing: the copy is there with its count of 2,
    // but no face node was made.
    EXPECT_EQ(face(3, 0), nullptr);
    EXPECT_EQ(panel->seatCards[3][0], 2);
}

TEST_F(ChairUICardsTest, CardsBeyondTheSlotsOrNotCardsAreNotDrawn) {
    // Three slots against a hand of five: slots 0 to 2 get faces, and the fourth and fifth cards
    // are left out.
    table(3);
    int many[] = {5, 1, 2, 3, 4, 5};
    panel->updateCards(1, many, true);
    EXPECT_NE(face(1, 2), nullptr);
    EXPECT_EQ(face(1, 3), nullptr) << "only the panel's slots are drawn, so they can all be cleared";
    // Faces run from 0 to 51, so 52 is one past the end, and -7 is neither a face nor one of the
    // back values. The valid 9 must still land in the third slot.
    int odd[] = {3, 52, -7, 9};
    panel->updateCards(2, odd, true);
    EXPECT_EQ(face(2, 0), nullptr);
    EXPECT_EQ(face(2, 1), nullptr);
    EXPECT_NE(face(2, 2), nullptr) << "a later card keeps its place";
    EXPECT_TRUE(eng::LogCapture::contains("card id 52 is no card"));
}

TEST_F(ChairUICardsTest, HighlightsWhitenOrGreyFaces) {
    table();
    int cards[] = {3, 1, 2, 3};
    panel->updateCards(2, cards, true);
    // The flags use the same layout as cards, count first, then one per slot: 1 whitens a face and
    // 0 greys it.
    int flags[] = {3, 1, 0, 1};
    panel->highlight(2, flags);
    EXPECT_EQ(face(2, 0)->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(face(2, 1)->getColor(), eng::Color3B(166, 166, 166));
    panel->highlightCard(2, 2, eng::Color3B::RED);
    EXPECT_EQ(face(2, 1)->getColor(), eng::Color3B::RED) << "slot numbers count from 1";
    // A slot number of -1 colours the whole hand.
    panel->highlightCard(2, -1, eng::Color3B::GREEN);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(face(2, k)->getColor(), eng::Color3B::GREEN);
}

TEST_F(ChairUICardsTest, TheActionLabelTakesTheNamesPlace) {
    table();
    panel->updatePlayerAction(1, ChairUI::ACTION_WIN);
    EXPECT_EQ(labelText(ChairUI::TAG_ACTION + 1), util_getConfig("win").asString());
    EXPECT_TRUE(child(ChairUI::TAG_ACTION + 1)->isVisible());
    EXPECT_FALSE(child(ChairUI::TAG_NAME + 1)->isVisible());
    EXPECT_EQ(child(ChairUI::TAG_ACTION + 1)->getColor(), eng::Color3B::YELLOW);
    // Action 0 means none: the label is hidden, not removed, and the name comes back.
    panel->updatePlayerAction(1, 0);
    EXPECT_FALSE(child(ChairUI::TAG_ACTION + 1)->isVisible());
    EXPECT_TRUE(child(ChairUI::TAG_NAME + 1)->isVisible());

    // An empty seat shows no action and keeps none.
    panel->setUid(3, static_cast<unsigned>(-1));
    panel->validateAllSitStates();
    // The uid of -1 has emptied the seat, so the action is stored as 0 and no label is created,
    // where an occupied seat would get one.
    panel->updatePlayerAction(3, 4);
    EXPECT_EQ(panel->seatAction[3], 0);
    EXPECT_EQ(child(ChairUI::TAG_ACTION + 3), nullptr);
}

TEST_F(ChairUICardsTest, PublicCardsFlipInOneAfterAnother) {
    open("pokerChair", 7, 0, 2);
    // Drops the sounds of the set-up so that the later check counts only the three reveals.
    sounds();
    int flop[] = {8, 21, 40};
    panel->showPublicCards(3, flop);
    auto* first = dynamic_cast<eng::ui::ImageView*>(widget("pCards0"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    const eng::Vec2 light = widget("imgJackpotLight")->getPosition();
    EXPECT_EQ(first->getPosition(), light) << "the cards start at the jackpot light";
    // 51 is a fifth of 255, so the cards start faint and reach full opacity by the end of the
    // flip.
    EXPECT_EQ(first->getOpacity(), 51);
    seconds(1.0f);
    EXPECT_NE(first->getPosition(), light);
    seconds(1.0f);
    // sounds() was last called before the flop, so this covers the full two seconds and expects
    // one sound per card.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"revealCard.mp3", "revealCard.mp3", "revealCard.mp3"}));
    seconds(0.5f);
    EXPECT_FLOAT_EQ(first->getScaleX(), 1.0f) << "back to full size";
    EXPECT_EQ(first->getOpacity(), 255);

    int turn[] = {33};
    // Each call appends. The stored count is 3 after the flop, so this single card goes to the
    // widget with index 3 and the next one to index 4.
    panel->showPublicCards(1, turn);
    EXPECT_TRUE(widget("pCards3")->isVisible());
    EXPECT_FALSE(widget("pCards4")->isVisible());
    int river[] = {44};
    panel->showPublicCards(1, river);
    EXPECT_TRUE(widget("pCards4")->isVisible());
    EXPECT_EQ(panel->publicCards[0], 5);
    // The cards as the deal gives them, in order, after the count.
    EXPECT_EQ((std::vector<int>(panel->publicCards + 1, panel->publicCards + 6)),
              (std::vector<int>{8, 21, 40, 33, 44}));

    // More than five are dropped, never written past the array.
    int extra[] = {1, 2};
    // The count is already 5, so neither card is taken and the count must not move.
    panel->showPublicCards(2, extra);
    EXPECT_EQ(panel->publicCards[0], 5);

    // With -1 the end of the game applies to the whole table. Resetting the stored count to 0 is
    // what sends the next card to pCards0 again.
    panel->endGame(-1);
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(widget("pCards" + std::to_string(k))->isVisible()) << k;
    EXPECT_EQ(panel->publicCards[0], 0);
    panel->showPublicCards(1, turn);
    EXPECT_TRUE(widget("pCards0")->isVisible()) << "the next deal starts at the first widget";
}

TEST_F(ChairUICardsTest, ThePotShowsItsChipAndSendsTheBetsFlying) {
    open("pokerChair", 7, 0, 2);
    panel->updateAllPlayerPos(0);
    seat(0, 1, "me", 500000, 50000);
    seat(1, 11, "one", 300000, 0);
    seat(2, 12, "two", 400000, 50000);
    // An empty pot hides its text, background and chip together.
    panel->updatePotMoney(0, false);
    EXPECT_FALSE(widget("potMoney")->isVisible());
    EXPECT_FALSE(widget("potBg")->isVisible());
    EXPECT_FALSE(widget("potImg")->isVisible());
    // Sets the amount that the next update is compared with; the sound depends on the pot having
    // grown.
    panel->updatePotMoney(100000, false);
    sounds();
    // Makes sure the label exists beforehand, so that its absence after the update proves it was
    // removed. Bet tags go up by two per seat, hence + 4 for seat 2.
    ASSERT_NE(child(ChairUI::TAG_BET + 4), nullptr);
    const size_t before = panel->getChildrenCount();
    panel->updatePotMoney(150000, true);
    EXPECT_EQ(sounds(), std::vector<std::string>{"pot.mp3"});
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(widget("potMoney"))->getString(), "$" + util_moneyShorten(150000));
    EXPECT_TRUE(widget("potImg")->isVisible());
    EXPECT_EQ(child(ChairUI::TAG_BET + 0), nullptr) << "the bet labels flew off";
    EXPECT_EQ(child(ChairUI::TAG_BET + 4), nullptr);
    EXPECT_FALSE(child(ChairUI::TAG_BET_CHIP + 4)->isVisible());
    EXPECT_FALSE(widget("betBg2")->isVisible());
    // Only seats 0 and 2 have a bet, so two labels go and two flying groups come; seat 1, with a
    // bet of 0, adds no group.
    EXPECT_EQ(panel->getChildrenCount(), before - 2 + 2) << "two chip groups replace two labels";
    // The stored bet is left alone when the label flies off, so seatBet does not tell whether a
    // bet is still drawn.
    EXPECT_EQ(panel->seatBet[2], 50000) << "the scene sends the new bets";
    // 1.6 s is 64 frames of 0.025 s, four more than the flight of 1.5 s needs.
    seconds(1.6f);
    EXPECT_EQ(panel->getChildrenCount(), before - 2) << "the groups are gone after 1.5 s";
    panel->updatePotMoney(120000, true);
    EXPECT_TRUE(sounds().empty()) << "a smaller pot makes no sound";
}

TEST_F(ChairUICardsTest, MoneyFliesToASeatsMoneyLabel) {
    open("pokerChair", 7, 0, 2);
    panel->updateAllPlayerPos(0);
    seat(0, 1, "me", 500000);
    seat(1, 11, "one", 300000);
    sounds();
    const size_t before = panel->getChildrenCount();
    // -1 is accepted as the third argument, and one group is added to the panel.
    panel->showMoneyEffect(1, 25000, -1);
    EXPECT_EQ(panel->getChildrenCount(), before + 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"pot.mp3"});
    panel->showMoneyEffect(1, 25000, 4) /* an empty seat has no money label */;
    // Only seats 0 and 1 are taken, so here the first argument names an empty seat and in the call
    // before it the third does. Neither may add a node.
    panel->showMoneyEffect(5, 25000, 0);
    EXPECT_EQ(panel->getChildrenCount(), before + 1);
    seconds(3.1f);
    EXPECT_EQ(panel->getChildrenCount(), before);
}

TEST_F(ChairUICardsTest, TheTurnTimerWarnsOnlyThePlayer) {
    table();
    sounds();
    // The arguments are the seat, the length in seconds and the fraction of the timer still full
    // at the start.
    panel->changeTurn(0, 14.0f, 1.0f);
    auto* timer = dynamic_cast<eng::ProgressTimer*>(rootChild(ChairUI::TAG_TIMER + 0));
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);
    EXPECT_EQ(timer->getPosition(), widget("avaNo0")->getPosition());
    EXPECT_EQ(panel->turnSeat, 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"myturn.mp3"});
    // Stops just short of the first warning, due at 11 s, which is 3 s before the end of a 14 s
    // turn. The steps after it land at 11.1, 12.1 and 13.1 s, so each sounds() call sees a single
    // warning.
    seconds(10.9f);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(timer->getOpacity(), 255);
    seconds(0.2f);
    EXPECT_EQ(sounds(), std::vector<std::string>{"timeout.mp3"}) << "11 s";
    EXPECT_LT(timer->getOpacity(), 255) << "blinking";
    seconds(1.0f);
    EXPECT_EQ(sounds(), std::vector<std::string>{"timeout.mp3"}) << "12 s";
    seconds(1.0f);
    EXPECT_EQ(sounds(), std::vector<std::string>{"timeout.mp3"}) << "13 s";
    // This brings the total to 14.3 s, past the end of the turn. The timer has run empty but is
    // not taken away by itself.
    seconds(1.2f);
    EXPECT_NEAR(timer->getPercentage(), 0.0f, 0.01f);
    EXPECT_EQ(timer->getColor(), eng::Color3B(255, 10, 90));
    EXPECT_NE(rootChild(ChairUI::TAG_TIMER + 0), nullptr) << "it stays, empty";

    // A fraction of 0.5 starts the timer at 50 percent. Seat 0's old timer is left in place, as
    // the checks further down rely on.
    panel->changeTurn(2, 14.0f, 0.5f);
    EXPECT_TRUE(sounds().empty()) << "another seat's turn is silent";
    EXPECT_FLOAT_EQ(dynamic_cast<eng::ProgressTimer*>(rootChild(ChairUI::TAG_TIMER + 2))->getPercentage(),
                    50.0f);
    panel->changeTurn(2, 10.0f, 1.0f);
    // Children are counted by hand because a lookup by tag returns one node and would not reveal a
    // second timer with the same tag.
    int timers = 0;
    for (eng::Node* node : panel->getRootWidget()->getChildren())
        timers += node->getTag() == ChairUI::TAG_TIMER + 2;
    EXPECT_EQ(timers, 1) << "the later timer replaces the first";
    panel->changeTurn(3, 3.5f, 1.0f);
    EXPECT_EQ(rootChild(ChairUI::TAG_TIMER + 3), nullptr) << "too short for a timer";

    // Removes the timer of this seat only; changeTurn(-1) below clears seat 0's timer and leaves
    // no seat on turn.
    panel->endTimeoutTurn(2);
    EXPECT_EQ(rootChild(ChairUI::TAG_TIMER + 2), nullptr);
    EXPECT_NE(rootChild(ChairUI::TAG_TIMER + 0), nullptr);
    panel->changeTurn(-1);
    EXPECT_EQ(rootChild(ChairUI::TAG_TIMER + 0), nullptr);
    EXPECT_EQ(panel->turnSeat, -1);
}

TEST_F(ChairUICardsTest, ARemovedTimerPlaysNoMoreWarnings) {
    table();
    panel->changeTurn(0, 5.0f, 1.0f);
    // Clears the sound that starts the player's turn, so that anything recorded later could only
    // come from the removed timer.
    sounds();
    panel->endTimeoutTurn(0);
    // Runs past the full 5 s of the turn, so a warning still scheduled would have had time to
    // play.
    seconds(6.0f);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(ChairUICardsTest, AFoldedSeatIsGreyUntilTheEndOfTheGame) {
    table();
    panel->updateUserInfo(1, "one", "avt_03.png");
    // One face and one back, since folding has to tint both the face node and the layout's back
    // widget.
    int cards[] = {2, 4, -1};
    panel->updateCards(1, cards, true);
    panel->changeTurn(1, 10.0f, 1.0f);
    panel->fold(1);
    const eng::Color3B grey(166, 166, 166);
    EXPECT_EQ(panel->seatFolded[1], 1);
    EXPECT_EQ(rootChild(ChairUI::TAG_TIMER + 1), nullptr);
    EXPECT_EQ(face(1, 0)->getColor(), eng::Color3B(123, 123, 123));
    EXPECT_EQ(widget("imgFold101")->getColor(), eng::Color3B(123, 123, 123));
    // Frame and avatar fade to a fifth of full opacity, while cards and labels stay opaque and are
    // tinted, in two different greys.
    EXPECT_EQ(widget("avaNo1")->getOpacity(), 51);
    EXPECT_EQ(rootChild(ChairUI::TAG_AVATAR + 1)->getOpacity(), 51);
    EXPECT_EQ(child(ChairUI::TAG_NAME + 1)->getColor(), grey);
    EXPECT_EQ(child(ChairUI::TAG_MONEY + 1)->getColor(), grey);
    // Rewritten labels stay grey; a picture arriving now is half transparent.
    panel->updateUserInfo(1, "one", "0");
    // The explicit int64_t values select the overload for money and bet; updateUserInfo also has
    // forms taking a name and picture, or a bool.
    panel->updateUserInfo(1, int64_t{290000}, int64_t{0});
    EXPECT_EQ(child(ChairUI::TAG_NAME + 1)->getColor(), grey);
    EXPECT_EQ(child(ChairUI::TAG_MONEY + 1)->getColor(), grey);
    panel->updateUserInfo(1, "one", "avt_04.png");
    // A picture set after the fold gets 127, not the 51 that an avatar already shown was faded to.
    EXPECT_EQ(rootChild(ChairUI::TAG_AVATAR + 1)->getOpacity(), 127);

    // Given a seat number, endGame undoes the fold for that seat: flag, stored cards, opacity and
    // label colours. The next hand would otherwise start grey.
    panel->endGame(1);
    EXPECT_EQ(panel->seatFolded[1], 0);
    EXPECT_EQ(panel->seatCards[1], nullptr);
    EXPECT_EQ(face(1, 0), nullptr);
    EXPECT_FALSE(widget("imgFold101")->isVisible());
    EXPECT_EQ(widget("avaNo1")->getOpacity(), 255);
    EXPECT_EQ(rootChild(ChairUI::TAG_AVATAR + 1)->getOpacity(), 255);
    EXPECT_EQ(child(ChairUI::TAG_NAME + 1)->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(child(ChairUI::TAG_MONEY + 1)->getColor(), eng::Color3B::WHITE);
}

TEST_F(ChairUICardsTest, TheEndOfAGameClearsTheTable) {
    open("pokerChair", 7, 0, 2);
    panel->updateAllPlayerPos(0);
    seat(0, 1, "me", 500000, 1000);
    seat(1, 11, "one", 300000, 2000);
    int cards[] = {2, 4, 5};
    // From here to the pot update each call leaves its own trace, such as cards, a win, a turn or
    // a pot, so that the single endGame(-1) has something to clear in each place.
    panel->updateCards(0, cards, true);
    panel->updateUserInfo(1, true);
    panel->playWin(1);
    panel->showOverallWonMoney(1, 5000);
    panel->changeTurn(1, 10.0f, 1.0f);
    panel->updatePotMoney(3000, false);
    panel->endGame(-1);
    EXPECT_FALSE(child(ChairUI::TAG_DEALER)->isVisible());
    // The text and the stored amount part here: the label reads $0 while potAmount keeps 3000, so
    // the label must not be used to learn the stored value.
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(widget("potMoney"))->getString(), "$0");
    EXPECT_EQ(panel->potAmount, 3000) << "the pot's value waits for the next update";
    EXPECT_EQ(panel->dealerSeat, -1);
    EXPECT_EQ(panel->winSeat, -1);
    EXPECT_EQ(panel->turnSeat, -1);
    for (int s : {0, 1}) {
        EXPECT_EQ(child(ChairUI::TAG_BET + 2 * s), nullptr) << s;
        EXPECT_EQ(child(ChairUI::TAG_BET_CHIP + 2 * s), nullptr) << s;
        EXPECT_FALSE(widget("betBg" + std::to_string(s))->isVisible()) << s;
        // A cleared bet is stored as -1, which keeps it apart from a real bet of 0.
        EXPECT_EQ(panel->seatBet[s], -1) << s;
    }
    EXPECT_EQ(face(0, 0), nullptr);
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(widget("totalMoney1"))->getString(), "");
    // Ending a game is not leaving the table: the name label must survive, because nobody is
    // seated anew for the next deal.
    EXPECT_NE(child(ChairUI::TAG_NAME + 1), nullptr) << "the players stay";
}

}  // namespace
