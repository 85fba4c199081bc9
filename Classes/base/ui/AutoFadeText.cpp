/*
 * Shows a short text on a background picture in the middle of the screen and removes it by itself.
 * create makes the sprite, and show fills it, adds it to the current scene unless it already has a
 * parent, and starts the timed fade. The caller need not call close unless the toast should go
 * early.
 */
#include "ui/AutoFadeText.h"

#include <new>

#include "BaseScene.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "resources/SpriteFrameCache.h"

namespace {
constexpr float kTextScale = 0.9f;
}

AutoFadeText* AutoFadeText::create() {
    return eng::createWith(new (std::nothrow) AutoFadeText(),
                           [](AutoFadeText* toast) { return toast->init(); });
}

// 3 seconds give a hold of 2, while 1.5 would leave 0.5, which is below 1, so the hold is 0.5.
float AutoFadeText::holdSeconds(float seconds) {
    return seconds - 1.0f < 1.0f ? 0.5f : seconds - 1.0f;
}

void AutoFadeText::show(const char* text, float seconds) {
    BaseScene* scene = GlobalVar::curScene;
    if (!scene && !getParent()) {
        eng::log("AutoFadeText: no current scene to show \"%s\" on", text ? text : "");
        return;
    }
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(
            util_getAssetName(Constants::ASS_BG_RESULT))) {
        setSpriteFrame(frame);
    }
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Read after the frame is set, since the label is centred by this size.
    const eng::Size size = getContentSize();

    eng::Label* label =
        eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text ? text : "", eng::TextHAlignment::CENTER);
    const float hold = holdSeconds(seconds);
    if (label) {
        label->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setColor(eng::Color3B::YELLOW);
        label->setScale(kTextScale);
        label->setPosition(size.width / 2, size.height / 2);
        addChild(label);
        // The same timing as the toast's own sequence below, so text and background fade together.
        label->runAction(eng::Sequence::create(
            eng::DelayTime::create(hold), eng::FadeOut::create(kFadeSeconds), eng::RemoveSelf::create()));
    }
    const eng::Size screen = util_getScreenSize();
    setPosition(screen.width / 2, screen.height / 2);
    // scene is not null here: without a parent, a null scene has already returned above.
    if (!getParent()) scene->addChild(this, kZOrder);
    runAction(eng::Sequence::create(eng::DelayTime::create(hold), eng::FadeOut::create(kFadeSeconds),
                                    eng::RemoveSelf::create()));
}

void AutoFadeText::close() {
    removeFromParentAndCleanup(true);
}
