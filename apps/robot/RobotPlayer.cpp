#include "RobotPlayer.h"

#include <vector>

#include "BaseScene.h"
#include "Dlg.h"
#include "DlgMgr.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "MsgBox.h"
#include "RobotRooms.h"
#include "RobotTable.h"
#include "UiScreen.h"
#include "UtilText.h"
#include "VantoRooms.h"
#include "VantoScene.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace robot {

namespace {

// The layer the running scene shows: the screen a player sees.
BaseScene* shownLayer() {
    eng::Node* scene = UiScreen::scene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<BaseScene*>(child)) return layer;
    return nullptr;
}

// The dialog on top of the screen, when it is shown.
Dlg* topDialog() {
    Dlg* dialog = DlgMgr::getInstance()->getCurrentDlg();
    return UiScreen::shown(dialog) ? dialog : nullptr;
}

std::string text(const char* key) { return util_getText(key); }

}  // namespace

RobotPlayer::RobotPlayer(uint32_t seed) : rng(seed) {}

RobotPlayer::Screen RobotPlayer::currentScreen() {
    BaseScene* layer = shownLayer();
    if (!layer) return Screen::kNone;
    if (dynamic_cast<LoginScene*>(layer)) return Screen::kLogin;
    if (dynamic_cast<LobbyScene*>(layer)) return Screen::kLobby;
    if (dynamic_cast<VantoRooms*>(layer)) return Screen::kRoomList;
    if (dynamic_cast<VantoScene*>(layer)) return Screen::kTable;
    return Screen::kOther;
}

std::string RobotPlayer::screenName() {
    std::string name;
    BaseScene* layer = shownLayer();
    switch (currentScreen()) {
        case Screen::kNone: return "no scene";
        case Screen::kLogin: name = "login"; break;
        case Screen::kLobby: name = "lobby"; break;
        case Screen::kRoomList:
            name = "room list " + std::to_string(static_cast<VantoRooms*>(layer)->getGameKind());
            break;
        case Screen::kTable: name = "table"; break;
        case Screen::kOther: name = "other scene"; break;
    }
    if (UiScreen::shown(UiScreen::findByName("btAcceptLicense"))) return name + " + terms";
    Dlg* dialog = topDialog();
    if (!dialog) return name;
    if (dynamic_cast<MsgBox*>(dialog)) return name + " + message box";
    if (RobotTable::buyInButton(dialog)) return name + " + buy-in";
    return name + " + dialog";
}

void RobotPlayer::step(float dt) {
    if (!boughtText.empty()) checkSeated(dt);
    sinceAct += dt;
    sinceFreeChips += dt;
    if (sinceAct < kThinkSeconds) return;
    sinceAct = 0.0f;
    waitingFor.clear();
    act();
}

void RobotPlayer::act() {
    const Screen screen = currentScreen();
    if (screen != Screen::kTable) {
        dealt.clear();
        standing = standWanted = false;
        boughtText.clear();
    }
    if (screen != Screen::kRoomList) {
        if (screen == Screen::kTable && rowTapped) ++counts.tablesPicked;
        listChoiceMade = listPick = tabTried = rowTapped = false;
        listScrolls = listLooks = rowTaps = 0;
    }
    if (answerDialog()) return;
    switch (currentScreen()) {
        case Screen::kLobby: inLobby(); break;
        case Screen::kRoomList: inRoomList(); break;
        case Screen::kTable: atTable(); break;
        case Screen::kLogin: waitingFor = "the login"; break;
        default: waitingFor = "a screen it knows"; break;
    }
}

bool RobotPlayer::answerDialog() {
    if (eng::Node* accept = UiScreen::findByName("btAcceptLicense"); UiScreen::touchable(accept)) {
        ++counts.termsAccepted;
        return tap(accept);
    }
    Dlg* dialog = topDialog();
    if (!dialog) return false;
    if (RobotTable::buyInButton(dialog)) return buyIn(dialog);
    if (auto* box = dynamic_cast<MsgBox*>(dialog)) {
        ++counts.boxesAnswered;
        // Too few chips for the table: the box offers the free chips on its left.
        if (eng::Node* free = UiScreen::findShownText(text("freechip"), box)) {
            if (sinceFreeChips < kFreeChipWaitSeconds) {
                // Just taken: the box is closed and the robot waits for the chips to come.
                ++counts.backs;
                UiScreen::back();
                return true;
            }
            sinceFreeChips = 0.0f;
            ++counts.freeChipVisits;
            return tap(free);
        }
        // Any other box is read and accepted; the robot never asks to quit the game.
        if (eng::Node* accept = UiScreen::findByTag(MsgBox::kTagAccept, box); UiScreen::touchable(accept))
            return tap(accept);
        ++counts.backs;
        UiScreen::back();
        return true;
    }
    // A dialog the robot cannot read yet (a shop window): the back key closes it.
    ++counts.backs;
    UiScreen::back();
    return true;
}

void RobotPlayer::inLobby() {
    leaving = false;
    // The bar's money (tag 123, its inner node 34, the label 4), read as a person reads "12,5K".
    const int64_t shown = shownMoney(UiScreen::textOf(UiScreen::findByTagPath({LobbyScene::kTagBottomBar, 34, 4})));
    if (shown >= 0) walletSeen = shown;
    if (shown >= 0 && shown < kShortChips) {
        if (sinceFreeChips < kFreeChipWaitSeconds) {
            waitingFor = "the free chips it asked for";
            return;
        }
        if (eng::Node* free = UiScreen::findByTagPath({LobbyScene::kTagGameList, kFreeChipCode})) {
            sinceFreeChips = 0.0f;
            ++counts.freeChipVisits;
            tap(free);
            return;
        }
    }
    eng::Node* holdem = UiScreen::findByTagPath({LobbyScene::kTagGameList, kHoldemKind});
    if (!UiScreen::shown(holdem)) {
        waitingFor = "the lobby's game list (its hold'em button)";
        return;
    }
    tap(holdem);
}

void RobotPlayer::inRoomList() {
    auto* rooms = static_cast<VantoRooms*>(shownLayer());
    if (rooms->getGameKind() != kHoldemKind) {
        ++counts.backs;
        UiScreen::back();
        return;
    }
    if (!listChoiceMade) {
        listChoiceMade = true;
        const bool varied = habits.mostQuickPlaysInRow > 0 && quickPlaysInRow >= habits.mostQuickPlaysInRow;
        listPick = walletSeen >= 0 && (chance(habits.pickRowPercent) || varied);
        quickPlaysInRow = listPick ? 0 : quickPlaysInRow + 1;
    }
    if (listPick && pickRow()) return;
    if (eng::Node* quick = UiScreen::findByName("btQuickPlay"); UiScreen::touchable(quick)) {
        tap(quick);
        return;
    }
    if (tapButton("qplay")) return;
    waitingFor = "the room list's quick-play button";
}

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

void RobotPlayer::atTable() {
    const RobotTable::Bar bar = RobotTable::readBar();
    // One action a turn: the bar stays up until the server's answer comes back; a new betting
    // round (more public cards) is a new turn even when no other player acted in between.
    const size_t publicNow = RobotTable::publicCards().size();
    if (bar.myTurn) {
        if (!wasMyTurn || publicNow != publicAtTurn) {
            wasMyTurn = true;
            publicAtTurn = publicNow;
            if (playTurn()) return;
        }
    } else {
        wasMyTurn = false;
    }
    // A hand is over when none of the cards it was dealt shows any more: the table cleared them,
    // or the next hand's cards took their place (a showdown only adds cards).
    const std::vector<int> cardsNow = RobotTable::faceCards();
    bool stillShown = false;
    for (int card : dealt)
        for (int now : cardsNow) stillShown = stillShown || card == now;
    if (!dealt.empty() && !stillShown) {
        ++handsAtTable;
        ++counts.handsSeen;
        dealt.clear();
        ++handsWithoutStand;
        const bool varied = habits.mostHandsWithoutStand > 0 && handsWithoutStand >= habits.mostHandsWithoutStand;
        if (!standing && !leaving && handsAtTable < kHandsPerTable && (chance(habits.standUpPercent) || varied)) {
            standWanted = true;
            standTries = 0;
        }
    }
    if (dealt.empty()) dealt = cardsNow;
    if (standOrSit(!bar.myTurn && RobotTable::betweenHands())) return;
    sinceLeaveAsked += kThinkSeconds;
    if ((leaving || handsAtTable >= kHandsPerTable) && sinceLeaveAsked >= kLeaveWaitSeconds) {
        if (leaveTable()) return;
    }
    // An open emoticon grid gets its face at once; otherwise one now and then.
    const bool gridOpen = UiScreen::shown(UiScreen::findByName("emoPicker"));
    if (!bar.myTurn && (gridOpen || chance(3)) && sendEmoticon()) return;
    if (!bar.present) waitingFor = "the hold'em action bar";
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
    const bool seated = RobotTable::sitIcons().empty() && !RobotTable::buyInButton(topDialog());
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

bool RobotPlayer::playTurn() {
    const RobotTable::Bar bar = RobotTable::readBar();
    const double strength = RobotTable::handStrength();
    ++counts.turnsPlayed;
    if (strength >= 0.85 && bar.canRaise && chance(30)) {
        ++counts.allIns;
        return RobotTable::allIn() ? true : tap(RobotTable::button(RobotTable::kCall));
    }
    if (strength >= 0.6 && bar.canRaise && chance(50)) {
        raise(strength);
        return true;
    }
    if (strength >= 0.35 && bar.canCall) {
        ++counts.calls;
        return tap(RobotTable::button(RobotTable::kCall));
    }
    if (bar.canCheck) {
        ++counts.checks;
        return tap(RobotTable::button(RobotTable::kCheck));
    }
    if (strength >= 0.5 && bar.canCall) {
        ++counts.calls;
        return tap(RobotTable::button(RobotTable::kCall));
    }
    ++counts.folds;
    return tap(RobotTable::button(RobotTable::kFold));
}

void RobotPlayer::raise(double strength) {
    ++counts.raises;
    // Button 5 opens the raise panel; the slider goes up with the strength; button 5 again
    // confirms the amount.
    tap(RobotTable::button(RobotTable::kRaise));
    RobotTable::slideRaise(static_cast<float>((strength - 0.5) * 2.0));
    tap(RobotTable::button(RobotTable::kRaise));
}

bool RobotPlayer::sendEmoticon() {
    const bool gridOpen = UiScreen::shown(UiScreen::findByName("emoPicker"));
    if (!RobotTable::sendEmoticon(rng())) return false;
    ++counts.taps;
    if (gridOpen) ++counts.emoticons;
    return true;
}

bool RobotPlayer::leaveTable() {
    const RobotTable::Leave step = RobotTable::leaveToLobby();
    if (step == RobotTable::kNoQuitMenu) return false;
    ++counts.taps;
    leaving = true;
    if (step == RobotTable::kLeaveAsked) {
        // During a hand the leave waits for its end; asking again would only undo it.
        sinceLeaveAsked = 0.0f;
        handsAtTable = 0;
        ++counts.tablesLeft;
    }
    return true;
}

bool RobotPlayer::tap(eng::Node* node) {
    if (!UiScreen::tap(node)) return false;
    ++counts.taps;
    return true;
}

bool RobotPlayer::tapButton(const std::string& textKey) {
    eng::Node* button = UiScreen::findShownText(util_getText(textKey.c_str()));
    return UiScreen::touchable(button) && tap(button);
}

int64_t RobotPlayer::shownMoney(const std::string& text) {
    int64_t whole = 0, tenths = -1;
    bool digits = false, afterMark = false;
    int64_t unit = 1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (afterMark && tenths < 0) tenths = c - '0';
            else if (!afterMark) whole = whole * 10 + (c - '0');
        } else if ((c == ',' || c == '.') && digits) {
            // "1,234" groups thousands; "12,5K" gives tenths of the unit that follows.
            afterMark = true;
        } else if (c == 'K' || c == 'k') unit = 1000;
        else if (c == 'M' || c == 'm') unit = 1000000;
        else if (c == 'B' || c == 'b') unit = 1000000000;
    }
    if (!digits) return -1;
    if (unit == 1) {
        // No unit: the marks were thousands separators.
        int64_t value = 0;
        for (char c : text)
            if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
        return value;
    }
    return whole * unit + (tenths > 0 ? tenths * unit / 10 : 0);
}

bool RobotPlayer::chance(int percent) { return static_cast<int>(rng() % 100u) < percent; }

}  // namespace robot
