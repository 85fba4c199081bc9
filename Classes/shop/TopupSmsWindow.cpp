/*
 * Offers a fixed table of prices for one carrier and sends the matching message through the
 * platform. The row index links everything: it picks the table entry, the chip picture and the
 * place in the grid, and it travels in the button's tag from init to onBtTouch, which passes it to
 * sendRow. sendRow checks its preconditions, composes the text and sends it. On success the prices
 * sleep for a while; on failure they wake at once and the manual window opens with the same text.
 * The sendPending flag guards that whole span against a second send.
 */
#include "TopupSmsWindow.h"

#include <new>

#include "CUserInfo.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "PlatformCall.h"
#include "TopupSmsManWindow.h"
#include "Util.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

// The gateway's short code is a build setting; a build that names no gateway offers no SMS send.
#ifndef VANTO_SMS_SHORT_CODE
#define VANTO_SMS_SHORT_CODE ""
#endif

// The position in this table has meaning: row i uses chip picture i and button tag 100 + i, and
// hasRow withholds the last row from one carrier, so reordering or adding rows shifts that rule.
// The spaces inside the last two texts are part of the message, as composeText adds none around
// them.
const TopupSmsWindow::Row TopupSmsWindow::kRows[kRowCount] = {
    {"NT 10K đ", "$ 250.000", "10K", "250K", " NAP10 ", "MW 10000 "},
    {"NT 15K đ", "$ 375.000", "15K", "375K", " NAP15 ", "MW 15000 "},
    {"NT 20K đ", "$ 500.000", "20K", "500K", " NAP20 ", "MW 20000 "},
    {"NT 30K đ", "$ 750.000", "30K", "750K", " NAP30 ", "MW 30000 "},
    {"NT 50K đ", "$ 1.250.000", "50K", "1.25M", " NAP50 ", "MW 50000 "},
    {"NT 100K đ", "$ 2.500.000", "100K", "2.5M", " NAP100 ", "MW 100000 "},
};

namespace {

constexpr const char* kKeyword = "ZQ4";
constexpr float kPanelY = 10.0f;
constexpr float kPanelMargin = 80.0f;  // the stretched panel leaves this much of the box on each side
constexpr uint8_t kDividerOpacity = 204;
constexpr float kTitleFromTop = 90.0f;
constexpr float kRightColumnShift = 20.0f;
constexpr float kChipX = 200.0f;
constexpr float kButtonX = 410.0f;
constexpr float kChipsLabelXRight = 390.0f;
constexpr float kButtonBelowLine = 10.0f;
constexpr float kButtonScaleX = 0.6f;
constexpr float kButtonScaleY = 0.7f;
constexpr float kAsleepOpacity = 0.5f;
const eng::Size kPriceButtonSize(400.0f, 130.0f);
const eng::Color3B kPriceTitle(50, 50, 50);

}  // namespace

TopupSmsWindow* TopupSmsWindow::create(int smsType) {
    // Past this check the class can take the type as 0 to 2. That matters in composeText, which
    // treats whatever is not Viettel as the other layout.
    if (smsType < 0 || smsType >= kSmsTypeCount) {
        eng::log("shop: no SMS window for SMS type %d (0..%d)", smsType, kSmsTypeCount - 1);
        return nullptr;
    }
    return eng::createWith(new (std::nothrow) TopupSmsWindow(smsType),
                           [](TopupSmsWindow* w) { return w->init(); });
}

std::string& TopupSmsWindow::shortCode() {
    // Set from the build on the first call, then shared. The caller gets a reference, so an
    // assignment through it changes the code for later sends from any window.
    static std::string code = VANTO_SMS_SHORT_CODE;
    return code;
}

bool TopupSmsWindow::hasRow(int type, int row) {
    // The range is tested first, so a row worked out from an unrelated tag is refused before it
    // can index the table.
    if (row < 0 || row >= kRowCount) return false;
    return !(type == kVinaphone && row == kRowCount - 1);
}

std::string TopupSmsWindow::composeText(int type, int row, const std::string& loginType,
                                        const std::string& userName) {
    if (row < 0 || row >= kRowCount) return "";
    const Row& r = kRows[row];
    // The price stands on different sides of the keyword. Row 0 gives "MW 10000 ZQ4 NAP " on
    // Viettel and "MW ZQ4 NAP10 " on the others; both end in a space, and the login type and user
    // name follow with nothing between them.
    const std::string gateway = type == kViettel ? std::string(r.beforeKeyword) + kKeyword + " NAP "
                                                 : std::string("MW ") + kKeyword + r.afterKeyword;
    return gateway + loginType + userName;
}

std::string TopupSmsWindow::carrierName(int type) {
    switch (type) {
        case kMobiphone:
            return "Mobiphone";
        case kVinaphone:
            return "Vinaphone";
        case kViettel:
            return "Viettel";
        default:
            return "";
    }
}

bool TopupSmsWindow::init() {
    if (!Dlg::init()) return false;
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_MSGBOX);
    background->setAnchorPoint(eng::Vec2::ZERO);
    addChild(background, 1);
    const eng::Size box = background->getContentSize();
    const float w = box.width;
    const float h = box.height;
    setContentSize(box);
    util_addSwallowTouch(background);
    util_addClosedWhenClickOutside(this, true);

    // The packaged panel is a small frame: it is stretched under the three lines of prices.
    float panelHeight = 0.0f;
    // A missing panel is logged but does not stop the window: its height then counts as 0 and the
    // divider drops to y 10.
    if (eng::Scale9Sprite* panel =
            eng::Scale9Sprite::createWithSpriteFrameName(util_getAssetName(Constants::ASS_BG_PARAGRAPH))) {
        panel->setPreferredSize(eng::Size(w - 2 * kPanelMargin, kPanelHeight));
        panel->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        panel->setPosition(w / 2, kPanelY);
        addChild(panel, 1);
        panelHeight = panel->getContentSize().height;
    } else {
        eng::log("shop: the SMS window has no paragraph panel");
    }
    const float top = kPanelY + panelHeight;

    eng::Sprite* divider = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    divider->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    divider->setPosition(w / 2, top);
    divider->setOpacity(kDividerOpacity);
    addChild(divider, 1);

    // The title texts are numbered from 3, so types 0, 1 and 2 use the keys ending in 3, 4 and 5.
    eng::Label* title = eng::Label::createWithBMFont(
        Constants::ASS_FONT_HUGE, util_getText(Constants::STR_TOPUP_PREFIX + std::to_string(smsType + 3)),
        eng::TextHAlignment::CENTER);
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(w / 2, h - kTitleFromTop);
    addChild(title, 3);

    for (int i = 0; i < kRowCount; ++i) {
        if (!hasRow(smsType, i)) continue;
        const int line = i / 2;
        const bool right = i % 2 == 1;
        const float x0 = right ? w / 2 - kRightColumnShift : 0.0f;
        // Each line takes a third of the panel, and a sixth is half of that, so y is the line's
        // middle raised by 30. With a panel 700 tall, top is 710 and the lines fall at about 623,
        // 390 and 157.
        const float y = top + 30.0f - panelHeight / 6 - line * panelHeight / 3;

        eng::Sprite* chip = util_getSprite(Constants::ASS_BT_CHIP_PREFIX + std::to_string(i));
        chip->setPosition(kChipX + x0, y);
        addChild(chip, 1);

        eng::ui::Button* price = util_getButtonAlternative(
            kRows[i].buttonText,
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onBtTouch(sender, type); },
            kPriceTitle);
        // onBtTouch subtracts kTagPrice to get the row back, and setPricesAwake finds the buttons
        // by the same tags.
        price->setTag(kTagPrice + i);
        price->setName("smsPrice" + std::to_string(i));
        // The packaged blank button is small for these titles: it is widened before the squeeze.
        price->setScale9Enabled(true);
        price->setContentSize(kPriceButtonSize);
        // Anchored at its top left, the button hangs from 10 below y, while the chips text further
        // down is anchored at its bottom and stands on y, so the two do not overlap.
        price->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
        price->setPosition(eng::Vec2(kButtonX + x0, y - kButtonBelowLine));
        // The squeeze applies to the size set above: 400 by 130 is drawn as 240 by 91, before the
        // window's own scale.
        price->setScaleX(kButtonScaleX);
        price->setScaleY(kButtonScaleY);
        addChild(price, 1);

        eng::Label* chips = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, kRows[i].chipsText,
                                                         eng::TextHAlignment::LEFT);
        chips->setAnchorPoint(eng::Vec2::ZERO);
        chips->setPosition((right ? kChipsLabelXRight : kButtonX) + x0, y);
        addChild(chips, 2);
    }
    setScale(Constants::CONST_SCALE_DLG);
    return true;
}

void TopupSmsWindow::onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    const int row = button->getTag() - kTagPrice;
    // The same rule that left the button out in init is applied again, so sendRow can index kRows
    // without checking.
    if (!hasRow(smsType, row)) return;
    sendRow(row);
}

void TopupSmsWindow::sendRow(int row) {
    // Dimmed buttons alone are not relied on: a tap that still gets through ends here.
    if (sendPending) {
        eng::log("shop: an SMS top-up is still being sent; this tap sends nothing");
        return;
    }
    // The message ends with the player's login type and name, so without a record there is nothing
    // to credit it to.
    if (!GlobalVar::myInfo) {
        eng::log("shop: no player record; no SMS top-up is sent");
        return;
    }
    if (shortCode().empty()) {
        eng::log("shop: this build names no SMS gateway; no SMS top-up is sent");
        if (MsgBox* box = MsgBox::create()) {
            box->show(util_getText("smsUnavailable").c_str(), false, 0);
            // The order is changed only if show really attached the box to a parent.
            if (box->getParent()) box->setLocalZOrder(kZOrderTopup);
        }
        return;
    }
    const std::string text =
        composeText(smsType, row, GlobalVar::myInfo->loginType, GlobalVar::myInfo->userName);
    // Raised before the platform call, so that a tap handled while the call is still running
    // already finds it set.
    sendPending = true;
    setPricesAwake(false);
    // The platform may run the loop while it sends; this window must outlive the call.
    retain();
    const bool sent = PlatformCall::sendSms(shortCode(), text);
    if (sent) {
        // The flag stays up after a successful send until this delay ends, and the callback then
        // clears it and wakes the prices together.
        runAction(
            eng::Sequence::create(eng::DelayTime::create(kSendPendingSeconds), eng::CallFunc::create([this] {
                                      sendPending = false;
                                      setPricesAwake(true);
                                  })));
    } else {
        sendPending = false;
        setPricesAwake(true);
        // The window may have been closed during the call; in that case the manual window is not
        // opened either.
        if (getParent()) {
            const Row& r = kRows[row];
            if (TopupSmsManWindow* manual =
                    TopupSmsManWindow::create(smsType, r.shortPrice, r.shortChips, shortCode(), text))
                DlgMgr::getInstance()->showDlg(manual, kZOrderTopup, false, true);
        }
    }
    // Balances the retain before the send and must stay last, as it may drop the final reference.
    // The early returns above come before the retain and need no release.
    release();
}

void TopupSmsWindow::setPricesAwake(bool awake) {
    for (int i = 0; i < kRowCount; ++i)
        if (auto* price = dynamic_cast<eng::ui::Button*>(getChildByTag(kTagPrice + i)))
            util_setBtEnable(price, awake, kAsleepOpacity);
}
