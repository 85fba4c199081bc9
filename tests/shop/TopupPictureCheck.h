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
#include "support/PictureProbe.h"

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

using testsupport::anyBright;
using testsupport::inside;
using testsupport::worldBox;

inline std::unique_ptr<eng::SoftwareCanvas> render(const Screen& screen, const std::string& name) {
    return testsupport::renderPicture(screen.canvasWidth, screen.canvasHeight,
                                      std::string(VANTO_TEST_OUTPUT) + "/" + name);
}

// No two of the named boxes overlap (touching edges allowed).
inline void expectApart(const std::vector<std::pair<std::string, eng::Rect>>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(testsupport::overlap(boxes[i].second, boxes[j].second, 1))
                << boxes[i].first << " overlaps " << boxes[j].first;
        }
}

}  // namespace topup_picture
