#include "DesktopVideo.h"

#include "DlgMgr.h"
#include "JavaBridge.h"
#include "NativeEntryPoints.h"
#include "base/Log.h"
#include "nodes/LayerColor.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scheduler/Scheduler.h"

namespace DesktopVideo {

namespace {

using platform::JavaBridge;

constexpr int kTagPlayed = 1;  // the bar's played part, inside the video's node
float s_elapsed = 0.0f;
int s_target = 0;  // the scheduler's handle of the playing video

eng::Scheduler* scheduler() {
    return eng::Director::getInstance()->getScheduler();
}
bool isPlaying() {
    return scheduler()->isUpdateScheduled(&s_target);
}

// The picture: the whole screen dark, a 16:9 frame in the middle and, under it, the bar of the
// time played.
eng::Node* makePicture() {
    eng::Director* director = eng::Director::getInstance();
    const eng::Size size = director->getVisibleSize();
    eng::LayerColor* video = eng::LayerColor::create(eng::Color4B(8, 8, 12, 255), size.width, size.height);
    video->setPosition(director->getVisibleOrigin());
    const float frameWidth = size.width * 0.6f;
    const float frameHeight = frameWidth * 9.0f / 16.0f;
    eng::LayerColor* frame = eng::LayerColor::create(eng::Color4B(40, 70, 120, 255), frameWidth, frameHeight);
    frame->setPosition((size.width - frameWidth) / 2, (size.height - frameHeight) / 2);
    video->addChild(frame);
    const float barY = (size.height - frameHeight) / 2 - 60.0f;
    eng::LayerColor* track = eng::LayerColor::create(eng::Color4B(60, 60, 60, 255), frameWidth, 16.0f);
    track->setPosition(frame->getPositionX(), barY);
    video->addChild(track);
    eng::LayerColor* played = eng::LayerColor::create(eng::Color4B(255, 215, 2, 255), frameWidth, 16.0f);
    played->setIgnoreAnchorPointForPosition(false);
    played->setAnchorPoint(eng::Vec2(0, 0));
    played->setPosition(frame->getPositionX(), barY);
    played->setScaleX(0.0f);
    video->addChild(played, 0, kTagPlayed);
    // A video takes the whole screen: nothing beneath it can be touched while it plays.
    util_addSwallowTouch(video);
    return video;
}

// Each frame of the video: it stays over whatever scene runs (a scene may be replaced beneath
// it), its bar follows the time, and at its end it goes and reports itself watched.
void tick(float dt) {
    s_elapsed += dt;
    eng::Node* shown = playing();
    if (s_elapsed >= kSeconds) {
        scheduler()->unscheduleUpdate(&s_target);
        if (shown) shown->removeFromParent();
        eng::log("desktop video: watched to the end");
        Java_utils_Utils_didCompleteAdMustReward(kRewardAmount);
        return;
    }
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (!shown) {
        shown = makePicture();
        scene->addChild(shown, kZOrder, kTag);
    }
    if (eng::Node* played = shown->getChildByTag(kTagPlayed)) played->setScaleX(s_elapsed / kSeconds);
}

void show() {
    if (isPlaying()) {
        eng::log("desktop video: one is playing already");
        return;
    }
    s_elapsed = 0.0f;
    scheduler()->scheduleUpdate(tick, &s_target, 0, false);
    tick(0.0f);
    eng::log("desktop video: playing for %.0f s", kSeconds);
}

}  // namespace

void install() {
    JavaBridge* bridge = JavaBridge::getInstance();
    bridge->setResult(JavaBridge::kUtilsClass, "hasRewardedVideo", "()Z", eng::Value(true));
    bridge->setResult(JavaBridge::kUtilsClass, "getAndroidVer", "()I", eng::Value(kAndroidVersion));
    bridge->setHandler(JavaBridge::kUtilsClass, "showRewardedVideo", "()V", [](const eng::ValueVector&) {
        show();
        return eng::Value();
    });
}

eng::Node* playing() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(kTag) : nullptr;
}

}  // namespace DesktopVideo
