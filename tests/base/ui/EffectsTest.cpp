// The effects on the fake clock: the screen shake, the jackpot banner, particles, meteors and
// fireworks.
#include <cstdlib>

#include "UiFixture.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "nodes/SpriteBatchNode.h"
#include "resources/Texture2D.h"
#include "ui/EffJackpot.h"
#include "ui/ParticleMgr.h"
#include "ui/UtilEffects.h"
#include "ui/VShake.h"

namespace {

// Looks at direct children only, and the dynamic_cast also counts classes derived from T.
template <typename T>
int countOf(const eng::Node* n) {
    int c = 0;
    for (const eng::Node* child : n->getChildren())
        if (dynamic_cast<const T*>(child)) ++c;
    return c;
}

// The i-- runs only when the cast succeeds, so i counts batches and skips other children. With i =
// 1 the first batch lowers it to 0 and the second is returned; nullptr means there are too few.
const eng::SpriteBatchNode* batchAt(const eng::Node* n, int i) {
    for (const eng::Node* child : n->getChildren())
        if (auto* b = dynamic_cast<const eng::SpriteBatchNode*>(child); b && i-- == 0) return b;
    return nullptr;
}

}  // namespace

class EffectsTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Fixes the drand48 sequence, so effects that draw from it get the same numbers on every
        // run.
        srand48(7);
    }
    void seedMeteors(bool small, bool big) {
        if (small) seedFrame("ico_meteor2", 60, 10);
        if (big) seedFrame("ico_meteor1", 120, 20);
    }
};

TEST_F(EffectsTest, ShakeKeepsWithinItsStrengthAndEndsAtRest) {
    layer->setPosition(30, 40);
    VShake* shake = VShake::actionWithDuration(1.0f, 5.0f, 2.0f);
    layer->runAction(shake);
    // Twenty frames of 0.025 s cover 0.5 s, the first half of the shake. The bounds are taken from
    // (30, 40), so the shake has to swing about the place where the layer stood, not about the
    // origin.
    for (int i = 0; i < 20; ++i) {
        frames(1);
        EXPECT_LE(std::fabs(layer->getPositionX() - 30), 5.0f);
        EXPECT_LE(std::fabs(layer->getPositionY() - 40), 2.0f);
    }
    // 1.5 s have now passed for a shake of 1 s, so the layer must be back where it began, within
    // float error.
    seconds(1);
    EXPECT_NEAR(layer->getPositionX(), 30, 1e-4);
    EXPECT_NEAR(layer->getPositionY(), 40, 1e-4);
    VShake* copy = VShake::actionWithDuration(0.3f, 5.0f)->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.3f);
}

TEST_F(EffectsTest, ScreenShakeReplacesARunningOneAndLeavesTheSceneAtRest) {
    layer->setPosition(0, 0);
    util_shakeScreen();
    frames(4);
    // Called 0.1 s into the first shake. A second action running beside the first would make the
    // count below 2, and each could take the other's offset for the resting place.
    util_shakeScreen();
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
    ASSERT_NE(layer->getActionByTag(kShakeScreenTag), nullptr);
    frames(3);
    EXPECT_NE(layer->getPosition(), eng::Vec2(0, 0));
    // Together with the three frames above this is 0.475 s after the second call, by which time
    // the tagged action must be gone and the layer back at the origin.
    seconds(0.4f);
    EXPECT_EQ(layer->getActionByTag(kShakeScreenTag), nullptr);
    EXPECT_NEAR(layer->getPositionX(), 0, 1e-4);
    EXPECT_NEAR(layer->getPositionY(), 0, 1e-4);
    GlobalVar::curScene = nullptr;
    util_shakeScreen();  // no scene: nothing
}

TEST_F(EffectsTest, JackpotBannerShowsItsPictureAndSoundAndIsGoneAfterFourSeconds) {
    struct Case {
        bool won;
        const char* frame;
        const char* sound;
    };
    for (const Case c :
         {Case{false, "eff_jackpot4.png", "prejackpot.mp3"}, Case{true, "eff_jackpot3.png", "jackpot.mp3"}}) {
        SCOPED_TRACE(c.frame);
        seedFrame("eff_jackpot3", 1200, 300);
        seedFrame("eff_jackpot4", 1200, 300);
        seedMeteors(true, true);
        EffJackpot* eff = EffJackpot::create();
        eff->show(c.won);
        EXPECT_EQ(eff->getParent(), layer);
        EXPECT_EQ(eff->getLocalZOrder(), EffJackpot::kZOrder);
        auto* banner = dynamic_cast<eng::Sprite*>(eff->getChildByTag(EffJackpot::kTagBanner));
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->getSpriteFrameName(), c.frame);
        // The banner starts centred on the right edge, at (2560, 720), and fully transparent.
        EXPECT_EQ(banner->getPosition(), eng::Vec2(kW, kH / 2));
        EXPECT_EQ(banner->getOpacity(), 0);
        // Sound records are cleared only in SetUp, so they add up over both rounds. One play is
        // still right in each because the two cases use different files.
        EXPECT_EQ(soundsPlayed(c.sound), 1);
        seconds(1.1f);  // in the middle, faded in
        EXPECT_NEAR(banner->getPositionX(), kW / 2, 1);
        EXPECT_EQ(banner->getOpacity(), 255);
        seconds(2.5f);  // on its way out to the left
        EXPECT_LT(banner->getPositionX(), kW / 2);
        // The effect takes itself off its parent at about 4 s, which could free it. The extra
        // reference keeps it readable at 4.1 s (1.1 + 2.5 + 0.5) and is given back by the release
        // below.
        eff->retain();
        seconds(0.5f);
        EXPECT_EQ(eff->getParent(), nullptr);
        EXPECT_EQ(eff->getChildrenCount(), 0u);
        eff->release();
    }
}

TEST_F(EffectsTest, JackpotBannerOnALayerWithAParentStaysThere) {
    eng::Node* host = eng::Node::create();
    layer->addChild(host);
    EffJackpot* eff = EffJackpot::create();
    host->addChild(eff);
    eff->show(true);
    // An effect that already has a parent must stay under it; in the test above, one without a
    // parent was put on the scene layer by show.
    EXPECT_EQ(eff->getParent(), host);
    EXPECT_EQ(countOf<EffJackpot>(layer), 0);
    EXPECT_TRUE(eng::LogCapture::contains(
        "util_getSprite: no frame or picture file named \"eff_jackpot3\""));  // no art seeded: no banner, no
                                                                              // crash
    seconds(4.1f);
    // The effect still removes itself after 4 s, so its lifetime can't hang on the banner, which
    // was never made here.
    EXPECT_EQ(host->getChildrenCount(), 0u);
}

TEST_F(EffectsTest, ParticlesGoToTheirParentAtZ101ByDefault) {
    seedFrame("ico_star", 32, 32);
    eng::Node* parent = eng::Node::create();
    layer->addChild(parent);
    const eng::Color4F red(1, 0, 0, 1);
    // A z of -1 asks for the default z, and the true after it makes the two colours count.
    eng::ParticleSystem* p = ParticleMgr::getInstance()->showParticle(
        "fireworkEff.plist", "ico_star.png", parent, -1, true, red, eng::Color4F::WHITE);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getParent(), parent);
    EXPECT_EQ(p->getLocalZOrder(), ParticleMgr::kDefaultZ);
    EXPECT_EQ(p->getStartColor(), red);
    EXPECT_EQ(p->getTextureRect().size, eng::Size(32, 32));

    // With no parent given, the particles go to the current scene layer. The explicit z of 7 is
    // kept, and the red passed in is ignored because the flag before it is false.
    eng::ParticleSystem* q =
        ParticleMgr::getInstance()->showParticle("sitEff.plist", "ico_star.png", nullptr, 7, false, red, red);
    EXPECT_EQ(q->getParent(), layer);
    EXPECT_EQ(q->getLocalZOrder(), 7);
    EXPECT_EQ(q->getStartColor(), eng::Color4F::WHITE);  // colours only when asked

    // With neither a parent nor a current scene there is nowhere to attach, so the result is
    // nullptr and callers must be ready for it.
    GlobalVar::curScene = nullptr;
    EXPECT_EQ(
        ParticleMgr::getInstance()->showParticle("x.plist", "ico_star.png", nullptr, -1, false, red, red),
        nullptr);
}

TEST_F(EffectsTest, MeteorsNeedTheSmallPictureAndLeaveAfterFourSeconds) {
    struct Case {
        bool small, big;
        int batches;
    };
    // The big picture alone yields no batch at all: without the small one the effect doesn't
    // start. The small one alone yields just its own batch.
    for (const Case c : {Case{true, true, 2}, Case{true, false, 1}, Case{false, true, 0}}) {
        SCOPED_TRACE(c.batches);
        // Drops the frames of the round before; otherwise the second case would still find the big
        // picture seeded by the first.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        seedMeteors(c.small, c.big);
        eng::Node* parent = eng::Node::create();
        layer->addChild(parent);
        util_showEffMeteor(parent, 3, 0, 0, 2560, 1440, 80, 15);
        ASSERT_EQ(countOf<eng::SpriteBatchNode>(parent), c.batches);
        if (c.batches > 0) {
            EXPECT_EQ(batchAt(parent, 0)->getChildrenCount(), 80u);
        }
        if (c.batches > 1) {
            EXPECT_EQ(batchAt(parent, 1)->getChildrenCount(), 15u);
        }
        if (c.batches > 0) {
            // Meteors start at the right end of the range, x = 2560, and the 3 passed in becomes
            // the z of the meteor inside its batch. The batch holds 80 children with a capacity of
            // 29, so capacity is no limit on them.
            const eng::Node* m = batchAt(parent, 0)->getChildren()[0];
            EXPECT_FLOAT_EQ(m->getPositionX(), 2560);
            EXPECT_EQ(m->getLocalZOrder(), 3);
            EXPECT_EQ(batchAt(parent, 0)->getCapacity(), 29);
        }
        // Looks at 3.9 s and again at 4.1 s, to pin the removal of the batches between the two.
        seconds(3.9f);
        EXPECT_EQ(countOf<eng::SpriteBatchNode>(parent), c.batches);
        seconds(0.2f);
        EXPECT_EQ(countOf<eng::SpriteBatchNode>(parent), 0);
        parent->removeFromParent();
    }
}

TEST_F(EffectsTest, MeteorsCrossTheScreenWithinTheirTimes) {
    seedMeteors(true, true);
    util_showEffMeteor(layer, 0, 0, 0, 2560, 1440, 80, 15);
    const eng::SpriteBatchNode* small = batchAt(layer, 0);
    for (const eng::Node* m : small->getChildren()) {
        EXPECT_GE(m->getPositionY(), 0);
        EXPECT_LT(m->getPositionY(), 1440);
    }
    // The last small meteor leaves by 2.6 + 0.5 s, the last big one by 1.9 + 0.7 s.
    seconds(3.2f);
    // At 3.2 s the batches are still attached, as they go only after 4 s, so batchAt finds them
    // here, emptied of their meteors.
    EXPECT_EQ(batchAt(layer, 0)->getChildrenCount(), 0u);
    EXPECT_EQ(batchAt(layer, 1)->getChildrenCount(), 0u);
}

TEST_F(EffectsTest, MeteorsOnARangeOfNoHeightFlyAtItsBottom) {
    seedMeteors(true, false);
    // Bottom and top are both 500, so the random height has a span of zero and must give exactly
    // 500.
    util_showEffMeteor(layer, 0, 0, 500, 2560, 500, 5, 0);
    for (const eng::Node* m : batchAt(layer, 0)->getChildren()) EXPECT_FLOAT_EQ(m->getPositionY(), 500);
}

TEST_F(EffectsTest, FireworksBurstSevenTimesThenTheHolderGoes) {
    seedFrame("ico_star", 32, 32);
    eng::Node* node = eng::Node::create();
    layer->addChild(node);
    util_showFireworkRndOnScreen(node);
    ASSERT_EQ(node->getChildrenCount(), 1u);
    // Valid only while the holder is attached; after the last wait below it must not be touched.
    eng::Node* holder = node->getChildren()[0];
    EXPECT_EQ(holder->getLocalZOrder(), kFireworkZ);
    int lastBursts = 0;
    frames(2);  // bursts come at 0.3 s steps; look 0.05 s after each
    for (int i = 1; i <= kFireworkBursts; ++i) {
        seconds(0.3f);
        // The count grows by one per burst, so earlier particle systems must stay on the holder
        // until the seventh, seen at 0.05 + 7 * 0.3 = 2.15 s.
        const int bursts = countOf<eng::ParticleSystem>(holder);
        EXPECT_EQ(bursts, i) << i;
        lastBursts = bursts;
        const eng::Vec2 p = holder->getPosition();
        EXPECT_GE(p.x, 50);
        // The ranges are half open: x from 50 to below 2210, y from 50 to below 1390.
        EXPECT_LT(p.x, 50 + kW - 400);
        EXPECT_GE(p.y, 50);
        EXPECT_LT(p.y, 50 + kH - 100);
    }
    EXPECT_EQ(lastBursts, kFireworkBursts);
    const int one = soundsPlayed("firework1.mp3");
    const int two = soundsPlayed("firework2.mp3");
    EXPECT_EQ(one + two, 7);
    // Two sounds taking turns over seven bursts split 4 to 3, and either may come first.
    EXPECT_TRUE((one == 4 && two == 3) || (one == 3 && two == 4));
    auto* p = dynamic_cast<eng::ParticleSystem*>(holder->getChildren()[0]);
    EXPECT_EQ(p->getLocalZOrder(), ParticleMgr::kDefaultZ);
    EXPECT_EQ(p->getEndColor(), eng::Color4F::WHITE);
    seconds(1.9f);  // 4.05 s
    EXPECT_EQ(node->getChildrenCount(), 1u);
    seconds(0.1f);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    util_showFireworkRndOnScreen(nullptr);  // logged, nothing else
}

TEST_F(EffectsTest, RangeRandomStaysInItsRange) {
    for (int i = 0; i < 100; ++i) {
        const float v = vgRangeRand(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
    }
}

TEST_F(EffectsTest, AlphaStateGoesOnlyToSpritesOfAMappedTexture) {
    eng::Texture2D* mapped = new eng::Texture2D();
    eng::Texture2D* plain = new eng::Texture2D();
    ASSERT_TRUE(mapped->initWithData({1, 2, 3}, "mapped_rgb"));
    ASSERT_TRUE(plain->initWithData({4, 5, 6}, "plain"));
    eng::Texture2D* alpha = new eng::Texture2D();
    GLAlphaState state;
    state.alphaTexture = alpha;
    // The map is keyed by the texture's address and holds a pointer to a local, so it has to be
    // emptied before this test returns.
    _utilAlphaTextureMap[mapped] = &state;

    eng::Sprite* fromMapped = eng::Sprite::createWithTexture(mapped, eng::Rect(0, 0, 8, 8));
    eng::Sprite* fromPlain = eng::Sprite::createWithTexture(plain, eng::Rect(0, 0, 8, 8));
    eng::Sprite* empty = eng::Sprite::create();
    util_setGLAlpha(fromMapped);
    util_setGLAlpha(fromPlain);
    util_setGLAlpha(empty);
    util_setGLAlpha(nullptr);
    // The sprite gets the address of the map's state itself, not of a copy, so the state must
    // outlive its use through the sprite.
    EXPECT_EQ(fromMapped->getUserData(), &state);
    EXPECT_EQ(fromPlain->getUserData(), nullptr) << "a texture without an entry keeps its sprite as it is";
    EXPECT_EQ(empty->getUserData(), nullptr);

    _utilAlphaTextureMap.clear();
    // Same texture as before, but its entry is gone: the map is looked up at the time of the call.
    eng::Sprite* later = eng::Sprite::createWithTexture(mapped, eng::Rect(0, 0, 8, 8));
    util_setGLAlpha(later);
    EXPECT_EQ(later->getUserData(), nullptr) << "the packaged build fills nothing";
    // Gives back the references that came with new.
    for (eng::Texture2D* t : {mapped, plain, alpha}) t->release();
}
