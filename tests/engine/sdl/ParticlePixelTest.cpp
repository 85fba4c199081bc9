// Particles on real pixels: they paint round the emitter, in their colour, covering or adding
// light as their file says.
#include "PixelFixture.h"
#include "nodes/LayerColor.h"
#include "nodes/ParticleSystem.h"

namespace eng::testing {
namespace {

using ParticlePixelTest = PixelFixture;

// Still particles 20 units wide, red, in the middle of a white dot texture.
std::string effect(int blendDestination) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><integer>5</integer><key>emissionRate</key><real>1000</real>"
           "<key>duration</key><real>-1</real><key>particleLifespan</key><real>10</real>"
           "<key>speed</key><real>0</real><key>startParticleSize</key><real>20</real>"
           "<key>finishParticleSize</key><real>20</real>"
           "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>"
           "<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>"
           "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0</real>"
           "<key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>1</real>"
           "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>" +
           std::to_string(blendDestination) +
           "</integer><key>textureFileName</key><string>dot.png</string></dict></plist>\n";
}

TEST_F(ParticlePixelTest, ParticlesPaintWhereTheEmitterStands) {
    writeSolidPng("dot.png", 8, 8, kWhite);
    struct Case {
        const char* what;
        int blendDestination;
        Color4B expected;  // over a blue ground
    } cases[] = {
        {"covering", 771, kRed},                   // one minus source alpha: the particle covers
        {"adding", 1, Color4B(255, 0, 255, 255)},  // one: its light adds to the blue
    };
    LayerColor* ground = LayerColor::create(kBlue, kW, kH);
    scene->addChild(ground);
    for (const Case& c : cases) {
        writeFile(std::string(c.what) + ".plist", effect(c.blendDestination));
        ParticleSystem* fx = ParticleSystem::create(std::string(c.what) + ".plist");
        ASSERT_TRUE(fx->isLoaded());
        fx->setPosition(Vec2(60, 90));
        scene->addChild(fx);
        director->mainLoop(0.025f);
        ASSERT_EQ(fx->getParticleCount(), 5);
        render();
        snapshot(std::string("particles_") + c.what);
        EXPECT_TRUE(near(at(60, 90), c.expected, 6)) << c.what;
        EXPECT_TRUE(near(at(55, 85), c.expected, 6)) << c.what;  // within its 20 units
        EXPECT_TRUE(near(at(60, 110), kBlue, 6)) << c.what;      // beyond them
        EXPECT_TRUE(near(at(150, 40), kBlue, 6)) << c.what;

        // The particles move with their emitter.
        fx->setPosition(Vec2(150, 40));
        render();
        EXPECT_TRUE(near(at(150, 40), c.expected, 6)) << c.what;
        EXPECT_TRUE(near(at(60, 90), kBlue, 6)) << c.what;
        fx->removeFromParent();
    }
}

}  // namespace
}  // namespace eng::testing
