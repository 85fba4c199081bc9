/*
 * Sets up a screen's root so that scale and rotation turn about its middle while its position
 * places its corner.
 */
#include "scene/Scene.h"

#include <new>

#include "scene/Director.h"

namespace eng {

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Scene* Scene::create() {
    return initAndAutorelease(new (std::nothrow) Scene());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
