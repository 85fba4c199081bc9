/*
 * Plays a hold'em hand on the screen, from building the table's widgets to the last turn.
 * startGame resets the state of the hand and calls dealHand, handleDealCard and postBlinds; a
 * player in the hand sees the deal and blinds as timed steps, an onlooker gets them at once.
 * Turns, bets and board cards then arrive as handler calls, which pass through VantoScene and
 * adjust the action bar, the labels and the pot. The handlers share the round's bets, the flags
 * for a first turn and a new betting round, and the bookkeeping of idle turns, so startGame has to
 * come before the hand's other events.
 */
#include "GamePokerUSScene.h"

#include <algorithm>
#include <new>

#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ClientPokerUS.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MenuQuitRoom.h"
#include "MessengerCombo.h"
#include "PlayerStates.h"
#include "PokerBar.h"
#include "PokerChair.h"
#include "PokerHelp.h"
#include "TopStrip.h"
#include "UtilNode.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "ui/HeadbandMessage.h"

// The memory must come from new int[], as the cast decides which form of delete is used. A null
// pointer is accepted, since delete[] does nothing with it.
void _deleteTmpMemory(void* memory) {
    delete[] static_cast<int*>(memory);
}

namespace {

constexpr const char* kTextIdleStandUp = "idleStandUp";
constexpr float kIdleNoticeSeconds = 5.0f;

// A counted card array owned by the deferred steps that use it: freed with the last of them,
// also when the sequence never finishes because the table went first.
using SharedCards = std::shared_ptr<int>;
SharedCards sharedCards(int* cards) {
    return SharedCards(cards, [](int* p) { _deleteTmpMemory(p); });
}

// A chair outside the record counts as out, so the comparisons with the in and folded states below
// fail for it.
int stateOf(const PokerUSData& d, int chair) {
    return chair >= 0 && chair < static_cast<int>(d.playerState_count) ? d.playerState[chair]
                                                                       : kPokerPlayerOut;
}

}  // namespace

GamePokerUSScene* GamePokerUSScene::create() {
    return eng::createWith(new (std::nothrow) GamePokerUSScene(),
                           [](GamePokerUSScene* s) { return s->init(); });
}

// Has to run before a table of this game kind is asked for; the factory then creates a new scene
// for each request.
void GamePokerUSScene::registerTable() {
    VantoScene::setTableFactory(kGamePokerUS,
                                [] { return static_cast<VantoScene*>(GamePokerUSScene::create()); });
}

GamePokerUSScene::~GamePokerUSScene() {
    actionBar = nullptr;
    quitMenu = nullptr;
    help = nullptr;
}

// Gives null both when there is no seats panel yet and when it is of another kind. dealHand and
// postBlinds rely on startGame having checked this.
PokerChair* GamePokerUSScene::getPanel() const {
    return dynamic_cast<PokerChair*>(seatsPanel);
}

// Returns a snapshot by value, so a copy kept in a local variable does not follow later changes.
// Without a room or a hold'em logic it is all zero: the counts are 0 as well, and stateOf then
// reports every chair as out.
PokerUSData GamePokerUSScene::gameData() {
    CLIENT::CRoom* room = GlobalVar::room;
    auto* logic = room ? dynamic_cast<CLIENT::GameLogicPokerUS*>(room->getGameLogic()) : nullptr;
    return logic ? logic->getGameData() : PokerUSData(PokerUSData_init_zero);
}

// Gives -1 without a room or for an empty chair, so a caller can compare the result with
// kSeatPlaying straight away.
int GamePokerUSScene::seatStatus(int chair) {
    CRoomUser* seat = GlobalVar::room ? GlobalVar::room->getUserByChair(chair) : nullptr;
    return seat ? seat->getUserStatus() : -1;
}

int64_t GamePokerUSScene::getRoundBet(int chair) const {
    const int64_t shown = chair >= 0 && chair < static_cast<int>(roundBets.size()) ? roundBets[chair] : 0;
    // The blinds reach the screen a while after the deal; a turn heard before then still owes
    // them, so what the hand's record already holds for this round counts too.
    const PokerUSData d = gameData();
    // The record's bet covers the whole hand, so the part from earlier rounds is taken off. With
    // 300 in the hand and 200 from earlier rounds, 100 is held for this one; if the screen shows 0
    // the answer is 100, and if it shows 150 the answer is 150. A chair that stopped betting
    // earlier can come out negative here, and the maximum below then picks the shown bet.
    const int64_t held =
        chair >= 0 && chair < static_cast<int>(d.handBet_count) ? d.handBet[chair] - d.lastRoundBet : 0;
    return std::max(shown, held);
}

bool GamePokerUSScene::onInit() {
    return true;
}

void GamePokerUSScene::onLoadScene() {
    const eng::Size screen = util_getScreenSize();
    const float W = screen.width;
    const float H = screen.height;

    // The action bar along the bottom, hidden until the first hand.
    actionBar = PokerBar::create();
    actionBar->setName(kNameBar);
    actionBar->loadGUI(Constants::UI_G_POKER_BAR);
    addChild(actionBar, 4);
    actionBar->changeState(kBarStatePreselect);
    actionBar->setDisableState(kBarDisableNotInHand);
    const float barWidth = actionBar->getContentSize().width;
    // Stretches the bar to the screen's width; the check avoids dividing by zero when the layout
    // gave it no size.
    if (barWidth > 0) actionBar->setScale(W / barWidth);
    actionBar->setAnchorPoint(eng::Vec2(0, 0));
    actionBar->setPosition(0, 0);
    actionBar->setVisible(false);
    // The panel, the help and the chat are all placed by this height, so the bar has to be loaded
    // and scaled before them.
    const float barHeight = static_cast<float>(actionBar->getHeight());

    // The seats panel, as large as the space above the bar allows, centred in it.
    PokerChair* panel = PokerChair::create();
    panel->setName(kNamePanel);
    panel->loadGUI(Constants::UI_G_POKER);
    seatsPanel = panel;
    addChild(panel, 2);
    panel->shiftTop(fitPanelAbove(panel, W, H, barHeight));

    // The top strip: the quit menu at the left, the top-up button at the right.
    quitMenu = addTopStrip(this, W, H, {3, 0, 0}, "hold'em").quitMenu;

    // The hand-ranking help at the left edge just above the bar.
    help = PokerHelp::create();
    if (help) {
        help->setName(kNameHelp);
        help->setPosition(0, barHeight);
        help->setAnchorPoint(eng::Vec2(0, 0));
        addChild(help, 4);
    }

    // The chat pair at the right edge just above the bar.
    if (MessengerCombo* chat = MessengerCombo::create()) {
        chat->setName(kNameChat);
        chat->setAnchorPoint(eng::Vec2(1, 0));
        chat->setPosition(W, barHeight);
        addChild(chat, 3);
    }
}

void GamePokerUSScene::handleEndGameDone() {
    VantoScene::handleEndGameDone();
}

void GamePokerUSScene::handleUserJoinRoom(CUserInfo* info, int chair) {
    VantoScene::handleUserJoinRoom(info, chair);
    // The hold'em table shows neither the room-information label nor the base's holder.
    while (getChildByTag(kTagRoomInfo)) removeChildByTag(kTagRoomInfo, true);
    removeChildByTag(kTagHolder, true);
    if (info && GlobalVar::myInfo && info->uid == GlobalVar::myInfo->uid && actionBar)
        actionBar->setDisableState(kBarDisableNotInHand);
}

void GamePokerUSScene::handleUserLeftRoom(CUserInfo* info, int chair) {
    VantoScene::handleUserLeftRoom(info, chair);
    // Everything below concerns the player's own departure. People are matched by uid, and another
    // user's leaving ends here.
    if (!info || !GlobalVar::myInfo || info->uid != GlobalVar::myInfo->uid) return;
    if (actionBar) actionBar->setDisableState(kBarDisableNotInHand);
    // Comes before the test below so that a turn still open at this moment is included in the
    // count of idle turns.
    closeMyTurn();
    if (timedOutTurns >= kIdleStandUpTurns) {
        // The server stood the player up for his idle turns: the table says so.
        if (HeadbandMessage* band = HeadbandMessage::create())
            band->show(util_getText(kTextIdleStandUp).c_str(), kIdleNoticeSeconds, 1.0f);
        eng::log("hold'em table: stood up after %d turns run out", timedOutTurns);
    }
    timedOutTurns = 0;
}

// Judges the player's open turn by the number of bet requests sent since it began. If it opened at
// 7 and the count is still 7, the turn ran out and is added to timedOutTurns; at 8 he answered,
// and the run of idle turns starts again from 0. A value of -1 means no turn is open, so every
// event that may end a turn can call this, and a second call changes nothing.
void GamePokerUSScene::closeMyTurn() {
    if (requestsAtMyTurn < 0 || !actionBar) return;
    timedOutTurns = actionBar->betRequestsSent == requestsAtMyTurn ? timedOutTurns + 1 : 0;
    requestsAtMyTurn = -1;
}

void GamePokerUSScene::onChatMsg(char* text, int chair) {
    VantoScene::onChatMsg(text, chair);
}

void GamePokerUSScene::activateJackpot(bool won) {
    VantoScene::activateJackpot(won);
}

// Shows the two blinds, the room's minimum bet and its double: a minimum of 500 gives the short
// forms of 500 and 1000. Without a room both are 0.
std::string GamePokerUSScene::getBetMoney() {
    const int64_t bet = GlobalVar::room ? GlobalVar::room->minBet : 0;
    return util_moneyShorten(bet) + "/$" + util_moneyShorten(2 * bet);
}

// Needs the action bar, so onLoadScene must have run. The state of the hand is cleared before
// anything is dealt, because the bets and turns that follow build on it.
void GamePokerUSScene::startGame(int value) {
    VantoScene::startGame(value);
    CLIENT::CRoom* room = GlobalVar::room;
    PokerChair* panel = getPanel();
    if (!room || !panel) return;
    const PokerUSData d = gameData();
    const int me = room->myChair;
    const int n = room->getMaxUser();

    actionBar->changeState(kBarStatePreselect);
    actionBar->setDisableState(kBarDisableNotInHand);
    actionBar->setVisible(true);
    // The vector only grows here, so that each chair of the room has an entry; the loop after it
    // clears the bets of the last hand.
    if (static_cast<int>(roundBets.size()) < n) roundBets.resize(n, 0);
    for (int c = 0; c < n; ++c) roundBets[c] = 0;
    firstTurnPending = true;
    timedOutTurns = 0;
    // Drops a turn left open from the hand before without counting it as idle.
    requestsAtMyTurn = -1;
    // True when the player himself is in this hand. It decides between timed steps and immediate
    // drawing in dealHand and postBlinds.
    const bool playing = me < n && seatStatus(me) == kSeatPlaying;
    panel->dealAnimated = playing;

    dealHand(d, playing);
    // Called even when the board is empty: it marks a new betting round, clears the action labels
    // and drops an old pre-selected action. It has to precede postBlinds, whose bets end the
    // new-round state. Someone who arrives in mid-hand gets the cards already on the board this
    // way.
    handleDealCard(const_cast<int*>(d.publicCards.cards), d.publicCards.cardCount, false);
    if (d.dealerChair >= 0 && d.dealerChair < n) panel->updateUserInfo(panel->cChair(d.dealerChair), true);
    potValue = d.pot;
    postBlinds(d, playing);
}

// Two passes from the dealer around the table: one card to each playing chair, then the second.
void GamePokerUSScene::dealHand(const PokerUSData& d, bool playing) {
    CLIENT::CRoom* room = GlobalVar::room;
    PokerChair* panel = getPanel();
    const int me = room->myChair;
    const int n = room->getMaxUser();
    const int hidden = room->jackpotCountdown == 1 ? -2 : -1;
    std::vector<eng::FiniteTimeAction*> deal;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < n; ++k) {
            // The double remainder keeps the chair within 0 to n - 1 even for a negative dealer
            // chair: with n = 9, dealer -1 and k = 0 it gives chair 8.
            const int c = ((d.dealerChair + k) % n + n) % n;
            if (seatStatus(c) != kSeatPlaying) continue;
            const int seat = panel->cChair(c);
            // Each pass hands over the whole hand so far, one card and then two, instead of a
            // single card to add.
            int* cards = ChairUI::prepareCardsMem(pass + 1, hidden);
            CRoomUser* record = room->getUserByChair(c);
            if (record && record->getUserInfo())
                panel->updateUserInfo(seat, record->getUserInfo()->tableMoney, -1);
            if (c == me && c < static_cast<int>(d.hands_count)) {
                // Backs stand in for cards the player's own hand does not hold yet.
                for (int i = 0; i <= pass; ++i)
                    if (i < d.hands[c].cardCount && i < static_cast<int>(d.hands[c].cards_count))
                        cards[i + 1] = d.hands[c].cards[i];
            }
            // In the timed case the step shares ownership of the array, because it is read long
            // after this loop. Otherwise the cards are drawn at once and the array is freed here,
            // and chairs that folded before the onlooker came are shown as folded.
            if (playing) {
                SharedCards owned = sharedCards(cards);
                deal.push_back(eng::DelayTime::create(PokerChair::kDealSeconds));
                deal.push_back(eng::CallFunc::create(
                    [panel, seat, owned] { panel->updateCards(seat, owned.get(), true); }));
            } else {
                panel->updateCards(seat, cards, true);
                if (stateOf(d, c) == kPokerPlayerFolded) panel->fold(seat);
                _deleteTmpMemory(cards);
            }
        }
    }
    // The deal runs on the panel while the blinds run on the scene, so the two sequences play side
    // by side and only their delays keep them in order.
    if (playing && !deal.empty()) panel->runAction(eng::Sequence::create(deal));
}

// The blinds after the deal: each blind's bet, and a second later its label.
void GamePokerUSScene::postBlinds(const PokerUSData& d, bool playing) {
    CLIENT::CRoom* room = GlobalVar::room;
    PokerChair* panel = getPanel();
    const int n = room->getMaxUser();
    const bool emptyBoard = d.publicCards.cardCount == 0;
    std::vector<eng::FiniteTimeAction*> blinds;
    // Leaves half a second per playing user for the deal, so 4 players mean 2 seconds before the
    // first blind. It is not derived from kDealSeconds, so a change to the pace of the deal has to
    // be checked against it.
    blinds.push_back(eng::DelayTime::create(0.5f * room->getNumUserPlaying()));
    for (int k = 0; k < n; ++k) {
        const int c = ((d.smallBlindChair + k) % n + n) % n;
        if (seatStatus(c) != kSeatPlaying) continue;
        // The bet of this round alone: what the chair has put in during the hand minus the part
        // from earlier rounds. Zero or less means there is no bet to show, which the calls below
        // pass on as hideBet.
        const int64_t bet = (c < static_cast<int>(d.handBet_count) ? d.handBet[c] : 0) - d.lastRoundBet;
        const bool big = c == d.bigBlindChair;
        const bool small = c == d.smallBlindChair;
        if (playing) {
            // A player in the hand sees only the two blinds posted, while an onlooker gets the
            // current bet of each playing chair.
            if (!big && !small) continue;
            blinds.push_back(eng::CallFunc::create([this, c, bet] {
                // Raised just for this call, so that handleUserBet does not take the player's own
                // blind for an answer and end his turn on the bar.
                postingBlind = true;
                handleUserBet(c, bet, bet <= 0);
                postingBlind = false;
            }));
            blinds.push_back(eng::DelayTime::create(1.0f));
            // handleUserBet has just given the seat a call or bet label, which the blind's own
            // label replaces. This applies only before the first board cards; a chair that is both
            // blinds is labelled as the big one.
            if (emptyBoard) {
                const int seat = panel->cChair(c);
                const int code = big ? PLACT_BB : PLACT_SB;
                blinds.push_back(
                    eng::CallFunc::create([panel, seat, code] { panel->updatePlayerAction(seat, code); }));
            }
        } else {
            handleUserBet(c, bet, bet <= 0);
            if (stateOf(d, c) == kPokerPlayerFolded) panel->fold(panel->cChair(c));
            if (emptyBoard && big) panel->updatePlayerAction(panel->cChair(c), PLACT_BB);
            if (emptyBoard && small && !big) panel->updatePlayerAction(panel->cChair(c), PLACT_SB);
        }
    }
    if (playing) runAction(eng::Sequence::create(blinds));
}

void GamePokerUSScene::handleChangeTurn(int chair, int seconds) {
    VantoScene::handleChangeTurn(chair, seconds);
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room || !actionBar) return;
    // Must come before a new turn is opened below, so that the previous turn is judged by its own
    // starting count.
    closeMyTurn();
    const PokerUSData d = gameData();
    const int me = room->myChair;
    const int n = room->getMaxUser();
    const bool active = me < n && seatStatus(me) == kSeatPlaying && stateOf(d, me) != kPokerPlayerFolded;
    // Opens the player's turn by noting how many requests have been sent so far; closeMyTurn
    // compares against this number.
    if (chair == me && active) requestsAtMyTurn = actionBar->betRequestsSent;
    const int64_t money = GlobalVar::myInfo ? GlobalVar::myInfo->tableMoney : 0;
    if (chair != me) {
        if (active) actionBar->changeState(kBarStatePreselect);
        actionBar->setDisableState(active ? kBarDisablePreselect : kBarDisableNotInHand);
    }
    // The flag covers only the first turn announced in the hand, whoever has it. If that is
    // somebody else, the player's own later turn takes the ordinary path below, where a
    // pre-selected action is sent.
    if (firstTurnPending) {
        firstTurnPending = false;
        if (chair != me) return;
        // The player's first turn of the hand: a pre-selected action is not sent.
        actionBar->changeState(kBarStateTurn);
        int64_t highest = 0;
        for (int c = 0; c < n; ++c)
            if (stateOf(d, c) == kPokerPlayerIn) highest = std::max(highest, getRoundBet(c));
        const int64_t mine = getRoundBet(me);
        // Chooses the bar's look from the highest bet among the chairs still in, the player's bet
        // and his money. With a highest bet of 200 and 100 already in, 100 more in money is enough
        // to call, while 50 leaves the starting value, cannot cover. Equal bets mean there is
        // nothing to call.
        int disable = kBarDisableCannotCover;
        if (highest == mine)
            disable = kBarDisableNothingToCall;
        else if (highest < mine)
            disable = kBarDisablePreselect;
        else if (highest <= mine + money)
            disable = kBarDisableMustCall;
        actionBar->setDisableState(disable);
        return;
    }
    if (chair != me) return;
    // The flag is raised when board cards are dealt and lowered by the first bet above zero, so
    // while it stands there is nothing to call.
    if (newBettingRound) {
        actionBar->changeState(kBarStateNewRound);
        actionBar->setDisableState(kBarDisableNothingToCall);
    } else {
        actionBar->changeState(kBarStateTurn);
        int64_t highest = 0;
        for (int c = 0; c < n; ++c) highest = std::max(highest, getRoundBet(c));
        const int64_t mine = getRoundBet(me);
        // Compares the player's money with what is missing: with a highest bet of 300 and 100
        // already in, 200 is needed, so 150 cannot cover it and 200 can. The loop above includes
        // the player's own chair, so the highest bet is never below his.
        actionBar->setDisableState(money < highest - mine
                                       ? kBarDisableCannotCover
                                       : (highest != mine ? kBarDisableMustCall : kBarDisableNothingToCall));
    }
    // Sent last, after the bar has been put into its turn state; -1 means nothing was chosen in
    // advance.
    if (actionBar->preselectedAction != -1) actionBar->sendMsg(actionBar->preselectedAction);
}

// Board cards close the betting round: an open turn is ended and the seats' action labels are
// cleared. startGame calls this too, possibly with a count of 0; the pot label is then left alone,
// but potValue is still set.
void GamePokerUSScene::handleDealCard(int* cards, int count, bool animated) {
    VantoScene::handleDealCard(cards, count, animated);
    closeMyTurn();
    newBettingRound = true;
    CLIENT::CRoom* room = GlobalVar::room;
    PokerChair* panel = getPanel();
    if (room && panel)
        for (int c = 0; c < room->getMaxUser(); ++c)
            if (seatStatus(c) == kSeatPlaying) panel->updatePlayerAction(panel->cChair(c), PLACT_NONE);
    const PokerUSData d = gameData();
    if (count > 0 && panel) panel->updatePotMoney(d.pot, animated);
    potValue = d.pot;
    // A choice made for the finished round must not be sent by the next turn, where the bets are
    // different.
    if (actionBar) actionBar->preselectedAction = -1;
}

void GamePokerUSScene::handleUserBet(int chair, int64_t amount, bool hideBet) {
    const PokerUSData d = gameData();
    VantoScene::handleUserBet(chair, amount, hideBet);
    CLIENT::CRoom* room = GlobalVar::room;
    PokerChair* panel = getPanel();
    if (!room || !panel) return;
    const int seat = panel->cChair(chair);
    // The sign of the amount tells the action: 0 is a check, above 0 a call or bet. A negative
    // amount for the player's own chair puts his bar into the out-of-hand state.
    if (amount == 0) panel->updatePlayerAction(seat, PLACT_CHECK);
    if (amount < 0 && chair == room->myChair && actionBar) {
        actionBar->setDisableState(kBarDisableNotInHand);
        actionBar->changeState(kBarStateOutOfHand);
    }
    // The player's own check, call or bet ends his turn on the screen as it is heard back: the
    // bar takes the waiting look now, not when the next turn is announced. His blind, posted on
    // the screen after the deal, is no answer: a turn that came before it stays his.
    if (!postingBlind && amount >= 0 && chair == room->myChair && actionBar && actionBar->barState != 2) {
        actionBar->changeState(2);
        actionBar->setDisableState(4);
    }
    if (amount > 0) {
        newBettingRound = false;
        // Compares the chair's total for the round with the highest total among the others still
        // in. If they stand at 200, reaching 200 is shown as a call and going to 400 as a bet.
        // Starting from -1 means that with no other chair in, the total cannot match and a bet is
        // shown.
        int64_t highest = -1;
        for (int c = 0; c < room->getMaxUser(); ++c)
            if (c != chair && stateOf(d, c) == kPokerPlayerIn) highest = std::max(highest, getRoundBet(c));
        panel->updatePlayerAction(seat, getRoundBet(chair) == highest ? PLACT_CALL : PLACT_BET);
    }
}
