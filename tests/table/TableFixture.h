/*
 * Records what a table scene does at its two edges so that tests can assert on it: calls on the
 * seats panel become strings in `calls`, and request bytes passed to the network manager's test
 * hook land in `sent`. openRoom builds the room, its logic and the players and publishes them
 * through GlobalVar; showTable then runs a scene on that state and seats the players; deliver must
 * pass the transport delay before requests are counted. The globals and the room hold raw pointers
 * to objects the fixture owns, so a test that opens several rooms clears them between rounds.
 */
#pragma once
// A table scene on the engine's deterministic clock, headless, with a client room and its game
// logic but no server: every request the table sends is written down instead of delivered. The
// seats panel is a recording stand-in that maps chair n to screen seat n.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ChairUI.h"
#include "ClientGameLogic.h"
#include "ClientGameScenes.h"
#include "ClientPokerUS.h"
#include "ClientRoom.h"
#include "Command.pb.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MenuQuitRoom.h"
#include "NetworkManager.h"
#include "PbUtil.h"
#include "Room.pb.h"
#include "UtilNode.h"
#include "VantoScene.h"
#include "base/UiTestEnv.h"
#include "nodes/CreateWith.h"

// The seats panel's calls the table makes, written down; seat = chair.
class RecordingPanel : public ChairUI {
  public:
    static RecordingPanel* create() {
        return eng::createWith(new (std::nothrow) RecordingPanel(),
                               [](RecordingPanel* p) { return p->init(); });
    }
    void note(const std::string& call) { calls.push_back(call); }
    // Compares whole strings, so a test must spell a call exactly as its override writes it:
    // "setUid 1 10" does not match "setUid 1 101". The position of the call in the list plays no
    // part.
    bool saw(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }
    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    // With chair and seat numbers equal, a recorded "fold 1" can be read directly as chair 1.
    int cChair(int chair) override { return chair; }
    int sChair(int seat) override { return seat; }
    void initFirstTime() override { note("initFirstTime"); }
    // A seat out of range returns 0 and leaves no note. The uid is kept and written as a signed
    // number, so a seat cleared with the unsigned form of -1 reads "setUid 0 -1" and not
    // 4294967295.
    int setUid(int seat, unsigned uid) override {
        if (seat < 0 || seat >= MAX_SEATS) return 0;
        seatUid[seat] = static_cast<int32_t>(uid);
        note("setUid " + std::to_string(seat) + " " + std::to_string(static_cast<int32_t>(uid)));
        return 1;
    }
    // Uses the same signed cast as setUid, so both sides compare alike. The lowest matching seat
    // wins, and -1 means that no seat matches.
    int getChairByUid(unsigned uid) override {
        for (int s = 0; s < MAX_SEATS; ++s)
            if (seatUid[s] == static_cast<int32_t>(uid)) return s;
        return -1;
    }
    int getUidByChair(int seat) override { return seat >= 0 && seat < MAX_SEATS ? seatUid[seat] : -1; }
    void validateAllSitStates() override { note("validate"); }
    void endTimeoutTurn(int seat) override { note("endTimeout " + std::to_string(seat)); }
    void updateUserInfo(int seat, const char* name, const char*) override {
        note("name " + std::to_string(seat) + " " + name);
    }
    void updateUserInfo(int seat, int64_t money, int64_t bet) override {
        note("money " + std::to_string(seat) + " " + std::to_string(money) + " " + std::to_string(bet));
    }
    void updateUserInfo(int seat, bool dealer) override {
        note("dealer " + std::to_string(seat) + " " + (dealer ? "1" : "0"));
    }
    void updatePlayerAction(int seat, int action) override {
        note("action " + std::to_string(seat) + " " + std::to_string(action));
    }
    // The card pointer is not read, so a test may deal with a null array and a count.
    void showPublicCards(int count, int*) override { note("public " + std::to_string(count)); }
    void changeTurn(int seat) override { note("turn " + std::to_string(seat)); }
    // Seconds are cut to a whole number for the note, so 14.9 is written as 14. This overload also
    // sets turnSeat, which the one without a time leaves alone.
    void changeTurn(int seat, float seconds, float) override {
        turnSeat = seat;
        note("turn " + std::to_string(seat) + " " + std::to_string(static_cast<int>(seconds)));
    }
    void fold(int seat) override { note("fold " + std::to_string(seat)); }
    void endGame(int seat) override { note("endGame " + std::to_string(seat)); }
    void updateAllPlayerPos(int chair) override { note("rotate " + std::to_string(chair)); }
    void updateJackpot(int64_t amount, bool won) override {
        note("jackpot " + std::to_string(amount) + " " + (won ? "1" : "0"));
    }
    void showBuyinDlg() override { note("buyin"); }

    std::vector<std::string> calls;

  protected:
    RecordingPanel() = default;
};

// A table scene with the recording panel (or none, as the slot table).
class PanelTable : public VantoScene {
  public:
    static PanelTable* create(bool withPanel) {
        return eng::createWith(new (std::nothrow) PanelTable(withPanel),
                               [](PanelTable* t) { return t->init(); });
    }
    // `panel` and `seatsPanel` name the same object: the base works through seatsPanel, while
    // `panel` keeps the recording type for the assertions. Without a panel both steps are skipped.
    void onLoadScene() override {
        if (!withPanel) return;
        panel = RecordingPanel::create();
        seatsPanel = panel;
        addChild(panel, 2);
    }
    int endGameDone = 0;
    void handleEndGameDone() override {
        ++endGameDone;
        VantoScene::handleEndGameDone();
    }
    RecordingPanel* panel = nullptr;

  protected:
    explicit PanelTable(bool withPanel) : withPanel(withPanel) {}
    bool withPanel;
};

class TableFixture : public UiTest {
  protected:
    static constexpr int kHoldem = 3;
    static constexpr int kMe = 0;
    // openRoom derives the buy-in limits from this bet: 10 * 1000 = 10,000 at least and 200 * 1000
    // = 200,000 at most.
    static constexpr int64_t kBet = 1000;

    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_GUI, false));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_BASE, false));
        ASSERT_TRUE(util_loadTexAtl("table", false));
        // The bytes are copied, so `sent` does not depend on the sender's buffer. The lambda holds
        // `this`, which is why TearDown has to unset the hook before the fixture goes away.
        CLIENT::NetworkManager::frontDoorForTest = [this](const unsigned char* bytes, unsigned length) {
            sent.emplace_back(bytes, bytes + length);
        };
        MenuQuitRoom::doneQuitRoom();
    }
    // The hook goes first, so requests made while closing no longer reach `sent`. The room is
    // destroyed while the players it points to still live, since `players` is released only with
    // the fixture.
    void TearDown() override {
        CLIENT::NetworkManager::frontDoorForTest = nullptr;
        MenuQuitRoom::doneQuitRoom();
        if (room) {
            room->destroy();
            GlobalVar::room = nullptr;
        }
        room.reset();
        GlobalVar::myInfo = nullptr;
        // openRoom registers logic factories globally; kinds 0 to 7 are emptied here so that they
        // do not carry over into another test.
        for (int kind = 0; kind < 8; ++kind) CLIENT::setGameLogicFactory(kind, nullptr);
        UiTest::TearDown();
        CLIENT::NetworkManager::destroyInstance();
    }

    // A room of the game with `seats` chairs, the player at chair 0 and others at 1..others;
    // all of them playing when `playing`.
    void openRoom(int kind, int seats, int others, bool playing, int64_t money = 100000) {
        GlobalVar::curGameSvrId = kind;
        room = std::make_unique<CLIENT::CRoom>();
        room->init(4, seats, 4, 3);
        room->minBet = kBet;
        room->minBuyIn = 10 * kBet;
        room->maxBuyIn = 200 * kBet;
        CLIENT::registerGameLogics();
        CLIENT::CAbstractGameLogic* logic = CLIENT::createGameLogic(kind);
        // A kind for which no logic is created still gets a working room through the plain logic.
        // The logic is given its room before init runs.
        if (!logic) logic = new CLIENT::PlainGameLogic();
        logic->room = room.get();
        SGameLogicParam param = SGameLogicParam_init_zero;
        logic->init(param);
        // The bound is inclusive because chair 0 is the local player: others = 1 makes two
        // players, with uids 100 and 101.
        for (int c = 0; c <= others; ++c) {
            SUserLoginData data;
            data.uid = 100 + c;
            players.push_back(std::make_unique<CUserInfo>(data));
            players.back()->tableMoney = money;
            players.back()->money = money;
            players.back()->userName = "player" + std::to_string(c);
        }
        // Players are appended but read from index 0, so `players` must be empty when openRoom is
        // called; otherwise the previous round's player would be joined again.
        GlobalVar::myInfo = players[0].get();
        ASSERT_EQ(kMe, room->openAndJoinRoom(players[0].get(), logic, 0, kMe, playing ? 1 : 0));
        for (int c = 1; c <= others; ++c) room->handleUserJoinRoom(players[c].get(), c);
        if (playing)
            for (int c = 0; c <= others; ++c) room->users[c].setUserStatus(kSeatPlaying);
        GlobalVar::room = room.get();
    }

    // The table running as the current scene; its players seated on the panel.
    PanelTable* showTable(bool withPanel = true) {
        PanelTable* table = PanelTable::create(withPanel);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_NE(table, nullptr);
        director->runWithScene(util_createSceneWithLayer(table));
        frames(1);
        // The players joined the room before this scene existed, so their joins are repeated to
        // the scene, with the index as the chair.
        if (room)
            for (size_t c = 0; c < players.size(); ++c)
                table->handleUserJoinRoom(players[c].get(), static_cast<int>(c));
        return table;
    }

    // The command ids of the requests sent so far (after their delivery delay).
    std::vector<int> sentIds() const {
        std::vector<int> ids;
        for (const std::vector<unsigned char>& bytes : sent) {
            Command header = Command_init_zero;
            // Bytes that do not decode count as -1 instead of being dropped, so the ids stay in
            // step with the entries of `sent`.
            ids.push_back(pbutil::decode(Command_fields, bytes.data(), bytes.size(), &header) ? header.cmdId
                                                                                              : -1);
        }
        return ids;
    }
    // Decodes the whole of `sent` on each call, so clearing `sent` restarts the count. A request
    // still in its delivery delay is not counted yet.
    int countSent(int cmdId) const {
        int n = 0;
        for (int id : sentIds()) n += id == cmdId;
        return n;
    }
    // Lets the transport's delivery delay pass.
    void deliver() { run(0.1f); }

    std::unique_ptr<CLIENT::CRoom> room;
    // The index is the chair. Holding pointers keeps each player's address fixed when the vector
    // grows, which the room and GlobalVar::myInfo rely on.
    std::vector<std::unique_ptr<CUserInfo>> players;
    std::vector<std::vector<unsigned char>> sent;
};
