/*
 * Builds frames that hold their measures both in pixels and in points, and finds their texture
 * late. The creating functions meet in initFrame, which divides the atlas's numbers by the content
 * scale; a frame made from a file name leaves the texture to getTexture, while one made from a
 * texture holds it at once. The points are stored, so a later change of scale does not reach
 * measures already set.
 */
#include "resources/SpriteFrame.h"

#include <new>

#include "base/Log.h"
#include "resources/ResourceScale.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"

namespace eng {

SpriteFrame* SpriteFrame::create(const std::string& textureFileName, const Rect& rectInPixels) {
    // Without packing details the frame is unrotated and untrimmed, so its original size is the
    // rectangle's own.
    return create(textureFileName, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

SpriteFrame* SpriteFrame::create(const std::string& textureFileName, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    SpriteFrame* frame = new (std::nothrow) SpriteFrame();
    if (!frame) return nullptr;
    frame->_textureFileName = textureFileName;
    frame->initFrame(rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    // The caller gets an autoreleased frame and must retain it to keep it.
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    return createWithTexture(texture, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                            const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    SpriteFrame* frame = new (std::nothrow) SpriteFrame();
    if (!frame) return nullptr;
    frame->setTexture(texture);
    frame->initFrame(rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    // Gives back the reference taken in setTexture.
    if (_texture) _texture->release();
}

void SpriteFrame::initFrame(const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                            const Size& originalSizeInPixels) {
    // With a scale of 2, an offset of (10, 4) pixels becomes (5, 2) points.
    const float scale = ResourceScale::contentScaleFactor();
    setRectInPixels(rectInPixels);
    _rotated = rotated;
    _offsetInPixels = offsetInPixels;
    _offset = offsetInPixels / scale;
    _originalSizeInPixels = originalSizeInPixels;
    _originalSize = originalSizeInPixels / scale;
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = new (std::nothrow) SpriteFrame();
    if (!copy) return nullptr;
    copy->_textureFileName = _textureFileName;
    // Copied with the rest, so the clone of a frame whose texture was missing does not search and
    // log again. The texture itself is shared, not duplicated.
    copy->_textureLookedUp = _textureLookedUp;
    copy->setTexture(_texture);
    copy->_frameName = _frameName;
    copy->_rect = _rect;
    copy->_rectInPixels = _rectInPixels;
    copy->_rotated = _rotated;
    copy->_offset = _offset;
    copy->_offsetInPixels = _offsetInPixels;
    copy->_originalSize = _originalSize;
    copy->_originalSizeInPixels = _originalSizeInPixels;
    copy->autorelease();
    return copy;
}

void SpriteFrame::setRect(const Rect& rect) {
    _rect = rect;
    const float scale = ResourceScale::contentScaleFactor();
    // The inverse of setRectInPixels: with a scale of 2, a width of 50 points is stored as 100
    // pixels.
    _rectInPixels = Rect(rect.origin * scale, rect.size * scale);
}

void SpriteFrame::setRectInPixels(const Rect& rectInPixels) {
    _rectInPixels = rectInPixels;
    const float scale = ResourceScale::contentScaleFactor();
    _rect = Rect(rectInPixels.origin / scale, rectInPixels.size / scale);
}

Texture2D* SpriteFrame::getTexture() {
    if (!_texture && !_textureLookedUp && !_textureFileName.empty()) {
        // Set before the lookup and never cleared here, so a missing file is tried and logged
        // once; a frame like that gets a texture only through setTexture.
        _textureLookedUp = true;
        Texture2D* texture = TextureCache::getInstance()->addImage(_textureFileName);
        if (texture) {
            setTexture(texture);
        } else {
            log("SpriteFrame %s: no texture %s", _frameName.c_str(), _textureFileName.c_str());
        }
    }
    return _texture;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    setRetained(_texture, texture);
    // The name follows the texture; passing null keeps the old name.
    if (texture) _textureFileName = texture->getPath();
}

}  // namespace eng
