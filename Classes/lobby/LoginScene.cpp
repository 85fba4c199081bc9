#include "LoginScene.h"

#include <new>

#include "AppHooks.h"
#include "nodes/CreateWith.h"
#include "scene/Scene.h"

LoginScene* LoginScene::create() {
    return eng::createWith(new (std::nothrow) LoginScene(), [](LoginScene* s) { return s->init(); });
}

eng::Scene* LoginScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(LoginScene::create(), 0, 0);
    return scene;
}

void LoginScene::registerWithAppBase() { AppHooks::get().createLoginScene = &LoginScene::scene; }
