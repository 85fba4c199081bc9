/*
 * Checks that the texture key counts as present once parts 0 to 3 are set and not after part 0
 * alone, that other indexes are refused with a log line, and that part 3 does not show up in the
 * log.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "resources/TextureKey.h"

TEST(TextureKey, KeptOnlyOnceAllFourPartsArriveAndNeverLogged) {
    eng::resetTextureKeyForTest();
    eng::LogCapture::start();
    // One part when the application object is built, three during launch.
    EXPECT_TRUE(eng::setTextureKeyPart(0, 0x11111111u));
    EXPECT_FALSE(eng::hasTextureKey());
    EXPECT_TRUE(eng::setTextureKeyPart(1, 0x22222222u));
    EXPECT_TRUE(eng::setTextureKeyPart(2, 0x33333333u));
    EXPECT_TRUE(eng::setTextureKeyPart(3, 0xDEADBEEFu));
    EXPECT_TRUE(eng::hasTextureKey());
    EXPECT_EQ(eng::getTextureKeyPart(3), 0xDEADBEEFu);

    EXPECT_FALSE(eng::setTextureKeyPart(4, 7));
    EXPECT_FALSE(eng::setTextureKeyPart(-1, 7));
    EXPECT_EQ(eng::getTextureKeyPart(4), 0u);
    EXPECT_TRUE(eng::LogCapture::contains("outside 0..3"));
    for (const auto& line : eng::LogCapture::lines()) {
        EXPECT_EQ(line.find("deadbeef"), std::string::npos) << line;
        // 3735928559 is 0xDEADBEEF in decimal, so both spellings are searched for.
        EXPECT_EQ(line.find("3735928559"), std::string::npos) << line;
    }
    eng::LogCapture::stop();
    eng::resetTextureKeyForTest();
}
