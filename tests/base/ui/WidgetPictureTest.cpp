// What a player sees of a scroll list inside its clipping and of a number drawn in digit
// pictures, drawn by the software canvas from the generated art. The PNGs are left in the build
// tree for a look.
#include <string>
#include <vector>

#include "UiTestEnv.h"
#include "nodes/LayerColor.h"
#include "resources/SpriteFrameCache.h"
#include "sdl/SoftwareCanvas.h"
#include "ui/NumSpriter.h"
#include "ui/VScrollList.h"

namespace {

const eng::Color4B kBackdrop(40, 40, 40, 255);
const eng::Color4B kRows[] = {{220, 40, 40, 255}, {40, 200, 60, 255}, {50, 80, 230, 255}};

bool near(const eng::Color4B& a, const eng::Color4B& b) {
    return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
}

// Whether any pixel of a design-space rectangle differs from the backdrop.
bool anyDrawn(const eng::SoftwareCanvas& canvas, const eng::Rect& r) {
    for (float x = r.origin.x + 1; x < r.getMaxX(); x += 2)
        for (float y = r.origin.y + 1; y < r.getMaxY(); y += 2)
            if (!near(canvas.getPixelAt(eng::Vec2(x, y)), kBackdrop)) return true;
    return false;
}

// A row: a plain node (anchored at its corner, as the screens' rows are) holding its colour.
eng::Node* row(const eng::Color4B& colour) {
    eng::Node* n = eng::Node::create();
    n->setContentSize(eng::Size(800, 200));
    n->addChild(eng::LayerColor::create(colour, 800, 200));
    return n;
}

class WidgetPictureTest : public UiTest {
  protected:
    TestScene* sceneWithBackdrop() {
        TestScene* scene = runBaseScene();
        scene->getContentHolder()->addChild(eng::LayerColor::create(kBackdrop, 2560, 1440));
        return scene;
    }
    std::string out(const std::string& name) { return std::string(VANTO_TEST_OUTPUT) + "/" + name; }
};

}  // namespace

TEST_F(WidgetPictureTest, AScrollListShowsOnlyItsWindowFromTheTopAndScrolls) {
    TestScene* scene = sceneWithBackdrop();
    VScrollList* list = VScrollList::create();
    list->initView(eng::Size(800, 600), 20, 0.05f, SCROLL_VERTICAL, -1, -1, false);
    list->setPosition(200, 400);
    scene->getContentHolder()->addChild(list);
    for (int i = 0; i < 6; ++i) list->addAutoPosItem(row(kRows[i % 3]));
    run(0.5f);
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->renderRunningScene());
    canvas->savePng(out("scrolllist_top.png"));
    // The first row at the top of the window, the second below it, the gap between them empty.
    EXPECT_TRUE(near(canvas->getPixelAt(eng::Vec2(600, 900)), kRows[0]));
    EXPECT_TRUE(near(canvas->getPixelAt(eng::Vec2(600, 790)), kBackdrop));
    EXPECT_TRUE(near(canvas->getPixelAt(eng::Vec2(600, 600)), kRows[1]));
    // The rows reach below the window and beside nothing: clipped away.
    EXPECT_FALSE(anyDrawn(*canvas, eng::Rect(200, 0, 800, 396)));
    EXPECT_FALSE(anyDrawn(*canvas, eng::Rect(1004, 0, 400, 1440)));

    // A slow drag up by 460 brings the third and fourth rows into the window.
    touches()->injectTouchBegan(1, eng::Vec2(600, 500));
    for (int i = 1; i <= 60; ++i) {
        frames(1);
        touches()->injectTouchMoved(1, eng::Vec2(600, 500 + 460.0f * static_cast<float>(i) / 60));
    }
    touches()->injectTouchEnded(1, eng::Vec2(600, 960));
    run(1.0f);
    ASSERT_TRUE(canvas->renderRunningScene());
    canvas->savePng(out("scrolllist_dragged.png"));
    EXPECT_TRUE(near(canvas->getPixelAt(eng::Vec2(600, 900)), kRows[2]));
    EXPECT_TRUE(near(canvas->getPixelAt(eng::Vec2(600, 700)), kRows[0]));  // the fourth row
    EXPECT_FALSE(anyDrawn(*canvas, eng::Rect(200, 1004, 800, 436)));
}

TEST_F(WidgetPictureTest, ANumberInDigitPicturesGroupedByThrees) {
    TestScene* scene = sceneWithBackdrop();
    std::vector<eng::SpriteFrame*> digits;
    for (int i = 0; i < 10; ++i)
        digits.push_back(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(
            "ico_bignum" + std::to_string(i) + ".png"));
    for (eng::SpriteFrame* f : digits) ASSERT_NE(f, nullptr);
    eng::SpriteFrame* point = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("ico_bigpoint.png");
    ASSERT_NE(point, nullptr);
    NumSpriter* n = NumSpriter::create(digits, 100, 40, 9, point, false);
    n->setValue(1234567);
    n->setPosition(300, 700);
    scene->getContentHolder()->addChild(n);
    frames(1);
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->renderRunningScene());
    canvas->savePng(out("numsprite.png"));
    const eng::Size digit = digits[0]->getOriginalSize();
    // "1.234.567": digits at 0, 140, 240, 340, 480, 580, 680; separators at 100 and 440.
    for (float x : {0.0f, 140.0f, 240.0f, 340.0f, 480.0f, 580.0f, 680.0f}) {
        EXPECT_TRUE(anyDrawn(*canvas, eng::Rect(300 + x, 700, digit.width, digit.height))) << x;
        // Nothing between a digit's picture and the next character.
        EXPECT_FALSE(
            anyDrawn(*canvas, eng::Rect(300 + x + digit.width + 2, 700, 100 - digit.width - 4, digit.height)))
            << x;
    }
    for (float x : {100.0f, 440.0f})
        EXPECT_TRUE(anyDrawn(*canvas, eng::Rect(300 + x, 700, 32, digit.height))) << x;
    EXPECT_FALSE(anyDrawn(*canvas, eng::Rect(300 + 780 + 4, 700, 200, digit.height)));
}
