#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"
#include "scene/Node.h"

namespace eng {

class Texture2D;

// A particle effect read from a particle plist (gravity mode): while active it emits particles
// at the file's rate from the node's anchor, each with a life, a speed along an angle, a size
// and a colour that run from their start to their end values, pulled by gravity and by radial
// and tangential acceleration. Particles live in the node's own space, so they move with it.
// Time is the scheduler's: the node advances in its update(dt), and the variances come from a
// random stream of its own with a fixed seed, so the same steps give the same frames and the
// game's random draws are never touched.
// A file that is missing or broken is logged and gives an empty effect (nothing is emitted),
// so callers that place it never meet a null.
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

    // Colours of particles emitted from now on (the variances of the file still apply).
    void setStartColor(const Color4F& color) { _startColor = color; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getStartColor() const { return _startColor; }
    const Color4F& getEndColor() const { return _endColor; }

    // Seconds the emitter runs; -1 for ever.
    float getDuration() const { return _duration; }
    int getTotalParticles() const { return _totalParticles; }

    // Emitting. A stopped system lets its live particles run out.
    bool isActive() const { return _active; }
    void stopSystem();
    // Starts emitting again from the beginning; live particles are dropped.
    void resetSystem();
    // Stopped (duration over, or stopSystem) with no particle left.
    bool isFinished() const { return !_active && _particles.empty(); }
    // Leave the parent once finished. Off by default: callers may keep the node to restart it.
    void setAutoRemoveOnFinish(bool remove) { _autoRemove = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }

    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    // Restarts the random stream the variances are drawn from (every effect starts from the
    // same seed: give bursts shown side by side seeds of their own to vary them).
    void setRandomSeed(uint64_t seed) { _random = seed; }

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

  protected:
    ParticleSystem();
    void loadFile(const std::string& plistFile);

  private:
    struct Particle {
        Vec2 position;  // in the node's space; emitted at its anchor
        Vec2 velocity;
        Color4F color, deltaColor;
        float size = 0.0f, deltaSize = 0.0f;
        float rotation = 0.0f, deltaRotation = 0.0f;
        float radialAccel = 0.0f, tangentialAccel = 0.0f;
        float life = 0.0f;
    };
    // A value from -1 to 1.
    float random11();
    void emit();
    void step(Particle& p, float dt) const;

    std::string _file;
    bool _loaded = false;
    Texture2D* _texture = nullptr;
    Rect _textureRect;
    std::string _textureFileName;
    Color4F _startColor = Color4F::WHITE;
    Color4F _endColor = Color4F::WHITE;
    Color4F _startColorVar = Color4F(0, 0, 0, 0);
    Color4F _endColorVar = Color4F(0, 0, 0, 0);
    float _duration = -1.0f;
    int _totalParticles = 0;
    float _emissionRate = 0.0f;
    float _life = 0.0f, _lifeVar = 0.0f;
    float _angle = 0.0f, _angleVar = 0.0f;
    float _speed = 0.0f, _speedVar = 0.0f;
    Vec2 _gravity;
    float _radialAccel = 0.0f, _radialAccelVar = 0.0f;
    float _tangentialAccel = 0.0f, _tangentialAccelVar = 0.0f;
    Vec2 _positionVar;
    float _startSize = 0.0f, _startSizeVar = 0.0f;
    float _endSize = -1.0f, _endSizeVar = 0.0f;  // -1: as at the start
    float _startSpin = 0.0f, _startSpinVar = 0.0f;
    float _endSpin = 0.0f, _endSpinVar = 0.0f;
    bool _additive = false;

    bool _active = true;
    bool _autoRemove = false;
    float _elapsed = 0.0f;
    float _emitCounter = 0.0f;
    uint64_t _random = kSeed;
    std::vector<Particle> _particles;

    static constexpr uint64_t kSeed = 0x2545F4914F6CDD1Dull;
};

}  // namespace eng
