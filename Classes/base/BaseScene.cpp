#include "BaseScene.h"

#include "GlobalVar.h"

BaseScene::BaseScene() { GlobalVar::curScene = this; }

BaseScene::~BaseScene() {
    if (GlobalVar::curScene == this) GlobalVar::curScene = nullptr;
}
