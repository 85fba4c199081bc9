/*
 * Clips its own drawing and that of its children to a rectangle by means of the GL scissor. visit
 * queues a command that sets the scissor, then the children and itself, then a command that
 * restores the earlier state. The commands run later, so the saved parent state is filled in at
 * drawing time, which lets clippers nest.
 */
#include "ClippedRectangle.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/GLView.h"

ClippedRectangle* ClippedRectangle::create() {
    return eng::initAndAutorelease(new (std::nothrow) ClippedRectangle());
}

// The rectangle is in this node's own coordinates; getViewRect turns it into world coordinates.
void ClippedRectangle::setViewRect(const eng::Rect& rect) {
    _viewRect = rect;
    _clippingEnabled = true;
}

eng::Rect ClippedRectangle::getViewRect() const {
    eng::Vec2 origin = convertToWorldSpace(_viewRect.origin);
    float sx = 1.0f;
    float sy = 1.0f;
    for (const eng::Node* n = this; n; n = n->getParent()) {
        sx *= n->getScaleX();
        sy *= n->getScaleY();
    }
    // A mirrored clipper's rectangle runs the other way from its origin.
    if (sx < 0) origin.x += sx * _viewRect.size.width;
    if (sy < 0) origin.y += sy * _viewRect.size.height;
    return eng::Rect(origin.x, origin.y, _viewRect.size.width * std::fabs(sx),
                     _viewRect.size.height * std::fabs(sy));
}

void ClippedRectangle::visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform,
                             uint32_t parentFlags) {
    if (!_visible) return;
    const eng::AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    // The rectangle is worked out now, while the tree is being visited; the commands run later.
    const eng::Rect view = getViewRect();
    // The command captures this, so the node must live until the renderer has run the frame's
    // commands.
    renderer->addCustomCommand(_globalZOrder, [this, view] { onBeforeDraw(view); });
    size_t i = 0;
    // Children with a negative z order go behind the node's own drawing; stopping at the first
    // other child relies on _children being sorted.
    for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i)
        _children[i]->visit(renderer, world, parentFlags);
    draw(renderer, world, parentFlags);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, world, parentFlags);
    renderer->addCustomCommand(_globalZOrder, [this] { onAfterDraw(); });
}

void ClippedRectangle::onBeforeDraw(const eng::Rect& v) {
    if (!_clippingEnabled) return;
    eng::GLView* gl = eng::Director::getInstance()->getOpenGLView();
    if (!gl) return;
    _scissorWasOn = false;
    if (!gl->isScissorEnabled()) {
        gl->enableScissor();
        gl->setScissorInPoints(v.origin.x, v.origin.y, v.size.width, v.size.height);
        return;
    }
    _scissorWasOn = true;
    // Kept so that onAfterDraw can give the enclosing clipper its rectangle back.
    _parentScissorRect = gl->getScissorRect();
    const eng::Rect& p = _parentScissorRect;
    if (!v.intersectsRect(p)) return;  // nothing of ours lies inside: the parent's clip stays
    const float left = std::max(v.getMinX(), p.getMinX());
    const float bottom = std::max(v.getMinY(), p.getMinY());
    const float right = std::min(v.getMaxX(), p.getMaxX());
    const float top = std::min(v.getMaxY(), p.getMaxY());
    // The overlap of both: 0 to 100 inside a parent of 50 to 200 leaves 50 to 100, a width of 50.
    gl->setScissorInPoints(left, bottom, right - left, top - bottom);
}

void ClippedRectangle::onAfterDraw() {
    if (!_clippingEnabled) return;
    eng::GLView* gl = eng::Director::getInstance()->getOpenGLView();
    if (!gl) return;
    // Switching the scissor off inside another clipper would leave the rest of that clipper's
    // children unclipped.
    if (_scissorWasOn) {
        const eng::Rect& p = _parentScissorRect;
        gl->setScissorInPoints(p.origin.x, p.origin.y, p.size.width, p.size.height);
    } else {
        gl->disableScissor();
    }
}
