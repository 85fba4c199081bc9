#pragma once
// The player in the lobby with the real local server, the shop's seams installed, and the top-up
// windows shown as the shop hub shows them (z 999, modal, without a slide). Touches go through the
// engine's input injection, in design units of the 2560 x 1440 screen.
#include <string>

#include "JavaBridge.h"
#include "ShopSetup.h"
#include "TopupCardWindow.h"
#include "TopupSmsManWindow.h"
#include "TopupSmsWindow.h"
#include "events/EventDispatcher.h"
#include "lobby/LobbyFixture.h"
#include "nodes/Label.h"
#include "ui/Button.h"

class TopupFixture : public LobbyFixture {
  protected:
    static constexpr int kFinger = 7;

    void SetUp() override {
        LobbyFixture::SetUp();
        ShopSetup::install();
        GlobalVar::myData.acceptTerm = true;  // no terms dialog over the windows
        reachLobby();
    }
    void TearDown() override {
        TopupSmsWindow::shortCode().clear();
        platform::JavaBridge::getInstance()->restoreDefaults();
        platform::JavaBridge::getInstance()->clearCalls();
        LobbyFixture::TearDown();
    }

    static TopupCardWindow* showCard(int type) {
        TopupCardWindow* window = TopupCardWindow::create(type);
        if (window) DlgMgr::getInstance()->showDlg(window, kZOrderTopup, false, true);
        return window;
    }
    static TopupSmsWindow* showSms(int type) {
        TopupSmsWindow* window = TopupSmsWindow::create(type);
        if (window) DlgMgr::getInstance()->showDlg(window, kZOrderTopup, false, true);
        return window;
    }
    static bool isShown(const Dlg* dlg) {
        for (Dlg* open : DlgMgr::getInstance()->getDlgsList())
            if (open == dlg) return true;
        return false;
    }
    template <typename T>
    static T* topDialog() {
        return dynamic_cast<T*>(DlgMgr::getInstance()->getCurrentDlg());
    }

    // Types into an edit box as the keyboard would, then closes the keyboard (the box returns).
    static void type(eng::ui::EditBox* box, const std::string& text) {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->openKeyboard());
        box->insertText(text);
        box->closeKeyboard();
    }
    static eng::ui::EditBox* box(TopupCardWindow* window, int tag) {
        return dynamic_cast<eng::ui::EditBox*>(window->getChildByTag(tag));
    }
    static std::string message(TopupCardWindow* window) {
        auto* label = dynamic_cast<eng::Label*>(window->getChildByTag(TopupCardWindow::kTagMessage));
        return label ? label->getString() : "<no message label>";
    }
    static eng::ui::Button* button(eng::Node* window, int tag) {
        return dynamic_cast<eng::ui::Button*>(window->getChildByTag(tag));
    }

    // The centre of a child in design (world) coordinates.
    static eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    static eng::EventDispatcher* events() { return eng::Director::getInstance()->getEventDispatcher(); }
    static void touch(const eng::Vec2& from, const eng::Vec2& to) {
        events()->injectTouchBegan(kFinger, from);
        events()->injectTouchEnded(kFinger, to);
    }
    static void tap(eng::Node* node) {
        const eng::Vec2 at = centreOf(node);
        touch(at, at);
    }

    static int64_t serverMoney() {
        CUserInfo* user = CBaseServer::instance->getUserInfo(1);
        return user ? user->money : -1;
    }
};
