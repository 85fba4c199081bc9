#include "nodes/ParticleSystem.h"

#include <new>

#include "base/Log.h"
#include "render/Renderer.h"
#include "resources/FileUtils.h"
#include "resources/Texture2D.h"

namespace eng {

namespace {
float number(const ValueMap& dict, const char* key, float fallback) {
    auto it = dict.find(key);
    return it == dict.end() ? fallback : it->second.asFloat();
}

Color4F color(const ValueMap& dict, const std::string& prefix, const Color4F& fallback) {
    return Color4F(number(dict, (prefix + "Red").c_str(), fallback.r), number(dict, (prefix + "Green").c_str(), fallback.g),
                   number(dict, (prefix + "Blue").c_str(), fallback.b),
                   number(dict, (prefix + "Alpha").c_str(), fallback.a));
}
}  // namespace

ParticleSystem::ParticleSystem() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

ParticleSystem::~ParticleSystem() { setRetained(_texture, static_cast<Texture2D*>(nullptr)); }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = initAndAutorelease(new (std::nothrow) ParticleSystem());
    if (system) system->loadFile(plistFile);
    return system;
}

void ParticleSystem::loadFile(const std::string& plistFile) {
    _file = plistFile;
    FileUtils* files = FileUtils::getInstance();
    if (files->fullPathForFilename(plistFile).empty()) {
        log("ParticleSystem: %s not found; the effect keeps default values", plistFile.c_str());
        return;
    }
    ValueMap dict = files->getValueMapFromFile(plistFile);
    if (dict.empty()) {
        log("ParticleSystem: %s holds no effect; the effect keeps default values", plistFile.c_str());
        return;
    }
    _loaded = true;
    _totalParticles = static_cast<int>(number(dict, "maxParticles", 0.0f));
    if (_totalParticles < 0) _totalParticles = 0;
    _duration = number(dict, "duration", -1.0f);
    _startColor = color(dict, "startColor", _startColor);
    _endColor = color(dict, "finishColor", _endColor);
    auto it = dict.find("textureFileName");
    if (it != dict.end()) _textureFileName = it->second.asString();
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    setRetained(_texture, texture);
    if (texture) _textureFileName = texture->getPath();
    _textureRect = rect;
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!_active) return;
    DrawRecord record = makeDrawRecord(DrawKind::Sprite, "ParticleSystem", transform);
    record.textureName = _textureFileName;
    record.color = Color3B(_startColor);
    renderer->addDraw(record);
}

}  // namespace eng
