/*
 * Brackets a plain Node visit between a scissor push and its matching pop on the renderer, or runs
 * the visit alone when clipping is off.
 */
#include "nodes/ClippingRectangleNode.h"

#include <new>

#include "render/Renderer.h"

namespace eng {

void visitClipped(const Node* node, Renderer* renderer, const AffineTransform& parentTransform,
                  const Rect& localRect, const std::function<void()>& visitBody) {
    // The node's own transform applies first and the parent's second, taking localRect out of node
    // space.
    AffineTransform world = node->getNodeToParentTransform().concat(parentTransform);
    renderer->addPushScissor(node->getGlobalZOrder(), world.applyToRect(localRect));
    visitBody();
    renderer->addPopScissor(node->getGlobalZOrder());
}

ClippingRectangleNode* ClippingRectangleNode::create() {
    return initAndAutorelease(new (std::nothrow) ClippingRectangleNode());
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    ClippingRectangleNode* node = create();
    if (node) node->setClippingRegion(clippingRegion);
    return node;
}

void ClippingRectangleNode::visit(Renderer* renderer, const AffineTransform& parentTransform,
                                  uint32_t parentFlags) {
    // Leaves before the push, so no unmatched scissor is queued.
    if (!_visible) return;
    if (!_clippingEnabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The lambda names Node::visit because a plain visit() would re-enter this override without
    // end.
    visitClipped(this, renderer, parentTransform, _clippingRegion,
                 [&] { Node::visit(renderer, parentTransform, parentFlags); });
}

}  // namespace eng
