/*
 * Builds a chain of surface, SDL renderer and SdlRenderer, draws scenes through it, and reads the
 * results straight from the surface's memory. Pixel reads and PNG output therefore see whatever
 * the last render left there. The canvas owns every link, and the destructor takes them apart in
 * the reverse order of their dependence.
 */
#include "sdl/SoftwareCanvas.h"

#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "sdl/PngWrite.h"

namespace eng {

std::unique_ptr<SoftwareCanvas> SoftwareCanvas::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log("SoftwareCanvas: refusing a %d x %d canvas", width, height);
        return nullptr;
    }
    // Held by the unique_ptr from the start, so each early return below runs the destructor, which
    // copes with members that are still null.
    std::unique_ptr<SoftwareCanvas> canvas(new SoftwareCanvas());
    canvas->_width = width;
    canvas->_height = height;
    // ARGB8888: the format SDL's software blitters have a fast path for, tinted and faded blends included.
    canvas->_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas->_surface) {
        log("SoftwareCanvas: cannot make a %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    canvas->_sdl = SDL_CreateSoftwareRenderer(canvas->_surface);
    if (!canvas->_sdl) {
        log("SoftwareCanvas: cannot make a software renderer: %s", SDL_GetError());
        return nullptr;
    }
    canvas->_renderer = std::make_unique<SdlRenderer>(canvas->_sdl);
    canvas->_renderer->setOutputSurface(canvas->_surface);
    canvas->_view = GLView::create("canvas");
    canvas->_view->retain();
    canvas->_view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return canvas;
}

SoftwareCanvas::~SoftwareCanvas() {
    Director* director = Director::getInstance();
    // The director must not keep a pointer to a renderer about to be destroyed; another renderer
    // set there is left alone.
    if (_renderer && director->getRenderer() == _renderer.get()) director->setRenderer(nullptr);
    _renderer.reset();  // its textures belong to the SDL renderer
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_surface) SDL_FreeSurface(_surface);
    if (_view) _view->release();
}

void SoftwareCanvas::renderScene(Scene* scene) {
    GLView* view = Director::getInstance()->getOpenGLView();
    // Chosen anew on each call, since the director's view may change between renders.
    _renderer->setView(view ? view : _view);
    if (scene) scene->visit(_renderer.get(), AffineTransform::IDENTITY, 0);
    _renderer->render();
}

bool SoftwareCanvas::renderRunningScene() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    renderScene(scene);
    return true;
}

Color4B SoftwareCanvas::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    // Rows are stepped by pitch, which may exceed width * 4. With a pitch of 400, pixel (3, 2)
    // starts at byte 2 * 400 + 3 * 4 = 812.
    const uint8_t* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * 4, sizeof pixel);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(pixel, _surface->format, &r, &g, &b, &a);
    return Color4B(r, g, b, a);
}

Color4B SoftwareCanvas::getPixelAt(const Vec2& world) const {
    Vec2 p = _renderer->toPixel(world);
    // Floor, not a plain cast: -0.5 becomes -1 and counts as outside, where a cast would give
    // column or row 0.
    return getPixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

bool SoftwareCanvas::savePng(const std::string& path) const {
    std::string error;
    if (!writePngFile(_surface, path, error)) {
        log("SoftwareCanvas: cannot write %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
