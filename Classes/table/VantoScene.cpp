/*
 * Runs the shared life of a table: it draws the felt, seats players as they join and leave, shows
 * turns, bets and cards, and hands a finished round over to the next. Client calls bring room
 * chair numbers, which the seats panel's cChair turns into drawn seats. A result starts a timed
 * action that ends in handleEndGameDone, where the jackpot, a waiting support offer and a
 * registered quit are settled; startGame stops that action and does the hand-over itself. The end
 * of the code keeps a registry of table factories by game kind and connects the tables to the
 * application's hooks.
 */
#include "VantoScene.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AppHooks.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ChairUI.h"
#include "ChatBubble.h"
#include "ClientGameLogic.h"
#include "ClientMsgHandle.h"
#include "ClientRoom.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "GUIChangeBet.h"
#include "GlobalVar.h"
#include "MenuQuitRoom.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "PlainTable.h"
#include "ShopHooks.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "VantoRooms.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/EffJackpot.h"
#include "ui/HeadbandMessage.h"

namespace {

constexpr float kDesignWidth = 2560.0f;
constexpr float kPanelSideMargin = 30.0f;  // the seats panel's width leaves this much of the screen's
const eng::Vec2 kCentreOffset(2, 82);
const eng::Vec2 kBorderOffset(0, 70);
const eng::Vec2 kLogoOffset(2, 120);
constexpr float kHolderX = 400.0f;
constexpr float kHolderFromTop = 100.0f;
// Taken off the width scale, so the holder gets 0.9 at 2560 wide and 0.65 at 1920. The room
// label's own deduction below works the same way.
constexpr float kHolderScaleLess = 0.1f;
constexpr float kRoomInfoX = 400.0f;
constexpr float kRoomInfoFromTop = 90.0f;
constexpr float kRoomInfoScaleLess = 0.2f;
constexpr float kRoomInfoBelowCounter = 8.0f;
const eng::Color3B kRoomInfoColour(220, 220, 220);
const eng::Vec2 kChangeBetPos(2540, 20);
constexpr float kParticleRise = 200.0f;

// The array is created on first use, so a factory can be registered at any point of start-up. The
// index is not checked here; callers check the range first.
VantoScene::Factory& factoryOf(int gameKind) {
    static VantoScene::Factory factories[kGameKindCount];
    return factories[gameKind];
}

eng::Color3B plus(const eng::Color3B& a, const eng::Color3B& b) {
    // Channel by channel, modulo 256.
    return eng::Color3B(static_cast<uint8_t>(a.r + b.r), static_cast<uint8_t>(a.g + b.g),
                        static_cast<uint8_t>(a.b + b.b));
}

// Gives null when the frame is not there, so that loadScene can leave out an optional piece of the
// felt.
eng::Sprite* spriteIfAny(const char* name) {
    return util_checkHasFrameName(name) ? util_getSprite(name) : nullptr;
}

// The room's level within its game server (0..4); 0 without a game logic.
int roomLevel() {
    CLIENT::CRoom* room = GlobalVar::room;
    CLIENT::CAbstractGameLogic* logic = room ? room->getGameLogic() : nullptr;
    return logic ? logic->gameParam.id : 0;
}

}  // namespace

// The tints stand in the order of the room levels, and the last one also serves as the jackpot
// tint. The offset is added for the lower centre picture; with these values no channel passes 255,
// the highest being 221 + 20 = 241 apart from the 255 that gets 0.
VantoScene::VantoScene()
    : tableTints{{255, 31, 0}, {16, 179, 179}, {8, 116, 216}, {217, 31, 221}}, tintOffset{0, 30, 20} {}

VantoScene::~VantoScene() {
    unscheduleUpdate();
    roundBets.clear();
    // A buy-in dialog still shown sits on this scene: it leaves now, while the scene's children are
    // whole, not from the panel's destructor in the middle of the node base releasing them.
    if (seatsPanel) seatsPanel->closeBuyinDlg();
    seatsPanel = nullptr;
    changeBetButton = nullptr;
    if (waitHeadband) waitHeadband->hide();
    waitHeadband = nullptr;
}

bool VantoScene::init() {
    if (!BaseScene::init()) return false;
    // seatsPanel is cleared after onInit, so a panel has to be set in onLoadScene to last;
    // loadScene then draws the felt only if there is one. onLoadScene is virtual and is called
    // from here because an override would not be reached from the base constructor.
    onInit();
    seatsPanel = nullptr;
    changeBetButton = nullptr;
    // The room list stayed alive since the join; it ends here.
    CLIENT::GameMsgHandle::getInstance()->releaseKeptRoomList();
    GlobalVar::curScene = this;
    roundBets.clear();
    onLoadScene();
    loadScene();
    scheduleUpdate();
    waitHeadband = nullptr;
    pendingSupport = -1;
    resultPending = false;
    return true;
}

// Covering a screen narrower than 16:9 (4:3: the height grows) enlarges the backdrop past both
// sides, and with it the felt drawn on it. The backdrop is squeezed to the screen's width instead,
// keeping the covering height; the pieces on it are scaled back to their own shape, at the width's
// scale, as the seats panel is.
void VantoScene::fitFeltToWidth(eng::Node* background, float screenWidth) {
    const float width = background->getContentSize().width * background->getScaleX();
    // The half point of tolerance leaves a backdrop alone that is over the width by a rounding
    // error only.
    if (width <= screenWidth + 0.5f || width <= 0.0f) return;
    // A backdrop 2000 wide at scale 1.5 covers 3000; on a screen 2400 wide sx becomes 1.2 while sy
    // stays 1.5. Each piece's y scale is multiplied by 0.8, so it shows at 1.2 both ways.
    const float sx = background->getScaleX() * screenWidth / width;
    const float sy = background->getScaleY();
    background->setScaleX(sx);
    for (eng::Node* piece : background->getChildren()) piece->setScaleY(piece->getScaleY() * sx / sy);
}

// Centres the panel between `below` and the screen's top and returns the space left above it. A
// panel that fits keeps its scale. For a 2000 x 1000 panel with W 1630, H 1000 and below 100, the
// width gives scale 0.8, the height of 800 fits the room of 900, y is 150 and the result is 50.
float VantoScene::fitPanelAbove(eng::Node* panel, float W, float H, float below) {
    const eng::Size size = panel->getContentSize();
    if (size.width > W - kPanelSideMargin && size.width > 0)
        panel->setScale((W - kPanelSideMargin) / size.width);
    // The height is taken in whole points, as the bar's height is.
    const float room = static_cast<float>(static_cast<int>(H - below));
    // The height is tested after the width scale is set, so this step can only shrink the panel
    // further and the width still fits.
    if (size.height * panel->getScale() > room && size.height > 0) panel->setScale(room / size.height);
    const float pw = size.width * panel->getScale();
    const float ph = size.height * panel->getScale();
    const float y = below + (H - below - ph) * 0.5f;
    panel->setAnchorPoint(eng::Vec2(0, 0));
    panel->setPosition((W - pw) * 0.5f, y);
    return H - y - ph;
}

void VantoScene::loadScene() {
    DlgMgr::getInstance()->clearAll();
    // Both flags are set before the early return, so a table without a panel has them too.
    // firstJoinPending lets the first join set the level tint and show a running jackpot;
    // quietOwnRejoin is raised when the local player leaves a seat and quiets that player's next
    // join.
    quietOwnRejoin = false;
    firstJoinPending = true;
    if (!seatsPanel) return;

    const eng::Size screen = util_getScreenSize();
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_POKER);
    background->setPosition(screen.width / 2, screen.height / 2);
    util_resize4scr(background, true);
    addChild(background, 0, kTagBackground);
    const eng::Size bg = background->getContentSize();
    const eng::Vec2 middle(bg.width / 2, bg.height / 2);
    if (eng::Sprite* below = spriteIfAny(Constants::ASS_BG_TABLE_CENTER_BELOW)) {
        below->setPosition(middle + kCentreOffset);
        background->addChild(below, 1, kTagCenterBelow);
    }
    if (eng::Sprite* centre = spriteIfAny(Constants::ASS_BG_TABLE_CENTER)) {
        centre->setPosition(middle + kCentreOffset);
        background->addChild(centre, 1, kTagCenter);
    }
    eng::Sprite* border = util_getSprite(std::string(Constants::ASS_EX_EFF_JACKPOT_BORDER) + "0");
    border->setPosition(middle + kBorderOffset);
    background->addChild(border, 1, kTagJackpotBorder);
    if (eng::Sprite* logo = spriteIfAny(Constants::ASS_BG_TABLE_CENTER_LOGO)) {
        logo->setPosition(middle + kLogoOffset);
        background->addChild(logo, 1);
    }
    // This has to follow the adding of the pieces, since only children already on the backdrop get
    // their shape back.
    fitFeltToWidth(background, screen.width);

    eng::Node* holder = eng::Node::create();
    holder->setScale(screen.width / kDesignWidth - kHolderScaleLess);
    holder->setPosition(kHolderX, screen.height - kHolderFromTop);
    addChild(holder, 1, kTagHolder);

    changeBetButton = GUIChangeBet::createBt();
    if (changeBetButton) {
        // The holder is as wide as the design and scaled to the screen, so the button can be
        // placed in design units: x 2540 on a screen 1280 wide ends at 1270.
        eng::Node* buttonHolder = eng::Node::create();
        buttonHolder->setAnchorPoint(eng::Vec2::ZERO);
        buttonHolder->setContentSize(eng::Size(kDesignWidth, 0));
        buttonHolder->setScale(screen.width / kDesignWidth);
        addChild(buttonHolder, seatsPanel->getLocalZOrder() + 1);
        changeBetButton->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
        changeBetButton->setPosition(kChangeBetPos);
        // It starts hidden; refreshOwner and handleEndGameDone show it to the room's owner.
        changeBetButton->setVisible(false);
        buttonHolder->addChild(changeBetButton);
    }
}

void VantoScene::update(float dt) {
    onUpdate(dt);
    // The room is read after onUpdate, so a change of room made by that hook is already seen here.
    if (CLIENT::CRoom* room = GlobalVar::room)
        if (CLIENT::CAbstractGameLogic* logic = room->getGameLogic()) logic->update(dt);
}

// The back key undoes one layer per press: first the top dialog, then a visible overlay at the
// slot table, and only then does it deal with leaving the room.
void VantoScene::onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event*) {
    if (code != eng::EventKeyboard::KeyCode::KEY_BACK) return;
    DlgMgr* dialogs = DlgMgr::getInstance();
    if (Dlg* top = dialogs->getCurrentDlg()) {
        const bool hub = dialogs->isTopupWindow && dialogs->isTopupWindow(top);
        dialogs->closeDlg(top, hub);
        return;
    }
    if (gameKind() == kGameSlotMachine) {
        eng::Node* overlay = getChildByTag(kTagSlotOverlay);
        if (overlay && overlay->isVisible()) {
            overlay->removeFromParent();
            return;
        }
    }
    CLIENT::CRoom* room = GlobalVar::room;
    // Only a player who takes part in the running round goes through the registration. Watchers,
    // players waiting for the next round and the slot table go straight to the request at the end.
    if (isPlaying() && room && room->roomState == kRoomPlaying && running && gameKind() != kGameSlotMachine) {
        MenuQuitRoom::confirmQuitRoom(&MenuQuitRoom::quit2RoomList);
        MenuQuitRoom::regQuitRoom2RoomList = true;
        return;
    }
    MenuQuitRoom::quit2RoomList();
}

// The bounds come from roundBets, so until a join or a round start has sized it no chair counts as
// a seat.
bool VantoScene::isSeat(int chair) const {
    return chair >= 0 && chair < static_cast<int>(roundBets.size());
}

bool VantoScene::isPlaying() {
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room) return false;
    CRoomUser* me = room->getUserByChair(room->myChair);
    return me && me->status == kSeatPlaying;
}

int VantoScene::gameKind() {
    return GlobalVar::curGameSvrId;
}

int VantoScene::occupiedSeats() const {
    if (!seatsPanel) return 0;
    int count = 0;
    for (int seat = 0; seat < seatsPanel->seatCount(); ++seat)
        if (seatsPanel->getUidByChair(seat) != -1) ++count;
    return count;
}

std::string VantoScene::roomInfoText() {
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room) return {};
    std::string text = util_getText("roomInfo");
    util_replace(text, "@money", util_moneyShorten(room->minBet));
    // Room ids count from 0 and are shown from 1, so room 0 reads as 1.
    util_replace(text, "@roomid", std::to_string(room->roomId + 1));
    return text;
}

void VantoScene::updateRoomInfoLabel() {
    const std::string text = roomInfoText();
    // An existing label only gets new text. Scale, colour and the move off the counter are done
    // once, when the label is made.
    if (auto* label = dynamic_cast<eng::Label*>(getChildByTag(kTagRoomInfo))) {
        label->setString(text);
        return;
    }
    eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text);
    if (!label) return;
    const eng::Size screen = util_getScreenSize();
    label->setScale(screen.width / kDesignWidth - kRoomInfoScaleLess);
    label->setColor(kRoomInfoColour);
    label->setPosition(kRoomInfoX, screen.height - kRoomInfoFromTop);
    addChild(label, 1, kTagRoomInfo);
    keepRoomInfoOffTheCounter(label);
}

namespace {
// Converts two opposite corners and takes their minimum and distance, so a node mirrored by a
// negative scale still gives a box of positive size. A rotated node would not be enclosed by these
// two corners.
eng::Rect worldBoxOf(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2::ZERO);
    const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}
}  // namespace

// Where the seats panel puts its jackpot counter at the top left (Tiến lên, Tá lả), the label's
// place is under the counter: it would show faintly through it. The label goes just below the
// counter and its caption picture, centred on them.
void VantoScene::keepRoomInfoOffTheCounter(eng::Label* label) {
    if (!seatsPanel) return;
    eng::Node* holder = seatsPanel->layoutWidget(seatsPanel->jackpotHolderName);
    if (!holder || !holder->isVisible()) return;
    eng::Rect counter = worldBoxOf(holder);
    if (eng::Node* caption = seatsPanel->layoutWidget(seatsPanel->jackpotName))
        counter = counter.unionWithRect(worldBoxOf(caption));
    const eng::Rect box = worldBoxOf(label);
    if (!box.intersectsRect(counter)) return;
    // The point is the label's centre: with the counter's lower edge at 900 and a label 40 high, y
    // is 900 - 8 - 20 = 872, which leaves a gap of 8.
    const eng::Vec2 at(counter.getMidX(), counter.getMinY() - kRoomInfoBelowCounter - box.size.height / 2);
    // The boxes are in world coordinates, while a position is relative to the parent, hence the
    // conversion back.
    label->setPosition(label->getParent()->convertToNodeSpace(at));
}

void VantoScene::applyTint(const eng::Color3B& tint) {
    eng::Node* background = getChildByTag(kTagBackground);
    if (!background) return;
    if (eng::Node* centre = background->getChildByTag(kTagCenter)) centre->setColor(tint);
    if (eng::Node* below = background->getChildByTag(kTagCenterBelow))
        below->setColor(plus(tint, tintOffset));
}

void VantoScene::applyLevelTint() {
    // The configuration allows five levels and there are four tints: a level above the last
    // tint shows the last one.
    int level = roomLevel();
    if (level < 0) level = 0;
    if (level >= kLevelTints) level = kLevelTints - 1;
    applyTint(tableTints[level]);
}

void VantoScene::applyJackpotTint() {
    applyTint(tableTints[kLevelTints - 1]);
}

// Drawn seat 0 is taken as the local player's own, so between rounds the change-bet button shows
// only when the owner sits there. During a round its visibility is left as it is.
void VantoScene::refreshOwner() {
    CLIENT::CRoom* room = GlobalVar::room;
    if (!seatsPanel || !room) return;
    const int owner = seatsPanel->cChair(room->ownerChair);
    seatsPanel->updateRoomOwner(owner);
    if (!running && changeBetButton) changeBetButton->setVisible(owner == 0);
}

// When both leaves are registered the lobby wins and only one request goes out. Clearing
// afterwards keeps the other from being carried out later. The request may replace the current
// scene, so a caller that goes on using the scene has to retain it.
void VantoScene::carryOutRegisteredQuit() {
    if (MenuQuitRoom::regQuitRoom2Lobby)
        MenuQuitRoom::quit2Lobby();
    else if (MenuQuitRoom::regQuitRoom2RoomList)
        MenuQuitRoom::quit2RoomList();
    MenuQuitRoom::doneQuitRoom();
}

void VantoScene::startGame(int) {
    Dlg* top = DlgMgr::getInstance()->getCurrentDlg();
    // A bet chooser or custom bet dialog still open belongs to the pause between rounds and is
    // removed as the round starts.
    if (dynamic_cast<GUIChangeBet*>(top) || GUIChangeBet::isCustomBetDialog(top)) top->removeFromParent();
    retain();  // a registered quit carried out below may replace this scene
    // The waiting hand-over is stopped and done right here; left to its timer it would run in the
    // middle of the new round.
    stopActionByTag(kActionHandOver);
    handleEndGameDone();
    // This follows the hand-over because handleEndGameDone shows the button to the owner.
    if (changeBetButton) changeBetButton->setVisible(false);
    if (seatsPanel) {
        seatsPanel->invitesAllowed = true;
        seatsPanel->validateAllSitStates();
    }
    running = true;
    // One zeroed bet per chair; a room without chairs gives an empty list, and isSeat then refuses
    // every chair.
    if (CLIENT::CRoom* room = GlobalVar::room) roundBets.assign(room->maxUser > 0 ? room->maxUser : 0, 0);
    if (!isPlaying()) {
        if (waitHeadband) waitHeadband->hide();
        HeadbandMessage* headband = HeadbandMessage::create();
        headband->show(util_getText("wait4play").c_str(), kWaitHeadbandSeconds, kWaitHeadbandAlpha);
        // The headband removes itself; the scene keeps no pointer to it.
        waitHeadband = nullptr;
    }
    release();
}

void VantoScene::handleGameResult(int*, int, int64_t*, int64_t*, int nextGameSeconds) {
    running = false;
    resultPending = true;
    if (seatsPanel) seatsPanel->changeTurn(-1);
    // The hand-over comes a second before the next round: 5 seconds give a delay of 4. At 1 or
    // less the subtraction would leave nothing, so the short fixed delay is used.
    const float delay =
        nextGameSeconds <= 1 ? kShortHandOverSeconds : static_cast<float>(nextGameSeconds - 1);
    // A second result replaces the hand-over still waiting from the first, so only one is ever
    // pending.
    stopActionByTag(kActionHandOver);
    eng::Action* handOver = eng::Sequence::create(eng::DelayTime::create(delay),
                                                  eng::CallFunc::create([this] { handleEndGameDone(); }));
    handOver->setTag(kActionHandOver);
    runAction(handOver);
}

// Reached from the timer after a result and from each startGame, even when there was no result.
// The steps therefore check for themselves whether they have something to do.
void VantoScene::handleEndGameDone() {
    CLIENT::CRoom* room = GlobalVar::room;
    if (seatsPanel) seatsPanel->endGame(-1);
    // resultPending keeps the jackpot step to a real result, so a round start whose hand-over is
    // already done does not repeat it.
    if (resultPending && room) {
        const int n = room->jackpotCountdown;
        // 1 is a jackpot won and 2 one shown without the win; with other values the border is
        // hidden and the level tint comes back.
        if (n == 1 || n == 2) {
            const bool won = n == 1;
            if (gameKind() == kGameBinh)
                room->jackpotCountdown = 100;
            else
                activateJackpot(won);
            if (seatsPanel) seatsPanel->updateJackpot(room->jackpotMoney, won);
        } else if (seatsPanel) {
            seatsPanel->updateJackpot(room->jackpotMoney, false);
            if (eng::Node* background = getChildByTag(kTagBackground))
                if (eng::Node* border = background->getChildByTag(kTagJackpotBorder)) {
                    border->stopAllActions();
                    border->setVisible(false);
                }
            applyLevelTint();
        }
    }
    if (waitHeadband) waitHeadband->hide();
    waitHeadband = nullptr;
    // The amount was stored by activateBrokeSupport and has waited for the round to end. It is
    // dropped after this one attempt, even when there is no window to offer it with.
    if (pendingSupport > 0) {
        if (ShopHooks::get().createSupportGoldWindow) {
            if (Dlg* window = ShopHooks::get().createSupportGoldWindow(pendingSupport))
                DlgMgr::getInstance()->showDlg(window, kZOrderDialog, false, true);
        } else {
            eng::log("VantoScene: no support window to offer %d chips", pendingSupport);
        }
        pendingSupport = -1;
    }
    carryOutRegisteredQuit();
    if (room && room->ownerChair == room->myChair && changeBetButton) changeBetButton->setVisible(true);
    resultPending = false;
}

// The banner and the jackpot tint appear with or without a win, the border only with one. They are
// undone by a later hand-over whose countdown value is neither 1 nor 2.
void VantoScene::activateJackpot(bool won) {
    EffJackpot* banner = EffJackpot::create();
    if (banner) banner->show(won);
    eng::Node* background = getChildByTag(kTagBackground);
    if (!background) return;
    applyJackpotTint();
    if (eng::Node* border = background->getChildByTag(kTagJackpotBorder)) {
        border->stopAllActions();
        border->setVisible(won);
    }
}

std::string VantoScene::getBetMoney() {
    CLIENT::CRoom* room = GlobalVar::room;
    return room ? util_moneyShorten(room->minBet) : std::string();
}

void VantoScene::handleUserJoinRoom(CUserInfo* user, int chair) {
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room) {
        eng::log("VantoScene: a join at chair %d without a room", chair);
        return;
    }
    // A player can arrive in the middle of a round, before any startGame here, so the bets are
    // sized on the first join.
    if (roundBets.empty() && room->maxUser > 0) roundBets.assign(room->maxUser, 0);
    const bool seat = chair >= 0 && chair < room->maxUser;
    const bool mine = user && GlobalVar::myInfo && user->uid == GlobalVar::myInfo->uid;
    if (seatsPanel) {
        int s = seatsPanel->cChair(chair);
        seatsPanel->initFirstTime();
        if ((GlobalVar::myData.newUserJoined == 1 || chair == room->myChair) && s >= 0)
            seatsPanel->showParticle(s, Constants::ASS_PARTICLE_CARDGAME_SIT,
                                     util_getAssetName(Constants::ASS_ICO_SQUARE), 0, -kParticleRise, false,
                                     eng::Color4F::WHITE, eng::Color4F::WHITE);
        auto showPlayer = [this, user](int at) {
            // A zero from setUid ends the update here, before name, avatar and money are touched.
            if (!user || seatsPanel->setUid(at, user->uid) == 0) return;
            const std::string& name = user->displayName.empty() ? user->userName : user->displayName;
            seatsPanel->updateUserInfo(at, name.c_str(), util_getAvaUrl(user).c_str());
            // A bet of -1 means that none is shown, as in clearSeat and for hideBet in
            // handleUserBet.
            seatsPanel->updateUserInfo(at, user->tableMoney, static_cast<int64_t>(-1));
        };
        if (seat && chair == room->myChair) {
            seatsPanel->updateAllPlayerPos(chair);
            // The seat is worked out again because updateAllPlayerPos arranges the panel around
            // the local player's chair, and the earlier value may no longer hold.
            s = seatsPanel->cChair(chair);
            showPlayer(s);
            // The local player's return after leaving a seat skips the label, the owner update,
            // the sound and the jackpot. The flag serves one join only.
            if (quietOwnRejoin) {
                quietOwnRejoin = false;
                seatsPanel->validateAllSitStates();
                return;
            }
            updateRoomInfoLabel();
        } else if (seat) {
            showPlayer(s);
        } else if (mine) {
            // The local player joined without a seat, as a watcher, so the panel is arranged from
            // chair 0.
            seatsPanel->updateAllPlayerPos(0);
        }
        seatsPanel->validateAllSitStates();
        refreshOwner();
    }
    util_playSound(Constants::ASS_SND_JOINLEFTROOM, false);
    // The level tint goes on first, because activateJackpot below may replace it with the jackpot
    // tint.
    if (firstJoinPending && seatsPanel) applyLevelTint();
    // Kept in a local because the room's value may be set to 100 below, while updateJackpot still
    // needs to know whether it was 1.
    const int n = room->jackpotCountdown;
    if ((n == 1 || n == 2) && firstJoinPending) {
        if (gameKind() == kGameBinh)
            room->jackpotCountdown = 100;
        else
            activateJackpot(n == 1);
    }
    if (seatsPanel) seatsPanel->updateJackpot(room->jackpotMoney, n == 1);
    firstJoinPending = false;
}

void VantoScene::handleUserLeftRoom(CUserInfo* user, int chair) {
    CLIENT::CRoom* room = GlobalVar::room;
    int s = -1;
    const bool mine = user && GlobalVar::myInfo && user->uid == GlobalVar::myInfo->uid;
    if (mine) {
        // The local player's seat is found by user id, that of others by the chair number passed
        // in.
        s = seatsPanel ? seatsPanel->getChairByUid(user->uid) : -1;
        quietOwnRejoin = true;
        // With a minimum buy-in of 1000 and 200 at the table, an account of 5000 opens the buy-in
        // dialog and the seat is cleared below. An account of 500 gets the not-eligible box
        // instead, and the method ends without particle or sound.
        if (room && user->tableMoney < room->minBuyIn) {
            if (user->money < room->minBuyIn) {
                showNotEligible();
                if (seatsPanel && s >= 0) {
                    clearSeat(s);
                }
                return;
            }
            if (!seatsPanel) {
                util_playSound(Constants::ASS_SND_JOINLEFTROOM, false);
                return;
            }
            seatsPanel->showBuyinDlg();
        }
    } else {
        s = seatsPanel ? seatsPanel->cChair(chair) : -1;
    }
    // A seat the panel does not know (the player's id on no seat) has nothing to clear.
    if (seatsPanel && s >= 0) {
        clearSeat(s);
        seatsPanel->showParticle(s, Constants::ASS_PARTICLE_CARDGAME_STAND,
                                 util_getAssetName(Constants::ASS_ICO_SQUARE), 0, kParticleRise, false,
                                 eng::Color4F::WHITE, eng::Color4F::WHITE);
        refreshOwner();
        // Counted after clearSeat, so the player who left is no longer included. With one player
        // remaining, an open bet dialog is closed, in line with showGUIConfirmChangeBet, which
        // opens none for a lone player.
        if (occupiedSeats() == 1)
            if (auto* box = dynamic_cast<GUIChangeBet*>(DlgMgr::getInstance()->getCurrentDlg()))
                box->removeFromParent();
    }
    util_playSound(Constants::ASS_SND_JOINLEFTROOM, false);
}

// Needs a seats panel and a valid drawn seat, which the callers check. The id is set to -1 before
// validateAllSitStates, so that the sit states are worked out with the seat already free.
void VantoScene::clearSeat(int s) {
    seatsPanel->updateUserInfo(s, false);
    seatsPanel->updateUserInfo(s, static_cast<int64_t>(-1), static_cast<int64_t>(-1));
    seatsPanel->updateUserInfo(s, "", "");
    seatsPanel->updatePlayerAction(s, 0);
    seatsPanel->endGame(s);
    seatsPanel->setUid(s, static_cast<unsigned>(-1));
    seatsPanel->validateAllSitStates();
}

void VantoScene::showNotEligible() {
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room) return;
    GUIChangeBet::showNotEligibleBox(
        room->minBuyIn, [this](bool yes) { _handleUserOutOfMoney(yes); }, "changeRoom");
}

// Only a yes where top-up is offered opens the shop; a no, or a yes without top-up, leaves for the
// room list.
void VantoScene::_handleUserOutOfMoney(bool yes) {
    if (util_checkShowTopUP() && yes)
        util_showTopup();
    else
        MenuQuitRoom::quit2RoomList();
}

void VantoScene::handleChangeTurn(int chair, int seconds) {
    if (!seatsPanel) return;
    // The old turn's timeout is ended first, while turnSeat still names that seat. The new turn
    // then runs one second short of the given time: 15 becomes 14.
    seatsPanel->endTimeoutTurn(seatsPanel->turnSeat);
    seatsPanel->changeTurn(seatsPanel->cChair(chair), static_cast<float>(seconds - 1), 1.0f);
}

void VantoScene::handleDealCard(int* cards, int count, bool) {
    // Bets are counted per betting round, and dealing public cards begins a new one.
    for (int64_t& bet : roundBets) bet = 0;
    if (!seatsPanel) return;
    seatsPanel->showPublicCards(count, cards);
    seatsPanel->changeTurn(-1);
}

// The sign of the amount picks the action: above zero is a bet, below zero a fold, and zero a
// check.
void VantoScene::handleUserBet(int chair, int64_t amount, bool hideBet) {
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room || chair < 0 || chair >= room->maxUser) {
        eng::log("VantoScene: a bet at chair %d, outside the table", chair);
        return;
    }
    // Growing the list keeps the bets already counted and gives new chairs 0.
    if (roundBets.size() < static_cast<size_t>(room->maxUser)) roundBets.resize(room->maxUser, 0);
    const int s = seatsPanel ? seatsPanel->cChair(chair) : -1;
    if (amount > 0) {
        // Bets add up within the betting round: 100 followed by 300 shows 400.
        roundBets[chair] += amount;
        util_playSound(Constants::ASS_SND_BET, false);
    } else if (amount < 0) {
        util_playSound(Constants::ASS_SND_FOLD, false);
        if (seatsPanel) {
            seatsPanel->fold(s);
            if (chair == room->myChair) {
                retain();  // the leave may replace this scene
                carryOutRegisteredQuit();
                release();
                // The leave may have dropped or replaced the room; the local pointer is then not
                // to be used for the update below.
                if (GlobalVar::room != room) return;
            }
        }
    } else {
        util_playSound(Constants::ASS_SND_CHECK, false);
    }
    const int64_t bet = hideBet ? -1 : roundBets[chair];
    CRoomUser* seatUser = room->getUserByChair(chair);
    CUserInfo* player = seatUser ? seatUser->getUserInfo() : nullptr;
    if (player) {
        if (seatsPanel) seatsPanel->updateUserInfo(s, player->tableMoney, bet);
        if (player->tableMoney == 0) util_playSound(Constants::ASS_SND_ALLIN, false);
    } else if (seatsPanel) {
        seatsPanel->updateUserInfo(s, static_cast<int64_t>(0), bet);
    }
}

void VantoScene::onChatMsg(char* text, int chair) {
    ChatBubble::showForChair(this, seatsPanel, text, chair);
}

void VantoScene::handleUserDis(CUserInfo*, int) {
    if (seatsPanel && GlobalVar::room)
        seatsPanel->updateRoomOwner(seatsPanel->cChair(GlobalVar::room->ownerChair));
}

void VantoScene::handleUserReady(int) {}

// Clears the buy-in dialog and message boxes out of the way and only stores the amount;
// handleEndGameDone makes the offer.
void VantoScene::activateBrokeSupport(int amount) {
    if (seatsPanel) seatsPanel->closeBuyinDlg();
    if (BaseScene* scene = GlobalVar::curScene) {
        // Removing a child changes the scene's own list, so the loop walks a copy. The extra
        // references keep every node in the copy alive until the loop is over.
        std::vector<eng::Node*> children = scene->getChildren();
        for (eng::Node* child : children) child->retain();
        for (eng::Node* child : children)
            if (dynamic_cast<MsgBox*>(child)) child->removeFromParent();
        for (eng::Node* child : children) child->release();
    }
    pendingSupport = amount;
}

void VantoScene::reloadAvatars() {
    if (seatsPanel) seatsPanel->reloadAvatars();
}

void VantoScene::showGUIChangeBet(int seconds) {
    GUIChangeBet::openBetChooser(seconds);
}

void VantoScene::showGUIConfirmChangeBet(int seconds, int64_t oldBet, int64_t newBet) {
    // The label is refreshed before the checks, so watchers and a lone player see the current bet
    // too, though they get no dialog.
    if (getChildByTag(kTagRoomInfo)) updateRoomInfoLabel();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room || room->myChair < 0 || room->myChair >= room->maxUser) return;
    if (occupiedSeats() <= 1) return;
    if (GUIChangeBet* box = GUIChangeBet::create()) box->showNotifyChangeBetGUI(seconds, oldBet, newBet);
}

void VantoScene::leftRoom() {
    // The room list must already be the current scene when this is called; with another scene
    // nothing happens.
    auto* rooms = dynamic_cast<VantoRooms*>(GlobalVar::curScene);
    if (!rooms) return;
    eng::Director::getInstance()->replaceScene(util_createSceneWithLayer(rooms));
    rooms->resDone();
    // The answer to the record request, while the room list is current, asks for its rows.
    CommandRequestMyInfo request = CommandRequestMyInfo_init_zero;
    request.cmdId = kCmdRequestMyInfo;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestMyInfo_fields, kMyInfoMaxSize);
}

void VantoScene::setTableFactory(int gameKind, Factory factory) {
    // A later registration for the same kind replaces the earlier one, and a kind out of range is
    // ignored.
    if (gameKind >= 0 && gameKind < kGameKindCount) factoryOf(gameKind) = std::move(factory);
}

bool VantoScene::hasTableFor(int gameKind) {
    // The range is tested before factoryOf, which indexes its array unchecked.
    return gameKind >= 0 && gameKind < kGameKindCount && static_cast<bool>(factoryOf(gameKind));
}

VantoScene* VantoScene::createForGame(int gameKind) {
    if (hasTableFor(gameKind)) return factoryOf(gameKind)();
    eng::log("game kind %d has no table registered: showing the plain table", gameKind);
    return PlainTable::create();
}

namespace {
// The base alone: no seats panel, nothing drawn.
class BareTable : public VantoScene {};
}  // namespace

VantoScene* VantoScene::create() {
    return eng::createWith(new (std::nothrow) BareTable(), [](BareTable* t) { return t->init(); });
}

// Gives the application base and the client their way to the tables through function hooks, so
// they can call them without knowing this class. It has to run before a table is opened through
// those hooks.
void VantoScene::registerWithAppBase() {
    AppHooks::get().isTableScene = [](BaseScene* scene) {
        // The cast gives null for a null scene and for one that is not a table, so both answer
        // false.
        return dynamic_cast<VantoScene*>(scene) != nullptr;
    };
    AppHooks::get().reloadAvatars = [](BaseScene* scene) {
        if (auto* table = dynamic_cast<VantoScene*>(scene)) table->reloadAvatars();
    };
    CLIENT::ClientHooks::get().leftRoom = &VantoScene::leftRoom;
    CLIENT::ClientHooks::get().createTableScene = [](int gameKind) -> BaseScene* {
        return createForGame(gameKind);
    };
    VantoRooms::quitToLobby = &MenuQuitRoom::quit2Lobby;
}
