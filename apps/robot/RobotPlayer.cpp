#include "RobotPlayer.h"

#include <vector>

#include "BaseScene.h"
#include "Dlg.h"
#include "DlgMgr.h"
#include "GUICreateCustomBet.h"
#include "LobbyScene.h"
#include "LoginScene.h"
#include "MsgBox.h"
#include "RobotTable.h"
#include "UiScreen.h"
#include "UtilText.h"
#include "VantoRooms.h"
#include "VantoScene.h"
#include "resources/UserDefault.h"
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

std::string text(const char* key) {
    return util_getText(key);
}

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

namespace {

// A hand in play is a screen of its own for the snapshots: the cards dealt, the action bar lit
// for the player, and a showdown (more faces shown than the player's own two).
std::string handPhase() {
    if (RobotTable::betweenHands()) return "";
    if (RobotTable::faceCards().size() > 2) return " + showdown";
    if (RobotTable::readBar().myTurn) return " + my turn";
    return " + cards dealt";
}

}  // namespace

std::string RobotPlayer::screenName() {
    std::string name;
    BaseScene* layer = shownLayer();
    switch (currentScreen()) {
        case Screen::kNone:
            return "no scene";
        case Screen::kLogin:
            name = "login";
            break;
        case Screen::kLobby:
            name = "lobby";
            break;
        case Screen::kRoomList:
            name = "room list " + std::to_string(static_cast<VantoRooms*>(layer)->getGameKind());
            break;
        case Screen::kTable: {
            // A table being left has let its game go already: it stays the table of that game.
            static int lastKind = -1;
            if (VantoScene::gameKind() >= 0) lastKind = VantoScene::gameKind();
            name = "table " + std::to_string(lastKind) + handPhase();
            break;
        }
        case Screen::kOther:
            name = "other scene";
            break;
    }
    // A screen in another language than the first is a screen of its own.
    const std::string language = eng::UserDefault::getInstance()->getStringForKey("lang", "vn");
    if (language != "vn") name += " in " + language;
    if (UiScreen::shown(UiScreen::findByName("btAcceptLicense"))) return name + " + terms";
    Dlg* dialog = topDialog();
    if (!dialog) return name;
    if (dynamic_cast<MsgBox*>(dialog)) return name + " + message box";
    if (RobotTable::buyInButton(dialog)) return name + " + buy-in";
    if (isShopHub(dialog)) return name + " + shop hub";
    if (UiScreen::findByName("settingLang_vn", dialog)) return name + " + settings";
    if (UiScreen::findShownText(text("dailygift"), dialog)) return name + " + daily gift";
    if (dynamic_cast<GUICreateCustomBet*>(dialog)) return name + " + custom bet";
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
    if (screen == Screen::kTable) {
        secondsAtTable += kThinkSeconds;
        // Several games to play: a long stay at one table gives way to the next game's turn.
        if (gameKinds.size() > 1 && secondsAtTable >= habits.turnSeconds) leaving = true;
    } else {
        secondsAtTable = 0.0f;
    }
    // A turn that reaches no table for long (too few chips for every table of the game, and no
    // free chips left to take today) gives way to the next game too.
    secondsInTurn += kThinkSeconds;
    if (gameKinds.size() > 1 && screen != Screen::kTable &&
        secondsInTurn >= kTurnWithoutTable * habits.turnSeconds) {
        ++counts.turnsWithoutTable;
        passTurn();
    }
    if (screen != Screen::kTable) {
        dealt.clear();
        standing = standWanted = false;
        boughtText.clear();
    }
    if (screen != Screen::kRoomList) {
        if (screen == Screen::kTable && rowTapped) ++counts.tablesPicked;
        if (screen == Screen::kTable && customConfirmed) ++counts.customTables;
        listChoiceMade = listPick = tabTried = rowTapped = customAsked = customConfirmed = false;
        customSteps = -1;
        listScrolls = listLooks = rowTaps = 0;
    }
    if (answerDialog()) return;
    switch (currentScreen()) {
        case Screen::kLobby:
            inLobby();
            break;
        case Screen::kRoomList:
            inRoomList();
            break;
        case Screen::kTable:
            atTable();
            break;
        case Screen::kLogin:
            waitingFor = "the login";
            break;
        default:
            waitingFor = "a screen it knows";
            break;
    }
}

bool RobotPlayer::answerDialog() {
    if (eng::Node* accept = UiScreen::findByName("btAcceptLicense"); UiScreen::touchable(accept)) {
        ++counts.termsAccepted;
        return tap(accept);
    }
    Dlg* dialog = topDialog();
    if (!dialog) {
        claimBalance = -1;  // a claim made in a hub that is gone is not waited for any more
        return false;
    }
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
    if (isShopHub(dialog)) return inShopHub(dialog);
    if (answerGameDialog(dialog)) return true;
    if (inSettings(dialog)) return true;
    if (inCustomBet(dialog)) return true;
    // A window that only reports (the daily gift) is accepted; any other the back key closes.
    if (acceptDialog(dialog)) return true;
    if (pickGameInGroup(dialog)) return true;
    ++counts.backs;
    UiScreen::back();
    return true;
}

void RobotPlayer::inLobby() {
    leaving = false;
    // Between two games, now and then an errand in the lobby's dialogs first.
    if (nextGameAfterATable() && chance(habits.errandPercent))
        errand = chance(50) ? kHubErrand : kSettingsErrand;
    // The bar's money (tag 123, its inner node 34, the label 4), read as a person reads "12,5K".
    const int64_t shown =
        shownMoney(UiScreen::textOf(UiScreen::findByTagPath({LobbyScene::kTagBottomBar, 34, 4})));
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
    if (runErrand()) return;
    eng::Node* tile = UiScreen::findByTagPath({LobbyScene::kTagGameList, gameKind});
    // A game the lobby offers only by quick play (the slot machine) has the tile kind x 10 + 1.
    if (!UiScreen::shown(tile)) tile = UiScreen::findByTagPath({LobbyScene::kTagGameList, gameKind * 10 + 1});
    if (!UiScreen::shown(tile) && openGameGroup()) return;
    if (!UiScreen::shown(tile)) {
        waitingFor = "the lobby's game list (the button of game " + std::to_string(gameKind) + ")";
        return;
    }
    tap(tile);
}

void RobotPlayer::inRoomList() {
    auto* rooms = static_cast<VantoRooms*>(shownLayer());
    if (rooms->getGameKind() != gameKind) {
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
    // Now and then a table of its own, at a bet chosen in the create button's dialog.
    if (!listPick && !customAsked && chance(habits.customTablePercent)) {
        customAsked = true;
        if (eng::Node* create = UiScreen::findByName("btCreateRoom");
            UiScreen::touchable(create) && tap(create))
            return;
    }
    if (listPick && pickRow()) return;
    if (eng::Node* quick = UiScreen::findByName("btQuickPlay"); UiScreen::touchable(quick)) {
        tap(quick);
        return;
    }
    if (tapButton("qplay")) return;
    waitingFor = "the room list's quick-play button";
}

void RobotPlayer::atTable() {
    if (gameKind != kHoldemKind) {
        atGameTable();
        return;
    }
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
        const bool varied =
            habits.mostHandsWithoutStand > 0 && handsWithoutStand >= habits.mostHandsWithoutStand;
        if (!standing && !leaving && handsAtTable < kHandsPerTable &&
            (chance(habits.standUpPercent) || varied)) {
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
            if (afterMark && tenths < 0)
                tenths = c - '0';
            else if (!afterMark)
                whole = whole * 10 + (c - '0');
        } else if ((c == ',' || c == '.') && digits) {
            // "1,234" groups thousands; "12,5K" gives tenths of the unit that follows.
            afterMark = true;
        } else if (c == 'K' || c == 'k')
            unit = 1000;
        else if (c == 'M' || c == 'm')
            unit = 1000000;
        else if (c == 'B' || c == 'b')
            unit = 1000000000;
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

bool RobotPlayer::chance(int percent) {
    return static_cast<int>(rng() % 100u) < percent;
}

}  // namespace robot
