// The seats panel: seats and chairs, the turning of the table, the sit states with the invite
// and sit buttons.
#include "ChairUI.h"

#include <cstdio>
#include <vector>

#include "CUserInfo.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "Room.pb.h"
#include "UtilAsset.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/TextBMFont.h"
#include "ui/Widget.h"

namespace {
// Keeps a card table's per-seat state and turns it so that a chosen chair is drawn at the bottom.
// sit0 is that chair: cChair and sChair use it as the offset between server chairs and screen
// seats, and updateAllPlayerPos rotates the stored state and the drawing when it changes.
// initEventHandle needs the loaded layout and re-arms initFirstTime, which then empties the seats
// once. validateAllSitStates derives the seat states from seatUid, setState shows them, and a tap
// comes back through onTouchSit as a buy-in or an invite request.
constexpr unsigned kInviteMaxSize = 1440;
constexpr int kSitLabelDrop = 100;  // the sit-state label stands this far under the avatar frame
constexpr uint8_t kButtonOpacity = 200;
constexpr uint8_t kSitLabelOpacity = 204;
constexpr int kStateTaken = 0;
constexpr int kStateInvite = 1;
constexpr int kStateSit = 2;

// setState creates the label under this name, and setState and onTouchSit find it again by it:
// seat 3 gives ChaiUI_3.
std::string sitLabelName(int seat) {
    char name[32];
    std::snprintf(name, sizeof(name), "ChaiUI_%i", seat);
    return name;
}

// Depth first, the node itself before its children, so the first match in child order wins when a
// name occurs twice. A null node gives nullptr.
eng::Node* findByName(eng::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (eng::Node* child : node->getChildren())
        if (eng::Node* found = findByName(child, name)) return found;
    return nullptr;
}
}  // namespace

// The flag goes false before anything is torn down; being shared, it can still be read by a holder
// of a copy after the panel is gone.
ChairUI::~ChairUI() {
    *_alive = false;
    for (int i = 0; i < MAX_SEATS; ++i) removeAvatar(i + TAG_AVATAR);
    for (int*& cards : seatCards) {
        deleteCardsMem(cards);
        cards = nullptr;
    }
    deleteCardsMem(publicCards);
    publicCards = nullptr;
    releaseBuyinDlg();
}

// --- lookups

int ChairUI::seatCount() const {
    if (!GlobalVar::room) return 0;
    // Clamped because the per-seat arrays hold MAX_SEATS entries: a room of 9 counts as 7, a
    // negative maximum as 0. Loops up to this count therefore stay inside the arrays.
    const int n = GlobalVar::room->getMaxUser();
    return n < 0 ? 0 : (n > MAX_SEATS ? MAX_SEATS : n);
}

bool ChairUI::validSeat(int seat) const {
    return seat >= 0 && seat < MAX_SEATS && seat < seatCount();
}

bool ChairUI::checkSeat(int seat, const char* operation) const {
    if (validSeat(seat)) return true;
    eng::log("ChairUI::%s: seat %d is not a seat of this table (%d seats)", operation, seat, seatCount());
    return false;
}

eng::ui::Widget* ChairUI::layoutWidget(const std::string& name) const {
    return dynamic_cast<eng::ui::Widget*>(findByName(_rootWidget, name));
}

eng::ui::Widget* ChairUI::seatWidget(const char* prefix, int seat) const {
    if (!prefix) return nullptr;
    return layoutWidget(std::string(prefix) + std::to_string(seat));
}

eng::Vec2 ChairUI::toPanel(eng::Node* node, const eng::Vec2& fromAnchor) const {
    if (!node) return eng::Vec2();
    return convertToNodeSpace(node->convertToWorldSpaceAR(fromAnchor));
}

eng::Vec2 ChairUI::seatPointInPanel(int seat, const eng::Vec2& fromAnchor) const {
    return toPanel(seatWidget(avatarPrefix, seat), fromAnchor);
}

eng::Vec2 ChairUI::positionInRoot(eng::Node* node) const {
    if (!node || !_rootWidget) return eng::Vec2();
    eng::Node* parent = node->getParent();
    // getPosition is in the parent's space, so a direct child of the root needs no conversion; a
    // deeper node goes through its parent's world transform.
    if (!parent || parent == _rootWidget) return node->getPosition();
    return _rootWidget->convertToNodeSpace(parent->convertToWorldSpace(node->getPosition()));
}

// --- set-up

void ChairUI::initEventHandle() {
    invitesAllowed = true;
    deleteCardsMem(publicCards);
    publicCards = nullptr;
    createBuyinDlg();
    if (!getChildByTag(TAG_DEALER)) {
        eng::Sprite* dealer = util_getSprite(Constants::ASS_ICO_DEALER);
        dealer->setVisible(false);
        addChild(dealer, zDealer, TAG_DEALER);
    }
    if (_rootWidget) _rootWidget->setLocalZOrder(zRoot);
    if (eng::ui::Widget* light = layoutWidget(jackpotLightName)) {
        light->setVisible(true);
        light->setColor(eng::Color3B::YELLOW);
    }
    turnSeat = dealerSeat = ownerSeat = sit0 = winSeat = -1;
    initialised = false;
}

// The layout goes next: the downloaded pictures' textures leave the cache with it.
void ChairUI::onDestroy() {
    for (int i = 0; i < MAX_SEATS; ++i) removeAvatar(i + TAG_AVATAR);
}

// Needs the room set first: the loop runs to seatCount(), which is 0 without a room. A second call
// does nothing until initEventHandle clears the flag.
void ChairUI::initFirstTime() {
    if (initialised) return;
    for (int i = 0; i < seatCount(); ++i) {
        if (eng::ui::Widget* bg = seatWidget(betBgPrefix, i)) bg->setVisible(false);
        seatUid[i] = -1;
        deleteCardsMem(seatCards[i]);
        seatCards[i] = prepareCardsMem(0, 0);
        seatAction[i] = 0;
        setSeatText(totalMoneyPrefix, i, "");
    }
    updatePotMoney(0, false);
    updateJackpot(0, false);
    initialised = true;
}

void ChairUI::setSeatText(const char* prefix, int seat, const std::string& text) {
    if (!prefix) return;
    if (eng::ui::TextBMFont* label = fontLabel(std::string(prefix) + std::to_string(seat)))
        label->setString(text);
}

eng::ui::TextBMFont* ChairUI::fontLabel(const std::string& name) const {
    eng::ui::Widget* widget = layoutWidget(name);
    auto* label = dynamic_cast<eng::ui::TextBMFont*>(widget);
    if (widget && !label)
        eng::log("ChairUI: the layout's %s is not a bitmap-font label; it is left as it is", name.c_str());
    return label;
}

// --- seat ids

int ChairUI::setUid(int seat, unsigned uid) {
    if (!checkSeat(seat, "setUid")) return 0;
    const int id = static_cast<int>(uid);
    // A taken seat must be cleared before it takes an id, and giving it the id it already holds
    // also returns 0. The unsigned 4294967295 becomes -1 here and is the clearing value.
    if (id != -1 && seatUid[seat] != -1) return 0;
    seatUid[seat] = id;
    return 1;
}

// The result is a screen seat, an index into seatUid, and not a server chair; sChair converts it.
// The lowest seat wins if an id is stored twice.
int ChairUI::getChairByUid(unsigned uid) {
    const int id = static_cast<int>(uid);
    if (id == -1) return -1;  // no player has the empty id
    for (int i = 0; i < seatCount(); ++i)
        if (seatUid[i] == id) return i;
    return -1;
}

int ChairUI::getUidByChair(int seat) {
    if (seat < 0 || seat >= MAX_SEATS) return -1;
    return seatUid[seat];
}

// --- chairs and seats

void ChairUI::setSit0(int chair) {
    // Changes the offset alone; what the seats hold stays in place. updateAllPlayerPos is the call
    // that moves the state along with it.
    sit0 = chair;
}

int ChairUI::cChair(int chair) {
    const int n = seatCount();
    if (chair < 0 || chair >= n) {
        eng::log("ChairUI::cChair: chair %d is not a chair of this table (%d chairs)", chair, n);
        return -1;
    }
    // The range test above has also ruled out a missing room, for which n is 0. With the local
    // player seated the room does the conversion; for a watcher the first chair asked for becomes
    // seat 0.
    if (GlobalVar::room->myChair < n) return GlobalVar::room->getSeatByChair(chair);
    if (sit0 == -1) sit0 = chair;
    // Adding n keeps the left side from going negative: with 7 seats and sit0 5, chair 2 gives (2
    // + 7 - 5) % 7 = seat 4.
    return (chair + n - sit0) % n;
}

int ChairUI::sChair(int seat) {
    const int n = seatCount();
    if (seat < 0 || seat >= n) {
        eng::log("ChairUI::sChair: seat %d is not a seat of this table (%d seats)", seat, n);
        return -1;
    }
    // An unset sit0 counts as 0, so seat and chair are then equal. Otherwise this undoes cChair's
    // offset: seat 4 with sit0 5 of 7 gives chair 2.
    const int base = sit0 < 0 ? 0 : sit0;
    return (seat + base) % n;
}

void ChairUI::updateAllPlayerPos(int chair) {
    const int n = seatCount();
    if (chair < 0 || chair >= n) {
        eng::log("ChairUI::updateAllPlayerPos: chair %d is not a chair of this table (%d chairs)", chair, n);
        return;
    }
    if (sit0 == -1) {
        sit0 = chair;
        return;
    }
    if (chair == sit0) return;
    // The distance the seats turn. With 7 seats, going from sit0 2 to chair 5 gives t = 4: chair 5
    // moves from seat 3 to seat 0, and chair 2 from seat 0 to seat 4.
    const int t = n + sit0 - chair;
    auto moved = [t, n](int seat) { return (t + seat) % n; };

    // Every per-seat entry moves with its seat; the card arrays move as pointers.
    int32_t state[MAX_SEATS], uid[MAX_SEATS], action[MAX_SEATS], folded[MAX_SEATS];
    std::string name[MAX_SEATS];
    int64_t money[MAX_SEATS], bet[MAX_SEATS];
    int* cards[MAX_SEATS];
    // Everything is gathered in the new order before any of it is written back, as writing in
    // place would overwrite seats not yet read. The turn maps seats one to one, so a card array
    // keeps exactly one owner.
    for (int i = 0; i < n; ++i) {
        const int j = moved(i);
        state[j] = seatState[i];
        uid[j] = seatUid[i];
        name[j] = std::move(seatName[i]);
        money[j] = seatMoney[i];
        bet[j] = seatBet[i];
        cards[j] = seatCards[i];
        action[j] = seatAction[i];
        folded[j] = seatFolded[i];
    }
    for (int i = 0; i < n; ++i) {
        seatState[i] = state[i];
        seatUid[i] = uid[i];
        seatName[i] = std::move(name[i]);
        seatMoney[i] = money[i];
        seatBet[i] = bet[i];
        seatCards[i] = cards[i];
        seatAction[i] = action[i];
        seatFolded[i] = folded[i];
    }

    // Timers of taken seats and every avatar picture go to their new seat's frame; they are
    // all found before any is retagged, so no tag is taken twice during the move.
    if (_rootWidget) {
        std::vector<std::pair<eng::Node*, int>> retag;
        for (int i = 0; i < n; ++i) {
            const int j = moved(i);
            eng::Node* frame = seatWidget(avatarPrefix, j);
            if (uid[j] != -1) {
                if (eng::Node* timer = _rootWidget->getChildByTag(i + TAG_TIMER)) {
                    if (frame) timer->setPosition(positionInRoot(frame));
                    retag.emplace_back(timer, j + TAG_TIMER);
                }
            }
            if (eng::Node* picture = _rootWidget->getChildByTag(i + TAG_AVATAR)) {
                if (frame) picture->setPosition(positionInRoot(frame) + eng::Vec2(0, -2));
                retag.emplace_back(picture, j + TAG_AVATAR);
            }
        }
        for (auto& [node, tag] : retag) node->setTag(tag);
    }

    // These hold screen seats, so they turn with the arrays; -1 means none and stays.
    for (int32_t* special : {&dealerSeat, &ownerSeat, &turnSeat, &winSeat})
        if (*special >= 0) *special = moved(*special);
    sit0 = chair;

    // The drawn cards, labels and greying belong to screen places, not to players: each place
    // is cleared of what its former player showed before its new player is drawn.
    for (int i = 0; i < n; ++i) clearCardDrawing(i);
    for (int i = 0; i < n; ++i) {
        if (seatUid[i] == -1) {
            updateUserInfo(i, false);
            updateUserInfo(i, static_cast<int64_t>(-1), static_cast<int64_t>(-1));
            updateUserInfo(i, "", "");
            updateCards(i, nullptr, true);
            endGame(i);
            continue;
        }
        if (seatFolded[i] != 1) {
            if (eng::ui::Widget* frame = seatWidget(avatarPrefix, i)) frame->setOpacity(255);
        }
        // A copy, because the call may write seatName[i] while it still reads the text passed in.
        const std::string shown = seatName[i];
        updateUserInfo(i, shown.c_str(), "0");
        updateUserInfo(i, seatMoney[i], seatBet[i]);
        updatePlayerAction(i, seatAction[i]);
        updateCards(i, seatCards[i], true);
        // Comes after updateCards, which draws new faces and turns the face-down slots white;
        // folding first would lose the grey.
        if (seatFolded[i] == 1) fold(i);
    }
    if (dealerSeat >= 0) updateUserInfo(dealerSeat, true);
    if (ownerSeat >= 0) updateRoomOwner(ownerSeat);
    if (winSeat >= 0) {
        if (eng::Node* win = getChildByTag(TAG_WIN)) win->setPosition(seatPointInPanel(winSeat, eng::Vec2()));
    }
}

// --- sit states

void ChairUI::validateAllSitStates() {
    const int n = seatCount();
    const bool seated = GlobalVar::room && GlobalVar::room->myChair < n;
    for (int i = 0; i < n; ++i)
        setState(i, seatUid[i] != -1 ? kStateTaken : (seated ? kStateInvite : kStateSit));
}

void ChairUI::setState(int seat, int state) {
    if (!checkSeat(seat, "setState")) return;
    if (state < kStateTaken || state > kStateSit) {
        eng::log("ChairUI::setState: seat %d: unknown state %d", seat, state);
        return;
    }
    // Stored before the frame is looked up, so the state holds even when the layout lacks the
    // seat. Past the frame test _rootWidget cannot be null, because seatWidget searches below it.
    seatState[seat] = state;
    eng::ui::Widget* frame = seatWidget(avatarPrefix, seat);
    if (!frame) {
        eng::log("ChairUI::setState: the layout has no %s%d", avatarPrefix, seat);
        return;
    }
    frame->setVisible(state == kStateTaken);
    if (eng::ui::Widget* empty = seatWidget(emptyAvatarPrefix, seat)) empty->setVisible(state != kStateTaken);

    auto touch = [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onTouchSit(sender, type); };
    if (eng::ui::Widget* invite = seatWidget(invitePrefix, seat)) {
        if (state == kStateInvite) {
            invite->addTouchEventListener(touch);
            invite->setTouchEnabled(true);
            invite->setTag(seat + TAG_INVITE);
        } else {
            invite->addTouchEventListener(nullptr);
        }
        invite->setVisible(state == kStateInvite);
        invite->setOpacity(kButtonOpacity);
    }
    if (eng::ui::Widget* sit = seatWidget(sitPrefix, seat)) {
        if (state == kStateSit) {
            sit->addTouchEventListener(touch);
            sit->setTouchEnabled(true);
            sit->setTag(seat + TAG_SIT);
        } else {
            sit->addTouchEventListener(nullptr);
        }
        sit->setVisible(state == kStateSit);
        sit->setOpacity(kButtonOpacity);
    }

    const std::string text = util_getConfig(state == kStateInvite ? "invite" : "sit").asString();
    // The label is made on the first call, even for a taken seat, and reused afterwards with a new
    // text; the last line hides it when the seat is taken.
    auto* label = dynamic_cast<eng::Label*>(_rootWidget->getChildByName(sitLabelName(seat)));
    if (label) {
        label->setString(text);
    } else {
        label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text, eng::TextHAlignment::LEFT);
        label->setPosition(positionInRoot(frame) - eng::Vec2(0, kSitLabelDrop));
        _rootWidget->addChild(label, frame->getLocalZOrder() + 1, sitLabelName(seat));
        label->setOpacity(kSitLabelOpacity);
    }
    label->setVisible(state != kStateTaken);
}

void ChairUI::onTouchSit(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    // The dialog is not modal, so the buttons behind it can still get taps; they are dropped while
    // it is up.
    if (buyinDlgShown()) return;
    auto* widget = dynamic_cast<eng::Node*>(sender);
    if (!widget || !GlobalVar::room) return;
    const int n = seatCount();
    const int tag = widget->getTag();
    util_playSound(Constants::ASS_SND_CLICK, false);
    // Sit is tested first because its tags are the higher ones: 23 is sit at seat 3, 13 is invite
    // at seat 3. The other way round 23 would read as invite seat 13. Seven seats keep the invite
    // tags at 10 to 16.
    if (tag >= TAG_SIT) {
        const int seat = tag - TAG_SIT;
        if (!validSeat(seat) || seatState[seat] != kStateSit) return;
        const int chair = sChair(seat);
        const int64_t lo = GlobalVar::room->minBuyIn;
        const int64_t hi = GlobalVar::room->maxBuyIn;
        const int64_t wallet = GlobalVar::myInfo ? GlobalVar::myInfo->money : 0;
        // A room with one fixed buy-in that the wallet covers takes the whole wallet at once.
        if (lo != hi || wallet < lo)
            openBuyinDlg(lo, hi, chair, wallet);
        else
            sendBuyinRequest(chair, wallet);
        return;
    }
    if (tag >= TAG_INVITE) {
        const int seat = tag - TAG_INVITE;
        if (!validSeat(seat) || seatState[seat] != kStateInvite || !invitesAllowed) return;
        CommandRequestInvitePlay request = CommandRequestInvitePlay_init_zero;
        request.cmdId = kCmdRequestInvitePlay;
        request.gameSvrId = GlobalVar::curGameSvrId;
        request.roomId = GlobalVar::room->getRoomId();
        // Invites show when the local player is seated, and then the room holds the mapping, as in
        // cChair; sChair's sit0 offset is not used here.
        request.chair = GlobalVar::room->getChairBySeat(seat);
        request.uid = 0;
        CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestInvitePlay_fields,
                                                         kInviteMaxSize);
        // One invite disarms all of them: later taps are refused, and the buttons and labels are
        // hidden below. initEventHandle sets the flag back to true.
        invitesAllowed = false;
        for (int i = 0; i < n; ++i) {
            if (eng::ui::Widget* invite = seatWidget(invitePrefix, i)) invite->setVisible(false);
            if (eng::Node* label = _rootWidget->getChildByName(sitLabelName(i))) label->setVisible(false);
        }
    }
}

void ChairUI::showBuyinDlg() {
    if (!GlobalVar::room) return;
    const int n = seatCount();
    if (n <= 0) return;
    // Asks for the chair at the bottom seat. The remainder brings a sit0 that setSit0 took
    // unchecked back inside the table: 8 with 7 seats becomes 1.
    const int chair = (sit0 < 0 ? 0 : sit0) % n;
    openBuyinDlg(GlobalVar::room->minBuyIn, GlobalVar::room->maxBuyIn, chair,
                 GlobalVar::myInfo ? GlobalVar::myInfo->money : 0);
}
