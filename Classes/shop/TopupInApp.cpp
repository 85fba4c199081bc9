/*
 * Lays the store's packages out as a scrolling list and turns a tap into a platform purchase. The
 * constructor fills three parallel lists, and init walks them by one index to build a row of
 * button, chip picture, amount and coin. The product id travels as the button's name: init writes
 * it there and onBtTouch reads it back, so a handler needs no row number. The dialog keeps no
 * purchase state, which is why it can close as soon as the request is handed over.
 */
#include "TopupInApp.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "Constants.h"
#include "DlgMgr.h"
#include "PlatformCall.h"
#include "ShopPicture.h"
#include "Util.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"
#include "ui/VScrollList.h"

namespace {

const eng::Color3B kButtonTitle(30, 30, 30);
const eng::Color3B kChipsColour(255, 247, 162);

}  // namespace

// The three lists are parallel: init loops over the length of prices and uses the same index in
// chips and productIds without a bounds check. A new package therefore needs an entry at the same
// position in each of them.
TopupInApp::TopupInApp()
    : prices{0.99f, 2.99f, 4.99f, 9.99f, 19.99f, 49.99f, 99.99f},
      chips{1500000, 4600000, 7800000, 16000000, 33300000, 84800000, 175800000},
      productIds{"vantooff_1",  "vantooff_3",  "vantooff_5",  "vantooff_10",
                 "vantooff_20", "vantooff_50", "vantooff_100"} {}

// Both a failed allocation and a failed init are meant to end as null here, so a caller must test
// the result before showing it.
TopupInApp* TopupInApp::create() {
    TopupInApp* dialog =
        eng::createWith(new (std::nothrow) TopupInApp(), [](TopupInApp* d) { return d->init(); });
    if (!dialog) eng::log("shop: the store purchase dialog could not be built");
    return dialog;
}

std::string TopupInApp::priceText(float price) {
    char text[32];
    // The shortest form hides the float's rounding error: 99.99f widens to about 99.989998, which
    // six significant digits round to 99.9900, and %g then drops the zeros to give "99.99".
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(price));
    return text;
}

std::string TopupInApp::chipPicture(int index) {
    // Counts down from the wanted index, so with pictures 0 to 5 in the atlas, index 6 gets
    // picture 5. If none is found, the name for the original index is returned, not an empty
    // string.
    for (int i = index; i >= 0; --i) {
        const std::string name = Constants::ASS_BT_CHIP_PREFIX + std::to_string(i);
        if (util_checkHasFrameName(name)) return name;
    }
    return Constants::ASS_BT_CHIP_PREFIX + std::to_string(index);
}

bool TopupInApp::init() {
    if (!Dlg::init()) return false;
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_MSGBOX);
    background->setAnchorPoint(eng::Vec2::ZERO);
    addChild(background, 1);
    const eng::Size box = background->getContentSize();
    const float w = box.width, h = box.height;
    setContentSize(box);
    util_addClosedWhenClickOutside(this, true);
    util_addSwallowTouch(background);

    // The panel fills the dialog under its title: the list lives on it.
    eng::Node* panel = shop_pictureAtLeast(
        Constants::ASS_BG_PARAGRAPH, eng::Size(box.width - 2 * kPanelMargin, box.height - kPanelBelowTop));
    panel->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    panel->setPosition(w / 2, kPanelY);
    addChild(panel, 1);
    // Uses the panel's real height, not the requested one, because the picture may be taller than
    // the minimum asked for.
    const float panelTop = kPanelY + panel->getContentSize().height;

    eng::Sprite* divider = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    divider->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    divider->setPosition(w / 2, panelTop);
    divider->setOpacity(kDividerOpacity);
    addChild(divider, 1);

    eng::Label* title = eng::Label::createWithBMFont(
        Constants::ASS_FONT_HUGE, util_getText(std::string(Constants::STR_TOPUP_PREFIX) + "6"),
        eng::TextHAlignment::CENTER);
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(w / 2, h - kTitleFromTop);
    addChild(title, 5);

    list = VScrollList::create();
    // Counted up from y 25, a height of panelTop - 35 ends at panelTop - 10, which keeps the rows
    // just under the divider.
    list->initView(eng::Size(w, panelTop - kListBelowDivider), kItemSpacing, kListTick, SCROLL_VERTICAL, -1,
                   -1, false);
    list->setPosition(0, kListY);
    addChild(list, 2);

    const float mid = kItemHeight / 2;
    for (size_t i = 0; i < prices.size(); ++i) {
        eng::Node* item = eng::Node::create();
        item->setContentSize(eng::Size(w, kItemHeight));

        std::string price = util_getText("buyInAppSpend");
        util_replace(price, "@num", priceText(prices[i]));
        eng::ui::Button* buy = util_getButtonAlternative(
            "buyInAppSpend",
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onBtTouch(sender, type); },
            kButtonTitle);
        buy->setTitleText(price);  // the price itself, which no dictionary holds
        // onBtTouch buys whatever this name says, so it must stay the exact product id and not
        // become a display name.
        buy->setName(productIds[i]);
        buy->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
        buy->setPosition(eng::Vec2(w - kButtonFromRight, mid));
        buy->setScale(kButtonScale);
        item->addChild(buy, 1, kTagFirstPackage + static_cast<int>(i));

        eng::Sprite* chip = util_getSprite(chipPicture(static_cast<int>(i)));
        chip->setPosition(kChipX, mid);
        item->addChild(chip, 2);

        std::string amount = util_getText("buyInApp");
        util_replace(amount, "@num", util_moneyShorten(chips[i]));
        eng::Label* label =
            eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, amount, eng::TextHAlignment::LEFT);
        label->setColor(kChipsColour);
        label->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        label->setPosition(kChipsLabelX, mid);
        item->addChild(label, 3);

        eng::Sprite* coin = util_getSprite(Constants::ASS_ICO_COIN_BIG);
        // The coin follows the measured width of the amount, at x 552 plus that width, so the
        // label must have its final text before this point.
        coin->setPosition(kChipsLabelX + kCoinGap + label->getContentSize().width, mid);
        item->addChild(coin, 1);

        list->addAutoPosItem(item);
    }

    // One scale on the whole dialog: the positions above are in the unscaled units of the
    // background picture.
    setScale(Constants::CONST_SCALE_DLG);
    return true;
}

void TopupInApp::onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    // A copy of the name, so it does not depend on the button once the dialog starts to close.
    const std::string product = button ? button->getName() : std::string();
    eng::log("buy iap %s", product.c_str());
    // The purchase's answer comes later through the platform, to the client, never to this dialog.
    PlatformCall::buyIAP(product, "");
    // Closing comes last because it may let go of this dialog; no member is used after it.
    DlgMgr::getInstance()->closeDlg(this, false);
}
