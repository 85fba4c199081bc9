// The money slider: bounds, clamping, the ends, a drag, a tap on the fill.
#include "UiTestEnv.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"
#include "ui/VSlider.h"

namespace {

// Track 410 wide, thumb 72 wide: the thumb travels 338 units.
const eng::Rect kTrack(100, 100, 410, 72);
// The thumb starts at the lower left corner of the track, which is the place of the minimum.
const eng::Rect kThumb(100, 100, 72, 72);

// Registers a frame under a name, so that sliders can be built from names and only the sizes
// matter.
void addFrame(const std::string& name, float w, float h) {
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::create("none.png", eng::Rect(0, 0, w, h)), name);
}

// Fixture that builds sliders on a running scene and collects what their two callbacks report, so
// tests can check the order and number of calls as well as the value.
class SliderTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The frames carry the ".png" ending while make() passes the names without it. They must
        // be registered before the first slider is created.
        addFrame("test_bg.png", 600, 272);
        addFrame("test_thumb.png", 72, 72);
        addFrame("test_fill.png", 410, 40);
        scene = runScene();
    }
    VSlider* make(bool vertical = false) {
        const eng::Rect track = vertical ? eng::Rect(100, 100, 72, 410) : kTrack;
        VSlider* slider = VSlider::create("test_bg", "test_thumb", "test_fill", track, kThumb);
        // The callbacks write into the fixture's lists, so each test compares against everything
        // reported since it last cleared them.
        slider->onValueChanged = [this](int64_t v) { changed.push_back(v); };
        slider->onReleased = [this](int64_t v) { released.push_back(v); };
        scene->addChild(slider);
        frames(1);
        return slider;
    }
    // The thumb's centre on the screen (the slider sits at the origin).
    eng::Vec2 thumbCentre(VSlider* s) { return s->getThumbRect().origin + eng::Vec2(36, 36); }

    eng::Scene* scene = nullptr;
    std::vector<int64_t> changed, released;
};

}  // namespace

TEST_F(SliderTest, BoundsAreOrderedAndValuesClamped) {
    VSlider* slider = make();
    EXPECT_EQ(slider->getContentSize(), eng::Size(600, 272));
    // The maximum lies below the minimum and is raised to it. The range is then empty, and the
    // thumb and fill must still come out at the start of the track.
    slider->setBaseValues(500, 100, false);
    EXPECT_EQ(slider->getMinValue(), 500);
    EXPECT_EQ(slider->getMaxValue(), 500);
    EXPECT_EQ(slider->getValue(), 500);
    EXPECT_EQ(slider->getThumbRect().origin.x, 100);
    EXPECT_EQ(slider->getFillBar()->getContentSize().width, 0);

    slider->setBaseValues(0, 1000, false);
    slider->setValue(5000);
    EXPECT_EQ(slider->getValue(), 1000);
    // The end of the range is the full travel, 410 - 72 = 338, and the value 500 of 1000 below is
    // half of it, 169.
    EXPECT_FLOAT_EQ(slider->getThumbRect().origin.x, 100 + 338);
    EXPECT_FLOAT_EQ(slider->getFillBar()->getContentSize().width, 338);
    slider->setValue(-5);
    EXPECT_EQ(slider->getValue(), 0);
    EXPECT_FLOAT_EQ(slider->getThumbRect().origin.x, 100);
    slider->setValue(500);
    EXPECT_FLOAT_EQ(slider->getThumbRect().origin.x, 100 + 169);
    EXPECT_EQ(changed.back(), 500);
    // The last entry but one comes from setValue(-5).
    EXPECT_EQ(changed[changed.size() - 2], 0);  // the callback hears the clamped value
    // The thumb picture sits centred in its rectangle.
    EXPECT_EQ(slider->getThumb()->getPosition(), slider->getThumbRect().origin);
}

TEST_F(SliderTest, DraggingTheThumb) {
    VSlider* slider = make();
    slider->setBaseValues(0, 1000, false);
    changed.clear();
    // Half the travel gives half the range: 169 / 338 * 1000 = 500. The value is reported during
    // the drag, and once more through onReleased when the finger lifts.
    drag(thumbCentre(slider), thumbCentre(slider) + eng::Vec2(169, 0));
    EXPECT_EQ(slider->getValue(), 500);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], 500);
    EXPECT_EQ(changed.back(), 500);
    EXPECT_FLOAT_EQ(slider->getThumb()->getScale(), 1.0f);

    // The drag runs far past the end and also 40 units upward. The thumb stops at the end of the
    // track, and the movement across it has no effect.
    drag(thumbCentre(slider), thumbCentre(slider) + eng::Vec2(5000, 40));
    EXPECT_EQ(slider->getValue(), 1000);
    EXPECT_FLOAT_EQ(slider->getThumbRect().origin.x, 100 + 338);
    drag(thumbCentre(slider), thumbCentre(slider) - eng::Vec2(5000, 0));
    EXPECT_EQ(slider->getValue(), 0);

    // Beside the thumb the slider claims nothing.
    released.clear();
    // The point lies above the track, which covers y from 100 to 172.
    drag(eng::Vec2(450, 300), eng::Vec2(600, 300));
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(slider->getValue(), 0);
}

TEST_F(SliderTest, LargeAmountsReachExactlyTheirEnds) {
    VSlider* slider = make();
    // The ends are chosen so that floating point cannot hold them all: 33554435 is beyond what a
    // float represents exactly, and INT64_MAX beyond a double. An end computed from the thumb's
    // position alone would come out slightly wrong.
    struct Case {
        int64_t min, max;
    } cases[] = {{0, 33554435}, {1000000001, 5000000003}, {0, INT64_MAX}, {-7, 9000000000000000001}};
    for (const Case& c : cases) {
        slider->setBaseValues(c.min, c.max, false);
        drag(thumbCentre(slider), thumbCentre(slider) + eng::Vec2(5000, 0));
        EXPECT_EQ(slider->getValue(), c.max);
        // A stop in the middle may be rounded, so only the bounds are checked there.
        drag(thumbCentre(slider), thumbCentre(slider) + eng::Vec2(-100, 0));
        EXPECT_GE(slider->getValue(), c.min);
        EXPECT_LE(slider->getValue(), c.max);
        drag(thumbCentre(slider), thumbCentre(slider) - eng::Vec2(5000, 0));
        EXPECT_EQ(slider->getValue(), c.min);
    }
}

TEST_F(SliderTest, ATapOnTheFillCentresTheThumbThere) {
    VSlider* slider = make();
    slider->setBaseValues(0, 1000, false);
    slider->setValue(1000);  // the fill covers the whole travel
    released.clear();
    // The thumb's centre should land on this x, 305. Its left edge is then 305 - 36 = 269, which
    // is 169 units into the travel and so gives 500.
    const eng::Vec2 at(100 + 36 + 169, 136);
    tap(at.x, at.y);
    EXPECT_FLOAT_EQ(thumbCentre(slider).x, at.x);
    EXPECT_EQ(slider->getValue(), 500);
    EXPECT_EQ(changed.back(), 500);
    // A tap on the fill reports the new value through onValueChanged only, since the thumb was
    // never held.
    EXPECT_TRUE(released.empty());
}

TEST_F(SliderTest, AVerticalSliderRunsAlongY) {
    VSlider* slider = make(true);
    // The last argument selects the vertical direction and has to fit the track passed to create,
    // here 72 wide and 410 high. Values grow upward.
    slider->setBaseValues(0, 1000, true);
    slider->setValue(500);
    EXPECT_FLOAT_EQ(slider->getThumbRect().origin.y, 100 + 169);
    EXPECT_FLOAT_EQ(slider->getFillBar()->getContentSize().height, 169);
    drag(thumbCentre(slider), thumbCentre(slider) + eng::Vec2(0, 5000));
    EXPECT_EQ(slider->getValue(), 1000);
}

TEST_F(SliderTest, ReadyNodesAndAShortTrack) {
    eng::Node* fill = eng::Node::create();
    fill->setContentSize(eng::Size(410, 40));
    eng::Node* thumb = eng::Node::create();
    thumb->setContentSize(eng::Size(72, 72));
    VSlider* slider = VSlider::create(nullptr, thumb, fill, kTrack, kThumb);
    ASSERT_NE(slider, nullptr);
    scene->addChild(slider);
    slider->setBaseValues(0, 1000, false);
    slider->setValue(500);
    // A ready fill node keeps its size. The slider puts it into a clipping node and changes the
    // width of the visible region instead.
    auto* clip = dynamic_cast<eng::ClippingRectangleNode*>(fill->getParent());
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->getClippingRegion().size.width, 169);

    // A track no longer than its thumb: every place is the minimum.
    eng::Node* knob = eng::Node::create();
    knob->setContentSize(eng::Size(72, 72));
    VSlider* stuck =
        VSlider::create(nullptr, knob, nullptr, eng::Rect(700, 100, 72, 72), eng::Rect(700, 100, 72, 72));
    scene->addChild(stuck);
    frames(1);
    stuck->setBaseValues(10, 20, false);
    stuck->setValue(20);
    // setValue keeps the value although the thumb has nowhere to go. Only the drag derives the
    // value from the position, and with no travel that gives the minimum, 10.
    EXPECT_EQ(stuck->getValue(), 20);
    drag(eng::Vec2(736, 136), eng::Vec2(800, 136));
    EXPECT_EQ(stuck->getValue(), 10);

    // The casts pick the overload, as a bare nullptr would fit both. Without a thumb no slider is
    // created.
    EXPECT_EQ(VSlider::create(nullptr, static_cast<eng::Node*>(nullptr), nullptr, kTrack, kThumb), nullptr);
    EXPECT_EQ(VSlider::create("test_bg", static_cast<const char*>(nullptr), "test_fill", kTrack, kThumb),
              nullptr);
}
