#pragma once
// The picture side of the rewards' windows: the lobby brought up in a language at 16:9 or 4:3,
// the running scene drawn by the software canvas into a PNG of the build tree, and brightness
// probes in design units.
#include <memory>
#include <string>

#include "RewardsFixture.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"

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
        auto canvas = eng::SoftwareCanvas::create(screen.canvasWidth, 720);
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return canvas;
        EXPECT_TRUE(canvas->renderRunningScene());
        canvas->savePng(std::string(VANTO_TEST_OUTPUT) + "/" + name);
        return canvas;
    }

    static int brightness(const eng::Color4B& c) { return (c.r + c.g + c.b) / 3; }
    // Some pixel of the rectangle (design units) at least this bright.
    static bool anyBright(const eng::SoftwareCanvas& canvas, const eng::Rect& rect, int level) {
        for (float x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 2)
            for (float y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 2)
                if (brightness(canvas.getPixelAt(eng::Vec2(x, y))) >= level) return true;
        return false;
    }
    // A node's box on the screen, in design units.
    static eng::Rect worldBox(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2::ZERO);
        const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    static bool overlap(const eng::Rect& a, const eng::Rect& b) {
        return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
               b.getMinY() < a.getMaxY();
    }
};
