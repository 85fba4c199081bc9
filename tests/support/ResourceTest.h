#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ResetAll.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"

// The fixture files of the resource tests.
inline const std::string kResourceData = std::string(VANTO_TEST_DATA) + "/resources/";

// Resources rooted at the fixture folder, log lines captured; every cache is dropped afterwards.
class ResourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(kResourceData);
        eng::LogCapture::start();
    }
    void TearDown() override { testsupport::resetAll(); }
};
