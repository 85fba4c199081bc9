/*
 * Holds the frame size and fits the design area to it, and keeps a stack of clip rectangles. A
 * change of frame size or design resolution goes through updateScale(), so the two can be set in
 * either order. Until a design resolution is accepted the policy stays UNKNOWN, the scale stays 1
 * and the visible size is the frame size. Each pushScissor() needs a matching popScissor() to
 * bring the previous clip back.
 */
#include "scene/GLView.h"

#include <cmath>
#include <new>

#include "base/Log.h"

namespace eng {

namespace {
GLContextAttrs s_contextAttrs;
}

GLView::GLView(const std::string& viewName) : _viewName(viewName) {}

GLView* GLView::create(const std::string& viewName) {
    GLView* view = new (std::nothrow) GLView(viewName);
    if (view) view->autorelease();
    return view;
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    GLView* view = create(viewName);
    if (view) view->setFrameSize(rect.size.width, rect.size.height);
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    s_contextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return s_contextAttrs;
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f || policy == ResolutionPolicy::UNKNOWN) {
        log("GLView::setDesignResolutionSize: refused %gx%g", width, height);
        return;
    }
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    updateScale();
}

void GLView::updateScale() {
    if (_policy == ResolutionPolicy::UNKNOWN) return;
    // Starts again from the requested size, since the width may have been adjusted for an earlier
    // frame.
    _designSize = _requestedDesignSize;
    // Without a frame yet, the design area is shown one to one.
    if (_frameSize.width <= 0.0f || _frameSize.height <= 0.0f) {
        _scaleX = _scaleY = 1.0f;
        return;
    }
    if (_policy == ResolutionPolicy::EXACT_FIT) {
        _scaleX = _frameSize.width / _designSize.width;
        _scaleY = _frameSize.height / _designSize.height;
    } else {
        // FIXED_HEIGHT: a 960x640 design on a 1920x1080 frame scales by 1080 / 640 = 1.6875, and
        // the width becomes 1920 * 640 / 1080 = 1137.8, rounded up to 1138.
        _scaleX = _scaleY = _frameSize.height / _designSize.height;
        // The width the frame shows at that scale, rounded up so the screen edge is covered;
        // computed in double so an exact ratio does not round up by a unit.
        double width = static_cast<double>(_frameSize.width) * _designSize.height / _frameSize.height;
        _designSize.width = static_cast<float>(std::ceil(width - 1e-4));
    }
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::UNKNOWN) return _frameSize;
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    return Vec2::ZERO;
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    _scissorRect = Rect(x, y, w, h);
}

void GLView::pushScissor(const Rect& rect) {
    _scissorStack.push_back(ScissorState{_scissorEnabled, _scissorRect});
    // A disabled scissor may still hold an old rectangle, which must not narrow the new clip. A
    // nested clip can shrink the area but not widen it.
    _scissorRect = _scissorEnabled ? _scissorRect.intersection(rect) : rect;
    _scissorEnabled = true;
}

void GLView::popScissor() {
    if (_scissorStack.empty()) {
        log("GLView::popScissor: nothing to pop");
        return;
    }
    _scissorEnabled = _scissorStack.back().enabled;
    _scissorRect = _scissorStack.back().rect;
    _scissorStack.pop_back();
}

}  // namespace eng
