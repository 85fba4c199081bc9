/*
 * Turns the configured gameOrder text into a scrolling row of picture tiles and turns taps on them
 * into join requests. Commas separate the tiles and semicolons join several codes into one group
 * tile, so "1,2;3" gives a single tile for 1 and a group tile for 2 and 3. A single tile carries
 * its code as a node tag and goes to onTap; a group tile carries its text as a node name and goes
 * to showList, whose buttons then use the same tap path as single tiles. init has to set rowInset
 * and create the list before reset fills it.
 */
#include "LobbyGameList.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "CGameConfig.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "Dlg.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "ShopHooks.h"
#include "Util.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "ui/LoadingIcon.h"
#include "ui/VScrollList.h"

namespace {

// The picture of an entry, or null when neither a frame nor a picture file has its name.
eng::Sprite* tilePicture(const std::string& entry) {
    // The whole entry is part of the name, so a group such as "2;3" has a picture of its own under
    // the prefix followed by "2;3".
    const std::string name = LobbyGameList::kPicturePrefix + entry;
    if (util_checkHasFrameName(name)) return util_getSprite(name);
    return util_getSpriteFromImage(name);
}

std::string captionOf(const std::string& entry) {
    // The caption is stored in the settings under the same key as the picture's name; without one
    // it is an empty string.
    return util_getConfig(LobbyGameList::kPicturePrefix + entry, eng::Value(std::string())).asString();
}

// Accepts digits with an optional leading minus; an empty text and a lone "-" are refused. It
// decides only whether a log line is written, since the code itself is read with atoi: "12a" is
// reported and still reads as 12.
bool isNumber(const std::string& text) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

}  // namespace

LobbyGameList* LobbyGameList::create() {
    return eng::createWith(new (std::nothrow) LobbyGameList(), [](LobbyGameList* l) { return l->init(); });
}

bool LobbyGameList::init() {
    if (!eng::Node::init()) return false;
    // The row's inset from the left edge and its height come from the layout; it runs to the
    // same inset from the right edge of whatever screen this is.
    float inset = kItemSpacing;
    float height = kRowHeight;
    // The layout is read for its measurements alone and is not added to the scene.
    if (eng::ui::Widget* root = eng::ui::LayoutReader::getInstance()->widgetFromFile(kLayoutFile)) {
        if (eng::Node* row = eng::ui::Helper::seekNodeByName(root, kNameRow)) {
            inset = row->getPositionX();
            height = row->getContentSize().height;
        }
    } else {
        eng::log("[LobbyGameList] layout %s could not be loaded; the row keeps its own size", kLayoutFile);
    }
    rowInset = inset;
    // The inset is taken off on both sides: a 1920 wide screen with an inset of 30 gives a row of
    // 1860.
    const eng::Size size(util_getScreenSize().width - 2 * inset, height);
    list = VScrollList::create();
    list->initView(size, kItemSpacing, kTick, SCROLL_HORIZONTAL, -1, -1, false);
    list->setTag(kTagList);
    list->setPositionX(rowInset);
    addChild(list);
    setContentSize(size);
    reset();
    return true;
}

// Can be called again at any time after init to rebuild the row from the current gameOrder.
void LobbyGameList::reset() {
    list->clearAllItems();
    // showList moves the row to x 0; this puts it back at its inset.
    list->setPositionX(rowInset);
    // The vector points at pictures inside the list's items, so the two are emptied together.
    tiles.clear();
    const std::string order = CGameConfig::getInstance()->gameOrder;
    for (const std::string& entry : CGameConfig::strSplit(order, ',')) {
        eng::Sprite* picture = tilePicture(entry);
        if (!picture) {
            eng::log("[LobbyGameList] gameOrder entry \"%s\" has no picture %s%s; it is left out",
                     entry.c_str(), kPicturePrefix, entry.c_str());
            continue;
        }
        // A semicolon anywhere marks a group. Groups skip the number check because their text is
        // split into codes later, when the tile is tapped.
        const bool group = entry.find(';') != std::string::npos;
        if (!group && !isNumber(entry))
            eng::log("[LobbyGameList] gameOrder entry \"%s\" is not a number; it reads as code %d",
                     entry.c_str(), std::atoi(entry.c_str()));
        // A plain node wraps the picture so that picture and caption scroll as one item; it takes
        // the picture's size, while the picture itself is shifted by kPictureY.
        eng::Node* tile = eng::Node::create();
        tile->setAnchorPoint(eng::Vec2::ZERO);
        tile->setContentSize(picture->getContentSize());
        picture->setAnchorPoint(eng::Vec2::ZERO);
        picture->setPositionY(kPictureY);
        tile->addChild(picture);
        // This is where the two kinds of tile part: listenGroup reads the name back and onTap
        // reads the tag.
        if (group)
            picture->setName(entry);
        else
            picture->setTag(std::atoi(entry.c_str()));

        // The name sits on the tile's band, where a group's list writes its games' names, so the
        // row and the group lists read alike and no band is left empty.
        eng::Label* caption = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, captionOf(entry),
                                                           eng::TextHAlignment::CENTER);
        caption->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        caption->setPosition(tile->getContentSize().width / 2, kPictureY + kMiniCaptionY);
        tile->addChild(caption, kZOrderCaption);

        list->addAutoPosItem(tile);
        tiles.push_back(picture);
        if (group)
            listenGroup(picture);
        else
            listenSingle(picture);
    }
    if (tiles.empty()) eng::log("[LobbyGameList] gameOrder \"%s\" gives no game button", order.c_str());
}

// Taps only: the listener lets the touch through, so a drag across a tile scrolls the row.
void LobbyGameList::listenSingle(eng::Node* node) {
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // Returning true claims the touch, without which no end event would arrive for this listener.
    listener->onTouchBegan = [node](eng::Touch* touch, eng::Event*) { return util_checkHit(touch, node); };
    listener->onTouchMoved = [](eng::Touch*, eng::Event*) {};
    listener->onTouchEnded = [this, node](eng::Touch* touch, eng::Event*) {
        // A finger that has travelled too far was scrolling and starts nothing.
        if (util_checkTouchStill(touch, kTapDistance)) onTap(node);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// Takes touches as listenSingle does, but splits the picture's name at each tap: "2;3" opens a
// list with the codes 2 and 3.
void LobbyGameList::listenGroup(eng::Node* picture) {
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [picture](eng::Touch* touch, eng::Event*) {
        return util_checkHit(touch, picture);
    };
    listener->onTouchMoved = [](eng::Touch*, eng::Event*) {};
    listener->onTouchEnded = [this, picture](eng::Touch* touch, eng::Event*) {
        if (!util_checkTouchStill(touch, kTapDistance)) return;
        util_playSound(Constants::ASS_SND_CLICK, false);
        showList(CGameConfig::strSplit(picture->getName(), ';'));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, picture);
}

void LobbyGameList::onTap(eng::Node* node) {
    util_playSound(Constants::ASS_SND_CLICK, false);
    const int code = node->getTag();
    // Tested before anything else, because this code stands for no game and must not send a join
    // request.
    if (code == kCodeFreeChip) {
        util_showFreeChip();
        return;
    }
    // Set before the request goes out, so the flag is already right when the answer arrives.
    GlobalVar::myData.enterGameOnJoin = code > kLastRoomListCode;
    util_showLoadingIcon(kJoinLoadingSeconds);
    // A code above kLastRoomListCode carries an extra last digit, which the integer division
    // drops: if 57 is above that limit, the request asks for game server 5. Codes up to the limit
    // are sent unchanged.
    sendJoinGameServer(code <= kLastRoomListCode ? code : code / 10);
}

void LobbyGameList::sendJoinGameServer(int game) {
    if (game < 0) return;
    // Starts zeroed, so the fields not set below hold defined values when the message is encoded.
    CommandRequestJoinGameServer request = CommandRequestJoinGameServer_init_zero;
    request.cmdId = kCmdRequestJoinGameServer;
    request.gameSvrId = game;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestJoinGameServer_fields,
                                                     kJoinGameServerMaxSize);
}

// Works in two passes, since the row can be centred only once its total width is known. Three
// buttons 200 wide with a spacing of 20 make 600 + 40 = 640; on a 1920 wide screen they start at x
// 640, 860 and 1080.
void LobbyGameList::showList(const std::vector<std::string>& codes) {
    list->setPositionX(0.0f);
    // The spacing is cut to a whole number, so the gaps add no fractions to the positions.
    const float s = static_cast<float>(static_cast<int>(kItemSpacing));
    float rowWidth = 0.0f;
    float rowHeight = 0.0f;
    Dlg* dialog = Dlg::create();
    std::vector<eng::Node*> placed;
    for (const std::string& code : codes) {
        eng::Sprite* picture = tilePicture(code);
        if (!picture) {
            eng::log("[LobbyGameList] group code \"%s\" has no picture; it is left out of the list",
                     code.c_str());
            continue;
        }
        eng::Node* button = eng::Node::create();
        picture->setAnchorPoint(eng::Vec2::ZERO);
        button->addChild(picture);
        // The tag goes on the wrapping node, because that is the node given to listenSingle.
        button->setTag(std::atoi(code.c_str()));
        button->setAnchorPoint(eng::Vec2::ZERO);
        button->setContentSize(picture->getContentSize());
        listenSingle(button);
        eng::Label* caption = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, captionOf(code),
                                                           eng::TextHAlignment::CENTER);
        caption->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        caption->setPosition(button->getContentSize().width / 2, kMiniCaptionY);
        button->addChild(caption, kZOrderCaption);
        // The tallest button sets the height, with one spacing above and one below: 300 high gives
        // 340, and a 260 high button beside it is then centred at y 40.
        rowHeight = std::max(rowHeight, button->getContentSize().height + 2 * s);
        rowWidth += button->getContentSize().width;
        dialog->addChild(button, kZOrderCaption);
        placed.push_back(button);
    }
    // Gaps lie between buttons, one fewer than there are buttons. The check matters because size()
    // is unsigned and 0 - 1 would wrap to a huge width.
    if (!placed.empty()) rowWidth += s * static_cast<float>(placed.size() - 1);
    const eng::Size screen = util_getScreenSize();
    float x = (screen.width - rowWidth) / 2;
    for (eng::Node* button : placed) {
        button->setPosition(x, (rowHeight - button->getContentSize().height) / 2);
        x += s + button->getContentSize().width;
    }
    // A missing background is only logged; the list still opens with its buttons.
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->findSpriteFrame(
            util_getAssetName(Constants::ASS_BG_MINI_LIST))) {
        eng::Scale9Sprite* background = eng::Scale9Sprite::createWithSpriteFrame(frame);
        background->setAnchorPoint(eng::Vec2::ZERO);
        // Wider than the screen by the overhang on each side and shifted left by one overhang, so
        // its ends lie outside the view. It is added after the buttons, which stay in front of it
        // only while kZOrderCaption is above 0.
        background->setPreferredSize(eng::Size(screen.width + 2 * kMiniBackgroundOverhang, rowHeight));
        background->setPositionX(-kMiniBackgroundOverhang);
        dialog->addChild(background, 0);
    } else {
        eng::log("[LobbyGameList] no picture %s for the group's list", Constants::ASS_BG_MINI_LIST);
    }
    // This size is also what the outside test below measures.
    dialog->setContentSize(eng::Size(screen.width, rowHeight));
    DlgMgr::getInstance()->showDlg(dialog, kZOrderMiniList, true, false);

    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    // Swallowing keeps touches from reaching the row behind the list. The buttons are in front and
    // let touches through, so a tap on one arrives here as well, but it lies inside the box and
    // does not close the list.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    listener->onTouchEnded = [dialog](eng::Touch* touch, eng::Event*) {
        eng::Node* parent = dialog->getParent();
        // getBoundingBox is in the parent's coordinates, so the touch has to be converted to the
        // same space before comparing.
        const eng::Vec2 point =
            parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        if (!dialog->getBoundingBox().containsPoint(point)) DlgMgr::getInstance()->closeDlg(dialog, true);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, dialog);
}
