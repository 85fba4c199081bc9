// What a player sees of the Tá lả table, drawn by the software canvas at 16:9 and 4:3 in both
// languages: a hand mid-game with the discard button, the player's melds laid, and the result
// with each seat's mark. Pixel probes where the table puts its cards and buttons; every card and
// button inside the screen and clear of the others. The PNGs stay in the build tree.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "TalaTableFixture.h"
#include "UtilNode.h"
#include "nodes/Sprite.h"
#include "resources/UserDefault.h"
#include "rules/CardText.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"

namespace {

using testsupport::anyBright;
using testsupport::brightness;
using testsupport::worldBox;

// With kHand these make 9 + 9 + 9 + 10 = 37 different cards, which leaves 15 for the draw order. A
// card written twice here or in kHand would be dealt to two seats.
const char* const kBots[3] = {"2s 2c 4d 6s 8c 10d Qh 9h Jd", "3s 3c 5d 7s 9c Jh 4h 10s Qc",
                              "4s 4c 6d 8s 10c Qd 3h 7d Js"};
// Two complete melds, the three aces and 5h 6h 7h, then four loose cards to discard. The six meld
// cards are listed again in the mid-game test, which also waits for exactly two laid melds, so the
// three places change together.
const char* const kHand = "As Ac Ad 5h 6h 7h 9s Jc Qs 2h";

// The parameter pairs a language code with a flag that is true for 4:3. Each test body runs once
// per pair, on a fresh fixture.
class TalaPictureTest : public TalaTableFixture,
                        public ::testing::WithParamInterface<std::tuple<const char*, bool>> {
  protected:
    void SetUp() override {
        TalaTableFixture::SetUp();
        lang = std::get<0>(GetParam());
        fourThree = std::get<1>(GetParam());
        if (fourThree) {
            // The frame and the design size are both 4:3: 1440 / 1080 = 1920 / 1440. They are set
            // before the table is entered, as is the language below, so the table is built under
            // them.
            eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
            view->setFrameSize(1440, 1080);
            view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
        }
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        enterTalaTable();
        // dealNext() dereferences the referee without a check. A fatal failure here in SetUp keeps
        // the test body from running.
        ASSERT_NE(nullptr, lastTalaReferee());
    }
    // Shape and language are part of the file name, as in tala_laid_43_en.png, so the four
    // parameter sets don't overwrite each other's pictures. The result can be null, and callers
    // assert on it before probing pixels.
    std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name) {
        const std::string path =
            std::string(VANTO_TEST_OUTPUT) + "/tala_" + name + (fourThree ? "_43_" : "_169_") + lang + ".png";
        return fourThree ? testsupport::renderPicture(960, 720, path)
                         : testsupport::renderPicture(1280, 720, path);
    }
    // Fixes the next game: kHand goes to the player's chair and the other chairs take the kBots
    // hands in chair order. With the player in chair 1, chairs 0, 2 and 3 get hands 0, 1 and 2.
    void dealNext() {
        std::vector<_CardGroup> hands(4);
        std::set<int> used;
        int bot = 0;
        for (int c = 0; c < 4; ++c) {
            hands[c] = cardtext::tala(c == myChair() ? kHand : kBots[bot++ % 3]);
            for (int i = 0; i < CardUtils::countOf(hands[c]); ++i) used.insert(hands[c].cards[i]);
        }
        // 17 and 52 share no factor, so k * 17 % 52 meets each card id once, in the scattered
        // order 0, 17, 34, 51, 16 and so on. Skipping the dealt cards leaves a draw order that is
        // the same on every run.
        std::vector<int> draws;
        for (int k = 0; k < 52; ++k)
            if (!used.count((k * 17) % 52)) draws.push_back((k * 17) % 52);
        lastTalaReferee()->initTestCase(0, true);
        lastTalaReferee()->setTestDeal(hands, draws);
    }
    eng::Rect screenBox() const {
        const eng::Size s = util_getScreenSize();
        return eng::Rect(0, 0, s.width, s.height);
    }
    // Every card of the local hand is drawn face up inside the screen, above the bar's buttons.
    void expectHandDrawn(const eng::SoftwareCanvas& canvas) {
        // Only buttons on show count, so a hidden one can't fail the overlap check.
        std::vector<eng::Rect> buttons;
        for (const char* name : TalaBar::kButtonNames)
            if (shown(name)) buttons.push_back(worldBox(bar()->getButton(name)));
        // A missing sprite ends this helper alone; the calling test records the failure and
        // carries on.
        for (int card : shownHand()) {
            eng::Node* sprite = cardSprite(card);
            ASSERT_NE(nullptr, sprite);
            const eng::Rect box = worldBox(sprite);
            EXPECT_TRUE(testsupport::inside(box, screenBox())) << "card " << card;
            for (const eng::Rect& b : buttons)
                EXPECT_FALSE(testsupport::overlap(box, b, 2)) << "card " << card;
            // The card's face is light paper at its centre's left edge.
            EXPECT_GT(brightness(canvas.getPixelAt(eng::Vec2(box.getMinX() + 6, box.getMidY()))), 150)
                << card;
        }
    }
    const char* lang = "vn";
    bool fourThree = false;
};

TEST_P(TalaPictureTest, MidGameMeldsLaidAndTheResult) {
    // These cards are never picked for a discard, which keeps both melds whole until the lay
    // phase.
    const std::set<int> meldCards = [] {
        std::set<int> s;
        for (int id : cardtext::cards("As Ac Ad 5h 6h 7h", CardFamily::TaLa)) s.insert(id);
        return s;
    }();
    dealNext();
    bool midGame = false;
    bool laid = false;
    const size_t ends = table->ends.size();
    // The step limit ends a stalled game, and the checks after the loop then fail instead of the
    // test hanging.
    for (int step = 0; step < 6000 && table->ends.size() == ends; ++step) {
        if (!laid && myTurnIn(TalaChair::kStateDraw)) {
            ASSERT_TRUE(screen.tap("bt_obtain"));
            // Waiting for the phase to pass keeps the next step from acting twice on the same
            // turn.
            runUntil([] { return !myTurnIn(TalaChair::kStateDraw); }, 5);
        } else if (myTurnIn(TalaChair::kStateThrow)) {
            frames(20);
            const TaLaData d = state();
            const _CardGroup& h = d.hands[myChair()];
            int pick = -1;
            // Takes the first card outside the melds that the rule engine lets go. If the hand
            // still stands in kHand's order, the six meld cards are passed over and 9s is the
            // first candidate.
            for (int i = 0; i < CardUtils::countOf(h) && pick < 0; ++i)
                if (!meldCards.count(h.cards[i]) &&
                    TalaRule::checkThrowCard(h.cards[i], h, d.piles[myChair()]) == 1)
                    pick = h.cards[i];
            ASSERT_GE(pick, 0);
            tapCard(pick);
            // Waits until the player has a discard on the table, so the picture comes at the
            // second throw or later. It is drawn between raising the card and pressing the button,
            // while the picked card is still up.
            if (!midGame && CardUtils::countOf(d.piles[myChair()]) >= 1) {
                auto canvas = render("midgame");
                ASSERT_NE(nullptr, canvas);
                expectHandDrawn(*canvas);
                eng::ui::Button* bt = bar()->getButton("bt_throw");
                ASSERT_TRUE(shown("bt_throw"));
                const eng::Rect box = worldBox(bt);
                EXPECT_TRUE(testsupport::inside(box, screenBox()));
                EXPECT_TRUE(anyBright(*canvas, box));
                // Only green against red is compared, so another shade of green still passes.
                const eng::Color4B green = canvas->getPixelAt(eng::Vec2(box.getMinX() + 30, box.getMidY()));
                EXPECT_GT(green.g, green.r) << "the discard button is green";
                // The raised card stands above the rest of the hand.
                EXPECT_TRUE(raised(pick));
                midGame = true;
            }
            ASSERT_TRUE(screen.tap("bt_throw"));
            runUntil([] { return !myTurnIn(TalaChair::kStateThrow); }, 5);
        } else if (!laid && myTurnIn(TalaChair::kStateLay)) {
            // The melds rise a moment after the phase begins, so the button is pressed after a
            // wait.
            frames(40);
            ASSERT_TRUE(screen.tap("bt_show"));
            ASSERT_TRUE(
                runUntil([] { return TalaRule::countOfMelds(state().laidMelds[myChair()]) == 2; }, 5));
            frames(30);
            auto canvas = render("laid");
            ASSERT_NE(nullptr, canvas);
            for (int card : meldCards) {
                eng::Node* sprite = cardSprite(card);
                ASSERT_NE(nullptr, sprite);
                const eng::Rect box = worldBox(sprite);
                EXPECT_TRUE(testsupport::inside(box, screenBox())) << card;
                EXPECT_GT(brightness(canvas->getPixelAt(eng::Vec2(box.getMinX() + 4, box.getMaxY() - 10))),
                          150)
                    << card;
            }
            expectHandDrawn(*canvas);
            laid = true;
        } else if (myTurnIn(TalaChair::kStateSend)) {
            // Sending is declined each time, so the player adds no cards to other melds.
            ASSERT_TRUE(screen.tap("bt_notspend"));
            runUntil([] { return !myTurnIn(TalaChair::kStateSend); }, 5);
        } else {
            frames(1);
        }
    }
    // The loop can also end without either picture having been taken.
    EXPECT_TRUE(midGame);
    EXPECT_TRUE(laid);
    // Guarantees that ends.back() below belongs to this game.
    ASSERT_GT(table->ends.size(), ends);
    frames(60);
    auto canvas = render("result");
    ASSERT_NE(nullptr, canvas);
    // Every playing seat's mark is written where it can be read, on the screen.
    for (int c = 0; c < 4; ++c) {
        CRoomUser* seat = GlobalVar::room->getUserByChair(c);
        // Empty seats, seats with no mark and games won instantly are skipped.
        if (!seat || table->ends.back().instant || table->ends.back().marks[c] == 0) continue;
        // The cast gives null both for a missing child and for one that isn't a label.
        auto* label =
            dynamic_cast<eng::Label*>(panel()->getChildByTag(panel()->cChair(c) + ChairUI::TAG_ACTION));
        ASSERT_NE(nullptr, label) << "chair " << c;
        const eng::Rect box = worldBox(label);
        EXPECT_TRUE(testsupport::inside(box, screenBox())) << "chair " << c;
        if (!label->getString().empty()) {
            EXPECT_TRUE(anyBright(*canvas, box, 160)) << "chair " << c;
        }  // yellow
    }
    // Every card on the table lies inside the screen.
    for (eng::Node* sprite : panel()->getCardLayer()->getChildren())
        if (sprite->getTag() >= TalaChair::kTagCardBase) {
            EXPECT_TRUE(testsupport::inside(worldBox(sprite), screenBox(), -1)) << sprite->getTag();
        }
}

// Four seats with their rows full (hand, discards and three melds each: every card of the deck on
// the table, the hands revealed as at the end of a game): each card inside the screen, and no
// card of one seat over a card of another or over the bar's buttons.
TEST_P(TalaPictureTest, AFullTableKeepsEverySeatsRowsApart) {
    panel()->initFirstTime();
    bar()->setVisible(true);
    bar()->setState(TalaChair::kStateThrow, false);
    // Opponents' hand rows are drawn only at the end of a game, so this state is set before the
    // rows are filled.
    panel()->setState(TalaChair::kStateEnd);
    int next = 0;
    std::vector<int> seatOf(52, -1);
    for (int seat = 0; seat < TalaChair::kSeats; ++seat) {
        int* cards = ChairUI::prepareCardsMem(TalaChair::kSlots, TalaChair::kEmpty);
        // Three hand slots, three discards, then melds of 3, 2 and 2 whose rows start 13 slots
        // apart at 15, 28 and 41. That is 13 cards a seat and 52 in all: seat 1 holds cards 13 to
        // 25, with 13 in slot 1 and 25 in slot 42.
        for (int n : {1, 2, 3, 11, 12, 13, 15, 16, 17, 28, 29, 41, 42}) {
            seatOf[next] = seat;
            cards[n] = next++;
        }
        panel()->updateCards(seat, cards, true);
        ChairUI::deleteCardsMem(cards);
    }
    panel()->setState(TalaChair::kStateNone);
    frames(40);
    // Every button's caption, in this language, fits inside its button.
    for (const char* name : TalaBar::kButtonNames) {
        eng::ui::Button* bt = bar()->getButton(name);
        ASSERT_NE(nullptr, bt) << name;
        eng::Node* caption = bt->getChildByTag(TalaBar::kTagLabel);
        ASSERT_NE(nullptr, caption) << name;
        EXPECT_TRUE(testsupport::inside(worldBox(caption), worldBox(bt), 8)) << name;
    }
    auto canvas = render("full");
    ASSERT_NE(nullptr, canvas);
    std::vector<eng::Rect> buttons;
    for (const char* name : TalaBar::kButtonNames)
        if (shown(name)) buttons.push_back(worldBox(bar()->getButton(name)));
    for (int a = 0; a < 52; ++a) {
        eng::Node* sa = cardSprite(a);
        ASSERT_NE(nullptr, sa) << a;
        const eng::Rect box = worldBox(sa);
        EXPECT_TRUE(testsupport::inside(box, screenBox())) << "card " << a;
        for (const eng::Rect& b : buttons) EXPECT_FALSE(testsupport::overlap(box, b, 2)) << "card " << a;
        // Starting at a + 1 compares each pair once. Cards of the same seat are left out, as only
        // separation between seats is checked.
        for (int b = a + 1; b < 52; ++b) {
            if (seatOf[b] == seatOf[a]) continue;
            EXPECT_FALSE(testsupport::overlap(box, worldBox(cardSprite(b)), 2))
                << "card " << a << " of seat " << seatOf[a] << " over card " << b << " of seat " << seatOf[b];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TalaPictureTest,
                         ::testing::Combine(::testing::Values("vn", "en"), ::testing::Values(false, true)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, bool>>& info) {
                             // GoogleTest needs these suffixes to be unique and made of letters,
                             // digits and underscores; they come out as vn_169, vn_43, en_169 and
                             // en_43.
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_43" : "_169");
                         });

}  // namespace
