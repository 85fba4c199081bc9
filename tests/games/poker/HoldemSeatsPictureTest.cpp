// The hold'em seats panel's own drawing on the real table, at 16:9 and 4:3 in both languages: the
// card backs that fly from the table's centre to each seat as a hand is dealt (golden in a hand
// that pays the jackpot), the deal steps that arrive late and change nothing, and the seats'
// check, call, blind and bet labels; the jackpot show; and what a watcher sees as a hand starts.
// The PNGs stay in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "HoldemTableFixture.h"
#include "MenuQuitRoom.h"
#include "NetworkManager.h"
#include "PlayerStates.h"
#include "Room.pb.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/HeadbandMessage.h"
#include "ui/Helper.h"

namespace {

using testsupport::brightness;
using testsupport::worldBox;

using testsupport::kPictureScreens;
using testsupport::PictureScreen;

class HoldemSeatsPictureTest : public HoldemTableFixture, public testsupport::ScreensAndLanguages {
  protected:
    void SetUp() override {
        HoldemTableFixture::SetUp();
        testsupport::useScreen(screen());
        eng::UserDefault::getInstance()->setStringForKey("lang", lang());
        // The players' pictures, as the game ships them.
        eng::FileUtils* files = eng::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        paths.push_back(std::string(VANTO_ASSETS_DIR) + "/avt/");
        files->setSearchPaths(paths);
        ASSERT_TRUE(openTable());
        panel = table->panel;
    }
    std::unique_ptr<eng::SoftwareCanvas> render(const std::string& what) const {
        const PictureScreen& s = screen();
        return testsupport::renderPicture(
            s.canvasW, s.canvasH,
            std::string(VANTO_TEST_OUTPUT) + "/holdem_seats_" + what + "_" + s.name + "_" + lang() + ".png");
    }
    // The design-space centre of a node.
    static eng::Vec2 centre(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    // Plays along (checking, and folding to any bet or calling it) until the condition holds;
    // false after ten minutes of game time.
    bool playUntil(const std::function<bool()>& done, bool call = false) {
        return runUntil(
            [&] {
                if (done()) return true;
                const std::vector<TableEvent> turns = table->of("turn");
                if (!turns.empty() && turns.back().chair == myChair() && turns.back().t > answered) {
                    answered = turns.back().t;
                    const PokerUSData d = state();
                    const int64_t owed = d.roundBet - d.handBet[myChair()];
                    table->actionBar->betMoney = owed;
                    table->actionBar->sendMsg(owed <= 0 ? 3 : call ? 0 : 1);
                }
                return false;
            },
            600);
    }
    // The next hand's start, with the player dealt in.
    bool untilADealtHand() {
        const size_t starts = table->of("start").size();
        return playUntil([&] { return table->of("start").size() > starts && playingThisHand(); });
    }
    // The card backs on their way to the seats, as the panel draws them above everything else.
    std::vector<eng::Sprite*> flyingBacks() const {
        std::vector<eng::Sprite*> out;
        for (eng::Node* child : panel->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite && child->getLocalZOrder() == 3000) out.push_back(sprite);
        }
        return out;
    }
    eng::Node* layout(const std::string& name) const {
        return eng::ui::Helper::seekWidgetByName(panel->getRootWidget(), name);
    }
    RecordingChair* panel = nullptr;
    double answered = -1;  // the time of the player's last turn answered
};

}  // namespace

// As a hand is dealt each card comes as a back from the jackpot light at the table's centre,
// growing on its way to the seat; in a hand that pays the jackpot the backs are golden.
TEST_P(HoldemSeatsPictureTest, DealtCardsFlyAsBacksFromTheCentreGoldenInAJackpotHand) {
    ASSERT_TRUE(untilMyTurn());
    for (bool jackpot : {false, true}) {
        SCOPED_TRACE(jackpot ? "a jackpot hand" : "a plain hand");
        // The next hand is the jackpot's when the last result left the countdown at 1.
        const size_t results = table->of("result").size();
        ASSERT_TRUE(playUntil([&] { return table->of("result").size() > results; }));
        GlobalVar::room->jackpotCountdown = jackpot ? 1 : 5;
        ASSERT_TRUE(untilADealtHand());
        // The first deal step comes after 0.2 s; its back is on its way for 0.2 s.
        frames(static_cast<int>(0.3f / kDt));
        const std::vector<eng::Sprite*> backs = flyingBacks();
        ASSERT_FALSE(backs.empty()) << "a back in flight";
        auto canvas = render(jackpot ? "deal_golden" : "deal");
        ASSERT_NE(canvas, nullptr);
        const eng::Vec2 from = centre(layout("imgJackpotLight"));
        for (eng::Sprite* back : backs) {
            EXPECT_EQ(util_getAssetName(jackpot ? Constants::ASS_ICO_CARD_BACK_GOLDEN
                                                : Constants::ASS_ICO_CARD_BACK),
                      back->getSpriteFrameName());
            EXPECT_GT(back->getScale(), 0.1f) << "it grows on its way";
            EXPECT_LT(back->getScale(), 0.9f);
            // Away from the centre, not yet at any seat.
            const eng::Vec2 at = centre(back);
            EXPECT_GT(at.distance(from), 20.0f);
            for (int s = 0; s < panel->seatCount(); ++s)
                EXPECT_GT(at.distance(centre(layout("avaNo" + std::to_string(s)))), 20.0f) << "seat " << s;
            const eng::Rect box = worldBox(back);
            int gold = 0;
            for (float x = box.getMinX(); x < box.getMaxX(); x += 2)
                for (float y = box.getMinY(); y < box.getMaxY(); y += 2) {
                    const eng::Color4B c = canvas->getPixelAt(eng::Vec2(x, y));
                    gold += c.r > 180 && c.g > 120 && c.b < 90;
                }
            if (jackpot)
                EXPECT_GT(gold, 3) << "golden";
            else
                EXPECT_EQ(gold, 0) << "a plain back";
        }
        // Landed, the backs are gone and the player holds his cards face up.
        frames(static_cast<int>(4.0f / kDt));
        EXPECT_TRUE(flyingBacks().empty());
        ASSERT_NE(panel->getChildByTag(ChairUI::TAG_CARD + 1), nullptr) << "the player's first card";
        EXPECT_TRUE(panel->getChildByTag(ChairUI::TAG_CARD + 1)->isVisible());
    }
}

// A deal step that arrives after a later one, or that would turn a known face back into a
// back, changes nothing on the seat.
TEST_P(HoldemSeatsPictureTest, LateDealStepsChangeNothing) {
    ASSERT_TRUE(untilMyTurn());
    frames(4);
    const PokerUSData d = state();
    const int me = myChair();
    ASSERT_EQ(2, d.hands[me].cardCount);
    int* oneBack = ChairUI::prepareCardsMem(1, -1);
    int* twoBacks = ChairUI::prepareCardsMem(2, -1);
    panel->updateCards(0, oneBack, true);
    panel->updateCards(0, twoBacks, true);
    ChairUI::deleteCardsMem(oneBack);
    ChairUI::deleteCardsMem(twoBacks);
    frames(2);
    for (int k = 1; k <= 2; ++k) {
        eng::Node* face = panel->getChildByTag(ChairUI::TAG_CARD + k);
        ASSERT_NE(face, nullptr) << "own card " << k << " is still face up";
        EXPECT_TRUE(face->isVisible());
    }
    auto canvas = render("late_steps");
    ASSERT_NE(canvas, nullptr);
    // The faces are drawn: white card stock at their centres.
    for (int k = 1; k <= 2; ++k) {
        const eng::Vec2 at = centre(panel->getChildByTag(ChairUI::TAG_CARD + k));
        EXPECT_TRUE(testsupport::anyBright(*canvas, eng::Rect(at.x - 20, at.y - 20, 40, 40), 230))
            << "own card " << k;
    }
}

// The seats' action labels read check, call, small blind, big blind and bet in the table's
// language, each under its own seat and on the screen; the player's own picture is on his seat.
TEST_P(HoldemSeatsPictureTest, TheActionLabelsReadInTheTablesLanguage) {
    ASSERT_TRUE(untilMyTurn());
    frames(4);
    std::vector<int> seats;
    for (int s = 0; s < panel->seatCount(); ++s)
        if (eng::Node* frame = layout("avaNo" + std::to_string(s)); frame && frame->isVisible())
            seats.push_back(s);
    ASSERT_GE(seats.size(), 2u) << "players enough to show the labels";
    // Every code on some seat, the last ones drawn.
    const int codes[] = {PLACT_CHECK, PLACT_CALL, PLACT_SB, PLACT_BB, PLACT_BET};
    for (size_t i = 0; i < 5; ++i) {
        const int s = seats[i % seats.size()];
        panel->updatePlayerAction(s, codes[i]);
        auto* label = dynamic_cast<eng::Label*>(panel->getChildByTag(ChairUI::TAG_ACTION + s));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(PokerChair::actionKey(codes[i]), nullptr);
        EXPECT_EQ(util_getText(PokerChair::actionKey(codes[i])), label->getString()) << "code " << codes[i];
        EXPECT_FALSE(label->getString().empty());
    }
    auto canvas = render("labels");
    ASSERT_NE(canvas, nullptr);
    for (int s : seats) {
        SCOPED_TRACE("seat " + std::to_string(s));
        auto* label = dynamic_cast<eng::Label*>(panel->getChildByTag(ChairUI::TAG_ACTION + s));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        const eng::Rect box = worldBox(label);
        EXPECT_GE(box.getMinX(), 0.0f);
        EXPECT_LE(box.getMaxX(), screen().designW);
        EXPECT_GE(box.getMinY(), 0.0f);
        EXPECT_LE(box.getMaxY(), 1440.0f);
        EXPECT_TRUE(worldBox(layout("avaNo" + std::to_string(s)))
                        .containsPoint(eng::Vec2(box.getMidX(), box.getMidY())))
            << "on its own seat";
        int ink = 0;
        for (float x = box.getMinX(); x < box.getMaxX(); x += 2)
            for (float y = box.getMinY(); y < box.getMaxY(); y += 2) {
                const eng::Color4B c = canvas->getPixelAt(eng::Vec2(x, y));
                ink += c.r > 180 && c.g > 160 && c.b < 110;
            }
        EXPECT_GT(ink, 3) << "the label is drawn in yellow";
    }
    // The player's own picture on his seat: his downloaded avatar, drawn inside the frame.
    ASSERT_NE(GlobalVar::avaTex, nullptr) << "the player's picture was fetched at login";
    eng::Node* own = panel->getRootWidget()->getChildByTag(ChairUI::TAG_AVATAR);
    ASSERT_NE(own, nullptr) << "a picture on the player's seat";
    const eng::Rect frame = worldBox(layout("avaNo0"));
    const eng::Rect picture = worldBox(own);
    EXPECT_TRUE(frame.containsPoint(eng::Vec2(picture.getMidX(), picture.getMidY())));
    std::vector<int> tones;
    for (float x = picture.getMinX() + 10; x < picture.getMaxX() - 10; x += 12)
        for (float y = picture.getMinY() + 10; y < picture.getMaxY() - 10; y += 12) {
            const int b = brightness(canvas->getPixelAt(eng::Vec2(x, y))) / 16;
            if (std::find(tones.begin(), tones.end(), b) == tones.end()) tones.push_back(b);
        }
    EXPECT_GE(tones.size(), 3u) << "a picture, not a plain frame";
    // Any other code leaves the label as the base panel has it.
    EXPECT_EQ(nullptr, PokerChair::actionKey(PLACT_NONE));
}

// A player who stood up watches the next hand start: the "wait4play" headband along the top,
// the hands dealt at once as backs (nothing flies), the blinds' labels already on their seats.
TEST_P(HoldemSeatsPictureTest, AWatcherSeesTheHandStartWithTheWaitHeadband) {
    CommandRequestStandUp stand = CommandRequestStandUp_init_zero;
    stand.cmdId = kCmdRequestStandUp;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&stand, CommandRequestStandUp_fields,
                                                     MenuQuitRoom::kRequestMaxSize);
    ASSERT_TRUE(runUntil([] { return !seated(); }, 120)) << "the player stands up";
    const size_t starts = table->of("start").size();
    ASSERT_TRUE(runUntil([&] { return table->of("start").size() > starts; }, 300));
    frames(2);
    auto canvas = render("watcher_start");
    ASSERT_NE(canvas, nullptr);

    HeadbandMessage* band = nullptr;
    for (eng::Node* child : table->getChildren())
        if (auto* b = dynamic_cast<HeadbandMessage*>(child)) band = b;
    ASSERT_NE(band, nullptr) << "the headband is shown";
    eng::Label* words = nullptr;
    for (eng::Node* child : band->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) words = label;
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(util_getText("wait4play"), words->getString());
    const eng::Rect box = worldBox(words);
    EXPECT_GE(box.getMinX(), 0.0f);
    EXPECT_LE(box.getMaxX(), screen().designW);
    EXPECT_LE(box.getMaxY(), 1440.0f);
    EXPECT_GT(box.getMinY(), 1440.0f - HeadbandMessage::kHeight - 1) << "along the top";
    int white = 0;
    for (float x = box.getMinX(); x < box.getMaxX(); x += 3)
        for (float y = box.getMinY(); y < box.getMaxY(); y += 3)
            white += brightness(canvas->getPixelAt(eng::Vec2(x, y))) > 200;
    EXPECT_GT(white, 10) << "the words are drawn";

    EXPECT_TRUE(flyingBacks().empty()) << "a watcher's deal does not fly";
    const PokerUSData d = state();
    int dealt = 0;
    for (int c = 0; c < GlobalVar::room->getMaxUser(); ++c) {
        CRoomUser* seatRecord = GlobalVar::room->getUserByChair(c);
        if (!seatRecord || seatRecord->getUserStatus() != kSeatPlaying) continue;
        const int s = panel->cChair(c);
        for (int k = 0; k < 2; ++k) {
            eng::Node* back = layout(panel->foldSlotName(s, k));
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(back->isVisible()) << "chair " << c << " card " << k << " at once";
        }
        ++dealt;
    }
    EXPECT_GE(dealt, 2);
    if (d.publicCards.cardCount == 0 && d.bigBlindChair >= 0) {
        auto* label = dynamic_cast<eng::Label*>(
            panel->getChildByTag(ChairUI::TAG_ACTION + panel->cChair(d.bigBlindChair)));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(util_getText("bb"), label->getString()) << "the big blind's label at once";
    }
}

// A hand that pays the jackpot opens with the jackpot show over the table (the amount on its
// plate, the panel's own jackpot counter stepped aside), whether the hand went to a showdown or
// everybody else folded; the pay-out of the pot follows the show: at a showdown with the hand's
// name, after a fold-out with the money flying at once.
TEST_P(HoldemSeatsPictureTest, AJackpotHandOpensWithTheJackpotShowAtAShowdownAndAfterAFoldOut) {
    for (bool showdown : {true, false}) {
        SCOPED_TRACE(showdown ? "a showdown" : "a fold-out");
        size_t results = table->of("result").size();
        ASSERT_TRUE(playUntil(
            [&] {
                // The room's countdown says the hand under way pays the jackpot.
                GlobalVar::room->jackpotCountdown = 1;
                if (table->of("result").size() == results) return false;
                results = table->of("result").size();
                int in = 0;
                const PokerUSData& d = table->resultStates.back();
                for (int c = 0; c < static_cast<int>(d.playerState_count); ++c) in += d.playerState[c] == 1;
                return table->resultJackpots.back() && (showdown ? in >= 2 : in == 1);
            },
            showdown));
        const double shown = gameTime();
        frames(static_cast<int>(1.2f / kDt));  // the plate has grown, its amount is up
        eng::Node* show = table->getChildByTag(ChairUI::TAG_JACKPOT_SHOW);
        ASSERT_NE(show, nullptr) << "the jackpot show";
        auto canvas = render(showdown ? "jackpot_showdown" : "jackpot_foldout");
        ASSERT_NE(canvas, nullptr);
        eng::Node* amount = show->getChildByTag(ChairUI::TAG_JACKPOT_SHOW);
        ASSERT_NE(amount, nullptr);
        EXPECT_TRUE(amount->isVisible());
        // The amount in gold digits on the plate, on the screen.
        const eng::Vec2 at = amount->convertToWorldSpace(eng::Vec2::ZERO);
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x, screen().designW);
        int gold = 0;
        for (float x = at.x - 150; x < at.x + 150; x += 3)
            for (float y = at.y - 80; y < at.y + 80; y += 3) {
                const eng::Color4B c = canvas->getPixelAt(eng::Vec2(x, y));
                gold += c.r > 200 && c.g > 150 && c.b < 100;
            }
        EXPECT_GT(gold, 5) << "the amount is drawn";
        EXPECT_FALSE(layout("imgJackpotHolder")->isVisible()) << "the counter's plate steps aside";
        EXPECT_TRUE(table->panel->since(shown, "flight").empty()) << "no money flies during the show";
        // The show over (2.5 s), the pay-out runs.
        ASSERT_TRUE(runUntil([&] { return table->getChildByTag(ChairUI::TAG_JACKPOT_SHOW) == nullptr; }, 5));
        EXPECT_TRUE(layout("imgJackpotHolder")->isVisible()) << "the counter's plate is back";
        // (The pay-out starts in the show's last step, a frame before the show is gone.)
        const double ended = gameTime() - 0.1;
        EXPECT_NEAR(ended - shown, 2.4, 0.2);
        ASSERT_TRUE(runUntil([&] { return !table->panel->since(ended, "flight").empty(); }, 12))
            << "the pot is paid after the show";
        if (!showdown)
            EXPECT_LT(table->panel->since(ended, "flight").front().t - ended, 0.2);
        else
            EXPECT_FALSE(table->panel->since(ended - 0.1, "hl").empty()) << "the winner's best five";
    }
}

INSTANTIATE_TEST_SUITE_P(ScreensAndLanguages, HoldemSeatsPictureTest, testsupport::everyScreenAndLanguage(),
                         testsupport::screenAndLanguageName);
