/*
 * Checks that TextureCache holds one texture for each file or caller-chosen key, that Image
 * recognises picture data and takes its size from the header, and that registered preparers are
 * handed textures as they enter the cache. Pictures come in three ways: by file name, as an Image
 * made from bytes, or as the atlas page of a frame list. Preparers are static state of
 * TextureCache and outlive a single test, so each test that adds one also holds a guard that takes
 * it off.
 */
#include <gtest/gtest.h>

#include "ResourceTest.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/TextureCache.h"

using eng::FileUtils;
using eng::Image;
using eng::LogCapture;
using eng::TextureCache;

namespace {

const std::string& kData = kResourceData;
using TextureCacheTest = ResourceTest;

// A minimal JPEG: start of image, an APP0 segment, then a baseline frame header.
std::vector<unsigned char> jpegHeader(unsigned width, unsigned height) {
    // Height comes before width, each with its high byte first: a width of 640 is written as 2 and
    // 128, since 2 * 256 + 128 = 640. Sizes above 65535 do not fit the two bytes. No picture data
    // follows, so a reader has to be content with the header.
    return {0xFF,
            0xD8,
            0xFF,
            0xE0,
            0x00,
            0x04,
            0x4A,
            0x46,
            0xFF,
            0xC0,
            0x00,
            0x11,
            0x08,
            static_cast<unsigned char>(height >> 8),
            static_cast<unsigned char>(height & 0xFF),
            static_cast<unsigned char>(width >> 8),
            static_cast<unsigned char>(width & 0xFF),
            0x03};
}

// Takes a test's preparer off even when the test stops early.
struct Unregister {
    // Only an identity: the address is matched against the one given to addPreparer and nothing is
    // read through it.
    const void* owner;
    // May run after the test has removed the preparer itself, as removing an owner twice does
    // nothing.
    ~Unregister() { TextureCache::removePreparer(owner); }
};

}  // namespace

TEST_F(TextureCacheTest, AddImageReadsThePngSizeAndCachesByPath) {
    TextureCache* tc = TextureCache::getInstance();
    eng::Texture2D* t = tc->addImage("atlas.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 24);
    EXPECT_EQ(t->getPixelsHigh(), 10);
    EXPECT_EQ(t->getContentSize(), eng::Size(24, 10));
    // The texture holds the file's bytes as they are, not decoded pixels.
    EXPECT_EQ(t->getBytes(), FileUtils::getInstance()->getDataFromFile("atlas.png"));
    // The key is the resolved path, so the short name and the full path lead to one entry.
    EXPECT_EQ(tc->addImage(kData + "atlas.png"), t) << "the same file was loaded twice";
    EXPECT_EQ(tc->getTextureForKey("atlas.png"), t);

    // Not a picture, but a file: held with its bytes and no size.
    eng::Texture2D* other = tc->addImage("root_only.txt");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getPixelsWide(), 0);
    EXPECT_EQ(tc->getTextureCount(), 2u);

    tc->removeTextureForKey("atlas.png");
    EXPECT_EQ(tc->getTextureForKey("atlas.png"), nullptr);
    tc->removeAllTextures();
    EXPECT_EQ(tc->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, MissingImageIsNullWithALogLine) {
    EXPECT_EQ(TextureCache::getInstance()->addImage("bg_login.png"), nullptr);
    EXPECT_TRUE(LogCapture::contains("bg_login.png"));
}

TEST_F(TextureCacheTest, PictureHeadersAreRecognisedAndMeasured) {
    std::vector<unsigned char> png = FileUtils::getInstance()->getDataFromFile("atlas.png");
    std::vector<unsigned char> jpeg = jpegHeader(640, 480);
    std::vector<unsigned char> jpegNoFrame = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x00};
    // The first 20 bytes of a PNG are the signature, the length and type of the first chunk, and
    // the width: 8 + 4 + 4 + 4. The cut falls just before the height, so the format could be
    // recognised but not measured.
    std::vector<unsigned char> shortPng(png.begin(), png.begin() + 20);
    std::vector<unsigned char> html = {'<', 'h', 't', 'm', 'l', '>'};
    struct Case {
        const char* label;
        const std::vector<unsigned char>* bytes;
        bool ok;
        Image::Format format;
        int width, height;
    };
    // The refused rows expect UNKNOWN and 0 by 0: data that fails part of the way must not leave a
    // format or half a size behind.
    const Case cases[] = {
        {"png", &png, true, Image::Format::PNG, 24, 10},
        {"jpeg", &jpeg, true, Image::Format::JPG, 640, 480},
        {"jpeg without frame header", &jpegNoFrame, false, Image::Format::UNKNOWN, 0, 0},
        {"cut png", &shortPng, false, Image::Format::UNKNOWN, 0, 0},
        {"error page", &html, false, Image::Format::UNKNOWN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new image for each row, so no result carries over. It is reference counted and
        // therefore released, not deleted.
        Image* image = new Image();
        EXPECT_EQ(image->initWithImageData(c.bytes->data(), c.bytes->size()), c.ok);
        EXPECT_EQ(image->getFileType(), c.format);
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        image->release();
    }
    Image* empty = new Image();
    // No data at all is refused like bad data, without reading through the null pointer.
    EXPECT_FALSE(empty->initWithImageData(nullptr, 0));
    empty->release();
}

// Downloaded avatar bytes become a texture under a key of the caller's choice.
TEST_F(TextureCacheTest, TextureFromDownloadedBytes) {
    // 278 is above 255, so both size bytes count: 1 * 256 + 22.
    std::vector<unsigned char> jpeg = jpegHeader(278, 278);
    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageData(jpeg.data(), jpeg.size()));
    eng::Texture2D* t = TextureCache::getInstance()->addImage(image, "avatar_42");
    // The image is given up before the texture is looked at, so the checks below also show that
    // the texture does not need the caller's reference.
    image->release();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 278);
    // With no file behind it, the texture reports the caller's key as its path.
    EXPECT_EQ(t->getPath(), "avatar_42");
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("avatar_42"), t);
    EXPECT_EQ(TextureCache::getInstance()->addImage(nullptr, "x"), nullptr);
}

// A drawing backend's preparer sees every texture as the cache takes it in: picture files, atlas
// pages as their frame lists load, downloaded pictures; a second look-up of a cached picture is
// not handed again, but an explicit preparation is. Without a preparer nothing is read ahead.
TEST_F(TextureCacheTest, PreparersSeeEachTextureAsItIsTakenIn) {
    TextureCache* tc = TextureCache::getInstance();
    // Fails if an earlier test left its preparer registered.
    EXPECT_FALSE(TextureCache::hasPreparers());
    EXPECT_EQ(tc->prepare("atlas.png"), nullptr);
    EXPECT_EQ(tc->getTextureCount(), 0u) << "nothing is read for a backend that is not there";

    std::vector<std::string> seen;
    int owner = 0;
    // Declared after owner and seen and so destroyed before them: the preparer, which writes to
    // seen by reference, is gone before seen is.
    const Unregister guard{&owner};
    TextureCache::addPreparer(&owner, [&](eng::Texture2D* t) { seen.push_back(t->getPath()); });
    EXPECT_TRUE(TextureCache::hasPreparers());
    eng::Texture2D* page = tc->addImage("atlas.png");
    ASSERT_EQ(seen, std::vector<std::string>{kData + "atlas.png"});
    EXPECT_EQ(tc->addImage("atlas.png"), page);
    EXPECT_EQ(seen.size(), 1u) << "a cached picture is not handed again on a look-up";
    EXPECT_EQ(tc->prepare("atlas.png"), page);
    EXPECT_EQ(seen.size(), 2u) << "a preparation hands it again, for a backend made since";

    std::vector<unsigned char> jpeg = jpegHeader(8, 8);
    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageData(jpeg.data(), jpeg.size()));
    tc->addImage(image, "avatar_7");
    image->release();
    EXPECT_EQ(seen.back(), "avatar_7");

    // The page has to leave the cache first. Were it still cached, loading the list would be a
    // mere look-up and might hand nothing over.
    tc->removeAllTextures();
    seen.clear();
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    EXPECT_EQ(seen, std::vector<std::string>{kData + "atlas.png"}) << "the page is read as its list loads";

    TextureCache::removePreparer(&owner);
    EXPECT_FALSE(TextureCache::hasPreparers());
    // Emptied again so that the next addImage really takes the picture in; a cached one would
    // leave seen empty whether or not the preparer was removed.
    tc->removeAllTextures();
    seen.clear();
    tc->addImage("atlas.png");
    EXPECT_TRUE(seen.empty());
}

// Preparers are kept by owner: one registering again replaces its own, and a preparer that takes
// itself off while it runs does not disturb the others.
TEST_F(TextureCacheTest, PreparersAreKeptByOwner) {
    int a = 0, b = 0;
    const Unregister guardA{&a}, guardB{&b};
    int firstCalls = 0, secondCalls = 0, replacedCalls = 0;
    TextureCache::addPreparer(&a, [&](eng::Texture2D*) { ++replacedCalls; });
    // Same owner as the line before, so this one takes its place and replacedCalls has to stay 0.
    TextureCache::addPreparer(&a, [&](eng::Texture2D*) {
        ++firstCalls;
        // Runs while the cache is calling its preparers, so the list changes during the walk. The
        // preparer of b must still be called once for the same texture.
        TextureCache::removePreparer(&a);
    });
    TextureCache::addPreparer(&b, [&](eng::Texture2D*) { ++secondCalls; });
    TextureCache::getInstance()->addImage("atlas.png");
    EXPECT_EQ(replacedCalls, 0);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
    // The texture is cached by now, but prepare hands it over again: b goes to 2, while a, which
    // took itself off, stays at 1.
    TextureCache::getInstance()->prepare("atlas.png");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 2);
    TextureCache::removePreparer(&b);
    TextureCache::removePreparer(&b);  // twice is harmless
    EXPECT_FALSE(TextureCache::hasPreparers());
}
