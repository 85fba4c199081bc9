#include "VantoScene.h"

#include <new>

#include "AppHooks.h"
#include "nodes/CreateWith.h"

VantoScene* VantoScene::create() {
    return eng::createWith(new (std::nothrow) VantoScene(), [](VantoScene* s) { return s->init(); });
}

void VantoScene::reloadAvatars() {}

void VantoScene::registerWithAppBase() {
    AppHooks::get().isTableScene = [](BaseScene* scene) { return dynamic_cast<VantoScene*>(scene) != nullptr; };
    AppHooks::get().reloadAvatars = [](BaseScene* scene) {
        if (auto* table = dynamic_cast<VantoScene*>(scene)) table->reloadAvatars();
    };
}
