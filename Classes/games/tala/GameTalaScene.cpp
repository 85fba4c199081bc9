/*
 * Runs the Tá lả table by turning game events into redraws of the seats panel and states of the
 * action bar. Handlers check the scene and their arguments, take a copy of the game data, set the
 * panel's flags and then draw, mostly through updateGameBoard, which builds one card array per
 * chair. The flag handFromState decides whether the local hand comes from the game data or keeps
 * the order on screen, so it must be set before a redraw. Chairs are the game's numbering and
 * seats the panel's; cChair converts between them.
 */
#include "GameTalaScene.h"

#include <algorithm>
#include <new>

#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MenuQuitRoom.h"
#include "MessengerCombo.h"
#include "PlayerStates.h"
#include "TalaBar.h"
#include "TalaChair.h"
#include "TalaRule.h"
#include "TopStrip.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "ui/AutoFadeText.h"

namespace {

// The game's phase numbers are the panel's state numbers, which is why handleChangeTurn can pass a
// phase straight to setState.
constexpr int kPhaseDealt = TalaChair::kStateDealt;
constexpr int kPhaseDraw = TalaChair::kStateDraw;
// Taken off the screen width as a whole, so the centred panel keeps at least 15 units on each
// side.
constexpr float kPanelMargin = 30.0f;
constexpr float kChangeBetAboveBar = 20.0f;  // design units between the bar's top and the change-bet button

// Card ids run from 0 to 51; the negative value of an empty slot fails the test as well.
bool isCard(int id) {
    return id >= 0 && id <= 51;
}

bool onTalaTable() {
    return dynamic_cast<GameTalaScene*>(GlobalVar::curScene) != nullptr;
}

// The entries of a group as kept, empties included (a hand the scene builds from the panel).
int entriesOf(const _CardGroup& group) {
    return CardUtils::countOf(group);
}

}  // namespace

GameTalaScene* GameTalaScene::create() {
    return eng::createWith(new (std::nothrow) GameTalaScene(), [](GameTalaScene* s) { return s->init(); });
}

// The cast gives the lambda the base pointer as its return type.
void GameTalaScene::registerTable() {
    VantoScene::setTableFactory(kGameTala, [] { return static_cast<VantoScene*>(GameTalaScene::create()); });
}

// Drops the pointers without deleting anything; the bar was added as a child and belongs to the
// node tree.
GameTalaScene::~GameTalaScene() {
    actionBar = nullptr;
    quitMenu = nullptr;
}

// Null until onLoadScene has set seatsPanel, so callers test the result before use.
TalaChair* GameTalaScene::getPanel() const {
    return dynamic_cast<TalaChair*>(seatsPanel);
}

// Returns a copy, so a handler keeps one consistent picture however often it reads it. Without a
// room, or with the logic of another game, the copy is zeroed: its counts are 0 and the loops over
// hands and piles find nothing.
TaLaData GameTalaScene::gameData() {
    CLIENT::CRoom* room = GlobalVar::room;
    auto* logic = room ? dynamic_cast<CLIENT::CGameLogicTala*>(room->getGameLogic()) : nullptr;
    return logic ? logic->getGameData() : TaLaData(TaLaData_init_zero);
}

int GameTalaScene::seatStatus(int chair) {
    CRoomUser* seat = GlobalVar::room ? GlobalVar::room->getUserByChair(chair) : nullptr;
    return seat ? seat->getUserStatus() : kSeatEmpty;
}

int GameTalaScene::myChair() {
    return GlobalVar::room ? GlobalVar::room->myChair : -1;
}

// Limited by both the room and the panel's seat count. Without a room it is 0, which makes the
// range checks in the handlers refuse any chair.
int GameTalaScene::seats() {
    return GlobalVar::room ? std::min(GlobalVar::room->getMaxUser(), static_cast<int>(TalaChair::kSeats)) : 0;
}

// Being in the room is not enough: someone who sits at the table without playing gets false.
bool GameTalaScene::localPlaying() {
    const int me = myChair();
    return me >= 0 && me < seats() && seatStatus(me) == kSeatPlaying;
}

bool GameTalaScene::onInit() {
    return true;
}

void GameTalaScene::onEnter() {
    VantoScene::onEnter();
    eng::Node* holder = changeBetButton ? changeBetButton->getParent() : nullptr;
    // The holder's scale is a divisor below, so zero or less has to stop here.
    if (!actionBar || !holder || holder->getScale() <= 0.0f) return;
    // Above the bar, whose buttons run along the whole bottom edge.
    const float barTop =
        actionBar->getPositionY() + actionBar->getContentSize().height * actionBar->getScale();
    // The bar's top is in scene units and the button's position in its holder's units. With a top
    // of 150 and a holder scale of 0.5 the button goes to 300 + 20 = 320.
    changeBetButton->setPositionY(barTop / holder->getScale() + kChangeBetAboveBar);
}

void GameTalaScene::onLoadScene() {
    const eng::Size screen = util_getScreenSize();
    const float W = screen.width;
    const float H = screen.height;

    actionBar = TalaBar::create();
    actionBar->setName(TalaBar::kName);
    actionBar->loadGUI(Constants::UI_G_TALA_BAR);
    addChild(actionBar, 3);
    actionBar->setAnchorPoint(eng::Vec2(0, 0));
    const float barWidth = actionBar->getContentSize().width;
    // Stretches the bar to the full screen width; its height grows or shrinks by the same factor.
    if (barWidth > 0) actionBar->setScale(W / barWidth);
    actionBar->setState(-1, false);
    // Stays hidden until startGame shows it.
    actionBar->setVisible(false);

    TalaChair* panel = TalaChair::create();
    panel->setName(kNamePanel);
    panel->loadGUI(Constants::UI_G_TALA);
    seatsPanel = panel;
    const float h0 = panel->getContentSize().height;
    addChild(panel, 2);
    const float width = panel->getContentSize().width;
    // Shrinks a panel that is too wide and never enlarges one: a width of 1200 on a screen of 1000
    // gives 970 / 1200, about 0.81.
    if (width > W - kPanelMargin && width > 0) panel->setScale((W - kPanelMargin) / width);
    const float wholeH = static_cast<float>(static_cast<int>(H));
    // Applies when the panel is still too tall after the width step. The new scale is then smaller
    // than the current one, so the width keeps fitting.
    if (h0 * panel->getScale() > wholeH && h0 > 0) panel->setScale(wholeH / h0);
    panel->arrangeForSmallScreen();
    // Uses the sizes measured before arrangeForSmallScreen, so the centring does not depend on
    // what that call moves.
    const float pw = width * panel->getScale();
    const float ph = h0 * panel->getScale();
    panel->setPosition((W - pw) * 0.5f, (H - ph) * 0.5f);
    panel->setAnchorPoint(eng::Vec2(0, 0));
    // Passes the gap left above the panel. With a screen height of 720 and a scaled panel of 600
    // the panel sits at 60 and the gap is 60.
    panel->shiftTop(H - panel->getPositionY() - ph);
    // The callbacks hold raw pointers to the scene and the panel. The selection they report is
    // stored in the action bar.
    panel->pickCallback = [this](int card, bool raised) { onCardSelected(card, raised); };
    panel->sendablesCallback = [this](std::vector<CLIENT::STalaSpendAble> list) {
        onSpendableCardSelected(list);
    };
    actionBar->lowerAllCards = [panel] { panel->pushDownAllCards(); };

    quitMenu = addTopStrip(this, W, H, {3, 1, 1}, "tala").quitMenu;
    if (quitMenu) quitMenu->changeToTwoButtons();

    if (MessengerCombo* chat = MessengerCombo::create()) {
        chat->setName(kNameChat);
        chat->setPosition(W, static_cast<float>(actionBar->getHeight()));
        chat->setAnchorPoint(eng::Vec2(1, 0));
        chat->setScale(panel->getScale());
        addChild(chat, 3);
    }
}

void GameTalaScene::startGame(int value) {
    if (actionBar) actionBar->setVisible(true);
    VantoScene::startGame(value);
    TalaChair* panel = getPanel();
    if (!panel || !GlobalVar::room) return;
    if (actionBar) actionBar->hintArrow = true;
    // A new game must replace whatever the slots still show, so the local hand is read from the
    // game data.
    panel->handFromState = true;
    const TaLaData d = gameData();
    // Picks out the chairs whose hand fills the whole hand row.
    for (int c = 0; c < seats() && c < static_cast<int>(d.hands_count); ++c)
        if (CardUtils::countOf(d.hands[c]) == TalaChair::kHandSlots)
            panel->updateUserInfo(panel->cChair(c), false);
    // The flag must be set before the redraw below. Joining in a later phase leaves it untouched.
    if (d.phase == kPhaseDealt) panel->dealAnimated = true;
    updateGameBoard(-1, CardUtils::emptyGroup(), false, false);
    updateAllMoneys();
}

// --- card rows

int* GameTalaScene::buildSeatArray(int c, const TaLaData& S, const _CardGroup& given, bool handInLastRow,
                                   bool reveal) {
    // Fills one 1-based slot array for a chair: discards first, then melds, then the hand if it
    // may be seen. Slots not written stay kEmpty. The array comes from prepareCardsMem, and the
    // caller must release it with deleteCardsMem.
    TalaChair* panel = getPanel();
    int* A = ChairUI::prepareCardsMem(TalaChair::kSlots, TalaChair::kEmpty);
    const int me = myChair();
    if (c < static_cast<int>(S.piles_count)) {
        const _CardGroup& pile = S.piles[c];
        const int n = CardUtils::countOf(pile);
        // Both ends count, hence the + 1: a row from slot 21 to slot 24 would have room for 4.
        // Later discards beyond that are logged and not drawn.
        const int room = TalaChair::kLastDiscardSlot - TalaChair::kFirstDiscardSlot + 1;
        if (n > room) eng::log("tala table: chair %d has %d discards, the row shows %d", c, n, room);
        for (int i = 0; i < n && i < room; ++i) A[TalaChair::kFirstDiscardSlot + i] = pile.cards[i];
    }
    const _CardGroup stateHand = c < static_cast<int>(S.hands_count) ? S.hands[c] : CardUtils::emptyGroup();
    _AllPhom M = c < static_cast<int>(S.laidMelds_count) ? S.laidMelds[c] : TalaRule::emptyPhom();
    int meldCount = TalaRule::countOfMelds(M);
    const int handCount = CardUtils::countOf(stateHand);
    if (c != me && handCount > 0 && meldCount < TalaRule::countEatCards(stateHand)) {
        // An opponent's eaten cards stand in his meld rows until he lays his melds; the rows
        // hold three melds, and an eaten card past them is not drawn.
        for (int i = 0; i < handCount; ++i) {
            // A nonzero flag marks an eaten card.
            if (stateHand.cardFlags[i] == 0) continue;
            if (meldCount >= TalaRule::kMaxMelds) {
                eng::log("tala table: chair %d has more eaten cards than meld rows", c);
                break;
            }
            M.melds[meldCount] = CardUtils::emptyGroup();
            CardUtils::addCard(M.melds[meldCount], stateHand.cards[i], 1);
            ++meldCount;
        }
    }
    for (int m = 0; m < meldCount; ++m) {
        const _CardGroup& meld = M.melds[m];
        // Each meld has a fixed row of kMeldRowSlots, so the third card of the second meld lands
        // at kFirstMeldSlot + kMeldRowSlots + 2. Cards past the row's end are skipped, or they
        // would run into the next meld.
        for (int i = 0; i < CardUtils::countOf(meld) && i < TalaChair::kMeldRowSlots; ++i)
            A[TalaChair::kFirstMeldSlot + TalaChair::kMeldRowSlots * m + i] = meld.cards[i];
    }

    const bool handGiven = entriesOf(given) > 0;
    // An empty group means that the caller has no hand to impose, and the one from the game data
    // is used.
    _CardGroup H = handGiven ? given : stateHand;
    const bool mine = c == me && localPlaying();
    // Another player's hand is left out unless the result reveals it or the phase is dealt or
    // draw. The discards and melds filled in above are returned in any case.
    if (!(mine || reveal || S.phase == kPhaseDealt || S.phase == kPhaseDraw)) return A;
    // Keeps the order in which the player has his cards on screen, which the game data does not
    // follow. If no card is shown yet, the hand from the game data stays.
    if (c == me && !handGiven && panel && !panel->handFromState) {
        if (const int* shown = shownLocalArray()) {
            _CardGroup kept = CardUtils::emptyGroup();
            for (int n = 1; n <= TalaChair::kHandSlots; ++n)
                if (shown[n] >= 0) CardUtils::addCard(kept, shown[n], 0);
            if (CardUtils::countOf(kept) > 0) {
                // The flags travel with the cards of the state's hand.
                for (int i = 0; i < CardUtils::countOf(kept); ++i) {
                    // Cards read from the screen carry no flags, and without them the reveal below
                    // could not tell eaten cards from the others.
                    const int at = TalaRule::getCardIndex(stateHand, kept.cards[i]);
                    if (at >= 0) kept.cardFlags[i] = stateHand.cardFlags[at];
                }
                H = kept;
            }
        }
    }
    const int start = handInLastRow ? TalaChair::kLastRowSlot : 1;
    if (!reveal) {
        // Copies position by position, so empty entries in a given hand remain gaps on the table.
        for (int i = 0; i < entriesOf(H) && i < TalaChair::kHandSlots; ++i) A[start + i] = H.cards[i];
        return A;
    }
    _CardGroup cut = CardUtils::emptyGroup();
    // Stops at the first entry that is no card, since the sorter is to get real cards.
    for (int i = 0; i < entriesOf(H) && isCard(H.cards[i]); ++i)
        CardUtils::addCard(cut, H.cards[i], H.cardFlags[i]);
    if (CardUtils::countOf(cut) == 0) return A;
    const std::vector<_CardGroup> sorted = TalaRule::autoSortCards(cut);
    // The first arrangement offered is used; if there is none, the cards stay in their present
    // order.
    const _CardGroup& order = sorted.empty() ? cut : sorted.front();
    int slot = start;
    // Eaten cards are left out, and the slot advances just when a card is written, so the rest
    // closes up without gaps.
    for (int i = 0; i < CardUtils::countOf(order) && slot < start + TalaChair::kHandSlots; ++i)
        if (order.cardFlags[i] == 0) A[slot++] = order.cards[i];
    return A;
}

// Seat 0 is the local player's. The array belongs to the panel, so handlers that change a slot
// work on a copy. Slot 0 holds the length, and the test on it lets callers read up to the last
// discard slot.
const int* GameTalaScene::shownLocalArray() const {
    TalaChair* panel = getPanel();
    const int* shown = panel ? panel->cardsOf(0) : nullptr;
    // After the table's first set-up the seat's array has no slots yet.
    return shown && shown[0] >= TalaChair::kLastDiscardSlot ? shown : nullptr;
}

// Chair -1 redraws the whole table. A given hand would then be applied to each playing chair, so
// calls with -1 pass an empty group.
void GameTalaScene::updateGameBoard(int chair, _CardGroup hand, bool handInLastRow, bool reveal) {
    TalaChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!panel || !room) return;
    if (chair < -1 || chair >= seats()) {
        eng::log("tala table: a redraw of chair %d, outside the table, was refused", chair);
        return;
    }
    const TaLaData S = gameData();
    for (int c = 0; c < seats(); ++c) {
        if (chair != -1 && c != chair) continue;
        if (!room->getUserByChair(c)) continue;
        const int seat = panel->cChair(c);
        // A user who sits without playing gets his cards cleared with null, while a chair without
        // a user is not touched.
        if (seatStatus(c) != kSeatPlaying) {
            panel->updateCards(seat, nullptr, true);
            continue;
        }
        int* A = buildSeatArray(c, S, hand, handInLastRow, reveal);
        panel->updateCards(seat, A, true);
        ChairUI::deleteCardsMem(A);
    }
}

// Collects the local player's eaten cards from the flags in the game data and hands their ids to
// the panel.
void GameTalaScene::markStolenCards() {
    TalaChair* panel = getPanel();
    const TaLaData d = gameData();
    const int me = myChair();
    if (!panel || me < 0 || me >= static_cast<int>(d.hands_count)) return;
    const _CardGroup& hand = d.hands[me];
    std::vector<int> eaten;
    for (int i = 0; i < CardUtils::countOf(hand); ++i)
        if (hand.cardFlags[i] != 0) eaten.push_back(hand.cards[i]);
    // Slot 0 is the length, so the ids start at index 1. With no eaten card the panel still gets
    // an array, of length zero.
    int* cards = ChairUI::prepareCardsMem(static_cast<unsigned>(eaten.size()), 0);
    for (size_t i = 0; i < eaten.size(); ++i) cards[i + 1] = eaten[i];
    panel->markCardIDs(cards);
    ChairUI::deleteCardsMem(cards);
}

void GameTalaScene::updateAllMoneys() {
    TalaChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!panel || !room) return;
    for (int c = 0; c < seats(); ++c) {
        CRoomUser* seat = room->getUserByChair(c);
        const CUserInfo* info = seat ? seat->getUserInfo() : nullptr;
        // A chair without a user gets -1 in place of an amount.
        panel->updateUserInfo(panel->cChair(c), info ? info->tableMoney : -1, -1);
    }
}

// The list keeps the order in which cards were raised and holds each card once, even if the same
// raise is reported again. Lowering a card clears lastSelectedCard although others may still be
// raised.
void GameTalaScene::onCardSelected(int card, bool selected) {
    if (!actionBar) return;
    std::vector<int>& list = actionBar->selectedCards;
    if (selected) {
        actionBar->lastSelectedCard = card;
        if (std::find(list.begin(), list.end(), card) == list.end()) list.push_back(card);
    } else {
        actionBar->lastSelectedCard = -1;
        auto at = std::find(list.begin(), list.end(), card);
        if (at != list.end()) list.erase(at);
    }
}

void GameTalaScene::onSpendableCardSelected(std::vector<CLIENT::STalaSpendAble> list) {
    if (actionBar) actionBar->sendables = std::move(list);
}

// --- the game's handlers

void GameTalaScene::handleChangeTurn(int chair, float seconds, float fullSeconds) {
    if (!onTalaTable()) return;
    TalaChair* panel = getPanel();
    if (!panel || !actionBar) return;
    if (chair < -1 || chair >= seats()) {
        eng::log("tala table: a turn for chair %d, outside the table, was refused", chair);
        return;
    }
    // The previous countdown must end before the next starts, whoever had the turn.
    if (panel->turnSeat >= 0) panel->endTimeoutTurn(panel->turnSeat);
    // Chair -1 means that it is nobody's turn.
    if (chair < 0) {
        panel->changeTurn(-1, 0, 1.0f);
        return;
    }
    // The share of the turn still left: 15 of 30 seconds gives 0.5. A total of -1, zero or less
    // counts as a full turn, which also avoids dividing by zero.
    const float fraction = fullSeconds == -1.0f || fullSeconds <= 0 ? 1.0f : seconds / fullSeconds;
    // The countdown shown is one second shorter than the time received.
    panel->changeTurn(panel->cChair(chair), seconds - 1, fraction);
    const int phase = gameData().phase;
    if (chair == myChair()) {
        // The phase comes from the game data and is used as a state below, so a value outside
        // dealt to lay ends with no action offered and the cards locked.
        if (phase < TalaChair::kStateDealt || phase > TalaChair::kStateLay) {
            eng::log("tala table: the player's turn in phase %d, no phase of the game, offers no action",
                     phase);
            actionBar->setState(-1, true);
            panel->setInteractive(false);
            return;
        }
        actionBar->setState(phase, false);
        // Cards picked before this turn must not count towards its first action.
        actionBar->lastSelectedCard = -1;
        actionBar->selectedCards.clear();
        // Unlike the redraws elsewhere, this state is not reset to -1, because the player acts in
        // it during his turn.
        panel->setState(phase);
    } else {
        actionBar->setState(-1, localPlaying());
        panel->setInteractive(false);
    }
}

void GameTalaScene::handleUserGetCard(int chair, int card, int fromChair, int64_t money) {
    if (!onTalaTable()) return;
    TalaChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!panel || !room) return;
    if (chair < 0 || chair >= seats() || !isCard(card)) {
        eng::log("tala table: a card %d for chair %d was refused", card, chair);
        return;
    }
    const TaLaData S = gameData();
    const int me = myChair();
    // A valid source chair means that the card was eaten from that player's discards; any other
    // value means a drawn card.
    const bool eat = fromChair >= 0 && fromChair < seats();
    panel->dealAnimated = false;
    // On another player's move this is false, so a redraw of the whole table leaves the local
    // player's own card order alone.
    panel->handFromState = chair == me;
    const int seat = panel->cChair(chair);
    panel->endTimeoutTurn(seat);

    // The banner needs strictly more than kStrongEatFactor times the room's bet. The phone
    // vibrates just for the two players concerned.
    if (money > kStrongEatFactor * room->minBet) {
        if (AutoFadeText* banner = AutoFadeText::create())
            banner->show(util_getConfig("anchottala", eng::Value("an chot")).asString().c_str(),
                         kBannerSeconds);
        util_playSound(Constants::ASS_SND_ALLIN, false);
        if (chair == me || fromChair == me) util_vibrate();
    }

    if (chair == me) {
        // The new card is put into a copy of the slots on screen, which keeps the player's own
        // order. If nothing is shown yet, the copy starts out empty.
        const int* shown = shownLocalArray();
        int* copy = ChairUI::prepareCardsMem(TalaChair::kSlots, TalaChair::kEmpty);
        if (shown)
            for (int n = 1; n <= TalaChair::kSlots && n <= shown[0]; ++n) copy[n] = shown[n];
        // Takes the first free hand slot; with no free slot the card is not added.
        for (int n = 1; n <= TalaChair::kHandSlots; ++n) {
            if (copy[n] >= 0) continue;
            copy[n] = card;
            break;
        }
        // An eat moves the eater's own last discard onto the pile he ate from: his discard row
        // is taken from the game, or that card would stand in two rows.
        if (chair < static_cast<int>(S.piles_count)) {
            const _CardGroup& pile = S.piles[chair];
            for (int n = TalaChair::kFirstDiscardSlot; n <= TalaChair::kLastDiscardSlot; ++n) {
                const int i = n - TalaChair::kFirstDiscardSlot;
                // Slots beyond the pile are emptied as well, which removes the card that has moved
                // away.
                copy[n] = i < CardUtils::countOf(pile) ? pile.cards[i] : TalaChair::kEmpty;
            }
        }
        panel->setState(TalaChair::kStateDraw);
        panel->updateCards(seat, copy, false);
        panel->setState(-1);
        ChairUI::deleteCardsMem(copy);
        // An eat changes other rows too, so the other chairs are redrawn; the eater's own seat has
        // just been drawn from the copy.
        if (eat) {
            for (int c = 0; c < seats(); ++c)
                if (c != chair) updateGameBoard(c, CardUtils::emptyGroup(), false, false);
            markStolenCards();
        }
    } else if (eat) {
        updateGameBoard(-1, CardUtils::emptyGroup(), false, false);
        panel->setState(-1);
    } else {
        panel->setState(TalaChair::kStateDraw);
        updateGameBoard(chair, CardUtils::emptyGroup(), false, false);
        panel->setState(-1);
    }
    // What follows is the payment for an eaten card, and a drawn card costs nothing.
    if (!eat) return;

    const int loserSeat = panel->cChair(fromChair);
    panel->showMoneyEffect(seat, money, loserSeat);
    CRoomUser* loser = room->getUserByChair(fromChair);
    // The loser's label drops at once, while the taker's rises after kMoneyLabelDelay, behind the
    // money effect. His amount is read now and captured by value.
    if (loser && loser->getUserInfo())
        panel->updateUserInfo(loserSeat, loser->getUserInfo()->tableMoney, int64_t(-1));
    CRoomUser* taker = room->getUserByChair(chair);
    if (taker && taker->getUserInfo()) {
        const int64_t amount = taker->getUserInfo()->tableMoney;
        panel->runAction(eng::Sequence::create(eng::DelayTime::create(kMoneyLabelDelay),
                                               eng::CallFunc::create([panel, seat, amount] {
                                                   panel->updateUserInfo(seat, amount, int64_t(-1));
                                               })));
    }
    util_playSound(Constants::ASS_SND_POT, false);
    // Uses the copy of the game data taken at the start of the handler; two or more eaten cards
    // add the extra sound.
    if (chair < static_cast<int>(S.hands_count) && TalaRule::countEatCards(S.hands[chair]) >= 2)
        util_playSound(Constants::ASS_SND_ALLIN, false);
}

void GameTalaScene::handleUserThrowCard(int chair, int card) {
    if (!onTalaTable()) return;
    TalaChair* panel = getPanel();
    if (!panel || !actionBar) return;
    if (chair < 0 || chair >= seats() || !isCard(card)) {
        eng::log("tala table: a discard of card %d by chair %d was refused", card, chair);
        return;
    }
    const int me = myChair();
    panel->dealAnimated = false;
    panel->handFromState = chair == me;
    const int seat = panel->cChair(chair);
    if (chair != me) {
        updateGameBoard(chair, CardUtils::emptyGroup(), false, false);
    } else {
        const int* shown = shownLocalArray();
        int at = -1;
        // Searches the whole array, not just the hand. A missing array leaves at at -1, so the
        // code after the check can rely on shown.
        for (int n = 1; shown && n <= shown[0]; ++n)
            if (shown[n] == card) {
                at = n;
                break;
            }
        if (at < 0) {
            eng::log("----- ERR: throw card");
            return;
        }
        int* copy = ChairUI::prepareCardsMem(TalaChair::kSlots, TalaChair::kEmpty);
        for (int n = 1; n <= TalaChair::kSlots && n <= shown[0]; ++n) copy[n] = shown[n];
        // Closes the gap in the hand: with the card in slot 4, slot 5 moves to 4, slot 6 to 5 and
        // so on, and the last hand slot becomes empty. The limit keeps the shift out of the rows
        // behind the hand.
        if (at <= TalaChair::kHandSlots) {
            for (int n = at; n < TalaChair::kHandSlots; ++n) copy[n] = copy[n + 1];
            copy[TalaChair::kHandSlots] = TalaChair::kEmpty;
        }
        // The card goes to the first free discard slot, so the row stays in the order of play.
        for (int n = TalaChair::kFirstDiscardSlot; n <= TalaChair::kLastDiscardSlot; ++n) {
            if (copy[n] >= 0) continue;
            copy[n] = card;
            break;
        }
        panel->updateCards(seat, copy, true);
        ChairUI::deleteCardsMem(copy);
        actionBar->setState(-1, true);
    }
    panel->endTimeoutTurn(seat);
    util_playSound(Constants::ASS_SND_REVEAL_CARD, false);
}

void GameTalaScene::handleUserSpendCard(int chair, int* targetChairs, int* cards, int* meldIndexes,
                                        int count) {
    if (!onTalaTable()) return;
    TalaChair* panel = getPanel();
    if (!panel) return;
    if (chair < 0 || chair >= seats() || count < 0 ||
        (count > 0 && (!targetChairs || !cards || !meldIndexes))) {
        eng::log("tala table: a send of %d cards by chair %d was refused", count, chair);
        return;
    }
    const int me = myChair();
    bool involved = false;
    // The entries are checked before anything is drawn, so one bad entry refuses the whole send
    // and leaves the table unchanged.
    for (int i = 0; i < count; ++i) {
        if (targetChairs[i] < 0 || targetChairs[i] >= seats() || !isCard(cards[i]) || meldIndexes[i] < 0 ||
            meldIndexes[i] >= TalaRule::kMaxMelds) {
            eng::log("tala table: a send of card %d onto meld %d of chair %d was refused", cards[i],
                     meldIndexes[i], targetChairs[i]);
            return;
        }
        // The local player is also concerned when a card lands on his melds; his hand is then read
        // afresh from the game data.
        if (targetChairs[i] == me) involved = true;
    }
    panel->setState(TalaChair::kStateSend);
    panel->handFromState = involved || chair == me;
    // The state and the sending seat apply just to this redraw and are reset right after it. The
    // cards drawn come from the game data, not from the arrays received.
    panel->sendingSeat = panel->cChair(chair);
    updateGameBoard(-1, CardUtils::emptyGroup(), false, false);
    panel->sendingSeat = -1;
    panel->setState(-1);
    util_playSound(Constants::ASS_SND_REVEAL_CARD, false);
}

void GameTalaScene::handleUserShowCard(int chair, _AllPhom melds) {
    if (!onTalaTable()) return;
    TalaChair* panel = getPanel();
    if (!panel || !actionBar) return;
    if (chair < 0 || chair >= seats()) {
        eng::log("tala table: melds of chair %d, outside the table, were refused", chair);
        return;
    }
    const int me = myChair();
    panel->handFromState = chair == me;
    if (chair != me) {
        updateGameBoard(chair, CardUtils::emptyGroup(), false, false);
    } else {
        actionBar->setState(TalaChair::kStateLay, false);
        actionBar->lastSelectedCard = -1;
        actionBar->selectedCards.clear();
        // Builds what is left of the hand by dropping the shown cards found in one of the melds.
        // Empty slots never count as laid, so they are passed on too and the remaining cards keep
        // their order.
        _CardGroup rest = CardUtils::emptyGroup();
        if (const int* shown = shownLocalArray()) {
            for (int n = 1; n <= TalaChair::kHandSlots; ++n) {
                bool laid = false;
                for (int m = 0; m < TalaRule::countOfMelds(melds) && !laid; ++m)
                    laid = shown[n] >= 0 && TalaRule::getCardIndex(melds.melds[m], shown[n]) >= 0;
                if (!laid) CardUtils::addCard(rest, shown[n], 0);
            }
        }
        // A rest with entries takes precedence over the hand in the game data. If nothing was on
        // screen, rest is empty and the game data's hand is drawn.
        updateGameBoard(chair, rest, false, false);
        panel->pushDownAllCards();
        panel->setState(-1);
    }
    util_playSound(Constants::ASS_SND_REVEAL_CARD, false);
}
