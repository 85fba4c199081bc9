#pragma once

#include <string>

#include "nodes/Sprite.h"

namespace eng {

// A sprite drawn at any size: with nine-slice scaling on, the corners keep their size and the
// cap insets (the middle rectangle, in the picture's space) stretch; off, the whole picture
// stretches. A size set by setPreferredSize() or setContentSize() survives a change of picture.
class Scale9Sprite : public Sprite {
  public:
    static Scale9Sprite* create();
    // nullptr when the file cannot be loaded.
    static Scale9Sprite* create(const std::string& filename);
    // nullptr for a null frame / a missing frame name (with the frame cache's log line).
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect::ZERO);

    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    void setContentSize(const Size& size) override;
    // The picture's own (untrimmed) size.
    const Size& getOriginalSize() const { return _originalSize; }

    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }
    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }
    bool isScale9Enabled() const { return _scale9Enabled; }

    using Sprite::setTextureRect;
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) override;

    // The whole picture covers the content size; with nine-slice scaling the record carries the
    // middle rectangle in texture pixels (the middle third each way when no insets are set).
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

  protected:
    Scale9Sprite() = default;
    const char* drawType() const override { return "Scale9Sprite"; }

    Size _originalSize;
    Rect _capInsets;
    bool _scale9Enabled = true;
    bool _hasPreferredSize = false;
};

}  // namespace eng
