#pragma once

#include <string>

#include "base/Math.h"
#include "base/Ref.h"

namespace eng {

class Texture2D;

// One picture inside a texture: its rectangle, whether the packer rotated it, its trim offset and
// its untrimmed size. Rects and sizes are in points (pixels divided by the content scale factor);
// the *InPixels getters give the atlas's own numbers.
class SpriteFrame : public Ref {
  public:
    // The texture is looked up in the texture cache when it is first asked for, so a frame list
    // whose texture file is absent still gives frames with their sizes.
    static SpriteFrame* create(const std::string& textureFileName, const Rect& rectInPixels);
    static SpriteFrame* create(const std::string& textureFileName, const Rect& rectInPixels, bool rotated,
                               const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                          const Vec2& offsetInPixels, const Size& originalSizeInPixels);

    ~SpriteFrame() override;
    SpriteFrame* clone() const;  // autoreleased

    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect);
    const Rect& getRectInPixels() const { return _rectInPixels; }
    void setRectInPixels(const Rect& rectInPixels);
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    const Size& getOriginalSize() const { return _originalSize; }
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }

    // Loads the texture file on first use; nullptr (logged once) when it is missing.
    Texture2D* getTexture();
    void setTexture(Texture2D* texture);
    const std::string& getTextureFileName() const { return _textureFileName; }

    // The name the frame cache knows it by (empty for a frame made directly).
    const std::string& getFrameName() const { return _frameName; }
    void setFrameName(const std::string& name) { _frameName = name; }

  private:
    SpriteFrame() = default;
    void initFrame(const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                   const Size& originalSizeInPixels);

    Texture2D* _texture = nullptr;
    bool _textureLookedUp = false;
    std::string _textureFileName;
    std::string _frameName;
    Rect _rect;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offset;
    Vec2 _offsetInPixels;
    Size _originalSize;
    Size _originalSizeInPixels;
};

}  // namespace eng
