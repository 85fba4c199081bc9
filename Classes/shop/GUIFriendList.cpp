/*
 * Shows the player's friends in a modal dialog and lets him follow one into a game. init builds
 * the fixed frame around an empty list; show puts it on screen and asks for the friends' status;
 * refresh sorts GlobalVar::friends and rebuilds the rows from it. Pictures come from the shared
 * cache GlobalVar::avaDB or arrive later by download, so the flags alive and rowsAlive tell a late
 * callback whether the dialog and its row still exist. A join button carries the friend's uid and
 * game in its name and tag, which onTouchJoinRoom reads back for onJoinGame.
 */
#include "GUIFriendList.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "CGameConfig.h"
#include "ClientMsgHandle.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "LobbyScene.h"
#include "PlatformCall.h"
#include "ShopHooks.h"
#include "Util.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"
#include "ui/Button.h"
#include "ui/VScrollList.h"

namespace {

const eng::Color3B kOnline(76, 217, 100);
const eng::Color3B kGrey(166, 166, 166);
const eng::Color3B kWhite(255, 255, 255);
const std::string kTextureKeyPrefix = "friend-avatar-";
// Followed by the game kind: the name of the game a friend is in.
const std::string kGameNameKey = "curServerId";
// Counts up for the whole run, across dialogs, so a key such as friend-avatar-1 is not given to a
// second picture.
unsigned long textureSerial = 0;

}  // namespace

// Owns nothing and can be null, so a caller of getInstance has to check it.
GUIFriendList* GUIFriendList::self = nullptr;

GUIFriendList* GUIFriendList::create() {
    return eng::createWith(new (std::nothrow) GUIFriendList(), [](GUIFriendList* d) { return d->init(); });
}

GUIFriendList::~GUIFriendList() {
    // A newer list may have taken over; it stays reachable.
    if (self == this) self = nullptr;
}

// Builds what does not depend on the friends. The background comes first because the other
// positions are derived from its size, which box also keeps for the empty-list text in refresh.
bool GUIFriendList::init() {
    if (!Dlg::init()) return false;
    listTag = kListTag;
    // Set only after the base is initialised, so a dialog that fails there does not take the place
    // of a list already open.
    self = this;

    eng::Sprite* background = util_getSprite(Constants::ASS_BG_MSGBOX);
    background->setAnchorPoint(eng::Vec2::ZERO);
    addChild(background, 1);
    box = background->getContentSize();
    setContentSize(box);

    eng::Sprite* panel = util_getSprite(Constants::ASS_BG_PARAGRAPH);
    panel->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    panel->setPosition(box.width / 2, kPanelBottom);
    // Our panel picture is the footer of the smaller dialogs; stretched, it frames two rows.
    const eng::Size art = panel->getContentSize();
    // Width and height are scaled apart, and the check keeps a picture without a size from
    // dividing by zero. Art 79 high gets a vertical scale of 790 / 79 = 10.
    if (art.width > 0.0f && art.height > 0.0f) {
        panel->setScaleX((box.width - kPanelMarginW) / art.width);
        panel->setScaleY(kPanelHeight / art.height);
    }
    addChild(panel, 1);
    // Usually 790, which puts the divider at 10 + 790 = 800. A picture without height gives 0, and
    // the divider drops to 10.
    panelHeight = art.height > 0.0f ? kPanelHeight : 0.0f;

    eng::Sprite* divider = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    divider->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    divider->setPosition(box.width / 2, kPanelBottom + panelHeight);
    divider->setOpacity(kDividerOpacity);
    addChild(divider, 1);

    util_addClosedWhenClickOutside(this, true);
    util_addSwallowTouch(background);

    eng::Label* title = eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE, util_getText("friend"),
                                                     eng::TextHAlignment::CENTER);
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(box.width / 2, box.height - kTitleFromTop);
    addChild(title, 3);

    eng::ui::Button* invite = util_getButtonNormal(
        "inviteFriend",
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onTouchInviteFriend(sender, type); },
        kWhite);
    invite->setName(kNameInvite);
    invite->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
    // Halfway between panelHeight and the top of the box, which lies in the header: a box 1000
    // high gives (1000 + 790) / 2 = 895.
    invite->setPosition(eng::Vec2(box.width - kInviteFromRight, (box.height + panelHeight) / 2));
    invite->setScale(kInviteScale);
    addChild(invite, 1);

    VScrollList* list = VScrollList::create();
    list->initView(eng::Size(box.width - kListMarginW, panelHeight - kListMarginH), 0.0f, kListTick,
                   SCROLL_VERTICAL, -1, -1, false);
    // refresh looks the list up through listTag, so the two tags must stay equal; otherwise it
    // sorts the friends but builds no rows.
    list->setTag(kListTag);
    list->setPosition(kListX, kListY);
    addChild(list, 2);

    // Scales the dialog with all its children, so the positions above are in unscaled units.
    setScale(Constants::CONST_SCALE_DLG);
    return true;
}

// Puts up the dialog with whatever rows it has, none on first use. The request only starts the
// exchange; rows appear when refresh is called.
void GUIFriendList::show() {
    DlgMgr::getInstance()->showDlg(this, kZOrder, false, true);
    CLIENT::GameMsgHandle::getInstance()->doRequestFriendsStatus();
}

void GUIFriendList::close() {
    DlgMgr::getInstance()->closeDlg(this, false);
}

// A strict ordering, as std::sort requires: two friends with uid 0, or two known ones with equal
// money, give false both ways and count as equal. The uid decides before the money, so uid 7 with
// 500 stands before uid 0 with 2000.
bool GUIFriendList::comp(const sFriendInfo& a, const sFriendInfo& b) {
    if (a.uid == 0) return false;
    if (b.uid == 0) return true;
    return a.money > b.money;
}

void GUIFriendList::refresh() {
    std::vector<sFriendInfo>& friends = GlobalVar::friends;
    eng::log("[GUIFriendList] refresh with friends count: %d", static_cast<int>(friends.size()));
    // Sorts the global list itself, so its order changes for other readers too, even when no list
    // widget is found below.
    std::sort(friends.begin(), friends.end(), comp);
    auto* list = dynamic_cast<VScrollList*>(getChildByTag(listTag));
    if (!list) return;
    // Pictures still on their way belong to the rows that go now.
    rowsAlive = std::make_shared<bool>(true);
    // Replacing the flag above dropped its only owner, so downloads started for the old rows see
    // them as expired before their frames are removed. The rows built below take the new flag,
    // which is why it must be set before them.
    list->clearAllItems();
    // Removed even when there are friends now, or the text from an earlier empty refresh would
    // stay over the rows.
    removeChildByTag(kTagEmptyLabel, true);
    if (friends.empty()) {
        // The casts cut fractions from the wrap width and the x position: a box 1801.5 wide gives
        // 1501 and 900.
        eng::Label* empty = eng::Label::createWithBMFont(
            Constants::ASS_FONT_BIG, util_getText("emptyFriends"), eng::TextHAlignment::CENTER,
            static_cast<float>(static_cast<int>(box.width - kEmptyMarginW)));
        empty->setPosition(static_cast<float>(static_cast<int>(box.width / 2)), kEmptyY);
        addChild(empty, 3, kTagEmptyLabel);
        return;
    }
    // Takes two friends at a time. Five friends give the pairs 0 and 1, 2 and 3, then a row with
    // friend 4 alone on the left.
    for (size_t i = 0; i < friends.size(); i += 2) {
        eng::Node* row = eng::Node::create();
        row->setContentSize(eng::Size(2 * kItemWidth, kItemHeight));
        eng::Node* left = createFriendItem(friends[i]);
        left->setAnchorPoint(eng::Vec2::ZERO);
        left->setPosition(0, 0);
        row->addChild(left);
        if (i + 1 < friends.size()) {
            eng::Node* right = createFriendItem(friends[i + 1]);
            right->setAnchorPoint(eng::Vec2::ZERO);
            right->setPosition(kItemWidth, 0);
            row->addChild(right);
        }
        list->addAutoPosItem(row);
    }
}

// Starts from the lobby text and replaces it when the friend has a game: gameSvrId 3 is looked up
// as curServerId3. The word none marks a game without a configured name.
std::string GUIFriendList::statusText(const sFriendInfo& info) {
    const eng::Value none("none");
    std::string text = util_getText("lobby");
    if (info.gameSvrId >= 0) {
        const std::string gameKey = kGameNameKey + std::to_string(info.gameSvrId);
        text = util_getConfig(gameKey, none).asString();
    }
    // Comes last because it overrides both earlier answers: a friend with uid 0 reads as offline
    // whatever his gameSvrId, and so does one in a game without a name.
    if (info.uid == 0 || text == "none") text = util_getConfig("offline", none).asString();
    return text;
}

// One scale serves both directions, so the picture keeps its proportions: 200 high in a frame of
// 150 gives 0.75. Its width is not fitted to the frame.
void GUIFriendList::placePicture(eng::Node* frame, eng::Texture2D* texture) {
    eng::Sprite* picture = eng::Sprite::createWithTexture(texture);
    if (!picture) return;
    picture->setAnchorPoint(eng::Vec2::ZERO);
    const float height = picture->getContentSize().height;
    if (height > 0.0f) picture->setScale(frame->getContentSize().height / height);
    frame->addChild(picture, 1);
}

eng::Node* GUIFriendList::createFriendItem(const sFriendInfo& info) {
    eng::Node* item = eng::Node::create();
    item->setContentSize(eng::Size(kItemWidth, kItemHeight));

    eng::Sprite* frame = util_getSprite(Constants::ASS_ICO_AVATAR);
    frame->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    frame->setPosition(kAvatarX, kAvatarTop);
    item->addChild(frame);
    // The text column starts here and follows the frame's width: a frame 140 wide gives 32 + 140 +
    // 60 = 232.
    const float x0 = kAvatarX + frame->getContentSize().width + kAfterAvatar;

    const std::string address = util_getAvaUrlFB(info.socialId);
    auto cached = GlobalVar::avaDB.find(address);
    if (cached != GlobalVar::avaDB.end() && cached->second) {
        placePicture(frame, cached->second);
    } else {
        // Weak pointers let the download outlive the dialog without keeping either flag alive. The
        // callback holds frame as a plain pointer, so it may be used only while rows has not
        // expired.
        std::weak_ptr<bool> dialog = alive;
        std::weak_ptr<bool> rows = rowsAlive;
        util_downloadData(
            address,
            [dialog, rows, frame, address](const unsigned char* bytes, size_t length) {
                // The list was closed: nobody will see the picture.
                if (dialog.expired()) return;
                // A reference to the cache's own slot, so the assignment below also stores the
                // texture. When two downloads of one address are under way, the later one finds
                // the slot filled and skips decoding.
                eng::Texture2D*& texture = GlobalVar::avaDB[address];
                if (!texture) texture = _createTex(bytes, length);
                if (!texture) {
                    // The lookup above created an empty slot, which is taken out again. texture
                    // refers to that slot and must not be used after this.
                    GlobalVar::avaDB.erase(address);
                    eng::log("[GUIFriendList] a friend's picture is no picture; the frame stays empty");
                    return;
                }
                // A later refresh replaced the row: the picture waits in the cache for the new one.
                if (!rows.expired()) placePicture(frame, texture);
            },
            false, false);
    }

    eng::Sprite* dot = util_getSprite(Constants::ASS_ICO_DOT_ONLINE);
    dot->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    dot->setPosition(x0, kDotTop);
    // The colour follows the uid, not the game, so a known player in the lobby is green as well.
    dot->setColor(info.uid != 0 ? kOnline : kGrey);
    item->addChild(dot, 1);

    eng::Label* name = eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, info.name);
    name->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    name->setPosition(x0 + kNameOffsetX, kNameTop);
    item->addChild(name, 2);

    // An amount of zero or less shows neither coin nor number.
    if (info.money > 0) {
        eng::Sprite* coin = util_getSprite(Constants::ASS_ICO_COIN_BIG);
        coin->setAnchorPoint(eng::Vec2::ZERO);
        coin->setPosition(x0, kCoinY);
        coin->setScale(kCoinScale);
        item->addChild(coin);
        eng::Label* money =
            eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, "$" + util_moneyShorten(info.money));
        money->setAnchorPoint(eng::Vec2::ZERO);
        money->setPosition(x0 + kMoneyOffsetX, kMoneyY);
        item->addChild(money, 2);
    }

    eng::Sprite* holder = util_getSprite(Constants::ASS_ICO_GAME_HOLDER);
    holder->setAnchorPoint(eng::Vec2::ZERO);
    holder->setPosition(kHolderX, 0);
    item->addChild(holder);
    const eng::Size g = holder->getContentSize();

    const std::string text = statusText(info);
    // The text wraps at the holder's full width and is then scaled by 0.9, which leaves a margin
    // on both sides.
    eng::Label* status =
        eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, text, eng::TextHAlignment::CENTER, g.width);
    status->setScale(kStatusScale);
    status->setColor(kGrey);
    status->setPosition(kHolderX + g.width / 2, g.height / 2);
    item->addChild(status, 2);

    // Needs a game, a known player and a status text; a friend in the lobby or offline gets no
    // button.
    if (info.gameSvrId >= 0 && info.uid != 0 && !text.empty()) {
        eng::ui::Button* join = eng::ui::Button::create(util_getAssetName(Constants::ASS_BT_PLAY), "", "",
                                                        eng::ui::TextureResType::PLIST);
        join->setAnchorPoint(eng::Vec2::ZERO);
        // Counts from the holder's width without its own x of 30, so the gap between the two is 70
        // - 30 = 40.
        join->setPosition(eng::Vec2(g.width + kJoinAfterHolder, 0));
        join->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onTouchJoinRoom(sender, type);
        });
        // The name holds the uid and the tag the game, the only data onTouchJoinRoom gets from the
        // button. Changing either here means changing the reading there.
        join->setName(std::to_string(info.uid));
        join->setTag(info.gameSvrId);
        // A game the player may not join keeps its button, faded and disabled, instead of losing
        // it.
        if (!CGameConfig::getInstance()->canJoinGameType(GlobalVar::myInfo, info.gameType, info.roomBet,
                                                         info.gameSvrId))
            util_setBtEnable(join, false, kJoinDisabledOpacity);
        item->addChild(join, 1);
    }
    return item;
}

eng::Texture2D* GUIFriendList::_createTex(const unsigned char* bytes, size_t length) {
    if (!bytes || length == 0) return nullptr;
    auto* image = new (std::nothrow) eng::Image();
    if (!image) return nullptr;
    eng::Texture2D* texture = nullptr;
    if (image->initWithImageData(bytes, length)) {
        // Each picture under a key of its own, so the renderer finds it through the cache.
        texture = eng::TextureCache::getInstance()->addImage(
            image, kTextureKeyPrefix + std::to_string(++textureSerial));
        if (texture) texture->setAntiAliasTexParameters();
    }
    // Gives back this function's own reference, whether or not the bytes could be decoded; the
    // texture is a separate object.
    image->release();
    return texture;
}

void GUIFriendList::doGetFriendScores() {
    PlatformCall::getFriendScores([](int, const std::string&) {});
}

void GUIFriendList::onTouchInviteFriend(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    // The dialog may be gone after this call, so nothing below it touches a member.
    close();
    util_showFreeChip();
}

void GUIFriendList::onTouchJoinRoom(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    const unsigned uid = static_cast<unsigned>(std::atoi(button->getName().c_str()));
    // Must be stored before onJoinGame, which receives only the uid and takes the game from this
    // field.
    joinGameSvrId = button->getTag();
    onJoinGame(uid);
}

void GUIFriendList::onJoinGame(unsigned uid) {
    auto* lobby = dynamic_cast<LobbyScene*>(GlobalVar::curScene);
    if (!lobby) return;
    // Copied into a local so that the callback captures no dialog, which may be closed before the
    // game is prepared. Inside it, the game is loaded before the request to join the friend's room
    // goes out.
    const int gameSvrId = joinGameSvrId;
    lobby->prepareGame(gameSvrId, true, [lobby, gameSvrId, uid]() {
        lobby->loadIntoGame(gameSvrId);
        CLIENT::GameMsgHandle::getInstance()->doRequestJoinRoomWithFriend(uid);
    });
}
