// The robot at the slot machine. It sees the machine by its layout's names and tags: the root
// "slot", the reels in "reelWindow", the bet label (tag 12), the money label (tag 13), the
// automatic-run button "bt_stop" and its popup (tag 15, its choices tagged 10, 50 and 100), the
// line buttons, the pay-table button and the handle's knob. A spin is over when the reels and the
// labels stand still, the bet label shows a number again and the run button its auto picture;
// each spin seen through is one result, and the money label must then show the server's money.
#include <cctype>
#include <cstdlib>
#include <string>

#include "CBaseServer.h"
#include "CUserInfo.h"
#include "RobotPlayer.h"
#include "UiScreen.h"
#include "WorldSession.h"
#include "scene/Node.h"

namespace robot {

namespace {

constexpr int kTagBet = 12;
constexpr int kTagMoney = 13;
constexpr int kTagLines = 14;
constexpr int kTagPopup = 15;
constexpr int kShortestRun = 10;
constexpr float kKnobPull = 350.0f;  // design units of the layout: past two thirds of 420
const char* const kAutoPicture = "bt_slot_auto.png";

std::string textAt(eng::Node* root, int tag) {
    return UiScreen::textOf(UiScreen::findByTag(tag, root));
}

bool startsWithDigit(const std::string& text) {
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

// Where the reels' symbols stand now.
std::string reelLook(eng::Node* root) {
    std::string seen;
    if (eng::Node* reels = UiScreen::findByName("reelWindow", root))
        for (eng::Node* s : reels->getChildren())
            seen += std::to_string(static_cast<int>(s->getPositionY())) + ",";
    return seen;
}

// Where everything else that moves stands: the knob and the two labels.
std::string restLook(eng::Node* root) {
    std::string seen;
    if (eng::Node* knob = UiScreen::findByName("img_handler_tip", root))
        seen += std::to_string(static_cast<int>(knob->getPositionY()));
    return seen + "|" + textAt(root, kTagBet) + "|" + textAt(root, kTagMoney);
}

}  // namespace

void RobotPlayer::atSlotTable() {
    eng::Node* root = UiScreen::findByName("slot");
    if (!UiScreen::shown(root)) {
        waitingFor = "the slot machine";
        return;
    }
    const std::string reels = reelLook(root), rest = restLook(root);
    if (root != slotRoot) {
        // Another machine (or the first): nothing of it has moved yet.
        slotRoot = root;
        slotLastLook = reels;
        slotLastRest = rest;
        slotSawMotion = slotCheckPending = false;
        return;
    }
    const bool reelsStill = reels == slotLastLook;
    const bool still = reelsStill && rest == slotLastRest;
    // Only moving reels make a spin (a line change moves the labels alone); reels that stand
    // again after moving show a result, also within an automatic run or a series of free spins.
    if (!reelsStill) slotSawMotion = true;
    if (reelsStill && slotSawMotion) {
        slotSawMotion = false;
        slotCheckPending = true;
        ++counts.handsSeen;
        ++slotSpinsAtTable;
    }
    slotLastLook = reels;
    slotLastRest = rest;
    eng::Node* stop = UiScreen::findByName("bt_stop", root);
    eng::Node* popup = UiScreen::findByTag(kTagPopup, root);
    const std::string bet = textAt(root, kTagBet);
    const bool idle = still && startsWithDigit(bet) && UiScreen::pictureOf(stop) == kAutoPicture;
    if (!idle) {
        waitingFor = "the spin under way";
        return;
    }
    const int64_t money = shownMoney(textAt(root, kTagMoney));
    if (slotCheckPending) {
        // The spins seen through: the money shown is the server's (a check, never a reason to act).
        slotCheckPending = false;
        const CUserInfo* me = CBaseServer::getInstance()->getUserInfo(WorldSession::kPlayerUid);
        if (me && money != me->tableMoney)
            faults.push_back("the slot machine shows " + std::to_string(money) +
                             " chips after a spin, the server has " + std::to_string(me->tableMoney));
    }
    if (UiScreen::shown(popup)) {
        // The automatic-run choices are open: take the shortest run, or close them.
        if (slotWantsRun) {
            slotWantsRun = false;
            ++slotCounts.runs;
            tap(UiScreen::findByTag(kShortestRun, popup));
        } else {
            tap(stop);
        }
        return;
    }
    const int64_t totalBet = shownMoney(bet);
    if (leaving || slotSpinsAtTable >= kSlotSpinsPerTable) {
        slotSpinsAtTable = 0;
        leaveTable();
        return;
    }
    if (money >= 0 && totalBet > 0 && money < totalBet) {
        // Short for these lines: one line less, down to one; then the machine is left.
        if (std::atoi(textAt(root, kTagLines).c_str()) > 1 && tap(UiScreen::findByName("bt_dec", root)))
            return;
        leaveTable();
        return;
    }
    const int r = static_cast<int>(rng() % 100);
    if (r < 15) {
        const char* buttons[] = {"bt_inc", "bt_dec", "bt_max"};
        tap(UiScreen::findByName(buttons[rng() % 3], root));
        return;
    }
    if (r < 19) {
        ++slotCounts.helps;
        tap(UiScreen::findByName("bt_pay", root));
        return;
    }
    if (r < 27) {
        slotWantsRun = true;
        tap(stop);
        return;
    }
    eng::Node* knob = UiScreen::findByName("img_handler_tip", root);
    if (!UiScreen::shown(knob)) {
        waitingFor = "the slot machine's handle";
        return;
    }
    if (r < 64) {
        // Pulled down past two thirds: the spin leaves during the drag.
        const eng::Vec2 from = UiScreen::centreOf(knob);
        UiScreen::drag(from, from - eng::Vec2(0, kKnobPull * root->getScaleY()), 6);
        ++counts.drags;
        ++slotCounts.pulls;
        return;
    }
    ++slotCounts.taps;
    tap(knob);
}

}  // namespace robot
