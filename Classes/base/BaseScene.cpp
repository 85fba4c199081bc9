#include "BaseScene.h"

#include "FakeServer.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "UtilText.h"
#include "base/Log.h"
#include "resources/UserDefault.h"
#include "scheduler/Scheduler.h"

BaseScene::BaseScene() {
    _contentHolder = PausableNode::create();
    if (_contentHolder) addChild(_contentHolder, 0);
    GlobalVar::curScene = this;
    schedule([this](float elapsed) { loop(elapsed); }, kTickSeconds, eng::Scheduler::REPEAT_FOREVER, 0.0f,
             kTickKey);
}

BaseScene::~BaseScene() {
    unschedule(kTickKey);
    _contentHolder = nullptr;
    // A scene that dies while still current leaves no dangling pointer behind.
    if (GlobalVar::curScene == this) GlobalVar::curScene = nullptr;
}

std::function<void(float)> BaseScene::serverStep;

void BaseScene::loop(float) {
    if (serverStep)
        serverStep(kTickSeconds);
    else
        FakeServer::getInstance()->loop(kTickSeconds);
    warnIfProgressNotSaved();
}

void BaseScene::warnIfProgressNotSaved() {
    // The settings store holds the account: when it cannot be written, the player's chips are lost
    // at exit. He is told once, on the screen, and plays on.
    if (GlobalVar::toldProgressNotSaved || eng::UserDefault::getInstance()->getFailedFlushCount() == 0)
        return;
    GlobalVar::toldProgressNotSaved = true;
    eng::log("the player is told his progress is not being saved");
    if (MsgBox* box = MsgBox::create()) box->show(util_getText("progressNotSaved").c_str(), false, 0);
}

void BaseScene::pauseRender() {
    if (_contentHolder) _contentHolder->pauseRender();
}

void BaseScene::resumeRender() {
    if (_contentHolder) _contentHolder->resumeRender();
}
