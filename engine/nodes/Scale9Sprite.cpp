#include "nodes/Scale9Sprite.h"

#include <new>

#include "nodes/CreateWith.h"

#include "resources/SpriteFrameCache.h"

namespace eng {

Scale9Sprite* Scale9Sprite::create() { return initAndAutorelease(new (std::nothrow) Scale9Sprite()); }

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    return createWith(new (std::nothrow) Scale9Sprite(), [&](Scale9Sprite* s) { return s->initWithFile(filename); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    return createWith(new (std::nothrow) Scale9Sprite(), [&](Scale9Sprite* s) {
        s->_capInsets = capInsets;
        return s->initWithSpriteFrame(frame);
    });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName), capInsets);
}

void Scale9Sprite::setContentSize(const Size& size) {
    _hasPreferredSize = true;
    Sprite::setContentSize(size);
}

void Scale9Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _originalSize = untrimmedSize;
    _rect = rect;
    _rectRotated = rotated;
    if (!_hasPreferredSize) Sprite::setContentSize(untrimmedSize);
}

}  // namespace eng
