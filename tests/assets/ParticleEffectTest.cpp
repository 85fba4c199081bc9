// The game's particle files as running effects: each bursts out on the clock and is over once
// its duration and its particles' lives have passed.
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "nodes/ParticleSystem.h"

namespace eng::testing {
namespace {

class ParticleEffectTest : public AssetFixture {};

TEST_F(ParticleEffectTest, EveryEffectBurstsAndIsOverAfterItsDuration) {
    const AssetManifest& m = AssetManifest::get();
    ASSERT_FALSE(m.particles.empty());
    useDensity("@4x", 1.0f);
    Scene* scene = runScene();
    for (const std::string& name : m.particles) {
        SCOPED_TRACE(name);
        ParticleSystem* effect = ParticleSystem::create(name);
        ASSERT_TRUE(effect->isLoaded());
        effect->setAutoRemoveOnFinish(true);
        effect->setPosition(Vec2(1280, 720));
        effect->retain();
        scene->addChild(effect);
        frames(8);  // 0.2 s
        EXPECT_GT(effect->getParticleCount(), 0);
        EXPECT_LE(effect->getParticleCount(), effect->getTotalParticles());
        frames(static_cast<int>((effect->getDuration() + 3.0f) / kDt));
        EXPECT_TRUE(effect->isFinished());
        EXPECT_EQ(effect->getParent(), nullptr);
        effect->release();
    }
    EXPECT_FALSE(LogCapture::contains("ParticleSystem"));
}

}  // namespace
}  // namespace eng::testing
