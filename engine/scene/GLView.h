#pragma once

#include <string>
#include <vector>

#include "base/Math.h"
#include "base/Ref.h"

namespace eng {

// How the design resolution is fitted to the frame.
enum class ResolutionPolicy {
    // Both axes stretched: the whole design area is visible, aspect may change.
    EXACT_FIT,
    // Scaled to the frame height; the visible width follows the frame's aspect.
    FIXED_HEIGHT,
    UNKNOWN,
};

// Colour, depth and stencil bits the application asks of the GL context.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The surface: frame size in pixels, the design resolution content is laid out in, and the
// scissor state clipping nodes use (in design units; no pixels are modelled headless).
class GLView : public Ref {
  public:
    static GLView* create(const std::string& viewName = "");
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return _viewName; }

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }

    // A zero or negative size, or UNKNOWN, is refused with a log line. Under FIXED_HEIGHT the
    // design width becomes the visible width (frame width / scale, rounded up).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The part of the design space that shows on the frame.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // --- scissor state
    bool isScissorEnabled() const { return _scissorEnabled; }
    Rect getScissorRect() const { return _scissorRect; }
    void setScissorInPoints(float x, float y, float w, float h);
    void enableScissor() { _scissorEnabled = true; }
    void disableScissor() { _scissorEnabled = false; }
    // Clips to rect within whatever clip is in force; popScissor() restores the previous state.
    void pushScissor(const Rect& rect);
    void popScissor();
    size_t getScissorDepth() const { return _scissorStack.size(); }

    // The host closes the window.
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }

  private:
    explicit GLView(const std::string& viewName);
    void updateScale();

    struct ScissorState {
        bool enabled;
        Rect rect;
    };

    std::string _viewName;
    Size _frameSize;
    Size _requestedDesignSize;
    Size _designSize;  // the requested one, its width adjusted under FIXED_HEIGHT
    ResolutionPolicy _policy = ResolutionPolicy::UNKNOWN;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    bool _scissorEnabled = false;
    Rect _scissorRect;
    std::vector<ScissorState> _scissorStack;
    bool _ended = false;
};

}  // namespace eng
