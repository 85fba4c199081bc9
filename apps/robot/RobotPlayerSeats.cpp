// The robot's ways to a seat besides quick play: a row of the room list it can afford, and at a
// table, standing up between hands and sitting again at an empty seat through the buy-in dialog.
#include <string>
#include <vector>

#include "Dlg.h"
#include "DlgMgr.h"
#include "RobotPlayer.h"
#include "RobotRooms.h"
#include "RobotTable.h"
#include "UiScreen.h"

namespace robot {

namespace {

// The dialog on top of the screen, when it is shown.
eng::Node* shownDialog() {
    Dlg* dialog = DlgMgr::getInstance()->getCurrentDlg();
    return UiScreen::shown(dialog) ? dialog : nullptr;
}

}  // namespace

// A row it can afford among those in sight; else another tab once, or a drag along the list, a
// few times; then it gives up (false) and quick-plays.
bool RobotPlayer::pickRow() {
    ++listLooks;
    const std::vector<RobotRooms::Row> rows = RobotRooms::affordableRows(walletSeen);
    if (!rows.empty() && rowTaps < 3) {
        // A row tapped again and again that takes the robot nowhere is given up after three.
        ++rowTaps;
        rowTapped = true;
        return tap(rows[rng() % rows.size()].node);
    }
    if (rowTaps >= 3) return false;
    if (RobotRooms::shownRows().empty()) {
        // The list's rows come with the server's answer.
        if (listLooks <= 5) {
            waitingFor = "the room list's rows";
            return true;
        }
        return false;
    }
    if (!tabTried && chance(30)) {
        tabTried = true;
        const std::vector<eng::Node*> tabs = RobotRooms::tabs();
        if (!tabs.empty() && tap(tabs[rng() % tabs.size()])) {
            listLooks = 0;
            return true;
        }
    }
    if (listScrolls >= kMostScrolls) return false;
    ++listScrolls;
    RobotRooms::scroll(true);
    return true;
}

// Between hands, seated: up through the quit menu's stand-up item. Standing: a tap on an empty
// seat's sit icon, which brings the buy-in dialog. True when it touched something.
bool RobotPlayer::standOrSit(bool betweenHands) {
    if (standing) {
        standingFor += kThinkSeconds;
        const std::vector<eng::Node*> icons = RobotTable::sitIcons();
        if (!icons.empty() && boughtText.empty()) return tap(icons[rng() % icons.size()]);
        if (standingFor >= kStandingWaitSeconds) {
            // No seat to be had: off to the lobby instead.
            standing = false;
            leaving = true;
        }
        return false;
    }
    if (!standWanted || !betweenHands || !boughtText.empty()) return false;
    if (!RobotTable::sitIcons().empty() || ++standTries > 4) {
        // Not seated after all (the empty seats offer a sit), or a menu without the item: no
        // stand this time.
        standWanted = false;
        return false;
    }
    const RobotTable::Leave step = RobotTable::standUp();
    if (step == RobotTable::kNoQuitMenu) return false;
    ++counts.taps;
    if (step == RobotTable::kLeaveAsked) {
        ++counts.standUps;
        handsWithoutStand = 0;
        standWanted = false;
        standing = true;
        standingFor = 0.0f;
    }
    return true;
}

// The buy-in dialog: the slider dragged to an amount, the amount read, the buy-in button.
bool RobotPlayer::buyIn(eng::Node* dialog) {
    if (!boughtText.empty()) {
        // The dialog stayed up after its button (the wallet is short of the least buy-in): closed,
        // and off to the lobby.
        boughtText.clear();
        standing = false;
        leaving = true;
        return tap(RobotTable::buyInCloseButton(dialog));
    }
    const float fraction = static_cast<float>(rng() % 101u) / 100.0f;
    if (RobotTable::slideBuyIn(dialog, fraction)) ++counts.drags;
    const std::string amount = RobotTable::buyInAmountText(dialog);
    if (!tap(RobotTable::buyInButton(dialog))) return false;
    if (!amount.empty()) {
        boughtText = "$" + amount;
        sinceBought = 0.0f;
    }
    standing = false;
    return true;
}

// After a buy-in: the player's seat must come to show the amount bought, before a hand moves it.
void RobotPlayer::checkSeated(float dt) {
    sinceBought += dt;
    const std::string shown = RobotTable::myMoneyText();
    // Seated: no empty seat offers a sit any more, and the bottom seat is the player's.
    const bool seated = RobotTable::sitIcons().empty() && !RobotTable::buyInButton(shownDialog());
    if (seated && shown == boughtText) {
        ++counts.buyIns;
        lastBuyIn = boughtText;
        boughtText.clear();
        return;
    }
    if (seated && !RobotTable::faceCards().empty()) {
        // The hand began (its blinds move the money) before the seat could be read.
        ++counts.buyInsUnchecked;
        boughtText.clear();
        return;
    }
    if (sinceBought < kSeatedWaitSeconds) return;
    if (seated) {
        faults.push_back("bought in for " + boughtText + " but the seat shows " +
                         (shown.empty() ? std::string("no money") : shown));
    } else {
        // Still standing: the seat was taken first (the server answers such a buy-in with
        // nothing), and the robot tries another empty seat as a person would.
        ++counts.buyInsNotTaken;
        standing = true;
        standingFor = 0.0f;
    }
    boughtText.clear();
}

}  // namespace robot
