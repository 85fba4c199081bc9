// The robot in the shop hub's free-chip mode, as a person sees it: the daily gift claimed when its
// item shows an amount (its window accepted), else a video watched; the balance watched until it
// rises, then the hub left by its back button.
#include <string>

#include "Dlg.h"
#include "RobotPlayer.h"
#include "UiScreen.h"
#include "UtilText.h"
#include "scene/Node.h"

namespace robot {

namespace {

// The hub's parts by their tags: the back button, the balance, the video and daily-gift items.
constexpr int kTagHubBack = 1;
constexpr int kTagHubBalance = 98;
constexpr int kTagHubVideo = 204;
constexpr int kTagHubDailyGift = 205;

// An item a finger can reach: shown, and its middle on the screen (the list scrolls sideways).
bool reachable(eng::Node* item) {
    if (!UiScreen::shown(item)) return false;
    const eng::Vec2 at = UiScreen::centreOf(item);
    eng::Node* scene = UiScreen::scene();
    if (!scene) return false;
    const eng::Size size = scene->getContentSize();
    return at.x > 0 && at.y > 0 && at.x < size.width && at.y < size.height;
}

// The amount an item shows ("+10K"), or empty.
std::string shownAmount(eng::Node* item) {
    for (const std::string& text : UiScreen::shownTexts(item))
        if (text.size() > 1 && text[0] == '+') return text;
    return "";
}

}  // namespace

// The hub's own children: its back button and its balance; its list holds the items.
bool RobotPlayer::isShopHub(eng::Node* dialog) {
    return dialog && dialog->getChildByTag(kTagHubBalance) && dialog->getChildByTag(kTagHubBack) &&
           UiScreen::findByTag(kTagHubVideo, dialog);
}

bool RobotPlayer::inShopHub(eng::Node* hub) {
    const int64_t balance = shownMoney(UiScreen::textOf(hub->getChildByTag(kTagHubBalance)));
    if (claimBalance >= 0) {
        if (balance > claimBalance) {
            ++counts.freeChipsTaken;
            claimBalance = -1;
            return leaveShopHub(hub);
        }
        claimWaited += kThinkSeconds;
        if (claimWaited < kClaimWaitSeconds) {
            waitingFor = "the free chips to reach the hub's balance";
            return true;
        }
        claimBalance = -1;  // nothing came: the robot gives up on this visit
        return leaveShopHub(hub);
    }
    if (balance < 0) {
        waitingFor = "the hub's balance";
        return true;
    }
    eng::Node* gift = UiScreen::findByTag(kTagHubDailyGift, hub);
    eng::Node* video = UiScreen::findByTag(kTagHubVideo, hub);
    eng::Node* choice = reachable(gift) && !shownAmount(gift).empty() ? gift
                        : reachable(video)                            ? video
                                                                      : nullptr;
    if (!choice) return leaveShopHub(hub);
    claimBalance = balance;
    claimWaited = 0.0f;
    return tap(choice);
}

bool RobotPlayer::leaveShopHub(eng::Node* hub) {
    eng::Node* back = hub->getChildByTag(kTagHubBack);
    if (UiScreen::touchable(back) && tap(back)) return true;
    ++counts.backs;
    UiScreen::back();
    return true;
}

bool RobotPlayer::acceptDialog(eng::Node* dialog) {
    eng::Node* accept = UiScreen::findShownText(util_getText("accept"), dialog);
    return UiScreen::touchable(accept) && tap(accept);
}

}  // namespace robot
