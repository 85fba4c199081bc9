/*
 * Offers the shop's own pieces first and builds plain ones from the game's assets otherwise.
 * Whatever is built here is returned without a parent, so the caller has to add the button to its
 * tree or show the dialog. Taps are handled by the listeners set up here, which need nothing
 * further from the caller.
 */
#include "LobbyStandIns.h"

#include "Constants.h"
#include "Dlg.h"
#include "ShopHooks.h"
#include "Util.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

namespace {

constexpr float kTitleFromTop = 90.0f;
constexpr float kCloseY = 60.0f;
const eng::Color3B kCloseTitle(255, 255, 255);

}  // namespace

namespace LobbyStandIns {

eng::Node* createChargeBt() {
    // A registered builder can still return null. That case is logged and falls through to the
    // plain button, so this function does not pass the shop's null on.
    if (ShopHooks::get().createChargeBt) {
        if (eng::Node* button = ShopHooks::get().createChargeBt()) return button;
        eng::log("lobby: the shop's top-up button could not be built; a plain one stands in");
    }
    eng::ui::Button* button = eng::ui::Button::create(util_getAssetName(Constants::ASS_BT_CHARGE), "", "",
                                                      eng::ui::TextureResType::PLIST);
    button->setName(kNameCharge);
    button->addTouchEventListener([](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        // The listener hears each phase of a touch; acting on ENDED alone makes one tap open the
        // top-up once.
        if (type != eng::ui::Widget::TouchEventType::ENDED) return;
        util_playSound(Constants::ASS_SND_CLICK, false);
        util_showTopup();
    });
    return button;
}

Dlg* createSettingGUI() {
    // The shop's result is passed on as it is, null included, so callers test it before showing
    // the dialog.
    if (ShopHooks::get().createSettingGUI) return ShopHooks::get().createSettingGUI();
    Dlg* dialog = Dlg::create();
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_MSGBOX);
    // With its lower left corner on the dialog's origin, the background shares the dialog's
    // coordinates, and the title and button can be placed from the box's size.
    background->setAnchorPoint(eng::Vec2::ZERO);
    const eng::Size box = background->getContentSize();
    dialog->addChild(background, 1);
    eng::Label* title = eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE, util_getText("setting"),
                                                     eng::TextHAlignment::CENTER);
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    // Anchored by its top edge: in a box 800 high the title's top lies at 710.
    title->setPosition(box.width / 2, box.height - kTitleFromTop);
    dialog->addChild(title, 2);
    eng::ui::Button* close = util_getButtonNormal(
        "close",
        [dialog](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type != eng::ui::Widget::TouchEventType::ENDED) return;
            util_playSound(Constants::ASS_SND_CLICK, false);
            // Comes last because it may free the dialog together with the button whose listener is
            // running.
            dialog->removeFromParent();
        },
        kCloseTitle);
    close->setName(kNameSettingClose);
    close->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    close->setPosition(eng::Vec2(box.width / 2, kCloseY));
    dialog->addChild(close, 2);
    dialog->setContentSize(box);
    dialog->setScale(Constants::CONST_SCALE_DLG);
    return dialog;
}

}  // namespace LobbyStandIns
