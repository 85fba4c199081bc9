/*
 * Keeps a layer and everything below it off the screen while a flag is set: visit returns before
 * the base class can walk the children, and draw checks the flag too, for a call that does not
 * come through visit.
 */
#include "PausableNode.h"

#include <new>

#include "nodes/CreateWith.h"

PausableNode* PausableNode::create() {
    return eng::createWith(new (std::nothrow) PausableNode(),
                           [](PausableNode* node) { return node->init(); });
}

void PausableNode::visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform,
                         uint32_t parentFlags) {
    if (_renderPaused) return;
    eng::Layer::visit(renderer, parentTransform, parentFlags);
}

void PausableNode::draw(eng::Renderer* renderer, const eng::AffineTransform& transform, uint32_t flags) {
    if (_renderPaused) return;
    eng::Layer::draw(renderer, transform, flags);
}
