/*
 * Builds the game servers from the configuration blocks, chooses and sets up the referee for a
 * room, and makes the player records. init comes first: it creates the game servers, gives each
 * enabled block to the one with its id, and runs the rule classes' own initialisation. Records
 * made here carry one shared ledger, which passes money and luck changes to Exchange and chip
 * figures to the current CBaseServer instance. The login, logout, message and update hooks do
 * nothing here.
 */
#include "CMyServer.h"

#include <cstdio>
#include <cstdlib>

#include "CAbstractGameLogic.h"
#include "CGameConfig.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "Exchange.h"
#include "PokerRule.h"
#include "ServerSeed.h"
#include "TLMNRule.h"
#include "base/Log.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicSlotMachine.h"
#include "logic/GameLogicTLMN.h"

namespace {
CMyServer* makeServer() {
    return new CMyServer();
}
}  // namespace

// Made during static initialisation and kept until exit; uninitialised until the front end starts it.
CBaseServer* CBaseServer::instance = makeServer();

// Pointers taken from the old instance dangle after this, and init has yet to run on the new one.
void CBaseServer::resetInstance() {
    delete instance;
    instance = makeServer();
}

CMyServer::CMyServer() = default;
CMyServer::~CMyServer() = default;

int CMyServer::onUserLogin(CUserInfo*) {
    return 1;
}
void CMyServer::onUserLogout(CUserInfo*) {}
void CMyServer::onUserDis(CUserInfo*) {}
int CMyServer::onUserMsg(uint32_t, const uint8_t*, size_t) {
    return 0;
}
void CMyServer::onUpdate(float) {}

void CMyServer::init() {
    srand48(static_cast<long>(ServerSeed::next("server core")));
    std::printf("  >> init gameserver...\n");
    const CGameConfig* config = CGameConfig::getInstance();

    // Dropping the old game servers lets init run again. Their rooms go with them, since each game
    // server holds its rooms in unique_ptrs.
    for (SERVER::CGameServer* gameServer : gameServers) delete gameServer;
    gameServers.clear();
    numGameServer = config->numGameSvr;
    for (int i = 0; i < numGameServer; ++i) gameServers.push_back(new SERVER::CGameServer());

    for (int b = 0; b < CGameConfig::kMaxGameSvr; ++b) {
        const SGameSvrParam& block = config->gameSvrParams[b];
        if (!block.isEnable) continue;
        // A block finds its server by gameSvrId, not by its own position b, so the servers are
        // created before the first block is read.
        SERVER::CGameServer* gameServer = getGameSeverById(block.gameSvrId);
        if (!gameServer) continue;
        // The first enabled block for an id wins: if two blocks name id 3, the first sets its
        // rooms and the second is only logged.
        if (gameServer->isInitialised()) {
            eng::log("config block %d: game server %d is already built; block skipped", b, block.gameSvrId);
            continue;
        }
        gameServer->init(block.gameSvrId, block.numRoom, block.roomMaxUser, block.roomMaxViewer,
                         block.jackpotCount);
    }

    TLMNRule::initRule();
    PokerRule::initRule();
    SERVER::GameLogicSlotMachine::initStaticData();
    // The administrator's game-log message reads the hold'em loss log.
    setGameLogReader(&SERVER::GameLogicPokerUS::popLoseRoundLog);
    std::printf("  >> init gameserver done!\n");
}

// The caller owns the result. The three TLMN kinds share one referee class, and the constructor is
// not told which of them it serves.
SERVER::CAbstractGameLogic* CMyServer::createStandardGameLogic(int kind) {
    switch (kind) {
        case kGameTala:
            return new SERVER::CGameLogicTala();
        case kGameTLMN:
        case kGameTLMNSolo:
        case kGameTLMNRank:
            return new SERVER::GameLogicTLMN();
        case kGamePokerUS:
            return new SERVER::GameLogicPokerUS();
        case kGamePokerHK:
            return new SERVER::GameLogicPokerHK();
        case kGameSlotMachine:
            return new SERVER::GameLogicSlotMachine();
        case kGameBinh:
            return new SERVER::GameLogicBinh();
        default:
            return nullptr;
    }
}

// The caller owns the referee returned. The room's bet must be set beforehand, because the buy-in
// limits are computed from it: a bet of 100 with ratios 10 and 50 gives limits of 1,000 and 5,000.
SERVER::CAbstractGameLogic* CMyServer::createGameLogicForRoom(SERVER::CRoom* room, int kind, int level) {
    const SGameSvrParam* block = CGameConfig::getInstance()->getGameSvrParam(kind);
    // The level indexes gameLogicParams below, so it is held against both the block's own count
    // and kMaxLevels.
    if (!room || !block || level < 0 || level >= block->numGameLogicParam || level >= CGameConfig::kMaxLevels)
        return nullptr;

    const GameLogicFactory& factory = getGameLogicFactory();
    // A factory that is set replaces the standard choice: when it returns nullptr, no standard
    // referee is tried.
    SERVER::CAbstractGameLogic* logic = factory ? factory(kind, level) : createStandardGameLogic(kind);
    if (!logic) return nullptr;

    logic->setRoom(room);
    room->setMinBuyIn(room->getBet() * block->minMoneyRatio);
    room->setMaxBuyIn(room->getBet() * block->maxMoneyRatio);
    logic->init(block->gameLogicParams[level]);
    return logic;
}

namespace {

// Where the server's records report: the stored account and the world's figures. Only this
// server makes records with it, so no other record can write the stored account.
class ServerLedger : public CUserInfoLedger {
  public:
    void storeMoney(uint32_t uid, int64_t delta) override { Exchange::updateMoney(uid, delta); }
    void storeLuckyPt(uint32_t uid, int32_t luckyPt) override {
        Exchange::setExtraIntInfo(uid, Exchange::kExtraLuckyPt, luckyPt);
    }
    void countGameMoney(int gameSvrId, int64_t amount) override {
        if (CBaseServer* server = CBaseServer::getInstance()) server->updateGameStat(gameSvrId, 0, amount);
    }
    void countChips(int gameSvrId, ChipFigure figure, int64_t amount) override {
        CBaseServer* server = CBaseServer::getInstance();
        if (!server) return;
        static_assert(CUserInfoLedger::kAccount == SWorldStat::kAccount, "the account's figures");
        // The member pointer lets one addWorldStat call serve every case; a figure without a case
        // leaves it null and is not counted.
        int64_t SWorldStat::*field = nullptr;
        switch (figure) {
            case kPlayerBuyIn:
                field = &SWorldStat::playerBuyIn;
                break;
            case kPlayerCashOut:
                field = &SWorldStat::playerCashOut;
                break;
            case kUncoveredLoss:
                field = &SWorldStat::uncoveredLoss;
                break;
            case kWalletCredit:
                field = &SWorldStat::walletCredits;
                break;
        }
        if (field) server->addWorldStat(gameSvrId, field, amount);
    }
};

ServerLedger& serverLedger() {
    // Built on the first call and kept until exit, so records can hold its address without owning
    // it.
    static ServerLedger ledger;
    return ledger;
}

}  // namespace

CUserInfo* CMyServer::createUserInfo(const SUserLoginData& data) {
    return new CUserInfo(data, &serverLedger());
}
