#include "DailyGiftWindow.h"

#include <new>
#include <string>

#include "Constants.h"
#include "GlobalVar.h"
#include "ShopPicture.h"
#include "Util.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

namespace {

constexpr float kUpperLineFromTop = 300.0f;
constexpr float kLowerLineY = 340.0f;
constexpr float kHeaderFromTop = 220.0f;
constexpr float kHeaderScale = 0.8f;
constexpr float kAmountFromCentre = 330.0f;  // left of the centre: the coin ends and the amount starts
constexpr float kDayFromCentre = 70.0f;      // right of the centre: the day number starts
constexpr float kFirstColumnFromCentre = 597.0f;
constexpr float kColumnStep = 290.0f;
constexpr float kColumnY = 604.0f;
constexpr float kColumnPictureScale = 0.6f;
constexpr float kColumnLabelScale = 0.8f;
constexpr float kColumnTextMargin = 24.0f;  // between a column's lines and its tile's border
constexpr float kAcceptFromRight = 100.0f;
constexpr float kAcceptY = 70.0f;
const eng::Color3B kAcceptTitle(30, 30, 30);

eng::Label* bigLabel(const std::string& text, eng::TextHAlignment alignment) {
    eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text, alignment);
    if (!label) {
        label = eng::Label::create();
        label->setString(text);
    }
    return label;
}

// "NGÀY i", a gap as tall as the chip, and the day's gift.
std::string columnText(int i) {
    return "NGÀY " + std::to_string(i) + "\n\n\n\n\n" +
           util_moneyShorten(static_cast<int64_t>(i) * i * GlobalVar::goldPerDay);
}

}  // namespace

const eng::Color3B DailyGiftWindow::kHighlight(255, 247, 162);

DailyGiftWindow* DailyGiftWindow::create(int day) {
    DailyGiftWindow* window = eng::createWith(new (std::nothrow) DailyGiftWindow(),
                                              [day](DailyGiftWindow* w) { return w->initWithDay(day); });
    if (!window) eng::log("shop: the daily-gift window for day %d could not be built", day);
    return window;
}

bool DailyGiftWindow::initWithDay(int day) {
    if (!Dlg::init()) return false;

    const eng::Size size = shop_frameReportWindow(this, util_getText("dailygift"), kTagTitle);
    const float w = size.width, h = size.height;

    for (float y : {h - kUpperLineFromTop, kLowerLineY}) {
        eng::Sprite* line = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
        line->setPosition(w / 2, y);
        addChild(line, 1);
    }

    // The header: the coin and the chips received left of the centre, the day on the right.
    const float headerY = h - kHeaderFromTop;
    const int64_t received = static_cast<int64_t>(day) * day * GlobalVar::goldPerDay;
    eng::Sprite* coin = util_getSprite(Constants::ASS_ICO_COIN_BIG);
    coin->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
    coin->setPosition(w / 2 - kAmountFromCentre, headerY);
    coin->setScale(kHeaderScale);
    addChild(coin, 1);

    eng::Label* amount = bigLabel(util_moneyShorten(received), eng::TextHAlignment::LEFT);
    amount->setColor(kHighlight);
    amount->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    amount->setPosition(w / 2 - kAmountFromCentre, headerY);
    amount->setScale(kHeaderScale);
    addChild(amount, 1, kTagAmount);

    eng::Label* message = bigLabel(util_getText("dailygiftMsg"), eng::TextHAlignment::CENTER);
    message->setPosition(w / 2, headerY);
    message->setScale(kHeaderScale);
    addChild(message, 1, kTagMessage);

    eng::Label* dayLabel = bigLabel(std::to_string(day), eng::TextHAlignment::LEFT);
    dayLabel->setColor(kHighlight);
    dayLabel->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    dayLabel->setPosition(w / 2 + kDayFromCentre, headerY);
    dayLabel->setScale(kHeaderScale);
    addChild(dayLabel, 1, kTagDay);

    // The five days: a tile with its chip, the day above and its gift below.
    for (int i = 1; i <= kDays; ++i) {
        const eng::Vec2 at(w / 2 - kFirstColumnFromCentre + kColumnStep * static_cast<float>(i - 1),
                           kColumnY);
        eng::Label* label = bigLabel(columnText(i), eng::TextHAlignment::CENTER);
        label->setPosition(at);
        label->setScale(kColumnLabelScale);
        if (i == day) label->setColor(kHighlight);
        // The tile is as tall as the day, the gap and the gift with a margin, so both lines stand
        // inside its border; the chip stands on it unstretched.
        eng::Sprite* tile = util_getSprite(Constants::ASS_BT_TOPUP_BLANK);
        tile->setScale(kColumnPictureScale);
        const eng::Size tileSize = tile->getContentSize();
        const float textHeight = label->getContentSize().height * kColumnLabelScale + 2 * kColumnTextMargin;
        if (tileSize.height > 0 && textHeight > tileSize.height * kColumnPictureScale)
            tile->setScaleY(textHeight / tileSize.height);
        tile->setPosition(at);
        addChild(tile, 1, kTagColumnPicture + i);
        // A chip without a denomination: the gifts are not the bet chips' values.
        eng::Sprite* chip = util_getSprite(Constants::ASS_ICO_GIFT_CHIP + std::to_string(i - 1));
        chip->setScale(kColumnPictureScale);
        chip->setPosition(at);
        addChild(chip, 1);
        addChild(label, 1, kTagColumnLabel + i);
    }

    eng::ui::Button* accept = util_getButtonAlternative(
        "accept",
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType event) { onBtTouch(sender, event); },
        kAcceptTitle);
    if (!accept) return false;
    accept->setName(kNameAccept);
    accept->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    accept->setPosition(eng::Vec2(w - kAcceptFromRight, kAcceptY));
    addChild(accept, 1);

    setScale(Constants::CONST_SCALE_DLG);
    return true;
}

void DailyGiftWindow::onBtTouch(eng::Ref*, eng::ui::Widget::TouchEventType event) {
    if (event != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    removeFromParent();
}
