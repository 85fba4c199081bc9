/*
 * Holds the generated atlases and backgrounds against the manifest that names them. The frame
 * tests pick a density with useDensity, load an atlas by its plist name and look frames up by name
 * in the shared SpriteFrameCache, so the density has to be set before the plist is added. Frame
 * rectangles are checked in pixels against the page picture, and in points against the same frame
 * in the other folders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "AssetFixture.h"
#include "resources/Image.h"
#include "resources/SpriteFrame.h"

namespace eng::testing {
namespace {

class AtlasTest : public AssetFixture {};

// Width and height of a generated picture, read from its header.
bool pictureSize(const std::string& path, int* w, int* h) {
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
    Image::Format format;
    // The format is read because the call returns it, and is then dropped. Callers assert the
    // result before they use the sizes.
    return Image::readPictureSize(bytes.data(), bytes.size(), &format, w, h);
}

TEST_F(AtlasTest, EveryFrameOfTheManifestIsInItsAtlasAndInsideItsPageAtEveryDensity) {
    const AssetManifest& m = AssetManifest::get();
    // The loops run over whatever the manifest lists, so a lost density would pass unnoticed
    // without this count.
    ASSERT_EQ(m.densities.size(), 4u);
    ASSERT_FALSE(m.atlases.empty());
    for (const auto& [folder, scale] : m.densities) {
        useDensity(folder, scale);
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        for (const auto& [atlas, names] : m.atlases) {
            SCOPED_TRACE(folder + "/" + atlas);
            ASSERT_TRUE(cache->addSpriteFramesWithFile(atlas + ".plist"));
            int pageW = 0, pageH = 0;
            // The plist is found through the search paths, while the page is opened by its full
            // path, so the size is surely that of this folder's picture.
            ASSERT_TRUE(pictureSize(root() + folder + "/" + atlas + ".png", &pageW, &pageH));
            for (const std::string& name : names) {
                SpriteFrame* frame = cache->findSpriteFrame(name);
                ASSERT_NE(frame, nullptr) << name;
                const Rect& r = frame->getRectInPixels();
                // The bounds below add width to x and height to y, which fits only a frame stored
                // upright.
                EXPECT_FALSE(frame->isRotated()) << name;
                EXPECT_GT(r.size.width, 0) << name;
                EXPECT_GT(r.size.height, 0) << name;
                EXPECT_GE(r.origin.x, 0) << name;
                EXPECT_GE(r.origin.y, 0) << name;
                // A frame may touch the page edge: at x 100 and 28 wide it needs a page of at
                // least 128.
                EXPECT_LE(r.origin.x + r.size.width, pageW) << name;
                EXPECT_LE(r.origin.y + r.size.height, pageH) << name;
                // Shows that the frame came from this density's folder and not from another one on
                // the search paths or left in the cache.
                EXPECT_EQ(frame->getTextureFileName(), root() + folder + "/" + atlas + ".png") << name;
            }
        }
    }
}

TEST_F(AtlasTest, NoFrameNameIsInTwoAtlases) {
    // The frame cache is one namespace: a name in two atlases would show whichever loaded last.
    std::map<std::string, std::string> owner;
    for (const auto& [atlas, names] : AssetManifest::get().atlases) {
        for (const std::string& name : names) {
            // emplace keeps the first owner, so on a clash it->second still names the earlier
            // atlas. A name listed twice in one atlas fails here too.
            auto [it, fresh] = owner.emplace(name, atlas);
            EXPECT_TRUE(fresh) << name << " is in " << it->second << " and " << atlas;
        }
    }
}

TEST_F(AtlasTest, FramesKeepTheirDesignSizeAtEveryDensity) {
    // In points (pixels over the content scale) a frame is as large in every folder, so a screen
    // looks the same whichever density the launch picks.
    const AssetManifest& m = AssetManifest::get();
    // The first density that has a frame sets its reference size; later densities are compared
    // with that one.
    std::map<std::string, Size> inPoints;
    for (const auto& [folder, scale] : m.densities) {
        useDensity(folder, scale);
        for (const auto& [atlas, names] : m.atlases) {
            ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas + ".plist"));
            for (const std::string& name : names) {
                SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name);
                ASSERT_NE(frame, nullptr) << folder << " " << name;
                // For example, 40 pixels at scale 0.25 and 160 pixels at scale 1 both give 160
                // points.
                Size points(frame->getRectInPixels().size.width / scale,
                            frame->getRectInPixels().size.height / scale);
                auto [it, fresh] = inPoints.emplace(name, points);
                if (fresh) continue;
                // One pixel of rounding at the smallest density is four points.
                EXPECT_NEAR(points.width, it->second.width, 4.0f) << folder << " " << name;
                EXPECT_NEAR(points.height, it->second.height, 4.0f) << folder << " " << name;
            }
        }
    }
}

TEST_F(AtlasTest, CardAtlasHoldsEveryPokerCardIdAndTheFourBacks) {
    useDensity("@4x", 1.0f);
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cardgame.plist"));
    // Sets keep only distinct sizes, so one entry at the end means that all the cards of that kind
    // agree.
    std::set<std::pair<float, float>> faceSizes, miniSizes;
    for (int id = 0; id < 52; ++id) {
        SpriteFrame* face =
            SpriteFrameCache::getInstance()->findSpriteFrame("ico_card" + std::to_string(id) + ".png");
        SpriteFrame* mini =
            SpriteFrameCache::getInstance()->findSpriteFrame("ico_cardmini" + std::to_string(id) + ".png");
        ASSERT_NE(face, nullptr) << id;
        ASSERT_NE(mini, nullptr) << id;
        faceSizes.insert({face->getRect().size.width, face->getRect().size.height});
        miniSizes.insert({mini->getRect().size.width, mini->getRect().size.height});
    }
    // Card ids run from 0 to 51, so a face numbered 52 would mean the numbering has shifted or
    // grown.
    EXPECT_EQ(SpriteFrameCache::getInstance()->findSpriteFrame("ico_card52.png"), nullptr);
    for (const char* back : {"ico_card_back.png", "ico_card_back_golden.png"}) {
        SpriteFrame* f = SpriteFrameCache::getInstance()->findSpriteFrame(back);
        ASSERT_NE(f, nullptr) << back;
        faceSizes.insert({f->getRect().size.width, f->getRect().size.height});
    }
    for (const char* back : {"ico_cardmini_back.png", "ico_cardmini_back_golden.png"}) {
        SpriteFrame* f = SpriteFrameCache::getInstance()->findSpriteFrame(back);
        ASSERT_NE(f, nullptr) << back;
        miniSizes.insert({f->getRect().size.width, f->getRect().size.height});
    }
    // Faces and backs swap in one sprite, so every card of a kind has one size.
    EXPECT_EQ(faceSizes.size(), 1u);
    EXPECT_EQ(miniSizes.size(), 1u);
    // Pairs start with the width, so this compares widths: a mini card is narrower than a full
    // one.
    EXPECT_LT(miniSizes.begin()->first, faceSizes.begin()->first);
}

TEST_F(AtlasTest, BackgroundsArePicturesInEveryDensityFolder) {
    const AssetManifest& m = AssetManifest::get();
    ASSERT_FALSE(m.backgrounds.empty());
    for (const auto& [folder, scale] : m.densities) {
        for (const std::string& name : m.backgrounds) {
            int w = 0, h = 0;
            // The path is complete, so this test needs neither the search paths nor useDensity.
            ASSERT_TRUE(pictureSize(root() + folder + "/" + name, &w, &h)) << folder << "/" << name;
            // Large enough to cover the widest screen of the folder's density without blurring much.
            EXPECT_GE(w / scale, 1920.0f - 4) << folder << "/" << name;
            // The slack of 4 points is one pixel at scale 0.25: 1440 points are 360 pixels there,
            // 359 still pass as 1436, and 358 fail as 1432.
            EXPECT_GE(h / scale, 1440.0f - 4) << folder << "/" << name;
        }
    }
}

}  // namespace
}  // namespace eng::testing
