// The operator's view of the server: game statistics, login metrics, the top
// ten, and the administrator's system messages.
#include <algorithm>
#include <cstring>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CGameServer.h"
#include "ChipMath.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "ResultCodes.h"

namespace {

// The reader sits in a function-local static, so it is built on first use and belongs to no server
// object: resetInstance() leaves it in place.
CBaseServer::GameLogReader& logReader() {
    static CBaseServer::GameLogReader reader;
    return reader;
}

// Copies at most N values into a fixed-size message array and sets the matching count, which tells
// the encoder how many elements to send. T is deduced from both arrays, so their element types
// must match exactly.
template <typename T, size_t N>
void fillSeries(T (&out)[N], pb_size_t& count, const T* values, size_t n) {
    count = static_cast<pb_size_t>(std::min(N, n));
    std::copy(values, values + count, out);
}

}  // namespace

// An empty function is accepted and switches the log off; kSysGameLog then answers "NaN".
void CBaseServer::setGameLogReader(GameLogReader reader) {
    logReader() = std::move(reader);
}

// ---- Statistics --------------------------------------------------------------------------------

void CBaseServer::updateGameStat(int gameSvrId, int games, int64_t money) {
    if (gameSvrId < 0 || gameSvrId >= kMaxStatGameSvr) return;
    gameSvrStats[gameSvrId].gameCount += games;
    gameSvrStats[gameSvrId].moneyTotal += money;
}

// The total grows even for an id outside the table, so it can exceed the sum of the per-server
// counts.
void CBaseServer::addRapeQuit(int gameSvrId) {
    ++rapeQuitTotal;
    if (gameSvrId >= 0 && gameSvrId < kMaxStatGameSvr) ++rapeQuit[gameSvrId];
}

int CBaseServer::getGameCCU(int gameSvrId, int i) const {
    if (gameSvrId < 0 || gameSvrId >= kMaxStatGameSvr || i < 0 || i > 2) return 0;
    return gameSvrStats[gameSvrId].counters[i];
}

// Returns a reference in every case: the account figures sit in the extra slot behind the game
// servers, and other ids share one static all-zero record.
const SWorldStat& CBaseServer::getWorldStat(int gameSvrId) const {
    static const SWorldStat none;
    if (gameSvrId == SWorldStat::kAccount) return worldStats[kMaxStatGameSvr];
    return gameSvrId >= 0 && gameSvrId < kMaxStatGameSvr ? worldStats[gameSvrId] : none;
}

// The pointer to member picks the counter, so one function serves the whole struct:
// addWorldStat(2, &SWorldStat::winTax, 50) raises winTax of game server 2.
void CBaseServer::addWorldStat(int gameSvrId, int64_t SWorldStat::*figure, int64_t amount) {
    if (gameSvrId == SWorldStat::kAccount) {
        worldStats[kMaxStatGameSvr].*figure = saturatingAdd(worldStats[kMaxStatGameSvr].*figure, amount);
    } else if (gameSvrId >= 0 && gameSvrId < kMaxStatGameSvr) {
        worldStats[gameSvrId].*figure = saturatingAdd(worldStats[gameSvrId].*figure, amount);
    }
}

// A loginState of 1 or more is the day of the login streak, -1 is a new account, and any other
// value counts nothing.
void CBaseServer::countLogin(const CUserInfo* user, int loginState) {
    if (loginState >= 1) {
        ++metric.loginCount;
        ++metric.dailyLogins[0];
        // The streak series are cumulative: a login on day 3 raises slots 0, 1 and 2, so slot k
        // counts logins with a streak of at least k + 1 days. A login on day 10 fills all 7 slots
        // here and the first 10 of streak30.
        for (int i = 0; i < std::min(loginState, 7); ++i) ++metric.streak7[i];
        for (int i = 0; i < std::min(loginState, SMetric::kDays); ++i) ++metric.streak30[i];
        if (loginState == 1)
            ++metric.firstDayCount;
        else
            ++metric.returnCount;
    } else if (loginState == -1) {
        for (int32_t& count : metric.newUserCount) ++count;
        ++metric.dailyNewUsers[0];
        if (user->loginType == "f") {
            ++metric.newSocialUserCount;
            ++newSocialUsers;
        }
    }
}

// Leaves metric.day alone, so the caller must set it. The streak series and the new-user totals
// run on across days.
void CBaseServer::resetMetric() {
    // A new day: every daily series moves on by one, today starting at 0.
    auto shift = [](auto& series) {
        // The ranges overlap towards the end, so the copy must run from the back; a forward copy
        // would spread today's value over the whole series. A series 5, 3, 2 becomes 0, 5, 3 and
        // the oldest value drops out.
        std::move_backward(std::begin(series), std::end(series) - 1, std::end(series));
        series[0] = 0;
    };
    shift(metric.dailyLogins);
    shift(metric.dailyNewUsers);
    shift(metric.dailyTopup);
    metric.loginCount = metric.firstDayCount = metric.returnCount = 0;
}

// The data is a raw memory image of SMetric. An image of another size is ignored and the current
// figures stay, but a layout change that keeps the size would be misread.
void CBaseServer::loadMetricData(const uint8_t* bytes, size_t length) {
    if (!bytes || length != sizeof(SMetric)) return;
    // Must be read before the copy below, which overwrites metric.day with the saved day.
    const int32_t today = metric.day;
    std::memcpy(&metric, bytes, sizeof(SMetric));
    if (metric.day != today) {
        resetMetric();
        metric.day = today;
    }
}

void CBaseServer::saveMetricData() {
    std::vector<uint8_t> bytes(sizeof(SMetric));
    std::memcpy(bytes.data(), &metric, sizeof(SMetric));
    Exchange::saveMetric(bytes);
}

// When nothing was stored the vector is empty, and the length check in loadMetricData() leaves the
// metrics untouched.
void CBaseServer::doLoadMetric() {
    std::vector<uint8_t> bytes = Exchange::loadMetric();
    loadMetricData(bytes.data(), bytes.size());
}

void CBaseServer::handleMetricMoney(int64_t amount) {
    metric.dailyTopup[0] += amount;
}

int CBaseServer::handleNotifyCCU(CUserInfo* user) {
    CommandNotifyCCU ccu = CommandNotifyCCU_init_default;
    ccu.cmdId = kCmdNotifyCCU;
    ccu.ccu = getNumUser();
    fillSeries(ccu.daily3, ccu.daily3_count, metric.dailyLogins, SMetric::kDays);
    fillSeries(ccu.daily4, ccu.daily4_count, metric.dailyNewUsers, SMetric::kDays);
    ccu.peakCcu = peakUsers;
    ccu.count6 = peakUsersToday;
    for (int i = 0; i < numGameServer && i < kMaxStatGameSvr; ++i) {
        SERVER::CGameServer* gameServer = gameServers[i];
        // A missing or uninitialised game server still takes its slot, with 0, so that the
        // position in the array remains the game server id.
        ccu.gameSvrCcu[i] = gameServer && gameServer->isInitialised() ? gameServer->getUserCount() : 0;
        ccu.gameSvrCcu_count = static_cast<pb_size_t>(i + 1);
    }
    fillSeries(ccu.daily8, ccu.daily8_count, metric.streak30, SMetric::kDays);
    fillSeries(ccu.gameSvrStats, ccu.gameSvrStats_count, gameSvrStats, kMaxStatGameSvr);
    fillSeries(ccu.daily10, ccu.daily10_count, metric.streak7, 7);
    fillSeries(ccu.counters, ccu.counters_count, counters, 24);
    ccu.reserved14 = 0;
    ccu.count17 = newSocialUsers;
    fillSeries(ccu.daily19, ccu.daily19_count, metric.dailyTopup, SMetric::kDays);
    for (int i = 0; i < kTopCount; ++i) {
        // The message field is unsigned; without the clamp a negative wallet would arrive as a
        // huge number.
        ccu.top10Money[i] = static_cast<uint64_t>(std::max<int64_t>(0, top10[i].money));
        ccu.top10LuckyPt[i] = top10[i].luckyPt;
    }
    ccu.top10Money_count = ccu.top10LuckyPt_count = kTopCount;
    fillSeries(ccu.gameSvrQuits, ccu.gameSvrQuits_count, rapeQuit, kMaxStatGameSvr);
    fillSeries(ccu.gameSvrTopup, ccu.gameSvrTopup_count, cardTopupByGameSvr, kMaxStatGameSvr);
    ccu.botGate = CGameConfig::getInstance()->botGate;
    ccu.count25 = rapeQuitTotal;
    ccu.count26 = metric.loginCount;
    sendMsgTo(user->uid, &ccu, CommandNotifyCCU_fields, CmdBuf::NotifyCCU);
    return 0;
}

// ---- Top ten -----------------------------------------------------------------------------------

void CBaseServer::updateTop10(const CUserInfo* user) {
    if (!user) return;
    auto richerFirst = [](const STop10Entry& a, const STop10Entry& b) { return a.money > b.money; };
    // A user already listed is updated in place and re-sorted, which prevents a second entry under
    // the same name. Someone whose wallet shrinks therefore stays listed, only lower; the stable
    // sort keeps the order of ties.
    for (STop10Entry& entry : top10) {
        if (entry.userName == user->userName) {
            entry.money = user->money;
            std::stable_sort(std::begin(top10), std::end(top10), richerFirst);
            return;
        }
    }
    if (user->money < top10[kTopCount - 1].money) return;
    // After every entry at least as rich; the poorest drops out.
    int at = 0;
    while (at < kTopCount && top10[at].money >= user->money) ++at;
    // Reached when the newcomer ties with the last entry: with 500 against a last entry of 500 the
    // loop runs to 10, at becomes 9, nothing is shifted and the newcomer replaces that entry.
    if (at >= kTopCount) at = kTopCount - 1;
    std::move_backward(top10 + at, top10 + kTopCount - 1, top10 + kTopCount);
    top10[at] = STop10Entry{user->userName, user->money, user->luckyPt};
}

// ---- Administrator messages --------------------------------------------------------------------

int CBaseServer::handleSystemMsg(CUserInfo* user, const uint8_t* bytes, size_t length) {
    if (!isAdmin(user)) return kErrNotAllowed;
    CommandNotifySytemMsg request = CommandNotifySytemMsg_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandNotifySytemMsg_fields, &request)) return kErrBadCommand;
    // The answer starts as an echo of the request, so a type that sets nothing further, including
    // an unknown one, returns its own fields with number 0.
    CommandNotifySytemMsg answer = request;
    answer.number = 0;
    CGameConfig* config = CGameConfig::getInstance();

    // Turns the answer into a gift code report: the bonus as number, and as text the global code
    // and the newest code of daily list 0, joined by "_". The commands that change codes or the
    // bonus end here too, so the administrator sees the result at once.
    auto report = [&]() {
        answer.msgType = kSysGiftCodeReport;
        answer.number = giftCodeBonus;
        std::string text = giftCodeToString(globalGiftCode) + "_";
        text += dailyGiftCodes[0].empty() ? "NaN" : giftCodeToString(dailyGiftCodes[0].back());
        CUserInfo::copyToStruct(text, answer.text, sizeof(answer.text));
    };

    switch (request.msgType) {
        case kSysShutdown:
            shutdownCountdown = kShutdownSeconds;
            answer.number = kShutdownSeconds;
            saveMetricData();
            break;
        case kSysAddMoney:
            // A grant goes through the wallet's credit, which refuses negative amounts.
            if (CUserInfo* target = getUserInfo(std::string(request.text)))
                target->addMoney(request.number);
            else
                Exchange::sysAddGold(request.text, request.number);
            break;
        case kSysReloadConfig:
            config->loadConfig();
            break;
        case kSysNewGiftCode:
            if (request.number == 1)
                genGlobalGiftCode();
            else
                genDailyGiftCode();
            report();
            break;
        case kSysGiftCodeReport:
            report();
            break;
        case kSysGiftCodeBonus:
            // Any number below 1, 0 included, lowers the bonus by one step.
            giftCodeBonus += request.number >= 1 ? config->giftCodeBonusStep : -config->giftCodeBonusStep;
            report();
            break;
        case kSysBotGate:
            // Steps through -1, 0, 1, 2 and back to -1: from 1 it goes to 2, and from 2 the sum
            // reaches 3 and wraps. The statistics sent next carry the new value.
            config->botGate = config->botGate + 1 >= 3 ? -1 : config->botGate + 1;
            handleNotifyCCU(user);
            break;
        case kSysGameLog: {
            CommandNotifyGameLog log = CommandNotifyGameLog_init_default;
            log.cmdId = kCmdNotifyGameLog;
            std::string entry;
            // The first test keeps an empty std::function from being called, which would throw.
            // Each command takes one entry out of the log.
            if (!logReader() || !logReader()(entry)) entry = "NaN";
            CUserInfo::copyToStruct(entry, log.entry, sizeof(log.entry));
            sendMsgTo(user->uid, &log, CommandNotifyGameLog_fields, CmdBuf::NotifyGameLog);
            // Returns here because the log message replaces the usual echo.
            return 0;
        }
        default:
            break;
    }
    sendMsgTo(user->uid, &answer, CommandNotifySytemMsg_fields, CmdBuf::NotifySytemMsg);
    return 0;
}

void CBaseServer::kickAllFromServer() {
    for (const auto& entry : users) Exchange::kickUserFromServer(entry.first);
}

void CBaseServer::update(float dt) {
    for (SERVER::CGameServer* gameServer : gameServers) {
        if (gameServer && gameServer->isInitialised()) gameServer->update(dt);
    }
    // The countdown runs in calls of update(), not in dt. Since it only acts above 0, the kick at
    // 0 happens once.
    if (shutdownCountdown > 0) {
        --shutdownCountdown;
        const int left = shutdownCountdown;
        // Banners grow denser towards the end: starting from 600 they go out at 540, 480 and so on
        // down to 60, then at 50, 40, 30, 20 and 10, then on every call from 9 to 0.
        if (left < 10 || (left < 60 && left % 10 == 0) || left % 60 == 0) {
            CommandNotifySytemMsg banner = CommandNotifySytemMsg_init_default;
            banner.cmdId = kCmdNotifySytemMsg;
            banner.msgType = kSysShutdown;
            banner.number = left;
            sendMsgAll(&banner, CommandNotifySytemMsg_fields, CmdBuf::NotifySytemMsg);
        }
        if (left == 0) kickAllFromServer();
    }
    if (++updateCalls % 300 == 0) peakUsersToday = getNumUser();
}
