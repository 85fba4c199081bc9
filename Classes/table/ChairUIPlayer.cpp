// The seats panel's player display: name, avatar picture, table money, bet with its chip, the
// dealer and owner icons, seat particles, the seat's box and the screen-size adjustments.
#include <memory>
#include <vector>

#include "CRoomUser.h"
#include "CUserInfo.h"
#include "ChairUI.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "UtilHttp.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "ui/ParticleMgr.h"

namespace {
constexpr float kAvatarSide = 278.0f;  // every picture is shown this size, whatever its pixels
constexpr int kNameLength = 10;        // names this long or longer are shortened
// Used for the picture of a folded seat, one whose seatFolded value is 1.
constexpr uint8_t kHalfOpacity = 127;
constexpr float kSmallScreenSide = 240.0f;
constexpr int kAvatarChildTag = 99;  // a picture held inside a holder node
// The prefix also marks ownership: removeAvatar drops a texture from the cache only when its path
// starts with it, so textures from elsewhere stay loaded.
const std::string kAvatarKeyPrefix = "chair-avatar-";
// Raised before each use, so the first key ends in 1. It must not be reset while pictures are
// alive, or two of them would share a key.
unsigned long avatarSerial = 0;

}  // namespace

// --- chips

int ChairUI::chipIndex(int64_t amount) {
    // The limits are exclusive and tested from the top down: 1000 gives 0, 1001 gives 1, 100000
    // gives 4 and 100001 gives 5. Zero and negative amounts give 0. A new step has to keep the
    // descending order.
    if (amount > 100000) return 5;
    if (amount > 50000) return 4;
    if (amount > 10000) return 3;
    if (amount > 5000) return 2;
    if (amount > 1000) return 1;
    return 0;
}

std::string ChairUI::chipPicture(int64_t amount) {
    return std::string(Constants::ASS_ICO_CHIP) + std::to_string(chipIndex(amount));
}

// Builds background, text and chip around one origin and returns them without a parent, so the
// caller has to add and place the group. With a lifetime of -1 or less it stays until somebody
// removes it.
eng::Node* ChairUI::createMoneyLabel(int64_t amount, float lifetime) {
    eng::Node* group = eng::Node::create();
    eng::Sprite* bg = util_getSprite(Constants::ASS_BG_BET);
    bg->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    group->addChild(bg);
    eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, util_moneyShorten(amount),
                                                     eng::TextHAlignment::CENTER);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setColor(eng::Color3B::BLACK);
    group->addChild(label);
    eng::Sprite* chip = util_getSprite(chipPicture(amount));
    chip->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The background is centred on the origin, so half its width puts the chip's middle on the
    // right edge.
    chip->setPosition(bg->getContentSize().width / 2, 0);
    group->addChild(chip);
    if (lifetime > -1) {
        // The last second of the lifetime is the fade: 3 gives a wait of 2 and a fade of 1, 0.5
        // gives no wait and a fade of 0.5. Zero, or a value between -1 and 0, makes the group
        // vanish at once.
        const float wait = lifetime > 1 ? lifetime - 1 : 0;
        const float fade = lifetime > 1 ? 1 : (lifetime > 0 ? lifetime : 0);
        // Every piece gets a sequence of its own, because an action can run on only one node.
        for (eng::Node* part :
             {static_cast<eng::Node*>(bg), static_cast<eng::Node*>(label), static_cast<eng::Node*>(chip)})
            part->runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::FadeOut::create(fade)));
        // The group goes when its pieces have faded.
        group->runAction(
            eng::Sequence::create(eng::DelayTime::create(wait + fade), eng::RemoveSelf::create()));
    }
    return group;
}

// --- name and avatar

void ChairUI::updateUserInfo(int seat, const char* name, const char* avatar) {
    if (!checkSeat(seat, "updateUserInfo")) return;
    eng::ui::Widget* frame = seatWidget(avatarPrefix, seat);
    // A null name leaves the name alone, while an empty one is stored and removes the label. The
    // full name is kept in seatName; only the label shows the shortened form.
    if (name) {
        seatName[seat] = name;
        auto* label = dynamic_cast<eng::Label*>(getChildByTag(seat + TAG_NAME));
        if (*name) {
            const std::string shown = util_shortenNameString(name, kNameLength, true);
            if (label) {
                label->setString(shown);
            } else {
                label = eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, shown,
                                                     eng::TextHAlignment::LEFT);
                label->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
                // The place is set only when the label is made, so later name changes alter its
                // text but not its position.
                if (frame)
                    label->setPosition(toPanel(frame, eng::Vec2(0, frame->getContentSize().height / 2)));
                addChild(label, zLabel, seat + TAG_NAME);
            }
            // A folded seat's label keeps the colour it has, so a refresh during the hand does not
            // undo its folded look.
            if (seatFolded[seat] != 1) label->setColor(eng::Color3B::WHITE);
        } else if (label) {
            removeChild(label, true);
        }
    }
    if (!_rootWidget) return;
    // The text "0" means keep the present picture, so it has to be tested before the removal
    // below. A null or empty avatar does remove the picture and leaves the seat without one.
    if (avatar && std::string(avatar) == "0") return;
    removeAvatar(seat + TAG_AVATAR);
    if (!avatar || !*avatar) return;

    // Seat 0 with a chair number below the room's limit uses the texture already held in
    // GlobalVar, so nothing is read or downloaded for it.
    if (seat == 0 && GlobalVar::room && GlobalVar::room->myChair < GlobalVar::room->getMaxUser() &&
        GlobalVar::avaTex) {
        placeAvatar(GlobalVar::avaTex, seat + TAG_AVATAR, seat);
        return;
    }
    // The room's current number is remembered with the request. createAvatar compares it with the
    // number then in force and drops a picture that belongs to an earlier room.
    const int visit = GlobalVar::myData.roomRandom;
    const std::string address = avatar;
    if (address.compare(0, 4, "http") != 0) {
        // The players' pictures ship with the game: a plain picture name is read from the
        // search paths at once (the downloader only takes web addresses).
        eng::FileUtils* files = eng::FileUtils::getInstance();
        if (!files->isFileExist(address)) {
            eng::log("ChairUI: seat %d: no picture named %s", seat, address.c_str());
            return;
        }
        // The bytes live only in this local vector, so createAvatar has to decode them before it
        // returns, which it does.
        const std::vector<unsigned char> bytes = files->getDataFromFile(address);
        createAvatar(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                     seat + TAG_AVATAR, seat, visit);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    // The weak pointer is tested before any member is touched, because the answer may come when
    // this object no longer exists.
    util_downloadData(
        avatar,
        [this, alive, seat, visit](const unsigned char* bytes, size_t length) {
            // A picture that arrives after the panel has gone has nowhere to go.
            if (alive.expired()) return;
            createAvatar(reinterpret_cast<const char*>(bytes), static_cast<unsigned>(length),
                         seat + TAG_AVATAR, seat, visit);
        },
        false, false);
}

void ChairUI::createAvatar(const char* bytes, unsigned length, int tag, int seat, int roomVisit) {
    // The checks are made here and not when the download starts, because by now the player may
    // have left the room or the seat may be empty.
    if (!GlobalVar::myData.inRoom || roomVisit != GlobalVar::myData.roomRandom || !_rootWidget) return;
    if (!validSeat(seat) || getUidByChair(seat) == -1) return;
    if (!bytes || length == 0) return;
    auto* image = new (std::nothrow) eng::Image();
    if (!image) return;
    // The image starts with one reference owned by this function. Every way out from here has to
    // release it once, on failure as well as after the texture is made.
    if (!image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes), length)) {
        eng::log("ChairUI: the avatar of seat %d is no picture; dropped", seat);
        image->release();
        return;
    }
    // The renderer finds a picture made from bytes through the texture cache, under a key of
    // its own for every picture (a seat's next picture must not repaint one that moved away).
    eng::Texture2D* texture =
        eng::TextureCache::getInstance()->addImage(image, kAvatarKeyPrefix + std::to_string(++avatarSerial));
    image->release();
    if (!texture) {
        eng::log("ChairUI: the avatar of seat %d could not be made a texture; dropped", seat);
        return;
    }
    texture->setAntiAliasTexParameters();
    // updateUserInfo has already cleared the seat, but another picture may have been placed while
    // this one was loading. Removing again keeps one picture per seat, and doing it last means bad
    // data does not cost the seat its picture.
    removeAvatar(tag);
    placeAvatar(texture, tag, seat);
}

void ChairUI::removeAvatar(int tag) {
    if (!_rootWidget) return;
    // Loops until no child has the tag, so duplicates go as well. The picture may be the child
    // itself or a sprite inside a holder node, and both forms are tried.
    while (eng::Node* old = _rootWidget->getChildByTag(tag)) {
        auto* sprite = dynamic_cast<eng::Sprite*>(old);
        if (!sprite) sprite = dynamic_cast<eng::Sprite*>(old->getChildByTag(kAvatarChildTag));
        // The texture pointer is fetched before the child is removed, since old may be freed by
        // the removal.
        eng::Texture2D* texture = sprite ? sprite->getTexture() : nullptr;
        _rootWidget->removeChild(old, true);
        // A downloaded picture's texture goes with it; the player's own stays with GlobalVar.
        if (texture && texture != GlobalVar::avaTex && texture->getPath().rfind(kAvatarKeyPrefix, 0) == 0)
            eng::TextureCache::getInstance()->removeTexture(texture);
    }
}

// Callers must have checked that the root widget exists and that the seat is valid, as neither is
// tested here. A null texture returns null and adds nothing.
eng::Sprite* ChairUI::placeAvatar(eng::Texture2D* texture, int tag, int seat) {
    eng::Sprite* picture = drawAvatar(texture);
    if (!picture) return nullptr;
    _rootWidget->addChild(picture, zAvatar, tag);
    if (eng::ui::Widget* frame = seatWidget(avatarPrefix, seat))
        picture->setPosition(positionInRoot(frame) + eng::Vec2(1, 3));
    const eng::Size size = texture->getContentSize();
    // Width and height are scaled separately, so a picture that is not square is stretched: 139 x
    // 556 gets scales of 2 and 0.5 and shows as 278 x 278. The test avoids dividing by zero.
    if (size.width > 0 && size.height > 0)
        picture->setScale(kAvatarSide / size.width, kAvatarSide / size.height);
    if (seatFolded[seat] == 1) picture->setOpacity(kHalfOpacity);
    return picture;
}

eng::Sprite* ChairUI::drawAvatar(eng::Texture2D* texture) {
    if (!texture) return nullptr;
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    if (sprite) sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return sprite;
}

// Walks the panel's seats and asks the room through sChair, because the panel's seat numbers and
// the room's chair numbers are not the same thing. Seats without a usable record are skipped and
// keep what they show.
void ChairUI::reloadAvatars() {
    if (!GlobalVar::room) return;
    for (int i = 0; i < seatCount(); ++i) {
        CRoomUser* record = GlobalVar::room->getUserByChair(sChair(i));
        if (!record || record->status == -1 || record->status == 6 || !record->user) continue;
        const CUserInfo* user = record->user;
        // The user name stands in when no display name is set.
        const std::string& name = user->displayName.empty() ? user->userName : user->displayName;
        updateUserInfo(i, name.c_str(), util_getAvaUrl(user).c_str());
    }
}

// --- table money and bet

void ChairUI::updateUserInfo(int seat, int64_t money, int64_t bet) {
    if (!checkSeat(seat, "updateUserInfo")) return;
    // An empty seat stores -1 whatever money was passed, and -1 is also what removes the label
    // below. seatUid must therefore be set before the money of a newly taken seat is updated.
    const bool taken = seatUid[seat] != -1;
    seatMoney[seat] = taken ? money : -1;
    seatBet[seat] = bet;
    eng::ui::Widget* frame = seatWidget(avatarPrefix, seat);

    auto* label = dynamic_cast<eng::Label*>(getChildByTag(seat + TAG_MONEY));
    if (seatMoney[seat] == -1) {
        if (label) removeChild(label, true);
    } else {
        const std::string text = "$" + util_moneyShorten(money);
        if (label) {
            label->setString(text);
            eng::log("update user %d : %lld", seat, static_cast<long long>(money));
        } else {
            label =
                eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, text, eng::TextHAlignment::CENTER);
            label->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
            if (frame)
                label->setPosition(toPanel(frame, eng::Vec2(0, -frame->getContentSize().height / 2 + 6)));
            addChild(label, zLabel, seat + TAG_MONEY);
            eng::log("new update user %d : %lld", seat, static_cast<long long>(money));
        }
        if (seatFolded[seat] != 1) label->setColor(eng::Color3B::WHITE);
    }

    eng::ui::Widget* bg = seatWidget(betBgPrefix, seat);
    // Tags advance by two per seat, so seat 3 uses TAG_BET + 6; code that looks for a bet or its
    // chip has to use the same step.
    if (bet <= 0) {
        // 0 and -1 stand for no bet; nothing below 0 is a bet either.
        while (eng::Node* old = getChildByTag(TAG_BET + 2 * seat)) removeChild(old, true);
        if (bg) bg->setVisible(false);
        while (eng::Node* old = getChildByTag(TAG_BET_CHIP + 2 * seat)) removeChild(old, true);
        return;
    }
    // Nothing is drawn for an empty seat or a layout without the background, yet seatBet already
    // holds the new bet.
    if (!taken || !bg) return;
    const std::string text = "$" + util_moneyShorten(bet);
    if (auto* betLabel = dynamic_cast<eng::Label*>(getChildByTag(TAG_BET + 2 * seat))) {
        betLabel->setString(text);
    } else {
        // betLabel is still in scope in this branch, where it is null, and now receives the new
        // label.
        betLabel = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text, eng::TextHAlignment::CENTER);
        betLabel->setColor(eng::Color3B::BLACK);
        betLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        betLabel->setPosition(toPanel(bg, eng::Vec2()));
        addChild(betLabel, zLabel, TAG_BET + 2 * seat);
    }
    bg->setVisible(true);
    // The background and a reused chip are put back to full opacity, whatever an earlier fade left
    // them at.
    bg->setOpacity(255);
    const std::string chipName = chipPicture(bet);
    if (auto* chip = dynamic_cast<eng::Sprite*>(getChildByTag(TAG_BET_CHIP + 2 * seat))) {
        chip->setVisible(true);
        // The chip picture is chosen again on every update, as a raised bet may pass into the next
        // chip step.
        chip->setSpriteFrame(util_getAssetName(chipName));
        chip->setOpacity(255);
    } else {
        chip = util_getSprite(chipName);
        chip->setPosition(toPanel(bg, eng::Vec2()) + eng::Vec2(bg->getBoundingBox().size.width / 2 + 10, 0));
        addChild(chip, zChip, TAG_BET_CHIP + 2 * seat);
    }
}

// --- dealer and owner icons

void ChairUI::updateUserInfo(int seat, bool dealer) {
    if (!checkSeat(seat, "updateUserInfo")) return;
    eng::Node* icon = getChildByTag(TAG_DEALER);
    // Only the seat that holds the icon can hide it. When the dealer moves from 2 to 4, a call for
    // 4 with true followed by one for 2 with false leaves the icon at 4.
    if (!dealer) {
        if (seat == dealerSeat && icon) icon->setVisible(false);
        return;
    }
    dealerSeat = seat;
    if (!icon) return;
    icon->setVisible(true);
    eng::ui::Widget* frame = seatWidget(avatarPrefix, seat);
    if (!frame) return;
    const eng::Vec2 at = frame->convertToWorldSpaceAR(eng::Vec2());
    // The halves are cut to whole units, so a width of 141 gives 70.
    const float w = static_cast<int>(frame->getContentSize().width / 2);
    const float h = static_cast<int>(frame->getContentSize().height / 2);
    eng::Vec2 place;
    // The offsets are added in world units and converted afterwards. With the frame at (400, 300),
    // w = 70 and h = 80, the default place is (490, 330), seat 3 gets (490, 310), seat 4 (310,
    // 310) and seat 5 (310, 330).
    switch (seat) {
        case 3:
            place = eng::Vec2(at.x + w + 20, at.y + 90 - h);
            break;
        case 4:
            place = eng::Vec2(at.x - w - 20, at.y + 90 - h);
            break;
        case 5:
            place = eng::Vec2(at.x - w - 20, at.y + h - 50);
            break;
        default:
            place = eng::Vec2(at.x + w + 20, at.y + h - 50);
            break;
    }
    icon->setPosition(convertToNodeSpace(place));
}

// The icon is created on the first call and reused from then on. Seat -1 hides it and keeps its
// last position.
void ChairUI::updateRoomOwner(int seat) {
    eng::Node* icon = getChildByTag(TAG_OWNER);
    if (!icon) {
        icon = util_getSprite(Constants::ASS_ICO_ROOM_OWNER);
        addChild(icon, zLabel + 1, TAG_OWNER);
        // The icon hangs on the panel and not under the root, so it takes over the root's scale to
        // match the widgets there.
        if (_rootWidget) icon->setScale(_rootWidget->getScaleX(), _rootWidget->getScaleY());
        icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    }
    icon->setVisible(seat != -1);
    if (seat >= 0 && seat < MAX_SEATS) {
        if (eng::ui::Widget* frame = seatWidget(avatarPrefix, seat)) {
            const eng::Size size = frame->getContentSize();
            icon->setPosition(toPanel(frame, eng::Vec2(size.width / 2 - 30, size.height / 2 - 15)));
        }
    }
    ownerSeat = seat;
}

// --- particles, box, screens

void ChairUI::showParticle(int seat, const std::string& plist, const std::string& texture, float dx, float dy,
                           bool useColours, const eng::Color4F& start, const eng::Color4F& end) {
    if (!checkSeat(seat, "showParticle") || !_rootWidget) return;
    eng::Node* effect = ParticleMgr::getInstance()->showParticle(
        plist, texture, _rootWidget, ParticleMgr::kDefaultZ, useColours, start, end);
    // The manager may return no effect, and then there is nothing to place. An effect without an
    // avatar frame stays where the manager put it.
    if (!effect) return;
    if (eng::ui::Widget* frame = seatWidget(avatarPrefix, seat))
        effect->setPosition(positionInRoot(frame) + eng::Vec2(dx, dy));
}

// The result has its origin in world space and its size multiplied by the panel's scale. Without a
// frame or root it is an empty rectangle, which callers should expect.
eng::Rect ChairUI::getChairBoundingBox(int seat) {
    eng::ui::Widget* frame = seatWidget(avatarPrefix, seat);
    if (!frame || !_rootWidget) return eng::Rect();
    const eng::Rect box = frame->getBoundingBox();
    const eng::Vec2 origin = _rootWidget->convertToWorldSpace(box.origin);
    return eng::Rect(origin.x, origin.y, box.size.width * getScaleX(), box.size.height * getScaleY());
}

void ChairUI::shiftTop(float dy) {
    const float scale = getScaleY() != 0 ? getScaleY() : 1.0f;
    // The shift is divided by the panel's scale because the widgets move in scaled coordinates: dy
    // = 60 at scale 0.5 moves them by 120, which shows as 60. A scale of 0 counts as 1 to avoid
    // dividing by zero. Repeated calls add up.
    const float k = dy / scale;
    for (const char* name : {jackpotName, jackpotHolderName, jackpotLightName, jackpot1Name}) {
        if (!name) continue;
        if (eng::ui::Widget* widget = layoutWidget(name)) widget->setPositionY(widget->getPositionY() + k);
    }
    setContentSize(eng::Size(getContentSize().width, getContentSize().height + dy));
}

// Only answers a question and moves nothing: true when the shorter side of the view's frame is at
// most 240. A 240 x 320 frame gives true, 480 x 800 false. The side is cut to a whole number
// first, so 240.9 still counts as small.
bool ChairUI::arrangeForSmallScreen() {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view) return false;
    const eng::Size frame = view->getFrameSize();
    const int side = static_cast<int>(frame.width < frame.height ? frame.width : frame.height);
    return side <= kSmallScreenSide;
}
