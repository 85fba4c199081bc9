/*
 * Dresses the three layout buttons, turns a finished press into a message to the server plus a
 * call to the table through onOrderCard, and shows the buttons that suit the current state. The
 * arrangement is only read here, so the bar's owner must keep it current before a press. A press
 * settles the new state first and locks the buttons afterwards, because the lock remembers which
 * were visible and brings those back.
 */
#include "BinhBar.h"

#include <new>

#include "Binh.pb.h"
#include "BinhChair.h"
#include "CardUtils.h"
#include "ClientBinh.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "ui/Button.h"

namespace {

struct ButtonLook {
    const char* key;
    const eng::Color3B* colour;
};

// Matched by position with buttonNames as the constructor fills it: resort, ready, bao. Reordering
// one list without the other would swap captions and colours. The colours are held by address, so
// they are read only when a button is dressed.
const ButtonLook kLooks[] = {
    {"resortStr", &Constants::CONST_COLOR_BT_RED},
    {"binhStr", &Constants::CONST_COLOR_BT_GREEN},
    {"baoStr", &Constants::CONST_COLOR_BT_YELLOW},
};

}  // namespace

BinhBar* BinhBar::create() {
    return eng::createWith(new (std::nothrow) BinhBar(), [](BinhBar* bar) { return bar->init(); });
}

BinhBar::BinhBar() {
    buttonNames = {resortButtonName, readyButtonName, baoButtonName};
}

BinhBar::~BinhBar() {
    onOrderCard = nullptr;
    buttonNames.clear();
}

// Searched by name on each call rather than cached. The result is null before the layout is
// loaded, or when the name is missing or belongs to another kind of widget, so callers test it.
eng::ui::Button* BinhBar::button(const char* name) const {
    return _rootWidget ? dynamic_cast<eng::ui::Button*>(BinhChair::findIn(_rootWidget, name)) : nullptr;
}

void BinhBar::initEventHandle() {
    for (size_t i = 0; i < buttonNames.size(); ++i) {
        eng::ui::Button* bt = button(buttonNames[i]);
        if (!bt) {
            eng::log("BinhBar: the layout has no %s", buttonNames[i]);
            continue;
        }
        bt->setZoomScale(0.1f);
        bt->setColor(*kLooks[i].colour);
        bt->loadTextureNormal(util_getAssetName(Constants::ASS_BT_BLANK_BOTTOM_BAR_ACTIVE),
                              eng::ui::TextureResType::PLIST);
        const eng::Value text = util_getConfig(kLooks[i].key, eng::Value());
        eng::Label* caption =
            eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text.isNull() ? "" : text.asString());
        caption->setPosition(bt->getContentSize().width / 2, bt->getContentSize().height / 2);
        // The tag is how clickHandler finds the caption again to enlarge it under the finger.
        bt->addChild(caption, 0, kTagCaption);
        bt->addTouchEventListener(
            [this](eng::Ref* w, eng::ui::Widget::TouchEventType t) { clickHandler(w, t); });
    }
}

void BinhBar::send(const _CardGroup& cards, int claim) {
    CommandNotifyShowCardsBinh msg = CommandNotifyShowCardsBinh_init_zero;
    msg.cmdId = kCmdNotifyShowCards;
    msg.cards = cards;
    msg.binhType = claim;
    // Without a room the chair goes out as -1.
    msg.chair = GlobalVar::room ? GlobalVar::room->myChair : -1;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&msg, CommandNotifyShowCardsBinh_fields,
                                                     kMaxEncodedSize);
}

void BinhBar::clickHandler(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    auto* bt = dynamic_cast<eng::ui::Button*>(sender);
    if (!bt) return;
    eng::Node* caption = bt->getChildByTag(kTagCaption);
    if (type == eng::ui::Widget::TouchEventType::BEGAN) {
        if (caption) caption->runAction(eng::ScaleTo::create(0.05f, 1.1f));
        return;
    }
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    if (caption) caption->runAction(eng::ScaleTo::create(0.05f, 1.0f));
    util_playSoundNoResponse(Constants::ASS_SND_CLICK, false);
    const std::string name = bt->getName();
    if (name == resortButtonName) {
        // The table is called before the lock, so a setState it makes in this call is what the
        // lock remembers. The arguments are (true, -1) to arrange again, (false, 0) for an
        // ordinary hand and (false, 1) for a special one.
        if (onOrderCard) onOrderCard(true, -1);
        send(CardUtils::emptyGroup(), kClaimWithdraw);
        disableBtsFor1Sec();
    } else if (name == readyButtonName) {
        send(arrangement, kClaimOrdinary);
        if (onOrderCard) onOrderCard(false, 0);
        // Has to come before the lock: the take-back button is then the visible one, and it is
        // what returns after the second.
        setState(kStateShown);
        disableBtsFor1Sec();
    } else if (name == baoButtonName) {
        // The claim is worked out from the arrangement at the moment of the press, not when the
        // button was offered.
        const int t = BinhChair::rules().getBinhType(arrangement);
        send(arrangement, t);
        if (onOrderCard) onOrderCard(false, 1);
        setState(kStateShown);
        disableBtsFor1Sec();
    }
}

void BinhBar::setState(int state) {
    barState = state;
    eng::ui::Button* resort = button(resortButtonName);
    eng::ui::Button* ready = button(readyButtonName);
    eng::ui::Button* bao = button(baoButtonName);
    const bool known = state == kStateShown || state == kStateArranging || state == kStateSpecial;
    // A state outside the three hides everything. The pending lock must go too, or its callback
    // would bring buttons back up to a second later.
    if (!known) stopAllActionsByTag(kActionLock);
    if (resort) resort->setVisible(state == kStateShown);
    // A special hand may also be shown as an ordinary one, so this button is offered in both
    // states.
    if (ready) ready->setVisible(state == kStateArranging || state == kStateSpecial);
    if (bao) bao->setVisible(state == kStateSpecial);
    if (state == kStateSpecial && bao) util_showArrowAutoHide(bao, kArrowSeconds);
}

void BinhBar::remindBinh() {
    eng::ui::Button* ready = button(readyButtonName);
    if (ready && ready->isVisible()) util_showArrowAutoHide(ready, kArrowSeconds);
}

// Notes which buttons are visible, hides all three, and puts the noted ones back after
// kLockSeconds. The note has to be taken before the hiding loop at the end.
void BinhBar::disableBtsFor1Sec() {
    eng::ui::Button* buttons[3] = {button(resortButtonName), button(readyButtonName), button(baoButtonName)};
    bool shown[3];
    for (int i = 0; i < 3; ++i) shown[i] = buttons[i] && buttons[i]->isVisible();
    stopAllActionsByTag(kActionLock);
    // The callback looks the buttons up again by name, so it holds no widget pointers across the
    // delay.
    eng::Action* lock =
        eng::Sequence::create(eng::DelayTime::create(kLockSeconds), eng::CallFunc::create([this, shown] {
                                  const char* names[3] = {resortButtonName, readyButtonName, baoButtonName};
                                  for (int i = 0; i < 3; ++i)
                                      if (eng::ui::Button* bt = button(names[i])) bt->setVisible(shown[i]);
                              }));
    lock->setTag(kActionLock);
    runAction(lock);
    for (eng::ui::Button* bt : buttons)
        if (bt) bt->setVisible(false);
}
