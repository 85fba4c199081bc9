#pragma once
// Pixel probes of the picture tests: the running scene drawn by the software canvas, then looked
// at in design units (the canvas maps them to its pixels). Header-only: every picture test links
// the software canvas, the test-support library does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "ScreenCheck.h"
#include "base/Color.h"
#include "base/Math.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Node.h"
#include "sdl/SoftwareCanvas.h"

namespace testsupport {

inline int brightness(const eng::Color4B& c) {
    return (c.r + c.g + c.b) / 3;
}

// Whether any pixel of the rectangle, walked every other design unit, is at least this bright
// (glyphs and buttons are light on the dark panels).
inline bool anyBright(const eng::SoftwareCanvas& canvas, const eng::Rect& rect, int level = 200) {
    for (float x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 2)
        for (float y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 2)
            if (brightness(canvas.getPixelAt(eng::Vec2(x, y))) >= level) return true;
    return false;
}

// Whether any pixel of the rectangle, walked the same way, is at most this bright.
inline bool anyDark(const eng::SoftwareCanvas& canvas, const eng::Rect& rect, int level = 80) {
    for (float x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 2)
        for (float y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 2)
            if (brightness(canvas.getPixelAt(eng::Vec2(x, y))) <= level) return true;
    return false;
}

// A node's own box in design (world) space, whichever way its transform turns it.
inline eng::Rect worldBox(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2::ZERO);
    const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The inner box lies in the outer one shrunk by the margin on every side, to half a unit.
inline bool inside(const eng::Rect& inner, const eng::Rect& outer, float margin = 0.0f) {
    return inner.getMinX() >= outer.getMinX() + margin - 0.5f &&
           inner.getMaxX() <= outer.getMaxX() - margin + 0.5f &&
           inner.getMinY() >= outer.getMinY() + margin - 0.5f &&
           inner.getMaxY() <= outer.getMaxY() - margin + 0.5f;
}

// The two boxes share more than the slack on both axes (with no slack, touching edges do not count).
inline bool overlap(const eng::Rect& a, const eng::Rect& b, float slack = 0.0f) {
    return a.getMinX() < b.getMaxX() - slack && b.getMinX() < a.getMaxX() - slack &&
           a.getMinY() < b.getMaxY() - slack && b.getMinY() < a.getMaxY() - slack;
}

// The running scene drawn on a canvas of these pixels and kept as a PNG at the path; null (and a
// failure) when no canvas could be made. The screen check runs on it too (a failure naming the
// picture lists its problems); `check` names the widgets it may pass over.
inline std::unique_ptr<eng::SoftwareCanvas> renderPicture(int width, int height, const std::string& path,
                                                          const ScreenCheckOptions& check = {}) {
    auto canvas = eng::SoftwareCanvas::create(width, height);
    EXPECT_NE(canvas, nullptr);
    if (!canvas) return canvas;
    EXPECT_TRUE(canvas->renderRunningScene());
    canvas->savePng(path);
    expectScreenClean(path, check);
    return canvas;
}

// The two screen shapes every picture is drawn on: 16:9 (2560 x 1440 design units) and 4:3
// (1920 x 1440), each a window of the given pixels drawn onto a canvas of the given size.
struct PictureScreen {
    const char* name;
    int frameW, frameH;  // pixels of the window
    float designW;       // visible design width (the height is 1440)
    int canvasW, canvasH;
};
inline const PictureScreen kPictureScreens[] = {{"169", 1920, 1080, 2560, 1280, 720},
                                                {"43", 1440, 1080, 1920, 960, 720}};

// The director's view takes the screen's shape (the design height fixed at 1440).
inline void useScreen(const PictureScreen& screen) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    view->setFrameSize(screen.frameW, screen.frameH);
    view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
}

// A picture test run on every screen and in both languages: the parameter is the index of a
// screen in kPictureScreens and a language.
using ScreenAndLanguage = std::tuple<int, const char*>;
inline const char* const kPictureLanguages[] = {"vn", "en"};
class ScreensAndLanguages : public ::testing::WithParamInterface<ScreenAndLanguage> {
  public:
    static const PictureScreen& screen() { return kPictureScreens[std::get<0>(GetParam())]; }
    static const char* lang() { return std::get<1>(GetParam()); }
};
inline auto everyScreenAndLanguage() {
    return ::testing::Combine(::testing::Values(0, 1), ::testing::ValuesIn(kPictureLanguages));
}
// "169_vn" and so on.
inline std::string screenAndLanguageName(const ::testing::TestParamInfo<ScreenAndLanguage>& info) {
    return std::string(kPictureScreens[std::get<0>(info.param)].name) + "_" + std::get<1>(info.param);
}

}  // namespace testsupport
