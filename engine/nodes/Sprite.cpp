/*
 * Holds a picture either as a sprite frame or as a plain texture and turns it into a draw record.
 * The setters here clear one when they take the other, so the texture getters can simply try the
 * texture first and then the frame. Each way of setting a picture ends in the virtual
 * three-argument setTextureRect(), where a subclass can change how the content size follows.
 * draw() then has fillPicture() work out the pixels and the quad.
 */
#include "nodes/Sprite.h"

#include <new>

#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "render/Renderer.h"
#include "resources/ResourceScale.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"

namespace eng {

Sprite::Sprite() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Sprite::~Sprite() {
    setRetained(_frame, static_cast<SpriteFrame*>(nullptr));
    setRetained(_texture, static_cast<Texture2D*>(nullptr));
}

Sprite* Sprite::create() {
    return initAndAutorelease(new (std::nothrow) Sprite());
}

Sprite* Sprite::create(const std::string& filename) {
    return createWith(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    return createWith(new (std::nothrow) Sprite(),
                      [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return createWith(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setRetained(_frame, static_cast<SpriteFrame*>(nullptr));
    setRetained(_texture, texture);
    // Passing the rectangle's own size as the untrimmed size means no trimmed margin. The call is
    // virtual, so a subclass applies its own size rule.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Node::init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    // An empty name fails here without asking the cache.
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height), false);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    setRetained(_frame, frame);
    // A texture left over from before would win over the new frame in getTexture() and
    // getTextureName().
    setRetained(_texture, static_cast<Texture2D*>(nullptr));
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

void Sprite::setTexture(Texture2D* texture) {
    // Without this the old frame's name and offset would still go into the draw record. A null
    // texture leaves an empty sprite of zero size, which draw() skips.
    setRetained(_frame, static_cast<SpriteFrame*>(nullptr));
    setRetained(_texture, texture);
    Size size = texture ? texture->getContentSize() : Size::ZERO;
    setTextureRect(Rect(0.0f, 0.0f, size.width, size.height), false, size);
}

Texture2D* Sprite::getTexture() const {
    if (_texture) return _texture;
    return _frame ? _frame->getTexture() : nullptr;
}

std::string Sprite::getTextureName() const {
    if (_texture) return _texture->getPath();
    return _frame ? _frame->getTextureFileName() : std::string();
}

std::string Sprite::getSpriteFrameName() const {
    return _frame ? _frame->getFrameName() : std::string();
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    // Overwrites a size the caller set earlier, so a custom size on a plain sprite has to be set
    // after the picture.
    setContentSize(untrimmedSize);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!_frame && !_texture) return;  // nothing to show
    DrawRecord record = makeDrawRecord(DrawKind::Sprite, drawType(), transform);
    record.frameName = getSpriteFrameName();
    record.textureName = getTextureName();
    fillPicture(&record);
    renderer->addDraw(record);
}

void Sprite::fillPicture(DrawRecord* record) const {
    const float scale = ResourceScale::contentScaleFactor();
    // Only the texture rectangle is scaled to pixels: at a factor of 2, a 32x32 rectangle becomes
    // 64x64, while the quad below stays in node units.
    record->textureRect = Rect(_rect.origin * scale, _rect.size * scale);
    record->textureRotated = _rectRotated;
    record->flippedX = _flippedX;
    record->flippedY = _flippedY;
    // A trimmed frame sits inside its untrimmed size, moved by its offset from the middle.
    Vec2 offset = _frame ? _frame->getOffset() : Vec2::ZERO;
    // Content 100x100, rectangle 80x60 and offset (5, -10) give the quad (15, 10, 80, 60). The
    // quad takes its size from the rectangle, so a changed content size moves the picture to the
    // new middle but does not stretch it.
    record->quad = Rect((_contentSize.width - _rect.size.width) * 0.5f + offset.x,
                        (_contentSize.height - _rect.size.height) * 0.5f + offset.y, _rect.size.width,
                        _rect.size.height);
}

}  // namespace eng
