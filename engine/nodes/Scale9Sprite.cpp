/*
 * Stretches a picture over the node's whole content size and, with nine-slice on, tells the
 * renderer which middle rectangle may stretch. Loading runs through the Sprite init methods, which
 * end in the setTextureRect() override here; that keeps the untrimmed size, which draw() later
 * needs to move the cap insets onto the trimmed picture.
 */
#include "nodes/Scale9Sprite.h"

#include <algorithm>
#include <new>

#include "nodes/CreateWith.h"
#include "render/Renderer.h"
#include "resources/ResourceScale.h"
#include "resources/SpriteFrameCache.h"

namespace eng {

Scale9Sprite* Scale9Sprite::create() {
    return initAndAutorelease(new (std::nothrow) Scale9Sprite());
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    return createWith(new (std::nothrow) Scale9Sprite(),
                      [&](Scale9Sprite* s) { return s->initWithFile(filename); });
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
    // From here on a new picture no longer changes the size; nothing clears the flag again.
    _hasPreferredSize = true;
    Sprite::setContentSize(size);
}

void Scale9Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _originalSize = untrimmedSize;
    _rect = rect;
    _rectRotated = rotated;
    // The base version is called by name because the override above would set the flag and freeze
    // the size at the first picture.
    if (!_hasPreferredSize) Sprite::setContentSize(untrimmedSize);
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!_frame && !_texture) return;
    DrawRecord record = makeDrawRecord(DrawKind::Sprite, drawType(), transform);
    record.frameName = getSpriteFrameName();
    record.textureName = getTextureName();
    fillPicture(&record);
    // Replaces the centred, trimmed quad that fillPicture() has just written, so this must come
    // after it.
    record.quad = Rect(Vec2::ZERO, _contentSize);
    record.scale9 = _scale9Enabled;
    if (_scale9Enabled) {
        const float scale = ResourceScale::contentScaleFactor();
        Rect insets = _capInsets;
        // One side at zero or below is enough to drop the insets: a 90x60 rectangle then gives
        // (30, 20, 30, 20).
        if (insets.size.width <= 0.0f || insets.size.height <= 0.0f) {
            insets = Rect(_rect.size.width / 3.0f, _rect.size.height / 3.0f, _rect.size.width / 3.0f,
                          _rect.size.height / 3.0f);
        } else if (_frame) {
            // Insets are measured on the untrimmed picture; the atlas holds only its trimmed
            // part, which sits inside it moved by the frame's offset from the middle (y up).
            const Vec2 offset = _frame->getOffset();
            // Untrimmed 100x100, trimmed 80x60 and offset (5, -10) give left 15 and top 30; insets
            // (20, 20, 60, 60) become (5, 0, 60, 50).
            const float left = (_originalSize.width - _rect.size.width) * 0.5f + offset.x;
            const float top = (_originalSize.height - _rect.size.height) * 0.5f - offset.y;
            // Clamping both edges, not origin and size, keeps the result inside the trimmed part
            // and its size from going negative.
            auto within = [](float v, float extent) { return std::min(std::max(v, 0.0f), extent); };
            float x0 = within(insets.getMinX() - left, _rect.size.width);
            float x1 = within(insets.getMaxX() - left, _rect.size.width);
            float y0 = within(insets.getMinY() - top, _rect.size.height);
            float y1 = within(insets.getMaxY() - top, _rect.size.height);
            insets = Rect(x0, y0, x1 - x0, y1 - y0);
        }
        record.capInsets = Rect(insets.origin * scale, insets.size * scale);
    }
    renderer->addDraw(record);
}

}  // namespace eng
