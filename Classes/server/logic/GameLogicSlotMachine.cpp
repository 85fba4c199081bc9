/*
 * Runs a slot machine for the player at chair 0. A spin arrives as a client message or as a
 * delayed step, and both end in handleUserSpinEx, which takes the bet or uses up a free spin,
 * draws a window from the strip, adds up the line wins, pays the player and sends the result. The
 * strip, pay table and jackpots are static, so all slot rooms share them, and they must be built
 * before the first spin. Free spins and the line count belong to the room and carry over from one
 * spin to the next.
 */
#include "logic/GameLogicSlotMachine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "ResultCodes.h"
#include "ServerSeed.h"
#include "base/Log.h"

namespace SERVER {

namespace {

// Copies of each symbol on the 256-position strip.
const int32_t kStripCopies[GameLogicSlotMachine::kNumSymbols] = {
    12, 46, 35, 31, 25, 17, 17, 15, 13, 24, 8, 6, 3, 2, 2,
};

// Sent to the client in this order when the game starts. The pay table walk does not read it; it
// takes its values from the reward items.
const int32_t kRewardValues[GameLogicSlotMachine::kNumRewardValues] = {
    1, 2, 3, 7, 13, 18, 30, 110, 10, 100, 150, 250, 120, 800, 500, -1, -2, -3, -4, -5, 8,
};

// {first, second, third, value}; -1 = any symbol.
const sSlotRewardItem kRewardItems[GameLogicSlotMachine::kNumRewardItems] = {
    {0, -1, -1, 1},  // WIN_SLOT_CHERRY1
    {0, 0, -1, 2},   // WIN_SLOT_CHERRY2
    {0, 0, 0, 3},    // WIN_SLOT_CHERRY3
    {1, 1, 1, 7},    // WIN_SLOT_ORANGE
    {2, 2, 2, 13},   // WIN_SLOT_WATER_MELON
    {3, 3, 3, 18},   // WIN_SLOT_GRAPE
    {4, 4, 4, 30},   // WIN_SLOT_LEMON
    {5, 5, 5, 110},  // WIN_SLOT_BELL
    {6, 6, 7, 10},   // WIN_SLOT_ANY_BAR
    {6, 6, 8, 10},     {7, 7, 6, 10}, {7, 7, 8, 10},  {8, 8, 6, 10},
    {8, 8, 7, 10},     {6, 7, 8, 10}, {6, 6, 6, 100},  // WIN_SLOT_3BAR1
    {7, 7, 7, 150},                                    // WIN_SLOT_3BAR2
    {8, 8, 8, 250},                                    // WIN_SLOT_3BAR3
    {9, 9, 9, -1},                                     // WIN_FREE_SPIN
    {10, 10, 10, 120},                                 // WIN_SLOT_SCATTER
    {11, 11, 11, 800},                                 // WIN_SLOT_SEVEN
    {12, 12, 12, 500},                                 // WIN_SLOT_DIAMOND
    {13, 13, 13, -5},                                  // WIN_SLOT_BIG_WIN
    {14, -1, -1, -2},                                  // a wild first
    {14, 14, -1, -3},                                  // two wilds
    {14, 14, 14, -4},                                  // three wilds
};

// Window cells (3 x reel + row) of the five lines, in evaluation order.
const int kLineCells[GameLogicSlotMachine::kMaxLines][3] = {
    {1, 4, 7},  // the middle row
    {0, 3, 6},  // the top row
    {2, 5, 8},  // the bottom row
    {2, 4, 6},  // bottom of reel 1, middle of reel 2, top of reel 3
    {0, 4, 8},  // top of reel 1, middle of reel 2, bottom of reel 3
};

// A window on which no line wins, shown when a spin is refused.
const int32_t kNoWinWindow[GameLogicSlotMachine::kWindowSize] = {1, 2, 3, 4, 5, 9, 11, 1, 2};

// Each restart rewrites the symbols into a pattern that matches lower in the table, so a walk
// ends after a few restarts; the bound only guards against a broken table.
constexpr int kMaxRestarts = 8;

bool staticDataReady = false;

// Lets a wild complete a mix of different bars, which the pay table lists separately from three
// equal bars.
bool isBar(int symbol) {
    return symbol == GameLogicSlotMachine::kBar1 || symbol == GameLogicSlotMachine::kBar2 ||
           symbol == GameLogicSlotMachine::kBar3;
}

// The -1 is a wildcard on the entry's side only. When compareSlots sets a symbol to -1, that
// symbol fits nothing but a -1 entry, so {0, 0, -1} matches the two-cherry entry and not the
// three-cherry one.
bool matches(int entrySymbol, int symbol) {
    return entrySymbol == -1 || entrySymbol == symbol;
}

// Looks the name up by pay value alone, which works because each paying combination has its own
// value; the seven mixed-bar entries share 10 and one name. Other values give an empty string.
const char* rewardName(int value) {
    switch (value) {
        case 1:
            return "WIN_SLOT_CHERRY1";
        case 2:
            return "WIN_SLOT_CHERRY2";
        case 3:
            return "WIN_SLOT_CHERRY3";
        case 7:
            return "WIN_SLOT_ORANGE";
        case 13:
            return "WIN_SLOT_WATER_MELON";
        case 18:
            return "WIN_SLOT_GRAPE";
        case 30:
            return "WIN_SLOT_LEMON";
        case 110:
            return "WIN_SLOT_BELL";
        case 10:
            return "WIN_SLOT_ANY_BAR";
        case 100:
            return "WIN_SLOT_3BAR1";
        case 150:
            return "WIN_SLOT_3BAR2";
        case 250:
            return "WIN_SLOT_3BAR3";
        case 120:
            return "WIN_SLOT_SCATTER";
        case 800:
            return "WIN_SLOT_SEVEN";
        case 500:
            return "WIN_SLOT_DIAMOND";
        default:
            return "";
    }
}

}  // namespace

int32_t GameLogicSlotMachine::rewardValues[kNumRewardValues];
sSlotRewardItem GameLogicSlotMachine::rewardItems[kNumRewardItems];
int32_t GameLogicSlotMachine::items[kStripSize];
// One running amount per room level, held in memory and shared by all rooms of that level. Wins
// feed it through the jackpot tax, and a jackpot win empties it.
int64_t GameLogicSlotMachine::jackpots[kNumJackpots];

// Also sets every jackpot to zero, so running it again on a live server would wipe what the levels
// have gathered.
void GameLogicSlotMachine::initStaticData() {
    for (int i = 0; i < kNumRewardValues; ++i) rewardValues[i] = kRewardValues[i];
    for (int i = 0; i < kNumRewardItems; ++i) rewardItems[i] = kRewardItems[i];
    for (int64_t& jackpot : jackpots) jackpot = 0;

    // Symbols are laid out by walking through them in steps of one or two, so equal symbols
    // rarely sit side by side.
    int32_t copies[kNumSymbols];
    // The walk uses up a working copy of the counts. They add up to 256, one for each strip
    // position.
    for (int s = 0; s < kNumSymbols; ++s) copies[s] = kStripCopies[s];
    int g = 0;
    for (int pos = 0; pos < kStripSize; ++pos) {
        // Cherry is the fallback for a position where fifteen tries meet no symbol with copies
        // left. Steps of two can jump over the few that remain, so the strip may end up with more
        // cherries than its count says.
        items[pos] = kCherry;
        for (int attempt = 0; attempt < kNumSymbols; ++attempt) {
            bool placed = false;
            if (copies[g] > 0) {
                items[pos] = g;
                --copies[g];
                placed = true;
            }
            g += 1 + static_cast<int>(lrand48() & 1);
            if (g >= kNumSymbols) g = 0;  // a step of two from the last symbol also wraps
            if (placed) break;
        }
    }
    staticDataReady = true;
}

bool GameLogicSlotMachine::isStaticDataReady() {
    return staticDataReady;
}

int64_t GameLogicSlotMachine::getJackpot(int level) {
    return level >= 0 && level < kNumJackpots ? jackpots[level] : 0;
}

// Matches the three symbols in the given order only; getLineBonus supplies the other orders. A
// negative table value is a code that either pays something other than money or rewrites the
// symbols and starts the walk again. Off the bet lines only scatters pay.
sSlotReward GameLogicSlotMachine::compareSlots(int a, int b, int c, bool betLine) {
    for (int restarts = 0; restarts <= kMaxRestarts; ++restarts) {
        bool restart = false;
        // The walk goes from the last entry to the first, so the narrower patterns are met first:
        // three wilds before two, two before one, and three cherries before a single one.
        for (int e = kNumRewardItems - 1; e >= 0 && !restart; --e) {
            const sSlotRewardItem& item = rewardItems[e];
            if (!matches(item.first, a) || !matches(item.second, b) || !matches(item.third, c)) continue;
            const int v = item.value;
            if (v >= 1) {
                // Scatters pay on every line, bet or not.
                if (betLine || a == kScatter) return {kRewardMoney, v};
                continue;
            }
            switch (v) {
                case kCodeBigWin:
                    if (betLine) return {kRewardJackpot, 1};
                    break;
                case kCodeFreeSpins:
                    if (betLine) return {kRewardFreeSpins, kFreeSpinsWon};
                    break;
                case kCodeThreeWilds:
                    if (betLine) return {kRewardJackpot, 1};
                    a = b = c = kScatter;  // off the bet lines three wilds count as scatters
                    betLine = false;
                    restart = true;
                    break;
                case kCodeTwoWilds:
                    // Both wilds take the third symbol. {14, 14, 5} becomes {5, 5, 5} and pays 110
                    // on a bet line. The third symbol is not a wild here, because three wilds
                    // match an earlier step of the walk.
                    a = b = c;
                    restart = true;
                    break;
                case kCodeWildFirst:
                    // A wild joins an equal pair: {14, 6, 6} becomes {6, 6, 6} and pays 100. A
                    // pair of scatters is completed even off the bet lines, since scatters pay
                    // there too.
                    if (b == c) {
                        if (c == kScatter) {
                            a = kScatter;
                            restart = true;
                        } else if (betLine) {
                            a = b;
                            restart = true;
                        }
                    } else if (betLine && (b == kCherry || c == kCherry)) {
                        // The wild counts as a second cherry and the remaining symbol is blanked,
                        // so {14, 0, 5} pays 2. Two real cherries were handled above and make
                        // three, paying 3.
                        a = b = kCherry;
                        c = -1;
                        restart = true;
                    } else if (isBar(b) && isBar(c)) {
                        // Copying b gives a pair plus another bar, and the table lists every such
                        // mix: {14, 6, 8} becomes {6, 6, 8} and pays 10.
                        a = b;  // any mix of bars
                        restart = true;
                    } else if (betLine) {
                        // With nothing to complete, the wild is worth a single cherry and pays 1.
                        // {14, 5, 14} also lands here, but another order of the same line starts
                        // with both wilds and finds the 110.
                        a = kCherry;
                        b = c = -1;
                        restart = true;
                    }
                    break;
                default:
                    break;
            }
        }
        if (!restart) return {kRewardNone, 0};
    }
    eng::log("slot: the pay table walk did not settle; the line pays nothing");
    return {kRewardNone, 0};
}

// Tries all six orders because the table lists most combinations in one order only. {5, 14, 5}
// pays nothing as it stands, but as {14, 5, 5} it becomes three of symbol 5 and pays 110.
sSlotReward GameLogicSlotMachine::getLineBonus(int a, int b, int c, bool betLine) {
    const int orders[6][3] = {{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}};
    sSlotReward best = {kRewardNone, 0};
    for (const auto& o : orders) {
        const sSlotReward r = compareSlots(o[0], o[1], o[2], betLine);
        // Free spins or a jackpot found in any order end the search and outrank money. Otherwise
        // the highest amount is kept, so a line pays once, not once per order.
        if (r.type == kRewardFreeSpins || r.type == kRewardJackpot) return r;
        if (r.type == kRewardMoney && (best.type != kRewardMoney || r.value > best.value)) best = r;
    }
    return best;
}

// Walks all five lines even when fewer are bet, because scatters pay everywhere. The sum is a
// multiple of the bet, not chips, and neither the doubling nor the jackpot is worked into it; the
// caller applies both.
sSlotWin GameLogicSlotMachine::getWindowBonus(const int32_t window[kWindowSize], int lines) {
    sSlotWin win = {0, 0, false, false};
    // A diamond in any cell counts, on a line or not, and several diamonds still double only once.
    for (int i = 0; i < kWindowSize; ++i) {
        if (window[i] == kDiamond) win.doubled = true;
    }
    for (int line = 0; line < kMaxLines; ++line) {
        const int* cells = kLineCells[line];
        // With 3 lines bet, the middle, top and bottom rows are bet lines and the two diagonals
        // are not.
        const bool betLine = line == 0 || lines > line;
        const sSlotReward r = getLineBonus(window[cells[0]], window[cells[1]], window[cells[2]], betLine);
        if (r.type == kRewardMoney) win.sum += r.value;
        if (r.type == kRewardFreeSpins) win.freeSpins += r.value;
        if (r.type == kRewardJackpot) win.jackpot = true;
    }
    return win;
}

void GameLogicSlotMachine::printReward(sSlotReward reward) {
    std::printf("%s\n", rewardName(reward.value));
}

// curLines starts at 1 so that a refusal sent before the first paid spin still carries a valid
// line count.
GameLogicSlotMachine::GameLogicSlotMachine() : freeSpins(0), curLines(1), spinCount(0) {}
GameLogicSlotMachine::~GameLogicSlotMachine() = default;

void GameLogicSlotMachine::onInit() {
    generator.seed(ServerSeed::next("referee SlotMachine"));
    delay.clear();
    freeSpins = 0;
    curLines = 1;
    // Building only when needed matters, since a rebuild would lay out a new strip and clear the
    // jackpots for the other rooms too.
    if (!staticDataReady) {
        eng::log("slot: static data was not built at server start; building it now");
        initStaticData();
    }
}

int GameLogicSlotMachine::canUserJoinRoom(CUserInfo*, int) {
    return 1;
}
int GameLogicSlotMachine::onUserReady(CUserInfo*, int) {
    return 1;
}
int GameLogicSlotMachine::canUserLeftRoom(int) {
    return 1;
}

int GameLogicSlotMachine::onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) {
    // The result code is dropped here; a player whose spin is refused learns of it from the answer
    // that sendRefusedSpin sends.
    if (cmdId == kCmdRequestSpinSlotMachine) handleUserSpin(user, bytes, length);
    return 0;
}

void GameLogicSlotMachine::onUserJoinRoom(CUserInfo*, int) {
    setDelayFunc(kStepStartGame, 1);
}
void GameLogicSlotMachine::onUserLeftRoom(CUserInfo*, int) {}
void GameLogicSlotMachine::onUserDis(CUserInfo*, int) {}
void GameLogicSlotMachine::onViewerJoinRoom(CUserInfo*) {}
void GameLogicSlotMachine::onViewerLeftRoom(CUserInfo*) {}
void GameLogicSlotMachine::onUserBuyIn(CUserInfo*, int, int64_t) {}
void GameLogicSlotMachine::onUserStandUp(CUserInfo*, int) {}
void GameLogicSlotMachine::onGameEnd() {}
void GameLogicSlotMachine::onDestroy() {}

void GameLogicSlotMachine::onGameStart() {
    freeSpins = 0;
    curLines = 1;
    spinCount = 0;
    CommandNotifyStartSlotMachine msg = CommandNotifyStartSlotMachine_init_zero;
    msg.cmdId = kCmdNotifyStartGame;
    msg.rewardValues_count = kNumRewardValues;
    for (int i = 0; i < kNumRewardValues; ++i) msg.rewardValues[i] = rewardValues[i];
    sendRoomMsg(&msg, CommandNotifyStartSlotMachine_fields, CommandNotifyStartSlotMachine_size);
}

// Delayed steps run from here, so a step set with setDelayFunc reaches onDelayCall only while the
// room is being updated.
void GameLogicSlotMachine::onUpdate(float) {
    runDelayedStep();
}

void GameLogicSlotMachine::onDelayCall(int step) {
    CommandRequestSpinSlotMachine spin = CommandRequestSpinSlotMachine_init_zero;
    spin.cmdId = kCmdRequestSpinSlotMachine;
    switch (step) {
        case kStepFreeSpin:
            // The room's own line count is used. If no free spin is left by then, handleUserSpinEx
            // treats this as a paid spin on the same lines.
            spin.lines = curLines;
            if (CUserInfo* user = playerAtChair0()) handleUserSpinEx(user, spin);
            break;
        case kStepAutoSpin:
            spin.lines = kAutoSpinLines;
            if (CUserInfo* user = playerAtChair0()) handleUserSpinEx(user, spin);
            break;
        case kStepEndGame:
            endGame();
            break;
        case kStepStartGame:
            startGame();
            break;
        default:
            break;
    }
}

// Gives null when there is no room, no seat or nobody sitting there, so the callers need just one
// test.
CUserInfo* GameLogicSlotMachine::playerAtChair0() const {
    const CRoomUser* seat = room ? room->getUserByChair(0) : nullptr;
    return seat && seat->isOccupied() ? seat->user : nullptr;
}

int GameLogicSlotMachine::handleUserSpin(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandRequestSpinSlotMachine request = CommandRequestSpinSlotMachine_init_zero;
    if (!decodePBCmd(bytes, length, CommandRequestSpinSlotMachine_fields, &request)) {
        sendRefusedSpin(user, curLines);
        return kErrBadCommand;
    }
    return handleUserSpinEx(user, request);
}

int GameLogicSlotMachine::handleUserSpinEx(CUserInfo* user, const CommandRequestSpinSlotMachine& request) {
    if (!user || !room) return kErrNotAtTable;
    // Bets and free spins belong to the player at chair 0, so a spin asked for by another user is
    // refused before either is touched.
    if (playerAtChair0() != user) {
        sendRefusedSpin(user, request.lines);
        return kErrNotAtTable;
    }
    const int64_t bet = room->getBet();
    int lines = request.lines;
    // This comes before the line check, so whatever line count the request carries is ignored
    // during free spins and cannot widen the bet.
    if (freeSpins > 0) {
        // A free spin plays the lines of the paid spin that earned it.
        --freeSpins;
        if (curLines < 1 || curLines > kMaxLines) curLines = 1;
        lines = curLines;
    } else {
        if (lines < 1 || lines > kMaxLines) {
            sendRefusedSpin(user, lines);
            return kErrBadCommand;
        }
        // The bet is charged per line: 5 lines at a bet of 100 cost 500. Table money exactly equal
        // to the total is enough.
        const int64_t total = bet * lines;
        if (total > user->tableMoney) {
            sendRefusedSpin(user, lines);
            return kErrNotEnoughTableMoney;
        }
        user->updateBuyInMoney(-total);
        countFigure(&SWorldStat::slotBets, total);
        curLines = lines;
    }

    int32_t window[kWindowSize];
    for (int reel = 0; reel < kNumReels; ++reel) {
        // The mask works as a remainder only because the strip size, 256, is a power of two. Each
        // reel draws its own position on the same strip.
        const uint32_t p = generator() & (kStripSize - 1);
        // Rows continue past the end of the strip: position 255 shows items 255, 0 and 1. Reel 1
        // fills cells 0 to 2, reel 2 cells 3 to 5 and reel 3 cells 6 to 8, the layout the line
        // table expects.
        for (int row = 0; row < kNumRows; ++row)
            window[kNumRows * reel + row] = items[(p + row) % kStripSize];
    }
    ++spinCount;

    const sSlotWin win = getWindowBonus(window, lines);
    // New free spins are added to any still left, so a free spin can earn more.
    freeSpins += win.freeSpins;
    sendBanners(user, win.sum, win.jackpot);

    // Null when the room's level has no jackpot; each use below checks for that, and the line wins
    // are still paid.
    int64_t* levelJackpot = param.id >= 0 && param.id < kNumJackpots ? &jackpots[param.id] : nullptr;
    if (!levelJackpot) eng::log("slot: room level %d has no jackpot", param.id);
    CBaseServer* server = CBaseServer::getInstance();
    int64_t w = bet * win.sum;
    int64_t fromJackpot = 0;
    if (win.jackpot && levelJackpot) {
        // Noted before the jackpot is cleared, so that slotWins below can leave this part out; it
        // is counted under jackpotOut instead.
        fromJackpot = *levelJackpot;
        w += *levelJackpot;
        server->addWorldStat(room->getGameSvrId(), &SWorldStat::jackpotOut, *levelJackpot);
        *levelJackpot = 0;
    }
    // Doubling comes after the jackpot has been added, so it covers that too. A bet of 100 with a
    // line sum of 7 gives 700, or 1400 when doubled.
    if (win.doubled) w *= 2;
    if (w > 0) {
        // The jackpot tax feeds the level's jackpot with a third of itself; the rest is gone.
        // No win tax here: the player keeps all but the jackpot tax.
        const int64_t tax = splitTax(w, 0, param.jackpotTax).jackpot;
        // The old jackpot has already been emptied, so this share starts the next one. Integer
        // division rounds down: of a tax of 100, 33 go to the jackpot and 67 are gone.
        if (levelJackpot) {
            *levelJackpot += tax / 3;
            server->addWorldStat(room->getGameSvrId(), &SWorldStat::jackpotIn, tax / 3);
        }
        user->updateBuyInMoney(w - tax);
        // What the level's jackpot does not get of the tax is gone.
        countPayout(w - tax, levelJackpot ? tax - tax / 3 : tax);
        countFigure(&SWorldStat::slotWins, w - fromJackpot);
    }

    // Built after the payout so that the message carries the final table money and the free spins
    // still left.
    const CommandNotifyGameResultSlotMachine result = makeResult(window, user, lines);
    sendRoomMsg(&result, CommandNotifyGameResultSlotMachine_fields, CommandNotifyGameResultSlotMachine_size);
    return 0;
}

// Serves both played and refused spins. It reads the user's money directly, so user must not be
// null.
CommandNotifyGameResultSlotMachine GameLogicSlotMachine::makeResult(const int32_t window[kWindowSize],
                                                                    const CUserInfo* user, int lines) const {
    CommandNotifyGameResultSlotMachine result = CommandNotifyGameResultSlotMachine_init_zero;
    result.cmdId = kCmdNotifyGameResult;
    result.items_count = kWindowSize;
    for (int i = 0; i < kWindowSize; ++i) result.items[i] = window[i];
    result.tableMoney = user->tableMoney;
    result.freeSpins = freeSpins;
    result.lines = lines;
    return result;
}

void GameLogicSlotMachine::sendRefusedSpin(CUserInfo* user, int lines) {
    // The client has taken the bet off its shown money and spins until an answer comes, so a
    // refused spin is answered too: nothing won, the true money and free spins.
    if (!user) return;
    // A line count outside the valid range is replaced by the room's current one. The answer goes
    // to this user alone, unlike a played spin, which the whole room receives.
    const CommandNotifyGameResultSlotMachine result =
        makeResult(kNoWinWindow, user, lines >= 1 && lines <= kMaxLines ? lines : curLines);
    sendMsgTo(user->uid, &result, CommandNotifyGameResultSlotMachine_fields,
              CommandNotifyGameResultSlotMachine_size);
}

void GameLogicSlotMachine::sendBanners(const CUserInfo* user, int64_t sum, bool jackpot) {
    CommandNotifySytemMsg banner = CommandNotifySytemMsg_init_zero;
    banner.cmdId = kCmdNotifySytemMsg;
    banner.msgType = kBannerType;
    banner.number = 0;
    CBaseServer* server = CBaseServer::getInstance();
    // sum is the line multiple, so the threshold does not depend on the room's bet. A real win
    // returns early, and no made-up banner follows on the same spin.
    if (sum >= kBigWin || jackpot) {
        CUserInfo::copyToStruct(user->displayName, banner.text, sizeof banner.text);
        banner.amount = room->getBet() * sum;
        server->sendMsgAllExcept(user->uid, &banner, CommandNotifySytemMsg_fields, CmdBuf::NotifySytemMsg);
        return;
    }
    if (generator() % kFakeBannerOdds != 0) return;
    // Now and then a made-up player wins big, to keep the machine lively.
    const std::vector<std::string> pieces = CGameConfig::strSplit(Exchange::getRandomNameAndAvatar(), ',');
    // The text must split into at least two parts at the commas; otherwise no banner is sent. Only
    // the first part is used, as the shown name.
    if (pieces.size() < 2) return;
    const uint32_t draw = generator() % 100;
    // Out of 100 draws, 0 to 4 give the largest amount, 5 to 9 the next, 10 to 49 the third and
    // the remaining half the smallest.
    banner.amount = draw < 5 ? 4500000 : draw < 10 ? 2700000 : draw < 50 ? 1800000 : 1100000;
    CUserInfo::copyToStruct(pieces[0], banner.text, sizeof banner.text);
    server->sendMsgAll(&banner, CommandNotifySytemMsg_fields, CmdBuf::NotifySytemMsg);
}

}  // namespace SERVER
