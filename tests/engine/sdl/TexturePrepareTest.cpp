// The canvas's textures are decoded as the engine's caches take the pictures in (an atlas page as
// its frame list loads, a picture file as it is first looked up), not by the first frame that
// draws them; and whether a picture is fully opaque is read from the decoded picture itself.
#include "PixelFixture.h"
#include "base/Log.h"
#include "nodes/Sprite.h"

namespace eng::testing {

using TexturePrepareTest = PixelFixture;

TEST_F(TexturePrepareTest, AnAtlasLoadedWhileTheCanvasLivesIsDecodedBeforeItIsDrawn) {
    writePng("page.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; });
    writeFile("page.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>left.png</key><dict><key>frame</key><string>{{0,0},{20,20}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{20,20}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>page.png</string></dict>
</dict></plist>)");
    SdlTextures& textures = canvas->getRenderer().getTextures();
    const size_t before = textures.size();
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("page.plist"));
    ASSERT_EQ(textures.size(), before + 1) << "the page is decoded as its list loads";
    const unsigned decoding = textures.get(dir.path + "page.png").serial;

    Sprite* sprite = Sprite::createWithSpriteFrameName("left.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(Vec2(100, 75));
    scene->addChild(sprite);
    render();
    EXPECT_TRUE(near(at(100, 75), kRed));
    EXPECT_EQ(textures.size(), before + 1);
    EXPECT_EQ(textures.get(dir.path + "page.png").serial, decoding) << "the first frame decoded it again";

    // A picture file is decoded when it is first looked up, as its sprite is made.
    writeSolidPng("single.png", 10, 10, kBlue);
    Sprite* single = Sprite::create("single.png");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(textures.size(), before + 2);

    // A canvas that is gone no longer decodes anything.
    canvas.reset();
    EXPECT_FALSE(TextureCache::hasPreparers());
    writeSolidPng("later.png", 10, 10, kBlue);
    EXPECT_NE(TextureCache::getInstance()->addImage("later.png"), nullptr);
}

// A picture the engine's cache lets go of (a seat's downloaded avatar replaced, a game's atlas
// unloaded) leaves the canvas's textures after the next frame, instead of staying decoded for the
// program's life; one still drawn is decoded again from the cache, and a failed one keeps its
// checker without a second log line.
TEST_F(TexturePrepareTest, APictureTheCacheDropsLeavesTheCanvasAfterTheNextFrame) {
    SdlTextures& textures = canvas->getRenderer().getTextures();
    const std::string gone = writeSolidPng("gone.png", 10, 10, kRed);
    const std::string kept = writeSolidPng("kept.png", 10, 10, kBlue);
    Sprite* shown = Sprite::create(kept);
    ASSERT_NE(shown, nullptr);
    shown->setPosition(Vec2(100, 75));
    scene->addChild(shown);
    ASSERT_NE(TextureCache::getInstance()->addImage(gone), nullptr);
    textures.get(dir.path + "missing.png");  // logged once, drawn as the checker
    const size_t before = textures.size();
    const unsigned keptDecoding = textures.get(kept).serial;

    TextureCache::getInstance()->removeTextureForKey(gone);
    TextureCache::getInstance()->removeTextureForKey(kept);
    LogCapture::start();
    render();
    EXPECT_EQ(textures.size(), before - 1) << "the dropped picture no one draws is gone";
    EXPECT_TRUE(near(at(100, 75), kBlue)) << "the drawn one is still drawn";
    EXPECT_NE(textures.get(kept).serial, keptDecoding) << "decoded again from the cache";
    EXPECT_TRUE(textures.get(dir.path + "missing.png").placeholder);
    EXPECT_FALSE(LogCapture::contains("missing.png")) << "the failed picture is not read again";
    LogCapture::stop();
    render();
    EXPECT_EQ(textures.size(), before - 1) << "nothing more goes while the cache holds it";
}

struct OpacityCase {
    const char* name;
    Uint32 format;   // the PNG's own: RGB24 carries no alpha
    Color4B corner;  // the last pixel; every other one is opaque red
    bool opaque;
};

class TextureOpacityTest : public PixelFixture, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(TextureOpacityTest, OpacityIsReadFromTheDecodedPicture) {
    const OpacityCase& c = GetParam();
    constexpr int kSide = 16;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const Color4B p = x == kSide - 1 && y == kSide - 1 ? c.corner : kRed;
            uint8_t* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            px[0] = p.r, px[1] = p.g, px[2] = p.b, px[3] = p.a;
        }
    SDL_Surface* saved = SDL_ConvertSurfaceFormat(s, c.format, 0);
    SDL_FreeSurface(s);
    ASSERT_NE(saved, nullptr);
    const std::string path = dir.path + c.name + ".png";
    ASSERT_EQ(IMG_SavePNG(saved, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(saved);

    const SdlTextures::Entry& entry = canvas->getRenderer().getTextures().get(path);
    EXPECT_FALSE(entry.placeholder);
    EXPECT_EQ(entry.width, kSide);
    EXPECT_EQ(entry.opaque, c.opaque);

    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setScale(4);
    scene->addChild(sprite);
    render();
    EXPECT_TRUE(near(at(2, 62), kRed)) << "the picture's top-left";
    // The bottom-right pixel (design y from the bottom): its colour over black, by its alpha.
    const Color4B shown = at(62, 2);
    const int alpha = c.format == SDL_PIXELFORMAT_RGB24 ? 255 : c.corner.a;
    EXPECT_TRUE(near(shown, Color4B(static_cast<uint8_t>(c.corner.r * alpha / 255),
                                    static_cast<uint8_t>(c.corner.g * alpha / 255),
                                    static_cast<uint8_t>(c.corner.b * alpha / 255), 255)))
        << int(shown.r) << "," << int(shown.g) << "," << int(shown.b);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextureOpacityTest,
    ::testing::Values(OpacityCase{"noAlphaChannel", SDL_PIXELFORMAT_RGB24, Color4B(0, 0, 255, 255), true},
                      OpacityCase{"allOpaque", SDL_PIXELFORMAT_RGBA32, Color4B(0, 0, 255, 255), true},
                      OpacityCase{"lastPixelNearlyOpaque", SDL_PIXELFORMAT_RGBA32, Color4B(0, 0, 255, 254),
                                  false},
                      OpacityCase{"lastPixelClear", SDL_PIXELFORMAT_RGBA32, Color4B(0, 0, 255, 0), false}),
    [](const ::testing::TestParamInfo<OpacityCase>& info) { return std::string(info.param.name); });

}  // namespace eng::testing
