/*
 * Loads small frame lists through the shared SpriteFrameCache and checks which frames come out,
 * with what geometry, and which texture each one leads to. A list's frames are looked up by name;
 * the texture is read when a frame is first asked for it, so most tests need only the lists. The
 * later tests compare texture pointers, because frames and TextureCache have to share one object
 * for one file. The order of steps matters where frames are removed or the content scale changes,
 * since frames are expected to keep what they were given before.
 */
#include <gtest/gtest.h>

#include "ResourceTest.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"

using eng::FileUtils;
using eng::LogCapture;
using eng::Rect;
using eng::Size;
using eng::SpriteFrame;
using eng::SpriteFrameCache;
using eng::TextureCache;
using eng::Vec2;

namespace {

// Joined with a bare file name in the path checks below, so it has to end with a separator.
const std::string& kData = kResourceData;

class SpriteFrameCacheTest : public ResourceTest {
  protected:
    void SetUp() override {
        ResourceTest::SetUp();
        cache = SpriteFrameCache::getInstance();
    }
    // Borrowed from getInstance; the fixture never frees it.
    SpriteFrameCache* cache = nullptr;
};

}  // namespace

TEST_F(SpriteFrameCacheTest, ReadsFramesOfBothListFormats) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas3.plist"));
    struct Case {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    // The first two frames come from atlas.plist, the last from atlas3.plist. Both lists must give
    // the same kind of result although their formats differ.
    const Case cases[] = {
        {"bt_blank_green.png", Rect(2, 4, 120, 40), false, Vec2(0, 0), Size(120, 40)},
        {"ico_star.png", Rect(130, 4, 30, 20), true, Vec2(-1, 2), Size(34, 26)},
        {"ico_timer_1.png", Rect(10, 20, 50, 60), true, Vec2(3, -4), Size(56, 68)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* f = cache->getSpriteFrameByName(c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect(), c.rect);
        // Points and pixels agree because the content scale is 1 here; the scale test below has
        // them differ.
        EXPECT_EQ(f->getRectInPixels(), c.rect);
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_EQ(f->getOffset(), c.offset);
        EXPECT_EQ(f->getOriginalSize(), c.original);
        EXPECT_EQ(f->getFrameName(), c.name);
    }
    // Both lists were accepted above although one of them holds a malformed frame, so a bad frame
    // is skipped and logged without costing its list.
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
    EXPECT_TRUE(LogCapture::contains("broken.png")) << "a malformed frame was not reported";
}

TEST_F(SpriteFrameCacheTest, MissingFrameIsNullWithALogLine) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("ico_avatar.png"), nullptr);
    EXPECT_TRUE(LogCapture::contains("ico_avatar.png"));
    // The failed lookup above has just logged the name. Without this the check that the quiet
    // lookup logs nothing would fail.
    LogCapture::clear();
    EXPECT_EQ(cache->findSpriteFrame("ico_avatar.png"), nullptr);
    EXPECT_TRUE(LogCapture::lines().empty()) << "the quiet lookup logged";
}

TEST_F(SpriteFrameCacheTest, UnusableFrameListsAreRefused) {
    for (const char* plist : {"missing.plist", "broken.plist", "types.plist"}) {
        SCOPED_TRACE(plist);
        // Cleared for each list, so that the log check below cannot pass on a line left by the
        // list before.
        LogCapture::clear();
        EXPECT_FALSE(cache->addSpriteFramesWithFile(plist));
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(plist));
        EXPECT_FALSE(LogCapture::lines().empty());
    }
    // Counted after all three lists: a refused list must not leave some of its frames behind.
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, RemovingAFileDropsOnlyItsFrames) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas3.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("atlas.plist"));

    SpriteFrame* kept = cache->getSpriteFrameByName("ico_star.png");
    // The list is already loaded. Loading it again succeeds but has to keep the same frame
    // objects, as others may hold pointers to them.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("ico_star.png"), kept)
        << "loading a list again replaced its frames";
    // This reference keeps the frame alive once the cache drops its own, so that reading it after
    // the removal is valid. The release below balances it, and kept is not used after that.
    kept->retain();  // a sprite still showing the frame
    cache->removeSpriteFramesFromFile("atlas.plist");
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("atlas.plist"));
    EXPECT_EQ(cache->findSpriteFrame("ico_star.png"), nullptr);
    EXPECT_NE(cache->findSpriteFrame("ico_timer_1.png"), nullptr);
    EXPECT_EQ(kept->getRect(), Rect(130, 4, 30, 20)) << "a frame still in use was destroyed";
    kept->release();

    // Emptying the cache has to forget the loaded lists as well as the frames.
    cache->removeSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("atlas3.plist"));
}

TEST_F(SpriteFrameCacheTest, FramesFindTheirTextureBesideTheListOnlyWhenAsked) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas3.plist"));
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u) << "textures are loaded lazily";

    eng::Texture2D* texture = cache->getSpriteFrameByName("bt_blank_green.png")->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPath(), kData + "atlas.png");
    // The picture is 24 pixels wide while this frame's rectangle reaches to 2 + 120 = 122, so a
    // frame gets its texture without its rectangle having to fit.
    EXPECT_EQ(texture->getPixelsWide(), 24);
    EXPECT_EQ(cache->getSpriteFrameByName("ico_star.png")->getTexture(), texture) << "one texture per file";

    // A compressed atlas texture that is not shipped: the frame keeps its size, the texture is null.
    SpriteFrame* timer = cache->getSpriteFrameByName("ico_timer_1.png");
    EXPECT_EQ(timer->getTexture(), nullptr);
    EXPECT_TRUE(LogCapture::contains("missing_texture.pvr.ccz"));
    EXPECT_EQ(timer->getOriginalSize(), Size(56, 68));
}

TEST_F(SpriteFrameCacheTest, FramesMadeDirectlyAndCloned) {
    eng::Texture2D* texture = TextureCache::getInstance()->addImage("atlas.png");
    ASSERT_NE(texture, nullptr);
    SpriteFrame* f = SpriteFrame::createWithTexture(texture, Rect(1, 2, 3, 4));
    ASSERT_NE(f, nullptr);
    // No original size was given, so it is the size of the rectangle: 3 by 4.
    EXPECT_EQ(f->getOriginalSize(), Size(3, 4));
    EXPECT_EQ(f->getTexture(), texture);

    // The frame was made without a name. The key given here is the name its clone reports below.
    cache->addSpriteFrame(f, "seeded.png");
    SpriteFrame* copy = cache->getSpriteFrameByName("seeded.png")->clone();
    EXPECT_EQ(copy->getRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(copy->getTexture(), texture);
    EXPECT_EQ(copy->getFrameName(), "seeded.png");

    // A frame made from a file name goes through the texture cache, hence the same pointer as the
    // texture added above.
    SpriteFrame* byFile = SpriteFrame::create("atlas.png", Rect(0, 0, 24, 10));
    EXPECT_EQ(byFile->getTexture(), texture);
}

// At content scale 2 the atlas holds twice the pixels of the design size.
TEST_F(SpriteFrameCacheTest, PixelsBecomePointsThroughTheContentScale) {
    eng::Director::getInstance()->setContentScaleFactor(2.0f);
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    SpriteFrame* f = cache->getSpriteFrameByName("ico_star.png");
    // Put back before the first assertion on the frame, so a failure there cannot leave scale 2 to
    // later tests. The halved values below are read at scale 1, so they were worked out before
    // this line and not in the getters.
    eng::Director::getInstance()->setContentScaleFactor(1.0f);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRectInPixels(), Rect(130, 4, 30, 20));
    // Pixels divided by 2: 130, 4, 30, 20 become 65, 2, 15, 10. The offset and the original size
    // follow the same rule, and -1 becomes -0.5 without rounding.
    EXPECT_EQ(f->getRect(), Rect(65, 2, 15, 10));
    EXPECT_EQ(f->getOffset(), Vec2(-0.5f, 1));
    EXPECT_EQ(f->getOriginalSize(), Size(17, 13));
    EXPECT_EQ(f->getOriginalSizeInPixels(), Size(34, 26));
}

// The atlas's texture given by the caller (a compressed texture beside the list in the art folder).
TEST_F(SpriteFrameCacheTest, AGivenTextureIsFoundOnTheSearchPaths) {
    FileUtils::getInstance()->setSearchPaths({"first"});
    // The second argument takes the place of the texture the list names itself, which does not
    // exist. The file is found in the resource folder although the search path set above is a
    // subfolder.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas3.plist", "atlas.png"));
    eng::Texture2D* texture = cache->getSpriteFrameByName("ico_timer_1.png")->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPath(), kData + "atlas.png");
}
