#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ResetAll.h"
#include "TempDir.h"
#include "nodes/BMFontConfiguration.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "sdl/SoftwareCanvas.h"

namespace eng::testing {

// One design unit per pixel on a 200 x 150 software canvas, a running scene to add nodes to,
// and a temporary directory (on the search paths) for the pictures a test makes.
class PixelFixture : public ::testing::Test {
  protected:
    static constexpr int kW = 200;
    static constexpr int kH = 150;

    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        GLView* view = GLView::create("pixels");
        view->setFrameSize(kW, kH);
        view->setDesignResolutionSize(kW, kH, ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        FileUtils::getInstance()->addSearchPath(dir.path, true);
        canvas = SoftwareCanvas::create(kW, kH);
        ASSERT_NE(canvas, nullptr);
        scene = Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0.025f);
    }
    void TearDown() override {
        canvas.reset();
        testsupport::resetAll();
    }

    // Writes a w x h PNG into the temporary directory, each pixel coloured by paint(x, y) with
    // y from the top; returns its full path.
    std::string writePng(const std::string& name, int w, int h,
                         const std::function<Color4B(int, int)>& paint) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color4B c = paint(x, y);
                uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        std::string path = dir.path + name;
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return path;
    }
    std::string writeSolidPng(const std::string& name, int w, int h, const Color4B& c) {
        return writePng(name, w, h, [&](int, int) { return c; });
    }
    void writeFile(const std::string& name, const std::string& text) {
        FileUtils::getInstance()->writeStringToFile(text, dir.path + name);
    }

    void render() { canvas->renderScene(scene); }
    // The pixel under a design point (one unit per pixel here).
    Color4B at(float x, float y) const { return canvas->getPixelAt(Vec2(x, y)); }
    static bool near(const Color4B& a, const Color4B& b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    // Writes the canvas next to the test's files when VANTO_SNAPSHOT_DIR is set, to look at.
    void snapshot(const std::string& name) {
        if (const char* out = std::getenv("VANTO_SNAPSHOT_DIR"))
            canvas->savePng(std::string(out) + "/" + name + ".png");
    }

    TempDir dir;
    Director* director = nullptr;
    std::unique_ptr<SoftwareCanvas> canvas;
    Scene* scene = nullptr;
};

inline const Color4B kRed(255, 0, 0, 255);
inline const Color4B kBlue(0, 0, 255, 255);
inline const Color4B kWhite(255, 255, 255, 255);
inline const Color4B kBlack(0, 0, 0, 255);

}  // namespace eng::testing
