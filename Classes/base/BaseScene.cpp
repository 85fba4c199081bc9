#include "BaseScene.h"

#include "FakeServer.h"
#include "GlobalVar.h"
#include "scheduler/Scheduler.h"

BaseScene::BaseScene() {
    _contentHolder = PausableNode::create();
    if (_contentHolder) addChild(_contentHolder, 0);
    GlobalVar::curScene = this;
    schedule([this](float elapsed) { loop(elapsed); }, kTickSeconds, eng::Scheduler::REPEAT_FOREVER, 0.0f, kTickKey);
}

BaseScene::~BaseScene() {
    unschedule(kTickKey);
    _contentHolder = nullptr;
    // A scene that dies while still current leaves no dangling pointer behind.
    if (GlobalVar::curScene == this) GlobalVar::curScene = nullptr;
}

std::function<void(float)> BaseScene::serverStep;

void BaseScene::loop(float) {
    if (serverStep) serverStep(kTickSeconds);
    else FakeServer::getInstance()->loop(kTickSeconds);
}

void BaseScene::pauseRender() {
    if (_contentHolder) _contentHolder->pauseRender();
}

void BaseScene::resumeRender() {
    if (_contentHolder) _contentHolder->resumeRender();
}
