#include "nodes/Scale9Sprite.h"

#include <new>

#include "resources/SpriteFrameCache.h"

namespace eng {

Scale9Sprite* Scale9Sprite::create() { return initAndAutorelease(new (std::nothrow) Scale9Sprite()); }

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    Scale9Sprite* sprite = new (std::nothrow) Scale9Sprite();
    if (sprite && sprite->initWithFile(filename)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    Scale9Sprite* sprite = new (std::nothrow) Scale9Sprite();
    if (sprite && sprite->initWithSpriteFrame(frame)) {
        sprite->_capInsets = capInsets;
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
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
