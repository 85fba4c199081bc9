/*
 * Makes a node that retains one texture, loaded through the texture cache or passed in, and stores
 * a capacity. A null texture is logged but still gives a node.
 */
#include "nodes/SpriteBatchNode.h"

#include <new>

#include "base/Log.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"

namespace eng {

SpriteBatchNode::~SpriteBatchNode() {
    setRetained(_texture, static_cast<Texture2D*>(nullptr));
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& textureFile, int capacity) {
    return createWithTexture(TextureCache::getInstance()->addImage(textureFile), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    if (!texture) log("SpriteBatchNode: no texture; the batch draws its sprites without one");
    SpriteBatchNode* batch = initAndAutorelease(new (std::nothrow) SpriteBatchNode());
    if (batch) {
        setRetained(batch->_texture, texture);
        // Zero or a negative capacity falls back to the default, so the stored value comes from
        // the caller only when positive.
        batch->_capacity = capacity > 0 ? capacity : DEFAULT_CAPACITY;
    }
    return batch;
}

}  // namespace eng
