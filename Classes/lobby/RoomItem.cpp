/*
 * Turns one room's values into a row of texts and turns a tap on that row into either a join
 * request or a box offering money. Values enter through setRoomInfo, where the base class stores
 * them and finds the labels, and each derived row then restyles or hides what it shows
 * differently. It must run before a tap, because the tap handlers read the stored bet, level and
 * room id and the picture's opacity. Game limits and the wallet come from shared globals, read
 * afresh on each use.
 */
#include "RoomItem.h"

#include <algorithm>
#include <new>

#include "BaseScene.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "Room.pb.h"
#include "ShopHooks.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "ui/LoadingIcon.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "ui/VScrollList.h"

namespace {

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kBlack(0, 0, 0);
const eng::Color3B kYellow(255, 255, 0);
// One height for the column texts placed by place(), about the middle of a row 200 high; only x
// differs between columns.
constexpr float kRowTextY = 101.0f;

// The helpers down to walletMoney() answer 0 while the server config or the player is not loaded,
// so callers need no null checks. With a ratio of 0 the least money also becomes 0.
int64_t minMoneyRatio() {
    return GlobalVar::curGameSvrConfig ? GlobalVar::curGameSvrConfig->minMoneyRatio : 0;
}
int64_t maxMoneyRatio() {
    return GlobalVar::curGameSvrConfig ? GlobalVar::curGameSvrConfig->maxMoneyRatio : 0;
}
int seatCount() {
    return GlobalVar::curGameSvrConfig ? GlobalVar::curGameSvrConfig->roomMaxUser : 0;
}
int64_t walletMoney() {
    return GlobalVar::myInfo ? GlobalVar::myInfo->money : 0;
}
std::string money(int64_t amount) {
    return "$" + util_moneyShorten(amount);
}

// The bet of a room not yet open: the first bet of the last level whose window holds the wallet.
int64_t betForUnopenedRoom() {
    const SGameSvrParam* block = GlobalVar::curGameSvrConfig;
    if (!block) return 0;
    const int64_t wallet = walletMoney();
    int64_t bet = 0;
    // The smaller of the two counts bounds the loop, so it stays within both the announced levels
    // and the ones actually received.
    const int levels = std::min<int>(block->numGameLogicParam, block->gameLogicParams_count);
    for (int i = 0; i < levels; ++i) {
        const SGameLogicParam& level = block->gameLogicParams[i];
        const bool last = i == levels - 1;
        if (level.minMoneyReq <= wallet && (last || level.maxMoneyReq >= wallet))
            bet = level.moneyBet_count > 0 ? level.moneyBet[0] : 0;
    }
    return bet;
}

// The label pointer is taken by reference and filled on the first call, so the search by name runs
// once per row. A name that is missing, or belongs to another kind of widget, gets a new
// bitmap-font text added to the row. The row owns the label as its child; the pointer is only
// borrowed.
eng::ui::Text* labelIn(eng::Node* row, eng::ui::Text*& label, const char* name) {
    if (!label) {
        label = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(row, name));
        if (!label) {
            label = eng::ui::TextBMFont::create("", Constants::ASS_FONT_BIG);
            label->setName(name);
            row->addChild(label, 1);
        }
    }
    return label;
}

void place(eng::ui::Text* label, float x, const std::string& text, const eng::Color3B& colour) {
    label->setString(text);
    label->setPosition(eng::Vec2(x, kRowTextY));
    label->setColor(colour);
}

// Refusing leads to the free chips. With the top-up switched off accepting does too, which matches
// the title that button has in that case.
void onNotEligibleAnswer(bool accepted) {
    // The gate always allows the top-up, so the accepting button is "chargeMoney".
    if (accepted && util_checkShowTopUP()) {
        util_showTopup();
    } else {
        util_showFreeChip();
    }
}

}  // namespace

// Shared by all levels: the text comes from one template whose "@level" is replaced by the level's
// own name, looked up under a key such as "level3" for level 3.
void showNotEligibleBox(int level, int64_t amount) {
    MsgBox* box = MsgBox::create();
    if (!box) return;
    box->setOffsetContent(0, 100);
    std::string text = util_getText("noteligble");
    const std::string levelKey = "level" + std::to_string(level);
    util_replace(text, "@level", util_getText(levelKey));
    eng::Label* amountLabel = eng::Label::createWithBMFont(
        Constants::ASS_FONT_HUGE, util_numberWithCommas(static_cast<uint64_t>(std::max<int64_t>(amount, 0))),
        eng::TextHAlignment::CENTER);
    amountLabel->setColor(kYellow);
    amountLabel->setPosition(eng::Vec2(870, 540));
    amountLabel->setName("notEligibleAmount");
    box->addChild(amountLabel, 3);
    eng::Sprite* coin = util_getSprite(Constants::ASS_ICO_COIN_BIG);
    coin->setAnchorPoint(eng::Vec2(1, 0));
    // The coin's right edge follows the amount's width, so the label must have its text before
    // this. An amount 200 wide puts the edge at 830 - 100 = 730, and longer amounts push the coin
    // further left.
    coin->setPosition(eng::Vec2(830 - amountLabel->getContentSize().width / 2, 510));
    box->addChild(coin, 1);
    box->callback = onNotEligibleAnswer;
    // The buttons are titled by text keys: two bare literals would pick the overload of frames.
    if (util_checkShowTopUP()) {
        box->show(text.c_str(), std::string("freechip"), std::string("chargeMoney"));
    } else {
        box->show(text.c_str(), std::string(), std::string("freechip"));
    }
}

void RoomItem::setRoomInfo(int gameType_, int64_t bet_, int players_, int roomState_, int64_t jackpot_,
                           int roomId_, int) {
    // The bet is replaced before it is stored, so derived rows must read the member bet, not their
    // own bet_ argument, which still holds the old value.
    if (roomState_ == -1) bet_ = betForUnopenedRoom();
    gameType = gameType_;
    bet = bet_;
    players = players_;
    roomState = roomState_;
    jackpot = jackpot_;
    roomId = roomId_;
    // These calls also fill the label pointers. Derived rows use the pointers without a null
    // check, so they must call this base method first.
    labelIn(this, typeLabel, "typeLabel")->setString(std::to_string(gameType));
    labelIn(this, typeLabel2, "typeLabel2")->setString(std::to_string(gameType));
    // Negative amounts are raised to 0 before the unsigned cast; otherwise -1 would show as a
    // twenty-digit number.
    labelIn(this, betLabel, "betLabel")
        ->setString(util_numberWithCommas(static_cast<uint64_t>(std::max<int64_t>(bet, 0))));
    labelIn(this, jackpotLabel, "jackpotLabel")
        ->setString(util_numberWithCommas(static_cast<uint64_t>(std::max<int64_t>(jackpot, 0))));
    labelIn(this, playersLabel, "playersLabel")->setString(std::to_string(players));
    // Room ids count from 0 while players see numbers from 1, so room 0 is shown as 1.
    labelIn(this, roomNoLabel, "roomNoLabel")->setString(std::to_string(roomId + 1));
}

// The three kinds of join share this one request and differ only in roomId: a real id,
// kRoomIdCreate or kRoomIdQuickJoin. The flag has_roomId must be set or the optional field would
// not be encoded; has_chair stays false, so no seat is asked for.
void RoomItem::sendJoin(int gameType, int roomId, int64_t bet) {
    CommandRequestJoinRoom request = CommandRequestJoinRoom_init_default;
    request.cmdId = kCmdRequestJoinRoom;
    request.roomLevel = gameType;
    request.has_roomId = true;
    request.roomId = roomId;
    request.has_chair = false;
    request.minBet = bet;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestJoinRoom_fields,
                                                     kJoinRoomMaxSize);
}

void RoomItem::sendJoinRoom() {
    util_showLoadingIcon(kJoinLoadingSeconds);
    sendJoin(gameType, roomId, bet);
}

void RoomItem::createRoom(int gameType, int64_t bet) {
    util_showLoadingIcon(kCreateLoadingSeconds);
    sendJoin(gameType, kRoomIdCreate, bet);
}

void RoomItem::sendQJoinRoom(int gameType, int64_t bet) {
    util_showLoadingIcon(kCreateLoadingSeconds);
    sendJoin(gameType, kRoomIdQuickJoin, bet);
}

PokerRoomItem* PokerRoomItem::create() {
    return eng::createWith(new (std::nothrow) PokerRoomItem(), [](PokerRoomItem* r) { return r->init(); });
}

// A missing layout does not fail the row. The named texts are then made by labelIn(), while the
// money label, enter picture and light stay null, which is why their users test for null.
bool PokerRoomItem::init() {
    if (!eng::Node::init()) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    // The fixed parts: the light, the money label, the enter picture with its play text and the
    // separator, placed by the layout file.
    eng::ui::Widget* layout = eng::ui::LayoutReader::getInstance()->widgetFromFile(kLayout);
    if (layout) {
        // The children are copied first because the loop takes them out of the layout, which would
        // change the list being walked.
        std::vector<eng::Node*> parts(layout->getChildren().begin(), layout->getChildren().end());
        for (eng::Node* part : parts) {
            // The extra reference keeps the part alive between leaving the layout and joining the
            // row. Its tag is passed on to addChild because the getters below look for direct
            // children by tag.
            part->retain();
            part->removeFromParentAndCleanup(false);
            addChild(part, part->getLocalZOrder(), part->getTag());
            part->release();
        }
    } else {
        eng::log("room row: %s is missing; the row shows its texts only", kLayout);
    }
    if (auto* play = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(this, "playLabel")))
        play->setString(util_getText("btPlay"));

    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);  // the list under the row still scrolls
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return _onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { _onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { _onTouchEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

eng::ui::Text* PokerRoomItem::getMoneyLabel() const {
    return dynamic_cast<eng::ui::Text*>(getChildByTag(kTagMoneyLabel));
}
eng::Node* PokerRoomItem::getEnterPicture() const {
    return getChildByTag(kTagEnterRoom);
}
eng::Node* PokerRoomItem::getLight() const {
    return getChildByTag(lightTag);
}

void PokerRoomItem::setRoomInfo(int gameType_, int64_t bet_, int players_, int roomState_, int64_t jackpot_,
                                int roomId_, int jackpotCountdown) {
    // Runs first because it fills the labels and may replace the bet; the lines below then
    // overwrite its plain texts.
    RoomItem::setRoomInfo(gameType_, bet_, players_, roomState_, jackpot_, roomId_, jackpotCountdown);
    // Negative ids belong to no existing room, and adding 1 would show -1 as room 0.
    if (roomId < 0) {
        place(roomNoLabel, 174, "NEW", kYellow);
    } else {
        place(roomNoLabel, 174, std::to_string(roomId + 1), kWhite);
    }
    // A bet of 500 gives the pair 500 and 1000. With ratios of 20 and 200, the money column below
    // shows 10000 and 100000.
    place(betLabel, 470, money(bet) + "/" + money(2 * bet), kWhite);
    if (eng::ui::Text* moneyLabel = getMoneyLabel())
        place(moneyLabel, 946, money(bet * minMoneyRatio()) + "/" + money(bet * maxMoneyRatio()), kWhite);
    typeLabel->setVisible(false);
    typeLabel2->setVisible(false);
    // The room's jackpot pays within two games.
    const bool nearJackpot = jackpotCountdown == 1 || jackpotCountdown == 2;
    place(jackpotLabel, 1400, money(jackpot), nearJackpot ? kBlack : kWhite);
    const int seats = seatCount();
    // The count is capped at the seats, so 7 players at 5 seats read 5/5. The dimming below uses
    // the uncapped count.
    place(playersLabel, 1824, std::to_string(std::min(players, seats)) + "/" + std::to_string(seats), kWhite);
    // The opacity is also the row's "full" flag: _onTouchEnded ignores taps unless it is 255.
    // Changing it for looks alone would stop the row from joining. Without a server config seats
    // is 0, so the row counts as full.
    if (eng::Node* enter = getEnterPicture()) enter->setOpacity(players >= seats ? kFullOpacity : 255);
    if (eng::Node* light = getLight()) light->setVisible(nearJackpot);
}

// A row without a parent list refuses each touch, so leaving the list unset makes the row inert.
// The list is also asked whether the row is visible, since a scrolled-out row still exists as a
// node.
bool PokerRoomItem::_onTouchBegan(eng::Touch* touch, eng::Event*) {
    return parentList && util_checkHit(touch, this) && parentList->checkItemVisible(this);
}

void PokerRoomItem::_onTouchEnded(eng::Touch* touch, eng::Event*) {
    BaseScene* scene = GlobalVar::curScene;
    // The height limit is meant in scene coordinates, so the point is converted from world space
    // when a scene exists.
    const eng::Vec2 point = scene ? scene->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    eng::Node* enter = getEnterPicture();
    // Touches are not swallowed, so the same finger may be scrolling the list; one that moved too
    // far does not count as a tap.
    if (point.y <= kLowestTapY || !util_checkTouchStill(touch, static_cast<int>(kTapDistance))) return;
    if (enter && enter->getOpacity() != 255) return;
    onTapped();
}

void PokerRoomItem::onTapped() {
    util_playSound(Constants::ASS_SND_CLICK, false);
    const SGameLogicParam level =
        CGameConfig::getInstance()->getJoinAbleGameType(GlobalVar::myInfo, GlobalVar::curGameSvrId);
    const int64_t need = bet * minMoneyRatio();
    // Both tests are needed: the player's level must reach the row's level, and the wallet must
    // cover this bet. At a bet of 1000 and a ratio of 20, the wallet needs 20000 even when the
    // level is high enough.
    if (level.id >= 0 && level.id >= gameType && walletMoney() >= need) {
        sendJoinRoom();
        util_playSound(Constants::ASS_SND_CLICK, false);
        return;
    }
    // The box names the obstacle that applies: the level's minimum when the player's level is too
    // low, otherwise the money for this bet.
    showNotEligibleBox(gameType, level.id < gameType ? levelMinMoney : need);
}

PokerHKRoomItem* PokerHKRoomItem::create() {
    return eng::createWith(new (std::nothrow) PokerHKRoomItem(),
                           [](PokerHKRoomItem* r) { return r->init(); });
}

void PokerHKRoomItem::setRoomInfo(int gameType_, int64_t bet_, int players_, int roomState_, int64_t jackpot_,
                                  int roomId_, int jackpotCountdown) {
    // The base row writes the paired texts first; this row then keeps only the first value of each
    // pair and shifts the bet to the right.
    PokerRoomItem::setRoomInfo(gameType_, bet_, players_, roomState_, jackpot_, roomId_, jackpotCountdown);
    betLabel->setPositionX(490);
    betLabel->setString(money(bet));
    if (eng::ui::Text* moneyLabel = getMoneyLabel()) moneyLabel->setString(money(bet * minMoneyRatio()));
}

SlotRoomItem* SlotRoomItem::create() {
    return eng::createWith(new (std::nothrow) SlotRoomItem(), [](SlotRoomItem* r) { return r->init(); });
}

void SlotRoomItem::setRoomInfo(int gameType_, int64_t bet_, int players_, int roomState_, int64_t jackpot_,
                               int roomId_, int jackpotCountdown) {
    PokerRoomItem::setRoomInfo(gameType_, bet_, players_, roomState_, jackpot_, roomId_, jackpotCountdown);
    // Only the text is hidden. The player count still decides in the base row whether the picture
    // is dimmed and taps are ignored.
    playersLabel->setVisible(false);
    betLabel->setString(money(bet));
    if (eng::ui::Text* moneyLabel = getMoneyLabel()) moneyLabel->setString(money(bet * minMoneyRatio()));
}
