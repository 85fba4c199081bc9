/*
 * Runs a Hong Kong stud table from the deal through the betting turns. Each handler takes a copy
 * of the room's game data, turns hands into counted card arrays and gives them to the seats panel,
 * while the action bar follows whose turn it is. onLoadScene has to build the panel and the bar
 * first, as the handlers draw on them. Hands stay in dealt order in the data, so the kept card is
 * moved to the front at each drawing. The shared roundBets hold the street's bets and decide
 * between check, call and bet. Chairs are room places; cChair turns them into panel seats.
 */
#include "PokerHKScene.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ClientPokerHK.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MenuQuitRoom.h"
#include "MessengerCombo.h"
#include "NetworkManager.h"
#include "PokerHKBar.h"
#include "PokerHKChair.h"
#include "PokerHKHelp.h"
#include "TopStrip.h"
#include "UISelectCardPokerHK.h"
#include "UtilNode.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"

namespace {

// Card ids run from 0 to 51, one for each card of a full deck.
constexpr int kMaxCardId = 51;

// A counted card array owned by the deferred steps that use it, freed with the last of them.
using SharedCards = std::shared_ptr<int>;
SharedCards sharedCards(int* cards) {
    // These arrays come from prepareCardsMem and have to go back through deleteCardsMem, hence the
    // custom deleter.
    return SharedCards(cards, [](int* p) { ChairUI::deleteCardsMem(p); });
}

// Gives 0 for a chair outside the array, a watcher's for instance, so callers needn't check the
// range. Below, 1 is in the hand and 2 is folded.
int stateOf(const PokerHKData& d, int chair) {
    return chair >= 0 && chair < static_cast<int>(d.playerState_count) ? d.playerState[chair] : 0;
}

// The pointer leads into the caller's data copy, so it must not be kept in a deferred step that
// outlives that copy.
const _CardGroup* handOf(const PokerHKData& d, int chair) {
    return chair >= 0 && chair < static_cast<int>(d.hands_count) ? &d.hands[chair] : nullptr;
}

// Held between 0 and the array's size: with five slots, a count of 7 reads as 5 and -1 as 0.
int cardCount(const _CardGroup& g) {
    return std::max(0, std::min<int>(g.cardCount, static_cast<int>(g.cards_count)));
}
// A card without a flag of its own counts as face down, so missing data never reveals it.
bool faceUp(const _CardGroup& g, int i) {
    return i < static_cast<int>(g.cardFlags_count) && g.cardFlags[i] != 0;
}

// The chair's cards as a counted array; ids outside the deck are drawn as backs.
int* countedHand(const _CardGroup& g) {
    const int n = cardCount(g);
    // Filling with -1 first leaves a back wherever an id is refused below: ids 12 and 60 give 2,
    // 12, -1, the leading 2 being the count. The caller has to free the array with deleteCardsMem.
    int* cards = ChairUI::prepareCardsMem(static_cast<unsigned>(n), -1);
    for (int i = 0; i < n; ++i) {
        const int id = g.cards[i];
        if (id >= 0 && id <= kMaxCardId) {
            cards[i + 1] = id;
        } else {
            eng::log("hong kong stud table: card %d of a hand is no card", id);
        }
    }
    return cards;
}

}  // namespace

PokerHKScene* PokerHKScene::create() {
    return eng::createWith(new (std::nothrow) PokerHKScene(), [](PokerHKScene* s) { return s->init(); });
}

void PokerHKScene::registerTable() {
    VantoScene::setTableFactory(kGamePokerHK,
                                [] { return static_cast<VantoScene*>(PokerHKScene::create()); });
}

// The callback holds this scene, so it is cleared in case something else still keeps the dialog.
// The release pairs with the retain in onLoadScene; the other pointers are just dropped, as the
// scene holds no extra reference to them.
PokerHKScene::~PokerHKScene() {
    if (chooseDialog) {
        chooseDialog->callback = nullptr;
        chooseDialog->release();
    }
    chooseDialog = nullptr;
    actionBar = nullptr;
    quitMenu = nullptr;
    help = nullptr;
}

// Null until onLoadScene has set the panel, so handlers test it before drawing.
PokerHKChair* PokerHKScene::getPanel() const {
    return dynamic_cast<PokerHKChair*>(seatsPanel);
}

// Without the right game logic the result is all zero. Its counts are then 0, so stateOf gives 0
// and handOf gives null for every chair.
PokerHKData PokerHKScene::gameData() {
    CLIENT::CRoom* room = GlobalVar::room;
    auto* logic = room ? dynamic_cast<CLIENT::GameLogicPokerHK*>(room->getGameLogic()) : nullptr;
    return logic ? logic->getGameData() : PokerHKData(PokerHKData_init_zero);
}

int PokerHKScene::seatStatus(int chair) {
    CRoomUser* seat = GlobalVar::room ? GlobalVar::room->getUserByChair(chair) : nullptr;
    return seat ? seat->getUserStatus() : -1;
}

// Stands in for the id of a card this viewer may not see. Both values are negative, so neither can
// be mistaken for a card.
int PokerHKScene::hiddenValue() {
    return GlobalVar::room && GlobalVar::room->jackpotCountdown == 1 ? -2 : -1;
}

int64_t PokerHKScene::tableMoneyOf(int chair) {
    CRoomUser* seat = GlobalVar::room ? GlobalVar::room->getUserByChair(chair) : nullptr;
    CUserInfo* info = seat ? seat->getUserInfo() : nullptr;
    return info ? info->tableMoney : 0;
}

// The vector is sized in startGame and handleUserCard; before that, or past its end, a bet reads
// as 0.
int64_t PokerHKScene::getRoundBet(int chair) const {
    return chair >= 0 && chair < static_cast<int>(roundBets.size()) ? roundBets[chair] : 0;
}

bool PokerHKScene::onInit() {
    return true;
}

void PokerHKScene::onLoadScene() {
    const eng::Size screen = util_getScreenSize();
    const float W = screen.width;
    const float H = screen.height;

    // The choose dialog, kept for the table's whole life and shown at every hand.
    chooseDialog = UISelectCardPokerHK::create();
    if (chooseDialog) {
        // The dialog isn't added as a child here, so this reference keeps it alive between hands
        // until the destructor releases it.
        chooseDialog->retain();
        chooseDialog->setName(kNameChooseDialog);
        chooseDialog->setAnchorPoint(eng::Vec2(0, 0));
        chooseDialog->callback = [this](int index) { onChoosePublicCard(index); };
    }

    // The action bar along the bottom, hidden until the first hand.
    actionBar = PokerHKBar::create();
    actionBar->setName(kNameBar);
    actionBar->setAnchorPoint(eng::Vec2(0, 0));
    actionBar->loadGUI(Constants::UI_G_POKERHK_BAR);
    addChild(actionBar, 4);
    actionBar->changeState(2);
    actionBar->setDisableState(0);
    const float barWidth = actionBar->getContentSize().width;
    // Stretches the bar to the screen's width: a 640 wide bar on a 1280 wide screen gets scale 2.
    // A bar without a width keeps its scale instead of dividing by zero.
    if (barWidth > 0) actionBar->setScale(W / barWidth);
    actionBar->setPosition(0, 0);
    actionBar->setVisible(false);
    // The panel, the chat and the help are all placed from this height, so the bar is built before
    // them.
    const float barHeight = static_cast<float>(actionBar->getHeight());

    // The seats panel, as large as the space above the bar allows, centred in it.
    PokerHKChair* panel = PokerHKChair::create();
    panel->setName(kNamePanel);
    panel->loadGUI(Constants::UI_G_POKERHK);
    // getPanel reads this member, so nothing can be drawn on the seats before it is set.
    seatsPanel = panel;
    addChild(panel, 2);
    fitPanelAbove(panel, W, H, barHeight);

    // The chat pair at the right edge just above the bar.
    if (MessengerCombo* chat = MessengerCombo::create()) {
        chat->setName(kNameChat);
        chat->setAnchorPoint(eng::Vec2(1, 0));
        chat->setPosition(W, barHeight);
        addChild(chat, 3);
    }

    // The hand-ranking help at the left edge just above the bar.
    help = PokerHKHelp::create();
    if (help) {
        help->setName(kNameHelp);
        help->setPosition(0, barHeight);
        help->setAnchorPoint(eng::Vec2(0, 0));
        addChild(help, 4);
    }

    // The top strip: the quit menu at the left, the top-up button at the right.
    quitMenu = addTopStrip(this, W, H, {3, 0, 0}, "hong kong stud").quitMenu;
}

void PokerHKScene::handleEndGameDone() {
    VantoScene::handleEndGameDone();
}

void PokerHKScene::activateJackpot(bool won) {
    VantoScene::activateJackpot(won);
}

// The base runs first, so that whatever it puts up for the joining user is there to be removed.
// The loop is needed because one removal by tag takes off a single child.
void PokerHKScene::handleUserJoinRoom(CUserInfo* info, int chair) {
    VantoScene::handleUserJoinRoom(info, chair);
    // This table shows neither the room-information label nor the base's holder.
    while (getChildByTag(kTagRoomInfo)) removeChildByTag(kTagRoomInfo, true);
    removeChildByTag(kTagHolder, true);
    // Compared by uid, since the joining user's record need not be the same object as myInfo.
    if (info && GlobalVar::myInfo && info->uid == GlobalVar::myInfo->uid && actionBar)
        actionBar->setDisableState(0);
}

void PokerHKScene::handleUserLeftRoom(CUserInfo* info, int chair) {
    VantoScene::handleUserLeftRoom(info, chair);
    if (info && GlobalVar::myInfo && info->uid == GlobalVar::myInfo->uid && actionBar)
        actionBar->setDisableState(0);
}

void PokerHKScene::startGame(int seconds) {
    VantoScene::startGame(seconds);
    CLIENT::CRoom* room = GlobalVar::room;
    PokerHKChair* panel = getPanel();
    if (!room || !panel || !actionBar) return;
    actionBar->setVisible(true);
    // A box ticked in the last hand's betting is not carried into this one.
    actionBar->preselectedAction = -1;
    actionBar->changeState(PokerHKBar::STATE_0);
    const PokerHKData d = gameData();
    const int me = room->myChair;
    const int n = std::min(room->getMaxUser(), static_cast<int>(kChairs));
    // A watcher's chair equals the seat count, so it fails the range test: chair 5 at a table of
    // five is not playing.
    const bool playing = me >= 0 && me < n && seatStatus(me) == kSeatPlaying && stateOf(d, me) == 1;
    if (static_cast<int>(roundBets.size()) < n) roundBets.resize(n, 0);
    for (int c = 0; c < n; ++c) {
        // Cleared for empty chairs too; a choice left from the last hand would make
        // handleGameResult swap the wrong hand's cards.
        shownCardChoice[c] = -1;
        CRoomUser* seat = room->getUserByChair(c);
        if (!seat) continue;
        const int64_t bets = c < static_cast<int>(d.handBet_count) ? d.handBet[c] : 0;
        // What the chair has put in since the last round: 500 over the hand less 200 up to that
        // round gives 300.
        roundBets[c] = seat->getUserInfo() ? bets - d.lastRoundBet : 0;
    }
    // More than two cards dealt means the viewer came in during a later street, with a pot already
    // on the table.
    if (d.dealtCount > 2) panel->updatePotMoney(d.pot, false);
    if (playing || d.dealtCount == 2)
        openingDeal(d, playing, seconds);
    else
        drawAsTheyStand(d);
}

// A watcher who comes in after the opening deal: every playing seat at once, the kept card as a
// back in front of the shown one.
void PokerHKScene::drawAsTheyStand(const PokerHKData& d) {
    CLIENT::CRoom* room = GlobalVar::room;
    PokerHKChair* panel = getPanel();
    // These cards were dealt before the viewer came, so they are placed without the dealing
    // animation.
    panel->dealAnimated = false;
    const int hidden = hiddenValue();
    for (int c = 0; c < std::min(room->getMaxUser(), static_cast<int>(kChairs)); ++c) {
        if (seatStatus(c) != kSeatPlaying) continue;
        const _CardGroup* hand = handOf(d, c);
        if (!hand) continue;
        const int seat = panel->cChair(c);
        int* cards = countedHand(*hand);
        const int count = cards[0];
        int firstDown = -1;
        for (int i = 0; i < count; ++i)
            if (!faceUp(*hand, i)) {
                firstDown = i;
                break;
            }
        // With the second card down, the first is the shown one and moves to second place, and a
        // back takes the front: 12 up, 30 down, 7 up is drawn as back, 12, 7. When the first card
        // is the one down, hiding it in place is enough.
        if (firstDown == 1) {
            cards[2] = cards[1];
            cards[1] = hidden;
        } else if (firstDown >= 0 && count > 0) {
            cards[1] = hidden;
        }
        panel->updateCards(seat, cards, true);
        // Comes after updateCards, because folding greys cards that must already be drawn.
        if (stateOf(d, c) == 2) panel->fold(seat);
        panel->updateUserInfo(seat, tableMoneyOf(c), getRoundBet(c));
        ChairUI::deleteCardsMem(cards);
    }
}

// Two passes from the opener around the table, a card every 0.2 s; the choose timers start at
// once and the dialog opens when the deal is done.
void PokerHKScene::openingDeal(const PokerHKData& d, bool playing, int seconds) {
    CLIENT::CRoom* room = GlobalVar::room;
    PokerHKChair* panel = getPanel();
    panel->dealAnimated = true;
    const int n = std::min(room->getMaxUser(), static_cast<int>(kChairs));
    const int hidden = hiddenValue();
    auto* logic = dynamic_cast<CLIENT::GameLogicPokerHK*>(room->getGameLogic());
    int first = logic ? logic->findStartRoundBet() : 0;
    // A negative start, or no game logic, falls back to chair 0.
    if (first < 1) first = 0;
    // A second less than the time given, but at least one: 15 gives 14, while 0 or 1 gives 1.
    const float timer = seconds < 2 ? 1.0f : static_cast<float>(seconds - 1);
    std::vector<SharedCards> one(n), two(n);
    std::vector<bool> chosen(n, false);
    std::vector<eng::FiniteTimeAction*> deal;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < n; ++k) {
            // Starts at the opener and wraps around: with five chairs and an opener at 3 the order
            // is 3, 4, 0, 1, 2.
            const int c = (first + k) % n;
            if (seatStatus(c) != kSeatPlaying) continue;
            const _CardGroup* hand = handOf(d, c);
            const int seat = panel->cChair(c);
            if (pass == 0) {
                // Both arrays are made in the first pass. The panel is given one card and later
                // two, so the second pass adds to the seat instead of starting again.
                one[c] = sharedCards(ChairUI::prepareCardsMem(1, hidden));
                two[c] = sharedCards(ChairUI::prepareCardsMem(2, hidden));
                if (hand && faceUp(*hand, 0)) chosen[c] = true;
            } else if (hand && faceUp(*hand, 1)) {
                chosen[c] = true;
                const int id = cardCount(*hand) > 1 ? hand->cards[1] : -1;
                // A player sees an already chosen second card; a watcher, or an id outside the
                // deck, gets the hidden value.
                two[c].get()[2] = playing && id >= 0 && id <= kMaxCardId ? id : hidden;
            }
            // The step holds its own share of the array, which therefore outlives the two vectors
            // of this method.
            SharedCards cards = pass == 0 ? one[c] : two[c];
            deal.push_back(eng::DelayTime::create(kOpeningDealStep));
            deal.push_back(
                eng::CallFunc::create([panel, seat, cards] { panel->updateCards(seat, cards.get(), true); }));
            if (pass == 1) {
                if (seconds >= 1 && !chosen[c]) panel->changeTurn(seat, timer, 1.0f);
                panel->updateUserInfo(seat, tableMoneyOf(c), getRoundBet(c));
            }
        }
    }
    // Queued behind both passes, so a folded seat's cards are on the table before they are greyed.
    for (int c = 0; c < n; ++c) {
        if (stateOf(d, c) != 2) continue;
        const int seat = panel->cChair(c);
        deal.push_back(eng::CallFunc::create([panel, seat] { panel->fold(seat); }));
    }
    const int me = room->myChair;
    const _CardGroup* mine = handOf(d, me);
    // Needs two cards to choose from, and goes in as the last step so the dialog can't cover a
    // deal still running.
    if (playing && mine && cardCount(*mine) >= 2 && chooseDialog) {
        const int card0 = mine->cards[0];
        const int card1 = mine->cards[1];
        UISelectCardPokerHK* dialog = chooseDialog;
        deal.push_back(eng::CallFunc::create([dialog, card0, card1] { dialog->show(card0, card1); }));
    }
    if (!deal.empty()) runAction(eng::Sequence::create(deal));
}

// Deals the next card of the hand. The notice tells which chairs get one, a negative entry meaning
// none, while the cards drawn come from the game data.
void PokerHKScene::handleUserCard(unsigned count, int* cards) {
    CLIENT::CRoom* room = GlobalVar::room;
    PokerHKChair* panel = getPanel();
    if (!room || !panel) return;
    panel->endTimeoutTurn(-1);
    const PokerHKData d = gameData();
    panel->dealAnimated = true;
    const int n = std::min(room->getMaxUser(), static_cast<int>(kChairs));
    const int me = room->myChair;
    const int hidden = hiddenValue();
    if (count > 0 && cards && n > 0) {
        auto* logic = dynamic_cast<CLIENT::GameLogicPokerHK*>(room->getGameLogic());
        int first = logic ? logic->findStartRoundBet() : 0;
        if (first < 1) first = 0;
        std::vector<eng::FiniteTimeAction*> deal;
        for (unsigned k = 0; k < count; ++k) {
            const int c = static_cast<int>((first + k) % n);
            // The notice holds one entry per chair; a chair past its end gets no card.
            if (c >= static_cast<int>(count) || cards[c] < 0) continue;
            if (cards[c] > kMaxCardId) {
                eng::log("hong kong stud table: card %d for chair %d is no card; not drawn", cards[c], c);
                continue;
            }
            const _CardGroup* hand = handOf(d, c);
            if (!hand) continue;
            int* counted = countedHand(*hand);
            // A shown first card changes places with the kept one, so the kept card is in front in
            // either case: 9 up, 22 down, 40 up becomes 22, 9, 40.
            if (counted[0] >= 2 && faceUp(*hand, 0)) std::swap(counted[1], counted[2]);
            // After the swap the front slot is the kept card, so other players' hands lose its id
            // here; the viewer's own is drawn and then greyed.
            if (c != me && counted[0] >= 1) counted[1] = hidden;
            SharedCards owned = sharedCards(counted);
            const int seat = panel->cChair(c);
            const bool mine = c == me;
            deal.push_back(eng::DelayTime::create(kNextCardStep));
            deal.push_back(eng::CallFunc::create([panel, seat, owned, mine] {
                panel->updateCards(seat, owned.get(), true);
                if (mine) panel->foldCard(seat, 0);
            }));
        }
        if (!deal.empty()) runAction(eng::Sequence::create(deal));
    }
    if (static_cast<int>(roundBets.size()) < n) roundBets.resize(n, 0);
    for (int c = 0; c < n; ++c) {
        if (seatStatus(c) == kSeatPlaying) panel->updatePlayerAction(panel->cChair(c), 0);
        // Bets are compared within one street; left standing, the old amounts would make the next
        // turn ask for money already paid.
        roundBets[c] = 0;
    }
    panel->updatePotMoney(d.pot, true);
    potValue = d.pot;
    if (actionBar) {
        // The new street's betting starts with nothing pre-selected, and no box shows a tick.
        actionBar->preselectedAction = -1;
        actionBar->changeState(PokerHKBar::STATE_0);
    }
}

void PokerHKScene::handleChoosePublicCard(int chair, int index) {
    CLIENT::CRoom* room = GlobalVar::room;
    PokerHKChair* panel = getPanel();
    if (!room || !panel) return;
    // Checked before the chair is used to index shownCardChoice; the room's seat count may be
    // lower than kChairs.
    if (chair < 0 || chair >= kChairs || chair >= room->getMaxUser() || index < 0 || index > 1) {
        eng::log("hong kong stud table: a choice %d of chair %d was refused", index, chair);
        return;
    }
    const int me = room->myChair;
    if (chair == me && chooseDialog && chooseDialog->isShown()) chooseDialog->close();
    const PokerHKData d = gameData();
    const _CardGroup* hand = handOf(d, chair);
    if (!hand) return;
    int* cards = countedHand(*hand);
    if (index == 1) {
        shownCardChoice[chair] = 0;
    } else {
        // The stored value is the reverse of the index: 1 says the first card was shown and the
        // pair is swapped, 0 says the order stands. handleGameResult swaps on the same 1.
        shownCardChoice[chair] = 1;
        if (cards[0] >= 2) std::swap(cards[1], cards[2]);
    }
    // Must follow the swap. Done earlier, it would put the back over the card meant to be shown
    // and leave the kept one open.
    if (chair != me && cards[0] >= 1) cards[1] = hiddenValue();
    const int seat = panel->cChair(chair);
    panel->dealAnimated = false;
    if (cards[0] > 0) panel->updateCards(seat, cards, true);
    panel->endTimeoutTurn(seat);
    if (chair == me) panel->foldCard(seat, 0);
    ChairUI::deleteCardsMem(cards);
}

// Only sends the choice; the cards on the table change in handleChoosePublicCard.
void PokerHKScene::onChoosePublicCard(int index) {
    CommandRequestChoosePublicCard req = CommandRequestChoosePublicCard_init_zero;
    req.cmdId = kCmdRequestChoosePublicCard;
    req.index = index;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&req, CommandRequestChoosePublicCard_fields, 17);
}

void PokerHKScene::handleChangeTurn(int chair, int seconds) {
    VantoScene::handleChangeTurn(chair, seconds);
    if (chooseDialog && chooseDialog->isShown()) chooseDialog->close();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room || !actionBar) return;
    const PokerHKData d = gameData();
    const int me = room->myChair;
    const int n = std::min(room->getMaxUser(), static_cast<int>(kChairs));
    const bool stillIn = me >= 0 && me < n && seatStatus(me) == kSeatPlaying && stateOf(d, me) != 2;
    if (chair != me) {
        if (stillIn) actionBar->changeState(2);
        actionBar->setDisableState(stillIn ? 4 : 0);
        return;
    }
    int64_t highest = 0;
    bool allEqual = true;
    bool any = false;
    for (int c = 0; c < n; ++c) {
        // Chairs that folded or sit out don't count, so a folded player's lower bet can't make the
        // bets look unequal.
        if (stateOf(d, c) != 1) continue;
        const int64_t bet = getRoundBet(c);
        // The first bet found sets the measure instead of being compared with 0. Bets of 100, 100
        // and 300 leave highest at 300 and allEqual false.
        if (any && bet != highest) allEqual = false;
        highest = any ? std::max(highest, bet) : bet;
        any = true;
    }
    actionBar->setCheckBt(allEqual);
    if (d.dealtCount == 2 && allEqual) {
        actionBar->changeState(0);
        actionBar->setDisableState(1);
    } else {
        actionBar->changeState(1);
        const int64_t mine = getRoundBet(me);
        const int64_t money = tableMoneyOf(me);
        // With a highest bet of 300 and 100 of one's own, 200 is owed: 150 in hand gives 3, and
        // 500 gives 2. Nothing owed gives 1.
        actionBar->setDisableState(money < highest - mine ? 3 : (highest != mine ? 2 : 1));
    }
    // An action ticked ahead of the turn is sent as soon as the turn comes; -1 means none was
    // ticked.
    if (actionBar->preselectedAction != -1) actionBar->sendMsg(actionBar->preselectedAction);
}

void PokerHKScene::handleUserBet(int chair, int64_t amount, bool hideBet) {
    CLIENT::CRoom* room = GlobalVar::room;
    PokerHKChair* panel = getPanel();
    if (!room || !panel) return;
    if (chair < 0 || chair >= kChairs || chair >= room->getMaxUser()) {
        eng::log("hong kong stud table: a bet of chair %d was refused", chair);
        return;
    }
    const int seat = panel->cChair(chair);
    panel->endTimeoutTurn(seat);
    const PokerHKData d = gameData();
    VantoScene::handleUserBet(chair, amount, hideBet);
    // Zero is a check. A negative amount gets no label in this method and, for the viewer's own
    // chair, just changes the bar.
    if (amount == 0) panel->updatePlayerAction(seat, PLACT_CHECK);
    if (amount < 0 && chair == room->myChair && actionBar) {
        actionBar->setDisableState(4);
        actionBar->changeState(4);
    }
    if (amount > 0) {
        int64_t highest = -1;
        // The chair's own bet is left out, and the start of -1 can't equal a real bet when nobody
        // else is in. Against 100 and 300, a round bet of 300 is labelled a call and 600 a bet.
        for (int c = 0; c < std::min(room->getMaxUser(), static_cast<int>(kChairs)); ++c)
            if (c != chair && stateOf(d, c) == 1) highest = std::max(highest, getRoundBet(c));
        panel->updatePlayerAction(seat, getRoundBet(chair) == highest ? PLACT_CALL : PLACT_BET);
    }
}
