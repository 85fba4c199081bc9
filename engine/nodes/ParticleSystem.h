#pragma once

#include <string>

#include "base/Color.h"
#include "scene/Node.h"

namespace eng {

class Texture2D;

// A particle effect read from a particle plist. Nothing is simulated headless: the node keeps
// what callers set and read (file, texture and rectangle, start and end colours, duration) and
// draws one record. A file that is missing or broken is logged and gives an effect with default
// values, so callers that place it never meet a null.
class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& plistFile);
    ~ParticleSystem() override;

    const std::string& getFile() const { return _file; }
    // False when the file could not be read.
    bool isLoaded() const { return _loaded; }

    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    Texture2D* getTexture() const { return _texture; }
    const Rect& getTextureRect() const { return _textureRect; }
    // The texture named by the file, until one is set.
    const std::string& getTextureFileName() const { return _textureFileName; }

    void setStartColor(const Color4F& color) { _startColor = color; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getStartColor() const { return _startColor; }
    const Color4F& getEndColor() const { return _endColor; }

    // Seconds the emitter runs; -1 for ever.
    float getDuration() const { return _duration; }
    int getTotalParticles() const { return _totalParticles; }
    bool isActive() const { return _active; }
    void stopSystem() { _active = false; }
    void resetSystem() { _active = true; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    ParticleSystem();
    void loadFile(const std::string& plistFile);

    std::string _file;
    bool _loaded = false;
    Texture2D* _texture = nullptr;
    Rect _textureRect;
    std::string _textureFileName;
    Color4F _startColor = Color4F::WHITE;
    Color4F _endColor = Color4F::WHITE;
    float _duration = -1.0f;
    int _totalParticles = 0;
    bool _active = true;
};

}  // namespace eng
