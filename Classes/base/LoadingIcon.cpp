/*
 * Puts a spinner in the middle of the current scene, first removing the one found under the same
 * tag, so repeated requests replace each other instead of stacking up.
 */
#include "LoadingIcon.h"

#include <new>

#include "BaseScene.h"
#include "GlobalVar.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "scene/Director.h"

LoadingIcon* LoadingIcon::create() {
    return eng::createWith(new (std::nothrow) LoadingIcon(), [](LoadingIcon* icon) { return icon->init(); });
}

LoadingIcon* util_showLoadingIcon(float seconds) {
    BaseScene* scene = GlobalVar::curScene;
    if (!scene) {
        eng::log("loading icon: no current scene");
        return nullptr;
    }
    if (eng::Node* old = scene->getChildByTag(LoadingIcon::kTag)) old->removeFromParent();
    LoadingIcon* icon = LoadingIcon::create();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    icon->setPosition(visible.width / 2, visible.height / 2);
    scene->addChild(icon, LoadingIcon::kZOrder, LoadingIcon::kTag);
    // Zero or a negative time leaves the icon up until someone removes it. The action runs on the
    // icon itself, so it can only remove this icon and not one that replaced it.
    if (seconds > 0.0f) {
        icon->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create()));
    }
    return icon;
}
