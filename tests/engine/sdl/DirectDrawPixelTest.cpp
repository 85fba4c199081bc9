// The draws put straight onto the canvas's pixels (stretched, tinted and faded pictures, blended
// fills) against SDL's own software renderer drawing the same scene: for each case the two
// canvases may differ by at most kTolerance in any channel of any pixel.
#include <algorithm>
#include <functional>
#include <string>

#include "PixelFixture.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/LayerColor.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"

namespace eng::testing {
namespace {

// SDL's blitters round their blends a little differently from one path to another.
constexpr int kTolerance = 0;

// Holds two canvases for one scene: the fixture's own, which draws directly, and a second with
// direct drawing off as the reference. The scene is shared, so a node is built once and both
// canvases draw the very same object.
class DirectDrawPixelTest : public PixelFixture {
  protected:
    void SetUp() override {
        PixelFixture::SetUp();
        sdl = SoftwareCanvas::create(kW, kH);
        ASSERT_NE(sdl, nullptr);
        // This switch is the difference under test; with it left on, the canvas would be compared
        // with its own method.
        sdl->getRenderer().setDirectDraw(false);
        // Every pixel of its own colour, a soft alpha and hard edges, so a sample one pixel off shows.
        writePng("detail.png", 37, 23, [](int x, int y) {
            // Blocks 3 wide and 2 high alternate between opaque and see-through, so the hard edges
            // fall at different steps across and down.
            const bool check = ((x / 3) + (y / 2)) % 2 == 0;
            // The factors keep the values within a byte for a 37 by 23 picture: 36 * 7 = 252, 22 *
            // 11 = 242, and the soft alpha reaches 40 + 36 * 5 = 220. A larger picture would wrap
            // round and repeat colours.
            return Color4B(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), check ? 230 : 20,
                           static_cast<uint8_t>(check ? 255 : 40 + x * 5));
        });
        writePng("opaque.png", 29, 31, [](int x, int y) {
            // Opaque throughout. Red ends at 28 * 9 = 252 and green at 255 - 30 * 8 = 15, so
            // neither wraps.
            return Color4B(static_cast<uint8_t>(x * 9), static_cast<uint8_t>(255 - y * 8),
                           ((x ^ y) & 4) ? 200 : 30, 255);
        });
        // A busy background, so every blend shows.
        writePng("under.png", kW, kH, [](int x, int y) {
            // The mask keeps the low byte of the product: at (20, 15) it is 300 & 255 = 44, so
            // blue jumps about between neighbouring pixels.
            return Color4B(static_cast<uint8_t>(x), static_cast<uint8_t>(y + 50),
                           static_cast<uint8_t>((x * y) & 255), 255);
        });
        Sprite* under = Sprite::create("under.png");
        under->setAnchorPoint(Vec2::ZERO);
        // Below the cases, which are added at order 1.
        scene->addChild(under, -1);
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the second canvas first, then the base
        // fixture.
        sdl.reset();
        PixelFixture::TearDown();
    }

    // The largest difference of any channel of any pixel between the two canvases, and where.
    int worst(std::string* where) const {
        // Takes the largest single channel, not a sum: (10, 20, 30, 255) against (12, 20, 25, 255)
        // counts as 5. The comparison is strict, so the place reported is the first one, row by
        // row, with the largest difference; with no difference the string is left as it was.
        int most = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Color4B a = canvas->getPixel(x, y), b = sdl->getPixel(x, y);
                const int d = std::max(
                    {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
                if (d > most) {
                    most = d;
                    *where = std::to_string(x) + "," + std::to_string(y);
                }
            }
        return most;
    }
    // Pixels that differ from the background alone: the case drew something.
    bool drewOver(const std::vector<Color4B>& background) const {
        // Expects the background row by row, kW entries to a row, as the test below collects it.
        // One changed pixel is enough.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (!(canvas->getPixel(x, y) == background[static_cast<size_t>(y * kW + x)])) return true;
        return false;
    }

    std::unique_ptr<SoftwareCanvas> sdl;
};

// Gives back a sprite that is not in the scene yet, so a case can tint, flip or clip it first. The
// position counts in the parent's space, which is the clipping node's for clipped cases.
Sprite* picture(const char* file, const Vec2& at, float sx, float sy) {
    Sprite* s = Sprite::create(file);
    s->setPosition(at);
    s->setScaleX(sx);
    s->setScaleY(sy);
    return s;
}

TEST_F(DirectDrawPixelTest, DrawsWhatSdlsOwnRendererDraws) {
    struct Case {
        const char* what;
        // A maker and not a finished node, so a case's node comes into being when its turn comes,
        // with the fixture's pictures already written.
        std::function<Node*()> make;
    } cases[] = {
        {"unscaled", [] { return picture("detail.png", Vec2(60, 70), 1, 1); }},
        {"unscaled at a part pixel", [] { return picture("detail.png", Vec2(60.4f, 70.7f), 1, 1); }},
        {"twice", [] { return picture("detail.png", Vec2(80, 70), 2, 2); }},
        {"odd growth", [] { return picture("detail.png", Vec2(81.3f, 69.6f), 3.3f, 2.71f); }},
        {"shrunk", [] { return picture("detail.png", Vec2(80, 70), 0.5f, 0.5f); }},
        {"shrunk by three quarters", [] { return picture("detail.png", Vec2(77.7f, 66.2f), 0.75f, 0.75f); }},
        {"one way only", [] { return picture("detail.png", Vec2(90, 60), 4.0f, 1.0f); }},
        {"grown one way, shrunk the other", [] { return picture("detail.png", Vec2(90, 60), 2.6f, 0.6f); }},
        {"opaque, copied", [] { return picture("opaque.png", Vec2(100, 75), 1.7f, 1.3f); }},
        {"opaque, shrunk", [] { return picture("opaque.png", Vec2(100.5f, 75.5f), 0.8f, 0.66f); }},
        {"tinted",
         [] {
             Sprite* s = picture("detail.png", Vec2(100, 75), 1.5f, 1.5f);
             s->setColor(Color3B(200, 120, 60));
             return s;
         }},
        {"faded",
         [] {
             Sprite* s = picture("detail.png", Vec2(100, 75), 2.2f, 1.8f);
             s->setOpacity(128);
             return s;
         }},
        {"opaque, tinted and faded",
         [] {
             Sprite* s = picture("opaque.png", Vec2(100, 75), 1.25f, 1.25f);
             s->setColor(Color3B(90, 255, 180));
             s->setOpacity(200);
             return s;
         }},
        {"part off the left and top", [] { return picture("detail.png", Vec2(8, 145), 2.5f, 2.5f); }},
        {"part off the right and bottom",
         [] { return picture("opaque.png", Vec2(195.3f, 4.2f), 1.8f, 1.4f); }},
        {"clipped",
         [] {
             ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(70, 50, 45, 33));
             // The picture grows to 85.1 by 48.3, more than the 45 by 33 clip can show, so the
             // clip must cut into the stretched picture.
             clip->addChild(picture("detail.png", Vec2(90, 65), 2.3f, 2.1f));
             return static_cast<Node*>(clip);
         }},
        {"clipped, shrunk",
         [] {
             ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(91, 62, 17, 21));
             // Even shrunk to 20.3 by 27.9 the picture is larger than the 17 by 21 clip.
             clip->addChild(picture("opaque.png", Vec2(100, 75), 0.7f, 0.9f));
             return static_cast<Node*>(clip);
         }},
        {"flipped across",
         [] {
             Sprite* s = picture("detail.png", Vec2(100, 75), 1.6f, 1.6f);
             s->setFlippedX(true);
             return s;
         }},
        {"flipped up and down",
         [] {
             Sprite* s = picture("detail.png", Vec2(100, 75), 2.0f, 1.2f);
             s->setFlippedY(true);
             return s;
         }},
        {"flipped both ways, clipped",
         [] {
             ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(83, 58, 31, 27));
             Sprite* s = picture("detail.png", Vec2(96.6f, 71.3f), 1.9f, 2.4f);
             s->setFlippedX(true);
             s->setFlippedY(true);
             clip->addChild(s);
             return static_cast<Node*>(clip);
         }},
        {"flipped, part off the left",
         [] {
             // 29 * 1.4 = 40.6 wide about its middle, so the left edge lies at 6.3 - 20.3 = -14.
             // Being flipped, the picture loses columns from the right of its source.
             Sprite* s = picture("opaque.png", Vec2(6.3f, 80), 1.4f, 0.8f);
             s->setFlippedX(true);
             s->setOpacity(190);
             return s;
         }},
        {"turned (SDL draws it)",
         [] {
             Sprite* s = picture("detail.png", Vec2(100, 75), 1.5f, 1.5f);
             s->setRotation(30);
             return s;
         }},
        {"nine-slice",
         [] {
             Scale9Sprite* s = Scale9Sprite::create("detail.png");
             // Cuts the 37 by 23 picture into columns of 10, 15 and 12 and rows of 6, 9 and 8.
             // With the corners at their own size, the middle has 71.4 by 37.7 left to fill.
             s->setCapInsets(Rect(10, 6, 15, 9));
             s->setScale9Enabled(true);
             s->setContentSize(Size(93.4f, 51.7f));
             s->setPosition(Vec2(97.2f, 74.6f));
             return static_cast<Node*>(s);
         }},
        {"translucent fill",
         [] {
             LayerColor* l = LayerColor::create(Color4B(30, 200, 90, 170), 120, 70);
             // The part-pixel position puts the fill's edges between pixels, so both canvases must
             // round them alike.
             l->setPosition(Vec2(30.4f, 20.6f));
             return static_cast<Node*>(l);
         }},
        {"translucent fill, clipped",
         [] {
             ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(50, 40, 60, 50));
             // Larger than the 60 by 50 clip in both directions, so the clip decides where the
             // fill ends.
             LayerColor* l = LayerColor::create(Color4B(250, 10, 120, 77), 190, 140);
             clip->addChild(l);
             return static_cast<Node*>(clip);
         }},
        {"the whole canvas dimmed",
         [] { return static_cast<Node*>(LayerColor::create(Color4B(0, 0, 0, 153), kW, kH)); }},
    };
    // Drawn before a case is added: these pixels are the backdrop alone, which drewOver() compares
    // with.
    render();
    std::vector<Color4B> background;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) background.push_back(canvas->getPixel(x, y));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = c.make();
        scene->addChild(node, 1);
        render();
        // Must follow render() with the scene unchanged between the two, or the canvases would
        // show different scenes.
        sdl->renderScene(scene);
        std::string where;
        EXPECT_LE(worst(&where), kTolerance) << "at " << where;
        // Two canvases that both drew nothing would agree perfectly; this keeps such a case from
        // passing.
        EXPECT_TRUE(drewOver(background));
        snapshot(std::string("direct_") + c.what);
        // Leaves the backdrop alone again, so the stored background also holds for the next case.
        node->removeFromParent();
    }
}

}  // namespace
}  // namespace eng::testing
