/*
 * Takes a bet change from the owner's button to the answers of the other players. The button's
 * callback checks the owner's right and sends a request without a bet; the chooser then opens with
 * the seconds to choose, and showNotifyChangeBetGUI presents the announced bet. That method sets
 * up secondsLeft and ownerCountdown, and update counts the time down: at the end the owner's
 * overlay just goes, while another player leaves the room. Accepting sends nothing; it only checks
 * the money and closes the box.
 */
#include "GUIChangeBet.h"

#include <new>

#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ChangeBetRequest.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "GUICreateCustomBet.h"
#include "GlobalVar.h"
#include "MenuQuitRoom.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "Room.pb.h"
#include "ShopHooks.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilText.h"
#include "VantoScene.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"
#include "ui/LoadingIcon.h"

namespace {

const eng::Rect kButtonInsets(57, 57, 10, 57);
const eng::Size kButtonSize(900, 171);
const eng::Color3B kAcceptTitle(30, 30, 30);
constexpr float kOverlayAbove = 100.0f;
constexpr int kOverlayZ = 5;
constexpr float kTitleFromTop = 30.0f;
constexpr float kContentMargin = 300.0f;
constexpr float kCountdownFromRight = 100.0f;
constexpr float kCountdownFromTop = 50.0f;
constexpr float kButtonsY = 50.0f;
// The not-eligible box.
constexpr const char* kLevelKey = "level";
const eng::Vec2 kBoxOffset(0, 100);
const eng::Vec2 kBoxAmountPos(870, 540);
constexpr float kBoxCoinX = 830.0f;
constexpr float kBoxCoinY = 510.0f;

// Falls back to an empty label when the font gives none, so callers can place the result without a
// null check; the text is then not shown.
eng::Label* labelIn(const char* font, const std::string& text) {
    eng::Label* label = eng::Label::createWithBMFont(font, text);
    return label ? label : eng::Label::create();
}

bool isOwner() {
    CLIENT::CRoom* room = GlobalVar::room;
    return room && room->ownerChair == room->myChair;
}

}  // namespace

GUIChangeBet* GUIChangeBet::create() {
    return eng::createWith(new (std::nothrow) GUIChangeBet(), [](GUIChangeBet* d) { return d->init(); });
}

bool GUIChangeBet::init() {
    return Dlg::init();
}

// Null when the button cannot be made. The callback is a static method, so the button works
// without a GUIChangeBet object.
eng::ui::Button* GUIChangeBet::createBt() {
    eng::ui::Button* button = eng::ui::Button::create(util_getAssetName(Constants::ASS_BT_BLANK_BOTTOM_BAR),
                                                      "", "", eng::ui::TextureResType::PLIST);
    if (!button) return nullptr;
    button->setScale9Enabled(true);
    button->setCapInsets(kButtonInsets);
    button->setContentSize(kButtonSize);
    button->setName(kNameButton);
    eng::Label* label = labelIn(Constants::ASS_FONT_BIG, util_getText("changeBetStr"));
    label->setPosition(kButtonSize.width / 2, kButtonSize.height / 2);
    button->addChild(label);
    button->addTouchEventListener(&GUIChangeBet::onOpenGUI);
    return button;
}

void GUIChangeBet::onOpenGUI(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    auto* table = dynamic_cast<VantoScene*>(GlobalVar::curScene);
    CLIENT::CRoom* room = GlobalVar::room;
    if (!table || !room) return;
    // Ownership is tested before the running round, so a player who is not the owner gets that
    // answer even in mid-game.
    if (!isOwner()) {
        MsgBox::create()->show(util_getText("notOwner").c_str(), false, 0);
        return;
    }
    if (table->running) {
        MsgBox::create()->show(util_getText("roundNotFinish").c_str(), false, 0);
        return;
    }
    if (room->minBet == -1) return;
    util_showLoadingIcon(kLoadingSeconds);
    CommandRequestChangeMinBet request = CommandRequestChangeMinBet_init_zero;
    request.cmdId = kCmdRequestChangeMinBet;
    // No bet is chosen yet, so the request carries -1 and 0 seconds; the same -1 as the room's own
    // bet stops the request above.
    request.minBet = -1;
    request.seconds = 0;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestChangeMinBet_fields,
                                                     kRequestMaxSize);
}

void GUIChangeBet::sendChangeBet(int64_t bet, bool ask) {
    requestChangeMinBet(bet, ask);
}

// The room's gameType picks the bet ranges and also serves as the chooser's level; the chooser
// starts at the room's present bet. Nothing opens without a room.
void GUIChangeBet::openBetChooser(int seconds) {
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room) return;
    GUICreateCustomBet* chooser = GUICreateCustomBet::create();
    if (!chooser) return;
    chooser->updateBetRanges(GUICreateCustomBet::getBetRanges(room->gameType, GlobalVar::curGameSvrId));
    chooser->level = room->gameType;
    chooser->setCurrentValue(room->minBet);
    chooser->show(false, seconds);
}

// The cast gives null for another kind of dialog and for a null pointer, and both read as false.
bool GUIChangeBet::isCustomBetDialog(const Dlg* dialog) {
    return dynamic_cast<const GUICreateCustomBet*>(dialog);
}

MsgBox* GUIChangeBet::showNotEligibleBox(int64_t required, std::function<void(bool)> answer,
                                         const std::string& otherKey) {
    CLIENT::CRoom* room = GlobalVar::room;
    MsgBox* box = MsgBox::create();
    if (!box) return nullptr;
    box->setOffsetContent(kBoxOffset.x, kBoxOffset.y);
    std::string text = util_getText("noteligble");
    // The level's name: the text of "level" followed by the room's level.
    const std::string levelKey = std::string(kLevelKey) + std::to_string(room ? room->gameType : 0);
    util_replace(text, "@level", util_getText(levelKey));
    // A negative requirement is displayed as 0.
    eng::Label* amount =
        labelIn(Constants::ASS_FONT_HUGE, util_numberWithCommas(required < 0 ? 0 : required));
    amount->setColor(eng::Color3B::YELLOW);
    amount->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    amount->setPosition(kBoxAmountPos);
    box->addChild(amount, 3);
    eng::Sprite* coin = util_getSprite(Constants::ASS_ICO_COIN_BIG);
    coin->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    // The coin is anchored by its right edge, 40 units left of the centred number whatever its
    // length: a number 200 wide spans 770 to 970, and the coin ends at 830 - 100 = 730.
    coin->setPosition(kBoxCoinX - amount->getContentSize().width / 2, kBoxCoinY);
    box->addChild(coin, 1);
    // A touch beside the box must not close it, so the player has to pick a button.
    box->closeOnOutsideTouch = false;
    box->callback = std::move(answer);
    // Without top-up the single button takes the argument place that chargeMoney has otherwise, so
    // yes has two meanings, which answerOutOfMoney tells apart.
    if (util_checkShowTopUP())
        box->show(text.c_str(), otherKey, "chargeMoney");
    else
        box->show(text.c_str(), "", otherKey);
    return box;
}

void GUIChangeBet::showNotifyChangeBetGUI(int seconds, int64_t oldBet, int64_t newBet) {
    const eng::Size screen = util_getScreenSize();
    ownerCountdown = isOwner();
    if (ownerCountdown) {
        eng::Label* label = labelIn(Constants::ASS_FONT_EFFECT, std::to_string(seconds));
        label->setAnchorPoint(eng::Vec2(1.0f, 1.0f));
        // The label and the node around it carry the same tag, which lets showCountdown find the
        // label on either level.
        label->setTag(kTagCountdown);
        eng::Node* glow = util_textWithGlow(label);
        glow->setPosition(screen.width / 2, screen.height / 2 + kOverlayAbove);
        addChild(glow, kOverlayZ, kTagCountdown);
        // The counter starts one below the number displayed: for 10 seconds it starts at 9, and
        // update ends the countdown 9 seconds from now.
        secondsLeft = static_cast<float>(seconds - 1);
        scheduleUpdate();
        setContentSize(screen);
        DlgMgr::getInstance()->showDlg(this, kZOrder, false, false);
        return;
    }
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_MSGBOX);
    background->setAnchorPoint(eng::Vec2::ZERO);
    addChild(background, 1);
    setScale(Constants::CONST_SCALE_DLG);
    // The size includes the background's own scale but not the dialog's, because the children are
    // laid out in the dialog's unscaled units.
    const float w = background->getContentSize().width * background->getScaleX();
    const float h = background->getContentSize().height * background->getScaleY();

    eng::Label* title = labelIn(Constants::ASS_FONT_HUGE, util_getText("changeBet"));
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(w / 2, h - kTitleFromTop);
    addChild(title, 4);

    std::string text = util_getText("changeBetContent");
    util_replace(text, "@bet1", "$" + util_moneyShorten(oldBet));
    util_replace(text, "@bet2", "$" + util_moneyShorten(newBet));
    // Lines wrap 300 units short of the box width, which leaves 150 on either side of the centred
    // text.
    eng::Label* content = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text,
                                                       eng::TextHAlignment::CENTER, w - kContentMargin);
    if (!content) content = eng::Label::create();
    content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    content->setPosition(w / 2, h / 2);
    addChild(content, 5);

    eng::Label* countdown = labelIn(Constants::ASS_FONT_BIG, std::to_string(seconds));
    countdown->setAnchorPoint(eng::Vec2(1.0f, 1.0f));
    countdown->setPosition(w - kCountdownFromRight, h - kCountdownFromTop);
    addChild(countdown, 5, kTagCountdown);
    secondsLeft = static_cast<float>(seconds - 1);

    using Touch = eng::ui::Widget::TouchEventType;
    eng::ui::Button* cancelBt = util_getButtonNormal(
        "cancel", [this](eng::Ref* s, Touch t) { cancel(s, t); }, eng::Color3B::WHITE);
    eng::ui::Button* acceptBt = util_getButtonAlternative(
        "accept", [this](eng::Ref* s, Touch t) { ok(s, t); }, kAcceptTitle);
    // A button that could not be made is skipped; the box still opens and the countdown still ends
    // it.
    if (cancelBt) {
        cancelBt->setName(kNameCancel);
        cancelBt->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        cancelBt->setPosition(w / 4, kButtonsY);
        addChild(cancelBt, 2);
    }
    if (acceptBt) {
        acceptBt->setName(kNameAccept);
        acceptBt->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        acceptBt->setPosition(3 * w / 4, kButtonsY);
        addChild(acceptBt, 2);
    }
    setContentSize(eng::Size(w, h));
    util_addSwallowTouch(this);
    scheduleUpdate();
    // Kept for ok, which works out the money needed from it. The owner's overlay has no accept
    // button and returns before this.
    announcedBet = newBet;
    DlgMgr::getInstance()->showDlg(this, kZOrder, false, true);
}

// Looks for the label directly under the dialog, as in the players' box, then one level down, as
// in the owner's overlay. The fraction is cut off: 3.7 shows as 3.
void GUIChangeBet::showCountdown() {
    eng::Node* node = getChildByTag(kTagCountdown);
    auto* label = dynamic_cast<eng::Label*>(node);
    if (!label && node) label = dynamic_cast<eng::Label*>(node->getChildByTag(kTagCountdown));
    if (label) label->setString(std::to_string(static_cast<int>(secondsLeft)));
}

void GUIChangeBet::update(float dt) {
    secondsLeft -= dt;
    showCountdown();
    if (secondsLeft > 0.0f) return;
    unscheduleUpdate();
    // Read before the removal, which may free this dialog; after it only a static method is
    // called.
    const bool leave = !ownerCountdown;
    removeFromParent();
    if (leave) MenuQuitRoom::quit2RoomList();
}

// Refusing does at once what a timeout does for this player. The leave request comes last, through
// a static method, as the dialog may be gone by then.
void GUIChangeBet::cancel(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    unscheduleUpdate();
    removeFromParent();
    MenuQuitRoom::quit2RoomList();
}

void GUIChangeBet::ok(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    CLIENT::CRoom* room = GlobalVar::room;
    CUserInfo* me = GlobalVar::myInfo;
    if (!room || !me) return;
    const int64_t money = me->tableMoney;
    const SGameLogicParam level =
        CGameConfig::getInstance()->getJoinAbleGameType(money, GlobalVar::curGameSvrId);
    const SGameSvrParam* server = GlobalVar::curGameSvrConfig;
    // The money at the table must cover the new bet times the server's ratio: a bet of 1,000 at
    // ratio 20 needs 20,000. Without a server configuration the requirement is 0.
    int64_t required = announcedBet * (server ? server->minMoneyRatio : 0);
    if (money >= required) {
        // Staying is the acceptance: stopping the countdown keeps update from taking the player
        // out of the room.
        unscheduleUpdate();
        removeFromParent();
        return;
    }
    // Changes only the amount shown, as the money check has already failed. When the level found
    // for the player's money is below the room's, the room level's own minimum is displayed;
    // gameType is an index here, so both ends are checked first.
    if (level.id < room->gameType && server && room->gameType >= 0 &&
        room->gameType < static_cast<int>(server->gameLogicParams_count))
        required = server->gameLogicParams[room->gameType].minMoneyReq;
    // The players' box may time out while the answer is pending: the answer needs nothing of it.
    showNotEligibleBox(required, &GUIChangeBet::answerOutOfMoney, "freechip");
}

void GUIChangeBet::__cbhandleClickMsg(bool yes) {
    answerOutOfMoney(yes);
}

void GUIChangeBet::answerOutOfMoney(bool yes) {
    // Top-up is checked again because yes may come from the single free-chips button. So yes opens
    // the top-up window only where it is allowed, and every other answer leads to the free chips.
    if (yes && util_checkShowTopUP())
        util_showTopup();
    else
        util_showFreeChip();
}
