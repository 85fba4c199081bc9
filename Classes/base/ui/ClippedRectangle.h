#pragma once
// A node that clips the drawing of its children to a rectangle with the view's scissor test,
// within whatever clipping is already in force (a clipper inside another shows only where both
// rectangles meet).
#include "scene/Node.h"

class ClippedRectangle : public eng::Node {
  public:
    static ClippedRectangle* create();

    // The rectangle in the node's own space; turns clipping on.
    void setViewRect(const eng::Rect& rect);
    // The rectangle in screen terms: its origin in world space, its size scaled by this node's
    // and every ancestor's scale.
    eng::Rect getViewRect() const;
    const eng::Rect& getLocalViewRect() const { return _viewRect; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    // Offered for symmetry with the pausable layers; the clipper has nothing to pause.
    void pauseRender() {}
    void resumeRenderer() {}

    void visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform,
               uint32_t parentFlags) override;

  protected:
    ClippedRectangle() = default;

    // Run by the renderer around the children's drawing.
    void onBeforeDraw(const eng::Rect& view);
    void onAfterDraw();

    bool _scissorWasOn = false;
    eng::Rect _parentScissorRect;
    eng::Rect _viewRect;
    bool _clippingEnabled = false;
};
