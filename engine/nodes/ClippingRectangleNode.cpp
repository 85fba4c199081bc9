#include "nodes/ClippingRectangleNode.h"

#include <new>

#include "render/Renderer.h"

namespace eng {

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
    if (!_visible) return;
    if (!_clippingEnabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    renderer->addPushScissor(_globalZOrder, world.applyToRect(_clippingRegion));
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->addPopScissor(_globalZOrder);
}

}  // namespace eng
