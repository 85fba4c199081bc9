#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "AssetFixture.h"
#include "resources/Image.h"

namespace eng::testing {
namespace {

class AvatarTest : public AssetFixture {};

TEST_F(AvatarTest, EveryAvatarNameThatAccountsAndBotsDrawIsAPictureInTheAvatarFolder) {
    // Accounts and bots take their avatar names from names.json; the client finds each one on the
    // search paths like an avatar it already downloaded.
    std::string text = FileUtils::getInstance()->getStringFromFile(VANTO_NAMES);
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("userAvt") && doc["userAvt"].IsArray());
    std::vector<std::string> names;
    for (const auto& v : doc["userAvt"].GetArray()) names.push_back(v.GetString());
    ASSERT_FALSE(names.empty());
    for (const std::string& name : AssetManifest::get().avatars) names.push_back(name);
    useDensity("@1x", 0.25f);
    for (const std::string& name : names) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        ASSERT_EQ(path, root() + "avt/" + name);
        std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
        Image::Format format;
        int w = 0, h = 0;
        ASSERT_TRUE(Image::readPictureSize(bytes.data(), bytes.size(), &format, &w, &h)) << name;
        EXPECT_EQ(format, Image::Format::PNG) << name;
        EXPECT_EQ(w, h) << name;
        EXPECT_GE(w, 160) << name;  // sharp at the avatar frame's size on the densest screens
    }
}

}  // namespace
}  // namespace eng::testing
