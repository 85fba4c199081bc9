/*
 * Two recording subclasses, one of the stud scene and one of its seats panel, log each overridden
 * call before passing it to the base class, so an entry comes ahead of whatever the base call sets
 * off. The scene logs what reaches it from the client logic and copies the game data at starts,
 * turns and results; the panel logs what it is then asked to show. Both stamp entries with the
 * director's total time, so a test can take the time of a scene event and look for the panel calls
 * around it. The panel pointer stays null until onLoadScene has run.
 */
#pragma once
// The real Hong Kong stud table scene with a seats panel that writes down, with the game time,
// every call the scene makes on it (and still does it), so tests can check the order and timing
// of the deal, the choices, the labels and the result.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PokerHKBar.h"
#include "PokerHKChair.h"
#include "PokerHKScene.h"
#include "nodes/CreateWith.h"
#include "scene/Director.h"

// What value holds depends on the kind: the card count for cards, the code for action, an amount
// for money, pot and flight, milliseconds for turn, and 0 for fold, win and hl. Pot calls belong
// to no seat and carry seat -1.
struct HKCall {
    double t;
    std::string what;  // "cards", "action", "fold", "foldCard", "money", "pot", "flight", "win", "hl", "turn"
    int seat;
    int64_t value;
    std::vector<int> cards;
};

inline double studTime() {
    return eng::Director::getInstance()->getTotalTime();
}

class RecordingHKChair : public PokerHKChair {
  public:
    static RecordingHKChair* create() {
        return eng::createWith(new (std::nothrow) RecordingHKChair(),
                               [](RecordingHKChair* p) { return p->init(); });
    }
    // The counted list starts with its own length: {2, 14, 27} stores 14 and 27. That many entries
    // are read after the first, so the length must be true; null or a length of 0 leaves cards
    // empty.
    void note(const char* what, int seat, int64_t value, const int* counted = nullptr) {
        HKCall c{studTime(), what, seat, value, {}};
        if (counted && counted[0] > 0) c.cards.assign(counted + 1, counted + 1 + counted[0]);
        calls.push_back(c);
    }
    void updateCards(int seat, const int* cards, bool draw) override {
        // A value of -1 tells a null list from an empty one, which gives 0.
        note("cards", seat, cards ? cards[0] : -1, cards);
        PokerHKChair::updateCards(seat, cards, draw);
    }
    void updatePlayerAction(int seat, int code) override {
        note("action", seat, code);
        PokerHKChair::updatePlayerAction(seat, code);
    }
    void fold(int seat) override {
        note("fold", seat, 0);
        PokerHKChair::fold(seat);
    }
    void updateUserInfo(int seat, int64_t money, int64_t bet) override {
        note("money", seat, money);
        PokerHKChair::updateUserInfo(seat, money, bet);
    }
    void updatePotMoney(int64_t amount, bool animate) override {
        note("pot", -1, amount);
        PokerHKChair::updatePotMoney(amount, animate);
    }
    void showMoneyEffect(int seat, int64_t amount, int fromSeat) override {
        note("flight", seat, amount);
        PokerHKChair::showMoneyEffect(seat, amount, fromSeat);
    }
    void playWin(int seat) override {
        note("win", seat, 0);
        PokerHKChair::playWin(seat);
    }
    void highlight(int seat, int* flags) override {
        // The flags start with their length too, so cards holds the entries after flags[0], copied
        // before the base call can change them.
        note("hl", seat, 0, flags);
        PokerHKChair::highlight(seat, flags);
    }
    void changeTurn(int seat, float seconds, float fraction) override {
        // Rounded to the nearest millisecond: 14.9996 s becomes 14999.6 + 0.5, cut to 15000.
        note("turn", seat, static_cast<int64_t>(seconds * 1000 + 0.5f));
        PokerHKChair::changeTurn(seat, seconds, fraction);
    }
    // Oldest first; the 1e-9 slack keeps a call made at t itself despite rounding.
    std::vector<HKCall> since(double t, const std::string& what) const {
        std::vector<HKCall> out;
        for (const HKCall& c : calls)
            if (c.t >= t - 1e-9 && c.what == what) out.push_back(c);
        return out;
    }
    std::vector<HKCall> calls;
};

// What the client logic told the table, with the game time.
struct HKEvent {
    double t;
    std::string what;  // "start", "card", "choice", "turn", "bet", "result"
    int chair;
    // The number of cards for card, the index for choice, the money for bet, otherwise 0.
    int64_t amount;
    int seconds;
    std::vector<int> list;  // the new cards by chair, or the best chairs
    std::vector<int64_t> wins;
};

class RecordingHK : public PokerHKScene {
  public:
    static RecordingHK* create() {
        return eng::createWith(new (std::nothrow) RecordingHK(), [](RecordingHK* s) { return s->init(); });
    }
    void onLoadScene() override {
        PokerHKScene::onLoadScene();
        PokerHKChair* built = getPanel();
        panel = RecordingHKChair::create();
        panel->setName(kNamePanel);
        panel->loadGUI(Constants::UI_G_POKERHK);
        // The built panel's placement is copied while it is still a child, since removing it may
        // free it.
        panel->setAnchorPoint(built->getAnchorPoint());
        panel->setScale(built->getScale());
        panel->setPosition(built->getPosition());
        panel->setContentSize(built->getContentSize());
        removeChild(built, true);
        addChild(panel, 2);
        // The scene's own pointer must move as well, or calls through it would go to the removed
        // panel.
        seatsPanel = panel;
    }
    void startGame(int seconds) override {
        events.push_back({studTime(), "start", -1, 0, seconds, {}, {}});
        starts.push_back(gameData());
        PokerHKScene::startGame(seconds);
    }
    void handleUserCard(unsigned count, int* cards) override {
        HKEvent e{studTime(), "card", -1, count, 0, {}, {}};
        if (cards) e.list.assign(cards, cards + count);
        events.push_back(e);
        PokerHKScene::handleUserCard(count, cards);
    }
    void handleChoosePublicCard(int chair, int index) override {
        events.push_back({studTime(), "choice", chair, index, 0, {}, {}});
        PokerHKScene::handleChoosePublicCard(chair, index);
    }
    void handleChangeTurn(int chair, int seconds) override {
        events.push_back({studTime(), "turn", chair, 0, seconds, {}, {}});
        turnStates.push_back(gameData());
        std::vector<int64_t> money(5, 0);
        // Taken before the base call, so turnMoney[k] and turnStates[k] both belong to the k-th
        // turn event.
        for (int c = 0; c < 5; ++c) money[c] = tableMoneyOf(c);
        turnMoney.push_back(money);
        PokerHKScene::handleChangeTurn(chair, seconds);
    }
    void handleUserBet(int chair, int64_t amount, bool hideBet) override {
        events.push_back({studTime(), "bet", chair, amount, 0, {}, {}});
        PokerHKScene::handleUserBet(chair, amount, hideBet);
    }
    void handleGameResult(int* best, int n, int64_t* wins, int64_t* money, int seconds) override {
        HKEvent e{studTime(), "result", -1, 0, seconds, {}, {}};
        if (best) e.list.assign(best, best + n);
        if (wins) e.wins.assign(wins, wins + 5);
        // A row is added only when money is given, so row k matches the k-th result only while
        // each result so far brought one.
        if (money) resultMoney.emplace_back(money, money + 5);
        events.push_back(e);
        resultStates.push_back(gameData());
        PokerHKScene::handleGameResult(best, n, wins, money, seconds);
    }
    std::vector<HKEvent> of(const std::string& what) const {
        std::vector<HKEvent> out;
        for (const HKEvent& e : events)
            if (e.what == what) out.push_back(e);
        return out;
    }
    using PokerHKScene::gameData;
    RecordingHKChair* panel = nullptr;
    std::vector<HKEvent> events;
    std::vector<PokerHKData> starts;
    std::vector<PokerHKData> turnStates;
    std::vector<std::vector<int64_t>> turnMoney;  // each chair's table money at each turn
    std::vector<PokerHKData> resultStates;
    std::vector<std::vector<int64_t>> resultMoney;
};
