/*
 * Shows one game's rooms as a scrolling list under a row of level tabs, on top of the requests and
 * room data handled by VantoRooms. init() builds the background, buttons, list and tabs, then the
 * column header. A refresh or a tab tap empties the list and sends a request; the answer passes
 * through handleRoomList() to updatePage(), which sorts the rooms into plain records, and
 * showRows() gives the list a maker that turns a record into a widget through makeRow(). The
 * shared currentTab picks the highlighted tab, the rows' minimum money and the bets for a new
 * room.
 */
#include "PokerRoomList.h"

#include <algorithm>
#include <new>

#include "ButtonHandlers.h"
#include "Constants.h"
#include "GUICreateCustomBet.h"
#include "GlobalVar.h"
#include "RoomItem.h"
#include "ShopHooks.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "ui/VScrollList.h"

namespace {

const eng::Color3B kTitleColour(214, 195, 133);
const eng::Color3B kHighlightColour(82, 250, 252);
const eng::Color3B kOtherTabColour(196, 202, 255);
const eng::Color3B kShownTabColour(0, 0, 0);
constexpr uint8_t kHighlightOpacity = 178;
// The tab background holds three tabs; more levels widen it.
constexpr int kTabsPerBackground = 3;

}  // namespace

PokerRoomList::PokerRoomList(int gameKind) : VantoRooms(gameKind) {
    rowsPerPage = kRowsPerPage;
    currentPage = 0;
}

PokerRoomList* PokerRoomList::create() {
    return eng::createWith(new (std::nothrow) PokerRoomList(), [](PokerRoomList* s) { return s->init(); });
}

PokerRoomList::~PokerRoomList() {
    // This body runs before the base class's destructor, so the button is taken out of a node tree
    // that is still whole.
    if (createRoomButton) createRoomButton->removeFromParent();
    createRoomButton = nullptr;
}

bool PokerRoomList::init() {
    if (!VantoRooms::init()) return false;
    // An unreadable layout makes init() fail here, before the header is built.
    if (!buildScreen()) return false;

    const eng::Size screen = util_getScreenSize();
    eng::Node* header = eng::Node::create();
    header->setName("header");
    header->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    eng::Node* holder = eng::ui::Helper::seekNodeByName(this, "headerHolder");
    // The holder may sit at any depth of the layout, so its origin goes through world coordinates
    // into this node's. Without a holder the header is placed 480 below the top edge.
    header->setPosition(holder ? convertToNodeSpace(holder->convertToWorldSpace(eng::Vec2::ZERO))
                               : eng::Vec2(screen.width / 2, screen.height - 480));
    eng::Scale9Sprite* bar = eng::Scale9Sprite::createWithSpriteFrameName(
        std::string(Constants::ASS_ICO_LOBBY_TITLE_BAR) + ".png");
    // Without the bar picture the height counts as 0, which also shrinks the separators below to
    // nothing.
    const float barHeight = bar ? bar->getContentSize().height : 0.0f;
    if (bar) {
        bar->setPreferredSize(eng::Size(kHeaderWidth, barHeight));
        bar->setAnchorPoint(eng::Vec2::ZERO);
        header->addChild(bar);
    }
    eng::Sprite* line = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    line->setAnchorPoint(eng::Vec2(0, 0.5f));
    // Stretches the line over the header: with a header 2560 wide, a picture 512 wide gets a
    // factor of 5. The test avoids dividing by the width of an empty picture.
    if (line->getContentSize().width > 0) line->setScaleX(kHeaderWidth / line->getContentSize().width);
    header->addChild(line);
    const std::vector<eng::Label*> titles = prepareTitles();
    for (size_t i = 0; i < titles.size(); ++i) {
        header->addChild(titles[i], 1);
        // The last title has no neighbour to its right, so there is one separator fewer than there
        // are titles.
        if (i + 1 >= titles.size()) continue;
        eng::Sprite* separator = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
        // The same horizontal line turned upright; its x scale therefore sets how tall the
        // separator is.
        separator->setRotation(90);
        if (separator->getContentSize().width > 0)
            separator->setScaleX(barHeight / separator->getContentSize().width);
        // Halfway between two neighbouring titles: those at 185 and 510 get a separator at 347.5.
        separator->setPosition((titles[i]->getPositionX() + titles[i + 1]->getPositionX()) / 2,
                               barHeight / 2);
        header->addChild(separator);
    }
    // Only the width counts: the header is as wide as the design space and follows the screen's width.
    header->setContentSize(eng::Size(kHeaderWidth, 0));
    // The header only shrinks. A screen 1920 wide gives 0.75, while a wider one than the header
    // keeps scale 1.
    if (screen.width < kHeaderWidth) header->setScale(screen.width / kHeaderWidth);
    addChild(header, 1);
    return true;
}

// Adds the nodes from back to front and fails only when the layout cannot be read; missing
// pictures or holders are replaced or left out. The list and tabs come after the layout, because
// the tabs take their place and scale from it.
bool PokerRoomList::buildScreen() {
    const eng::Size screen = util_getScreenSize();
    const float W = screen.width, H = screen.height;

    // The lobby's picture is used only when the room list's own is missing and the lobby's is
    // present. With neither loaded, the room list's name is still the one asked for.
    eng::Sprite* background = util_checkHasFrameName(Constants::ASS_BG_ROOM_LIST) ||
                                      !util_checkHasFrameName(Constants::ASS_BG_LOBBY)
                                  ? util_getSprite(Constants::ASS_BG_ROOM_LIST)
                                  : util_getSprite(Constants::ASS_BG_LOBBY);
    background->setPosition(W / 2, H / 2);
    // It covers the whole screen whatever its shape: a 4:3 screen is taller than the picture.
    const eng::Size art = background->getContentSize();
    // The larger of the two ratios covers both directions. On 2048 x 1536, a picture of 2560 x
    // 1440 has ratios 0.8 and about 1.07; the second fills the height and lets the width overhang.
    if (art.width > 0 && art.height > 0) background->setScale(std::max(W / art.width, H / art.height));
    addChild(background, 0);

    eng::Scale9Sprite* tile =
        eng::Scale9Sprite::createWithSpriteFrameName(std::string(Constants::ASS_BG_TILE) + ".png");
    if (tile) {
        // Starting at 200 and 400 shorter than the screen, the tile leaves a band of 200 free at
        // the top and at the bottom.
        tile->setPreferredSize(eng::Size(W, H - 400));
        tile->setAnchorPoint(eng::Vec2::ZERO);
        tile->setPosition(0, 200);
        addChild(tile, 0);
    }
    // The first two lines run along the tile's lower and upper edges. The third closes a strip 180
    // high below the upper one, whose middle, H - 290, is the tabs' default place.
    for (float y : {200.0f, H - 200, H - 380}) {
        eng::Sprite* line = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
        if (line->getContentSize().width > 0) line->setScaleX(W / line->getContentSize().width);
        line->setPosition(W / 2, y);
        addChild(line, 0);
    }

    eng::ui::Widget* layout = eng::ui::LayoutReader::getInstance()->widgetFromFile(kLayout);
    if (!layout) {
        eng::log("room list: %s cannot be read", kLayout);
        return false;
    }
    addChild(layout, 1);
    // The design space is 2560 wide: the right-hand buttons follow the right edge, the tabs,
    // header and title the middle.
    if (eng::Node* right = eng::ui::Helper::seekNodeByName(layout, "rightSide"))
        right->setPositionX(W - kHeaderWidth);
    if (eng::Node* centre = eng::ui::Helper::seekNodeByName(layout, "centerSide"))
        centre->setPositionX((W - kHeaderWidth) / 2);

    onEnded(buttonIn(layout, "btBack"), [this] { onBackBt(); });
    onEnded(buttonIn(layout, "btRefresh"), [this] { onRefreshBt(); });
    if (eng::ui::Button* quick = buttonIn(layout, "btQuickPlay")) {
        quick->setTitleText(util_getText("qplay"));
        onEnded(quick, [this] { onQuickPlayBt(); });
    }
    createRoomButton = buttonIn(layout, "btCreateRoom");
    if (createRoomButton) {
        // Falls back to the key itself as the caption when the configuration has no entry.
        createRoomButton->setTitleText(util_getConfig("createRoom", eng::Value("createRoom")).asString());
        onEnded(createRoomButton, [this] { onCreateRoom(); });
    }
    // The top-up button answers its own taps. util_checkShowTopUP may start the background check.
    util_checkShowTopUP();
    if (eng::Node* chargeHolder = eng::ui::Helper::seekNodeByName(layout, "chargeHolder")) {
        // A shop that has registered no builder and a builder that returns null end the same way,
        // with the plain button below.
        eng::Node* charge = ShopHooks::get().createChargeBt ? ShopHooks::get().createChargeBt() : nullptr;
        if (!charge) {
            // Until the shop registers its glowing button: a plain one that opens the top-up.
            eng::ui::Button* plain = eng::ui::Button::create(std::string(Constants::ASS_BT_CHARGE) + ".png",
                                                             "", "", eng::ui::TextureResType::PLIST);
            plain->setScale(1.5f);
            onEnded(plain, [] { util_showTopup(); });
            charge = plain;
        }
        charge->setName("chargeBt");
        chargeHolder->addChild(charge);
    }

    VScrollList* list = VScrollList::create();
    // The list leaves room for the tabs and header: on a screen 1440 high it is 750 high and
    // reaches from 200 to 950, just under the header's default place at 960.
    list->initView(eng::Size(W, H - 690), 0, kListTick, SCROLL_VERTICAL, -1, -1, false);
    list->setName("rowList");
    list->setPosition(0, 200);
    addChild(list, 1, kTagRowList);

    // Tabs, one per level.
    const int n = getTabCount();
    eng::Node* tabs = eng::Node::create();
    tabs->setName("tabs");
    eng::Scale9Sprite* tabBg =
        eng::Scale9Sprite::createWithSpriteFrameName(std::string(Constants::ASS_ICO_TAB_BG) + ".png");
    // The layout's holder gives the tabs' size: its scale enlarges the background, never the texts.
    eng::Node* holder = eng::ui::Helper::seekNodeByName(layout, "tabHolder");
    // Without a holder the tabs keep the picture's own size.
    const float grow = holder ? holder->getScale() : 1.0f;
    const eng::Size picture = tabBg ? tabBg->getContentSize() : eng::Size(480, 72);
    const eng::Size one(picture.width * grow, picture.height * grow);
    const float tabW = one.width / kTabsPerBackground, h = one.height;
    // Fewer than three levels still fill a whole background. With a picture of 480 x 72 and a
    // holder scale of 2, a tab is 320 wide: two levels keep the width at 960, five widen it to
    // 1600.
    const float w = tabW * std::max(n, kTabsPerBackground);
    if (tabBg) {
        tabBg->setPreferredSize(eng::Size(w, h));
        tabBg->setAnchorPoint(eng::Vec2::ZERO);
        tabs->addChild(tabBg);
    }
    tabs->setContentSize(eng::Size(w, h));
    eng::Sprite* highlight = util_getSprite(Constants::ASS_BT_BLANK_GREEN);
    highlight->setColor(kHighlightColour);
    highlight->setOpacity(kHighlightOpacity);
    // Both sides are divisors below, so an empty picture is left unscaled.
    if (highlight->getContentSize().width > 0 && highlight->getContentSize().height > 0) {
        highlight->setScaleX(tabW / highlight->getContentSize().width);
        highlight->setScaleY(h / highlight->getContentSize().height);
    }
    // A placeholder position; selectTab() moves the highlight onto the chosen label.
    highlight->setPosition(0, 0);
    tabs->addChild(highlight, 0, kTagHighlight);
    for (int j = 0; j < n; ++j) {
        const std::string key = "level" + std::to_string(j);
        eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG,
                                                         util_getConfig(key, eng::Value("")).asString(),
                                                         eng::TextHAlignment::CENTER);
        // Each label takes up its whole tab, so the text is centred in it, and the highlight,
        // scaled to the same size, covers the tab when given the label's position.
        label->setDimensions(tabW, h);
        label->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
        label->setContentSize(eng::Size(tabW, h));
        // With tabs 320 wide, the first label's centre is at 160 and the third's at 800.
        label->setPosition(j * tabW + tabW / 2, h / 2);
        label->setName("tab" + std::to_string(j));
        // The tag carries the level: _onTouchTabEnd() subtracts kTagFirstTab to learn which tab
        // was tapped, so the tags must stay consecutive.
        tabs->addChild(label, 1, kTagFirstTab + j);
    }
    tabs->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    tabs->setPosition(holder ? convertToNodeSpace(holder->convertToWorldSpace(eng::Vec2::ZERO))
                             : eng::Vec2(W / 2, H - 290));
    addChild(tabs, 1, kTagTabs);
    return true;
}

void PokerRoomList::onEnter() {
    VantoRooms::onEnter();
    // Runs at each entry, but resDone() adds the title only once.
    resDone();
}

// Pairs keys with positions and stops at the shorter list, so a surplus entry on either side is
// dropped. The labels come back without a parent, and the caller has to add them.
std::vector<eng::Label*> PokerRoomList::makeTitles(const std::vector<std::string>& keys,
                                                   const std::vector<float>& xs) const {
    std::vector<eng::Label*> titles;
    for (size_t i = 0; i < keys.size() && i < xs.size(); ++i) {
        eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, util_getText(keys[i]),
                                                         eng::TextHAlignment::CENTER);
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setColor(kTitleColour);
        label->setPosition(xs[i], kTitleY);
        label->setName("title" + std::to_string(i));
        titles.push_back(label);
    }
    return titles;
}

std::vector<eng::Label*> PokerRoomList::prepareTitles() {
    // The positions are the titles' centres in the header's own coordinates, before the header is
    // scaled. Keys and positions pair up by index, so a new column needs an entry in both lists.
    return makeTitles({"tableNo", "betNum", "money", "jackpot", "playerNum"}, {185, 510, 935, 1395, 1950});
}

VScrollList* PokerRoomList::getRowList() const {
    // Null until buildScreen() has added the list, so callers test it.
    return dynamic_cast<VScrollList*>(getChildByTag(kTagRowList));
}
eng::Node* PokerRoomList::getTabContainer() const {
    return getChildByTag(kTagTabs);
}
eng::Label* PokerRoomList::getTabLabel(int level) const {
    eng::Node* tabs = getTabContainer();
    return tabs ? dynamic_cast<eng::Label*>(tabs->getChildByTag(kTagFirstTab + level)) : nullptr;
}

RoomItem* PokerRoomList::getRow(size_t index) {
    VScrollList* list = getRowList();
    return list ? dynamic_cast<RoomItem*>(list->getItem(index)) : nullptr;
}

RoomItem* PokerRoomList::findRow(size_t index) const {
    VScrollList* list = getRowList();
    return list ? dynamic_cast<RoomItem*>(list->findItem(index)) : nullptr;
}

void PokerRoomList::requestRoomList(int64_t a, int64_t b, int tab) {
    // Leaves the tab highlight alone, unlike the form without arguments; a caller that switches
    // tabs calls selectTab() itself.
    VantoRooms::requestRoomList(a, b, tab);
}

void PokerRoomList::requestRoomList() {
    VantoRooms::requestRoomList();
    // Read after the base class's call, so the highlight follows the tab the request ended up
    // with.
    selectTab(currentTab);
}

void PokerRoomList::changePage(int page) {
    VantoRooms::changePage(page);
    updatePage();
}

void PokerRoomList::handleRoomList(CommandNotifyRoomList list) {
    // Runs first because updatePage() rebuilds the rows from the stored room blocks.
    VantoRooms::handleRoomList(list);
    updatePage();
}

// Repaints the tabs and renews their touch listeners from scratch. It sends no request and does
// not change currentTab, so callers pair it with requestRoomList().
void PokerRoomList::selectTab(int tab) {
    const int n = getTabCount();
    // A negative id counts as 0, which opens every level. With five levels and a suitable id of 2,
    // tabs 0 and 1 get no listener and tabs 2 to 4 can be chosen.
    const int low = std::max(getSuitableTabCfg().id, 0);
    if (n < 1) return;
    eng::Node* tabs = getTabContainer();
    if (!tabs) return;
    for (int i = 0; i < n; ++i) {
        eng::Label* label = dynamic_cast<eng::Label*>(tabs->getChildByTag(kTagFirstTab + i));
        if (!label) continue;
        label->setOpacity(i == tab ? 255 : kOtherTabOpacity);
        label->setColor(i == tab ? kShownTabColour : kOtherTabColour);
        // Old listeners go first. Otherwise each call would add one more, and a single tap would
        // send several requests.
        eng::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(label);
        if (i == tab) {
            if (eng::Node* highlight = tabs->getChildByTag(kTagHighlight))
                highlight->setPosition(label->getPosition());
        }
        // Levels below the player's own cannot be chosen.
        if (i >= low) {
            eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
            // A touch that a tab accepts is not passed on to nodes beneath it.
            listener->setSwallowTouches(true);
            listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return _onTouchTabBegan(t, e); };
            listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { _onTouchTabMove(t, e); };
            listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { _onTouchTabEnd(t, e); };
            eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                listener, label);
        }
    }
}

bool PokerRoomList::_onTouchTabBegan(eng::Touch* touch, eng::Event* event) {
    eng::Node* target = event ? event->getCurrentTarget() : nullptr;
    // Returning false leaves the touch to other listeners, and this tab then gets no end event for
    // it.
    return target && util_checkHit(touch, target);
}

void PokerRoomList::_onTouchTabEnd(eng::Touch*, eng::Event* event) {
    eng::Node* target = event ? event->getCurrentTarget() : nullptr;
    if (!target) return;
    // Undoes the tag given in buildScreen(): a label tagged kTagFirstTab + 2 yields level 2.
    const int tab = target->getTag() - kTagFirstTab;
    // The old level's rows vanish before the request, so they do not stay under the new tab while
    // the answer is awaited, and an answer that arrives during the call is not wiped.
    clearRows();
    showRows({});
    requestRoomList(0, 0, tab);
    // Uses currentTab rather than the tapped level, so the highlight matches the tab the base
    // class holds after the request.
    selectTab(currentTab);
    util_playSound(Constants::ASS_SND_CLICK, false);
}

// Sorts the rooms in three passes: server rooms with a free seat, local rooms, then full server
// rooms. With five seats and server rooms holding 3, 5 and 0 players, the first and third come
// first, then the local rooms, then the second.
void PokerRoomList::updatePage() {
    // Without a server configuration the seat count is 0, so every server room counts as full and
    // its row answers no taps.
    const int seats = GlobalVar::curGameSvrConfig ? GlobalVar::curGameSvrConfig->roomMaxUser : 0;
    std::vector<RoomRow> rows;
    auto add = [&](const CommandNotifyRoomList& block, pb_size_t i, bool answersTaps) {
        rows.push_back(RoomRow{block.roomLevel[i], block.minBet[i], block.userCount[i], block.roomState[i],
                               block.jackpot[i], block.roomId[i], block.jackpotCountdown[i], answersTaps});
    };
    for (pb_size_t i = 0; i < serverRooms.roomId_count; ++i)
        if (serverRooms.userCount[i] < seats) add(serverRooms, i, true);
    // Local rooms are not tested for free seats and always answer taps.
    for (pb_size_t i = 0; i < localRooms.roomId_count; ++i) add(localRooms, i, true);
    // Full rooms last; they do not answer touches.
    for (pb_size_t i = 0; i < serverRooms.roomId_count; ++i)
        if (serverRooms.userCount[i] >= seats) add(serverRooms, i, false);
    showRows(std::move(rows));
}

void PokerRoomList::showRows(std::vector<RoomRow> rows) {
    VScrollList* list = getRowList();
    if (!list) return;
    const SGameLogicParam* level = getTabConfigure(currentTab);
    // A level without a configuration asks for no minimum money.
    rowLevelMinMoney = level ? level->minMoneyReq : 0;
    // The records and the minimum are stored before the maker is handed over, because makeRow()
    // reads both and the list may ask for rows at once. An empty vector leaves the list without
    // rows.
    rowData = std::move(rows);
    // A row's widget is built when it first comes near the window: a long list opens at the cost
    // of its window.
    list->setItemMaker(rowData.size(), [this](size_t index) -> eng::Node* { return makeRow(index); });
}

RoomItem* PokerRoomList::makeRow(size_t index) {
    // Rows are made on demand, after the records may have been replaced by a shorter set, so the
    // index is tested against the current ones.
    if (index >= rowData.size()) return nullptr;
    RoomItem* row = createItem();
    if (!row) return nullptr;
    const RoomRow& r = rowData[index];
    row->setAnchorPoint(eng::Vec2::ZERO);
    row->setTag(0);
    row->setName("row" + std::to_string(index));
    util_resize4scr(row, false);
    row->setRoomInfo(r.level, r.bet, r.players, r.state, r.jackpot, r.roomId, r.countdown);
    // The row of a full room gets neither the list nor the minimum money; answersTaps has no other
    // effect here.
    if (r.answersTaps) {
        if (auto* poker = dynamic_cast<PokerRoomItem*>(row)) {
            poker->setParentList(getRowList());
            poker->setLevelMinMoney(rowLevelMinMoney);
        }
    }
    return row;
}

void PokerRoomList::resDone() {
    // onEnter() can run again for the same screen, and without this flag each entry would put
    // another title on top of the first.
    if (titleAdded) return;
    titleAdded = true;
    const eng::Size screen = util_getScreenSize();
    // For game server 7 the key is "curServerId7"; a key missing from the configuration gives an
    // empty title.
    const std::string key = "curServerId" + std::to_string(GlobalVar::curGameSvrId);
    eng::Label* title =
        eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE, util_getConfig(key, eng::Value("")).asString(),
                                     eng::TextHAlignment::CENTER);
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(screen.width / 2, screen.height - 60);
    title->setName("title");
    addChild(title, kZTitle);
}

RoomItem* PokerRoomList::createItem() {
    return PokerRoomItem::create();
}

void PokerRoomList::onBackBt() {
    util_playSound(Constants::ASS_SND_CLICK, false);
    // Set from outside; while it is empty the button only plays its sound.
    if (quitToLobby) quitToLobby();
}

void PokerRoomList::onRefreshBt() {
    // Emptied before the request goes out, as in a tab tap: the other order could throw away rows
    // that arrive while the request is being made.
    clearRows();
    showRows({});
    requestRoomList();
    util_playSound(Constants::ASS_SND_CLICK, false);
}

void PokerRoomList::onQuickPlayBt() {
    sendQJoinRoom();
    util_playSound(Constants::ASS_SND_CLICK, false);
}

void PokerRoomList::onCreateRoom() {
    // The number of bets for this level and game decides what happens: none only logs, exactly one
    // creates the room straight away, and two or more open the dialog to choose from.
    const std::vector<int64_t> bets = GUICreateCustomBet::getBetRanges(currentTab, GlobalVar::curGameSvrId);
    if (bets.empty()) {
        // Nothing to choose from: say so rather than open an empty dialog.
        eng::log("room list: no custom bets for level %d of game %d", currentTab, GlobalVar::curGameSvrId);
        return;
    }
    if (bets.size() == 1) {
        RoomItem::createRoom(currentTab, bets[0]);
        return;
    }
    GUICreateCustomBet* dialog = GUICreateCustomBet::create();
    if (!dialog) return;
    // The bets and the level are handed over before the dialog is shown, so it opens with the
    // choices of the current tab.
    dialog->updateBetRanges(bets);
    dialog->level = currentTab;
    dialog->show(true, -1);
}

void PokerRoomList::onChargeBt() {
    util_playSound(Constants::ASS_SND_CLICK, false);
    util_showTopup();
}
