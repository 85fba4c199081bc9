#pragma once

#include <string>

#include "scene/Node.h"

namespace eng {

class Texture2D;

// A holder for many sprites of one texture (meteors, coins). Headless it draws nothing itself;
// its children draw as usual. The capacity is only a hint. A missing texture is logged and gives
// a batch without one, so the sprites added to it still show.
class SpriteBatchNode : public Node {
  public:
    static const int DEFAULT_CAPACITY = 29;

    static SpriteBatchNode* create(const std::string& textureFile, int capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);

    ~SpriteBatchNode() override;

    Texture2D* getTexture() const { return _texture; }
    int getCapacity() const { return _capacity; }

  protected:
    SpriteBatchNode() = default;

    Texture2D* _texture = nullptr;
    int _capacity = DEFAULT_CAPACITY;
};

}  // namespace eng
