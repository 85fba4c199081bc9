// The player's economy outside the tables: free chips, top-ups and their
// effect on luck, store purchase checks, gift codes and the hard-mode switch.
#include <algorithm>
#include <cstdlib>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "ChipMath.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "ResultCodes.h"

namespace {

// The alphabet has 36 characters, the same number genDailyGiftCode() uses as its modulus, so the
// two must change together. It must not gain ':', ',' or '_', because saveGiftCode() uses those as
// separators.
const char kGiftCodeAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Sends the answer and credits nothing; both callers add the chips first. The wallet gets the full
// 64-bit amount, while the message field holds 32 bits.
void sendCheckIAP(CBaseServer* server, uint32_t uid, const std::string& productId, int64_t chips) {
    CommandNotifyCheckIAP answer = CommandNotifyCheckIAP_init_default;
    answer.cmdId = kCmdNotifyCheckIAP;
    CUserInfo::copyToStruct(productId, answer.productId, sizeof(answer.productId));
    answer.chips = static_cast<int32_t>(chips);
    server->sendMsgTo(uid, &answer, CommandNotifyCheckIAP_fields, CmdBuf::CheckIAP);
}

// Chips credited; the purchase is never marked consumed by the server.
void sendCheckIAB(CBaseServer* server, uint32_t uid, const std::string& productId) {
    CommandNotifyCheckIAB answer = CommandNotifyCheckIAB_init_default;
    answer.cmdId = kCmdNotifyCheckIAB;
    CUserInfo::copyToStruct(productId, answer.productId, sizeof(answer.productId));
    answer.purchased = true;
    answer.consumed = false;
    server->sendMsgTo(uid, &answer, CommandNotifyCheckIAB_fields, CmdBuf::NotifyCheckIAB);
}

}  // namespace

// Pays one free-chip reward by type. The one-time rewards return kErrAlreadyClaimed before
// anything on the record has changed, and a type outside the switch pays nothing but still gets
// the refreshed info and a result of 0.
int CBaseServer::handleRequestUpdateFreeChip(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandRequestUpdateFreeChip request = CommandRequestUpdateFreeChip_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestUpdateFreeChip_fields, &request))
        return kErrBadCommand;
    CGameConfig* config = CGameConfig::getInstance();
    const int type = request.rewardType;
    // The chips and the claimed flag reach the disk in one save, so a crash never pays the reward twice.
    Exchange::SaveTogether oneSave;
    switch (type) {
        case kFreeChipRate:
            if (user->rewardFlags[kRewardRated]) return kErrAlreadyClaimed;
            user->addMoney(config->rateAppReward);
            user->rewardFlags[kRewardRated] = 1;
            // Keeps the game version at which the rating was paid, in the record and in the stored
            // extra info, so both hold the same number.
            user->rateVersion = config->gameVersion;
            Exchange::setExtraIntInfo(user->uid, Exchange::kExtraRateVersion, user->rateVersion);
            break;
        case kFreeChipShare:
        case kFreeChipInvite:
        case kFreeChipLike: {
            // Three one-time rewards share this branch. The flag chosen here and the amount chosen
            // below must follow the same order: kFreeChipInvite, for example, pairs kRewardInvited
            // with inviteReward. A new type needs a place in both.
            const int flag = type == kFreeChipShare    ? kRewardShared
                             : type == kFreeChipInvite ? kRewardInvited
                                                       : kRewardLiked;
            if (user->rewardFlags[flag]) return kErrAlreadyClaimed;
            const int64_t amount = type == kFreeChipShare    ? config->shareReward
                                   : type == kFreeChipInvite ? config->inviteReward
                                                             : config->likeFanpageReward;
            user->addMoney(amount);
            user->rewardFlags[flag] = 1;
            break;
        }
        case kFreeChipVideo:
            // Counted per login: the count lives in the record.
            if (user->videoRewardCount < kVideoRewardLimit) {
                // Once the limit is reached the request is no error: no chips are added, the count
                // stays as it is, and the client still gets its info and a result of 0.
                user->addMoney(config->videoReward);
                ++user->videoRewardCount;
            }
            break;
        default:
            break;
    }
    // Has to stay before oneSave.end(), or the claim would fall outside the group that holds the
    // chips.
    Exchange::saveFreeChipInfo(user->uid, type);
    oneSave.end();
    sendMyInfo(user);
    return 0;
}

// Only decodes the request and passes the card on. A result of 0 says the card was handed over,
// not that it was accepted, and no chips are added here.
int CBaseServer::handleCardTopup(uint32_t uid, const uint8_t* bytes, size_t length) {
    CommandRequestCardTopup request = CommandRequestCardTopup_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestCardTopup_fields, &request))
        return kErrBadCommand;
    // Built from the pointer and the explicit size, so a zero byte inside the card data does not
    // cut it short.
    std::string cardData(reinterpret_cast<const char*>(request.cardData.bytes), request.cardData.size);
    Exchange::handleCardTopup(uid, request.cardType, cardData);
    return 0;
}

void CBaseServer::handleCardTopupGold(uint32_t uid, int64_t amount, int kind) {
    CUserInfo* user = getUserInfo(uid);
    if (!user) return;
    // Must run before addMoney(), because it compares the top-up with the chips held before it.
    // With 400,000 held and 500,000 bought, luck is quartered; after the credit the total would be
    // 900,000 and the same top-up would change nothing.
    resetLuckyPt(user, amount);
    user->addMoney(amount);
    cardTopupTotal += amount;
    // The id is used as an array index, so one outside the range is left out of the split by game
    // server. The overall total above still counts it.
    if (user->lastGameSvrId >= 0 && user->lastGameSvrId < kMaxStatGameSvr)
        cardTopupByGameSvr[user->lastGameSvrId] += amount;
    // Only kind 1 feeds the sum that handleNotifyCheckSms() compares with the SMS limit.
    if (kind == 1) smsTopupTotal += amount;
    metric.dailyTopup[0] += amount;

    CommandNotifyCardTopup result = CommandNotifyCardTopup_init_default;
    result.cmdId = kCmdNotifyCardTopup;
    result.success = true;
    result.amount = static_cast<uint64_t>(amount);
    sendMsgTo(uid, &result, CommandNotifyCardTopup_fields, CmdBuf::NotifyCardTopup);
}

// Lowers or resets luck by how rich the player was before the top-up, counting wallet and table
// chips together. From 2,500,000 up nothing changes. From 1,000,000 a top-up at least as large as
// the total halves luck, and from 300,000 it quarters it. With 1,200,000 held, a top-up of
// 1,200,000 turns a luckyPt of 40 into 20, while one of 1,000,000 leaves it at 40.
void CBaseServer::resetLuckyPt(CUserInfo* user, int64_t amount) {
    const int64_t total = saturatingAdd(user->money, user->tableMoney);
    if (total >= 2500000) return;
    if (total >= 1000000) {
        if (amount >= total) user->luckyPt /= 2;
    } else if (total >= 300000) {
        if (amount >= total) user->luckyPt /= 4;
    } else {
        // Below 300,000 the size of the top-up does not matter. This is a fixed value, not a cut,
        // so it can raise luckyPt as well as lower it.
        user->luckyPt = 20;
    }
}

int CBaseServer::handleRequestCheckIAP(CUserInfo* user, const uint8_t* bytes, size_t length) {
    const CGameConfig* config = CGameConfig::getInstance();
    if (!config->enableIAP) return kErrNotAllowed;
    CommandRequestCheckIAP request = CommandRequestCheckIAP_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestCheckIAP_fields, &request)) return kErrBadCommand;
    const std::string productId = request.productId;
    for (int i = 0; i < CGameConfig::kMaxProducts; ++i) {
        // Unused product slots are empty and match nothing.
        if (config->IAP_ID[i].empty() || config->IAP_ID[i] != productId) continue;
        user->addMoney(config->IAP_VALUE[i]);
        sendCheckIAP(this, user->uid, productId, config->IAP_VALUE[i]);
    }
    // A product that no slot names also ends here: nothing is credited, no message goes out, and
    // the result is still 0.
    return 0;
}

int CBaseServer::handleRequestCheckIAB(CUserInfo* user, const uint8_t* bytes, size_t length) {
    const CGameConfig* config = CGameConfig::getInstance();
    if (!config->enableIAP) return kErrNotAllowed;
    CommandRequestCheckIAB request = CommandRequestCheckIAB_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestCheckIAB_fields, &request)) return kErrBadCommand;
    // A purchase is credited only with the store's purchase data, and only once.
    const std::string purchase = request.purchaseData;
    if (purchase.empty()) return kErrBadCommand;
    // The whole purchase text is the key, so a repeat is recognised only when it matches exactly.
    if (std::find(creditedPurchases.begin(), creditedPurchases.end(), purchase) != creditedPurchases.end())
        return kErrAlreadyClaimed;
    const std::string productId = request.productId;
    for (int i = 0; i < CGameConfig::kMaxProducts; ++i) {
        if (config->IAB_ID[i].empty() || config->IAB_ID[i] != productId) continue;
        // Recorded only once a product slot has matched. A request with an unknown product id
        // therefore does not use up its purchase, and the same data can be sent again with another
        // id.
        creditedPurchases.push_back(purchase);
        user->addMoney(config->IAB_VALUE[i]);
        sendCheckIAB(this, user->uid, productId);
        // One purchase pays for one slot, even if two slots hold the same id.
        break;
    }
    return 0;
}

int CBaseServer::handleNotifyCheckSms(CUserInfo* user) {
    CommandRequestCheckTN answer = CommandRequestCheckTN_init_default;
    answer.cmdId = kCmdRequestCheckTN;
    // The sum is kept for the whole server, not per player. The comparison is strict, so a limit
    // of 0 turns SMS top-ups off from the start.
    answer.smsAllowed = smsTopupTotal < CGameConfig::getInstance()->smsTopupLimit;
    sendMsgTo(user->uid, &answer, CommandRequestCheckTN_fields, CmdBuf::RequestCheckTN);
    return 0;
}

// Here the caller has already settled the amount, so no product table is consulted. A null user
// gets neither chips nor message.
void CBaseServer::handleResultIAP(CUserInfo* user, const std::string& productId, int64_t amount) {
    if (!user) return;
    user->addMoney(amount);
    sendCheckIAP(this, user->uid, productId, amount);
}

void CBaseServer::handleResultIAB(CUserInfo* user, const std::string& productId, int64_t amount) {
    if (!user) return;
    user->addMoney(amount);
    sendCheckIAB(this, user->uid, productId);
}

void CBaseServer::handleAddedGold(CUserInfo* user, int64_t amount) {
    if (user) user->addMoney(amount);
}

// Applies a signed change to the wallet and reports the part that took effect. With 300 in the
// wallet and an amount of -500, the wallet becomes 0, the debit statistic grows by 300 and the
// store receives -300, so the stored account stays in step with the record.
void CBaseServer::updateUserMoney(CUserInfo* user, int64_t amount) {
    if (!user) return;
    // The wallet never goes below 0; the change actually made is what the account stores.
    const int64_t before = user->money;
    user->money = std::max<int64_t>(0, saturatingAdd(user->money, amount));
    // Both statistics take a positive size; the direction is in the choice of field. An unchanged
    // wallet lands on the debit side with 0, which has no effect.
    addWorldStat(SWorldStat::kAccount,
                 user->money > before ? &SWorldStat::walletCredits : &SWorldStat::walletDebits,
                 user->money > before ? user->money - before : before - user->money);
    if (user->reportsToStore() && user->money != before)
        Exchange::updateMoney(user->uid, user->money - before);
}

// ---- Gift codes --------------------------------------------------------------------------------

std::string CBaseServer::genGlobalGiftCode() {
    // Gives four digits, 1000 to 9999. The new code replaces the old global one, which can no
    // longer be redeemed.
    globalGiftCode.code = std::to_string(1000 + lrand48() % 9000);
    globalGiftCode.value = giftCodeBonus;
    saveGiftCode();
    return globalGiftCode.code;
}

std::string CBaseServer::genDailyGiftCode() {
    SGiftCode code;
    // Draws are independent and not compared with existing codes, so a duplicate is possible;
    // handleNotifyMyGiftCode() copes with one.
    for (int i = 0; i < 6; ++i) code.code += kGiftCodeAlphabet[lrand48() % 36];
    code.value = giftCodeBonus;
    dailyGiftCodes[0].push_back(code);
    saveGiftCode();
    return code.code;
}

std::string CBaseServer::giftCodeToString(const SGiftCode& code) {
    return code.code + ":" + std::to_string(code.value);
}

// Writes the global code and then the daily lists, with '_' after each part and ',' between codes,
// as in "4821:500_AB12CD:500,ZZ9K0Q:500__". An empty list still writes its '_', which keeps the
// later lists in their positions.
void CBaseServer::saveGiftCode() {
    std::string text = giftCodeToString(globalGiftCode) + "_";
    for (const std::vector<SGiftCode>& list : dailyGiftCodes) {
        for (size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + giftCodeToString(list[i]);
        text += "_";
    }
    Exchange::saveGiftCode(text);
}

void CBaseServer::loadGiftCodeData(const std::string& text) {
    auto parse = [](const std::string& item) {
        std::vector<std::string> parts = CGameConfig::strSplit(item, ':');
        SGiftCode code;
        if (!parts.empty()) code.code = parts[0];
        // Text that is not a number becomes 0. Such a code can still be redeemed, but pays no
        // chips.
        if (parts.size() > 1) code.value = std::atoi(parts[1].c_str());
        return code;
    };
    std::vector<std::string> parts = CGameConfig::strSplit(text, '_');
    // Cleared before the size check, so loading replaces the codes in memory whether or not the
    // text is usable.
    for (std::vector<SGiftCode>& list : dailyGiftCodes) list.clear();
    // Eight parts are needed because the loop below reads up to parts[7]. Anything shorter leaves
    // no daily codes and a default global one.
    if (parts.size() < 8) {
        globalGiftCode = SGiftCode();
        return;
    }
    // Parts: the global code, then the seven daily lists.
    globalGiftCode = parse(parts[0]);
    for (int i = 0; i < kDailyGiftCodeLists; ++i) {
        for (const std::string& item : CGameConfig::strSplit(parts[i + 1], ',')) {
            if (!item.empty()) dailyGiftCodes[i].push_back(parse(item));
        }
    }
}

void CBaseServer::doLoadGiftCode() {
    loadGiftCodeData(Exchange::loadGiftCode());
}

// Redeems a typed code. The global code stays valid for other players and is remembered per
// player, while a daily code is removed by its first use. Whatever the outcome, a decoded request
// gets an answer message.
int CBaseServer::handleNotifyMyGiftCode(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandNotifyMyGiftCode request = CommandNotifyMyGiftCode_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandNotifyMyGiftCode_fields, &request))
        return kErrBadCommand;
    CommandNotifyGiftCodeResult answer = CommandNotifyGiftCodeResult_init_default;
    answer.cmdId = kCmdNotifyGiftCodeResult;
    const std::string typed = request.code;
    // An empty code, or the global code this player redeemed last, skips the search and leaves the
    // answer at its defaults.
    if (!typed.empty() && typed != user->giftCode) {
        if (typed == globalGiftCode.code) {
            answer.redeemed = true;
            answer.chips = globalGiftCode.value;
            // Kept in the record for the check above and also stored under the account, so the two
            // copies agree. Daily codes do not touch this field.
            user->giftCode = typed;
            Exchange::setExtraStringInfo(user->uid, "curGlobalGiftCode", typed);
        } else {
            for (std::vector<SGiftCode>& list : dailyGiftCodes) {
                for (auto it = list.begin(); it != list.end();) {
                    if (it->code != typed) {
                        ++it;
                        continue;
                    }
                    answer.redeemed = true;
                    answer.chips = it->value;
                    // erase() returns the next element, so the iterator moves forward only in the
                    // branch without a match. The search goes on after a hit, which removes
                    // duplicates too; the value is assigned rather than summed, so two copies
                    // worth 500 pay 500, not 1,000.
                    it = list.erase(it);
                }
            }
        }
    }
    if (answer.redeemed && answer.chips > 0) user->addMoney(answer.chips);
    sendMsgTo(user->uid, &answer, CommandNotifyGiftCodeResult_fields, CmdBuf::NotifyGiftCodeResult);
    return 0;
}

// ---- Hard mode ---------------------------------------------------------------------------------

void CBaseServer::handleRequestUpdateHardMode(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandRequestUpdateHardMode request = CommandRequestUpdateHardMode_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestUpdateHardMode_fields, &request)) return;
    CGameConfig* config = CGameConfig::getInstance();
    // The requested number is not used as the new level: 0 or more means one step on, and a
    // negative one just asks for the current level. The steps run -1, 0, 1, 2, 3, 4 and back to
    // -1. The level lives in the shared config, so it is one setting for the whole server.
    if (request.level >= 0)
        config->hardModeLevel = config->hardModeLevel > 3 ? -1 : config->hardModeLevel + 1;
    CommandRequestUpdateHardMode answer = CommandRequestUpdateHardMode_init_default;
    answer.cmdId = kCmdRequestUpdateHardMode;
    answer.level = config->hardModeLevel;
    sendMsgTo(user->uid, &answer, CommandRequestUpdateHardMode_fields, CmdBuf::RequestUpdateHardMode);
}
