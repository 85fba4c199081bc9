/*
 * Supplies the background pictures the shop's dialogs lay their content on. One function returns a
 * picture that still has to be added to a parent; the other builds the frame straight into the
 * window and returns the size its caller places everything else by.
 */
#include "ShopPicture.h"

#include <algorithm>

#include "Constants.h"
#include "DlgMgr.h"
#include "Util.h"
#include "nodes/Label.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"

eng::Node* shop_pictureAtLeast(const char* name, const eng::Size& least) {
    eng::Scale9Sprite* picture = eng::Scale9Sprite::createWithSpriteFrameName(util_getAssetName(name));
    if (!picture) return util_getSprite(name);
    const eng::Size size = picture->getContentSize();
    // Each side grows on its own, and a least of 0 leaves that side alone: 900 by 1000 with a
    // least of 0 by 1250 becomes 900 by 1250.
    if (size.width < least.width || size.height < least.height)
        picture->setContentSize(
            eng::Size(std::max(size.width, least.width), std::max(size.height, least.height)));
    return picture;
}

eng::Size shop_frameReportWindow(eng::Node* window, const std::string& title, int titleTag) {
    constexpr float kTitleFromTop = 30.0f;
    // Every touch is the window's, so nothing beneath it reacts; one beside it does not close it.
    util_claimEveryTouch(window);
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_MSGBOX);
    background->setAnchorPoint(eng::Vec2::ZERO);
    background->setPosition(0, 0);
    window->addChild(background, 1);
    const eng::Size size = background->getContentSize();
    window->setContentSize(size);
    eng::Label* label =
        eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE, title, eng::TextHAlignment::CENTER);
    if (!label) label = eng::Label::create();
    label->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    label->setPosition(size.width / 2, size.height - kTitleFromTop);
    window->addChild(label, 4, titleTag);
    return size;
}
