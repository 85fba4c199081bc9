/*
 * Loads a particle effect from a property list and simulates it step by step. create() reads the
 * file and schedules update(), which emits new particles, checks the duration, ages and moves the
 * particles, then erases the expired ones; draw() copies those left into one record. Only a load
 * that reaches its end sets _loaded, and without it nothing is emitted. Emission and particle life
 * are separate, so particles already out live on after emission stops.
 */
#include "nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Log.h"
#include "render/Renderer.h"
#include "resources/FileUtils.h"
#include "resources/Texture2D.h"

namespace eng {

namespace {
// More than any effect needs; a file asking for more is damaged.
constexpr int kMaxParticles = 10000;
// The blend factor of a file's "blendFuncDestination" that adds the particle onto the picture.
constexpr int kBlendOne = 1;

// A number of the file; the fallback when it is absent or not a finite number.
float number(const ValueMap& dict, const char* key, float fallback) {
    auto it = dict.find(key);
    if (it == dict.end()) return fallback;
    float v = it->second.asFloat();
    return std::isfinite(v) ? v : fallback;
}

// Each component falls back by itself: with the prefix "startColor", a file that holds just
// startColorRed keeps the fallback's green, blue and alpha.
Color4F color(const ValueMap& dict, const std::string& prefix, const Color4F& fallback) {
    return Color4F(number(dict, (prefix + "Red").c_str(), fallback.r),
                   number(dict, (prefix + "Green").c_str(), fallback.g),
                   number(dict, (prefix + "Blue").c_str(), fallback.b),
                   number(dict, (prefix + "Alpha").c_str(), fallback.a));
}

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// Clamping comes first because converting an out-of-range float to uint8_t is undefined. Adding
// 0.5 rounds, so 0.5 becomes 128.
uint8_t byte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

ParticleSystem::ParticleSystem() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

ParticleSystem::~ParticleSystem() {
    setRetained(_texture, static_cast<Texture2D*>(nullptr));
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = initAndAutorelease(new (std::nothrow) ParticleSystem());
    if (system) {
        system->loadFile(plistFile);
        system->scheduleUpdate();
    }
    return system;
}

void ParticleSystem::loadFile(const std::string& plistFile) {
    _file = plistFile;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        log("ParticleSystem: %s not found; the effect stays empty", plistFile.c_str());
        return;
    }
    ValueMap dict = files->getValueMapFromFile(plistFile);
    if (dict.empty()) {
        log("ParticleSystem: %s holds no effect; the effect stays empty", plistFile.c_str());
        return;
    }
    float total = number(dict, "maxParticles", 0.0f);
    // The limit is applied while the value is still a float, since converting one beyond the range
    // of int is undefined.
    if (total > kMaxParticles) {
        log("ParticleSystem: %s asks for %.0f particles; kept to %d", plistFile.c_str(), total,
            kMaxParticles);
        total = kMaxParticles;
    }
    _totalParticles = total > 0.0f ? static_cast<int>(total) : 0;
    // A negative duration, also the default, means that time never ends the emission.
    _duration = number(dict, "duration", -1.0f);
    // The lifespan also sets the default rate below: 100 particles living 2 seconds give 50 a
    // second, and a lifespan of 0 gives a rate of 0, which emits nothing.
    _life = std::max(0.0f, number(dict, "particleLifespan", 0.0f));
    _lifeVar = number(dict, "particleLifespanVariance", 0.0f);
    // The usual files give no rate: as many a second as keep the whole number alive.
    _emissionRate = number(dict, "emissionRate", _life > 0.0f ? _totalParticles / _life : 0.0f);
    _angle = number(dict, "angle", 0.0f);
    _angleVar = number(dict, "angleVariance", 0.0f);
    _speed = number(dict, "speed", 0.0f);
    _speedVar = number(dict, "speedVariance", 0.0f);
    _gravity = Vec2(number(dict, "gravityx", 0.0f), number(dict, "gravityy", 0.0f));
    _radialAccel = number(dict, "radialAcceleration", 0.0f);
    _radialAccelVar = number(dict, "radialAccelVariance", 0.0f);
    _tangentialAccel = number(dict, "tangentialAcceleration", 0.0f);
    _tangentialAccelVar = number(dict, "tangentialAccelVariance", 0.0f);
    _positionVar =
        Vec2(number(dict, "sourcePositionVariancex", 0.0f), number(dict, "sourcePositionVariancey", 0.0f));
    _startSize = number(dict, "startParticleSize", 0.0f);
    _startSizeVar = number(dict, "startParticleSizeVariance", 0.0f);
    // A negative size tells emit() to keep each particle at its start size.
    _endSize = number(dict, "finishParticleSize", -1.0f);
    _endSizeVar = number(dict, "finishParticleSizeVariance", 0.0f);
    _startSpin = number(dict, "rotationStart", 0.0f);
    _startSpinVar = number(dict, "rotationStartVariance", 0.0f);
    _endSpin = number(dict, "rotationEnd", 0.0f);
    _endSpinVar = number(dict, "rotationEndVariance", 0.0f);
    // The colours pass their current members as fallbacks, so absent keys leave those components
    // unchanged.
    _startColor = color(dict, "startColor", _startColor);
    _startColorVar = color(dict, "startColorVariance", _startColorVar);
    _endColor = color(dict, "finishColor", _endColor);
    _endColorVar = color(dict, "finishColorVariance", _endColorVar);
    _additive = static_cast<int>(number(dict, "blendFuncDestination", 0.0f)) == kBlendOne;
    if (static_cast<int>(number(dict, "emitterType", 0.0f)) != 0)
        log("ParticleSystem: %s asks for a radius emitter; it is drawn as a gravity one", plistFile.c_str());
    auto it = dict.find("textureFileName");
    if (it != dict.end()) {
        _textureFileName = it->second.asString();
        // The texture is named beside the file; a name not found there goes through the search paths.
        size_t slash = fullPath.find_last_of('/');
        if (!_textureFileName.empty() && _textureFileName[0] != '/' && slash != std::string::npos) {
            // The slash is kept: "effects/fire.plist" naming "spark.png" gives
            // "effects/spark.png".
            std::string beside = fullPath.substr(0, slash + 1) + _textureFileName;
            if (files->isFileExist(beside)) _textureFileName = beside;
        }
    }
    _loaded = true;
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    setRetained(_texture, texture);
    // draw() passes the texture on by name, so the name has to follow the new texture.
    if (texture) _textureFileName = texture->getPath();
    _textureRect = rect;
}

// Ends emission only; _particles is left alone, and update() goes on moving and expiring what is
// in it.
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0.0f;
}

// The random state is not rewound, so a restarted effect does not repeat its previous run.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    _particles.clear();
}

float ParticleSystem::random11() {
    // splitmix64: small, well mixed even between draws far apart, the same on every platform.
    uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits, which a float holds exactly, are divided by 2^23 to span 0 to just under 2;
    // subtracting 1 gives -1 up to but not including 1. A shifted value of 2^23 gives 0.
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 23) - 1.0f;
}

// Most properties are a base value plus their variance times a fresh draw from -1 to 1, so a
// variance of 5 around 20 gives 15 to 25.
void ParticleSystem::emit() {
    Particle p;
    p.life = std::max(0.0f, _life + _lifeVar * random11());
    // Positions are in the node's space, scattered around its anchor point, which step() also
    // takes as the source.
    p.position = _anchorPointInPoints + Vec2(_positionVar.x * random11(), _positionVar.y * random11());
    Color4F start(clamp01(_startColor.r + _startColorVar.r * random11()),
                  clamp01(_startColor.g + _startColorVar.g * random11()),
                  clamp01(_startColor.b + _startColorVar.b * random11()),
                  clamp01(_startColor.a + _startColorVar.a * random11()));
    Color4F end(clamp01(_endColor.r + _endColorVar.r * random11()),
                clamp01(_endColor.g + _endColorVar.g * random11()),
                clamp01(_endColor.b + _endColorVar.b * random11()),
                clamp01(_endColor.a + _endColorVar.a * random11()));
    p.color = start;
    float size = std::max(0.0f, _startSize + _startSizeVar * random11());
    p.size = size;
    float endSize = _endSize < 0.0f ? size : std::max(0.0f, _endSize + _endSizeVar * random11());
    float spin = _startSpin + _startSpinVar * random11();
    float endSpin = _endSpin + _endSpinVar * random11();
    p.rotation = spin;
    // Changes are stored per second of life: growing from 10 to 30 over 2 seconds is a deltaSize
    // of 10. A particle with no life skips the division by zero, and update() erases it in the
    // same call.
    if (p.life > 0.0f) {
        p.deltaColor = Color4F((end.r - start.r) / p.life, (end.g - start.g) / p.life,
                               (end.b - start.b) / p.life, (end.a - start.a) / p.life);
        p.deltaSize = (endSize - size) / p.life;
        p.deltaRotation = (endSpin - spin) / p.life;
    }
    // Angles are in degrees: 0 heads along +x and 90 along +y.
    float angle = degreesToRadians(_angle + _angleVar * random11());
    float speed = _speed + _speedVar * random11();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = _radialAccel + _radialAccelVar * random11();
    p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * random11();
    _particles.push_back(p);
}

void ParticleSystem::step(Particle& p, float dt) const {
    Vec2 radial;
    Vec2 fromSource = p.position - _anchorPointInPoints;
    float distance = fromSource.length();
    // A particle exactly on the source has no outward direction, so the division is skipped.
    if (distance > 0.0f) radial = fromSource / distance;
    // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
    Vec2 tangential(-radial.y, radial.x);
    // Velocity changes before position, so an acceleration already counts in the same step: from
    // rest, -100 over 0.1 seconds gives a velocity of -10 and a move of -1.
    p.velocity += (radial * p.radialAccel + tangential * p.tangentialAccel + _gravity) * dt;
    p.position += p.velocity * dt;
    p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                      p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
    // Size is held at zero or more here, while colours may drift slightly out of range and are
    // clamped by byte() when drawn.
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (dt <= 0.0f) return;
    if (_active && _emissionRate > 0.0f && _loaded) {
        const float interval = 1.0f / _emissionRate;
        // Time left over is carried to the next update: at 50 a second the interval is 0.02, so a
        // step of 0.05 emits two particles and keeps 0.01.
        _emitCounter += dt;
        // A hair of slack so that steps adding up to a whole interval emit on it.
        while (static_cast<int>(_particles.size()) < _totalParticles && _emitCounter + 1e-5f >= interval) {
            emit();
            _emitCounter -= interval;
        }
        // A full system does not save up emissions for when room frees.
        if (static_cast<int>(_particles.size()) >= _totalParticles)
            _emitCounter = std::min(_emitCounter, interval);
    }
    // Comes after the emission, so the update that reaches the duration still emits; a duration of
    // 0 therefore gets one update.
    if (_active) {
        _elapsed += dt;
        if (_duration >= 0.0f && _elapsed >= _duration) stopSystem();
    }
    // Particles emitted just above are aged and moved by the whole dt as well, so one whose life
    // is no longer than dt is gone before it is drawn.
    for (Particle& p : _particles) {
        p.life -= dt;
        if (p.life > 0.0f) step(p, dt);
    }
    // remove_if packs the live particles to the front in their order and erase cuts off the rest,
    // in a single pass.
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.life <= 0.0f; }),
                     _particles.end());
    if (_autoRemove && isFinished() && getParent()) {
        // The parent may hold the last reference: keep the node alive to the end of the frame.
        retain();
        autorelease();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    DrawRecord record = makeDrawRecord(DrawKind::Particles, "ParticleSystem", transform);
    record.textureName = _textureFileName;
    record.textureRect = _textureRect;
    // One colour for the whole record, taken from the effect's start colour; each quad below
    // carries its particle's current colour.
    record.color = Color3B(_startColor);
    record.additive = _additive;
    record.particles.reserve(_particles.size());
    for (const Particle& p : _particles) {
        ParticleQuad q;
        q.position = p.position;
        q.size = p.size;
        q.rotation = p.rotation;
        q.color = Color4B(byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a));
        record.particles.push_back(q);
    }
    // Moving the record avoids copying the particle list, and the record is not used afterwards.
    renderer->addDraw(std::move(record));
}

}  // namespace eng
