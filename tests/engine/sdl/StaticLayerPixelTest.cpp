// The static layer: the bottom of a frame that drew as the frame before is painted once and
// copied under the rest. Every change to one of its draws must show at once, and a frame with
// the layer must equal, pixel for pixel, the frame painted without it.
#include "PixelFixture.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "resources/Texture2D.h"
#include "scene/Director.h"

namespace eng::testing {
namespace {

class StaticLayerPixelTest : public PixelFixture {
  protected:
    void SetUp() override {
        PixelFixture::SetUp();
        plain = SoftwareCanvas::create(kW, kH);
        ASSERT_NE(plain, nullptr);
        plain->getRenderer().setStaticLayer(false);
        writePng("felt.png", 50, 40, [](int x, int y) {
            return Color4B(static_cast<uint8_t>(20 + x * 3), static_cast<uint8_t>(90 + y), 40, 255);
        });
        // A soft-edged centre picture, blended over the felt.
        writePng("centre.png", 40, 30, [](int x, int y) {
            return Color4B(230, static_cast<uint8_t>(200 - y * 4), 60, static_cast<uint8_t>(60 + x * 4));
        });
        writeSolidPng("chip.png", 12, 12, Color4B(250, 250, 250, 255));
        felt = Sprite::create("felt.png");
        felt->setPosition(Vec2(100, 75));
        felt->setScale(4);
        scene->addChild(felt, 0);
        shade = LayerColor::create(Color4B(0, 0, 40, 90), 120, 60);
        shade->setPosition(Vec2(40, 45));
        scene->addChild(shade, 1);
        centre = Sprite::create("centre.png");
        centre->setPosition(Vec2(100, 75));
        centre->setColor(Color3B(200, 255, 180));
        centre->setOpacity(220);
        scene->addChild(centre, 2);
        chip = Sprite::create("chip.png");
        scene->addChild(chip, 3);
    }
    void TearDown() override {
        plain.reset();
        PixelFixture::TearDown();
    }

    // One frame on both canvases; the chip on top moves every frame, as a game's would.
    void frame() {
        ++frames;
        chip->setPosition(Vec2(20.0f + 7.0f * static_cast<float>(frames % 20), 120));
        render();
        plain->renderScene(scene);
    }
    // Pixels where the two canvases differ.
    int differing() const {
        int count = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (!(canvas->getPixel(x, y) == plain->getPixel(x, y))) ++count;
        return count;
    }
    // The canvas but the band the chip moves along.
    std::vector<Color4B> pixels() const {
        std::vector<Color4B> out;
        for (int y = 0; y < kH; ++y)
            if (y < 20 || y > 40)
                for (int x = 0; x < kW; ++x) out.push_back(canvas->getPixel(x, y));
        return out;
    }

    std::unique_ptr<SoftwareCanvas> plain;
    Sprite* felt = nullptr;
    LayerColor* shade = nullptr;
    Sprite* centre = nullptr;
    Sprite* chip = nullptr;
    int frames = 0;
};

TEST_F(StaticLayerPixelTest, HoldsTheUnchangedBottomAndPaintsLikeThePlainPath) {
    frame();
    EXPECT_EQ(canvas->getRenderer().getStaticDrawCount(), 0u);  // no frame before it to compare
    for (int i = 0; i < 3; ++i) {
        frame();
        // The felt, the shade and the centre; the moving chip stays out.
        EXPECT_EQ(canvas->getRenderer().getStaticDrawCount(), 3u);
        EXPECT_EQ(differing(), 0);
    }
    EXPECT_EQ(plain->getRenderer().getStaticDrawCount(), 0u);
    snapshot("static_layer");
}

TEST_F(StaticLayerPixelTest, EveryChangeBelowShowsInTheFrameItIsMade) {
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"texture", [this] { centre->setTexture(chip->getTexture()); }},
        {"frame", [this] { centre->setTextureRect(Rect(5, 5, 20, 15)); }},
        {"rect", [this] { shade->setContentSize(Size(100, 80)); }},
        {"position", [this] { centre->setPosition(Vec2(101, 75)); }},
        {"scale", [this] { felt->setScale(3.9f); }},
        {"rotation", [this] { centre->setRotation(10); }},
        {"flip", [this] { centre->setFlippedX(true); }},
        {"colour", [this] { centre->setColor(Color3B(255, 255, 255)); }},
        {"shade colour", [this] { shade->setColor(Color3B(40, 0, 0)); }},
        {"opacity", [this] { centre->setOpacity(100); }},
        {"visibility", [this] { shade->setVisible(false); }},
        {"order", [this] { shade->setLocalZOrder(5); }},
        {"added below",
         [this] {
             Sprite* more = Sprite::create("chip.png");
             more->setPosition(Vec2(60, 60));
             scene->addChild(more, 1);
         }},
        {"removed", [this] { centre->removeFromParent(); }},
        {"clear colour",
         [this] {
             felt->setVisible(false);  // lets the clear show
             frame();
             frame();
             canvas->getRenderer().setClearColor(Color4B(0, 60, 0, 255));
             plain->getRenderer().setClearColor(Color4B(0, 60, 0, 255));
         }},
        {"picture decoded again",
         [this] {
             // The same key now holds another picture (an avatar replaced on disk).
             const std::string path = writeSolidPng("centre.png", 40, 30, Color4B(10, 10, 250, 255));
             TextureCache::getInstance()->removeTexture(centre->getTexture());
             centre->setTexture(TextureCache::getInstance()->addImage(path));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        for (int i = 0; i < 3; ++i) frame();
        ASSERT_GE(canvas->getRenderer().getStaticDrawCount(), 3u);
        const std::vector<Color4B> before = pixels();
        // The chip keeps moving on top, so the layer stays as it was unless the change is seen.
        c.change();
        frame();
        EXPECT_EQ(differing(), 0);
        EXPECT_NE(pixels(), before);  // the change shows
        // The next frames paint the layer again from the new bottom.
        frame();
        EXPECT_EQ(differing(), 0);
        frame();
        EXPECT_GE(canvas->getRenderer().getStaticDrawCount(), 1u);
        EXPECT_EQ(differing(), 0);
    }
}

TEST_F(StaticLayerPixelTest, ClippedDrawsKeepTheirClipInTheLayer) {
    // A clip in force on a draw of the layer clips it there as it does on the output.
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 60, 50));
    clip->setPosition(Vec2(30, 30));
    scene->addChild(clip, 2);
    Sprite* inside = Sprite::create("centre.png");
    inside->setScale(5);
    clip->addChild(inside);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(canvas->getRenderer().getStaticDrawCount(), 4u);
    EXPECT_EQ(differing(), 0);
    // Only the clip changes: the layer is painted again.
    const std::vector<Color4B> before = pixels();
    clip->setClippingRegion(Rect(0, 0, 40, 50));
    frame();
    EXPECT_EQ(differing(), 0);
    EXPECT_NE(pixels(), before);
}

}  // namespace
}  // namespace eng::testing
