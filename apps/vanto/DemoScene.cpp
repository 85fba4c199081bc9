#include "DemoScene.h"

#include "nodes/LayerColor.h"
#include "scene/Director.h"

namespace DemoScene {

eng::Scene* create() {
    eng::Scene* scene = eng::Scene::create();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    scene->addChild(eng::LayerGradient::create(eng::Color4B(10, 70, 40, 255), eng::Color4B(20, 110, 60, 255)));
    eng::LayerColor* panel = eng::LayerColor::create(eng::Color4B(200, 180, 90, 255), visible.width / 3, visible.height / 3);
    panel->setPosition(eng::Vec2(visible.width / 3, visible.height / 3));
    scene->addChild(panel);
    return scene;
}

}  // namespace DemoScene
