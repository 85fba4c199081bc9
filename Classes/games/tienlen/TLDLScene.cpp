/*
 * Builds the table screen and turns game events into changes on two widgets, the seats panel and
 * the action bar. buildScreen must have made both before the first event, since the handlers work
 * through them. startGame resets the per-game arrays and redraws every seat, then turns, throws
 * and passes each adjust the panel and pick the bar's state. Cards travel as display rows: slot 0
 * holds the slot count, hand slots come next and table slots follow. Taps on cards go the other
 * way, from the panel through onCardSelected into the bar's selectedCards.
 */
#include "TLDLScene.h"

#include <algorithm>
#include <new>

#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ClientRoom.h"
#include "ClientTLMN.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MenuQuitRoom.h"
#include "MessengerCombo.h"
#include "TLDLBar.h"
#include "TLDLChair.h"
#include "TLMNRule.h"
#include "TopStrip.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "ui/VShake.h"

namespace {

constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 12.0f;

// A group carries its own cardCount beside the array's filled length cards_count; both must be
// positive, and readers below take the smaller of the two so a mismatch cannot read unfilled
// entries.
bool hasCards(const _CardGroup& g) {
    return g.cardCount > 0 && g.cards_count > 0;
}

// A display row of the panel, every slot empty.
std::vector<int> emptyRow() {
    // One element more than kSlots, because element 0 holds the count and the cards start at index
    // 1.
    std::vector<int> row(TLDLChair::kSlots + 1, TLDLChair::kEmptySlot);
    row[0] = TLDLChair::kSlots;
    return row;
}

}  // namespace

void tlShakeScreen() {
    if (GlobalVar::curScene)
        GlobalVar::curScene->runAction(VShake::actionWithDuration(kShakeSeconds, kShakeStrength));
}

TLDLScene* TLDLScene::create() {
    return eng::createWith(new (std::nothrow) TLDLScene(), [](TLDLScene* s) { return s->init(); });
}

SoloTLDLScene* SoloTLDLScene::create() {
    return eng::createWith(new (std::nothrow) SoloTLDLScene(), [](SoloTLDLScene* s) { return s->init(); });
}

void TLDLScene::registerTables() {
    VantoScene::setTableFactory(kGameTLMN, [] { return static_cast<VantoScene*>(TLDLScene::create()); });
    VantoScene::setTableFactory(kGameTLMNRank, [] { return static_cast<VantoScene*>(TLDLScene::create()); });
    VantoScene::setTableFactory(kGameTLMNSolo,
                                [] { return static_cast<VantoScene*>(SoloTLDLScene::create()); });
}

TLDLScene::~TLDLScene() {
    actionBar = nullptr;
    quitMenu = nullptr;
}

TLDLChair* TLDLScene::getPanel() const {
    return dynamic_cast<TLDLChair*>(seatsPanel);
}

// Returns a copy, so a handler works on one snapshot for its whole run. Without a room, or with
// another game's logic, the result is all zero; its playerStates_count of 0 then makes
// updateGameBoard leave early.
TLMNData TLDLScene::gameData() {
    CLIENT::CRoom* room = GlobalVar::room;
    auto* logic = room ? dynamic_cast<CLIENT::CGameLogicTLMN*>(room->getGameLogic()) : nullptr;
    return logic ? logic->getGameData() : TLMNData(TLMNData_init_zero);
}

// Gives -1 for a missing room, a chair out of range or an empty seat, so callers can compare with
// kSeatPlaying without checking the chair first.
int TLDLScene::seatStatus(int chair) {
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room || chair < 0 || chair >= room->getMaxUser()) return -1;
    CRoomUser* seat = room->getUserByChair(chair);
    return seat ? seat->getUserStatus() : -1;
}

bool TLDLScene::isLocalChair(int chair) {
    return GlobalVar::room && chair == GlobalVar::room->myChair;
}

bool TLDLScene::onInit() {
    return true;
}

void TLDLScene::onLoadScene() {
    buildScreen(Constants::UI_G_TLDL, true, 3);
}

void SoloTLDLScene::onLoadScene() {
    buildScreen(Constants::UI_G_TLDL_SOLO, false, 0);
}

// The bar comes first because its height limits how far down the panel reaches and sets where the
// chat sits. The chat also takes the panel's scale, so it has to follow fitPanelAbove.
void TLDLScene::buildScreen(const char* panelLayout, bool shiftPanelTop, int quitMenuZ) {
    const eng::Size screen = util_getScreenSize();
    const float W = screen.width;
    const float H = screen.height;

    actionBar = TLDLBar::create();
    actionBar->setName(kNameBar);
    actionBar->loadGUI(Constants::UI_G_TLDL_BAR);
    addChild(actionBar, 3);
    actionBar->setAnchorPoint(eng::Vec2(0, 0));
    actionBar->setPosition(0, 0);
    const float barWidth = actionBar->getContentSize().width;
    // Stretches the bar to the screen width: a 960 wide layout on a 1920 wide screen gets scale 2.
    // A layout of zero width keeps its scale, which avoids dividing by zero.
    if (barWidth > 0) actionBar->setScale(W / barWidth);
    actionBar->setDisables(TLDLBar::kStateIdle);
    actionBar->setVisible(false);
    const int barHeight = actionBar->getHeight();

    TLDLChair* panel = TLDLChair::create();
    panel->setName(kNamePanel);
    panel->loadGUI(panelLayout);
    seatsPanel = panel;
    addChild(panel, 2);
    // The panel may reach halfway down the bar.
    const float above = fitPanelAbove(panel, W, H, static_cast<float>(barHeight / 2));
    if (shiftPanelTop) panel->shiftTop(above);
    // The panel reports each selection change here, which keeps the bar's list of selected cards
    // in step with what the player sees raised.
    panel->cardSelectCallback = [this](int card, bool selected) { onCardSelected(card, selected); };

    quitMenu = addTopStrip(this, W, H, {3, quitMenuZ, 0}, "tien len").quitMenu;
    if (quitMenu) quitMenu->changeToTwoButtons();

    if (MessengerCombo* chat = MessengerCombo::create()) {
        chat->setName(kNameChat);
        chat->setPosition(W, static_cast<float>(barHeight));
        chat->setAnchorPoint(eng::Vec2(1, 0));
        chat->setScale(panel->getScale());
        addChild(chat, 3);
    }

    actionBar->sortCallback = [panel](int mode) { panel->sortMode = mode; };
}

void TLDLScene::handleUserJoinRoom(CUserInfo* user, int chair) {
    VantoScene::handleUserJoinRoom(user, chair);
}

// Starts a game on screen: the base class goes first, then the seats are filled from the room, the
// board is drawn and the bar is scheduled. Without a room, panel or bar only the base class part
// happens.
void TLDLScene::startGame(int value) {
    VantoScene::startGame(value);
    CLIENT::CRoom* room = GlobalVar::room;
    TLDLChair* panel = getPanel();
    if (!room || !panel || !actionBar) return;
    actionBar->clearSelected();
    actionBar->setVisible(true);
    const TLMNData d = gameData();
    // Limits the loop to chairs the room has and the arrays can hold: a two-seat room gives 2, so
    // chairs 2 and 3 are marked as not in the game.
    const int n = std::min(room->getMaxUser(), kChairs);
    const bool golden = room->jackpotCountdown == 1;
    playerCount = 0;
    for (int c = 0; c < kChairs; ++c) {
        inGame[c] = c < n && seatStatus(c) == kSeatPlaying;
        if (!inGame[c]) continue;
        const int s = panel->cChair(c);
        CRoomUser* seat = room->getUserByChair(c);
        if (seat && seat->getUserInfo())
            panel->updateUserInfo(s, seat->getUserInfo()->tableMoney, static_cast<int64_t>(-1));
        panel->updateCardMini(s, 2, golden);
        ++playerCount;
    }
    // Card ids run from 0 to 51; a value outside that range means no card is preselected.
    if (d.firstCard >= 0 && d.firstCard <= 51) panel->preselectCards.push_back(d.firstCard);
    const bool playing = room->myChair < n && seatStatus(room->myChair) == kSeatPlaying;
    // Must be set before updateGameBoard, which reads the flag to decide whether other seats'
    // cards go into their rows and clears it at the end.
    if (d.state == kStatePlayerDealt) panel->animateDeal = playing;
    _CardGroup none = CardGroup_init_zero;
    updateGameBoard(-1, none, -2, none);
    // Removes a start action still pending from an earlier call, so two of them cannot run on the
    // bar together.
    actionBar->stopActionByTag(kActionBarStart);
    if (playing) {
        TLDLBar* bar = actionBar;
        eng::Action* start =
            eng::Sequence::create(eng::DelayTime::create(kBarStartDelay), eng::CallFunc::create([bar, panel] {
                                      bar->setDisables(TLDLBar::kStateWaiting);
                                      panel->setInteractive(true);
                                  }));
        start->setTag(kActionBarStart);
        actionBar->runAction(start);
    } else {
        actionBar->setDisables(TLDLBar::kStateIdle);
    }
    for (int c = 0; c < kChairs; ++c) {
        frozenChairs[c] = false;
        rankMoney[c] = 0;
        // Chair 0 is a real chair, so -1 marks a rank nobody has taken yet.
        rankChairs[c] = -1;
    }
}

// Redraws seats from the logic's copy. onlyChair -1 means every chair. instantWinChair -2 is the
// ordinary board, -1 puts every drawn seat's cards into its row, and 0 or more restricts the
// drawing to that winner. A myHand with cards replaces the local hand of the copy.
void TLDLScene::updateGameBoard(int onlyChair, _CardGroup myHand, int instantWinChair, _CardGroup winGroup) {
    TLDLChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!panel || !room) return;
    const TLMNData d = gameData();
    if (d.playerStates_count == 0) {
        panel->animateDeal = false;
        return;
    }
    const bool myHandGiven = hasCards(myHand);
    const bool showTable = instantWinChair == -2 && !myHandGiven;
    const int me = room->myChair;
    const int chairs = std::min<int>(static_cast<int>(d.playerStates_count), kChairs);
    for (int i = 0; i < chairs; ++i) {
        const int seat = panel->cChair(i);
        if (!panel->validSeat(seat)) continue;
        // Comes before the chair filters, so a seat that is out or not playing is emptied even
        // when the call asks for another chair.
        if (d.playerStates[i] == kPlayerOut || seatStatus(i) != kSeatPlaying) {
            panel->updateCards(seat, nullptr, true, false, false);
            panel->updateCardNumber(seat, 0);
            continue;
        }
        if (onlyChair != -1 && i != onlyChair) continue;
        // After the game has ended, a full redraw leaves the local seat as it stands, unless that
        // seat is the instant winner.
        if (onlyChair == -1 && i == me && instantWinChair != me && d.state == kStateEnded) continue;
        if (instantWinChair >= 0 && i != instantWinChair) continue;
        std::vector<int> row = emptyRow();
        _CardGroup hand = CardGroup_init_zero;
        // The local hand keeps the order it arrives in, while other hands are sorted first. A
        // chair beyond hands_count ends up with an empty hand.
        if (i == me)
            hand = myHandGiven ? myHand : (i < static_cast<int>(d.hands_count) ? d.hands[i] : hand);
        else if (i < static_cast<int>(d.hands_count))
            hand = TLMNRule::autoSortCards(d.hands[i], 0);
        const int n = std::min<int>(std::min<int>(hand.cardCount, static_cast<int>(hand.cards_count)),
                                    TLDLChair::kHandSlots);
        bool placed = false;
        // On an ordinary redraw another seat's row stays empty, so its card values never reach the
        // panel; they are filled in only for the deal animation or a result.
        if (n > 0 && (i == me || instantWinChair > -2 || panel->animateDeal)) {
            for (int k = 0; k < n; ++k) row[1 + k] = hand.cards[k];
            placed = true;
        }
        // The winner's seat is drawn by updateToitrang, which also needs the winning group, so the
        // ordinary updateCards is not used for it.
        if (placed && i == instantWinChair) {
            const int w = std::min<int>(winGroup.cardCount, static_cast<int>(winGroup.cards_count));
            panel->updateToitrang(seat, winGroup.cards, w);
            return;
        }
        bool tableShown = false;
        if (showTable && i == d.lastThrower && hasCards(d.lastGroup)) {
            // The thrown cards share the row with the hand, so their number is capped at the slots
            // left after kHandSlots.
            const int t =
                std::min<int>(std::min<int>(d.lastGroup.cardCount, static_cast<int>(d.lastGroup.cards_count)),
                              TLDLChair::kSlots - TLDLChair::kHandSlots);
            for (int k = 0; k < t; ++k) row[TLDLChair::kFirstTableSlot + k] = d.lastGroup.cards[k];
            tableShown = true;
        }
        panel->updateCards(seat, row.data(), true, myHandGiven || d.state != kStatePlayerDealt, tableShown);
    }
    panel->animateDeal = false;
}

// Clears the thrown cards and unfolds the seats that may play again. Frozen chairs, chairs not in
// play and chairs already ranked stay as they are: with rankChairs {2, -1, -1, -1}, chair 2 is
// skipped.
void TLDLScene::newRound(const TLMNData& d) {
    TLDLChair* panel = getPanel();
    if (!panel) return;
    panel->clearThrowCards();
    const int chairs = std::min<int>(static_cast<int>(d.playerStates_count), kChairs);
    for (int c = 0; c < chairs; ++c) {
        if (frozenChairs[c] || d.playerStates[c] != kPlayerIn) continue;
        if (std::find(rankChairs, rankChairs + kChairs, c) != rankChairs + kChairs) continue;
        panel->unfold(panel->cChair(c));
    }
}

void TLDLScene::handleChangeTurn(int chair, int seconds) {
    TLDLChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!panel || !room) return;
    // -1 is let through as a turn that belongs to no chair; anything else outside 0 to 3 is
    // dropped before any state changes.
    if (chair < -1 || chair >= kChairs) {
        eng::log("tien len table: a turn for chair %d is outside the table; ignored", chair);
        return;
    }
    const TLMNData d = gameData();
    // The turn coming back to the last thrower means nobody beat the cards, so the round is over.
    // turnChair still holds the previous turn here, and its initial -1 keeps the very first turn
    // from counting as a new round.
    if (chair == d.lastThrower && turnChair >= 0) newRound(d);
    turnChair = chair;
    VantoScene::handleChangeTurn(chair, seconds);
    const int me = room->myChair;
    if (chair == me) {
        actionBar->stopActionByTag(kActionBarStart);
        actionBar->setDisables(TLDLBar::kStateMyTurn);
        return;
    }
    const bool inRange = me >= 0 && me < room->getMaxUser() && me < static_cast<int>(d.hands_count);
    if (!inRange) return;
    const _CardGroup& hand = d.hands[me];
    const bool passed = me < static_cast<int>(d.canTurn_count) && !d.canTurn[me];
    // A player who has passed but is still in the game may hold four pairs that answer a two, a
    // pair of twos or a run of pairs. This case offers the chop buttons outside the player's own
    // turn.
    if (me < static_cast<int>(d.playerStates_count) && d.playerStates[me] == kPlayerIn && passed) {
        const int type = d.lastGroup.groupType;
        if (type == kTypeSingleTwo || type == kTypePairOfTwos || type == kTypeThreePairs ||
            type == kTypeFourPairs) {
            const _CardGroup g = TLMNRule::getNumOfPairs(hand, 4);
            if (g.groupType == kTypeFourPairs) {
                // The four pairs are preselected only if the rules accept them over the group on
                // the table.
                if (TLMNRule::checkCanThrowGroup(g, d.lastGroup)) {
                    const int n = std::min<int>(g.cardCount, static_cast<int>(g.cards_count));
                    for (int k = 0; k < n; ++k) panel->preselectCards.push_back(g.cards[k]);
                }
                const int* stored = panel->seatCards[0];
                if (stored) {
                    // The row is rebuilt in a separate array with the hand slots only, so the
                    // table slots of the redrawn seat 0 come out empty.
                    std::vector<int> copy(static_cast<size_t>(std::max(stored[0], 0)) + 2,
                                          TLDLChair::kEmptySlot);
                    copy[0] = stored[0];
                    for (int j = 1; j <= std::min(stored[0], TLDLChair::kHandSlots); ++j) copy[j] = stored[j];
                    panel->updateCards(0, copy.data(), true, false, false);
                    panel->setInteractive(false);
                    panel->setInteractive(true);
                }
                actionBar->setDisables(TLDLBar::kStateChop);
                return;
            }
        }
    }
    if (hand.cardCount > 0) actionBar->setDisables(TLDLBar::kStateWaiting);
}

// Shows a throw. The arguments are checked in full before the panel is touched, so a refused throw
// leaves the screen unchanged. A count of 0 is valid and may come with null cards.
void TLDLScene::handleCardsThrow(int chair, int* cards, int count, int type, int receiverChair,
                                 int payerChair, int64_t money, bool newRoundFlag) {
    TLDLChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!panel || !room) return;
    if (chair < 0 || chair >= kChairs || count < 0 || count > TLDLChair::kHandSlots ||
        (count > 0 && !cards) || type < kTypeNone || type > kMaxType) {
        eng::log("tien len table: a throw of chair %d (%d cards, type %d) is refused", chair, count, type);
        return;
    }
    for (int k = 0; k < count; ++k) {
        if (cards[k] < 0 || cards[k] > 51) {
            eng::log("tien len table: a throw with card id %d is refused", cards[k]);
            return;
        }
    }
    panel->preselectCards.clear();
    panel->animateDeal = false;
    panel->setInteractive(true);
    const TLMNData d = gameData();
    // Has to run before the new cards are drawn, because newRound clears the thrown cards and
    // would wipe them too.
    if (gameKind() == kGameTLMNRank && newRoundFlag) newRound(d);
    const bool mine = isLocalChair(chair);
    _CardGroup none = CardGroup_init_zero;
    // Another player's throw is redrawn from the logic's copy, where lastThrower and lastGroup
    // supply the table cards.
    if (!mine) updateGameBoard(chair, none, -2, none);
    // The local throw is worked out from the row on display instead, which keeps the player's own
    // card order. Each card leaves the hand slots and enters the first free table slot: throwing 9
    // from 5, 9, 20 leaves 5, 20 in the hand and puts 9 on the table.
    if (mine && count > 0 && panel->seatCards[0]) {
        const int* stored = panel->seatCards[0];
        const int slots = std::max(stored[0], 0);
        std::vector<int> copy(static_cast<size_t>(slots) + 2, TLDLChair::kEmptySlot);
        copy[0] = stored[0];
        for (int j = 1; j <= std::min(slots, TLDLChair::kHandSlots); ++j) copy[j] = stored[j];
        for (int k = 0; k < count; ++k) {
            const int card = cards[k];
            // Takes the card off the bar's selection too, so it cannot be offered again with the
            // next throw.
            onCardSelected(card, false);
            int at = -1;
            for (int j = 1; j <= std::min(slots, TLDLChair::kHandSlots); ++j)
                if (copy[j] == card) {
                    at = j;
                    break;
                }
            if (at < 0) {
                eng::log("----- ERR: throw card");
                return;
            }
            // Closes the gap by moving later hand cards one slot left; the last hand slot is then
            // emptied, since the shift has copied the first table slot into it.
            for (int j = at; j < TLDLChair::kHandSlots; ++j) copy[j] = copy[j + 1];
            copy[TLDLChair::kHandSlots] = TLDLChair::kEmptySlot;
            for (int j = TLDLChair::kFirstTableSlot; j <= std::min(slots, TLDLChair::kSlots); ++j)
                if (copy[j] == TLDLChair::kEmptySlot) {
                    copy[j] = card;
                    break;
                }
        }
        panel->updateCards(0, copy.data(), true, true, type >= 0);
        actionBar->clearSelected();
    }
    // Money moves only when both chairs are valid, so a -1 for either skips this part. The amounts
    // of all playing seats are then read again from the room.
    if (receiverChair >= 0 && payerChair >= 0 && receiverChair < kChairs && payerChair < kChairs) {
        panel->showMoneyEffect(panel->cChair(receiverChair), money, panel->cChair(payerChair));
        util_playSoundNoResponse(Constants::ASS_SND_POT, false);
        for (int c = 0; c < std::min(room->getMaxUser(), kChairs); ++c) {
            if (seatStatus(c) != kSeatPlaying) continue;
            CRoomUser* seat = room->getUserByChair(c);
            if (seat && seat->getUserInfo())
                panel->updateUserInfo(panel->cChair(c), seat->getUserInfo()->tableMoney,
                                      static_cast<int64_t>(-1));
        }
        if (isLocalChair(receiverChair)) util_vibrate();
    }
    util_playSoundNoResponse(Constants::ASS_SND_REVEAL_CARD, false);
    if (type == kTypeThreePairs || type == kTypeFourPairs) tlShakeScreen();
    // The banner waits 1.5 seconds after the throw. The callback captures only the type, so it
    // depends on neither the panel nor the caller's cards array.
    runAction(eng::Sequence::create(eng::DelayTime::create(kBannerAfterThrow),
                                    eng::CallFunc::create([type] { _showAutoText(type, false); })));
    if (mine) actionBar->setDisables(TLDLBar::kStateIdle);
    panel->endTimeoutTurn(panel->cChair(chair));
}

// Shows a pass: the seat is folded and its turn timer ended. The local player's bar goes to the
// waiting state, from which a later turn or chop can raise it again.
void TLDLScene::fold(int chair) {
    TLDLChair* panel = getPanel();
    if (!panel) return;
    if (chair < 0 || chair >= kChairs) {
        eng::log("tien len table: a pass of chair %d is outside the table; ignored", chair);
        return;
    }
    const int seat = panel->cChair(chair);
    panel->fold(seat);
    panel->endTimeoutTurn(seat);
    util_playSoundNoResponse(Constants::ASS_SND_FOLD, false);
    if (isLocalChair(chair) && actionBar) actionBar->setDisables(TLDLBar::kStateWaiting);
}

// Keeps selectedCards packed from index 0 with both counts equal. Selecting a card twice,
// selecting beyond kHandSlots or deselecting an absent card changes nothing.
void TLDLScene::onCardSelected(int card, bool selected) {
    if (!actionBar) return;
    _CardGroup& g = actionBar->selectedCards;
    const int n = std::min<int>(g.cardCount, static_cast<int>(g.cards_count));
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (g.cards[i] == card) {
            at = i;
            break;
        }
    if (selected) {
        if (at >= 0 || n >= TLDLChair::kHandSlots) return;
        g.cards[n] = card;
        g.cardCount = n + 1;
        g.cards_count = static_cast<pb_size_t>(n + 1);
        return;
    }
    if (at < 0) return;
    // Shifts the later cards down to keep the order of selection: removing 17 from 4, 17, 30
    // leaves 4, 30 with both counts at 2.
    for (int i = at; i + 1 < n; ++i) g.cards[i] = g.cards[i + 1];
    g.cardCount = n - 1;
    g.cards_count = static_cast<pb_size_t>(n - 1);
}
