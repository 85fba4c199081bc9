/*
 * Checks the manifest's sounds and particle effects as files that the engine can find and read.
 * Each test sets a density first, since names resolve through the search paths, and then looks at
 * leading bytes or loaded values without playing anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetFixture.h"
#include "nodes/ParticleSystem.h"
#include "resources/Image.h"

namespace eng::testing {
namespace {

class SoundAndParticleTest : public AssetFixture {};

TEST_F(SoundAndParticleTest, EverySoundIsAnMp3StreamInTheSharedFolder) {
    const AssetManifest& m = AssetManifest::get();
    ASSERT_FALSE(m.sounds.empty());
    useDensity("@4x", 1.0f);
    for (const std::string& name : m.sounds) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        // The density folder is searched before "shared", so a stray copy there would be found
        // first and fail this.
        ASSERT_EQ(path, root() + "shared/" + name);
        std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
        // Stops the test on a short or empty file, before the first two bytes are indexed.
        ASSERT_GT(bytes.size(), 400u) << name;
        // An MPEG audio frame starts with eleven set bits; layer III is "01" in bits 2-1.
        EXPECT_EQ(bytes[0], 0xFF) << name;
        // With 0xFF before it, the top three bits make eleven. A second byte of 0xFB passes both
        // masks, giving 0xE0 here and 0x02 below.
        EXPECT_EQ(bytes[1] & 0xE0, 0xE0) << name;
        EXPECT_EQ(bytes[1] & 0x06, 0x02) << name;
    }
}

TEST_F(SoundAndParticleTest, EveryParticleFileLoadsWithItsTexture) {
    const AssetManifest& m = AssetManifest::get();
    ASSERT_FALSE(m.particles.empty());
    useDensity("@2x", 0.5f);
    for (const std::string& name : m.particles) {
        SCOPED_TRACE(name);
        ParticleSystem* effect = ParticleSystem::create(name);
        ASSERT_TRUE(effect->isLoaded());
        EXPECT_GT(effect->getTotalParticles(), 0);
        EXPECT_GT(effect->getDuration(), 0.0f);
        EXPECT_GT(effect->getStartColor().a, effect->getEndColor().a);  // particles fade out
        std::vector<unsigned char> texture =
            FileUtils::getInstance()->getDataFromFile(effect->getTextureFileName());
        Image::Format format;
        int w = 0, h = 0;
        EXPECT_TRUE(Image::readPictureSize(texture.data(), texture.size(), &format, &w, &h));
        EXPECT_EQ(format, Image::Format::PNG);
    }
}

}  // namespace
}  // namespace eng::testing
