// Layers, gradients, nine-slice sprites, progress timers and the clipping node on real pixels.
#include "PixelFixture.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/LayerColor.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"

namespace eng::testing {
namespace {

using DisplayNodesPixelTest = PixelFixture;

TEST_F(DisplayNodesPixelTest, AGradientShadesFromItsStartAtTheTopToItsEnd) {
    LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    layer->setContentSize(Size(100, 100));
    scene->addChild(layer);
    render();
    snapshot("gradient");
    EXPECT_TRUE(near(at(50, 99), kRed, 6));
    EXPECT_TRUE(near(at(50, 0.5f), kBlue, 6));
    EXPECT_TRUE(near(at(50, 50), Color4B(128, 0, 128, 255), 8));
    EXPECT_TRUE(near(at(150, 50), kBlack));  // its size, not the canvas
}

TEST_F(DisplayNodesPixelTest, ANineSliceSpriteKeepsItsCornersAndStretchesItsMiddle) {
    // 30 x 30: a 10-pixel red frame round a white middle.
    writePng("panel.png", 30, 30,
             [](int x, int y) { return (x < 10 || x >= 20 || y < 10 || y >= 20) ? kRed : kWhite; });
    Scale9Sprite* panel = Scale9Sprite::create("panel.png");
    ASSERT_NE(panel, nullptr);
    panel->setCapInsets(Rect(10, 10, 10, 10));
    panel->setPreferredSize(Size(120, 80));
    panel->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    panel->setPosition(Vec2(40, 30));
    scene->addChild(panel);
    render();
    snapshot("scale9");
    EXPECT_TRUE(near(at(45, 35), kRed, 8));     // corner
    EXPECT_TRUE(near(at(155, 105), kRed, 8));   // opposite corner
    EXPECT_TRUE(near(at(100, 35), kRed, 8));    // the bottom edge stays 10 high...
    EXPECT_TRUE(near(at(100, 45), kWhite, 8));  // ...so above it is the middle
    EXPECT_TRUE(near(at(55, 70), kWhite, 8));   // and the left edge stays 10 wide
    EXPECT_TRUE(near(at(100, 70), kWhite, 8));

    panel->setScale9Enabled(false);  // the whole picture stretched: a 40-unit frame at the side
    render();
    EXPECT_TRUE(near(at(55, 70), kRed, 8));
}

// Placed and sized off the pixel grid, the nine cells still meet without a row or column of
// the background between them.
TEST_F(DisplayNodesPixelTest, ANineSliceOffThePixelGridLeavesNoSeamBetweenItsCells) {
    writePng("solid.png", 30, 30, [](int, int) { return kWhite; });
    for (const float offset : {0.0f, 0.3f, 0.5f, 0.7f}) {
        scene->removeAllChildren();
        Scale9Sprite* panel = Scale9Sprite::create("solid.png");
        ASSERT_NE(panel, nullptr);
        panel->setCapInsets(Rect(10, 10, 10, 10));
        panel->setPreferredSize(Size(117.4f + offset, 83.6f + offset));
        panel->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        panel->setPosition(Vec2(20.6f + offset, 30.2f + offset));
        scene->addChild(panel);
        render();
        for (int y = 33; y < 112; ++y)
            for (int x = 23; x < 136; ++x)
                ASSERT_TRUE(near(at(x + 0.5f, y + 0.5f), kWhite, 8))
                    << "offset " << offset << " at " << x << "," << y;
    }
}

TEST_F(DisplayNodesPixelTest, ANineSliceFrameTrimmedInItsAtlasKeepsTheInsetsOfItsWholePicture) {
    // The 30 x 30 panel of a red 10-pixel frame round a white middle, cut from a 40 x 40
    // picture where it sat at (2, 8): the atlas keeps only the panel, the insets name the
    // white middle on the whole picture.
    writePng("trimmed.png", 30, 30,
             [](int x, int y) { return (x < 10 || x >= 20 || y < 10 || y >= 20) ? kRed : kWhite; });
    writeFile("trimmed.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>panel.png</key><dict><key>frame</key><string>{{0,0},{30,30}}</string><key>offset</key><string>{-3,-3}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{40,40}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>trimmed.png</string></dict>
</dict></plist>)");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("trimmed.plist");
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("panel.png", Rect(12, 18, 10, 10));
    ASSERT_NE(panel, nullptr);
    panel->setPreferredSize(Size(120, 80));
    panel->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    panel->setPosition(Vec2(40, 30));
    scene->addChild(panel);
    render();
    snapshot("scale9_trimmed");
    EXPECT_TRUE(near(at(45, 35), kRed, 8));
    EXPECT_TRUE(near(at(155, 105), kRed, 8));
    EXPECT_TRUE(near(at(100, 70), kWhite, 8));  // the middle is the white middle
    EXPECT_TRUE(near(at(100, 35), kRed, 8));    // borders 10 units all round
    EXPECT_TRUE(near(at(100, 45), kWhite, 8));
    EXPECT_TRUE(near(at(45, 70), kRed, 8));
    EXPECT_TRUE(near(at(55, 70), kWhite, 8));
    EXPECT_TRUE(near(at(145, 70), kWhite, 8));
    EXPECT_TRUE(near(at(155, 70), kRed, 8));
}

TEST_F(DisplayNodesPixelTest, ProgressTimersShowTheirShare) {
    writeSolidPng("fill.png", 80, 80, kWhite);
    struct Case {
        const char* what;
        ProgressTimer::Type type;
        float percentage;
        Vec2 midpoint, rate;
        std::vector<Vec2> lit, dark;  // offsets from the timer's middle
    } cases[] = {
        // Clockwise from twelve o'clock: a quarter is the top-right quadrant.
        {"radial 25%",
         ProgressTimer::Type::RADIAL,
         25,
         Vec2(0.5f, 0.5f),
         Vec2(1, 1),
         {{20, 20}, {5, 35}, {35, 5}},
         {{-20, 20}, {-20, -20}, {20, -20}, {-5, 35}, {35, -5}}},
        {"radial 50%",
         ProgressTimer::Type::RADIAL,
         50,
         Vec2(0.5f, 0.5f),
         Vec2(1, 1),
         {{20, 20}, {20, -20}},
         {{-20, 20}, {-20, -20}}},
        {"radial 90%",
         ProgressTimer::Type::RADIAL,
         90,
         Vec2(0.5f, 0.5f),
         Vec2(1, 1),
         {{20, 20}, {20, -20}, {-20, -20}, {-30, 5}},
         {{-5, 35}}},
        {"bar from the left, half",
         ProgressTimer::Type::BAR,
         50,
         Vec2(0, 0.5f),
         Vec2(1, 0),
         {{-20, 0}, {-35, 35}, {-5, -35}},
         {{20, 0}, {5, 35}}},
        {"bar from the bottom, quarter",
         ProgressTimer::Type::BAR,
         25,
         Vec2(0.5f, 0),
         Vec2(0, 1),
         {{0, -30}, {35, -25}},
         {{0, 0}, {0, 30}}},
    };
    for (const Case& c : cases) {
        ProgressTimer* timer = ProgressTimer::create(Sprite::create("fill.png"));
        ASSERT_NE(timer, nullptr);
        timer->setType(c.type);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        timer->setPosition(Vec2(100, 75));
        scene->addChild(timer);
        render();
        snapshot(std::string("progress_") + c.what);
        for (const Vec2& p : c.lit)
            EXPECT_TRUE(near(at(100 + p.x, 75 + p.y), kWhite, 8)) << c.what << " " << p.x << "," << p.y;
        for (const Vec2& p : c.dark)
            EXPECT_TRUE(near(at(100 + p.x, 75 + p.y), kBlack, 8)) << c.what << " " << p.x << "," << p.y;
        timer->removeFromParent();
    }
}

TEST_F(DisplayNodesPixelTest, AClippedChildPaintsNothingOutsideTheClip) {
    writeSolidPng("big.png", 150, 100, kRed);
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 60, 40));
    clip->setPosition(Vec2(50, 50));
    scene->addChild(clip);
    Sprite* sprite = Sprite::create("big.png");
    sprite->setPosition(Vec2(30, 20));  // far wider than the clip
    clip->addChild(sprite);
    // A nested clip crossing the first paints only in both.
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(40, 20, 60, 60));
    clip->addChild(inner);
    writeSolidPng("white.png", 150, 100, kWhite);
    Sprite* blue = Sprite::create("white.png");
    blue->setColor(Color3B(0, 0, 255));
    blue->setPosition(Vec2(30, 20));
    inner->addChild(blue);
    LayerColor* after = LayerColor::create(Color4B(0, 255, 0, 255), 10, 10);  // drawn after: unclipped
    after->setPosition(Vec2(0, 0));
    scene->addChild(after);
    render();
    snapshot("clipping");
    EXPECT_TRUE(near(at(55, 55), kRed));
    EXPECT_TRUE(near(at(100, 85), kBlue));   // inside both clips
    EXPECT_TRUE(near(at(145, 85), kBlack));  // inner clip reaches past the outer: still cut
    for (int y = 0; y < kH; y += 3)
        for (int x = 0; x < kW; x += 3) {
            bool insideOuter = x >= 50 && x < 110 && y >= 50 && y < 90;
            bool green = x < 10 && y < 10;
            if (!insideOuter && !green) {
                ASSERT_TRUE(near(at(x + 0.5f, y + 0.5f), kBlack)) << x << "," << y;
            }
        }
    EXPECT_TRUE(near(at(5, 5), Color4B(0, 255, 0, 255)));
    EXPECT_EQ(director->getOpenGLView()->getScissorDepth(), 0u);
}

}  // namespace
}  // namespace eng::testing
