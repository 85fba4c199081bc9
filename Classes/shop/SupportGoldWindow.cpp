/*
 * Builds a notice with a title, a message, a coin, an amount and one accept button. The frame
 * comes first because its size places everything after it. The amount is shortened once, and the
 * same text goes into the message and under the coin, so the two cannot differ. A touch on the
 * accept button takes the window off its parent.
 */
#include "SupportGoldWindow.h"

#include <new>
#include <string>

#include "Constants.h"
#include "ShopPicture.h"
#include "Util.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

namespace {

// The FromTop values are taken from the window's height and the others count up from its bottom
// edge, so a background of another height changes the gap between the message and the coin.
constexpr float kUpperLineFromTop = 184.0f;
constexpr float kLowerLineY = 260.0f;
constexpr float kMessageFromTop = 270.0f;
constexpr float kMessageMargin = 200.0f;  // the message's lines are the lower line's width less this
constexpr float kCoinY = 580.0f;
constexpr float kAmountBaseY = 480.0f;
constexpr float kAmountRaise = 90.0f;
constexpr float kAmountScale = 0.8f;
constexpr float kAcceptY = 40.0f;

}  // namespace

const eng::Color3B SupportGoldWindow::kAmountColour(255, 247, 162);

SupportGoldWindow* SupportGoldWindow::create(int amount) {
    SupportGoldWindow* window =
        eng::createWith(new (std::nothrow) SupportGoldWindow(),
                        [amount](SupportGoldWindow* w) { return w->initWithAmount(amount); });
    if (!window) eng::log("shop: the support window for %d chips could not be built", amount);
    return window;
}

bool SupportGoldWindow::initWithAmount(int amount) {
    if (!Dlg::init()) return false;

    const eng::Size size = shop_frameReportWindow(this, util_getText("supportBankrupt"), kTagTitle);
    const float w = size.width, h = size.height;

    float lineWidth = 0.0f;
    for (float y : {h - kUpperLineFromTop, kLowerLineY}) {
        eng::Sprite* line = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
        line->setPosition(w / 2, y);
        addChild(line, 1);
        // Both lines use the same picture, so the width kept from the last pass holds for either;
        // it sets the message's wrapping width below.
        lineWidth = line->getContentSize().width;
    }

    const std::string money = util_moneyShorten(amount);
    std::string text = util_getText("bankruptcy");
    util_replace(text, "@money", money);
    // The text's @money mark becomes the shortened amount. Lines wrap at the divider's width less
    // 200, so a divider 1000 wide gives lines of 800.
    eng::Label* message = eng::Label::createWithBMFont(
        Constants::ASS_FONT_BIG, text, eng::TextHAlignment::CENTER, lineWidth - kMessageMargin);
    // When the font label cannot be made, a plain one takes the text, so the calls below have a
    // label to work on.
    if (!message) {
        message = eng::Label::create();
        message->setString(text);
    }
    message->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    message->setPosition(w / 2, h - kMessageFromTop);
    addChild(message, 2, kTagMessage);

    eng::Sprite* coin = util_getSprite(Constants::ASS_ICO_COIN_BIG);
    coin->setPosition(w / 2, kCoinY);
    addChild(coin, 1, kTagCoin);

    eng::Label* amountLabel =
        eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, money, eng::TextHAlignment::CENTER);
    if (!amountLabel) {
        amountLabel = eng::Label::create();
        amountLabel->setString(money);
    }
    amountLabel->setScale(kAmountScale);
    amountLabel->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    // The label hangs from its top edge, so a taller coin pushes it down. With a coin 200 high the
    // top is at 480 - 100 + 90 = 470, which is 10 below the coin's lower edge at 580 - 100 = 480.
    amountLabel->setPosition(w / 2, kAmountBaseY - coin->getContentSize().height / 2 + kAmountRaise);
    amountLabel->setColor(kAmountColour);
    addChild(amountLabel, 2, kTagAmount);

    eng::ui::Button* accept = util_getButtonNormal(
        "accept", [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onBtTouch(sender, type); },
        eng::Color3B::WHITE);
    // Without this button the player could not close the window, so building it fails and create()
    // returns null.
    if (!accept) return false;
    accept->setName(kNameAccept);
    accept->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    accept->setPosition(eng::Vec2(w / 2, kAcceptY));
    addChild(accept, 1);

    setScale(Constants::CONST_SCALE_DLG);
    return true;
}

void SupportGoldWindow::onBtTouch(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    // This may destroy the window, so no member may be used after it.
    removeFromParent();
}
