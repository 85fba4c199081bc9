#pragma once
// A logged-in player in the lobby with the real local server, the shop registered (its start-up
// seams filled) and the hub opened the way the shop entries open it. The platform's Android
// version is scripted per test.
#include <algorithm>
#include <string>
#include <vector>

#include "CUserInfo.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "JavaBridge.h"
#include "ShopHooks.h"
#include "ShopSetup.h"
#include "TopupWindow.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "events/EventDispatcher.h"
#include "lobby/LobbyFixture.h"
#include "nodes/Label.h"
#include "support/ScreenDriver.h"
#include "ui/VScrollList.h"

class TopupWindowFixture : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        GlobalVar::myData.acceptTerm = true;
        ShopSetup::install();
    }
    void TearDown() override {
        ShopHooks::clear();
        DlgMgr::getInstance()->isTopupWindow = nullptr;
        GlobalVar::avaTex = nullptr;
        LobbyFixture::TearDown();
    }

    // The lobby with the art the hub draws from.
    void enterLobby() {
        reachLobby();
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_GUI, false));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_BASE, false));
    }

    static void setOsVersion(int version) {
        platform::JavaBridge::getInstance()->setResult(platform::JavaBridge::kUtilsClass, "getAndroidVer",
                                                       "()I", eng::Value(version));
    }

    // As util_showFreeChip (z 100) and util_showTopup (z 999) open it: built, switched, slid in.
    TopupWindow* openHub(bool freeChip) {
        TopupWindow* hub = TopupWindow::create();
        if (!hub) return nullptr;
        hub->switchMode(freeChip);
        DlgMgr::getInstance()->showDlg(hub, freeChip ? kZOrderDialog : kZOrderTopup, true, false);
        frames(15);  // the 0.3 s slide
        return hub;
    }

    // The items in list order (left to right).
    static std::vector<eng::Node*> items(TopupWindow* hub) {
        std::vector<eng::Node*> list = hub->getItemList()->getContainer()->getChildren();
        std::sort(list.begin(), list.end(),
                  [](eng::Node* a, eng::Node* b) { return a->getPositionX() < b->getPositionX(); });
        return list;
    }
    static std::vector<int> itemTags(TopupWindow* hub) {
        std::vector<int> tags;
        for (eng::Node* item : items(hub)) tags.push_back(item->getTag());
        return tags;
    }
    // The item built for the tag (its tag may since have become the spent one), by list place.
    static eng::Node* itemAt(TopupWindow* hub, size_t index) {
        std::vector<eng::Node*> list = items(hub);
        return index < list.size() ? list[index] : nullptr;
    }
    static eng::Node* itemTagged(TopupWindow* hub, int tag) {
        return hub->getItemList()->getContainer()->getChildByTag(tag);
    }
    // The amount label: the item's label that is not its title.
    static eng::Label* amountOf(eng::Node* item) {
        for (eng::Node* child : item->getChildren())
            if (child->getTag() != TopupWindow::kTagItemTitle)
                if (auto* label = dynamic_cast<eng::Label*>(child)) return label;
        return nullptr;
    }
    static std::string balanceText(TopupWindow* hub) {
        auto* label = dynamic_cast<eng::Label*>(hub->getChildByTag(TopupWindow::kTagBalance));
        return label ? label->getString() : "<no balance label>";
    }
    static int64_t playerChips() { return GlobalVar::myInfo->money + GlobalVar::myInfo->tableMoney; }

    // A touch down and up at the centre of a node, as a finger would.
    static void tapNode(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        const eng::Vec2 centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        eng::Director::getInstance()->getEventDispatcher()->injectTap(centre, 0);
    }
    static bool sceneDrawingPaused() {
        return GlobalVar::curScene && GlobalVar::curScene->getContentHolder() &&
               GlobalVar::curScene->getContentHolder()->isRenderPaused();
    }
};
