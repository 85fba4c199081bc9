#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "base/Log.h"
#include "nodes/BMFontConfiguration.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"

namespace eng::testing {

// What the asset tool was asked to make, read from its manifest.
struct AssetManifest {
    std::vector<std::pair<std::string, float>> densities;  // folder, content scale
    std::map<std::string, std::vector<std::string>> atlases;
    std::vector<std::string> backgrounds, avatars, fonts, sounds, particles;

    static const AssetManifest& get() {
        static const AssetManifest manifest = read();
        return manifest;
    }

  private:
    static std::vector<std::string> strings(const rapidjson::Value& array) {
        std::vector<std::string> out;
        for (const auto& v : array.GetArray())
            out.push_back(v.IsString() ? v.GetString() : v["file"].GetString());
        return out;
    }
    static AssetManifest read() {
        AssetManifest m;
        std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(VANTO_ASSET_MANIFEST);
        std::string text(bytes.begin(), bytes.end());
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        if (doc.HasParseError() || !doc.IsObject()) {
            ADD_FAILURE() << "manifest " << VANTO_ASSET_MANIFEST << " does not parse";
            return m;
        }
        for (const auto& d : doc["densities"].GetObject())
            m.densities.emplace_back(d.name.GetString(), d.value.GetFloat());
        for (const auto& a : doc["atlases"].GetObject()) m.atlases[a.name.GetString()] = strings(a.value);
        m.backgrounds = strings(doc["backgrounds"]);
        m.avatars = strings(doc["avatars"]);
        m.fonts = strings(doc["fonts"]);
        m.sounds = strings(doc["sounds"]);
        m.particles = strings(doc["particles"]);
        return m;
    }
};

// The engine with the generated assets as resource root and one density folder, then "shared"
// and "avt", on the search paths, as the launch sets them.
class AssetFixture : public EngineFixture {
  protected:
    static std::string root() { return std::string(VANTO_ASSETS_DIR) + "/"; }

    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance()->setDefaultResourceRootPath(root());
        LogCapture::start();
    }
    void TearDown() override { EngineFixture::TearDown(); }  // every cache goes with the reset
    // Switches to one density: its folder first on the search paths, its content scale set, and
    // every cache that holds what was read from another folder dropped.
    void useDensity(const std::string& folder, float scale) {
        BMFontConfiguration::purgeCache();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        FileUtils::getInstance()->setSearchPaths({folder, "shared", "avt"});
        director->setContentScaleFactor(scale);
    }
};

}  // namespace eng::testing
