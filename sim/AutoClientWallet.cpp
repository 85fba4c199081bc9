// The automatic player's chips: the cheapest table it may sit at, a sensible
// buy-in, leaving a table that lost half of it, the rewards it claims when
// short and the chip pack it buys when nothing free is left.
#include <algorithm>
#include <string>

#include "AutoClient.h"
#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "FakeServer.h"
#include "Room.pb.h"

namespace {

// Below this many cheapest tables' worth of chips the player claims what it may claim.
constexpr int64_t kShortTables = 10;
// A table is left once its chips fall below this share (in percent) of the buy-in.
constexpr int64_t kStopLossPercent = 50;
const char kPurchasePrefix[] = "auto-purchase-";
const char kGiftCode[] = "AUTO2026";

// The free-chip rewards paid once, by reward type 1 to 4.
const int kOnceRewards[] = {kFreeChipRate, kFreeChipShare, kFreeChipInvite, kFreeChipLike};

}  // namespace

void AutoClient::refreshChips() {
    sendHeader(kCmdRequestMyInfo);
}

int64_t AutoClient::cheapestTable() const {
    const int gs = wantedGameSvrId >= 0 ? wantedGameSvrId : gameSvrId;
    if (gs < 0 || gs >= kGameKindCount) return 0;
    const SGameSvrParam& block = CGameConfig::getInstance()->gameSvrParams[gs];
    int64_t lowest = 0;
    for (int l = 0; l < block.numGameLogicParam && l < CGameConfig::kMaxLevels; ++l) {
        const SGameLogicParam& level = block.gameLogicParams[l];
        for (pb_size_t b = 0; b < level.moneyBet_count; ++b) {
            if (level.moneyBet[b] > 0 && (lowest == 0 || level.moneyBet[b] < lowest))
                lowest = level.moneyBet[b];
        }
    }
    return lowest * block.minMoneyRatio;
}

bool AutoClient::claimChips() {
    // The daily gift is looked at once per login, whatever the money.
    if (!dailyGiftChecked) {
        dailyGiftChecked = true;
        if (FakeServer::getInstance()->checkDailyGift() > 0) {
            ++counts.rewardClaims;
            return true;
        }
    }
    if (getChips() >= kShortTables * cheapestTable()) return false;
    CommandRequestUpdateFreeChip claim = CommandRequestUpdateFreeChip_init_zero;
    claim.cmdId = kCmdRequestUpdateFreeChip;
    for (int i = 0; i < 4; ++i) {
        if (rewardTaken[i]) continue;
        claim.rewardType = kOnceRewards[i];
        ++counts.rewardClaims;
        if (send(&claim, CommandRequestUpdateFreeChip_fields) < 0) rewardTaken[i] = true;
        return true;
    }
    if (videosLeft > 0) {
        --videosLeft;
        claim.rewardType = kFreeChipVideo;
        ++counts.rewardClaims;
        send(&claim, CommandRequestUpdateFreeChip_fields);
        return true;
    }
    if (!giftCodeTried) {
        // A code seen somewhere; the server pays it only if it knows it.
        giftCodeTried = true;
        CommandNotifyMyGiftCode code = CommandNotifyMyGiftCode_init_zero;
        code.cmdId = kCmdNotifyMyGiftCode;
        CUserInfo::copyToStruct(kGiftCode, code.code, sizeof(code.code));
        ++counts.rewardClaims;
        send(&code, CommandNotifyMyGiftCode_fields);
        refreshChips();
        return true;
    }
    // Nothing free is left: buy the smallest chip pack, when there is too little to sit at all.
    const CGameConfig* config = CGameConfig::getInstance();
    if (getChips() >= cheapestTable() || !config->enableIAP || config->IAB_ID[0].empty()) return false;
    CommandRequestCheckIAB purchase = CommandRequestCheckIAB_init_zero;
    purchase.cmdId = kCmdRequestCheckIAB;
    CUserInfo::copyToStruct(config->IAB_ID[0], purchase.productId, sizeof(purchase.productId));
    const std::string data = kPurchasePrefix + std::to_string(rng()) + "-" + std::to_string(++purchaseCount);
    CUserInfo::copyToStruct(data, purchase.purchaseData, sizeof(purchase.purchaseData));
    ++counts.purchases;
    send(&purchase, CommandRequestCheckIAB_fields);
    refreshChips();
    return true;
}

void AutoClient::stepViewing() {
    if (secondsLeft == 0 || gameSvrId != wantedGameSvrId) {
        leaveOrDisconnect();
        return;
    }
    // Back to a chair with a sensible buy-in when the wallet allows it, or away to another table.
    refreshChips();
    const SGameSvrParam& block = CGameConfig::getInstance()->gameSvrParams[gameSvrId];
    const int64_t minBuy = bet * block.minMoneyRatio;
    const int64_t maxBuy = bet * block.maxMoneyRatio;
    if (wallet < minBuy || chance(30)) {
        sendHeader(kCmdRequestLeftRoom);
        return;
    }
    CommandRequestBuyIn req = CommandRequestBuyIn_init_zero;
    req.cmdId = kCmdRequestBuyIn;
    req.chair = pick(block.roomMaxUser + 1) - 1;  // -1 is no chair: refused
    req.amount = std::max(minBuy, std::min(maxBuy / 2, wallet / 3));
    send(&req, CommandRequestBuyIn_fields);
}

void AutoClient::checkStopLoss() {
    if (buyInChips == 0) {
        refreshChips();
        buyInChips = tableMoney;
    }
    const bool newResult = counts.results != resultsDecided;
    resultsDecided = counts.results;
    if (newResult && !leaving) {
        refreshChips();
        // Half the buy-in gone: this table is not going well. Otherwise another table of the same game
        // now and then.
        if (tableMoney * 100 < buyInChips * kStopLossPercent) {
            ++counts.tablesLeftAfterLoss;
            leaving = true;
        } else {
            leaving = chance(10);
        }
    }
}
