#pragma once
// The real hold'em table scene with a seats panel that writes down, with the game time, every
// call the scene makes on it (and still does it), so tests can check the order and timing of the
// deal, the blinds, the labels and the result.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "ClientRoom.h"
#include "Constants.h"
#include "GamePokerUSScene.h"
#include "GlobalVar.h"
#include "PokerBar.h"
#include "PokerChair.h"
#include "nodes/CreateWith.h"
#include "scene/Director.h"

struct PanelCall {
    double t;  // game time of the call
    std::string
        what;  // "cards", "action", "fold", "money", "pot", "flight", "win", "hl", "hlp", "dealer", "jackpot"
    int seat;
    int64_t value;           // card count, action code, amount
    std::vector<int> cards;  // the counted array's entries (cards, flags)
};

inline double gameTime() {
    return eng::Director::getInstance()->getTotalTime();
}

class RecordingChair : public PokerChair {
  public:
    static RecordingChair* create() {
        return eng::createWith(new (std::nothrow) RecordingChair(),
                               [](RecordingChair* p) { return p->init(); });
    }
    void note(const char* what, int seat, int64_t value, const int* counted = nullptr) {
        PanelCall c{gameTime(), what, seat, value, {}};
        if (counted && counted[0] > 0) c.cards.assign(counted + 1, counted + 1 + counted[0]);
        calls.push_back(c);
    }
    void updateCards(int seat, const int* cards, bool draw) override {
        note("cards", seat, cards ? cards[0] : -1, cards);
        PokerChair::updateCards(seat, cards, draw);
    }
    void updatePlayerAction(int seat, int code) override {
        note("action", seat, code);
        PokerChair::updatePlayerAction(seat, code);
    }
    void fold(int seat) override {
        note("fold", seat, 0);
        PokerChair::fold(seat);
    }
    void updateUserInfo(int seat, int64_t money, int64_t bet) override {
        note("money", seat, money);
        PokerChair::updateUserInfo(seat, money, bet);
    }
    void updateUserInfo(int seat, bool dealer) override {
        note("dealer", seat, dealer);
        PokerChair::updateUserInfo(seat, dealer);
    }
    void updatePotMoney(int64_t amount, bool animate) override {
        note("pot", -1, amount);
        PokerChair::updatePotMoney(amount, animate);
    }
    void showMoneyEffect(int seat, int64_t amount, int fromSeat) override {
        note("flight", seat, amount);
        PokerChair::showMoneyEffect(seat, amount, fromSeat);
    }
    void playWin(int seat) override {
        note("win", seat, 0);
        PokerChair::playWin(seat);
    }
    void highlight(int seat, int* flags) override {
        note("hl", seat, 0, flags);
        PokerChair::highlight(seat, flags);
    }
    void highlightPCards(int* flags) override {
        note("hlp", -1, 0, flags);
        PokerChair::highlightPCards(flags);
    }
    // Calls made from the given time on, of one kind.
    std::vector<PanelCall> since(double t, const std::string& what) const {
        std::vector<PanelCall> out;
        for (const PanelCall& c : calls)
            if (c.t >= t - 1e-9 && c.what == what) out.push_back(c);
        return out;
    }
    std::vector<PanelCall> calls;
};

// What the client logic told the table, with the game time.
struct TableEvent {
    double t;
    std::string what;  // "start", "bet", "turn", "deal", "result"
    int chair;
    int64_t amount;
    int seconds;
    std::vector<int> winners;
    std::vector<int64_t> wins;
};

class RecordingHoldem : public GamePokerUSScene {
  public:
    static RecordingHoldem* create() {
        return eng::createWith(new (std::nothrow) RecordingHoldem(),
                               [](RecordingHoldem* s) { return s->init(); });
    }
    void onLoadScene() override {
        GamePokerUSScene::onLoadScene();
        // The same panel, writing its calls down, in the built one's place.
        PokerChair* built = getPanel();
        panel = RecordingChair::create();
        panel->setName(kNamePanel);
        panel->loadGUI(Constants::UI_G_POKER);
        panel->setAnchorPoint(built->getAnchorPoint());
        panel->setScale(built->getScale());
        panel->setPosition(built->getPosition());
        panel->setContentSize(built->getContentSize());
        removeChild(built, true);
        addChild(panel, 2);
        seatsPanel = panel;
    }
    // A start's "seconds" is the number of occupied seats at that moment (the blinds wait for it).
    void startGame(int value) override {
        events.push_back({gameTime(),
                          "start",
                          -1,
                          value,
                          GlobalVar::room ? GlobalVar::room->getNumUserPlaying() : 0,
                          {},
                          {}});
        GamePokerUSScene::startGame(value);
    }
    void handleUserBet(int chair, int64_t amount, bool hideBet) override {
        events.push_back({gameTime(), "bet", chair, amount, 0, {}, {}});
        GamePokerUSScene::handleUserBet(chair, amount, hideBet);
    }
    void handleChangeTurn(int chair, int seconds) override {
        events.push_back({gameTime(), "turn", chair, 0, seconds, {}, {}});
        GamePokerUSScene::handleChangeTurn(chair, seconds);
    }
    void handleDealCard(int* cards, int count, bool animated) override {
        events.push_back({gameTime(), "deal", -1, count, 0, {}, {}});
        GamePokerUSScene::handleDealCard(cards, count, animated);
    }
    void handleGameResult(int* winners, int count, int64_t* wins, int64_t* money, int seconds) override {
        TableEvent e{gameTime(), "result", -1, 0, seconds, {}, {}};
        if (winners) e.winners.assign(winners, winners + count);
        if (wins) e.wins.assign(wins, wins + 7);
        events.push_back(e);
        resultStates.push_back(gameData());
        resultJackpots.push_back(GlobalVar::room && GlobalVar::room->jackpotCountdown == 1);
        GamePokerUSScene::handleGameResult(winners, count, wins, money, seconds);
    }
    std::vector<TableEvent> of(const std::string& what) const {
        std::vector<TableEvent> out;
        for (const TableEvent& e : events)
            if (e.what == what) out.push_back(e);
        return out;
    }
    RecordingChair* panel = nullptr;
    std::vector<TableEvent> events;
    std::vector<PokerUSData> resultStates;  // the hand as the logic held it at each result
    std::vector<bool> resultJackpots;       // whether a jackpot show came first at each result
};
