#include "MsgBox.h"

#include <new>

#include "BaseScene.h"
#include "GlobalVar.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"

MsgBox* MsgBox::create() {
    return eng::createWith(new (std::nothrow) MsgBox(), [](MsgBox* box) { return box->init(); });
}

void MsgBox::show(const char* text, bool twoButtons, float delay) {
    _text = text ? text : "";
    _twoButtons = twoButtons;
    BaseScene* scene = GlobalVar::curScene;
    if (!scene) {
        eng::log("MsgBox: no current scene to show \"%s\" on", _text.c_str());
        return;
    }
    if (delay > 0.0f) {
        retain();
        scene->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([this] {
            if (GlobalVar::curScene) GlobalVar::curScene->addChild(this, kZOrder);
            release();
        })));
        return;
    }
    scene->addChild(this, kZOrder);
}

void MsgBox::onAnswer(bool accepted) {
    retain();  // the callback may replace the scene that holds the box
    std::function<void(bool)> answer = callback;
    removeFromParent();
    if (answer) answer(accepted);
    release();
}
