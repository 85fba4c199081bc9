#pragma once

#include <functional>

#include "scene/Node.h"

namespace eng {

// Queues a scissor push of `localRect` (in the node's space), runs `visitBody`, then queues the
// matching pop: what a clipping node's visit does around its children.
void visitClipped(const Node* node, Renderer* renderer, const AffineTransform& parentTransform,
                  const Rect& localRect, const std::function<void()>& visitBody);

// Clips the drawing of its children to a rectangle in its own space: visit() queues a scissor
// push before them and a pop after, so nested clippers clip to the intersection.
class ClippingRectangleNode : public Node {
  public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    void setClippingRegion(const Rect& region) { _clippingRegion = region; }
    const Rect& getClippingRegion() const { return _clippingRegion; }
    // On by default; off draws the children unclipped.
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

  protected:
    ClippingRectangleNode() = default;

    Rect _clippingRegion;
    bool _clippingEnabled = true;
};

}  // namespace eng
