/*
 * Builds the lobby screen and runs its dialogs, its back key and the hand-over to a game's room
 * list. scene() wraps a new lobby and binds the key listener; init() draws the background and
 * bars, then passes the player's data to updateUserInfo, which may open the terms. Preparation
 * ends either in prepareDone or in a caller's callback such as the one that accepts an invitation.
 * Both routes find the room list through GlobalVar::curScene, which must already point at it when
 * the scene is replaced.
 */
#include "LobbyScene.h"

#include <new>

#include "CUserInfo.h"
#include "ClientMsgHandle.h"
#include "CommandIds.h"
#include "Constants.h"
#include "Dlg.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "LobbyBottomUI.h"
#include "LobbyGameList.h"
#include "LobbyTopUI.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "Room.pb.h"
#include "Util.h"
#include "VantoRooms.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerKeyboard.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/LoadingIcon.h"
#include "ui/VScrollList.h"

namespace {

// The terms dialog, in the message-box background's space.
constexpr float kParagraphY = 10.0f;
// 204 of 255, so the divider is drawn at 80% opacity.
constexpr uint8_t kDividerOpacity = 204;
// Both margins are totals, not per side. The centred text column leaves 150 on the left and right;
// vertically, 350 lies above the text and the remaining 600 - 350 = 250 below it.
constexpr float kTermsMarginX = 300.0f;
constexpr float kTermsMarginY = 600.0f;
constexpr float kTermsTopFromTop = 350.0f;
constexpr float kTitleFromTop = 90.0f;
constexpr float kAcceptY = 36.0f;
const eng::Size kAcceptSize(850.0f, 130.0f);
const eng::Color3B kAcceptTitle(30, 30, 30);
constexpr float kTermsTick = 0.09f;

}  // namespace

std::function<Dlg*(int day)> LobbyScene::createDailyGiftWindow;

LobbyScene::~LobbyScene() {
    eng::log("kill lobby");
}

LobbyScene* LobbyScene::create() {
    return eng::createWith(new (std::nothrow) LobbyScene(), [](LobbyScene* s) { return s->init(); });
}

eng::Scene* LobbyScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    LobbyScene* lobby = LobbyScene::create();
    // A lobby that could not be built still yields a scene, only an empty one, so the caller never
    // gets null for this reason.
    if (!lobby) return scene;
    eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [lobby](eng::EventKeyboard::KeyCode code, eng::Event* event) {
        lobby->onKeyReleased(code, event);
    };
    // The lambda above holds a bare lobby pointer, so the listener is registered against the lobby
    // node itself and must not outlive it.
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, lobby);
    scene->addChild(lobby, 0, 0);
    return scene;
}

bool LobbyScene::init() {
    if (!BaseScene::init()) return false;
    eng::log("init lobby scene");
    // Has to precede updateUserInfo below: that call may open the terms dialog, which a later
    // clearAll would drop.
    DlgMgr::getInstance()->clearAll();
    const eng::Size screen = util_getScreenSize();
    eng::log("start load texture");
    // The background and logo go into the content holder, while the bars are direct children of
    // the lobby. prepareGame empties both groups.
    eng::Node* holder = getContentHolder();

    // Centred on the top edge; a screen taller than the picture (4:3) has it scaled to cover.
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_LOBBY);
    background->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    background->setPosition(screen.width / 2, screen.height);
    util_resize4scr(background, true);
    holder->addChild(background);

    // The logo is optional: without its frame the lobby is built all the same.
    if (util_checkHasFrameName(Constants::ASS_ICO_GAME_LOGO)) {
        eng::Sprite* logo = util_getSprite(Constants::ASS_ICO_GAME_LOGO);
        logo->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
        logo->setPosition(kLogoMargin, screen.height - kLogoMargin);
        holder->addChild(logo);
    }

    // The bars must exist before updateUserInfo, which writes the money and name through
    // getBottomBar.
    buildBars();
    if (GlobalVar::myInfo) {
        const CUserInfo* me = GlobalVar::myInfo;
        updateUserInfo(util_moneyShorten(me->money),
                       me->displayName.empty() ? me->userName : me->displayName);
    }
    eng::log("load scene ok");
    GlobalVar::curScene = this;
    return true;
}

// A bar that fails to be created is left out and the others still appear. No pointers are kept;
// the tags given here are what the getters search for.
void LobbyScene::buildBars() {
    const eng::Size screen = util_getScreenSize();
    LobbyBottomUI* bottom = LobbyBottomUI::create();
    if (bottom) {
        bottom->setPosition(eng::Vec2::ZERO);
        addChild(bottom, 0, kTagBottomBar);
    }
    if (LobbyTopUI* top = LobbyTopUI::create()) {
        // Flush with the top edge: on a screen 1920 high, a bar 200 high is placed at y 1720.
        top->setPosition(0, screen.height - top->getContentSize().height);
        addChild(top, 0, kTagTopBar);
        top->setState(GlobalVar::requestLoginFB);
    }
    if (LobbyGameList* games = LobbyGameList::create()) {
        games->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        games->setPosition(0, screen.height / 2);
        addChild(games, 0, kTagGameList);
    }
}

// Looked up by tag on each call, so once prepareGame has removed the lobby's children this gives
// null instead of a stale pointer. Callers must check for it.
LobbyBottomUI* LobbyScene::getBottomBar() const {
    return dynamic_cast<LobbyBottomUI*>(getChildByTag(kTagBottomBar));
}
LobbyTopUI* LobbyScene::getTopBar() const {
    return dynamic_cast<LobbyTopUI*>(getChildByTag(kTagTopBar));
}
LobbyGameList* LobbyScene::getGameList() const {
    return dynamic_cast<LobbyGameList*>(getChildByTag(kTagGameList));
}

// Remembers the texts even when there is no bottom bar. The terms test reads
// GlobalVar::myInfo->money, not the text passed in, so myInfo has to be up to date before the
// call: 300000 opens the terms, 300001 does not.
void LobbyScene::updateUserInfo(const std::string& money, const std::string& name) {
    shownMoney = money;
    shownName = name;
    if (LobbyBottomUI* bottom = getBottomBar()) bottom->updateInfo(money.c_str(), name.c_str());
    if (GlobalVar::myData.acceptTerm || !GlobalVar::myInfo || GlobalVar::myInfo->money != kNewAccountMoney)
        return;
    // At most once per process, whether or not the player accepts.
    GlobalVar::myData.acceptTerm = true;
    showTerms();
}

// Everything is placed in the background's space, with the origin at its lower left corner. The z
// orders matter: the touch blocker sits at 2, under the scrolling text at 3 and the button at 5,
// so those two stay usable while what lies beneath is blocked.
void LobbyScene::showTerms() {
    Dlg* dialog = Dlg::create();
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_MSGBOX);
    const eng::Size box = background->getContentSize();
    const float w = box.width;
    const float h = box.height;
    background->setAnchorPoint(eng::Vec2::ZERO);
    dialog->addChild(background, 1);

    eng::Sprite* frame = util_getSprite(Constants::ASS_BG_PARAGRAPH);
    frame->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    frame->setPosition(w / 2, kParagraphY);
    dialog->addChild(frame, 1);

    eng::Sprite* divider = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    // The frame under the divider is the footer the button stands on: as wide as the divider.
    if (frame->getContentSize().width > 0.0f)
        frame->setScaleX(divider->getContentSize().width / frame->getContentSize().width);
    divider->setOpacity(kDividerOpacity);
    divider->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    // Rests on the footer's top edge. The footer was scaled in width only, so its unscaled height
    // still holds: 10 + 200 = 210 for a frame 200 high.
    divider->setPosition(w / 2, frame->getPositionY() + frame->getContentSize().height);
    dialog->addChild(divider, 1);

    VScrollList* terms = VScrollList::create();
    terms->initView(eng::Size(w - kTermsMarginX, h - kTermsMarginY), 0, kTermsTick, SCROLL_VERTICAL, -1, -1,
                    false);
    // Wrapped to the same width as the list's view, so the text needs vertical scrolling only.
    eng::Label* text =
        eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, util_getText("licenseAgreement"),
                                     eng::TextHAlignment::LEFT, w - kTermsMarginX);
    terms->addAutoPosItem(text);
    terms->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    terms->setPosition(w / 2, h - kTermsTopFromTop);
    dialog->addChild(terms, 3);

    eng::Label* title = eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE, util_getText("licenseTitle"),
                                                     eng::TextHAlignment::LEFT);
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(w / 2, h - kTitleFromTop);
    dialog->addChild(title, 2);

    // Nothing under the dialog can be touched until the terms are accepted.
    eng::Node* blocker = eng::Node::create();
    // As large as the screen, not the box, so that touches beside the box are caught too.
    blocker->setContentSize(util_getScreenSize());
    blocker->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    blocker->setPosition(w / 2, h / 2);
    util_addSwallowTouch(blocker);
    dialog->addChild(blocker, 2);

    eng::ui::Button* accept = util_getButtonAlternative(
        "acceptLicense",
        [this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) onAcceptLicenseTouched();
        },
        kAcceptTitle);
    accept->setName("btAcceptLicense");
    accept->setScale9Enabled(true);
    accept->setContentSize(kAcceptSize);
    accept->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    accept->setPosition(eng::Vec2(w / 2, kAcceptY));
    dialog->addChild(accept, 5);

    dialog->setContentSize(box);
    // Kept so that the accept button can remove the dialog; the back key clears it when it closes
    // this dialog.
    termsDialog = dialog;
    DlgMgr::getInstance()->showDlg(dialog, kZOrderTerms, false, true);
}

// Stores the acceptance on the device and flushes it at once, so it does not depend on a later
// save. updateUserInfo sets only the in-memory flag.
void LobbyScene::onAcceptLicenseTouched() {
    GlobalVar::myData.acceptTerm = true;
    eng::UserDefault::getInstance()->setBoolForKey("acceptTerm", true);
    eng::UserDefault::getInstance()->flush();
    Dlg* dialog = termsDialog;
    // Cleared before the removal, which may destroy the dialog, so the member never points at a
    // dead one here.
    termsDialog = nullptr;
    if (dialog) dialog->removeFromParent();
}

// One press closes one dialog, the topmost; only with none open does it ask whether to quit.
void LobbyScene::onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event*) {
    if (code != eng::EventKeyboard::KeyCode::KEY_BACK) return;
    DlgMgr* dialogs = DlgMgr::getInstance();
    if (Dlg* top = dialogs->getCurrentDlg()) {
        if (top == termsDialog) termsDialog = nullptr;
        const auto* box = dynamic_cast<const MsgBox*>(top);
        // The top-up test is an optional hook, hence the check before calling it. A box with
        // closeOnOutsideTouch off, like the one from showGameDataError, does not meet the second
        // condition.
        const bool slide =
            (dialogs->isTopupWindow && dialogs->isTopupWindow(top)) || (box && box->closeOnOutsideTouch);
        dialogs->closeDlg(top, slide);
        return;
    }
    MsgBox* box = MsgBox::create();
    box->callback = [this](bool accepted) { handleMsgBox(accepted); };
    box->show(util_getText("confirmQuitApp").c_str(), true, 0);
}

void LobbyScene::handleMsgBox(bool accepted) {
    if (accepted) util_terminateApp();
}

void LobbyScene::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    if (!GlobalVar::hasDailyGift) return;
    // Cleared before the window is made, so entering the lobby again does not offer the same gift
    // twice. This also holds when no window is registered or the factory returns null.
    GlobalVar::hasDailyGift = false;
    if (!createDailyGiftWindow) {
        eng::log("a daily gift (day %d) is waiting but no gift window is registered",
                 GlobalVar::dailyGiftDay);
        return;
    }
    if (Dlg* window = createDailyGiftWindow(GlobalVar::dailyGiftDay))
        DlgMgr::getInstance()->showDlg(window, kZOrderGift, false, true);
}

// Runs when prepareGame was given no callback to use. If the current scene is not a room list,
// only the loading icon goes and the lobby stays. Otherwise the list is put on screen first and
// then asks for its rooms.
void LobbyScene::prepareDone() {
    getContentHolder()->removeChildByTag(kTagLoadingIcon, true);
    auto* rooms = dynamic_cast<VantoRooms*>(GlobalVar::curScene);
    if (!rooms) return;
    eng::log("show room list");
    eng::Director::getInstance()->replaceScene(util_createSceneWithLayer(rooms));
    rooms->requestRoomList();
}

void LobbyScene::loadIntoGame(int gameId) {
    CLIENT::GameMsgHandle::getInstance()->handleJoinGameSvrSuccess(gameId);
    // Read after the handler has run, so a room list it makes current is the one shown. Unlike
    // prepareDone, this does not request the rooms.
    if (auto* rooms = dynamic_cast<VantoRooms*>(GlobalVar::curScene))
        eng::Director::getInstance()->replaceScene(util_createSceneWithLayer(rooms));
    util_showLoadingIcon(kEnterLoadingSeconds);
}

// The callback takes the place of prepareDone. It may run at once or after the layouts are read,
// so the ids are captured by value; if an atlas fails to load it does not run, and no acceptance
// is sent.
void LobbyScene::prepareGameAndJoinRoom(int gameSvrId, int roomId, int chair) {
    prepareGame(gameSvrId, true, [this, gameSvrId, roomId, chair]() {
        loadIntoGame(gameSvrId);
        // Zeroed first so that fields not set below hold defined values when the message is
        // encoded.
        CommandRequestAcceptInvitePlay accept = CommandRequestAcceptInvitePlay_init_zero;
        accept.cmdId = kCmdRequestAcceptInvitePlay;
        accept.gameSvrId = gameSvrId;
        accept.roomId = roomId;
        accept.chair = chair;
        CLIENT::NetworkManager::getInstance()->sendPBCmd(&accept, CommandRequestAcceptInvitePlay_fields,
                                                         kAcceptInviteMaxSize);
    });
}

// Only stores the two factories; no scene is built until one of them is called.
void LobbyScene::registerWithAppBase() {
    CLIENT::ClientHooks::get().createLobbyScene = &LobbyScene::scene;
    CLIENT::ClientHooks::get().createRoomList = [](int gameKind) { return createRoomList(gameKind); };
}
