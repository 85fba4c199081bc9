// What a player sees of the Mậu binh table, drawn by the software canvas in both languages at
// 16:9 and 4:3: arranging (and in the middle of a drag), a row compared at the showdown, and the
// money results. Pixel probes where the table puts its cards, labels and buttons; everything the
// player needs lies on the screen. The PNGs stay in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "ScriptedBinhFixture.h"
#include "UtilText.h"
#include "events/EventDispatcher.h"
#include "resources/UserDefault.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/Button.h"

namespace {

using testsupport::anyBright;
using testsupport::inside;
using testsupport::worldBox;

// The picture keeps the window's shape at two thirds of its size, 1920x1080 becoming 1280x720.
// designW is the width of the design space at its height of 1440: 1440 * 16 / 9 = 2560, and 1440 *
// 4 / 3 = 1920.
struct Screen {
    const char* name;
    int frameW, frameH;    // the window
    int pixelsW, pixelsH;  // the picture
    float designW;
};
const Screen kScreens[] = {{"169", 1920, 1080, 1280, 720, 2560}, {"43", 1440, 1080, 960, 720, 1920}};
const char* const kLanguages[] = {"vn", "en"};

// Rows of five, five and three cards. The four hands together use each of the 52 cards once, so
// changing a card in one means changing another hand too.
const char* const kMine = "As Ah Ad Ac 2c | Ks Kh Kd 3c 3d | Qs Qh 4c";
const char* const kJacks = "Js Jh Jd 5c 5d | 10s 10h 6c 6d 7c | 9s 9h 8c";
const char* const kEights = "8s 8h 8d 2s 2h | 7s 7h 6s 6h 3s | 5s 5h 4s";
const char* const kQueens = "Qc Qd 10c 10d 2d | 9c 9d 4h 4d 3h | Kc Jc 7d";

// The brightest pixel of a rectangle, walked every other unit.
int brightest(const eng::SoftwareCanvas& canvas, const eng::Rect& rect) {
    // A rectangle with no area yields 0, which passes any check for an upper limit.
    int best = 0;
    for (float x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 2)
        for (float y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 2)
            best = std::max(best, testsupport::brightness(canvas.getPixelAt(eng::Vec2(x, y))));
    return best;
}

// Each test runs once for each pairing of language and screen. SetUp leaves four players
// arranging, with the player in chair 0, and the tests carry on from there.
class BinhPictureTest : public ScriptedBinhFixture,
                        public ::testing::WithParamInterface<std::tuple<const char*, Screen>> {
  protected:
    void SetUp() override {
        ScriptedBinhFixture::SetUp();
        const char* lang = std::get<0>(GetParam());
        screen = std::get<1>(GetParam());
        // Language and view are set before open, so that the table is built under them.
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        view->setFrameSize(screen.frameW, screen.frameH);
        // FIXED_HEIGHT keeps the 1440 and takes the width from the window's shape, so the 1920
        // given here holds at 4:3 only; at 16:9 the width becomes 2560.
        view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
        open(0, {1, 2, 3});
        start({0, 1, 2, 3}, {kMine, kJacks, kEights, kQueens});
        // Time for the cards to be dealt, turned and labelled.
        frames(100);
    }
    // Picture, screen and language are all in the name, as in binh_arranging_169_vn.png, so no run
    // overwrites another's picture.
    std::string name(const std::string& what) const {
        return std::string(VANTO_TEST_OUTPUT) + "/binh_" + what + "_" + screen.name + "_" +
               std::get<0>(GetParam()) + ".png";
    }
    std::unique_ptr<eng::SoftwareCanvas> render(const std::string& what) {
        return testsupport::renderPicture(screen.pixelsW, screen.pixelsH, name(what));
    }
    eng::Rect screenBox() const { return eng::Rect(0, 0, screen.designW, 1440); }
    static eng::Vec2 centre(eng::Node* node) {
        return node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    // Every seat's avatar frame on the screen.
    void expectSeatsOnScreen() {
        // A missing frame ends this helper alone; the calling test goes on.
        for (int s = 0; s < 4; ++s) {
            eng::Node* frame = panel->seatWidget("avaNo", s);
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(inside(worldBox(frame), screenBox())) << "seat " << s;
        }
    }
    Screen screen{};
};

TEST_P(BinhPictureTest, ArrangingShowsThirteenCardsTheirRowsAndTheReadyButton) {
    auto canvas = render("arranging");
    expectSeatsOnScreen();
    for (int slot = 0; slot < 13; ++slot) {
        eng::Node* card = panel->myCardAt(slot);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(inside(worldBox(card), screenBox())) << slot;
        // Only a 40 by 40 square at the card's middle is searched, so a bright neighbour or edge
        // does not count for it.
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(centre(card).x - 20, centre(card).y - 20, 40, 40), 200))
            << slot;
    }
    // The last card of a row is in slot 5 * r + 4, or 5 * r + 2 for the short third row: slots 4,
    // 9 and 12. The label has to start to the right of that card.
    for (int r = 0; r < 3; ++r) {
        auto* label = dynamic_cast<eng::ui::TextBMFont*>(
            BinhChair::findIn(panel->zoomPanel(), "lblChi0_" + std::to_string(r)));
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->getString().empty());
        const eng::Rect box = worldBox(label);
        EXPECT_TRUE(inside(box, screenBox())) << r;
        EXPECT_TRUE(anyBright(*canvas, box, 170)) << "row label " << r;
        // Beside its row, clear of the cards.
        EXPECT_GT(box.getMinX(), worldBox(panel->myCardAt(5 * r + (r == 2 ? 2 : 4))).getMaxX()) << r;
    }
    eng::ui::Button* ready = table->bar->button("bt_ready");
    ASSERT_TRUE(ready && ready->isVisible());
    const eng::Rect button = worldBox(ready);
    EXPECT_TRUE(inside(button, screenBox()));
    EXPECT_TRUE(anyBright(*canvas, eng::Rect(button.getMidX() - 80, button.getMidY() - 30, 160, 60), 200))
        << "caption";
    // The ready button covers no card.
    for (int slot = 0; slot < 13; ++slot)
        EXPECT_FALSE(testsupport::overlap(button, worldBox(panel->myCardAt(slot)))) << slot;
    // The other seats' face-down rows.
    for (int s = 1; s < 4; ++s)
        for (int slot : {0, 12}) {
            // A card's tag is the base plus 100 for each seat plus its slot, so the last card of
            // seat 2 is at base + 212. Slots 0 and 12 are the two ends of the hand.
            eng::Node* back = panel->getRootWidget()->getChildByTag(BinhChair::kTagCard + 100 * s + slot);
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(inside(worldBox(back), screenBox())) << s << " " << slot;
        }
}

TEST_P(BinhPictureTest, ALiftedCardFollowsTheFingerOverTheOthers) {
    eng::Node* lifted = panel->myCardAt(0);
    eng::Node* target = panel->myCardAt(11);
    const eng::Vec2 from = centre(lifted);
    // Off the target's centre, but the probes below follow the finger, not the target.
    const eng::Vec2 to = centre(target) + eng::Vec2(40, -40);
    auto* input = eng::Director::getInstance()->getEventDispatcher();
    input->injectTouchBegan(1, from);
    frames(1);
    for (int i = 1; i <= 6; ++i) {
        // Six equal steps, the third being half way, each with a frame of its own so that the
        // table handles the drag as it goes.
        input->injectTouchMoved(1, from + (to - from) * (i / 6.0f));
        frames(1);
    }
    // Drawn before the touch ends, while the card is still lifted.
    auto canvas = render("dragging");
    EXPECT_EQ(lifted->getLocalZOrder(), BinhChair::kZCardBase + BinhChair::kZLifted);
    EXPECT_TRUE(inside(worldBox(lifted), screenBox()));
    // The lifted card is drawn white under the finger; a card left alone is grey.
    EXPECT_GT(brightest(*canvas, eng::Rect(to.x - 30, to.y - 30, 60, 60)), 235);
    // Slot 9 is neither the lifted card nor the target. Its brightest sample has to stay under 215
    // while the lifted card exceeds 235, so the two shades cannot pass for each other.
    EXPECT_LT(brightest(*canvas, worldBox(panel->myCardAt(9))), 215);
    // The finger is released and the drop gets its frames, so the test does not end in the middle
    // of a drag.
    input->injectTouchEnded(1, to);
    frames(12);
}

TEST_P(BinhPictureTest, AtTheShowdownARowIsComparedAndThenTheMoneyShows) {
    // Type 1 for everyone means no special hand, so the rows are compared. The money sums to zero:
    // 30000 against three times 10000.
    result({0, 1, 2, 3}, {kMine, kJacks, kEights, kQueens}, {1, 1, 1, 1}, {30000, -10000, -10000, -10000});
    // Comparisons start 1.5 s after the result and follow every 3 s, so 3.6 s falls within the
    // first, before the next at 4.5 s.
    watch(3.6f);  // the first comparison's cards turned and its labels shown
    auto canvas = render("showdown");
    eng::Node* overlay = table->getChildByTag(BinhChair::kTagOverlay);
    ASSERT_NE(overlay, nullptr);
    eng::Node* title = overlay->getChildByTag(200);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(inside(worldBox(title), screenBox()));
    int labels = 0;
    for (eng::Node* child : overlay->getChildren()) {
        // The result labels are told from the overlay's other children by their z-order of 50.
        if (child->getLocalZOrder() != 50 || !child->isVisible()) continue;
        ++labels;
        EXPECT_TRUE(inside(worldBox(child), screenBox(), -60)) << "a result label off the screen";
    }
    // Without this count an overlay with no labels would pass the loop above.
    EXPECT_GE(labels, 2);
    // 3.6 + 29 = 32.6 s after the result: the overlay has gone at 28.5 s, and the hand is not over
    // until 34.5 s.
    watch(29.0f);  // the money results, 3 s after they start
    auto money = render("money");
    for (int s = 0; s < 4; ++s) {
        auto* label = dynamic_cast<eng::ui::TextBMFont*>(
            BinhChair::findIn(panel->getRootWidget(), "lblSapChi" + std::to_string(s)));
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->getString().empty()) << s;
        EXPECT_TRUE(inside(worldBox(label), screenBox())) << s;
        EXPECT_TRUE(anyBright(*money, worldBox(label), 140)) << "money text " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BinhPictureTest,
                         ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::ValuesIn(kScreens)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, Screen>>& info) {
                             // GoogleTest needs unique names of letters, digits and underscores;
                             // the four runs are vn_169, vn_43, en_169 and en_43.
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
