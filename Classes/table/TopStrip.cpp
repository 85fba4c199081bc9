/*
 * Builds the strip at the top of a table, adds it to the scene and returns pointers to the strip
 * and its quit menu. If the strip cannot be made, both pointers stay null.
 */
#include "TopStrip.h"

#include "MenuQuitRoom.h"
#include "ShopHooks.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace {
constexpr float kDesignWidth = 2560.0f;
constexpr float kInset = 20.0f;  // from the strip's left and right ends
constexpr float kDrop = 30.0f;   // how far the strip sits below the screen's top
}  // namespace

TopStrip addTopStrip(eng::Node* scene, float W, float H, const TopStripZ& z, const char* table) {
    TopStrip made;
    eng::Node* strip = eng::Node::create();
    if (!strip) return made;
    made.strip = strip;
    strip->setName(kTopStripName);
    strip->setContentSize(eng::Size(kDesignWidth, H));
    scene->addChild(strip, z.strip);
    // A screen 1920 wide gives a scale of 0.75; a wider one than the design keeps 1.
    if (W < kDesignWidth) strip->setScale(W / kDesignWidth);
    made.quitMenu = MenuQuitRoom::create();
    if (made.quitMenu) {
        const eng::Size size = made.quitMenu->getSize();
        made.quitMenu->setPosition(size.width * 0.5f + kInset, H - size.height * 0.5f);
        made.quitMenu->setAnchorPoint(eng::Vec2(0, 0));
        strip->addChild(made.quitMenu, z.menu);
    }
    if (util_checkShowTopUP()) {
        // A hook that is not set and a hook that returns null both end in the log line.
        eng::Node* charge = ShopHooks::get().createChargeBt ? ShopHooks::get().createChargeBt() : nullptr;
        if (charge) {
            charge->setPosition(kDesignWidth - kInset, H);
            charge->setAnchorPoint(eng::Vec2(1, 1));
            strip->addChild(charge, z.charge);
        } else {
            eng::log("%s table: no top-up button (the shop is not there)", table);
        }
    }
    // With H 1080 and scale 0.75, y is 270 - 30 = 240; the strip, now 810 high, ends at 1050, 30
    // below the top.
    strip->setPositionY((1 - strip->getScale()) * H - kDrop);
    return made;
}
