#pragma once
// An empty first screen for the app base's own tests: the launch and the return to login need a
// login scene, but not the real one's content check, font check and connection.
#include <new>

#include "AppHooks.h"
#include "BaseScene.h"
#include "nodes/CreateWith.h"
#include "scene/Scene.h"

class StandInLoginScene : public BaseScene {
  public:
    static StandInLoginScene* create() {
        return eng::createWith(new (std::nothrow) StandInLoginScene(),
                               [](StandInLoginScene* s) { return s->init(); });
    }
    static eng::Scene* scene() {
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(StandInLoginScene::create(), 0, 0);
        return scene;
    }
    static void registerWithAppBase() { AppHooks::get().createLoginScene = &StandInLoginScene::scene; }
};
