// Sprites on real pixels: where the node's whole transform puts them, how colour and opacity
// change them, atlas frames (rotated ones too), flips, and what a broken picture shows.
#include <cmath>

#include "PixelFixture.h"
#include "base/Log.h"
#include "nodes/Sprite.h"

namespace eng::testing {
namespace {

using SpritePixelTest = PixelFixture;

TEST_F(SpritePixelTest, LandsWhereItsNodeSaysAfterParentRotationAndScale) {
    writeSolidPng("bar.png", 20, 10, kRed);
    Node* parent = Node::create();
    parent->setPosition(Vec2(100, 75));
    parent->setRotation(90);
    parent->setScale(2);
    scene->addChild(parent);
    Sprite* sprite = Sprite::create("bar.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(Vec2(15, 0));
    parent->addChild(sprite);
    render();
    snapshot("sprite_transform");

    Rect box = sprite->getNodeToWorldTransform().applyToRect(Rect(Vec2::ZERO, sprite->getContentSize()));
    // A quarter turn of a 40 x 20 (scaled) bar stands it up.
    EXPECT_NEAR(box.size.width, 20, 0.01);
    EXPECT_NEAR(box.size.height, 40, 0.01);
    EXPECT_FALSE(box.containsPoint(Vec2(115, 75)));  // not where it would be unturned
    EXPECT_TRUE(near(at(box.getMidX(), box.getMidY()), kRed));
    for (Vec2 inside :
         {Vec2(box.getMinX() + 2, box.getMinY() + 2), Vec2(box.getMaxX() - 2, box.getMaxY() - 2)})
        EXPECT_TRUE(near(at(inside.x, inside.y), kRed)) << inside.x << "," << inside.y;
    for (Vec2 outside : {Vec2(box.getMinX() - 2, box.getMidY()), Vec2(box.getMaxX() + 2, box.getMidY()),
                         Vec2(box.getMidX(), box.getMinY() - 2), Vec2(box.getMidX(), box.getMaxY() + 2)})
        EXPECT_TRUE(near(at(outside.x, outside.y), kBlack)) << outside.x << "," << outside.y;
}

TEST_F(SpritePixelTest, TintAndOpacityMultiplyThePicture) {
    struct Case {
        Color3B color;
        uint8_t opacity;
        Color4B expected;  // over the black background
    } cases[] = {
        {Color3B::WHITE, 255, Color4B(200, 100, 50, 255)},
        {Color3B(255, 0, 255), 255, Color4B(200, 0, 50, 255)},
        {Color3B(128, 255, 255), 255, Color4B(100, 100, 50, 255)},
        {Color3B::WHITE, 128, Color4B(100, 50, 25, 255)},
        {Color3B::WHITE, 0, Color4B(0, 0, 0, 255)},
    };
    writeSolidPng("tone.png", 10, 10, Color4B(200, 100, 50, 255));
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::create("tone.png");
        sprite->setPosition(Vec2(50, 50));
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        scene->addChild(sprite);
        render();
        Color4B got = at(50, 50);
        EXPECT_TRUE(near(got, c.expected, 4))
            << "colour " << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b) << " opacity "
            << int(c.opacity) << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        sprite->removeFromParent();
    }
}

TEST_F(SpritePixelTest, AtlasFramesShowTheirRectangleUprightRotatedOrNot) {
    // A 20 x 10 picture, red on its left half, blue on its right, stored twice in one page:
    // upright at (0, 0), and a quarter turn clockwise at (30, 0) (10 wide, 20 high there, the
    // picture's left end at the top).
    writePng("atlas.png", 64, 32, [](int x, int y) {
        if (x < 20 && y < 10) return x < 10 ? kRed : kBlue;
        if (x >= 30 && x < 40 && y < 20) return y < 10 ? kRed : kBlue;
        return Color4B(0, 255, 0, 255);
    });
    writeFile("atlas.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>upright.png</key><dict><key>frame</key><string>{{0,0},{20,10}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{20,10}</string></dict>
<key>turned.png</key><dict><key>frame</key><string>{{30,0},{20,10}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><true/><key>sourceSize</key><string>{20,10}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>atlas.png</string></dict>
</dict></plist>)");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist");
    for (const char* name : {"upright.png", "turned.png"}) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(sprite, nullptr) << name;
        sprite->setPosition(Vec2(100, 75));
        sprite->setScale(4);  // 80 x 40 on the canvas
        scene->addChild(sprite);
        render();
        snapshot(std::string("frame_") + name);
        EXPECT_TRUE(near(at(70, 75), kRed, 8)) << name;
        EXPECT_TRUE(near(at(130, 75), kBlue, 8)) << name;
        EXPECT_TRUE(near(at(100 - 38, 75 + 18), kRed, 8)) << name;  // the picture's corners
        EXPECT_TRUE(near(at(100 + 38, 75 - 18), kBlue, 8)) << name;
        EXPECT_TRUE(near(at(100, 75 + 25), kBlack)) << name;  // nothing above it
        sprite->setFlippedX(true);
        render();
        EXPECT_TRUE(near(at(70, 75), kBlue, 8)) << name << " flipped";
        EXPECT_TRUE(near(at(130, 75), kRed, 8)) << name << " flipped";
        sprite->removeFromParent();
    }
}

TEST_F(SpritePixelTest, AMissingOrDamagedPictureIsLoggedOnceAndDrawnAsAChecker) {
    writeFile("damaged.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really a picture at all");
    writeSolidPng("page.png", 8, 8, kWhite);
    writeFile("lost.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>lost_frame.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>lost_page.png</string></dict>
</dict></plist>)");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("lost.plist");
    struct Case {
        const char* what;
        std::function<Sprite*()> make;
        const char* logged;
    } cases[] = {
        {"damaged file", [] { return Sprite::create("damaged.png"); }, "cannot be decoded"},
        {"frame list whose page is missing",
         [] { return Sprite::createWithSpriteFrameName("lost_frame.png"); }, "lost_page.png"},
    };
    for (const Case& c : cases) {
        LogCapture::start();
        Sprite* sprite = c.make();
        ASSERT_NE(sprite, nullptr) << c.what;
        sprite->setPosition(Vec2(100, 75));
        sprite->setContentSize(Size(8, 8));
        sprite->setScale(8);
        scene->addChild(sprite);
        render();
        render();
        LogCapture::stop();
        int lines = 0;
        for (const std::string& line : LogCapture::lines())
            if (line.find("SdlTextures") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << c.what;
        EXPECT_TRUE(LogCapture::contains(c.logged)) << c.what;
        // Two magenta and two black squares.
        EXPECT_TRUE(near(at(80, 90), Color4B(255, 0, 255, 255))) << c.what;
        EXPECT_TRUE(near(at(120, 90), kBlack)) << c.what;
        EXPECT_TRUE(near(at(120, 60), Color4B(255, 0, 255, 255))) << c.what;
        sprite->removeFromParent();
    }
}

}  // namespace
}  // namespace eng::testing

namespace eng::testing {
namespace {

// A large opaque picture stretched over the whole frame, as backgrounds are: the same pixels
// frame after frame, whatever the backend keeps between frames, and never a stale picture when
// its size or its picture changes.
TEST_F(SpritePixelTest, AStretchedBackgroundIsTheSameEveryFrameAndFollowsItsSizeAndPicture) {
    auto big = SoftwareCanvas::create(4 * kW, 4 * kH);  // a frame large enough to be worth keeping
    ASSERT_NE(big, nullptr);
    auto checker = [](int x, int y) { return ((x / 5 + y / 5) % 2) ? kRed : Color4B(0, 200, 0, 255); };
    writePng("bg.png", 50, 30, checker);
    Sprite* bg = Sprite::create("bg.png");
    bg->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    bg->setScale(4.0f, 5.0f);  // 200 x 150: the whole design
    scene->addChild(bg);
    auto pixels = [&] {
        big->renderScene(scene);
        std::vector<uint32_t> all;
        for (int y = 0; y < big->getHeight(); y += 3)
            for (int x = 0; x < big->getWidth(); x += 3) {
                Color4B c = big->getPixel(x, y);
                all.push_back(uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a);
            }
        return all;
    };
    const std::vector<uint32_t> first = pixels();
    for (int frame = 2; frame <= 4; ++frame) EXPECT_TRUE(pixels() == first) << "frame " << frame;
    EXPECT_TRUE(near(big->getPixelAt(Vec2(2, 148)), Color4B(0, 200, 0, 255), 8));  // the picture's top-left
    EXPECT_TRUE(near(big->getPixelAt(Vec2(30, 148)), kRed, 8));                    // one check to the right

    bg->setScale(2.0f, 2.5f);  // half the frame now, the rest the clear colour
    pixels();
    pixels();
    EXPECT_TRUE(near(big->getPixelAt(Vec2(150, 100)), kBlack));
    EXPECT_TRUE(near(big->getPixelAt(Vec2(2, 73)), Color4B(0, 200, 0, 255), 8));

    // The file replaced and the texture cache emptied: the new picture shows.
    writeSolidPng("bg.png", 50, 30, kBlue);
    TextureCache::getInstance()->removeAllTextures();
    pixels();
    pixels();
    EXPECT_TRUE(near(big->getPixelAt(Vec2(50, 50)), kBlue));
    big.reset();
}

}  // namespace
}  // namespace eng::testing
