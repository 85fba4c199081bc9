/*
 * Takes a gift code from the player, sends it to the server and shows the outcome in the same
 * dialog. init lays out the panel, the text field and an empty status line; onConfirmTouch checks
 * the typed code and sends it without waiting. The answer comes in separately through
 * showRewardedResult, which changes the status line and, on success, asks for the player's data
 * again. The static instance names the dialog such an answer can go to, and is null once a dialog
 * has been destroyed.
 */
#include "GiftCodeUI.h"

#include <cstring>
#include <new>

#include "BaseScene.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "ShopPicture.h"
#include "Util.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"
#include "ui/UtilEffects.h"

namespace {

const eng::Color3B kStatusColour(190, 190, 190);
constexpr float kGuideScale = 0.9f;
constexpr float kStatusScale = 0.8f;
constexpr float kTypedFontSize = 72.0f;

}  // namespace

// Set in the constructor, before init has run, so it can briefly point to a dialog that has no
// children yet.
GiftCodeUI* GiftCodeUI::instance = nullptr;

GiftCodeUI::GiftCodeUI() {
    instance = this;
}

GiftCodeUI::~GiftCodeUI() {
    // Whichever dialog goes, no answer is delivered to a dialog any more.
    instance = nullptr;
    // The field holds this dialog as a plain pointer, so it is detached here, while the children
    // still exist. After a failed init there may be no field, hence the check.
    if (eng::ui::EditBox* box = editBox()) box->setDelegate(nullptr);
}

GiftCodeUI* GiftCodeUI::create() {
    GiftCodeUI* dialog =
        eng::createWith(new (std::nothrow) GiftCodeUI(), [](GiftCodeUI* d) { return d->init(); });
    if (!dialog) eng::log("shop: the gift-code dialog could not be built");
    return dialog;
}

bool GiftCodeUI::init() {
    if (!Dlg::init()) return false;
    // The background picture is scaled, not the dialog.
    // As tall as the rows need (the guide would otherwise lie over the field).
    eng::Node* background = shop_pictureAtLeast(Constants::ASS_BG_MSGBOX, eng::Size(0, kMinHeight));
    background->setAnchorPoint(eng::Vec2::ZERO);
    background->setScale(Constants::CONST_SCALE_DLG);
    addChild(background, 1);
    // The dialog itself stays unscaled, so its direct children are placed by the size the
    // background has on screen: 1000 wide at a scale of 0.9 counts as 900.
    const eng::Size box = background->getContentSize() * Constants::CONST_SCALE_DLG;
    const float w = box.width, h = box.height;
    setContentSize(box);

    eng::Sprite* gift = util_getSprite(Constants::ASS_BG_GIFT);
    gift->setAnchorPoint(eng::Vec2::ZERO);
    // The gift is a child of the background, so its position and size are scaled along with it,
    // unlike the parts added to the dialog.
    gift->setPosition(kGiftX, kGiftY);
    background->addChild(gift);

    util_addClosedWhenClickOutside(this, true);
    util_addSwallowTouch(background);

    eng::Label* guide = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, util_getText("giftcodeGuide"),
                                                     eng::TextHAlignment::CENTER);
    guide->setPosition(w / 2, h - kGuideFromTop);
    guide->setScale(kGuideScale);
    addChild(guide, 2);

    eng::Label* title = eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE, util_getText("giftcodeTitle"),
                                                     eng::TextHAlignment::CENTER);
    title->setPosition(w / 2, h - kTitleFromTop);
    addChild(title, 3);

    // Starts empty and is found again by its tag; setStatus only changes its text.
    eng::Label* status =
        eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, "", eng::TextHAlignment::CENTER);
    status->setPosition(w / 2, kStatusY);
    status->setScale(kStatusScale);
    status->setColor(kStatusColour);
    addChild(status, 2, kTagStatus);

    for (float y : {h - kUpperDividerFromTop, kLowerDividerY}) {
        eng::Sprite* divider = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
        divider->setPosition(w / 2, y);
        // The panel is drawn at 0.9: a line wider than it would stick out at both sides.
        const float line = divider->getContentSize().width;
        // Only lines that are too long are shrunk. With w at 900 and a margin of 50, a line of
        // 1000 gets 800 / 1000 = 0.8, while one of 700 stays as it is.
        if (line > w - 2 * kDividerMargin) divider->setScaleX((w - 2 * kDividerMargin) / line);
        addChild(divider, 1);
    }

    eng::Sprite* frame = util_getSprite(Constants::ASS_BG_TF);
    const eng::Size frameSize = frame->getContentSize();
    // Stretches the frame to the field's size in each direction, and leaves it alone when the
    // picture has no size to divide by.
    if (frameSize.width > 0 && frameSize.height > 0) {
        frame->setScaleX(kFieldWidth / frameSize.width);
        frame->setScaleY(kFieldHeight / frameSize.height);
    }
    frame->setPosition(w / 2, kFieldY);
    addChild(frame, 1);

    eng::ui::EditBox* input =
        eng::ui::EditBox::create(eng::Size(kFieldWidth, kFieldHeight),
                                 util_getAssetName(Constants::ASS_BG_TF), eng::ui::TextureResType::PLIST);
    // Without a field the dialog has no use, so init fails and create logs it and returns null.
    if (!input) return false;
    input->setName(kNameEditBox);
    input->setPosition(eng::Vec2(w / 2, kFieldY));
    input->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
    input->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
    input->setInputFlag(eng::ui::EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS);
    // Limits the typing only; onConfirmTouch makes its own check in bytes after trimming.
    input->setMaxLength(kMaxTyped);
    // Our engine has no system fonts: the field writes in the big bitmap font.
    input->setFont(Constants::ASS_FONT_BIG, kTypedFontSize);
    input->setPlaceholderFont(Constants::ASS_FONT_BIG, kTypedFontSize);
    input->setFontColor(eng::Color3B::BLACK);  // on the light field
    input->setDelegate(this);
    addChild(input, 1, kTagEditBox);

    eng::ui::Button* accept = util_getButtonAlternative(
        "accept",
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onConfirmTouch(sender, type); },
        eng::Color3B::BLACK);
    accept->setName(kNameAccept);
    accept->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    accept->setPosition(eng::Vec2(w / 2, kAcceptY));
    addChild(accept, 1);
    return true;
}

// Looked up by tag at each call instead of kept as a member, so it gives null before init has
// added the field. Its callers check for that.
eng::ui::EditBox* GiftCodeUI::editBox() const {
    return dynamic_cast<eng::ui::EditBox*>(getChildByTag(kTagEditBox));
}

void GiftCodeUI::setStatus(const std::string& text) {
    if (auto* status = dynamic_cast<eng::Label*>(getChildByTag(kTagStatus))) status->setString(text);
}

// Acts only when the touch ends on the button. The typed text stays in the field while the answer
// is awaited, and also after a refusal, so the player can correct it.
void GiftCodeUI::onConfirmTouch(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    eng::ui::EditBox* input = editBox();
    std::string code = input ? input->getText() : std::string();
    // Trimmed before the checks, so the length is measured on the bytes that are sent.
    util_trimSpace(code, false);
    if (code.empty() || code.size() > kMaxCodeBytes) {
        setStatus(util_getText("giftcodeInvalid"));
        return;
    }
    CommandNotifyMyGiftCode request = CommandNotifyMyGiftCode_init_zero;
    request.cmdId = kCmdNotifyMyGiftCode;
    // The copy checks no bounds and adds no terminator: kMaxCodeBytes must not exceed the size of
    // request.code, and the bytes after the code stay zero from the initialisation above.
    std::memcpy(request.code, code.data(), code.size());
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandNotifyMyGiftCode_fields, kCodeMaxSize);
}

// Only -1 means a refused code; any other amount, zero included, is shown as a success.
void GiftCodeUI::showRewardedResult(int64_t amount) {
    if (amount == -1) {
        setStatus(util_getText("giftcodeInvalid"));
        return;
    }
    // Emptied on success only, so a used code is not sent again by a second touch.
    if (eng::ui::EditBox* input = editBox()) input->setText("");
    std::string text = util_getText("giftcodeOK");
    util_replace(text, "@money", util_moneyShorten(amount));
    setStatus(text);
    // The amount is used for the message alone and no balance is changed here, so the player's
    // data is requested from the server.
    CommandRequestMyInfo request = CommandRequestMyInfo_init_zero;
    request.cmdId = kCmdRequestMyInfo;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestMyInfo_fields, kMyInfoMaxSize);
    // Plays on the current scene, not on this dialog.
    util_showFireworkRndOnScreen(GlobalVar::curScene);
}
