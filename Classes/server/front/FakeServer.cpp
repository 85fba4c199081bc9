/*
 * Turns client messages into a session: until a login is accepted each one goes to handleLogin(),
 * afterwards to the core server. A login loads the one stored account, or creates it, and hands it
 * to the core; a social login that knows only half its identity waits, and loop() retries it on
 * each tick. Names and avatars read at construction supply the identity of new accounts. The daily
 * gift and the card result also end in the core or the message handler. The account lives in the
 * settings store, so destroying this object loses the session flags but not the chips.
 */
#include "FakeServer.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <ctime>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CGameServer.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "GameMsgHandle.h"
#include "PbUtil.h"
#include "ServerSeed.h"
#include "SocialAccount.h"
#include "base/Log.h"
#include "resources/JsonFile.h"
#include "resources/UserDefault.h"

namespace {

FakeServer* gFakeServer = nullptr;

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

CBaseServer* core() {
    return CBaseServer::getInstance();
}

int localDayOfYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_yday;
}

// A non-empty value reported by the platform is remembered; an empty one falls back to the remembered one.
std::string rememberOrRecall(const std::string& value, const char* key) {
    if (value.empty()) return store()->getStringForKey(key);
    store()->setStringForKey(key, value);
    return value;
}

void readNameGroups(const rapidjson::Value& groups, std::vector<std::string>* out, int maxGroups) {
    // The maxGroups limit keeps out[g] inside the caller's array, which must hold that many
    // vectors. A group that is not an array is skipped but keeps its index, so the groups after it
    // do not shift.
    for (rapidjson::SizeType g = 0; g < groups.Size() && static_cast<int>(g) < maxGroups; ++g) {
        if (!groups[g].IsArray()) continue;
        for (const rapidjson::Value& name : groups[g].GetArray()) {
            if (name.IsString()) out[g].push_back(name.GetString());
        }
    }
}

}  // namespace

FakeServer* FakeServer::getInstance() {
    // The first call also brings up the core, because the constructor runs its init().
    if (!gFakeServer) gFakeServer = new FakeServer();
    return gFakeServer;
}

void FakeServer::destroyInstance() {
    delete gFakeServer;
    gFakeServer = nullptr;
}

FakeServer::FakeServer() : loggedIn(false), pendingSocialName(false), dayOfYear(localDayOfYear) {
    // The generator handle above seeded the shared state with 5489 if nothing had yet.
    core()->init();
    loggedIn = false;
    pendingSocialName = false;
    rand.seed(ServerSeed::next("front end"));
    loadNames();
}

void FakeServer::loadNames() {
    rapidjson::Document doc;
    std::string error;
    if (!eng::JsonFile::read(kNamesFile, &doc, &error)) {
        eng::log("names: \"%s\" missing or not a JSON object (%s); names stay empty", kNamesFile,
                 error.c_str());
        return;
    }
    if (!doc.IsObject()) {
        eng::log("names: \"%s\" missing or not a JSON object; names stay empty", kNamesFile);
        return;
    }
    // An object carrying an error_message string is taken as an error report, not a name list:
    // nothing is loaded and nothing is logged.
    if (doc.HasMember("error_message") && doc["error_message"].IsString()) return;
    // Reading stops at the first member that is missing or not an array.
    auto member = [&doc](const char* name) -> const rapidjson::Value* {
        auto it = doc.FindMember(name);
        if (it != doc.MemberEnd() && it->value.IsArray()) return &it->value;
        eng::log("names: \"%s\" is missing or not a list in \"%s\"; names from it stay empty", name,
                 kNamesFile);
        return nullptr;
    };
    const rapidjson::Value* first = member("firstNames");
    if (!first) return;
    readNameGroups(*first, firstNames, kNameGroups);
    // What was read before a failed step stays. With firstNames present and lastNames missing, a
    // made-up name is a first name followed by a space.
    const rapidjson::Value* last = member("lastNames");
    if (!last) return;
    readNameGroups(*last, lastNames, kNameGroups);
    const rapidjson::Value* avt = member("userAvt");
    if (!avt) return;
    for (const rapidjson::Value& name : avt->GetArray()) {
        if (name.IsString()) avatars.push_back(name.GetString());
    }
    // Each group gets a copy of the full list, so the group given to generateAvatar() does not
    // narrow the choice.
    groupAvatars[0] = avatars;
    groupAvatars[1] = avatars;
}

// ---- Commands and the clock --------------------------------------------------------------------

int FakeServer::handleUserMsg(uint32_t uid, const uint8_t* bytes, size_t length) {
    // The message that logs in is used up here and not passed on. While a social login waits,
    // loggedIn is already true, so further commands reach the core before it has been given a
    // user.
    if (loggedIn) return core()->handleUserMsg(uid, bytes, length);
    handleLogin(1, bytes, length);
    return 0;
}

void FakeServer::handleLogin(uint32_t uid, const uint8_t* bytes, size_t length) {
    CommandRequestLogin request = CommandRequestLogin_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestLogin_fields, &request)) return;
    // Any other command can decode as a login too; only the login command logs in.
    if (request.cmdId != kCmdRequestLogin) {
        eng::log("login: command %d before login dropped", static_cast<int>(request.cmdId));
        return;
    }
    // The password and the token are never used, nor kept.
    if (!request.isSocial) {
        loggedIn = true;
        // The requested name matters only if an account has to be created; a guest login to a
        // stored account keeps the stored user name, display name and avatar.
        core()->handleUserLogin(loadUserData(uid, request.userName, false, ""));
        return;
    }
    // Id and name are recalled separately. If the platform gives an id but no name, and a name was
    // remembered from an earlier login, both are known and the login finishes at once.
    const std::string id = rememberOrRecall(SocialAccount::getSocialId(), Exchange::kKeyFbUid);
    const std::string name = rememberOrRecall(SocialAccount::getSocialName(), Exchange::kKeyFbName);
    if (name.empty() && id.empty()) {
        // No social account to wait for: refuse, so the client can fall back to a guest login
        // instead of sitting in a session that has no user.
        eng::log("login: social login without a social account refused");
        CommandNotifyLoginResult result = CommandNotifyLoginResult_init_default;
        result.cmdId = kCmdNotifyLoginResult;
        result.success = false;
        result.has_failCode = true;
        result.failCode = kLoginFailSocial;
        Exchange::sendPBCmd(uid, &result, CommandNotifyLoginResult_fields, CmdBuf::NotifyLoginResult);
        return;
    }
    loggedIn = true;
    // Exactly one half is known here. The session opens, but the core hears of no user until
    // updateFacebookName() gets both halves.
    if (name.empty() || id.empty()) {
        pendingSocialName = true;
        return;
    }
    // The social account id is the user name on every path; the social name is shown.
    core()->handleUserLogin(loadUserData(uid, id, true, name));
}

// Asks the platform again and does not use remembered values, so both halves must be reported in
// the same call. Until then it returns with pendingSocialName still set and the next tick tries
// again.
void FakeServer::updateFacebookName() {
    const std::string name = SocialAccount::getSocialName();
    const std::string id = SocialAccount::getSocialId();
    if (name.empty() || id.empty()) return;
    // Stored before loadUserData(), because createDefaultUserData() reads the display name of a
    // new social account from this key.
    store()->setStringForKey(Exchange::kKeyFbName, name);
    store()->setStringForKey(Exchange::kKeyFbUid, id);
    pendingSocialName = false;
    core()->handleUserLogin(loadUserData(1, id, true, name));
}

void FakeServer::loop(float dt) {
    // Set first, so a social login finished on this tick and the game updates below both run under
    // the tick's action id.
    CBaseServer::curActionId = kActionTick;
    if (pendingSocialName) updateFacebookName();
    CBaseServer* server = core();
    for (int id = 0; id < server->getNumGameServer(); ++id) {
        SERVER::CGameServer* gameServer = server->getGameSeverById(id);
        if (gameServer && gameServer->isInitialised()) gameServer->update(dt);
    }
}

// Resets the session so that the next message must be a login again, and drops a social login
// still waiting. The core is told that user 1 left even if no login was completed.
void FakeServer::close() {
    loggedIn = false;
    pendingSocialName = false;
    core()->handleUserDis(1);
}

void FakeServer::connect() {}

// ---- Names -------------------------------------------------------------------------------------

std::string FakeServer::getRandomNameAndAvt(bool forAccount) {
    // Draws of 0 to 39 pick group 0 and 40 to 99 pick group 1, roughly 40 and 60 in a hundred.
    const int group = rand() % 100 > 39 ? 1 : 0;
    const std::vector<std::string>& firsts = firstNames[group];
    const std::vector<std::string>& lasts = lastNames[group];
    // The draw is made even when the list is empty, so one call takes four numbers (group, first
    // name, last name, avatar) whatever the names file held, and a seeded sequence stays in step.
    uint32_t draw = rand();
    std::string first = firsts.empty() ? std::string() : firsts[draw % firsts.size()];
    draw = rand();
    std::string last = lasts.empty() ? std::string() : lasts[draw % lasts.size()];
    return first + " " + last + "," + generateAvatar(group, forAccount);
}

std::string FakeServer::generateAvatar(int group, bool forAccount) {
    // A group other than 0 or 1 uses the full list, which also keeps the index inside
    // groupAvatars.
    const std::vector<std::string>& list =
        forAccount || group < 0 || group > 1 ? avatars : groupAvatars[group];
    uint32_t draw = rand();
    return list.empty() ? std::string() : list[draw % list.size()];
}

// ---- The stored account ------------------------------------------------------------------------

SUserLoginData FakeServer::loadUserData(uint32_t uid, const std::string& userName, bool social,
                                        const std::string& displayName) {
    // With the flag set, the account is read as it stands. Without it, the record decides: none
    // means a new account, one that does not decode is set aside before a new account is made, and
    // one that decodes is used and its flag restored.
    if (!store()->getBoolForKey(Exchange::kKeyHasData)) {
        if (!store()->hasKey(Exchange::kKeyUserData)) return createDefaultUserData(uid, userName, social);
        const std::vector<unsigned char> bytes = store()->getDataForKey(Exchange::kKeyUserData);
        sOfflineData found = sOfflineData_init_zero;
        if (!pbutil::decode(sOfflineData_fields, bytes.data(), bytes.size(), &found)) {
            // Undecodable and unflagged: still somebody's chips, kept before the new account's record.
            eng::log(
                "stored account: no \"%s\", and the stored \"%s\" does not decode; it is kept aside and a "
                "new account replaces it",
                Exchange::kKeyHasData, Exchange::kKeyUserData);
            Exchange::keepUserDataAside(bytes);
            return createDefaultUserData(uid, userName, social);
        }
        // The flag is one damaged byte away from the record it vouches for: a record that decodes is
        // the account, whatever the flag says.
        eng::log(
            "stored account: \"%s\" is missing or false, but the stored \"%s\" decodes: it is the account",
            Exchange::kKeyHasData, Exchange::kKeyUserData);
        store()->setBoolForKey(Exchange::kKeyHasData, true);
    }
    if (!store()->hasKey(Exchange::kKeyUserData)) {
        eng::log(
            "stored account: \"%s\" is set but there is no \"%s\": the account cannot be read; its chips, "
            "rewards and daily gift read as 0",
            Exchange::kKeyHasData, Exchange::kKeyUserData);
    }
    const sOfflineData stored = Exchange::getUserData();
    SUserLoginData data;
    data.uid = uid;
    data.money = std::max<int64_t>(0, stored.money);  // a record damaged below 0 reads as 0
    data.rewardFlags[kRewardRated] = stored.rated;
    data.rewardFlags[kRewardShared] = stored.shared;
    data.rewardFlags[kRewardInvited] = stored.invited;
    data.rewardFlags[kRewardLiked] = stored.liked;
    data.loginState = kLoginStateStored;
    data.userName = store()->getStringForKey(Exchange::kKeyUserName);
    data.displayName = store()->getStringForKey(Exchange::kKeyDisplayName);
    data.avatar = store()->getStringForKey(Exchange::kKeyAvatar);
    data.loginType = "u";
    // A social login opens the same single account with the same chips. Only the returned names
    // and login type change; the stored names stay as they were.
    if (social) {
        data.loginType = "f";
        data.userName = userName;
        data.displayName = displayName;
    }
    return data;
}

SUserLoginData FakeServer::createDefaultUserData(uint32_t uid, const std::string& userName, bool social) {
    SUserLoginData data;
    data.uid = uid;
    data.userName = userName;
    data.loginType = "u";
    data.money = kNewAccountMoney;
    data.loginState = kLoginStateNew;
    std::vector<std::string> parts = CGameConfig::strSplit(getRandomNameAndAvt(true), ',');
    // Name and avatar are taken only when the split gives exactly two parts; otherwise both keep
    // their initial values.
    if (parts.size() == 2) {
        data.displayName = parts[0];
        data.avatar = parts[1];
    }
    if (social) {
        data.loginType = "f";
        // Replaces the drawn name but keeps the drawn avatar. Both social login paths have stored
        // this key by now.
        data.displayName = store()->getStringForKey(Exchange::kKeyFbName);
    }
    // The record and its keys reach the disk in one save: never half an account.
    Exchange::SaveTogether oneSave;
    sOfflineData stored = sOfflineData_init_zero;
    stored.money = kNewAccountMoney;
    stored.giftDay = -1;  // never claimed
    Exchange::saveUserData(stored);
    core()->addWorldStat(SWorldStat::kAccount, &SWorldStat::walletCredits, kNewAccountMoney);
    store()->setBoolForKey(Exchange::kKeyHasData, true);
    store()->setStringForKey(Exchange::kKeyUserName, data.userName);
    store()->setStringForKey(Exchange::kKeyDisplayName, data.displayName);
    store()->setStringForKey(Exchange::kKeyAvatar, data.avatar);
    // The flush comes as oneSave goes out of scope on return, after the last key is written,
    // unless an outer SaveTogether is still alive.
    return data;
}

// ---- Daily gift --------------------------------------------------------------------------------

int FakeServer::dailyGiftDay() {
    const sOfflineData stored = Exchange::getUserData();
    const int today = dayOfYear();
    // A count of 0 or less has never been claimed (new accounts store -1).
    if (stored.giftDay <= 0) return 1;
    if (today == stored.giftDayOfYear) return 0;
    // With gift 3 claimed on day 120, day 120 gives 0, day 121 gives 4 and day 122 starts again at
    // 1. After gift 5 the next would be 6, over the limit, so the count returns to 1.
    if (today == stored.giftDayOfYear + 1 && static_cast<unsigned>(stored.giftDay + 1) <= kDailyGiftDays)
        return stored.giftDay + 1;
    return 1;
}

int64_t FakeServer::getDailyGiftReward() {
    const int64_t day = dailyGiftDay();
    // The reward grows with the square of the day: day 1 pays 10,000, day 3 pays 90,000 and day 5
    // pays 250,000. Day 0, already claimed, gives 0.
    return day * day * kDailyGiftPerDay;
}

int64_t FakeServer::checkDailyGift() {
    // Taken before anything is stored, since once today's claim is saved dailyGiftDay() returns 0.
    // If the core has no user 1, nothing is paid and the day stays unclaimed.
    const int day = dailyGiftDay();
    CUserInfo* user = core()->getUserInfo(1);
    if (day == 0 || !user) return 0;
    const int64_t amount = static_cast<int64_t>(day) * day * kDailyGiftPerDay;
    // The chips and the day claimed reach the disk in one save, so a crash never pays the day twice.
    Exchange::SaveTogether oneSave;
    user->addMoney(amount);
    GameMsgHandle::getInstance()->handleFistLoginInDay(day, kDailyGiftPerDay);
    // Read again: the credit above has already stored the new money.
    sOfflineData stored = Exchange::getUserData();
    stored.giftDay = day;
    stored.giftDayOfYear = dayOfYear();
    Exchange::saveUserData(stored);
    // Ended by hand so the flush is done before the client is sent its new balance; left to the
    // destructor, it would come after.
    oneSave.end();
    core()->sendMyInfo(user);
    return amount;
}

void FakeServer::onCardResult(int64_t value) {
    // Exactly 100,000 is still a failure code; 100,001 is the first value credited as an amount.
    if (value > kCardFailureLimit) {
        core()->handleCardTopupGold(1, value, 0);
        return;
    }
    CommandNotifyCardTopup result = CommandNotifyCardTopup_init_default;
    result.cmdId = kCmdNotifyCardTopup;
    result.success = false;
    result.amount = 0;
    result.has_failCode = true;
    // Values here are at most 100,000, so only the low end can fall outside 32 bits:
    // -3,000,000,000 is sent as INT_MIN instead of wrapping to an unrelated code.
    result.failCode = value < INT_MIN ? INT_MIN : static_cast<int32_t>(value);
    GameMsgHandle::getInstance()->handleCardTopupResult(result);
}
