#pragma once
// The game-server configuration read from "gameSvrConfig.txt": game servers,
// room levels, bots, luck, rewards, store products and a few client choices.
#include <cstdint>
#include <string>
#include <vector>

#include "GameConfig.pb.h"

class CUserInfo;

// Game kind ids: the id of a game server, which selects its referee.
enum E_GAME_SERVER : int32_t {
    kGameTala = 0,
    kGameTLMN = 1,      // four seats, paid by cards left
    kGameTLMNSolo = 2,  // two seats
    kGamePokerUS = 3,   // Texas hold'em
    kGamePokerHK = 4,   // Hong Kong five-card stud
    kGameSlotMachine = 5,
    kGameBinh = 6,
    kGameTLMNRank = 7,  // paid by finishing rank
    kGameKindCount = 8,
};

class CGameConfig {
  public:
    static constexpr const char* kFileName = "gameSvrConfig.txt";
    static constexpr int kMaxGameSvr = 15;
    static constexpr int kMaxLevels = 5;
    static constexpr int kMaxRooms = 1000;  // rooms of one game server, all built at start
    static constexpr int kMaxBets = 5;
    static constexpr int kMaxProducts = 7;

    // Built, and the file read, on the first call.
    static CGameConfig* getInstance();
    // Forgets the configuration; the next getInstance() reads the file again (tests, world runner).
    static void destroyInstance();

    // Reads the whole file. Block and level keys count only on the first reading.
    void loadConfig();
    void readGameSvrData(int blockIndex, const std::string& line);

    static std::vector<std::string> strSplit(const std::string& text, char delimiter);
    static void trim(std::string& text);

    // The level whose money window holds the player's wallet; id -1 when none does.
    SGameLogicParam getJoinAbleGameType(const CUserInfo* user, int gameSvrId) const;
    SGameLogicParam getJoinAbleGameType(int64_t money, int gameSvrId) const;
    // The client's test: the level fits the wallet and the bet is one of the level's bets.
    bool canJoinGameType(const CUserInfo* user, int level, int64_t bet, int gameSvrId) const;

    // Empty when at least one block is a game a player can join (a game kind, enabled, with rooms and
    // a level); else why none is, naming each block and its key. The programs refuse to start then.
    std::string noGameReason() const;

    // Block g of the file (counted from 0); null outside 0..14.
    const SGameSvrParam* getGameSvrParam(int block) const;

    int32_t hardModeLevel;  // -1: the luck logic is off
    int32_t botGate;        // bots join only levels above it
    SGameSvrParam gameSvrParams[kMaxGameSvr];
    bool configLoaded;

    int32_t gameVersion;
    int32_t numGameSvr;
    int32_t timeAutoCreateRoom;
    int32_t numAutoRoomPerGameSvr;
    int32_t autobotQuitAfterMinRound;
    int32_t autobotQuitAfterMaxRound;
    int64_t rateAppReward;
    int64_t shareReward;
    int64_t inviteReward;
    int64_t likeFanpageReward;
    int64_t videoReward;
    int32_t luckyRange;
    int32_t unluckyInc;
    int64_t moneyResetLuck;
    int32_t luckPercentEasy;
    int32_t luckPercentNormal;
    int32_t luckPercentHard;
    int32_t pokerGoodCardsPercentNormal;
    int32_t pokerGoodCardPercentJackpot;
    std::string supportPhone;
    std::string resVersion;
    std::string gameOrder;
    std::string supportMail;
    int32_t giftCodeBonusStep;
    int32_t timeDisableAI;
    int32_t timeEnableAI;

    // SMS top-up total from which command 17 answers "not allowed". A server
    // setting: no key of the file sets it.
    int64_t smsTopupLimit;

    bool enableIAP;
    bool batNT;
    int32_t IAP_VALUE[kMaxProducts];
    std::string IAP_ID[kMaxProducts];
    int32_t IAB_VALUE[kMaxProducts];
    std::string IAB_ID[kMaxProducts];

  private:
    CGameConfig();
    bool readGlobalKey(const std::string& key, const std::string& value);
    void readBlockKey(int blockIndex, const std::string& key, const std::string& value);
    void clampCounts();
};
