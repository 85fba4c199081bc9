/*
 * Works out what a spin shows, while the server's message decides the symbols and the final money.
 * onGameStart fills payValues and then builds payTable from them, which has to happen before a
 * result can be read. For a result, handleNotifyGameResult lays five lines over the nine cells,
 * getLineBonus tries each line in every order, and scan looks the symbols up, sometimes reading a
 * line again as other symbols. The scene then gets the winning lines, the growing totals and the
 * big-win mark.
 */
#include "ClientSlot.h"

#include "ClientGameScenes.h"
#include "ClientLogicUtil.h"
#include "CommandIds.h"
#include "ResultCodes.h"

namespace CLIENT {

namespace {

constexpr const char* kGame = "slot";
// Each entry's symbols and the pay value it takes as its reward.
constexpr int kTable[GameLogicSlotMachine::kEntries][4] = {
    {0, -1, -1, 0},   {0, 0, -1, 1},    {0, 0, 0, 2},     {1, 1, 1, 3},     {2, 2, 2, 4},
    {3, 3, 3, 5},     {4, 4, 4, 6},     {5, 5, 5, 7},     {6, 6, 7, 8},     {6, 6, 8, 8},
    {7, 7, 6, 8},     {7, 7, 8, 8},     {8, 8, 6, 8},     {8, 8, 7, 8},     {6, 7, 8, 8},
    {6, 6, 6, 9},     {7, 7, 7, 10},    {8, 8, 8, 11},    {9, 9, 9, 15},    {10, 10, 10, 12},
    {11, 11, 11, 13}, {12, 12, 12, 14}, {13, 13, 13, 19}, {14, -1, -1, 16}, {14, 14, -1, 17},
    {14, 14, 14, 18},
};
// The server's pay values end every rescan within three; values from a message that would
// rescan for ever stop here and read as nothing.
constexpr int kMaxRescans = 8;
// One of these in any of the nine cells doubles the line winnings, even off a winning line.
constexpr int kDoubleSymbol = 12;

bool matches(int want, int got) {
    return want == -1 || want == got;
}

}  // namespace

int GameLogicSlotMachine::onServerMsg(int cmd, const unsigned char* data, unsigned len) {
    return cmd == kCmdNotifyGameResult ? handleNotifyGameResult(data, len) : 0;
}

// The rewards in payTable are copies of payValues, so initSlotData has to run after the values are
// stored. A list shorter than kPayValues leaves the remaining values as they were.
void GameLogicSlotMachine::onGameStart(const unsigned char* data, unsigned len) {
    CommandNotifyStartSlotMachine start = CommandNotifyStartSlotMachine_init_zero;
    if (!decodeMsg(data, len, CommandNotifyStartSlotMachine_fields, start, kGame)) return;
    markGameStarted();
    for (pb_size_t i = 0; i < start.rewardValues_count && i < kPayValues; ++i)
        payValues[i] = start.rewardValues[i];
    initSlotData();
    if (SlotSceneApi* scene = currentScene<SlotSceneApi>()) scene->onGameStart();
}

// The fourth column of kTable is an index into payValues, not a reward: entry {0, 0, 0, 2} gets
// payValues[2].
void GameLogicSlotMachine::initSlotData() {
    for (int e = 0; e < kEntries; ++e) {
        for (int k = 0; k < 3; ++k) payTable[e].symbols[k] = kTable[e][k];
        payTable[e].reward = payValues[kTable[e][3]];
    }
}

GameLogicSlotMachine::LineResult GameLogicSlotMachine::compareSlots(int a, int b, int c, bool played) const {
    return scan(a, b, c, played, 0);
}

// Searches from the last entry to the first, so the narrower entries of a symbol come before its
// wildcard ones: 14 14 14 is tried before 14 14 -1, and that before 14 -1 -1. An entry that gives
// nothing for this line lets the search go on.
GameLogicSlotMachine::LineResult GameLogicSlotMachine::scan(int a, int b, int c, bool played,
                                                            int depth) const {
    if (depth > kMaxRescans) {
        eng::log("slot logic: the pay table rescans without end; the line reads as nothing");
        return {0, 0};
    }
    for (int e = kEntries - 1; e >= 0; --e) {
        const payTableEntry& entry = payTable[e];
        // A query symbol of -1 matches only an entry's -1.
        auto fits = [](int want, int got) { return got == -1 ? want == -1 : matches(want, got); };
        // A rescan of 0 0 -1 therefore passes over the entry 0 0 0 and stops at 0 0 -1.
        if (!fits(entry.symbols[0], a) || !fits(entry.symbols[1], b) || !fits(entry.symbols[2], c)) continue;
        const int r = entry.reward;
        if (r >= 1) {
            // Three 10s pay even on a line that was not played; other money entries need the line
            // to be played.
            if (played || a == 10) return {1, r};
            continue;
        }
        switch (r) {
            case -1:
                if (played) return {2, 10};
                continue;
            case -5:
                if (played) return {3, 1};
                continue;
            case -4:
                if (played) return {3, 1};
                // An unplayed line cannot take the jackpot, so it is read as three 10s, the one
                // combination that still pays there.
                return scan(10, 10, 10, false, depth + 1);
            case -3:
                return scan(c, c, c, played, depth + 1);
            case -2:
                // The first symbol stands in for the others. If 14 -1 -1 carries this code on a
                // played line, 14 3 3 is read as 3 3 3, 14 0 5 as 0 0 -1, 14 6 7 as 6 6 7, and 14
                // 3 5 as a single 0.
                if (b == c) {
                    if (c == 10) return scan(10, 10, 10, played, depth + 1);
                    if (!played) continue;
                    return scan(b, b, b, played, depth + 1);
                }
                if (played && (b == 0 || c == 0)) return scan(0, 0, -1, true, depth + 1);
                if (b >= 6 && b <= 8 && c >= 6 && c <= 8) return scan(b, b, c, played, depth + 1);
                if (!played) continue;
                return scan(0, -1, -1, true, depth + 1);
            default:
                continue;
        }
    }
    return {0, 0};
}

// scan depends on position, so the six orders are tried: 5 0 3 matches the single-0 entry only
// once the 0 comes first. Free spins or a jackpot end the search at once, even after an order that
// paid money; among money results the highest is kept.
GameLogicSlotMachine::LineResult GameLogicSlotMachine::getLineBonus(int x, int y, int z, bool played) const {
    const int orders[6][3] = {{x, y, z}, {x, z, y}, {y, x, z}, {y, z, x}, {z, x, y}, {z, y, x}};
    int best = 0;
    for (const auto& o : orders) {
        const LineResult r = compareSlots(o[0], o[1], o[2], played);
        if (r.first == 2 || r.first == 3) return r;
        if (r.first == 1 && r.second > best) best = r.second;
    }
    return best > 0 ? LineResult{1, best} : LineResult{0, 0};
}

int GameLogicSlotMachine::handleNotifyGameResult(const unsigned char* data, unsigned len) {
    CommandNotifyGameResultSlotMachine msg = CommandNotifyGameResultSlotMachine_init_zero;
    if (!decodeMsg(data, len, CommandNotifyGameResultSlotMachine_fields, msg, kGame)) return kErrBadCommand;
    // The count and the symbols are checked before any money changes, so a refused result leaves
    // the player's balance alone.
    if (msg.items_count != 9) {
        eng::log("slot logic: a result with %u symbols instead of 9 is refused",
                 static_cast<unsigned>(msg.items_count));
        return kErrBadCommand;
    }
    int s[9] = {};
    for (pb_size_t i = 0; i < 9; ++i) {
        if (msg.items[i] < 0 || msg.items[i] > 14) {
            eng::log("slot logic: a result with symbol %d in cell %u is refused",
                     static_cast<int>(msg.items[i]), static_cast<unsigned>(i));
            return kErrBadCommand;
        }
        s[i] = msg.items[i];
    }
    // Reel r, row k at 3r + k.
    const int lines[5][3] = {
        {s[1], s[4], s[7]}, {s[0], s[3], s[6]}, {s[2], s[5], s[8]}, {s[2], s[4], s[6]}, {s[0], s[4], s[8]}};
    // Without a room both amounts are 0: a line can still be marked as won, but it brings no
    // money.
    const int64_t bet = room ? room->minBet : 0;
    const int64_t jackpot = room ? room->jackpotMoney : 0;
    bool lineWon[5] = {};
    int64_t lineMoney[5] = {};
    bool bigWin = false;
    for (int l = 0; l < 5; ++l) {
        const bool played = l == 0 || msg.lines > l;
        const LineResult r = getLineBonus(lines[l][0], lines[l][1], lines[l][2], played);
        lineWon[l] = r.first != 0;
        if (r.first == 1) {
            lineMoney[l] = r.second * bet;
            if (r.second > 100) bigWin = true;
        } else if (r.first == 3) {
            lineMoney[l] = jackpot;
            bigWin = true;
        }
    }
    int multiplier = 1;
    for (int v : s)
        if (v == kDoubleSymbol) multiplier = 2;
    // Whole chips throughout: the player's money is exact at any size.
    const int64_t keepPercent = 100 - gameParam.jackpotTax;
    CUserInfo* me = playerAt(room, 0);
    int64_t running = me ? me->tableMoney : 0;
    int64_t totals[5] = {};
    int lastWon = -1;
    for (int l = 0; l < 5; ++l) {
        const int64_t money = lineMoney[l] > 0 ? lineMoney[l] : 0;
        // The division drops any fraction before the doubling. A line money of 500 with a tax of 2
        // gives 500 * 98 / 100 = 490, or 980 when doubled.
        running += multiplier * (money * keepPercent / 100);
        totals[l] = running;
        if (money > 0) lastWon = l;
    }
    // The last line that pays ends on the server's balance, so the count the player sees finishes
    // at the true amount even if the local sum differs.
    if (lastWon >= 0) totals[lastWon] = msg.tableMoney;
    if (me) me->tableMoney = msg.tableMoney;
    if (SlotSceneApi* scene = currentScene<SlotSceneApi>())
        scene->onGameResult(s, lineWon, totals, msg.freeSpins, bigWin);
    return 0;
}

}  // namespace CLIENT
