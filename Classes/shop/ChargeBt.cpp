#include "ChargeBt.h"

#include <new>

#include "Constants.h"
#include "LobbyStandIns.h"
#include "ShopHooks.h"
#include "Util.h"
#include "actions/Actions.h"
#include "nodes/CreateWith.h"
#include "nodes/Sprite.h"

ChargeBt* ChargeBt::create() {
    return eng::createWith(new (std::nothrow) ChargeBt(), [](ChargeBt* b) { return b->init(); });
}

bool ChargeBt::init() {
    if (!eng::ui::Button::init()) return false;
    // The normal picture serves for the pressed and disabled looks too.
    loadTextures(util_getAssetName(Constants::ASS_BT_CHARGE), "", "", eng::ui::TextureResType::PLIST);
    setTouchEnabled(true);
    setEnabled(true);
    setName(LobbyStandIns::kNameCharge);  // the name the lobby's plain stand-in has
    addTouchEventListener([this](eng::Ref* sender, TouchEventType type) { onBtTouch(sender, type); });

    eng::Sprite* glow = util_getSprite(Constants::ASS_ICO_CHARGE_EFF);
    glow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size size = getContentSize();
    glow->setPosition(size.width / 2, size.height / 2);
    addChild(glow, 0, kTagGlow);
    // It starts fully shown, so the first fade-in changes nothing: shown 3 s, then the 9 s cycle.
    glow->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::FadeIn::create(kFadeInSeconds), eng::DelayTime::create(kShownSeconds),
        eng::FadeOut::create(kFadeOutSeconds), eng::DelayTime::create(kHiddenSeconds))));
    glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(kTurnSeconds, 360.0f)));
    return true;
}

void ChargeBt::onBtTouch(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    util_showTopup();
}
