/*
 * Builds the shop hub and turns taps on its items into dialogs and rewards. init() lays out the
 * picture, the player bar, an empty list and the buttons; switchMode() then fills the list for one
 * of two modes and centres it. An item's tag links drawing to action: the click callback keeps the
 * tag the item was built with, processTag() compares it with the item's present tag, and
 * doTaskByTag() picks the task. Replacing the tag is therefore what retires an item. update()
 * compares the player's chips with displayedMoney and rewrites the balance, found by tag among the
 * hub's children.
 */
#include "TopupWindow.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "BaseScene.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "Constants.h"
#include "DailyGiftWindow.h"
#include "DlgMgr.h"
#include "FakeServer.h"
#include "FreeChipRewards.h"
#include "GiftCodeUI.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "PlatformCall.h"
#include "ShopHooks.h"
#include "TopupCardWindow.h"
#include "TopupGate.h"
#include "TopupInApp.h"
#include "TopupSmsWindow.h"
#include "Util.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/Texture2D.h"
#include "ui/Button.h"
#include "ui/VScrollList.h"

namespace {

// Index j becomes tag 100 + j, and doTaskByTag() lists 100 to 105 as literal cases. A seventh item
// would get tag 106, which is already kTagStore.
constexpr int kTopupItems = 6;
constexpr int kCardItems = 3;  // the scratch cards; the SMS items follow only where SMS top-up is on
// Ids in the order they are added to the list, so the daily gift (5) comes before the video (4).
// The tag is kTagFreeChipItem plus the id; id 3 is left out because tag 203 is a task with no
// item.
constexpr int kFreeChipOrder[] = {0, 1, 2, 5, 4};
constexpr int kFreeChipOrderNoRate[] = {0, 1, 5, 4};

std::string topupKey(int j) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%d", Constants::STR_TOPUP_PREFIX, j);
    return key;
}

std::string freeChipKey(int id) {
    char key[32];
    std::snprintf(key, sizeof key, "strFreeChip%i", id);
    return key;
}

std::string freeChipPicture(int id) {
    if (id == 2 || id == 5) return Constants::ASS_BT_TOPUP_BLANK;
    char name[32];
    std::snprintf(name, sizeof name, "%s%i", Constants::ASS_ICO_FREECHIP, id);
    return name;
}

int64_t playerMoney() {
    const CUserInfo* me = GlobalVar::myInfo;
    return me ? me->money + me->tableMoney : 0;
}

// The width of the text's widest word in the font, unscaled.
float widestWord(const char* font, const std::string& text) {
    float widest = 0.0f;
    size_t start = 0;
    // For "ab cd" the words end at 2 and 5, and start = 6 ends the loop. Empty text and doubled or
    // trailing separators give end == start, which is skipped, so empty text measures 0.
    while (start <= text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            eng::Label* word = eng::Label::createWithBMFont(font, text.substr(start, end - start));
            if (word && word->getContentSize().width > widest) widest = word->getContentSize().width;
        }
        start = end + 1;
    }
    return widest;
}

// Faint, with everything on it; its title a step above; its tag no longer the task's.
void spend(eng::Node* item) {
    // The item's opacity goes first because it reaches the children as well; the title's own value
    // would otherwise be overwritten.
    util_setOpacity(item, TopupWindow::kSpentOpacity);
    if (eng::Node* title = item->getChildByTag(TopupWindow::kTagItemTitle))
        title->setOpacity(TopupWindow::kSpentLabelOpacity);
    // The click callback still holds the old tag, so from here on processTag() sees a mismatch and
    // drops the tap.
    item->setTag(TopupWindow::kTagSpent);
}

// Whether an item is spent when the hub is built.
bool spentAtBuild(int id) {
    const CUserInfo* me = GlobalVar::myInfo;
    // Without user info the three flag-based rewards count as spent. The video falls to the
    // default and is never spent.
    switch (id) {
        case 0:
            return !me || me->rewardFlags[kRewardInvited];
        case 1:
            return !me || me->rewardFlags[kRewardShared];
        case 2: {
            // The rating counts as claimed only while the published version is not behind ours.
            const bool rateCounts = CGameConfig::getInstance()->gameVersion >= GlobalVar::gameVersion;
            return !me || (rateCounts && me->rewardFlags[kRewardRated]);
        }
        case 5:
            return FakeServer::getInstance()->getDailyGiftReward() == 0;
        default:
            return false;
    }
}

int64_t amountOf(int id) {
    CGameConfig* config = CGameConfig::getInstance();
    switch (id) {
        case 0:
            return config->inviteReward;
        case 1:
            return config->shareReward;
        case 5:
            return FakeServer::getInstance()->getDailyGiftReward();
        default:
            return 0;
    }
}

// Shows a dialog the task built above the hub, or says why nothing opens.
void showTaskDialog(Dlg* dialog, int z, const char* what) {
    if (!dialog) {
        eng::log("shop hub: the %s could not be opened", what);
        return;
    }
    DlgMgr::getInstance()->showDlg(dialog, z, false, true);
}

}  // namespace

TopupWindow* TopupWindow::create() {
    return eng::createWith(new (std::nothrow) TopupWindow(), [](TopupWindow* w) { return w->init(); });
}

// The node tree owns the button and the list.
TopupWindow::~TopupWindow() {
    chargeBt = nullptr;
    itemList = nullptr;
}

// Leaves the list empty: switchMode() has to be called afterwards to fill it and to set whether
// the top-up button shows.
bool TopupWindow::init() {
    if (!Dlg::init()) return false;
    const eng::Size screen = util_getScreenSize();
    setContentSize(screen);

    eng::Sprite* background = util_getSprite(Constants::ASS_BG_LOBBY);
    background->setPosition(screen.width / 2, screen.height / 2);
    // On a screen wider or taller than the picture it grows to cover it, so no touch at the
    // sides reaches the screen beneath.
    const eng::Size picture = background->getContentSize();
    if (picture.width > 0 && picture.height > 0) {
        // The larger ratio covers both sides. A 2400 x 1080 screen over a 1920 x 1080 picture
        // gives 1.25 and 1, so the picture is drawn 2400 x 1350 and the surplus height falls off
        // the screen. The size test above keeps an empty picture from dividing by zero.
        const float cover = std::max(screen.width / picture.width, screen.height / picture.height);
        if (cover > 1.0f) background->setScale(cover);
    }
    addChild(background);
    util_addSwallowTouch(background);

    buildPlayerBar(screen);

    itemList = VScrollList::create();
    itemList->initView(eng::Size(screen.width - 2 * kListMargin, kListHeight), kListSpacing, kListTick,
                       SCROLL_HORIZONTAL, -1, -1, PlatformCall::getAndroidOSVer() > kSpendFromOsAbove);
    itemList->setAnchorPoint(eng::Vec2::ZERO);
    float listY = (screen.height - kListHeight) / 2;
    // The bar's top edge is at 8 + 224 = 232, so a floor of 270 leaves 38 units between bar and
    // list. A screen height of 1080 gives 317 and the list stays centred; 900 gives 227, which is
    // raised to 270.
    if (listY < kBarHeight + 46) listY = kBarHeight + 46;
    itemList->setPosition(kListMargin, listY);
    addChild(itemList, 4);

    // Always true; it also starts the silent check while top-up is closed.
    if (util_checkShowTopUP()) {
        chargeBt = ShopHooks::get().createChargeBt ? ShopHooks::get().createChargeBt() : nullptr;
        if (chargeBt) {
            chargeBt->setAnchorPoint(eng::Vec2(1.0f, 1.0f));
            chargeBt->setPosition(screen.width - kEdge, screen.height - kEdge);
            addChild(chargeBt, 1);
        } else {
            eng::log("shop hub: no top-up button to place");
        }
    }

    eng::ui::Button* back = eng::ui::Button::create(util_getAssetName(Constants::ASS_BT_LOBBY_BACK), "", "",
                                                    eng::ui::TextureResType::PLIST);
    back->setName(kNameBack);
    back->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onBtTouch(sender, type); });
    back->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    back->setPosition(kEdge, screen.height - kEdge);
    addChild(back, 1, kTagBack);

    scheduleUpdate();
    return true;
}

// The bar node is only an empty sized box. The avatar, name, coin and balance are children of the
// hub itself, so their positions are hub coordinates counted from left; on a 1920 wide screen that
// is 960 - 343 = 617. Moving the balance under the bar would hide it from update(), which searches
// only the hub's own children.
void TopupWindow::buildPlayerBar(const eng::Size& screen) {
    const CUserInfo* me = GlobalVar::myInfo;
    eng::Node* bar = eng::Node::create();
    bar->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    bar->setContentSize(eng::Size(kBarWidth, kBarHeight));
    bar->setPosition(screen.width / 2, kBarY);
    addChild(bar, 1);
    const float left = screen.width / 2 - kBarWidth / 2;

    eng::Sprite* avatar = nullptr;
    if (GlobalVar::avaTex) {
        avatar = eng::Sprite::createWithTexture(GlobalVar::avaTex);
        // Each axis gets its own scale, so the picture fills the 180 x 180 square: 90 x 120 is
        // scaled by 2 and 1.5. A picture with a side of zero is left unscaled.
        const eng::Size size = avatar->getContentSize();
        if (size.width > 0 && size.height > 0)
            avatar->setScale(kAvatarSize / size.width, kAvatarSize / size.height);
    } else {
        avatar = util_getSprite(Constants::ASS_ICO_AVATAR);
    }
    avatar->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    avatar->setPosition(left + 20, kBarY + kBarHeight / 2);
    addChild(avatar, 3);

    std::string name;
    if (me) name = me->displayName.empty() ? me->userName : me->displayName;
    eng::Label* nameLabel =
        eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, name, eng::TextHAlignment::LEFT);
    nameLabel->setScale(0.8f);
    nameLabel->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    nameLabel->setPosition(left + 220, kBarY + kBarHeight - 20);
    addChild(nameLabel, 2);

    eng::Sprite* coin = util_getSprite(Constants::ASS_ICO_COIN_BIG);
    coin->setAnchorPoint(eng::Vec2::ZERO);
    coin->setPosition(nameLabel->getPositionX(), kBarY + 20);
    addChild(coin, 1);
    const eng::Size coinSize = coin->getContentSize();

    displayedMoney = playerMoney();
    eng::Label* balance = eng::Label::createWithBMFont(
        Constants::ASS_FONT_BIG, util_moneyShorten(displayedMoney), eng::TextHAlignment::LEFT);
    balance->setScale(0.8f);
    balance->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    balance->setPosition(coin->getPositionX() + coinSize.width / 2 + 50,
                         coin->getPositionY() + coinSize.height / 4 + 10);
    addChild(balance, 2, kTagBalance);
}

void TopupWindow::switchMode(bool freeChip) {
    if (chargeBt) chargeBt->setVisible(freeChip);
    if (!itemList) return;
    // A spent look belongs to the item and goes with it; the rebuilt items take theirs afresh from
    // spentAtBuild().
    itemList->clearAllItems();
    if (!freeChip) {
        const bool sms = CGameConfig::getInstance()->batNT;
        for (int j = 0; j < kTopupItems; ++j) {
            if (j >= kCardItems && !sms) continue;
            addTopupItem(j);
        }
    } else {
        const int os = PlatformCall::getAndroidOSVer();
        if (GlobalVar::myData.topUpAllowed) {
            for (int id : kFreeChipOrder) addFreeChipItem(id, os);
        } else {
            for (int id : kFreeChipOrderNoRate) addFreeChipItem(id, os);
        }
    }
    centreItems();
}

// Items that all fit stand in the middle of the screen; a row longer than the screen scrolls
// from its left edge.
void TopupWindow::centreItems() {
    const eng::Size screen = util_getScreenSize();
    float left = 0, right = 0;
    bool any = false;
    for (eng::Node* item : itemList->getContainer()->getChildren()) {
        const eng::Rect box = item->getBoundingBox();
        left = any ? std::min(left, box.getMinX()) : box.getMinX();
        right = any ? std::max(right, box.getMaxX()) : box.getMaxX();
        any = true;
    }
    const float row = right - left;
    float x = kListMargin;
    // Subtracting left cancels the offset of the first item inside the list. On a 1920 wide
    // screen, boxes from 20 to 1340 make a row of 1320, which fits in 1800, so x = 300 - 20 = 280.
    // A row of 2000 keeps x at the margin of 60, as does an empty list.
    if (any && row > 0 && row <= screen.width - 2 * kListMargin) x = (screen.width - row) / 2 - left;
    itemList->setPositionX(x);
}

void TopupWindow::addTopupItem(int j) {
    eng::Sprite* item = util_getSprite(Constants::ASS_BT_TOPUP_BLANK);
    const eng::Size size = item->getContentSize();
    const std::string text = util_getText(topupKey(j));
    // A carrier's name wider than the line would be broken inside the word; the line then takes
    // the word's width and the label shrinks to keep the same width on the picture.
    const float word = widestWord(Constants::ASS_FONT_HUGE, text);
    // The width on the picture comes out the same either way: a 500 wide word gives a scale of
    // 0.85 * 400 / 500 = 0.68, and 500 * 0.68 = 340 = 400 * 0.85.
    const float lineWidth = word > kTopupLabelWidth ? word : kTopupLabelWidth;
    eng::Label* label =
        eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE, text, eng::TextHAlignment::CENTER, lineWidth);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setScale(kTopupLabelScale * kTopupLabelWidth / lineWidth);
    label->setPosition(size.width / 2, size.height / 2);
    item->addChild(label);
    item->setAnchorPoint(eng::Vec2::ZERO);
    const int tag = kTagTopupItem + j;
    item->setTag(tag);
    itemList->addAutoPosItem(item);
    // The callback copies the tag as it is now and does not hold the hub; processTag() is static
    // and needs no instance.
    util_addNodeClickCallback(
        item, [tag, item] { processTag(tag, item); }, false);
}

void TopupWindow::addFreeChipItem(int id, int osVersion) {
    eng::Sprite* item = util_getSprite(freeChipPicture(id));
    const eng::Size size = item->getContentSize();
    item->setAnchorPoint(eng::Vec2::ZERO);
    const int tag = kTagFreeChipItem + id;
    item->setTag(tag);
    itemList->addAutoPosItem(item);
    util_addNodeClickCallback(
        item, [tag, item] { processTag(tag, item); }, false);

    // A title longer than the picture wraps inside it rather than spill over its neighbours.
    // A single word wider still keeps its line whole, the label shrunk to the same width.
    const std::string text = util_getText(freeChipKey(id));
    // Dividing by the title scale gives the wrap width before scaling. A 450 wide picture gives
    // (450 - 40) / 0.82 = 500; a 625 wide word then lowers the scale to 0.82 * 500 / 625 = 0.656,
    // and 625 * 0.656 is again 410.
    const float fitWidth = (size.width - 2 * kEdge) / kTitleScale;
    const float word = widestWord(Constants::ASS_FONT_BIG, text);
    const float titleWidth = word > fitWidth ? word : fitWidth;
    eng::Label* title = eng::Label::createWithBMFont(
        Constants::ASS_FONT_BIG, text, eng::TextHAlignment::CENTER, titleWidth > 0 ? titleWidth : 0);
    eng::Label* amount =
        eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, "", eng::TextHAlignment::CENTER);

    // Up to version 13 items are not drawn as spent, whatever the flags say; processTag() applies
    // the same version test on a tap.
    const bool spent = osVersion > kSpendFromOsAbove && spentAtBuild(id);
    if (id == 2) {
        title->setAlignment(eng::TextHAlignment::CENTER);
        amount->setVisible(false);
    }
    const int64_t value = spent && id == 5 ? 0 : amountOf(id);
    // A zero amount leaves the label empty, as for the video. The daily gift stands on the blank
    // picture and gets its amount centred, while invite and share use the fixed left position.
    if (value > 0 && id != 2) {
        amount->setString("+" + util_moneyShorten(value));
        if (id == 5) {
            amount->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
            amount->setPosition(size.width / 2, kAmountY);
        } else {
            amount->setAnchorPoint(eng::Vec2::ZERO);
            amount->setPosition(kAmountX, kAmountY);
        }
    }
    item->addChild(amount);
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(size.width / 2, kTitleY);
    title->setScale(titleWidth > fitWidth ? kTitleScale * fitWidth / titleWidth : kTitleScale);
    item->addChild(title, 0, kTagItemTitle);
    // Comes last because spend() fades the children already attached and finds the title by its
    // tag.
    if (spent) spend(item);
}

void TopupWindow::onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<eng::Node*>(sender);
    if (!widget) return;
    if (widget->getTag() != kTagBack) {
        processTag(widget->getTag(), widget);
        return;
    }
    // A second tap while the hub slides away would start a second slide and removal.
    if (closing) return;
    closing = true;
    DlgMgr::getInstance()->closeDlg(this, true);
    util_playSound(Constants::ASS_SND_CLICK, false);
}

void TopupWindow::processTag(int tag, eng::Node* item) {
    // The argument is the tag from when the item was built. After a spend the item carries 300, so
    // a second tap on the daily gift compares 205 with 300 and stops here.
    if (!item || item->getTag() != tag) return;
    const bool oneTime = tag == kTagInvite || tag == kTagShare || tag == kTagRate || tag == kTagDailyGift;
    if (oneTime && PlatformCall::getAndroidOSVer() > kSpendFromOsAbove) spend(item);
    // Runs on the argument, not on the item's tag, which spend() may just have replaced.
    doTaskByTag(tag);
}

void TopupWindow::doTaskByTag(int tag) {
    switch (tag) {
        // These literals are kTagTopupItem + j; each group is brought back to a type from 0 to 2,
        // so tag 104 opens SMS type 1.
        case 100:
        case 101:
        case 102:
            showTopupCard(tag - 100);
            return;
        case 103:
        case 104:
        case 105:
            showTopupSms(tag - 103);
            return;
        case kTagStore:
            if (PlatformCall::canUseIAP) {
                showTaskDialog(TopupInApp::create(), kZOrderTopup, "store dialog");
            } else {
                MsgBox* box = MsgBox::create();
                box->show(util_getText("errorInApp").c_str(), false, 0);
                if (box->getParent()) box->setLocalZOrder(kZOrderTopup);
            }
            return;
        case kTagInvite:
            doInviteFriends();
            return;
        case kTagShare:
            doShareLink();
            return;
        case kTagRate:
            doRateApp();
            return;
        case kTagGiftCode:
            showTaskDialog(GiftCodeUI::create(), kZOrderDialog, "gift-code dialog");
            return;
        case kTagVideo:
            util_doViewVideoReward();
            return;
        case kTagDailyGift:
            // The check runs before the flag is read. The flag is cleared before the window opens,
            // so one raised flag opens it once.
            FakeServer::getInstance()->checkDailyGift();
            if (GlobalVar::hasDailyGift) {
                GlobalVar::hasDailyGift = false;
                showTaskDialog(DailyGiftWindow::create(GlobalVar::dailyGiftDay), kZOrderDialog, "daily gift");
            }
            return;
        default:
            return;
    }
}

void TopupWindow::showTopupCard(int cardType) {
    showTaskDialog(TopupCardWindow::create(cardType), kZOrderTopup, "scratch-card window");
}

void TopupWindow::showTopupSms(int smsType) {
    showTaskDialog(TopupSmsWindow::create(smsType), kZOrderTopup, "SMS window");
}

void TopupWindow::update(float dt) {
    Dlg::update(dt);
    // playerMoney() gives 0 without user info; returning here keeps the last known balance on
    // screen instead.
    if (!GlobalVar::myInfo) return;
    const int64_t money = playerMoney();
    if (money == displayedMoney) return;
    displayedMoney = money;
    if (auto* balance = dynamic_cast<eng::Label*>(getChildByTag(kTagBalance)))
        balance->setString(util_moneyShorten(money));
}

void TopupWindow::onExit() {
    // Also when a parent removes the hub directly, past the dialog's own removal: the stack must
    // not keep pointing at it, nor the scene stay undrawn.
    DlgMgr::getInstance()->removeFromList(this);
    if (GlobalVar::curScene) GlobalVar::curScene->resumeRender();
    Dlg::onExit();
}
