/*
 * Builds a one-line banner at the top of the current scene and takes it away again with an upward
 * slide. show() draws strip and text, attaches the node if it has no parent and, for a positive
 * time, queues the slide; hide() starts the same slide at once. Both slides end by removing the
 * node from its parent.
 */
#include "ui/HeadbandMessage.h"

#include <new>

#include "BaseScene.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilNode.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"

namespace {
constexpr float kTextScale = 0.8f;
}

HeadbandMessage* HeadbandMessage::create() {
    return eng::createWith(new (std::nothrow) HeadbandMessage(),
                           [](HeadbandMessage* band) { return band->init(); });
}

void HeadbandMessage::show(const char* text, float seconds, float alpha) {
    BaseScene* scene = GlobalVar::curScene;
    if (!scene) {
        eng::log("HeadbandMessage: no current scene to show \"%s\" on", text ? text : "");
        return;
    }
    const eng::Size screen = util_getScreenSize();
    eng::Node* strip = util_drawRect(eng::Rect(0, 0, screen.width, kHeight), eng::Color4F(0, 0, 0, alpha));
    strip->setAnchorPoint(eng::Vec2::ZERO);
    // Added before the label so that, at equal z, the text draws over the strip.
    addChild(strip);
    setContentSize(eng::Size(screen.width, kHeight));

    eng::Label* label =
        eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text ? text : "", eng::TextHAlignment::CENTER);
    if (label) {
        label->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setColor(eng::Color3B::WHITE);
        label->setScale(kTextScale);
        label->setPosition(screen.width / 2, kHeight / 2);
        addChild(label);
    }

    if (!getParent()) scene->addChild(this, kZOrder);
    // The strip hangs from the top edge: on a screen 720 high it sits at y 620 and reaches up to
    // 720, and the slide to y 720 puts it just outside.
    setPosition(0, screen.height - kHeight);
    if (seconds > 0.0f) {
        runAction(eng::Sequence::create(eng::DelayTime::create(seconds),
                                        eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, screen.height)),
                                        eng::RemoveSelf::create()));
    }
}

void HeadbandMessage::hide() {
    const eng::Size screen = util_getScreenSize();
    runAction(eng::Sequence::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, screen.height)),
                                    eng::RemoveSelf::create()));
}
