#include "LoginScene.h"

#include <new>

#include "AppHooks.h"
#include "nodes/CreateWith.h"
#include "scene/Director.h"
#include "scene/Scene.h"

LoginScene* LoginScene::create() {
    return eng::createWith(new (std::nothrow) LoginScene(), [](LoginScene* s) { return s->init(); });
}

eng::Scene* LoginScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(LoginScene::create(), 0, 0);
    return scene;
}

void LoginScene::prepareAndLoadLobby() {
    const auto& createLobby = CLIENT::ClientHooks::get().createLobbyScene;
    eng::Scene* lobby = createLobby ? createLobby() : nullptr;
    if (lobby) eng::Director::getInstance()->replaceScene(lobby);
}

void LoginScene::registerWithAppBase() { AppHooks::get().createLoginScene = &LoginScene::scene; }
