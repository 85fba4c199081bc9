#pragma once
// Picture checks of the top-up windows: the software canvas in both languages at 16:9 and 4:3,
// the PNGs kept in the build tree, probes where the windows put their elements, and the boxes of
// texts and inputs checked against each other so nothing overlaps or leaves its window.
#include <memory>
#include <string>
#include <vector>

#include "TopupFixture.h"
#include "UtilNode.h"
#include "nodes/Sprite.h"
#include "sdl/SoftwareCanvas.h"

namespace topup_picture {

struct Screen {
    const char* name;
    int frameWidth, frameHeight;  // the window's pixels; design height 1440
    int canvasWidth, canvasHeight;
};
const Screen kScreens[] = {{"169", 1920, 1080, 1280, 720}, {"43", 1440, 1080, 960, 720}};
const char* const kLanguages[] = {"vn", "en"};

inline void useScreen(const Screen& screen) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    view->setFrameSize(static_cast<float>(screen.frameWidth), static_cast<float>(screen.frameHeight));
    view->setDesignResolutionSize(static_cast<float>(screen.frameWidth) * 1440.0f / screen.frameHeight, 1440,
                                  eng::ResolutionPolicy::FIXED_HEIGHT);
}

inline int brightness(const eng::Color4B& c) { return (c.r + c.g + c.b) / 3; }

inline bool anyBright(const eng::SoftwareCanvas& canvas, const eng::Rect& rect, int level) {
    for (float x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 2)
        for (float y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 2)
            if (brightness(canvas.getPixelAt(eng::Vec2(x, y))) >= level) return true;
    return false;
}

inline std::unique_ptr<eng::SoftwareCanvas> render(const Screen& screen, const std::string& name) {
    auto canvas = eng::SoftwareCanvas::create(screen.canvasWidth, screen.canvasHeight);
    EXPECT_NE(canvas, nullptr);
    if (!canvas) return canvas;
    EXPECT_TRUE(canvas->renderRunningScene());
    canvas->savePng(std::string(VANTO_TEST_OUTPUT) + "/" + name);
    return canvas;
}

// A child's box in design (world) coordinates.
inline eng::Rect worldBox(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2::ZERO);
    const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

inline bool inside(const eng::Rect& inner, const eng::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
           inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
}

// No two of the named boxes overlap (touching edges allowed).
inline void expectApart(const std::vector<std::pair<std::string, eng::Rect>>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const eng::Rect& a = boxes[i].second;
            const eng::Rect& b = boxes[j].second;
            const bool overlap = a.getMinX() < b.getMaxX() - 1 && b.getMinX() < a.getMaxX() - 1 &&
                                 a.getMinY() < b.getMaxY() - 1 && b.getMinY() < a.getMaxY() - 1;
            EXPECT_FALSE(overlap) << boxes[i].first << " overlaps " << boxes[j].first;
        }
}

}  // namespace topup_picture
