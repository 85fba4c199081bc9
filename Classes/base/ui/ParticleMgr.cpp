/*
 * Creates a particle system from a plist, swaps in a picture from the sprite frame cache,
 * optionally recolours it and adds it to a parent node. The one shared instance keeps no record of
 * the effects, so a caller that wants to move or remove one needs the returned pointer.
 */
#include "ParticleMgr.h"

#include "BaseScene.h"
#include "GlobalVar.h"
#include "base/Log.h"
#include "nodes/ParticleSystem.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"

ParticleMgr* ParticleMgr::getInstance() {
    static ParticleMgr instance;
    return &instance;
}

eng::ParticleSystem* ParticleMgr::showParticle(const std::string& plist, const std::string& frameName,
                                               eng::Node* parent, int z, bool useColours,
                                               const eng::Color4F& startColour,
                                               const eng::Color4F& endColour) {
    if (!parent) parent = GlobalVar::curScene;
    if (!parent) {
        eng::log("ParticleMgr: no scene for %s", plist.c_str());
        return nullptr;
    }
    eng::ParticleSystem* particles = eng::ParticleSystem::create(plist);
    // Unlike a missing parent, this failure writes no log line here.
    if (!particles) return nullptr;
    // A missing frame is only logged; the effect is still added, without the texture change.
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
        particles->setTextureWithRect(frame->getTexture(), frame->getRect());
    } else {
        eng::log("ParticleMgr: no frame %s for %s", frameName.c_str(), plist.c_str());
    }
    if (useColours) {
        particles->setStartColor(startColour);
        particles->setEndColor(endColour);
    }
    // Since -1 stands for kDefaultZ, an effect cannot be placed at a real z of -1.
    parent->addChild(particles, z == -1 ? kDefaultZ : z);
    return particles;
}

void ParticleMgr::showParticleNoReturn(const std::string& plist, const std::string& frameName,
                                       eng::Node* parent, int z, bool useColours,
                                       const eng::Color4F& startColour, const eng::Color4F& endColour) {
    showParticle(plist, frameName, parent, z, useColours, startColour, endColour);
}
