/*
 * Provides screen effects that clean up after themselves, and a lookup that attaches alpha state
 * to sprites. Meteors fly in batches, one per picture, and fireworks burst from a holder node that
 * is moved between random spots. In both, the random choices are made up front while the actions
 * are built, and a closing RemoveSelf takes the container off its parent. The alpha lookup stands
 * apart and reads a global map keyed by texture.
 */
#include "UtilEffects.h"

#include <cstdlib>
#include <string>

#include "Constants.h"
#include "ParticleMgr.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "nodes/SpriteBatchNode.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"

namespace {

constexpr int kBatchCapacity = 29;

// A whole number in [0, n) from the C library generator; 0 for an empty range.
long randBelow(long n) {
    return n > 0 ? lrand48() % n : 0;
}

struct MeteorKind {
    const char* picture;
    long waitSpread;  // hundredths of a second
    float waitBase;   // seconds
    float flightSeconds;
};

void flyMeteors(eng::Node* parent, int z, int xEnd, int yMin, int xStart, int yMax, int count,
                eng::SpriteFrame* frame, const MeteorKind& kind) {
    eng::SpriteBatchNode* batch =
        eng::SpriteBatchNode::createWithTexture(frame->getTexture(), kBatchCapacity);
    parent->addChild(batch);
    for (int i = 0; i < count; ++i) {
        eng::Sprite* meteor = eng::Sprite::createWithSpriteFrame(frame);
        if (!meteor) break;
        meteor->setAnchorPoint(eng::Vec2::ZERO);
        // A range of no height puts every meteor at its bottom.
        const float y = static_cast<float>(yMin + randBelow(static_cast<long>(yMax) - yMin));
        meteor->setPosition(static_cast<float>(xStart), y);
        // A random wait spreads the meteors out. Small ones (spread 250, base 0) start after 0.10
        // to 2.59 s and, with 0.5 s of flight, are gone by 3.09 s; big ones (spread 100, base 0.8)
        // start after 0.90 to 1.89 s and are gone by 2.59 s.
        const float wait = static_cast<float>(randBelow(kind.waitSpread) + 10) / 100.0f + kind.waitBase;
        meteor->runAction(eng::Sequence::create(
            eng::DelayTime::create(wait),
            eng::MoveTo::create(kind.flightSeconds, eng::Vec2(static_cast<float>(xEnd), y)),
            eng::RemoveSelf::create()));
        // Here z orders the meteors only within their batch; the batch itself joined the parent
        // without a z of its own.
        batch->addChild(meteor, z);
    }
    // The batch outlives its meteors only if kMeteorBatchSeconds exceeds the longest wait plus
    // flight; a shorter time would cut off the late ones.
    batch->runAction(
        eng::Sequence::create(eng::DelayTime::create(kMeteorBatchSeconds), eng::RemoveSelf::create()));
}

eng::SpriteFrame* frameOf(const char* picture) {
    return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(std::string(picture) +
                                                                      Constants::ASS_SUFFIX_IMAGE);
}

}  // namespace

// Meteors keep their height while flying from xStart to xEnd; the end comes before the start in
// the parameters. Passing 0, 0, width, height therefore sends them from the right edge to the left
// over the full height.
void util_showEffMeteor(eng::Node* parent, int z, int xEnd, int yMin, int xStart, int yMax, int smallCount,
                        int bigCount) {
    if (!parent) {
        eng::log("util_showEffMeteor: no parent");
        return;
    }
    eng::SpriteFrame* small = frameOf(Constants::ASS_ICO_METEOR2);
    // Without the small picture the big meteors are skipped too, while a missing big picture
    // leaves the small ones flying.
    if (!small) return;
    flyMeteors(parent, z, xEnd, yMin, xStart, yMax, smallCount, small,
               {Constants::ASS_ICO_METEOR2, 250, 0.0f, 0.5f});
    eng::SpriteFrame* big = frameOf(Constants::ASS_ICO_METEOR1);
    if (!big) return;
    flyMeteors(parent, z, xEnd, yMin, xStart, yMax, bigCount, big,
               {Constants::ASS_ICO_METEOR1, 100, 0.8f, 0.7f});
}

eng::Vec2 _rndPosOnScreen() {
    const eng::Size s = util_getScreenSize();
    // lrand48() yields 0 to 2^31 - 1, so dividing by 2^31 gives a fraction from 0 towards 1. On a
    // 1280 by 720 screen x then runs from 50 to 930 and y from 50 to 670, leaving more room at the
    // right.
    const float r = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
    const float r2 = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
    return eng::Vec2(50 + r * (s.width - 400), 50 + r2 * (s.height - 100));
}

void util_showFireworkRndOnScreen(eng::Node* node) {
    if (!node) {
        eng::log("util_showFireworkRndOnScreen: no node");
        return;
    }
    eng::Node* holder = eng::Node::create();
    node->addChild(holder, kFireworkZ);
    // A coin toss decides which of the two sounds goes first; after that they alternate. If it is
    // true, bursts 0, 2, 4 use ASS_SND_FIREWORK and the odd ones the other; if false, the reverse.
    const bool firstSoundEven = randBelow(2) == 0;
    const eng::Color4F colours[] = {eng::Color4F(0, 0, 1, 1), eng::Color4F(1, 1, 0, 1),
                                    eng::Color4F(1, 0, 0, 1), eng::Color4F(0, 1, 0, 1)};
    const std::string star = std::string(Constants::ASS_ICO_STAR) + Constants::ASS_SUFFIX_IMAGE;
    std::vector<eng::FiniteTimeAction*> steps;
    for (int i = 0; i < kFireworkBursts; ++i) {
        const bool even = i % 2 == 0;
        const char* sound =
            even == firstSoundEven ? Constants::ASS_SND_FIREWORK : Constants::ASS_SND_FIREWORK_ALT;
        const eng::Color4F start = colours[randBelow(4)];
        steps.push_back(eng::DelayTime::create(0.3f));
        // Runs long after this function has returned, so the name and colour are captured by
        // value. The holder can be a plain pointer because the action runs on the holder itself.
        steps.push_back(eng::CallFunc::create([holder, star, start] {
            ParticleMgr::getInstance()->showParticleNoReturn(Constants::ASS_PARTICLE_CARDGAME_FIREWORK, star,
                                                             holder, -1, true, start, eng::Color4F::WHITE);
        }));
        // The burst is a child of the holder, so moving the holder right after it was added
        // carries it to the random spot.
        steps.push_back(eng::Place::create(_rndPosOnScreen()));
        steps.push_back(eng::CallFunc::create([sound] { util_playSoundNoResponse(sound, false); }));
    }
    // Gives the last burst 2 s to be seen, since removing the holder takes the particles with it.
    steps.push_back(eng::DelayTime::create(2.0f));
    steps.push_back(eng::RemoveSelf::create());
    holder->runAction(eng::Sequence::create(steps));
}

std::map<const eng::Texture2D*, GLAlphaState*> _utilAlphaTextureMap;

void util_setGLAlpha(eng::Sprite* sprite) {
    if (!sprite) return;
    const eng::Texture2D* texture = sprite->getTexture();
    if (!texture) return;
    auto entry = _utilAlphaTextureMap.find(texture);
    // Uses find() because operator[] would insert a null entry for an unknown texture. The sprite
    // receives the map's own pointer, so the state must live as long as the sprite may read it; a
    // sprite whose texture is not listed keeps the user data it had.
    if (entry != _utilAlphaTextureMap.end()) sprite->setUserData(entry->second);
}
