/*
 * Lays out ready-made texts for a player who has to send the message by hand. create rejects an
 * unknown carrier type, then initWithTexts places the instruction, the message and the number at
 * fixed distances from the top or bottom of a background of known minimum height. The coin is the
 * one piece whose height depends on another, as it follows the instruction's last line. Nothing is
 * sent from here, and the accept button just takes the window off its parent.
 */
#include "TopupSmsManWindow.h"

#include <algorithm>
#include <new>

#include "Constants.h"
#include "DlgMgr.h"
#include "ShopPicture.h"
#include "TopupSmsWindow.h"
#include "Util.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

namespace {

constexpr float kTitleFromTop = 90.0f;
constexpr float kUpperLineFromTop = 284.0f;
constexpr float kLowerLineY = 300.0f;
constexpr float kCoinFromTop = 530.0f;
constexpr float kCoinXShortPrice = 715.0f;  // after the "=" of a price of at most three characters
constexpr float kCoinXLongPrice = 745.0f;
// "10K" to "50K" have three characters and use the first x; "100K" has four, which pushes the "="
// to the right, so the coin moves 30 units with it.
constexpr size_t kShortPriceLength = 3;
constexpr float kTextX = 150.0f;
constexpr float kInstructionFromTop = 380.0f;
constexpr float kInstructionMargin = 300.0f;
constexpr float kMessageFromTop = 680.0f;
constexpr float kNumberFromTop = 800.0f;
constexpr float kAcceptFromRight = 100.0f;
constexpr float kAcceptY = 40.0f;
const eng::Color3B kMessageColour(255, 247, 162);

// The anchor decides which point of the text the position fixes: top left for the instruction,
// which grows downwards, and middle left for the single lines. The label is returned so that the
// caller can still set its width or colour.
eng::Label* addText(eng::Node* parent, const std::string& text, const eng::Vec2& anchor,
                    const eng::Vec2& position, int tag) {
    eng::Label* label =
        eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text, eng::TextHAlignment::LEFT);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setTag(tag);
    parent->addChild(label, 2);
    return label;
}

}  // namespace

TopupSmsManWindow* TopupSmsManWindow::create(int smsType, const std::string& price, const std::string& chips,
                                             const std::string& number, const std::string& text) {
    // Checked before building, since the type later picks the title's key and the carrier's name,
    // which is empty for an unknown type.
    if (smsType < 0 || smsType >= TopupSmsWindow::kSmsTypeCount) {
        eng::log("shop: no manual SMS window for SMS type %d", smsType);
        return nullptr;
    }
    return eng::createWith(new (std::nothrow) TopupSmsManWindow(smsType), [&](TopupSmsManWindow* w) {
        return w->initWithTexts(price, chips, number, text);
    });
}

bool TopupSmsManWindow::initWithTexts(const std::string& price, const std::string& chips,
                                      const std::string& number, const std::string& text) {
    if (!Dlg::init()) return false;
    // Only the height has a minimum; the width is read back from the picture. At 1200 tall the
    // number sits at y 400, still above the lower line at 300.
    eng::Node* background = shop_pictureAtLeast(Constants::ASS_BG_MSGBOX, eng::Size(0, kHeight));
    const float w = background->getContentSize().width;
    const float h = background->getContentSize().height;
    background->setAnchorPoint(eng::Vec2::ZERO);
    addChild(background, 1);
    setContentSize(eng::Size(w, h));
    util_addClosedWhenClickOutside(this, true);

    eng::Label* title = eng::Label::createWithBMFont(
        Constants::ASS_FONT_HUGE, util_getText(Constants::STR_TOPUP_PREFIX + std::to_string(smsType + 3)),
        eng::TextHAlignment::CENTER);
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(w / 2, h - kTitleFromTop);
    addChild(title, 4);

    for (float y : {h - kUpperLineFromTop, kLowerLineY}) {
        eng::Sprite* line = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
        line->setPosition(w / 2, y);
        addChild(line, 1);
    }

    // The run of spaces after "=" is the gap for the coin. Changing the words of the second line
    // moves that gap, and the two fixed x values of the coin then have to change too.
    const std::string instruction = "Vui lòng nhắn tin từ dt " + TopupSmsWindow::carrierName(smsType) +
                                    " chính xác nội dung\nsau để nạp " + price + " đ =       " + chips;
    eng::Label* steps = addText(this, instruction, eng::Vec2(0.0f, 1.0f),
                                eng::Vec2(kTextX, h - kInstructionFromTop), kTagInstruction);
    // Set before the lines are counted, because a narrower limit can wrap the text into more
    // lines.
    steps->setMaxLineWidth(w - kInstructionMargin);

    // The coin fills the room the spaces after the "=" leave, on the instruction's last line
    // (the fixed height matched the line spacing of another font).
    eng::Sprite* coin = util_getSprite(Constants::ASS_ICO_COIN_BIG);
    const int lines = std::max(1, steps->getStringNumLines());
    // The middle of the last line: with two lines of height 60 it is 1.5 * 60 = 90 below the
    // instruction's top, so h - 470.
    const float lastLine =
        h - kInstructionFromTop - (static_cast<float>(lines) - 0.5f) * steps->getLineHeight();
    // A label that reports no line height cannot place the coin, so the fixed distance from the
    // top is used instead.
    coin->setPosition(price.size() <= kShortPriceLength ? kCoinXShortPrice : kCoinXLongPrice,
                      steps->getLineHeight() > 0.0f ? lastLine : h - kCoinFromTop);
    coin->setTag(kTagCoin);
    addChild(coin, 1);
    addText(this, text, eng::Vec2(0.0f, 0.5f), eng::Vec2(kTextX, h - kMessageFromTop), kTagText)
        ->setColor(kMessageColour);
    addText(this, "Gửi " + number, eng::Vec2(0.0f, 0.5f), eng::Vec2(kTextX, h - kNumberFromTop), kTagNumber);

    eng::ui::Button* accept = util_getButtonNormal(
        "accept", [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onBtTouch(sender, type); },
        eng::Color3B::WHITE);
    accept->setTag(kTagAccept);
    accept->setName("smsManAccept");
    accept->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    accept->setPosition(eng::Vec2(w - kAcceptFromRight, kAcceptY));
    addChild(accept, 1);

    setScale(Constants::CONST_SCALE_DLG);
    return true;
}

void TopupSmsManWindow::onBtTouch(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    // The click is played after the window went: keep it until then.
    retain();
    // The parent's reference may be the last one apart from the retain above, and the button whose
    // callback is running is a child of this window.
    removeFromParent();
    util_playSound(Constants::ASS_SND_CLICK, false);
    // Gives back the retain later instead of at once, so the window is not destroyed inside its
    // own button's handler.
    autorelease();
}
