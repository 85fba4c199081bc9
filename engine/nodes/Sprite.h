#pragma once

#include <string>

#include "render/RenderCommand.h"
#include "scene/Node.h"

namespace eng {

class SpriteFrame;
class Texture2D;

// A picture: a rectangle of a texture, usually one frame of an atlas. Its content size is the
// frame's untrimmed size (or the texture rectangle's size); the anchor is its middle.
class Sprite : public Node {
  public:
    // An empty sprite (no picture, zero size).
    static Sprite* create();
    // The picture file through the texture cache; nullptr when it cannot be loaded, so callers
    // can try another name.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // nullptr for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // nullptr (with the frame cache's log line) when no frame has that name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithFile(const std::string& filename);

    // Shows the frame: texture, texture rectangle and content size follow it. Null is ignored.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // A name the frame cache lacks leaves the picture as it was (the cache logs it).
    void setSpriteFrame(const std::string& frameName);
    // The frame shown, or nullptr for a sprite made from a texture or a file.
    SpriteFrame* getSpriteFrame() const { return _frame; }
    // The name the frame cache knows the frame by, or empty.
    std::string getSpriteFrameName() const;

    // The whole texture becomes the picture; the frame is forgotten.
    virtual void setTexture(Texture2D* texture);
    // The texture of the frame (loaded on first use) or the one set.
    Texture2D* getTexture() const;
    // The file or cache key of the texture, without loading it.
    std::string getTextureName() const;

    // The part of the texture shown. The content size becomes the untrimmed size (rect's size
    // when not given).
    void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    // Puts what the picture shows into a draw record: texture rectangle in pixels, rotation,
    // flips and the node-space quad it covers.
    void fillPicture(DrawRecord* record) const;

  protected:
    Sprite();
    // The node type named in draw records.
    virtual const char* drawType() const { return "Sprite"; }

    SpriteFrame* _frame = nullptr;
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace eng
