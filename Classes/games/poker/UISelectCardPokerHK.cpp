/*
 * Shows two cards as buttons and reports which one the player picked. show builds the background,
 * title and buttons the first time and finds them again by tag afterwards, so later calls only
 * change the pictures and reset the pick. All three buttons lead to onBtTouch: a card sets
 * selection, and accept hands it to the callback and closes the dialog. The owner has to set
 * callback to learn the answer.
 */
#include "UISelectCardPokerHK.h"

#include <new>
#include <string>

#include "Constants.h"
#include "DlgMgr.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

using eng::ui::Button;
using eng::ui::Widget;

namespace {

const eng::Color3B kGrey(166, 166, 166);

// The card's button, given the picture of this show.
Button* cardButton(UISelectCardPokerHK* dlg, int tag, int card, const eng::Vec2& anchor,
                   const eng::Vec2& at) {
    const std::string frame = util_getAssetName(std::string(Constants::ASS_ICO_CARD) + std::to_string(card));
    // A button from an earlier show only gets a new picture. Its listener stays, so adding another
    // would handle each tap twice.
    auto* bt = dynamic_cast<Button*>(dlg->getChildByTag(tag));
    if (bt) {
        bt->loadTextureNormal(frame, eng::ui::TextureResType::PLIST);
    } else {
        bt = Button::create(frame, "", "", eng::ui::TextureResType::PLIST);
        bt->setTag(tag);
        bt->setName(tag == UISelectCardPokerHK::kTagFirstCard ? UISelectCardPokerHK::kNameFirstCard
                                                              : UISelectCardPokerHK::kNameSecondCard);
        bt->addTouchEventListener([dlg](eng::Ref* w, Widget::TouchEventType t) { dlg->onBtTouch(w, t); });
    }
    // Both cards start grey at every show, in step with the selection of -1, even if one was left
    // white last time.
    bt->setColor(kGrey);
    bt->setAnchorPoint(anchor);
    bt->setPosition(at);
    // A reused button is already a child of the dialog and must not be added a second time.
    if (!bt->getParent()) dlg->addChild(bt, 1);
    return bt;
}

}  // namespace

UISelectCardPokerHK* UISelectCardPokerHK::create() {
    return eng::createWith(new (std::nothrow) UISelectCardPokerHK(),
                           [](UISelectCardPokerHK* d) { return d->init(); });
}

UISelectCardPokerHK::~UISelectCardPokerHK() {
    callback = nullptr;
}

// Both cards must be in 0 to 51. Otherwise the call returns before touching anything, and the
// dialog keeps its old cards and pick.
void UISelectCardPokerHK::show(int card0, int card1) {
    if (card0 < 0 || card0 > 51 || card1 < 0 || card1 > 51) {
        eng::log("choose-card dialog: cards %d and %d are no cards; not shown", card0, card1);
        return;
    }
    auto* background = getChildByTag(kTagBackground);
    if (!background) {
        background = util_getSprite(Constants::ASS_BG_MSGBOX);
        background->setScale(kBackgroundScale);
        background->setAnchorPoint(eng::Vec2(0, 0));
        addChild(background, 1, kTagBackground);
    }
    const eng::Size full = background->getContentSize();
    // The dialog's size is that of the scaled picture: a background 1000 wide gives 800. The title
    // and buttons are placed within this size.
    setContentSize(eng::Size(full.width * kBackgroundScale, full.height * kBackgroundScale));
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    if (!getChildByTag(kTagTitle)) {
        eng::Label* title =
            eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, util_getText("lblChooseCard"));
        title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        title->setPosition(w * 0.5f, h - 130);
        addChild(title, 2, kTagTitle);
    }
    if (!getChildByTag(kTagAccept)) {
        Button* accept = util_getButtonNormal(
            "accept", [this](eng::Ref* w, Widget::TouchEventType t) { onBtTouch(w, t); },
            eng::Color3B::WHITE);
        accept->setName(kNameAccept);
        accept->setPosition(eng::Vec2(w * 0.5f, 190));
        addChild(accept, 1, kTagAccept);
    }
    // The first card is anchored at its right edge and the second at its left, so their inner
    // edges lie 50 to each side of the middle, 100 apart whatever the card width.
    cardButton(this, kTagFirstCard, card0, eng::Vec2(1.0f, 0.5f), eng::Vec2(w * 0.5f - kCardGap, h * 0.5f));
    cardButton(this, kTagSecondCard, card1, eng::Vec2(0.0f, 0.5f), eng::Vec2(w * 0.5f + kCardGap, h * 0.5f));
    // Forgets the pick of the previous hand, so that accept does nothing until a card is tapped.
    selection = -1;
    setScale(Constants::CONST_SCALE_DLG);
    DlgMgr::getInstance()->showDlg(this, kZOrderDialog, false, true);
}

// Acts only when the touch ends on a button. selection follows the order of show's arguments: 0
// for card0, 1 for card1.
void UISelectCardPokerHK::onBtTouch(eng::Ref* sender, Widget::TouchEventType event) {
    if (event != Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node) return;
    eng::Node* first = getChildByTag(kTagFirstCard);
    eng::Node* second = getChildByTag(kTagSecondCard);
    switch (node->getTag()) {
        case kTagSecondCard:
            if (first) first->setColor(kGrey);
            if (second) second->setColor(eng::Color3B::WHITE);
            selection = 1;
            break;
        case kTagFirstCard:
            if (second) second->setColor(kGrey);
            if (first) first->setColor(eng::Color3B::WHITE);
            selection = 0;
            break;
        case kTagAccept: {
            // Accept without a pick is ignored and the dialog stays open.
            if (selection == -1) return;
            const int chosen = selection;
            retain();  // the callback may close the dialog; it must outlive this call
            // Calling an empty std::function would throw, hence the test. The pick is reported
            // before the dialog closes.
            if (callback) callback(chosen);
            DlgMgr::getInstance()->closeDlg(this, false);
            release();
            break;
        }
        default:
            break;
    }
}

// Closes without reporting a pick; the callback is not called.
void UISelectCardPokerHK::close() {
    DlgMgr::getInstance()->closeDlg(this, false);
}
