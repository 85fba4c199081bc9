// The slot machine's client logic: every line of many real spins reads as the server's pay
// table reads it, the player's table money follows the server's, and the pay table's edge cases
// (wilds, unplayed lines, order, doubling) and money beyond single precision.
#include <cstdint>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "ClientGameScenes.h"
#include "ClientMirror.h"
#include "ClientSlot.h"
#include "GlobalVar.h"
#include "PbUtil.h"
#include "SlotFixture.h"

namespace {

// A slot table that writes down the result it is shown.
class RecordingSlot : public BaseScene, public CLIENT::SlotSceneApi {
  public:
    void onGameStart() override { ++starts; }
    void onGameResult(int* symbols, bool* lineWon, int64_t* lineMoney, int freeSpins, bool bigWin) override {
        Result r;
        r.symbols.assign(symbols, symbols + 9);
        r.won.assign(lineWon, lineWon + 5);
        r.money.assign(lineMoney, lineMoney + 5);
        r.freeSpins = freeSpins;
        r.bigWin = bigWin;
        results.push_back(r);
    }
    struct Result {
        std::vector<int> symbols;
        std::vector<bool> won;
        std::vector<int64_t> money;
        int freeSpins = 0;
        bool bigWin = false;
    };
    int starts = 0;
    std::vector<Result> results;
};

class SlotLogicTest : public SlotFixture {
  protected:
    void TearDown() override {
        GlobalVar::curScene = nullptr;
        if (scene) scene->release();
        SlotFixture::TearDown();
    }
    // The client's room for the player at chair 0, fed with every message he is sent.
    CLIENT::GameLogicSlotMachine* openClient(int64_t tableMoney) {
        openSlot(tableMoney);
        scene = new RecordingSlot();
        GlobalVar::curScene = scene;
        logic = new CLIENT::GameLogicSlotMachine();
        mirror.open(
            *table(), [this](int c) { return userAt(c); }, kGameSlotMachine, 0, logic, 0, player->uid, 1);
        // The start message came as the player sat down.
        for (const SentRecord* s : sendsOf(kCmdNotifyStartGame)) mirror.feed(*s);
        onSend = [this](const SentRecord& sent) { mirror.feed(sent); };
        return logic;
    }
    static CLIENT::GameLogicSlotMachine::LineResult serverLine(int a, int b, int c, bool played) {
        const SERVER::sSlotReward r = Slot::getLineBonus(a, b, c, played);
        return {r.type, r.value};
    }

    ClientMirror mirror;
    CLIENT::GameLogicSlotMachine* logic = nullptr;
    RecordingSlot* scene = nullptr;
};

TEST_F(SlotLogicTest, EveryLineOfRealSpinsReadsAsTheServerReadsIt) {
    openClient(50000000);
    ASSERT_EQ(1, scene->starts);
    const int lines[5][3] = {{1, 4, 7}, {0, 3, 6}, {2, 5, 8}, {2, 4, 6}, {0, 4, 8}};
    int wins = 0;
    for (int spinNo = 0; spinNo < 400 && !HasFailure(); ++spinNo) {
        const int played = 1 + spinNo % 5;
        ASSERT_EQ(0, spin(played)) << "spin " << spinNo;
        const CommandNotifyGameResultSlotMachine r = lastResult();
        ASSERT_EQ(static_cast<size_t>(spinNo + 1), scene->results.size());
        const RecordingSlot::Result& shown = scene->results.back();
        EXPECT_EQ(player->tableMoney, mirror.money(0)) << "spin " << spinNo;
        int lastWon = -1;
        for (int l = 0; l < 5; ++l) {
            const bool onLine = l == 0 || r.lines > l;
            const int a = r.items[lines[l][0]], b = r.items[lines[l][1]], c = r.items[lines[l][2]];
            const auto client = logic->getLineBonus(a, b, c, onLine);
            const auto server = serverLine(a, b, c, onLine);
            EXPECT_EQ(server.first, client.first) << "spin " << spinNo << " line " << l;
            // The server gives 8 free spins where the client reads 10; the table shows the
            // server's count of free spins left.
            if (server.first == 1) {
                EXPECT_EQ(server.second, client.second) << "spin " << spinNo << " line " << l;
            }
            EXPECT_EQ(client.first != 0, shown.won[l]);
            if (client.first == 1 || client.first == 3) lastWon = l;
        }
        if (lastWon >= 0) {
            ++wins;
            EXPECT_EQ(r.tableMoney, shown.money[lastWon]) << "spin " << spinNo;
        }
        EXPECT_EQ(r.freeSpins, shown.freeSpins);
    }
    EXPECT_GT(wins, 0);
}

// Pay values as the local server sends them: symbol 9 three times gives free spins, 13 the
// jackpot, 14 is the wild.
TEST_F(SlotLogicTest, PayTableEdgeCases) {
    openClient(100000);
    struct Case {
        int a, b, c;
        bool played;
        int kind, value;
        const char* what;
    };
    const Case cases[] = {
        {14, 14, 14, true, 3, 1, "three wilds on a played line: the jackpot"},
        {14, 14, 14, false, 1, 120, "three wilds off the lines: three 10s"},
        {10, 10, 10, false, 1, 120, "three 10s pay off the lines"},
        {7, 7, 7, false, 0, 0, "other wins pay only on played lines"},
        {7, 6, 7, true, 1, 10, "order does not matter"},
        {14, 6, 8, true, 1, 10, "a wild with 6 and 8 reads as 6, 6, 8"},
        {14, 0, 5, true, 1, 2, "a wild with 0 and 5 reads as two 0s"},
        {14, 3, 5, true, 1, 1, "a wild with 3 and 5 reads as a single 0"},
        {9, 9, 9, true, 2, 10, "free spins"},
        {13, 13, 13, true, 3, 1, "the jackpot symbol"},
        {13, 13, 13, false, 0, 0, "the jackpot symbol off the lines"},
        {1, 2, 3, true, 0, 0, "nothing"},
    };
    for (const Case& k : cases) {
        const auto r = logic->getLineBonus(k.a, k.b, k.c, k.played);
        EXPECT_EQ(k.kind, r.first) << k.what;
        EXPECT_EQ(k.value, r.second) << k.what;
    }
}

// A start message whose pay values would rescan for ever reads as nothing, never hangs.
TEST_F(SlotLogicTest, PayValuesThatRescanForEverReadAsNothing) {
    openClient(100000);
    for (int32_t& v : logic->payValues) v = -3;
    logic->initSlotData();
    EXPECT_EQ(0, logic->getLineBonus(0, 0, 0, true).first);
}

// Money is whole chips: beyond single precision a spin with no win shows the exact money, and a
// doubled win's running totals grow exactly.
TEST_F(SlotLogicTest, RunningMoneyStaysExactBeyondSinglePrecision) {
    openClient(16777217);
    CommandNotifyGameResultSlotMachine r = CommandNotifyGameResultSlotMachine_init_zero;
    r.cmdId = kCmdNotifyGameResult;
    const int nothing[9] = {1, 2, 3, 4, 5, 11, 2, 3, 4};
    for (int i = 0; i < 9; ++i) r.items[r.items_count++] = nothing[i];
    r.tableMoney = 16777217;
    r.lines = 5;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(pbutil::encode(CommandNotifyGameResultSlotMachine_fields, &r, 200, bytes));
    logic->handleNotifyGameResult(bytes.data(), static_cast<unsigned>(bytes.size()));
    ASSERT_FALSE(scene->results.empty());
    for (int l = 0; l < 5; ++l) {
        EXPECT_FALSE(scene->results.back().won[l]);
        EXPECT_EQ(16777217, scene->results.back().money[l]) << "line " << l;
    }

    // Three 7s on the middle row, a 12 on the top row: doubled. Line 1 wins, the rest do not.
    const int64_t start = mirror.money(0);
    const int doubled[9] = {12, 7, 3, 4, 7, 5, 2, 7, 1};
    r.items_count = 0;
    for (int i = 0; i < 9; ++i) r.items[r.items_count++] = doubled[i];
    r.lines = 1;
    r.tableMoney = 123;  // the server's word, taken as the last winning line's entry
    ASSERT_TRUE(pbutil::encode(CommandNotifyGameResultSlotMachine_fields, &r, 200, bytes));
    logic->handleNotifyGameResult(bytes.data(), static_cast<unsigned>(bytes.size()));
    const RecordingSlot::Result& shown = scene->results.back();
    EXPECT_TRUE(shown.won[0]);
    EXPECT_EQ(123, shown.money[0]);
    const int64_t lineWin = 2 * (logic->getLineBonus(7, 7, 7, true).second * table()->getBet() *
                                 (100 - logic->gameParam.jackpotTax) / 100);
    for (int l = 1; l < 5; ++l) EXPECT_EQ(start + lineWin, shown.money[l]) << "line " << l;
    EXPECT_EQ(123, mirror.money(0));
}

// The big-win banner: a line paying over a hundred bets, or the jackpot; not a smaller win.
TEST_F(SlotLogicTest, TheBigWinFlagIsForAPayOverAHundredBetsOrTheJackpot) {
    openClient(100000);
    struct Case {
        int a, b, c;  // the middle row, the one line played
        bool big;
        const char* what;
    };
    const Case cases[] = {
        {10, 10, 10, true, "three 10s pay 120 bets"},
        {13, 13, 13, true, "the jackpot"},
        {7, 6, 7, false, "a win of 10 bets"},
        {1, 2, 3, false, "nothing"},
    };
    for (const Case& k : cases) {
        CommandNotifyGameResultSlotMachine r = CommandNotifyGameResultSlotMachine_init_zero;
        r.cmdId = kCmdNotifyGameResult;
        const int items[9] = {1, k.a, 3, 4, k.b, 11, 2, k.c, 4};
        for (int i = 0; i < 9; ++i) r.items[r.items_count++] = items[i];
        r.lines = 1;
        r.tableMoney = 100000;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(pbutil::encode(CommandNotifyGameResultSlotMachine_fields, &r, 200, bytes));
        logic->handleNotifyGameResult(bytes.data(), static_cast<unsigned>(bytes.size()));
        ASSERT_FALSE(scene->results.empty());
        EXPECT_EQ(k.big, scene->results.back().bigWin) << k.what;
    }
}

}  // namespace
