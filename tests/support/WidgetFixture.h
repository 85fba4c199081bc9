#pragma once

#include <string>

#include "EngineFixture.h"
#include "base/Log.h"
#include "nodes/BMFontConfiguration.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "ui/LayoutReader.h"

namespace eng::testing {

// The engine fixture with the widget test data as resource root ("widgets.plist" frames loaded,
// the "test.fnt" font beside them) and the log captured. Every cache goes with the engine's reset.
class WidgetFixture : public EngineFixture {
  protected:
    static std::string dataDir() { return std::string(VANTO_TEST_DATA) + "/ui/"; }

    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance()->setDefaultResourceRootPath(dataDir());
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("widgets.plist"));
        LogCapture::start();
    }
    void TearDown() override { EngineFixture::TearDown(); }

    // A running scene holding `node`, drawn once. The node may be fresh from create(): it is
    // kept through the frame that installs the scene (and drains the pool).
    Scene* show(Node* node) {
        node->retain();
        Scene* scene = runScene();
        scene->addChild(node);
        node->release();
        frames(1);
        return scene;
    }
    void touchDown(const Vec2& p, int id = 0) { director->getEventDispatcher()->injectTouchBegan(id, p); }
    void touchMove(const Vec2& p, int id = 0) { director->getEventDispatcher()->injectTouchMoved(id, p); }
    void touchUp(const Vec2& p, int id = 0) { director->getEventDispatcher()->injectTouchEnded(id, p); }
};

}  // namespace eng::testing
