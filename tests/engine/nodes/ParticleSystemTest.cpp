// The particle emitter on the fixed-step clock: how many it emits, how long they live, how they
// move, when it stops, and what a bad file gives.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "EngineFixture.h"
#include "TempDir.h"
#include "base/Log.h"
#include "nodes/ParticleSystem.h"
#include "resources/FileUtils.h"

namespace eng::testing {
namespace {

// Writes small particle files into a temporary directory, puts each effect in the running scene
// and reads its quads back from the draw record. Every effect placed here is named "fx", so a test
// that places several removes one before the next; otherwise the lookup by name would be
// ambiguous.
class ParticleSystemTest : public EngineFixture {
  protected:
    void SetUp() override {
        // The base fixture comes up first and goes down last, since running a scene needs the
        // engine.
        EngineFixture::SetUp();
        LogCapture::start();
        scene = runScene();
    }
    void TearDown() override {
        LogCapture::stop();
        EngineFixture::TearDown();
    }

    // A particle file with these numbers over a still, single-coloured base.
    std::string writeEffect(const std::string& name, const std::map<std::string, double>& settings) {
        // The base never stops emitting and its particles stand still. With 100 particles living
        // 10 s each, it emits 10 a second unless a test sets its own rate.
        std::map<std::string, double> all = {
            {"maxParticles", 100}, {"duration", -1}, {"particleLifespan", 10},
            {"speed", 0},          {"angle", 90},    {"startParticleSize", 8}};
        // Replaces a base value or adds a key, so a test lists only what differs.
        for (const auto& kv : settings) all[kv.first] = kv.second;
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& kv : all)
            text += "<key>" + kv.first + "</key><real>" + std::to_string(kv.second) + "</real>\n";
        text += "<key>textureFileName</key><string>dot.png</string>\n</dict>\n</plist>\n";
        FileUtils::getInstance()->writeStringToFile(text, dir.path + name);
        return dir.path + name;
    }
    // Returns a pointer the caller doesn't own. A test that looks at the effect after it may have
    // left the scene has to retain it first.
    ParticleSystem* place(const std::string& file, const Vec2& at = Vec2(500, 400)) {
        ParticleSystem* system = ParticleSystem::create(file);
        system->setName("fx");
        system->setPosition(at);
        scene->addChild(system);
        return system;
    }
    // Gives a reference into the draw record, or to a static empty list when nothing named "fx"
    // was drawn; the static outlives the call. Quads needed after further frames have to be
    // copied.
    const std::vector<ParticleQuad>& drawn() {
        const RecordedDraw* draw = recorder().findByName("fx");
        static const std::vector<ParticleQuad> none;
        return draw ? draw->record.particles : none;
    }

    TempDir dir;
    Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsTotal) {
    struct Case {
        std::map<std::string, double> settings;
        float seconds;
        int expected;
    } cases[] = {
        {{}, 1.0f, 10},  // 100 particles living 10 s: 10 a second
        {{}, 2.5f, 25},
        {{{"emissionRate", 40}}, 0.5f, 20},                        // a rate of its own
        {{{"emissionRate", 40}, {"maxParticles", 12}}, 1.0f, 12},  // never more than the total
        {{{"emissionRate", 0}}, 1.0f, 0},
    };
    // Numbers the files so that no case reads another's. It is raised before the checks, so the
    // messages count cases from 1.
    int n = 0;
    for (const Case& c : cases) {
        ParticleSystem* system = place(writeEffect("rate" + std::to_string(n++) + ".plist", c.settings));
        // Adding 0.5 rounds to the nearest step; a quotient just under a whole number would
        // otherwise lose a frame. 2.5 s is 100 steps.
        frames(static_cast<int>(c.seconds / kDt + 0.5f));
        // The longest run is 2.5 s and a life is 10 s, so none has died and the count is all that
        // was emitted.
        EXPECT_EQ(system->getParticleCount(), c.expected) << c.seconds << " s, case " << n;
        EXPECT_EQ(static_cast<int>(drawn().size()), c.expected);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLife) {
    // At 100 a second each 0.025 s step adds 2.5 particles, so four steps make ten. The duration
    // of 0.09 s ends inside the fourth step, which still counts in full.
    ParticleSystem* system = place(
        writeEffect("life.plist", {{"emissionRate", 100}, {"particleLifespan", 0.5}, {"duration", 0.09}}));
    frames(4);  // 0.1 s: emitting stops with ten alive
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 10);
    frames(18);  // 0.55 s in: the first ones are gone, the last still live
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_LT(system->getParticleCount(), 10);
    // Now 0.65 s in, past the 0.1 + 0.5 s at which the last particle dies.
    frames(4);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(ParticleSystemTest, GravityAndSpeedMoveParticlesAfterTheyLeaveTheEmitter) {
    struct Case {
        std::map<std::string, double> settings;
        Vec2 direction;  // where the particle ends up from the emitter
    } cases[] = {
        {{{"gravityy", -200}}, Vec2(0, -1)},  // falls
        {{{"gravityy", 300}}, Vec2(0, 1)},    // rises (smoke)
        {{{"gravityx", 200}}, Vec2(1, 0)},
        {{{"speed", 100}, {"angle", 180}}, Vec2(-1, 0)},  // thrown left, no gravity
    };
    int n = 0;
    for (const Case& c : cases) {
        std::map<std::string, double> settings = c.settings;
        // A single particle, born in the first step and living 10 s, stays the same one through
        // all 40 frames.
        settings["maxParticles"] = 1;
        settings["emissionRate"] = 1000;  // out at once
        ParticleSystem* system = place(writeEffect("move" + std::to_string(n++) + ".plist", settings));
        frames(40);  // 1 s
        ASSERT_EQ(drawn().size(), 1u);
        // Quads are in the node's own space with the emitter at its anchor point, so the
        // difference is the distance travelled.
        Vec2 moved = drawn()[0].position - system->getAnchorPointInPoints();
        // The dot product with a unit direction is the way made along it. A gravity of 200 gives
        // about 0.5 * 200 * 1 * 1 = 100 in a second, and so does a speed of 100, well over the 40
        // asked for.
        EXPECT_GT(moved.x * c.direction.x + moved.y * c.direction.y, 40.0f) << "case " << n;
        // The cross product is the drift to the side, which has to be nil.
        EXPECT_NEAR(moved.x * c.direction.y - moved.y * c.direction.x, 0.0f, 0.01f) << "case " << n;
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ColourAndSizeRunFromStartToEnd) {
    ParticleSystem* system = place(writeEffect("fade.plist", {{"maxParticles", 1},
                                                              {"emissionRate", 1000},
                                                              {"particleLifespan", 1},
                                                              {"startParticleSize", 40},
                                                              {"finishParticleSize", 0},
                                                              {"startColorRed", 1},
                                                              {"startColorGreen", 0},
                                                              {"startColorBlue", 0},
                                                              {"startColorAlpha", 1},
                                                              {"finishColorRed", 0},
                                                              {"finishColorGreen", 0},
                                                              {"finishColorBlue", 1},
                                                              {"finishColorAlpha", 0}}));
    frames(20);  // half its life
    ASSERT_EQ(drawn().size(), 1u);
    // Halfway, 40 to 0 is 20 and a channel between 0 and 1 is about 128. One step changes the size
    // by 1 and a channel by about 6.4, so the tolerances allow for being one step off.
    EXPECT_NEAR(drawn()[0].size, 20.0f, 1.5f);
    EXPECT_NEAR(drawn()[0].color.r, 128, 8);
    EXPECT_NEAR(drawn()[0].color.b, 128, 8);
    EXPECT_NEAR(drawn()[0].color.a, 128, 8);
    (void)system;
}

TEST_F(ParticleSystemTest, AFiniteEffectStopsAndLeavesItsParentOnlyWhenAskedTo) {
    for (bool autoRemove : {false, true}) {
        ParticleSystem* system =
            place(writeEffect("burst.plist", {{"duration", 0.5}, {"particleLifespan", 0.3}}));
        system->setAutoRemoveOnFinish(autoRemove);
        // Keeps the effect readable after automatic removal drops the scene's hold on it; the
        // release at the end of the loop is its counterpart.
        system->retain();
        // 0.525 s: emission ended at 0.5 s, but particles born last live until about 0.8 s, so the
        // effect is inactive without being finished.
        frames(21);
        EXPECT_FALSE(system->isActive());
        EXPECT_GT(system->getParticleCount(), 0);  // the last ones still fly
        EXPECT_EQ(system->getParent(), scene);
        // 35 frames in all, 0.875 s, by which time the last particle is gone.
        frames(14);
        EXPECT_TRUE(system->isFinished());
        // One check for both rounds: the parent is gone exactly when removal was asked for.
        EXPECT_EQ(system->getParent() == nullptr, autoRemove);
        // A restarted effect emits again.
        if (!autoRemove) {
            system->resetSystem();
            // 0.1 s into the new run, well inside its 0.5 s duration.
            frames(4);
            EXPECT_TRUE(system->isActive());
            EXPECT_GT(system->getParticleCount(), 0);
            system->removeFromParent();
        }
        system->release();
    }
}

TEST_F(ParticleSystemTest, TheSameStepsGiveTheSameParticles) {
    std::string file = writeEffect("spray.plist", {{"speed", 200},
                                                   {"speedVariance", 80},
                                                   {"angleVariance", 180},
                                                   {"gravityy", -100},
                                                   {"sourcePositionVariancex", 20},
                                                   {"particleLifespanVariance", 2}});
    std::vector<ParticleQuad> runs[3];
    // Runs 0 and 1 use the default seed and must match although one follows the other, so no
    // random state may carry over between effects.
    for (int i = 0; i < 3; ++i) {
        std::vector<ParticleQuad>& run = runs[i];
        ParticleSystem* system = place(file);
        if (i == 2) system->setRandomSeed(7);  // a seed of its own: another spray
        frames(30);
        // Copies the quads, because the effect and its record do not last beyond this round.
        run = drawn();
        system->removeFromParent();
    }
    // Equal sizes are asserted first, since the loop below indexes both runs together.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    ASSERT_GT(runs[0].size(), 5u);
    for (size_t i = 0; i < runs[0].size(); ++i) EXPECT_EQ(runs[0][i].position, runs[1][i].position);
    EXPECT_NE(runs[0][0].position, runs[0][1].position);  // the variances do vary
    // Another seed changes the paths but not the number: after 0.75 s no particle has reached the
    // end of its life of roughly 8 to 12 s.
    ASSERT_EQ(runs[2].size(), runs[0].size());
    EXPECT_NE(runs[2][0].position, runs[0][0].position);
}

TEST_F(ParticleSystemTest, ABadFileIsLoggedAndGivesAnEmptyEffect) {
    // The cut file breaks off inside an element, while the other one is no markup at all; both
    // must end in the same log message.
    FileUtils::getInstance()->writeStringToFile("<plist><dict><key>maxParticles</key><real>",
                                                dir.path + "cut.plist");
    FileUtils::getInstance()->writeStringToFile("not a plist at all", dir.path + "junk.plist");
    struct Case {
        std::string file;
        const char* logged;
    } cases[] = {
        {dir.path + "absent.plist", "not found"},
        {dir.path + "cut.plist", "holds no effect"},
        {dir.path + "junk.plist", "holds no effect"},
    };
    for (const Case& c : cases) {
        LogCapture::start();
        ParticleSystem* system = place(c.file);
        ASSERT_NE(system, nullptr);
        EXPECT_FALSE(system->isLoaded());
        EXPECT_TRUE(LogCapture::contains(c.logged)) << c.file;
        // A full second, in which the base effect would have emitted 10 particles.
        frames(40);
        EXPECT_EQ(system->getParticleCount(), 0);
        EXPECT_NE(recorder().findByName("fx"), nullptr);  // placed and drawn, empty
        system->removeFromParent();
    }
    // Numbers out of all measure are kept in bounds.
    LogCapture::start();
    // At a billion a second, two frames alone would ask for 50 million particles; the negative
    // life has to be survived as well.
    ParticleSystem* huge = place(
        writeEffect("huge.plist", {{"maxParticles", 1e9}, {"emissionRate", 1e9}, {"particleLifespan", -5}}));
    EXPECT_TRUE(LogCapture::contains("kept to"));
    frames(2);
    EXPECT_LE(huge->getParticleCount(), 10000);
}

}  // namespace
}  // namespace eng::testing
