// The small widgets: number sprites, the switch, the step progress bar, the loading spinner and
// the edit box's keyboard lift.
#include <vector>

#include "UiFixture.h"
#include "actions/Actions.h"
#include "events/EventListenerTouchOneByOne.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "ui/ClippedRectangle.h"
#include "ui/ExEditBox.h"
#include "ui/LoadingIcon.h"
#include "ui/NumSpriter.h"
#include "ui/ProgressBar.h"
#include "ui/SwitchBt.h"

// Drives the small widgets through their public calls and reads the result back from the node
// tree: children, frames, sizes, positions and rotation. Pictures come from seedFrame() with
// chosen sizes, so the expected numbers follow from those sizes. Widgets that react to touch or
// time are put on a layer and moved on with frames() and seconds(), and taps are injected between
// frames. The spinner goes through util_showLoadingIcon() and is found again by its tag on the
// layer.
class WidgetsTest : public UiFixture {
  protected:
    // The index in the vector is the digit it shows, so d[1] is the picture of 1. The frames are
    // 48 high, which is the height the number is later expected to report.
    std::vector<eng::SpriteFrame*> digits() {
        std::vector<eng::SpriteFrame*> d;
        for (int i = 0; i < 10; ++i) d.push_back(seedFrame("ico_num" + std::to_string(i), 32, 48));
        return d;
    }
    // Counts direct children only and compares frame pointers, not names. A child that is not a
    // sprite is passed over.
    static int countFrame(const eng::Node* n, eng::SpriteFrame* f) {
        int c = 0;
        for (const eng::Node* child : n->getChildren())
            if (auto* s = dynamic_cast<const eng::Sprite*>(child); s && s->getSpriteFrame() == f) ++c;
        return c;
    }
};

struct NumberCase {
    int64_t value;
    bool leadingZeros;
    bool separatorFrame;
    int digitSprites;
    int separatorSprites;
    float width;  // 70 a digit, 22 a separator
};

TEST_F(WidgetsTest, NumberSpritesDrawDigitsGroupedByThrees) {
    // Worked widths: 1234567 takes seven digits and two separators, 7 * 70 + 2 * 22 = 534. Filled
    // up to nine digits it takes 674, and twelve digits with three separators take 906.
    const NumberCase cases[] = {
        {1234567, false, true, 7, 2, 7 * 70 + 2 * 22},
        {1234567, false, false, 7, 0, 7 * 70 + 2 * 22},       // a gap where no separator picture is
        {1234567, true, true, 9, 2, 9 * 70 + 2 * 22},         // 001.234.567
        {0, true, true, 9, 2, 9 * 70 + 2 * 22},               // 000.000.000
        {123456789012, true, true, 12, 3, 12 * 70 + 3 * 22},  // longer than the minimum: no prefix
        {7, false, true, 1, 0, 70},
        {-5, false, true, 1, 0, 70},  // below zero shows 0
    };
    auto d = digits();
    eng::SpriteFrame* dot = seedFrame("ico_bigpoint", 16, 48);
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.value);
        NumSpriter* n = NumSpriter::create(d, 70, 22, 9, c.separatorFrame ? dot : nullptr, c.leadingZeros);
        n->setValue(c.value);
        int digitSprites = 0;
        // Each digit has its own frame, so the sum over the ten frames is the number of digit
        // sprites, whichever digits they are.
        for (eng::SpriteFrame* f : d) digitSprites += countFrame(n, f);
        EXPECT_EQ(digitSprites, c.digitSprites);
        // The dot is looked for even when the number was created without it; the count must then
        // be 0 while the width still holds the gaps.
        EXPECT_EQ(countFrame(n, dot), c.separatorSprites);
        EXPECT_FLOAT_EQ(n->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(n->getContentSize().height, 48);
        // A negative value is not just drawn as 0: it is also read back as 0.
        EXPECT_EQ(n->getVal(), c.value < 0 ? 0 : c.value);
    }
}

TEST_F(WidgetsTest, NumberSpritesPlaceEachCharacterAtItsAdvanceAndClearKeepsTheValue) {
    auto d = digits();
    NumSpriter* n = NumSpriter::create(d, 70.5f, 22.7f, 9, nullptr, true);
    // The fractions show where the truncation happens. After the third digit 140 + 70.5 becomes
    // 210, and the gap makes it 232.7, so 232. The next group ends at 442, and 442 + 22.7 gives
    // 464. Truncating only at the end would put that last group at 468.
    n->setValue(1234567);
    // 0 0 1 . 2 3 4 . 5 6 7: x truncated after every step.
    const float xs[] = {0, 70, 140, 232, 302, 372, 464, 534, 604};
    ASSERT_EQ(n->getChildrenCount(), 9u);
    for (size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(n->getChildren()[i]->getPositionX(), xs[i]) << i;
    // Two leading zeros take children 0 and 1, so child 2 is the first digit of the value. Gaps
    // add no child when there is no separator picture, which keeps these indices in step with the
    // digits.
    EXPECT_EQ(static_cast<eng::Sprite*>(n->getChildren()[2])->getSpriteFrame(), d[1]);
    n->clear();
    EXPECT_EQ(n->getChildrenCount(), 0u);
    EXPECT_EQ(n->getVal(), 1234567);
}

TEST_F(WidgetsTest, SwitchSetValueIsSilentAndATapFlipsItOnce) {
    // The track is 200 wide and the knob 100, so the knob covers exactly one half and the halves
    // meet at 100. The limits and positions below rest on these sizes.
    seedFrame("ico_bg_switch_bt", 200, 80);
    seedFrame("bt_switch_bt", 100, 80);
    SwitchBt* sw = SwitchBt::create();
    ASSERT_NE(sw, nullptr);
    std::vector<bool> changes;
    // Records each call with its value, so both an unwanted call and a doubled one show up in the
    // size of the list.
    sw->onChange = [&](bool v) { changes.push_back(v); };
    sw->setText("Sound");
    sw->setPosition(500, 500);
    layer->addChild(sw);
    eng::Node* track = sw->getChildByTag(SwitchBt::kTagTrack);
    eng::Node* knob = sw->getChildByTag(SwitchBt::kTagKnob);
    eng::Node* caption = sw->getChildByTag(SwitchBt::kTagCaption);
    EXPECT_FLOAT_EQ(track->getPositionX(), caption->getBoundingBox().getMaxX() + 20);
    // Each word of the track stays inside its half, where the knob over the other half leaves it seen.
    for (eng::Node* word : track->getChildren()) {
        const eng::Rect box = word->getBoundingBox();
        // A word belongs to the half its position lies in, 100 being the middle of the track.
        const bool left = word->getPositionX() < 100;
        EXPECT_GE(box.getMinX(), left ? 0.0f : 100.0f);
        EXPECT_LE(box.getMaxX(), left ? 100.0f : 200.0f);
    }

    sw->setValue(true);
    EXPECT_TRUE(changes.empty());
    // With the anchor at the right edge, a position of 200 along the track puts the 100 wide knob
    // over 100 to 200, the right half.
    EXPECT_FLOAT_EQ(knob->getPositionX(), track->getPositionX() + 200);
    EXPECT_EQ(knob->getAnchorPoint(), eng::Vec2(1.0f, 0.5f));

    frames(1);
    // The middle of the track: the switch stands at 500, the track is offset inside it, and half
    // its width is 100.
    const eng::Vec2 onTrack(500 + track->getPositionX() + 100, 500);
    touches()->injectTap(onTrack);
    frames(1);
    ASSERT_EQ(changes.size(), 1u);
    // The switch was on before the tap, so the one reported value is the new one, false.
    EXPECT_FALSE(changes[0]);
    EXPECT_FALSE(sw->getValue());
    EXPECT_FLOAT_EQ(knob->getPositionX(), track->getPositionX());
    EXPECT_EQ(soundsPlayed("click.mp3"), 1);

    // A gap of 30 gives a distance of 50, so captionGap comes on top of the 20 seen before. The
    // track is measured after validateUI() has laid the parts out again.
    sw->captionGap = 30;
    sw->validateUI();
    EXPECT_FLOAT_EQ(track->getPositionX(), caption->getBoundingBox().getMaxX() + 50);
}

TEST_F(WidgetsTest, ProgressBarShowsStepsDoneAndThePartOfTheCurrentOne) {
    seedFrame("ico_progressbar_none", 400, 40);
    seedFrame("ico_progressbar_full", 400, 40);
    ProgressBar* bar = ProgressBar::create();
    layer->addChild(bar);
    EXPECT_EQ(bar->getContentSize(), eng::Size(400, 40));
    bar->setInfo(0, 4, false);
    // Two whole steps and half of the third out of four: (2 + 0.5) / 4 = 62.5 percent.
    bar->setPercentage(2, 0.5f);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 0);  // shown from the next frame
    frames(1);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 62.5f);
    EXPECT_EQ(bar->getBar()->getType(), eng::ProgressTimer::Type::BAR);
    EXPECT_EQ(bar->getBar()->getBarChangeRate(), eng::Vec2(1, 0));

    bar->setInfo(0, 0, false);  // no steps: one
    // Counted as one step, a quarter of it is 25 percent of the bar; the zero step count is also
    // logged.
    bar->setPercentage(0, 0.25f);
    frames(1);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 25.0f);
    EXPECT_TRUE(eng::LogCapture::contains("ProgressBar::setInfo"));
}

TEST_F(WidgetsTest, OneSpinnerPerSceneRemovedByItsOwnDelay) {
    seedFrame("ico_bg_notif", 40, 40);
    LoadingIcon* first = util_showLoadingIcon(0);
    // The second call takes the first spinner off the scene, which could free it. The extra
    // reference keeps the pointer valid for the getParent() check and is given back right after.
    first->retain();
    LoadingIcon* second = util_showLoadingIcon(3);
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    EXPECT_EQ(layer->getChildByTag(LoadingIcon::kTag), second);
    EXPECT_EQ(second->getLocalZOrder(), LoadingIcon::kZOrder);
    EXPECT_EQ(second->getPosition(), eng::Vec2(kW / 2, kH / 2));
    // Checked on both sides of the 3 second delay: still there at 2.9, gone at 3.1.
    seconds(2.9f);
    EXPECT_EQ(layer->getChildByTag(LoadingIcon::kTag), second);
    seconds(0.2f);
    EXPECT_EQ(layer->getChildByTag(LoadingIcon::kTag), nullptr);

    // A delay of 0 means no removal by time, so this one stays until util_clearLoadingIcon().
    LoadingIcon* stays = util_showLoadingIcon(0);
    seconds(10);
    EXPECT_EQ(layer->getChildByTag(LoadingIcon::kTag), stays);
    util_clearLoadingIcon();
    EXPECT_EQ(layer->getChildByTag(LoadingIcon::kTag), nullptr);
}

TEST_F(WidgetsTest, SpinnerSwallowsEveryTouch) {
    int below = 0;
    eng::Node* under = eng::Node::create();
    under->setContentSize(eng::Size(kW, kH));
    layer->addChild(under);
    auto* l = eng::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, as a real control would; one tap adds one to the count.
    l->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        ++below;
        return true;
    };
    touches()->addEventListenerWithSceneGraphPriority(l, under);
    const eng::Vec2 spots[] = {{10, 10}, {kW / 2, kH / 2}, {kW - 10, kH - 10}, {10, kH - 10}};
    // Without the spinner every touch reaches the layer below.
    for (const eng::Vec2& at : spots) touches()->injectTap(at);
    // Proves that the listener works at all four spots. Otherwise a count of 0 under the spinner
    // could come from a listener that is never reached.
    ASSERT_EQ(below, 4);
    below = 0;
    util_showLoadingIcon(0);
    frames(1);
    for (const eng::Vec2& at : spots) touches()->injectTap(at);
    EXPECT_EQ(below, 0) << "a touch went past the spinner";
    // Gone, it lets them through again.
    util_clearLoadingIcon();
    frames(1);
    touches()->injectTap(spots[1]);
    EXPECT_EQ(below, 1);
}

TEST_F(WidgetsTest, SpinnerDotsAndItsWindowCycle) {
    seedFrame("ico_bg_notif", 40, 40);
    LoadingIcon* icon = util_showLoadingIcon(0);
    ClippedRectangle* clip = icon->getClipper();
    ASSERT_EQ(icon->getRotor()->getChildrenCount(), 4u);
    const float scales[] = {0.4f, 0.3f, 0.24f, 0.2f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(icon->getRotor()->getChildren()[i]->getScale(), scales[i], 1e-6) << i;
    // The clipping area is 200 by 200, so this offset centres it on the icon's own origin.
    EXPECT_EQ(clip->getPosition(), eng::Vec2(-100, -100));
    // Full for 2.25 s, the left half for 0.75 s, nothing for 1.125 s, the right half for 0.375 s.
    struct Window {
        float at;
        eng::Rect view;
    };
    // The phases end at 2.25, 3.0, 4.125 and 4.5 seconds, and each later sample falls shortly
    // after one of these ends. The one at 4.55 is already in the second cycle and full again.
    // Nothing is shown by moving the view to x = 200, just past the right edge.
    const Window windows[] = {{0.1f, {0, 0, 200, 200}},
                              {2.3f, {0, 0, 100, 200}},
                              {3.05f, {200, 0, 200, 200}},
                              {4.15f, {100, 0, 100, 200}},
                              {4.55f, {0, 0, 200, 200}}};
    float t = 0;
    for (const Window& w : windows) {
        // The times in the table count from the start, so only the difference is run, for example
        // 2.3 - 0.1 = 2.2 seconds.
        seconds(w.at - t);
        t = w.at;
        EXPECT_EQ(clip->getLocalViewRect(), w.view) << w.at;
    }
    // A turn every 1.5 s.
    icon->stopAnimation();
    // Stopping also turns the rotor back to 0, so the next measurement starts from a known angle.
    EXPECT_FLOAT_EQ(icon->getRotor()->getRotation(), 0);
    EXPECT_EQ(icon->getRotor()->getNumberOfRunningActions(), 0u);
    icon->startAnimation();
    seconds(0.75f);
    // Half of a 1.5 second turn is 180 degrees. At 240 degrees a second the tolerance of 15 allows
    // about 0.06 seconds of frame rounding.
    EXPECT_NEAR(icon->getRotor()->getRotation(), 180, 15);
}

TEST_F(WidgetsTest, SpinnerWithoutASceneIsNoneAndLogged) {
    GlobalVar::curScene = nullptr;
    // A delay is given, yet without a scene the result is null, so callers must be ready for that.
    // Clearing has to cope with the same state.
    EXPECT_EQ(util_showLoadingIcon(1), nullptr);
    util_clearLoadingIcon();
    EXPECT_TRUE(eng::LogCapture::contains("no current scene"));
}

TEST_F(WidgetsTest, EditBoxTellsTheKeyboardLift) {
    ExEditBox* box = ExEditBox::create(eng::Size(600, 80), "blank.png");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getAlterHeight(), 0);
    // The lift is only a number the box reports: it starts at 0 and leaves the content size as it
    // was.
    box->setKeyboardLiftHeight(420);
    EXPECT_FLOAT_EQ(box->getAlterHeight(), 420);
    EXPECT_EQ(box->getContentSize(), eng::Size(600, 80));
}
