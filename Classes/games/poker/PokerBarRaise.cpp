// The raise panel of the poker action bar: a vertical slider drawn as a stack of coloured coins
// on a tiled background, the amount above it, and the four quick bets. Built once, attached to
// the current scene only while open.
#include <cstdlib>

#include "Constants.h"
#include "DlgMgr.h"
#include "PokerBar.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "nodes/SpriteBatchNode.h"
#include "ui/Button.h"
#include "ui/VSlider.h"

namespace {

const eng::Color4F kBackingColour(12 / 255.0f, 18 / 255.0f, 32 / 255.0f, 1.0f);

const eng::Color3B kCoinColours[5] = {
    eng::Color3B(255, 0, 31),  eng::Color3B(136, 41, 231), eng::Color3B(34, 168, 243),
    eng::Color3B(33, 147, 30), eng::Color3B(239, 243, 14),
};

eng::Sprite* coinAt(eng::Node* batch, float x, float y, const char* frame) {
    eng::Sprite* s = util_getSprite(frame);
    s->setAnchorPoint(eng::Vec2(0, 0));
    s->setScale(0.8f);
    s->setPosition(x, y);
    batch->addChild(s);
    return s;
}

eng::Sprite* horizonLine(float x, float y) {
    eng::Sprite* line = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    const float w = line->getContentSize().width;
    if (w > 0) line->setScaleX(300.0f / w);
    line->setPosition(x, y);
    return line;
}

}  // namespace

void PokerBar::buildRaisePanel() {
    eng::Sprite* probe = util_getSprite(Constants::ASS_ICO_COIN_STACK);
    const float cw = probe->getContentSize().width;
    const float ch = probe->getContentSize().height;
    const float meterHeight = util_getSprite(Constants::ASS_ICO_BET_METER)->getContentSize().height;
    const float stack = static_cast<float>(static_cast<int>(meterHeight - 120));
    const float x0 = 0.1f * cw;

    // The coin stack: a bottom coin in the first colour, then coins a little to either side in
    // random colours up to the stack's height; the top coin keeps its own colour.
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(probe->getTexture(), 29);
    batch->setContentSize(eng::Size(cw, stack));
    coinAt(batch, x0, 0, Constants::ASS_ICO_COIN_STACK);
    coinAt(batch, x0, 0, Constants::ASS_ICO_COIN_STACK_MASK)->setColor(kCoinColours[0]);
    const float stepY = 0.32f * ch;
    for (float y = static_cast<float>(static_cast<int>(stepY)); stepY > 0 && y < stack;
         y = static_cast<float>(static_cast<int>(y + stepY))) {
        const float x = x0 + 5.0f * static_cast<float>(lrand48() % 10 - 5);
        coinAt(batch, x, y, Constants::ASS_ICO_COIN_STACK);
        coinAt(batch, x, y, Constants::ASS_ICO_COIN_STACK_MASK)->setColor(kCoinColours[lrand48() % 5]);
    }
    if (!batch->getChildren().empty()) batch->removeChild(batch->getChildren().back(), true);

    eng::Sprite* thumb = util_getSprite(Constants::ASS_ICO_COIN_STACK);
    thumb->setScale(0.8f);
    betSlider = VSlider::create(nullptr, thumb, batch, eng::Rect(-100, 300, cw, stack),
                                eng::Rect(x0 - 100, 300, 0.8f * cw, 0.8f * ch));
    betSlider->setName("betSlider");
    betSlider->setContentSize(eng::Size(600, 1240));
    betSlider->onValueChanged = [this](int64_t amount) { onChangeBetMoney(amount); };
    eng::Sprite* thumbMask = util_getSprite(Constants::ASS_ICO_COIN_STACK_MASK);
    thumbMask->setAnchorPoint(eng::Vec2(0, 0));
    thumbMask->setColor(kCoinColours[0]);
    thumb->addChild(thumbMask);

    // The background: the chat panel's picture, mirrored, tiled upwards to 1600 units.
    eng::Node* panel = eng::Node::create();
    eng::Node* background = eng::Node::create();
    background->setName("raiseBackdrop");
    eng::Sprite* tile = util_getSprite(Constants::ASS_BG_CHAT_PANNEL);
    const float bw = tile->getContentSize().width;
    const float bh = tile->getContentSize().height;
    float y = 0;
    do {
        eng::Sprite* piece = util_getSprite(Constants::ASS_BG_CHAT_PANNEL);
        piece->setAnchorPoint(eng::Vec2(0, 0));
        piece->setFlippedX(true);
        piece->setPosition(bw / 2, y);
        background->addChild(piece);
        y += bh - 1;
    } while (bh > 1 && y < 1600);
    // The picture is see-through: an opaque backing under its shown half keeps the seats beneath
    // (their invite and sit icons) out of sight, and takes the touches that land on it, so a tap
    // on the panel never reaches a seat it covers.
    eng::Node* backing = util_drawRect(eng::Rect(0, 0, bw / 2, y), kBackingColour);
    backing->setName(kNameRaiseBacking);
    backing->setPosition(bw / 2, 0);
    util_addSwallowTouch(backing);
    panel->addChild(backing);
    panel->addChild(background);
    panel->setContentSize(eng::Size(bw, y));
    panel->setAnchorPoint(eng::Vec2(1, 0));
    const eng::Size screen = util_getScreenSize();
    panel->setScale(screen.height / 1600.0f);

    betSlider->setPosition(bw - 200, 0);
    const eng::Vec2 sliderPos = betSlider->getPosition();
    eng::Sprite* meter = util_getSprite(Constants::ASS_ICO_BET_METER);
    meter->setAnchorPoint(eng::Vec2(0, 0));
    meter->setScale(0.9f * betSlider->getScale());
    meter->setPosition(sliderPos.x + x0 - 100, sliderPos.y + 300);
    eng::Label* amount = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, "");
    amount->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    amount->setPosition(sliderPos.x, sliderPos.y + 300 + stack + 80);
    panel->addChild(betSlider, 1);
    panel->addChild(meter);
    panel->addChild(amount, 0, kTagRaiseAmount);
    panel->addChild(horizonLine(amount->getPositionX(), amount->getPositionY()));

    static const char* const kQuickKeys[4] = {"bethalf", "pot", "betx2", "allin"};
    // Names for the screen driver and the UI robot, which find widgets by name.
    static const char* const kQuickNames[4] = {"btBetHalfPot", "btBetPot", "btBetTwoPots", "btBetAllIn"};
    for (int k = 0; k < 4; ++k) {
        auto* quick = eng::ui::Button::create(util_getAssetName(Constants::ASS_BT_BLANK_BOTTOM_BAR), "", "",
                                              eng::ui::TextureResType::PLIST);
        quick->setName(kQuickNames[k]);
        quick->setScale9Enabled(true);
        quick->setCapInsets(eng::Rect(57, 57, 57, 57));
        quick->setContentSize(eng::Size(364, 180));
        // Right-aligned 40 units left of the coin track, so that the buttons stay on the screen
        // and clear of the slider whatever the background picture's width.
        quick->setAnchorPoint(eng::Vec2(1, 0.5f));
        quick->setPosition(sliderPos.x - 100 - 40, 400 + k * 1600.0f / 6);
        quick->addTouchEventListener(
            [this](eng::Ref* w, eng::ui::Widget::TouchEventType t) { onBetTouch(w, t); });
        eng::Label* caption =
            eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, util_getText(kQuickKeys[k]));
        caption->setAnchorPoint(eng::Vec2(0.5f, 1));
        caption->setPosition(182, 180);
        quick->addChild(caption);
        quick->addChild(horizonLine(182, 110));
        panel->addChild(quick, 1, kTagQuickBetFirst + k);
    }

    panel->retain();
    panel->setPosition(screen.width, 0);
    _raisePanel = panel;
}
