// The slot table's screen, its controls and the spin request; the reels are in SlotReels.cpp,
// the result in SlotResult.cpp, the pay table in SlotHelp.cpp.
#include "SlotScene.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MenuQuitRoom.h"
#include "NetworkManager.h"
#include "ShopHooks.h"
#include "Slot.pb.h"
#include "TopStrip.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/AudioEngine.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutReader.h"

// Builds the slot table's screen and turns touches into spins. A pull of the handle, a pick from
// the automatic-run popup and a follow-up spin scheduled after a result all go through
// animateSwitchBack, which starts the reels, sends the request and takes off the bet. The flags
// readyToSpin, controlsLocked, spinning and presenting keep a second spin from starting too early.
// Money and bet exist twice, as a target that the game logic sets and a shown value that onUpdate
// moves towards it each frame.
const int SlotScene::lineRowTable[kLines][kReels] = {{2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {3, 2, 1}, {1, 2, 3}};
// Total spins of a run, the first one included. Each number is both the caption and the tag of its
// popup button.
const int SlotScene::autoRunCounts[kAutoChoices] = {10, 50, 100};

namespace {

constexpr unsigned kSpinRequestMaxSize = 17;
constexpr float kDesignWidth = 2560.0f;
constexpr int64_t kShortFrom = 1000000;
constexpr float kHandleBackSeconds = 0.5f;
constexpr float kTopUpDelay = 0.7f;
constexpr float kTintSeconds = 0.7f;
// Share of the handle's travel beyond which the pull fires without waiting for the release.
constexpr double kFireFraction = 2.0 / 3.0;
const eng::Color3B kBetColour(255, 0, 0);
const eng::Color3B kMoneyColour(0, 0, 255);
const eng::Color3B kLinesColour(255, 255, 128);
const eng::Color3B kClickTint(205, 205, 255);
const eng::Vec2 kBetLabelPos(1050, 1300);
const eng::Vec2 kMoneyLabelPos(2060, 1300);
const eng::Vec2 kReelWindowPos(677, 483);
constexpr float kPopupRise = 200.0f;
constexpr float kPopupLabelScale = 0.6f;

// 999999 is still written out with commas; 1000000 is the first amount to be shortened.
std::string betText(int64_t amount) {
    return amount >= kShortFrom ? util_moneyShorten(amount)
                                : util_numberWithCommas(static_cast<uint64_t>(amount));
}

// Without the clamp the cast to unsigned would turn -1 into a number of twenty digits.
std::string moneyText(int64_t amount) {
    // The money label never shortens; a negative amount (never sent by the server) shows as 0.
    return util_numberWithCommas(static_cast<uint64_t>(amount > 0 ? amount : 0));
}

}  // namespace

SlotScene* SlotScene::create() {
    return eng::createWith(new (std::nothrow) SlotScene(), [](SlotScene* s) { return s->init(); });
}

// Has to run before a slot table is asked for, since the factory set here is what creates the
// scene for kGameSlotMachine.
void SlotScene::registerTable() {
    VantoScene::setTableFactory(kGameSlotMachine,
                                [] { return static_cast<VantoScene*>(SlotScene::create()); });
}

// Stopping the effects also ends a spinning sound that is still playing. The reel vectors hold
// plain pointers, so clearing them deletes no sprite.
SlotScene::~SlotScene() {
    eng::AudioEngine::getInstance()->stopAllEffects();
    for (auto& reel : reelSprites) reel.clear();
    lineMoney.clear();
}

// The bet for one line; totalBet is this times lineCount, so 3 lines at 100 cost 300. Without a
// room it is 0.
int64_t SlotScene::roomBet() {
    return GlobalVar::room ? GlobalVar::room->minBet : 0;
}

int64_t SlotScene::myTableMoney() {
    return GlobalVar::myInfo ? GlobalVar::myInfo->tableMoney : 0;
}

// Looks only among the direct children of the layout's root and gives null if the name or the root
// itself is absent, so callers have to test the result.
eng::Node* SlotScene::child(const char* name) const {
    return rootWidget ? rootWidget->getChildByName(name) : nullptr;
}

bool SlotScene::onInit() {
    handleHeld = false;
    handlePullFraction = 0;
    noFreeSpinPending = true;
    shownMoney = shownTotalBet = targetMoney = totalBet = 0;
    lineCount = 1;
    spinning = false;
    autoSpinsLeft = 0;
    freeSpinsLeft = 0;
    presenting = controlsLocked = false;
    reelToBrake = -1;
    spinningSoundId = 0;
    // One entry per line from the start, so showLine can index lineMoney by any line number.
    lineMoney.assign(kLines, 0);
    for (int r = 0; r < kReels; ++r) {
        reelSpeed[r] = reelAcceleration[r] = reelCorrection[r] = 0;
        reelSprites[r].clear();
    }
    return true;
}

// The order matters: the layout comes first, since the handle, the buttons and the labels hang on
// it, and onChangeLineOptions comes last, since it updates nodes made before it.
void SlotScene::onLoadScene() {
    const eng::Size screen = util_getScreenSize();
    const float W = screen.width;
    const float H = screen.height;

    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromFile(Constants::UI_G_SLOT);
    if (!rootWidget) {
        // Without its layout the table cannot be played; the quit menu below still leads out.
        eng::log("slot table: layout %s could not be loaded", Constants::UI_G_SLOT);
        rootWidget = eng::ui::Widget::create();
        rootWidget->setContentSize(eng::Size(kDesignWidth, H));
    }
    rootWidget->setName(kNameRoot);
    addChild(rootWidget, 1);
    setContentSize(rootWidget->getContentSize());
    util_resize4scr(rootWidget, true);
    rootWidget->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    rootWidget->setPosition(W / 2, H / 2);

    // The top strip: the quit menu at the left, the top-up button at the right.
    quitMenu = addTopStrip(this, W, H, {3, 0, 0}, "slot").quitMenu;
    if (quitMenu) quitMenu->changeToTwoButtons();

    eng::Sprite* background = util_getSprite(Constants::ASS_BG_SLOT);
    // Takes the scale that util_resize4scr has just given the root, so it must follow that call.
    background->setScale(rootWidget->getScaleX(), rootWidget->getScaleY());
    background->setPosition(W / 2, H / 2);
    addChild(background, 0, kTagBackground);

    // The handle: one listener on the knob and a copy on the arm.
    eng::Node* tip = child(handleTipName);
    eng::Node* arm = child(handleName);
    if (tip) {
        // The rest position is read before the knob first moves; drawHandle works out each later
        // position from it.
        handleTipRestX = tip->getPositionX();
        handleTipRestY = tip->getPositionY();
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
        eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(listener, tip);
        // A listener can be registered only once, so the arm gets a clone. It is cloned after the
        // callbacks are set and therefore carries them too.
        if (arm) dispatcher->addEventListenerWithSceneGraphPriority(listener->clone(), arm);
    } else {
        eng::log("slot table: the layout has no %s; the handle cannot be pulled", handleTipName);
    }

    // The buttons share one click handler, which tells them apart by these names. One that the
    // layout lacks is logged and skipped, and the rest still work.
    for (const char* name : {decButtonName, incButtonName, maxButtonName, payButtonName, stopButtonName}) {
        auto* widget = dynamic_cast<eng::ui::Widget*>(child(name));
        if (!widget) {
            eng::log("slot table: the layout has no %s", name);
            continue;
        }
        widget->setTouchEnabled(true);
        widget->addClickEventListener([this](eng::Ref* sender) { onImageClick(sender); });
    }
    setStopPicture(Constants::ASS_BT_SLOT_AUTO);
    // autoIdle and the picture change together: true goes with the AUTO picture, false with the
    // STOP picture. onImageClick relies on the flag to know what a press means.
    autoIdle = true;

    reelWindow = eng::ClippingRectangleNode::create(eng::Rect(0, 0, windowWidth, windowHeight));
    reelWindow->setName(kNameReelWindow);
    reelWindow->setAnchorPoint(eng::Vec2(0, 0));
    reelWindow->setPosition(kReelWindowPos);
    rootWidget->addChild(reelWindow, 4);

    int first[kWindowCells];
    // There is no result to show yet, so the first picture is random, with each symbol from 0 to
    // kSymbols - 1.
    for (int& s : first) s = static_cast<int>(lrand48() % kSymbols);
    setGoal(first, 0);

    eng::Label* bet = eng::Label::createWithBMFont(Constants::ASS_FONT_SLOT, betText(shownTotalBet));
    // Anchored at the right edge, so a longer amount grows to the left and its last digit stays in
    // place. The money label does the same.
    bet->setAnchorPoint(eng::Vec2(1, 0.5f));
    bet->setPosition(kBetLabelPos);
    bet->setColor(kBetColour);
    rootWidget->addChild(bet, 1, kTagBetLabel);

    eng::Label* money = eng::Label::createWithBMFont(Constants::ASS_FONT_SLOT, moneyText(shownMoney));
    money->setAnchorPoint(eng::Vec2(1, 0.5f));
    money->setPosition(kMoneyLabelPos);
    money->setColor(kMoneyColour);
    rootWidget->addChild(money, 1, kTagMoneyLabel);

    eng::Label* lines = eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE, std::to_string(lineCount));
    lines->setAnchorPoint(eng::Vec2(0, 0));
    if (eng::Node* inc = child(incButtonName))
        lines->setPosition(inc->getPositionX() - 280, inc->getPositionY() + 20);
    lines->setColor(kLinesColour);
    rootWidget->addChild(lines, 1, kTagLinesLabel);

    buildAutoPopup();
    // Changes nothing in the count, as 1 - 1 is raised back to 1, but brings the signs, line
    // drawings, total bet and readyToSpin in step with it.
    onChangeLineOptions(-1);
}

void SlotScene::buildAutoPopup() {
    eng::Sprite* popup = eng::Sprite::create();
    popup->setVisible(false);
    if (eng::Node* stop = child(stopButtonName))
        popup->setPosition(stop->getPositionX() + stop->getContentSize().width / 2,
                           stop->getPositionY() + kPopupRise);
    // The same z as the reel window, but added after it, so the popup is drawn on top.
    rootWidget->addChild(popup, 4, kTagAutoPopup);
    const std::string caption = util_getConfig("time", eng::Value::Null).asString();
    for (int i = 0; i < kAutoChoices; ++i) {
        auto* button = eng::ui::Button::create(util_getAssetName(Constants::ASS_ICO_SLOT_AUTO), "", "",
                                               eng::ui::TextureResType::PLIST);
        if (!button) continue;
        const eng::Size size = button->getContentSize();
        button->setAnchorPoint(eng::Vec2(0.5f, 0));
        // Stacked upwards: with buttons 100 high they sit at 0, 100 and 200.
        button->setPosition(0, i * size.height);
        // The tag carries the number of spins to onAutoTimesTouch.
        popup->addChild(button, 0, autoRunCounts[i]);
        char text[64];
        std::snprintf(text, sizeof text, "%i%s", autoRunCounts[i], caption.c_str());
        eng::Label* label =
            eng::Label::createWithBMFont(Constants::ASS_FONT_SLOT, text, eng::TextHAlignment::CENTER);
        label->setAnchorPoint(eng::Vec2(0.5f, 0));
        label->setColor(kMoneyColour);
        label->setScale(kPopupLabelScale);
        label->setPosition(size.width / 2, 5);
        button->addChild(label);
        button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onAutoTimesTouch(sender, type);
        });
        button->setEnabled(true);
    }
}

void SlotScene::handleUserJoinRoom(CUserInfo* info, int chair) {
    VantoScene::handleUserJoinRoom(info, chair);
    // Shown and target values are set together, so the labels jump to the new seat's amounts and
    // do not count up to them.
    shownMoney = targetMoney = myTableMoney();
    shownTotalBet = totalBet = lineCount * roomBet();
}

void SlotScene::onGameStart() {
    readyToSpin = true;
}

// ---- The handle ---------------------------------------------------------------------------

bool SlotScene::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // The knob and the arm share these callbacks; the current target tells which of them was
    // touched.
    eng::Node* target = event ? event->getCurrentTarget() : nullptr;
    if (!target || !util_checkHit(touch, target)) return false;
    // Too little money for the bet schedules the top-up offer. The tag keeps further touches
    // within the delay from scheduling it again.
    if (targetMoney < totalBet && util_checkShowTopUP() && !getActionByTag(kActionTopUp)) {
        eng::Action* later = eng::Sequence::create(eng::DelayTime::create(kTopUpDelay),
                                                   eng::CallFunc::create([] { util_showTopup(); }));
        later->setTag(kActionTopUp);
        runAction(later);
    }
    // Measured in the parent's coordinates, the ones the knob's position uses, so that screen
    // scaling does not distort the length of the pull.
    if (target->getParent()) touchStartY = target->getParent()->convertToNodeSpace(touch->getLocation()).y;
    // A false result gives up the touch, so neither moves nor the release reach the handle while a
    // spin is not allowed.
    return readyToSpin && !controlsLocked;
}

// Turns the way pulled down into a fraction of handleTravel. With a travel of 300, 150 down gives
// 0.5, while 210 gives 0.7, which is over two thirds and fires. Firing clears readyToSpin, so
// further moves of the same touch return early. Only the knob follows the finger, not the arm.
void SlotScene::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    eng::Node* target = event ? event->getCurrentTarget() : nullptr;
    if (!target || target != child(handleTipName) || !readyToSpin || !target->getParent()) return;
    const float y = target->getParent()->convertToNodeSpace(touch->getLocation()).y;
    const double f = (touchStartY - y) / static_cast<double>(handleTravel);
    handleHeld = true;
    if (f < 0) {
        handlePullFraction = 0;
    } else if (f > kFireFraction) {
        handlePullFraction = 1.0f;
        animateSwitchBack();
    } else {
        handlePullFraction = static_cast<float>(f);
    }
}

// A release spins even after a short pull or a mere tap, on the arm as well. If the pull has
// already fired, readyToSpin is false and no second spin is sent.
void SlotScene::onTouchEnded(eng::Touch*, eng::Event*) {
    if (readyToSpin) animateSwitchBack();
    handleHeld = false;
}

// A held knob sits exactly where the pull puts it; a free one covers a third of the remaining way
// per frame, for instance from 600 towards 900 by 700 and then about 767.
void SlotScene::drawHandle() {
    eng::Node* tip = child(handleTipName);
    if (!tip) return;
    const float target = handleTipRestY - handlePullFraction * handleTravel;
    float y = tip->getPositionY();
    if (handleHeld)
        y = target;
    else
        y += (target - y) / 3;
    tip->setPosition(handleTipRestX, y);
    if (eng::Node* arm = child(handleName)) {
        const float h = arm->getContentSize().height;
        // Stretches the arm to reach the knob: from 400 to 700 with a height of 200 gives a scale
        // of 1.5. An arm of height 0 is left alone, as it would divide by zero.
        if (h > 0) arm->setScaleY((y - arm->getPositionY()) / h);
    }
}

// ---- The pull -----------------------------------------------------------------------------

void SlotScene::animateSwitchBack() {
    util_playSound(Constants::ASS_SND_SLOT_SPIN, false);
    handlePullFraction = 1.0f;
    spin();
    sendRequestSpin();
    // A free spin costs nothing. Otherwise the bet is taken off here at once, both from the
    // label's target and from the stored table money, without waiting for the server's answer.
    if (freeSpinsLeft <= 0) {
        CLIENT::CRoom* room = GlobalVar::room;
        CRoomUser* seat = room ? room->getUserByChair(0) : nullptr;
        CUserInfo* me = seat ? seat->getUserInfo() : GlobalVar::myInfo;
        const int64_t after = myTableMoney() - totalBet;
        targetMoney = after;
        if (me) me->tableMoney = after;
    }
    // Only the fraction is reset after the delay; drawHandle then lets the knob glide back over
    // the next frames.
    rootWidget->runAction(eng::Sequence::create(eng::DelayTime::create(kHandleBackSeconds),
                                                eng::CallFunc::create([this] { handlePullFraction = 0; })));
    // This is what stops onTouchMoved and onTouchEnded from firing again with the same touch.
    readyToSpin = false;
    // The automatic-run choices are not offered while a spin is under way.
    if (eng::Node* popup = rootWidget->getChildByTag(kTagAutoPopup)) popup->setVisible(false);
}

void SlotScene::spin() {
    spinning = true;
    for (float& a : reelAcceleration) a = startAcceleration;
    // An id of 0 means no sound is held. An older one is stopped first, because its id is about to
    // be overwritten and it could not be stopped by it later.
    if (spinningSoundId != 0) {
        util_stopMusic(spinningSoundId);
        spinningSoundId = 0;
    }
    spinningSoundId = util_playSound(Constants::ASS_SND_SLOT_SPINNING, true);
}

// Only the number of lines is sent, not the amount of the bet.
void SlotScene::sendRequestSpin() {
    CommandRequestSpinSlotMachine request = CommandRequestSpinSlotMachine_init_zero;
    request.cmdId = kCmdRequestSpinSlotMachine;
    request.lines = lineCount;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestSpinSlotMachine_fields,
                                                     kSpinRequestMaxSize);
    ++spinsSent;
}

// ---- Lines, buttons and automatic runs ----------------------------------------------------

void SlotScene::onChangeLineOptions(int change) {
    // Any step is allowed, as the result is clamped to 1 to kLines: the max button passes kLines,
    // so 2 + 5 ends at 5.
    lineCount += change;
    if (lineCount < 1) lineCount = 1;
    if (lineCount > kLines) lineCount = kLines;
    char name[32];
    for (int i = 0; i < kLines; ++i) {
        const bool played = i < lineCount;
        std::snprintf(name, sizeof name, "%s%d", lineSignPrefix, i);
        if (eng::Node* sign = child(name)) {
            sign->setOpacity(played ? 255 : 0);
            // Ends the fade of an earlier click, or quick clicks would leave several fades working
            // on one sign.
            sign->stopAllActions();
            if (played)
                sign->runAction(eng::Sequence::create(eng::Show::create(), eng::FadeOut::create(1),
                                                      eng::FadeIn::create(1), eng::FadeOut::create(1)));
        }
        std::snprintf(name, sizeof name, "%s%d", lineImagePrefix, i);
        if (eng::Node* drawing = child(name)) drawing->setVisible(played);
    }
    if (GlobalVar::room) totalBet = lineCount * roomBet();
    if (auto* label = dynamic_cast<eng::Label*>(rootWidget->getChildByTag(kTagLinesLabel)))
        label->setString(std::to_string(lineCount));
    util_playSound(Constants::ASS_SND_SLOT_CHANGE_LINES, false);
    targetMoney = myTableMoney();
    // Left alone while the reels turn or a run is on; setting it then would let the handle start a
    // second spin.
    if (autoSpinsLeft <= 0 && !spinning && !controlsLocked) readyToSpin = totalBet <= targetMoney;
}

void SlotScene::setStopPicture(const char* frame) {
    if (auto* stop = dynamic_cast<eng::ui::ImageView*>(child(stopButtonName)))
        stop->loadTexture(util_getAssetName(frame), eng::ui::TextureResType::PLIST);
}

void SlotScene::onImageClick(eng::Ref* sender) {
    util_playSound(Constants::ASS_SND_CLICK, false);
    auto* widget = dynamic_cast<eng::Node*>(sender);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == decButtonName || name == incButtonName || name == maxButtonName) {
        // Returns before the tint below, so a refused press shows no colour change.
        if (controlsLocked) return;
        onChangeLineOptions(name == decButtonName ? -1 : name == incButtonName ? 1 : kLines);
    } else if (name == stopButtonName) {
        if (autoIdle) {
            if (controlsLocked) return;
            if (eng::Node* popup = rootWidget->getChildByTag(kTagAutoPopup))
                popup->setVisible(!popup->isVisible());
        } else if (noFreeSpinPending) {
            setStopPicture(Constants::ASS_BT_SLOT_AUTO);
            autoIdle = true;
            autoSpinsLeft = 0;
        }
    } else if (name == payButtonName) {
        onHelpButton();
    }
    widget->setColor(kClickTint);
    widget->runAction(
        eng::Sequence::create(eng::DelayTime::create(kTintSeconds),
                              eng::CallFunc::create([widget] { widget->setColor(eng::Color3B::WHITE); })));
}

void SlotScene::onAutoTimesTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    // Touch handlers also get the start, the moves and a cancel; acting on the release alone
    // starts one run per press.
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    // A pick while a spin is in flight or its result is shown would send a second spin and
    // charge its bet while the first reels still run: it is not taken.
    if (spinning || presenting || controlsLocked) {
        eng::log("slot table: an automatic run cannot start while a spin is under way");
        return;
    }
    // Too little money for even the first spin: everything goes back to the idle state and no
    // request is sent.
    if (myTableMoney() < totalBet) {
        autoSpinsLeft = 0;
        setStopPicture(Constants::ASS_BT_SLOT_AUTO);
        controlsLocked = false;
        autoIdle = true;
        return;
    }
    handlePullFraction = 1.0f;
    animateSwitchBack();
    setStopPicture(Constants::ASS_BT_SLOT_STOP);
    autoIdle = false;
    // The spin just started counts as the first, so a pick of 10 leaves 9 for continueAfterResult
    // to start.
    autoSpinsLeft = button->getTag() - 1;
    controlsLocked = true;
}

// ---- Every frame --------------------------------------------------------------------------

void SlotScene::showBetLabel(int64_t amount) {
    if (auto* label = dynamic_cast<eng::Label*>(rootWidget->getChildByTag(kTagBetLabel)))
        label->setString(betText(amount));
}

// Moves each shown amount a third of the way per frame: from 1000 to 1300 it passes 1100, then
// 1166. Below a gap of 3 it jumps to the target, because the cast would cut the step to 0 and the
// label would never arrive.
void SlotScene::easeLabels() {
    auto ease = [](int64_t& shown, int64_t target) {
        const double diff = static_cast<double>(target - shown) / 3.0;
        if (std::fabs(diff) < 1.0)
            shown = target;
        else
            shown += static_cast<int64_t>(diff);
    };
    ease(shownTotalBet, totalBet);
    ease(shownMoney, targetMoney);
    // This label also carries the winning and free-spin texts, so the bet is written only when
    // neither is due.
    if (noFreeSpinPending && !presenting) showBetLabel(shownTotalBet);
    if (auto* label = dynamic_cast<eng::Label*>(rootWidget->getChildByTag(kTagMoneyLabel)))
        label->setString(moneyText(shownMoney));
}

void SlotScene::onUpdate(float) {
    // Nothing can be drawn before onLoadScene has set the root; the functions called below use it
    // without a test of their own.
    if (!rootWidget) return;
    drawHandle();
    easeLabels();
    if (!spinning) return;
    for (int reel = 0; reel < kReels; ++reel) {
        updatePos(reel);
        std::vector<eng::Sprite*>& sprites = reelSprites[reel];
        // The last sprite in the vector is the lowest. Once its position is more than half a cell
        // below the window's bottom edge it has left the view and addAndRemove is called, at most
        // once per reel and frame.
        if (!sprites.empty() && sprites.back()->getPositionY() < -(cellHeight / 2)) addAndRemove(reel);
    }
}
