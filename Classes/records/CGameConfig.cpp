/*
 * Loads key=value lines from a text file into one shared object, then answers which room level a
 * wallet may enter. The constructor runs loadConfig, which counts bracketed blocks and passes the
 * remaining lines to readGameSvrData; that tries the global keys first, then the keys of the
 * current block. A later loadConfig refreshes global values alone, because configLoaded shuts off
 * the block keys. The join queries work on the levels stored by the first pass. Log lines for
 * clamped values take their context from gReadingKey and gReadingBlock, which must be set before a
 * value is converted.
 */
#include "CGameConfig.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "CUserInfo.h"
#include "base/Log.h"
#include "resources/FileUtils.h"

namespace {

CGameConfig* gConfig = nullptr;

// The key being read and its block (-1 outside the blocks), for the log line of a clamped value.
std::string gReadingKey;
int gReadingBlock = -1;

// A 32-bit decimal number: leading blanks and a sign allowed, reading stops at the first
// character that is not a digit, no digits give 0. Values beyond 32 bits are clamped, and said so.
int32_t readInt(const std::string& value) {
    // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // make a good number look out of range.
    errno = 0;
    long long n = std::strtoll(value.c_str(), nullptr, 10);
    const bool overflowed = errno == ERANGE;
    if (n > INT_MAX || n < INT_MIN || overflowed) {
        // strtoll stops at the 64-bit limits and keeps the sign, so the sign of n picks the side:
        // "3000000000" gives 2147483647 and "-3000000000" gives -2147483648.
        const int32_t clamped = n > 0 ? INT_MAX : INT_MIN;
        eng::log("config: \"%s\"%s value %s is outside 32 bits; read as %d", gReadingKey.c_str(),
                 gReadingBlock < 0 ? "" : (" of block " + std::to_string(gReadingBlock)).c_str(),
                 value.c_str(), clamped);
        return clamped;
    }
    return static_cast<int32_t>(n);
}

// Only the exact lower-case word counts: "True", "1" and an empty value read as false.
bool readBool(const std::string& value) {
    return value == "true";
}

// Writes all the slots: missing items become 0 and items beyond capacity are dropped. With
// capacity 7, "10,20" gives 10, 20 and five zeros, so a shorter list on a reload leaves no old
// values behind.
template <typename T>
void readIntList(const std::string& value, T* out, int capacity) {
    std::vector<std::string> items = CGameConfig::strSplit(value, ',');
    for (int i = 0; i < capacity; ++i) out[i] = i < static_cast<int>(items.size()) ? readInt(items[i]) : 0;
}

// Fills the whole array as readIntList does, with empty strings for the missing items.
void readTextList(const std::string& value, std::string* out, int capacity) {
    std::vector<std::string> items = CGameConfig::strSplit(value, ',');
    for (int i = 0; i < capacity; ++i) out[i] = i < static_cast<int>(items.size()) ? items[i] : std::string();
}

// Sets the member of the table entry named by the key; false when no entry has that name.
template <typename Table, typename Read>
bool applyKey(const Table& table, CGameConfig* config, const std::string& key, const std::string& value,
              Read read) {
    // The value is converted only after its key matches, so readInt logs no clamping on behalf of
    // a table that lacks the key.
    for (const auto& entry : table) {
        if (key == entry.key) {
            config->*entry.member = read(value);
            return true;
        }
    }
    return false;
}

// Brings a count into 0..max so that it can bound a loop or an array: with max 15, 20 becomes 15
// and -3 becomes 0.
int32_t clampCount(int32_t value, int32_t max, const char* what) {
    int32_t clamped = value < 0 ? 0 : (value > max ? max : value);
    if (clamped != value) {
        eng::log("config: \"%s\" %d clamped to %d%s", what, value, clamped,
                 gReadingBlock < 0 ? "" : (" (block " + std::to_string(gReadingBlock) + ")").c_str());
    }
    return clamped;
}

}  // namespace

CGameConfig* CGameConfig::getInstance() {
    if (!gConfig) gConfig = new CGameConfig();
    return gConfig;
}

// Pointers from getGameSvrParam point into the deleted object and must not be used after this
// call.
void CGameConfig::destroyInstance() {
    delete gConfig;
    gConfig = nullptr;
}

// These values stand for keys the file leaves out. A block that was not read has gameSvrId 0,
// which is a valid kind, but its isEnable is false, so noGameReason still turns it down.
CGameConfig::CGameConfig()
    : hardModeLevel(-1),
      botGate(-1),
      gameSvrParams{},
      configLoaded(false),
      gameVersion(0),
      numGameSvr(0),
      timeAutoCreateRoom(0),
      numAutoRoomPerGameSvr(0),
      autobotQuitAfterMinRound(0),
      autobotQuitAfterMaxRound(0),
      rateAppReward(0),
      shareReward(0),
      inviteReward(0),
      likeFanpageReward(0),
      videoReward(0),
      luckyRange(0),
      unluckyInc(0),
      moneyResetLuck(0),
      luckPercentEasy(0),
      luckPercentNormal(0),
      luckPercentHard(0),
      pokerGoodCardsPercentNormal(0),
      pokerGoodCardPercentJackpot(0),
      giftCodeBonusStep(0),
      timeDisableAI(0),
      timeEnableAI(9),
      smsTopupLimit(0),
      enableIAP(true),
      batNT(true),
      IAP_VALUE{},
      IAB_VALUE{} {
    // gConfig is still null while this runs, so nothing called from loadConfig may use
    // getInstance(): it would construct another object and recurse. The static strSplit needs no
    // instance.
    loadConfig();
}

// On a reload, a global key that is gone from the file keeps its present value, because nothing is
// reset first.
void CGameConfig::loadConfig() {
    std::printf("%s\n", configLoaded ? "reload config..." : "load config...");
    std::string text = eng::FileUtils::getInstance()->getStringFromFile(kFileName);
    eng::log("start read config: \n%s", text.c_str());
    int block = 0;
    bool open = false;
    for (const std::string& line : strSplit(text, '\n')) {
        // A line with a bracket is only a marker: a key on the same line is not read.
        if (line.find('[') != std::string::npos) {
            open = true;
            if (!configLoaded) {
                std::printf("   >> reading gameSvr %d config...\n", block);
                eng::log("   >> reading gameSvr %d config...", block);
            }
        } else if (line.find(']') != std::string::npos) {
            if (!configLoaded) {
                std::printf("   >> reading gameSvr %d config done!\n", block);
                eng::log("   >> reading gameSvr %d config done!", block);
            }
            // The index moves on at the closing bracket, so it equals the number of blocks closed
            // so far.
            ++block;
            open = false;
        } else {
            readGameSvrData(block, line);
        }
    }
    // A damaged or cut-short file is read as far as it goes; say so rather than run on quietly.
    if (open) eng::log("config: block %d of \"%s\" has no closing \"]\"", block, kFileName);
    // An unclosed first block also leaves the index at 0; testing open keeps it from being
    // reported as missing too.
    if (!configLoaded && block == 0 && !open) eng::log("config: \"%s\" has no game server block", kFileName);
    // Has to wait for the last line, since the number of levels in a block is known only then. A
    // reload leaves the blocks alone and needs no second pass.
    if (!configLoaded) clampCounts();
    // Set last, because readGameSvrData accepts block keys only while this is false.
    configLoaded = true;
    eng::log("done read config");
    std::printf("load config done!\n");
}

// A line must split into exactly two pieces. "key=" gives one piece and "a=b=c" gives three, so
// both are skipped and the field keeps its value.
void CGameConfig::readGameSvrData(int blockIndex, const std::string& line) {
    std::vector<std::string> pieces = strSplit(line, '=');
    if (pieces.size() != 2) return;
    const std::string& key = pieces[0];
    const std::string& value = pieces[1];
    gReadingKey = key;
    gReadingBlock = -1;
    // Global names win wherever they stand: one written inside a block sets the global value and
    // does not reach readBlockKey.
    if (readGlobalKey(key, value)) return;
    gReadingBlock = blockIndex;
    if (!configLoaded) readBlockKey(blockIndex, key, value);
}

// Returns true when the key is known, whatever its value looks like; false passes the line on to
// the block keys.
bool CGameConfig::readGlobalKey(const std::string& key, const std::string& value) {
    struct IntKey {
        const char* key;
        int32_t CGameConfig::*member;
    };
    struct MoneyKey {
        const char* key;
        int64_t CGameConfig::*member;
    };
    struct TextKey {
        const char* key;
        std::string CGameConfig::*member;
    };
    static const IntKey intKeys[] = {
        {"gameVersion", &CGameConfig::gameVersion},
        {"timeAutoCreateRoom", &CGameConfig::timeAutoCreateRoom},
        {"numAutoRoomPerGameSvr", &CGameConfig::numAutoRoomPerGameSvr},
        {"autobotQuitAfterMinRound", &CGameConfig::autobotQuitAfterMinRound},
        {"autobotQuitAfterMaxRound", &CGameConfig::autobotQuitAfterMaxRound},
        {"luckyRange", &CGameConfig::luckyRange},
        {"unluckyInc", &CGameConfig::unluckyInc},
        {"luckPercentEasy", &CGameConfig::luckPercentEasy},
        {"luckPercentNormal", &CGameConfig::luckPercentNormal},
        {"luckPercentHard", &CGameConfig::luckPercentHard},
        {"pokerGoodCardsPercentNormal", &CGameConfig::pokerGoodCardsPercentNormal},
        {"pokerGoodCardPercentJackpot", &CGameConfig::pokerGoodCardPercentJackpot},
        {"giftCodeBonusStep", &CGameConfig::giftCodeBonusStep},
        {"timeDisableAI", &CGameConfig::timeDisableAI},
        {"timeEnableAI", &CGameConfig::timeEnableAI},
    };
    // The members are 64 bits wide, but the values go through readInt and so stay within 32 bits.
    static const MoneyKey moneyKeys[] = {
        {"rateAppReward", &CGameConfig::rateAppReward},
        {"shareReward", &CGameConfig::shareReward},
        {"inviteReward", &CGameConfig::inviteReward},
        {"likeFanpageReward", &CGameConfig::likeFanpageReward},
        {"videoReward", &CGameConfig::videoReward},
        {"moneyResetLuck", &CGameConfig::moneyResetLuck},
    };
    static const TextKey textKeys[] = {
        {"supportPhone", &CGameConfig::supportPhone},
        {"resVersion", &CGameConfig::resVersion},
        {"gameOrder", &CGameConfig::gameOrder},
        {"supportMail", &CGameConfig::supportMail},
    };
    // Kept out of the tables because it is clamped: 20 is stored as 15. It must come before the
    // blocks in the file, since readBlockKey drops its input while the count is 0.
    if (key == "numGameSvr") {
        // It sizes the server's table and the login result, which holds at most 15 blocks.
        numGameSvr = clampCount(readInt(value), kMaxGameSvr, "numGameSvr");
        return true;
    }
    // Passes the text through unchanged, so that strings fit the converter parameter of applyKey.
    auto text = [](const std::string& v) { return v; };
    if (applyKey(intKeys, this, key, value, readInt) || applyKey(moneyKeys, this, key, value, readInt) ||
        applyKey(textKeys, this, key, value, text))
        return true;
    if (key == "enableIAP") {
        enableIAP = readBool(value);
    } else if (key == "batNT") {
        batNT = readBool(value);
    } else if (key == "IAP_VALUE") {
        readIntList(value, IAP_VALUE, kMaxProducts);
    } else if (key == "IAP_ID") {
        readTextList(value, IAP_ID, kMaxProducts);
    } else if (key == "IAB_VALUE") {
        readIntList(value, IAB_VALUE, kMaxProducts);
    } else if (key == "IAB_ID") {
        readTextList(value, IAB_ID, kMaxProducts);
    } else {
        return false;
    }
    return true;
}

// Stores one key in its block, or in the level opened last within that block. Unknown keys are
// ignored without a log line.
void CGameConfig::readBlockKey(int blockIndex, const std::string& key, const std::string& value) {
    if (numGameSvr <= 0 || blockIndex < 0 || blockIndex >= kMaxGameSvr) return;
    SGameSvrParam& block = gameSvrParams[blockIndex];

    if (key == "gameSvrId") {
        block.gameSvrId = readInt(value);
    } else if (key == "isEnable") {
        block.isEnable = readBool(value);
    } else if (key == "numRoom") {
        block.numRoom = clampCount(readInt(value), kMaxRooms, "numRoom");
    } else if (key == "roomMaxUser") {
        block.roomMaxUser = readInt(value);
    } else if (key == "roomMaxViewer") {
        block.roomMaxViewer = readInt(value);
    } else if (key == "numGameType") {
        // The encoded level count; the levels themselves are counted again from here.
        block.gameLogicParams_count =
            static_cast<pb_size_t>(clampCount(readInt(value), kMaxLevels, "numGameType"));
        // Because of this reset, "numGameType" must precede the levels of its block. After three
        // levels it would set the count back to 0, and the next level would overwrite the first.
        block.numGameLogicParam = 0;
    } else if (key == "jackpotCount") {
        block.jackpotCount = readInt(value);
    } else if (key == "autoCreateRoom") {
        block.autoCreateRoom = readBool(value);
    } else if (key == "minMoneyRatio") {
        block.minMoneyRatio = readInt(value);
    } else if (key == "maxMoneyRatio") {
        block.maxMoneyRatio = readInt(value);
    } else if (key == "gameLogicParams") {
        if (value.empty() || block.numGameLogicParam >= kMaxLevels) return;
        // The id equals the index in the array, which is the number canJoinGameType takes as its
        // level.
        block.gameLogicParams[block.numGameLogicParam].id = block.numGameLogicParam;
        ++block.numGameLogicParam;
    } else if (block.numGameLogicParam > 0) {
        // Level keys carry no index of their own: they belong to the nearest "gameLogicParams"
        // line above them.
        SGameLogicParam& level = block.gameLogicParams[block.numGameLogicParam - 1];
        if (key == "minMoneyReq") {
            level.minMoneyReq = readInt(value);
        } else if (key == "maxMoneyReq") {
            level.maxMoneyReq = readInt(value);
        } else if (key == "moneyBet") {
            std::vector<std::string> bets = strSplit(value, ',');
            // The count is fixed at five and unused slots hold -1, which canJoinGameType skips:
            // "100,200" is stored as 100, 200, -1, -1, -1.
            level.moneyBet_count = kMaxBets;
            for (int i = 0; i < kMaxBets; ++i)
                level.moneyBet[i] = i < static_cast<int>(bets.size()) ? readInt(bets[i]) : -1;
        } else if (key == "minUserReq") {
            level.minUserReq = readInt(value);
        } else if (key == "canAutoStart") {
            level.canAutoStart = readBool(value);
        } else if (key == "canAutoKick") {
            level.canAutoKick = readBool(value);
        } else if (key == "minAutoBot") {
            level.minAutoBot = readInt(value);
        } else if (key == "maxAutoBot") {
            level.maxAutoBot = readInt(value);
        } else if (key == "winTax") {
            level.winTax = readInt(value);
        } else if (key == "jackpotTax") {
            level.jackpotTax = readInt(value);
        }
    }
}

void CGameConfig::clampCounts() {
    // The login result encodes gameLogicParams_count levels: never more than were read.
    for (int b = 0; b < kMaxGameSvr; ++b) {
        SGameSvrParam& block = gameSvrParams[b];
        // Only lowers the count: 5 announced with 3 levels read becomes 3, while 2 announced with
        // 3 read stays 2.
        if (block.gameLogicParams_count > block.numGameLogicParam) {
            eng::log("config: block %d \"numGameType\" %d clamped to the %d levels read", b,
                     static_cast<int>(block.gameLogicParams_count), block.numGameLogicParam);
            block.gameLogicParams_count = static_cast<pb_size_t>(block.numGameLogicParam);
        }
    }
}

// Reports the first failed test of each block and returns empty as soon as one block passes them
// all. Blocks from numGameSvr onwards are not looked at.
std::string CGameConfig::noGameReason() const {
    if (numGameSvr <= 0) return "\"numGameSvr\" is " + std::to_string(numGameSvr) + ": no game server";
    std::string why;
    for (int b = 0; b < numGameSvr && b < kMaxGameSvr; ++b) {
        const SGameSvrParam& block = gameSvrParams[b];
        const std::string name = "block " + std::to_string(b);
        if (block.gameSvrId < 0 || block.gameSvrId >= kGameKindCount) {
            why += name + ": \"gameSvrId\" " + std::to_string(block.gameSvrId) + " is no game; ";
        } else if (!block.isEnable) {
            why += name + ": \"isEnable\" is not true; ";
        } else if (block.numRoom <= 0) {
            why += name + ": \"numRoom\" is " + std::to_string(block.numRoom) + "; ";
        } else if (block.numGameLogicParam <= 0) {
            why += name + ": no \"gameLogicParams\" level; ";
        } else {
            return "";  // this block is a game a player can join
        }
    }
    // Cuts the final "; ". The text cannot be empty here: numGameSvr is at least 1, and each block
    // that did not return added a reason.
    return why.substr(0, why.size() - 2);
}

// Pieces are trimmed, and empty ones are kept except after a final delimiter: "a,,b" gives "a",
// "", "b", while "a," gives just "a". Empty text gives no pieces.
std::vector<std::string> CGameConfig::strSplit(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(delimiter, start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        trim(piece);
        pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

void CGameConfig::trim(std::string& text) {
    const char* blanks = " \t\f\v\n\r";
    size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone has no first character to keep, and substr would throw on npos.
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    size_t last = text.find_last_not_of(blanks);
    // Both ends are included, hence the + 1: in " ab " first is 1 and last is 2, which keeps 2
    // characters.
    text = text.substr(first, last - first + 1);
}

// A block the file did not fill still yields a pointer, to zeroed data; only an index out of range
// gives null.
const SGameSvrParam* CGameConfig::getGameSvrParam(int block) const {
    return block >= 0 && block < kMaxGameSvr ? &gameSvrParams[block] : nullptr;
}

namespace {

// The id has to be set, because a zeroed level would carry id 0 and pass for the first level.
SGameLogicParam noLevel() {
    SGameLogicParam level = SGameLogicParam_init_zero;
    level.id = -1;
    return level;
}

// The lower limit is included and the upper one is not: with 100 and 500, a wallet of 100 fits and
// 500 does not. The flag decides whether any negative maximum means no limit, or only -1.
bool inWindow(const SGameLogicParam& level, int64_t money, bool anyNegativeUnbounded) {
    bool unbounded = anyNegativeUnbounded ? level.maxMoneyReq < 0 : level.maxMoneyReq == -1;
    return level.minMoneyReq <= money && (unbounded || money < level.maxMoneyReq);
}

// Gives 0 for a null block, so the callers' loops and range checks end before they dereference it.
int levelCount(const SGameSvrParam* block) {
    if (!block) return 0;
    int n = block->numGameLogicParam;
    return n < 0 ? 0 : (n > CGameConfig::kMaxLevels ? CGameConfig::kMaxLevels : n);
}

}  // namespace

// gameSvrId is used as the block index, not compared with the gameSvrId field. Where windows
// overlap, the level listed first wins.
SGameLogicParam CGameConfig::getJoinAbleGameType(const CUserInfo* user, int gameSvrId) const {
    const SGameSvrParam* block = getGameSvrParam(gameSvrId);
    if (!user) return noLevel();
    for (int i = 0; i < levelCount(block); ++i) {
        if (inWindow(block->gameLogicParams[i], user->money, true)) return block->gameLogicParams[i];
    }
    return noLevel();
}

// Unlike the overload for a user, only a maximum of -1 is open-ended here; with -2, no wallet of 0
// or more fits.
SGameLogicParam CGameConfig::getJoinAbleGameType(int64_t money, int gameSvrId) const {
    const SGameSvrParam* block = getGameSvrParam(gameSvrId);
    for (int i = 0; i < levelCount(block); ++i) {
        if (inWindow(block->gameLogicParams[i], money, false)) return block->gameLogicParams[i];
    }
    return noLevel();
}

bool CGameConfig::canJoinGameType(const CUserInfo* user, int level, int64_t bet, int gameSvrId) const {
    const SGameSvrParam* block = getGameSvrParam(gameSvrId);
    if (!user || level < 0 || level >= levelCount(block)) return false;
    const SGameLogicParam& params = block->gameLogicParams[level];
    if (!inWindow(params, user->money, true)) return false;
    // A negative bet asks about the wallet alone and skips the list of bets.
    if (bet < 0) return true;
    // The bet must equal a positive entry, so a bet of 0 is refused. The wallet must also cover
    // minMoneyRatio times the bet: with ratio 20 and bet 100, at least 2000.
    for (int i = 0; i < static_cast<int>(params.moneyBet_count) && i < kMaxBets; ++i) {
        if (params.moneyBet[i] > 0 && params.moneyBet[i] == bet)
            return user->money >= block->minMoneyRatio * bet;
    }
    return false;
}
