// What a player sees of a message box and a slider, drawn by the software canvas: the dimmed
// screen, the panel, the title, the text and the buttons in both languages; the slider's fill up
// to its thumb. The PNGs are left in the build tree for a look.
#include <string>

#include "Constants.h"
#include "MsgBox.h"
#include "UiTestEnv.h"
#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/Button.h"
#include "ui/VSlider.h"

namespace {

using testsupport::anyBright;
using testsupport::brightness;

class PictureTest : public UiTest {
  protected:
    // A light backdrop in the scene's content, so the dimming shows.
    TestScene* sceneWithBackdrop() {
        TestScene* scene = runBaseScene();
        scene->getContentHolder()->addChild(
            eng::LayerColor::create(eng::Color4B(200, 200, 200, 255), 2560, 1440));
        return scene;
    }
    std::string out(const std::string& name) { return std::string(VANTO_TEST_OUTPUT) + "/" + name; }
};

}  // namespace

TEST_F(PictureTest, AMessageBoxInBothLanguages) {
    struct Case {
        const char* lang;
        const char* text;
    } cases[] = {
        {"vn", "Bạn có chắc muốn rời bàn chơi không? Ván đang chơi sẽ bị tính thua và bạn sẽ mất tiền cược."},
        {"en",
         "Are you sure you want to leave the table? The game in progress counts as lost and you lose your "
         "bet."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        setLanguage(c.lang);
        sceneWithBackdrop();
        MsgBox* box = MsgBox::create();
        box->show(c.text, true, 0);
        frames(1);
        auto canvas = eng::SoftwareCanvas::create(1280, 720);
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(canvas->renderRunningScene());
        canvas->savePng(out(std::string("msgbox_") + c.lang + ".png"));

        // The screen beside the box is dimmed to 40 %.
        EXPECT_NEAR(brightness(canvas->getPixelAt(eng::Vec2(20, 20))), 80, 6);
        // The box lies in the middle at 0.9 of its size; its corners on the screen:
        const eng::Vec2 low = box->convertToWorldSpace(eng::Vec2::ZERO);
        const eng::Vec2 high =
            box->convertToWorldSpace(eng::Vec2(box->getContentSize().width, box->getContentSize().height));
        EXPECT_NEAR((low.x + high.x) / 2, 1280, 1);
        EXPECT_NEAR((low.y + high.y) / 2, 720, 1);
        EXPECT_GT(low.x, 0);
        EXPECT_LT(high.x, 2560);
        // The panel's face is dark, the buttons are their colours.
        const eng::Color4B face = canvas->getPixelAt(eng::Vec2(low.x + 60, (low.y + high.y) / 2));
        EXPECT_LT(brightness(face), 110);
        for (int tag : {MsgBox::kTagAccept, MsgBox::kTagClose}) {
            eng::Node* button = box->getChildByTag(tag);
            const eng::Vec2 at = box->convertToWorldSpace(button->getPosition() + eng::Vec2(-90, 0));
            const eng::Color4B px = canvas->getPixelAt(at);
            if (tag == MsgBox::kTagAccept)
                EXPECT_GT(px.r, px.b + 60) << "yellow accept button";
            else
                EXPECT_GT(px.g, px.r + 40) << "green close button";
        }
        // Title, text and captions are drawn inside the box.
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(1080, high.y - 110, 400, 80), 180));
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(low.x + 200, 660, high.x - low.x - 400, 120), 180));
        // Every glyph of the text stays between the two lines and inside the box's margins.
        auto* content = box->getChildByTag<eng::Node*>(MsgBox::kTagContent);
        const eng::Rect bounds = content->getBoundingBox();
        EXPECT_LE(bounds.size.width, box->getContentSize().width - MsgBox::kContentMargin + 1);
        EXPECT_GT(bounds.origin.y, MsgBox::kLowerLineY);
        EXPECT_LT(bounds.origin.y + bounds.size.height,
                  box->getContentSize().height - MsgBox::kUpperLineFromTop);

        box->removeFromParent();
        DlgMgr::getInstance()->clearAll();
    }
}

TEST_F(PictureTest, ASliderFillsUpToItsThumb) {
    sceneWithBackdrop();
    TestScene* scene = dynamic_cast<TestScene*>(GlobalVar::curScene);
    ASSERT_NE(scene, nullptr);
    // The meter as fill on a dark groove of the same picture, the round thumb; the track is the
    // meter with half a thumb at each end, so the fill ends under the thumb's centre.
    const float meter = util_getSprite(Constants::ASS_ICO_BUYIN_METER)->getContentSize().width;
    const eng::Rect track(0, 0, meter + 64, 64);
    const eng::Rect thumb(0, 0, 64, 64);
    VSlider* slider = VSlider::create(nullptr, Constants::ASS_ICO_BUYIN_SLIDER,
                                      Constants::ASS_ICO_BUYIN_METER, track, thumb);
    ASSERT_NE(slider, nullptr);
    slider->getFillBar()->setColor(eng::Color3B(73, 152, 138));
    slider->setPosition(968, 688);
    eng::Sprite* groove = util_getSprite(Constants::ASS_ICO_BUYIN_METER);
    groove->setColor(eng::Color3B::BLACK);
    groove->setAnchorPoint(eng::Vec2::ZERO);
    groove->setPosition(slider->getPosition() + slider->getFillBar()->getPosition());
    scene->addChild(groove, 1);
    scene->addChild(slider, 2);
    slider->setBaseValues(0, 1000000, false);
    slider->setValue(500000);
    frames(1);

    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->renderRunningScene());
    canvas->savePng(out("slider.png"));

    const eng::Vec2 origin = slider->getPosition();
    const float y = origin.y + track.origin.y + track.size.height / 2;
    const eng::Rect& t = slider->getThumbRect();
    const float fillStart = origin.x + slider->getFillBar()->getPositionX();
    const float filledTo = fillStart + slider->getFillBar()->getContentSize().width;
    ASSERT_GT(filledTo - fillStart, 100);
    // Filled (teal) just after the fill's start, not filled (the black groove) past its end.
    const eng::Color4B filled = canvas->getPixelAt(eng::Vec2(fillStart + 40, y));
    EXPECT_GT(filled.g, filled.r + 30);
    EXPECT_NEAR(filledTo, origin.x + t.origin.x + t.size.width / 2, 1);
    const eng::Color4B empty = canvas->getPixelAt(eng::Vec2(filledTo + 100, y));
    EXPECT_LT(brightness(empty), 60);
    // The thumb is drawn in its rectangle, gold.
    const eng::Color4B knob =
        canvas->getPixelAt(origin + t.origin + eng::Vec2(t.size.width / 2, t.size.height / 2 + 22));
    EXPECT_GT(knob.r, knob.b + 60);
}
