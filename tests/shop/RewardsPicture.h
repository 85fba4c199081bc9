#pragma once
// The picture side of the rewards' windows: the lobby brought up in a language at 16:9 or 4:3,
// the running scene drawn by the software canvas into a PNG of the build tree; the tests probe it
// with the shared picture probes.
#include <memory>
#include <string>

#include "RewardsFixture.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"

class RewardsPicture : public RewardsFixture {
  protected:
    struct Screen {
        const char* name;
        int frameWidth;  // the window's frame over 1080 pixels; the design height is 1440
        int canvasWidth;
    };
    static constexpr Screen kScreens[] = {{"169", 1920, 1280}, {"43", 1440, 960}};
    static constexpr const char* kLanguages[] = {"vn", "en"};

    // A fresh lobby in the language on a screen of that shape.
    void lobbyOn(const Screen& screen, const char* lang) {
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        view->setFrameSize(static_cast<float>(screen.frameWidth), 1080);
        view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
        closeDialogs();
        eng::Director::getInstance()->replaceScene(LobbyScene::scene());
        frames(2);
    }
    std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name, const Screen& screen) {
        return testsupport::renderPicture(screen.canvasWidth, 720,
                                          std::string(VANTO_TEST_OUTPUT) + "/" + name);
    }
};
