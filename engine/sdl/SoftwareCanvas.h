#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "sdl/SdlRenderer.h"

namespace eng {

class GLView;
class Scene;

// A headless picture of the engine: SDL's software renderer drawing into a surface of its own,
// with no window and no video driver. It renders a scene once, reads pixels back and writes
// PNG snapshots.
class SoftwareCanvas {
  public:
    // A canvas of width x height pixels; nullptr (with a log line) when SDL cannot make one.
    static std::unique_ptr<SoftwareCanvas> create(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // The backend: make it the director's renderer to draw frames of the main loop here.
    SdlRenderer& getRenderer() { return *_renderer; }
    SDL_Surface* getSurface() const { return _surface; }

    // Draws the scene as it stands, without advancing time: visit, play the queue, flush. The
    // director's view clips; without one the canvas's own view does.
    void renderScene(Scene* scene);
    // Draws the director's running scene; false when there is none.
    bool renderRunningScene();

    // The pixel at x, y from the top-left; transparent black outside the canvas.
    Color4B getPixel(int x, int y) const;
    // The pixel under a design-space point.
    Color4B getPixelAt(const Vec2& world) const;
    // Writes the canvas as a PNG; false with a log line on failure.
    bool savePng(const std::string& path) const;

  private:
    SoftwareCanvas() = default;

    int _width = 0;
    int _height = 0;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    GLView* _view = nullptr;
};

}  // namespace eng
