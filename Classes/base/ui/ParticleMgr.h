#pragma once
// Places particle effects (seat effects, the slot machine's win effects, fireworks). An effect
// is not removed when it finishes; the caller positions it.
#include <string>

#include "base/Color.h"

namespace eng {
class Node;
class ParticleSystem;
}  // namespace eng

class ParticleMgr {
  public:
    // Where an effect goes when the caller passes z -1.
    static constexpr int kDefaultZ = 101;

    static ParticleMgr* getInstance();

    // A particle effect from the plist, drawn with the named sprite frame, its colours set when
    // useColours is on, added to parent (the current scene when null) at z. Null, with a log
    // line, when there is no parent and no current scene.
    eng::ParticleSystem* showParticle(const std::string& plist, const std::string& frameName,
                                      eng::Node* parent, int z, bool useColours,
                                      const eng::Color4F& startColour, const eng::Color4F& endColour);
    void showParticleNoReturn(const std::string& plist, const std::string& frameName, eng::Node* parent,
                              int z, bool useColours, const eng::Color4F& startColour,
                              const eng::Color4F& endColour);

  private:
    ParticleMgr() = default;
};
