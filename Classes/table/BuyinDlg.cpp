/*
 * Lets a player choose how many chips to bring to a seat and sends that choice to the server.
 * init() builds the layout once with placeholder zeros; setInfo() then supplies the range, the
 * seat and the wallet, and show() puts the dialog up. The slider holds the chosen amount: the step
 * buttons move it, its callback writes the amount label, and onBuyIn() reads it back to send the
 * request. Labels, coins and slider are looked up by tag instead of being kept as pointers.
 * Closing only detaches the dialog, so the same object can be shown again.
 */
#include "BuyinDlg.h"

#include <new>

#include "CommandIds.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "NetworkManager.h"
#include "Room.pb.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"
#include "ui/VSlider.h"

namespace {

const eng::Color3B kGrooveTint(0, 0, 0);
const eng::Color3B kFillTint(73, 152, 138);
const eng::Color3B kBuyInTitle(30, 30, 30);
const eng::Color3B kMinCaption(209, 193, 161);
const eng::Color3B kMaxCaption(209, 193, 141);
const eng::Color3B kAmountColour(255, 222, 111);
const eng::Rect kTrack(140, 470, 1440, 72);
constexpr float kTitleFromTop = 30.0f;
constexpr float kDividerFromTop = 300.0f;
constexpr float kButtonRowY = 175.0f;
constexpr float kSideMargin = 60.0f;
constexpr float kCoinScale = 0.7f;
constexpr float kCoinGap = 20.0f;
constexpr float kAmountFromCentre = 70.0f;
constexpr float kAmountAbove = 150.0f;
constexpr float kAmountCoinGap = 35.0f;
constexpr float kWalletX = 900.0f;
constexpr float kWalletFromTop = 200.0f;

// Falls back to an empty label, so callers set position, colour and anchor without a null test.
eng::Label* labelIn(const char* font, const std::string& text) {
    eng::Label* label = eng::Label::createWithBMFont(font, text);
    return label ? label : eng::Label::create();
}

eng::Sprite* coin(float scale, const eng::Vec2& anchor) {
    eng::Sprite* sprite = util_getSprite(Constants::ASS_ICO_COIN_BIG);
    sprite->setScale(scale);
    sprite->setAnchorPoint(anchor);
    return sprite;
}

eng::ui::Button* stepButton(const char* title, const eng::ui::Widget::TouchCallback& onTouch) {
    eng::ui::Button* button = eng::ui::Button::create(util_getAssetName(Constants::ASS_BT_BLANK_BOTTOM_BAR),
                                                      "", "", eng::ui::TextureResType::PLIST);
    if (!button) return nullptr;
    button->setTitleFontName(Constants::ASS_FONT_HUGE);
    button->setTitleText(title);
    button->addTouchEventListener(onTouch);
    return button;
}

eng::Sprite* meter(const eng::Color3B& tint) {
    eng::Sprite* bar = util_getSprite(Constants::ASS_ICO_BUYIN_METER);
    bar->setColor(tint);
    return bar;
}

}  // namespace

BuyinDlg* BuyinDlg::create() {
    return eng::createWith(new (std::nothrow) BuyinDlg(), [](BuyinDlg* d) { return d->init(); });
}

bool BuyinDlg::init() {
    if (!Dlg::init()) return false;
    using Touch = eng::ui::Widget::TouchEventType;

    // With its corner at the origin, picture coordinates and dialog coordinates are the same, and
    // the layout below is measured from this picture's size.
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_MSGBOX);
    background->setAnchorPoint(eng::Vec2::ZERO);
    background->setPosition(0, 0);
    addChild(background, 0);
    const eng::Size size = background->getContentSize();
    const float w = size.width, h = size.height;
    setContentSize(size);

    // The fill is centred on the track and grows up to the thumb's centre: the thumb's rectangle
    // is the track less the meter, so its centre travels exactly the meter's length. The dark
    // groove is the same picture under the fill.
    eng::Sprite* fill = meter(kFillTint);
    const float meterWidth = fill->getContentSize().width;
    // With a meter of 1200 the rectangle is 1440 - 1200 = 240 wide. Its left edge then runs from
    // 140 to 1340 and its centre from 260 to 1460, which are the two ends of a 1200 wide meter
    // centred on 860.
    const eng::Rect thumbRect(kTrack.origin.x, kTrack.origin.y, kTrack.size.width - meterWidth,
                              kTrack.size.height);
    eng::Sprite* groove = meter(kGrooveTint);
    groove->setPosition(kTrack.getMidX(), kTrack.getMidY());
    addChild(groove, 1);

    VSlider* slider =
        VSlider::create(nullptr, util_getSprite(Constants::ASS_ICO_BUYIN_SLIDER), fill, kTrack, thumbRect);
    if (!slider) return false;
    // After init() the amount label is written only through onChangeMoney(), so code that changes
    // the value goes through the slider and leaves the label alone.
    slider->onValueChanged = [this](int64_t value) { onChangeMoney(value); };
    addChild(slider, 1, kTagSlider);

    eng::Label* title = labelIn(Constants::ASS_FONT_HUGE, util_getText("buyin"));
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(w / 2, h - kTitleFromTop);
    addChild(title, 4);

    eng::Sprite* divider = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    divider->setPosition(w / 2, h - kDividerFromTop);
    addChild(divider, 0);

    eng::ui::Button* buyIn = util_getButtonAlternative(
        "buyin", [this](eng::Ref* s, Touch t) { onBuyIn(s, t); }, kBuyInTitle);
    eng::ui::Button* closeBt = util_getButtonNormal(
        "close", [this](eng::Ref* s, Touch t) { onExit(s, t); }, eng::Color3B::WHITE);
    eng::ui::Button* minus = stepButton("-", [this](eng::Ref* s, Touch t) { onDecrease(s, t); });
    eng::ui::Button* plus = stepButton("+", [this](eng::Ref* s, Touch t) { onIncrease(s, t); });
    // One missing button fails the whole dialog here, before any of the four is used.
    if (!buyIn || !closeBt || !minus || !plus) return false;
    buyIn->setName(kNameBuyIn);
    buyIn->setPosition(0.75f * w, kButtonRowY);
    addChild(buyIn, 0);
    closeBt->setName(kNameClose);
    closeBt->setPosition(0.25f * w, kButtonRowY);
    addChild(closeBt, 0);

    minus->setName(kNameMinus);
    minus->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    minus->setPosition(kSideMargin, h / 2);
    addChild(minus, 1);
    // This is the button's top left corner, because of its anchor. The label, coin and caption are
    // offsets from it, so they follow if the button is placed elsewhere in the layout.
    const eng::Vec2 m = minus->getPosition();
    eng::Label* minLabel = labelIn(Constants::ASS_FONT_NORMAL, "0");
    minLabel->setAnchorPoint(eng::Vec2::ZERO);
    minLabel->setPosition(m.x + 60, m.y + 16);
    addChild(minLabel, 2, kTagMinLabel);
    eng::Sprite* minCoin = coin(kCoinScale, eng::Vec2(1.0f, 0.0f));
    minCoin->setPosition(m.x + 40, m.y + 24);
    addChild(minCoin, 0, kTagMinCoin);
    eng::Label* minCaption = labelIn(Constants::ASS_FONT_NORMAL, util_getText("minBuyin"));
    minCaption->setColor(kMinCaption);
    minCaption->setAnchorPoint(eng::Vec2::ZERO);
    minCaption->setPosition(m.x, m.y + 80);
    addChild(minCaption, 2);

    plus->setName(kNamePlus);
    plus->setAnchorPoint(eng::Vec2(1.0f, 1.0f));
    plus->setPosition(w - kSideMargin, h / 2);
    addChild(plus, 1);
    const eng::Vec2 p = plus->getPosition();
    eng::Label* maxLabel = labelIn(Constants::ASS_FONT_NORMAL, "0");
    maxLabel->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    maxLabel->setPosition(p.x, p.y + 16);
    addChild(maxLabel, 2, kTagMaxLabel);
    eng::Sprite* maxCoin = coin(kCoinScale, eng::Vec2(1.0f, 0.0f));
    // The label is right-aligned and grows to the left, so the coin's place depends on the width
    // of the text; setInfo() works it out again with the same formula. The minimum's coin stands
    // left of a label that grows to the right and needs no such step.
    maxCoin->setPosition(p.x - maxLabel->getContentSize().width - kCoinGap, p.y + 24);
    addChild(maxCoin, 0, kTagMaxCoin);
    eng::Label* maxCaption = labelIn(Constants::ASS_FONT_NORMAL, util_getText("maxBuyin"));
    maxCaption->setColor(kMaxCaption);
    maxCaption->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    maxCaption->setPosition(p.x, p.y + 80);
    addChild(maxCaption, 2);

    eng::Label* amount = labelIn(Constants::ASS_FONT_BIG, "0");
    amount->setColor(kAmountColour);
    // Anchored on the left, so a longer number grows away from the coin, which stays where it is.
    amount->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    amount->setPosition(w / 2 - kAmountFromCentre, h / 2 + kAmountAbove);
    addChild(amount, 3, kTagAmountLabel);
    eng::Sprite* amountCoin = coin(1.0f, eng::Vec2(1.0f, 0.5f));
    amountCoin->setPosition(amount->getPositionX() - kAmountCoinGap, amount->getPositionY());
    addChild(amountCoin, 0);

    eng::Label* wallet = labelIn(Constants::ASS_FONT_NORMAL, "0");
    wallet->setColor(kAmountColour);
    wallet->setPosition(kWalletX, h - kWalletFromTop);
    addChild(wallet, 0, kTagWalletLabel);
    eng::Sprite* walletCoin = coin(kCoinScale, eng::Vec2(1.0f, 0.5f));
    // Half the width is taken because this label is centred on its position: a 200 wide text at
    // 900 puts the coin's right edge at 900 - 100 - 20 = 780.
    walletCoin->setPosition(wallet->getPositionX() - wallet->getContentSize().width / 2 - kCoinGap,
                            wallet->getPositionY() + 8);
    addChild(walletCoin, 0, kTagWalletCoin);

    // The seats panel keeps the dialog for its whole life: leaving the screen must not take its
    // touch handling with it.
    util_addClosedWhenClickOutside(this, false);
    setScale(Constants::CONST_SCALE_DLG);
    return true;
}

VSlider* BuyinDlg::getSlider() const {
    return dynamic_cast<VSlider*>(getChildByTag(kTagSlider));
}

eng::Label* BuyinDlg::labelByTag(int tag) const {
    return dynamic_cast<eng::Label*>(getChildByTag(tag));
}

void BuyinDlg::setInfo(int64_t minBuyIn, int64_t maxBuyIn, int chair, int64_t money) {
    walletMoney = money;
    // The wallet caps the range. With limits of 1000 to 20000 and 5000 in the wallet, the slider
    // runs from 1000 to 5000 and the maximum label shows 5000, not the table's limit. With 600 the
    // range is 1000 alone, and onBuyIn() turns it down because 1000 > 600.
    const int64_t upper = money < maxBuyIn ? money : maxBuyIn;
    // A bound below the minimum collapses the range to the minimum alone (the slider's rule).
    if (VSlider* slider = getSlider()) slider->setBaseValues(minBuyIn, upper, false);
    buyInChair = chair;

    if (eng::Label* minLabel = labelByTag(kTagMinLabel)) minLabel->setString(util_moneyShorten(minBuyIn));
    eng::Label* maxLabel = labelByTag(kTagMaxLabel);
    eng::Node* maxCoin = getChildByTag(kTagMaxCoin);
    if (maxLabel) {
        // The text is set before the coin is moved, because the new width decides the coin's
        // position.
        maxLabel->setString(util_moneyShorten(upper));
        if (maxCoin)
            maxCoin->setPositionX(maxLabel->getPositionX() - maxLabel->getContentSize().width - kCoinGap);
    }
    eng::Label* wallet = labelByTag(kTagWalletLabel);
    eng::Node* walletCoin = getChildByTag(kTagWalletCoin);
    if (wallet) {
        wallet->setString(": " + util_moneyShorten(money));
        if (walletCoin)
            walletCoin->setPositionX(wallet->getPositionX() - wallet->getContentSize().width / 2 - kCoinGap);
    }
}

void BuyinDlg::show() {
    DlgMgr::getInstance()->showDlg(this, kZOrder, false, false);
}

// Without cleanup the dialog keeps its callbacks for the next show(). The parent's reference is
// dropped, so whoever reuses the dialog must hold one of its own. When the dialog has no parent
// the call does nothing.
void BuyinDlg::close() {
    if (getParent()) removeFromParentAndCleanup(false);
}

void BuyinDlg::onChangeMoney(int64_t value) {
    if (eng::Label* amount = labelByTag(kTagAmountLabel)) amount->setString(util_moneyShorten(value));
}

void BuyinDlg::onBuyIn(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    VSlider* slider = getSlider();
    if (!slider) return;
    // Read from the slider, since the label holds only a shortened text.
    const int64_t value = slider->getValue();
    // Only a wallet below the minimum buy-in gets here; the dialog stays open.
    if (value > walletMoney) return;
    sendBuyin(buyInChair, value);
    close();
}

void BuyinDlg::onExit(eng::Ref*, eng::ui::Widget::TouchEventType) {
    close();
}

void BuyinDlg::onDecrease(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    VSlider* slider = getSlider();
    if (!slider) return;
    // The division drops the remainder, so steps need not land on the minimum; the test below sees
    // to that. In a range of 1000 to 5000 with a step of 400, 1300 is under 1400 and goes to 1000.
    // A range collapsed to one value gives a step of 0 and no movement.
    const int64_t step = (slider->getMaxValue() - slider->getMinValue()) / kStepsPerRange;
    const int64_t minValue = slider->getMinValue();
    const int64_t value = slider->getValue() < minValue + step ? minValue : slider->getValue() - step;
    slider->setValue(value);
}

void BuyinDlg::onIncrease(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    VSlider* slider = getSlider();
    if (!slider) return;
    // Mirrors onDecrease(): with the same range and step, 4700 is above 5000 - 400 = 4600 and goes
    // to 5000, while 4600 reaches 5000 by adding. Testing before the addition keeps the new value
    // within the maximum.
    const int64_t step = (slider->getMaxValue() - slider->getMinValue()) / kStepsPerRange;
    const int64_t maxValue = slider->getMaxValue();
    const int64_t value = slider->getValue() > maxValue - step ? maxValue : slider->getValue() + step;
    slider->setValue(value);
}

void BuyinDlg::sendBuyin(int chair, int64_t amount) {
    // Zeroed first so that fields not set below have defined values. The struct is local, so the
    // pointer given to sendPBCmd() is valid only until this function returns, and the field table
    // must be the one generated for this message type.
    CommandRequestBuyIn request = CommandRequestBuyIn_init_zero;
    request.cmdId = kCmdRequestBuyIn;
    request.chair = chair;
    request.amount = amount;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestBuyIn_fields, kBuyInMaxSize);
}
