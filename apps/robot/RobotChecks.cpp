#include "RobotChecks.h"

#include <algorithm>
#include <cctype>

#include "CBaseServer.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CRoomUser.h"
#include "CUserInfo.h"
#include "LobbyScene.h"
#include "RobotPlayer.h"
#include "RobotTable.h"
#include "StructuredInput.h"
#include "UiScreen.h"
#include "UtilText.h"
#include "WorldLedger.h"
#include "WorldSession.h"
#include "base/Log.h"
#include "resources/UserDefault.h"

namespace robot {

namespace {

// The lobby's bar: its inner node (tag 34) holds the money label (tag 4).
constexpr int kTagBarInner = 34;
constexpr int kTagBarMoney = 4;
constexpr const char* kFaultPrefix = "robot: FAULT ";

// A money text as the screen writes it, without the "$" some labels put first.
std::string money(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '$' || c == ' '; }),
               text.end());
    return text;
}

CUserInfo* me() {
    return CBaseServer::getInstance()->getUserInfo(WorldSession::kPlayerUid);
}

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& item : list) out += (out.empty() ? "" : ", ") + item;
    return "[" + out + "]";
}

}  // namespace

RobotChecks::RobotChecks() = default;

RobotChecks::~RobotChecks() {
    stop();
}

void RobotChecks::start() {
    listening = true;
    eng::setLogObserver([this](const std::string& line) {
        // The robot's own fault lines are counted where they are made.
        if (line.rfind(kFaultPrefix, 0) != 0 && isErrorLine(line)) loggedErrors.push_back(line);
    });
}

void RobotChecks::stop() {
    if (!listening) return;
    listening = false;
    eng::setLogObserver(nullptr);
}

bool RobotChecks::isErrorLine(const std::string& line) {
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    static const char* const kWords[] = {"error",  "fail",    "cannot",  "can't",  "missing", "not found",
                                         "broken", "invalid", "corrupt", "assert", "no frame"};
    for (const char* word : kWords)
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

void RobotChecks::fault(const std::string& what) {
    faults.push_back(what);
    eng::log("%s%s", kFaultPrefix, what.c_str());
}

void RobotChecks::afterFrame(float dt) {
    std::vector<std::string> lines;
    lines.swap(loggedErrors);
    for (const std::string& line : lines) fault("a frame logged an error: " + line);
    // The lobby is up once the server logged the player in; the books start from there.
    const RobotPlayer::Screen screen = RobotPlayer::currentScreen();
    const bool pastLogin = screen != RobotPlayer::Screen::kNone && screen != RobotPlayer::Screen::kLogin;
    if (!ledger && pastLogin && me()) {
        ledger = std::make_unique<WorldLedger>(WorldSession::kPlayerUid);
        ledger->start();
        // The account the login stored must decode from the start.
        checkBooks();
    }
    if (ledger) compareScreen(dt);
}

void RobotChecks::checkBooks() {
    if (!ledger) return;
    ++bookChecks;
    const std::string books = ledger->check();
    // A difference stays in the books once made: it is one fault until it changes. The world's
    // totals move all the time; the difference and the parts that disagree do not.
    const std::string difference = books.substr(std::min(books.find("(difference"), books.size()));
    if (!books.empty() && difference != lastLedgerDifference)
        fault("the chip ledger does not balance: " + books);
    lastLedgerDifference = difference;
    const std::string account = structured::storedAccountProblem(WorldSession::kPlayerUid);
    if (!account.empty()) fault("the stored account: " + account);
    // A save that did not reach the disk loses the player's chips at exit, whatever the screen shows.
    const int failedSaves = eng::UserDefault::getInstance()->getFailedFlushCount();
    if (failedSaves > failedSavesSeen) {
        fault("the account was not saved (" + std::to_string(failedSaves) + " saves failed so far)");
        failedSavesSeen = failedSaves;
    }
}

void RobotChecks::tableMoney(std::vector<std::string>& shown, std::vector<std::string>& server) {
    shown.clear();
    server.clear();
    for (const std::string& text : RobotTable::seatMoneyTexts()) shown.push_back(money(text));
    CUserInfo* player = me();
    if (shown.empty() || !player || player->getGameSvrId() < 0 || player->getRoomIndex() < 0) return;
    SERVER::CGameServer* games = CBaseServer::getInstance()->getGameSeverById(player->getGameSvrId());
    SERVER::CRoom* room = games ? games->getRoomById(player->getRoomIndex()) : nullptr;
    // While a hand runs, and while the table still shows the last result, the seats' money moves
    // on the screen as the presentation goes: a hand's figures are compared between hands.
    if (!room || room->getRoomState() == SERVER::kRoomPlaying || !RobotTable::betweenHands()) {
        shown.clear();
        return;
    }
    for (int chair = 0; chair < room->getMaxUser(); ++chair) {
        const CRoomUser* seat = room->getUserByChair(chair);
        const CUserInfo* user = seat && seat->isOccupied() ? seat->getUserInfo() : nullptr;
        if (user) server.push_back(money(util_moneyShorten(user->tableMoney)));
    }
    std::sort(shown.begin(), shown.end());
    std::sort(server.begin(), server.end());
}

void RobotChecks::lobbyMoney(std::vector<std::string>& shown, std::vector<std::string>& server) {
    shown.clear();
    server.clear();
    eng::Node* label = UiScreen::findByTagPath({LobbyScene::kTagBottomBar, kTagBarInner, kTagBarMoney});
    CUserInfo* player = me();
    if (!UiScreen::shown(label) || UiScreen::textOf(label).empty() || !player) return;
    shown.push_back(money(UiScreen::textOf(label)));
    server.push_back(money(util_moneyShorten(player->money)));
}

void RobotChecks::compareScreen(float dt) {
    std::vector<std::string> shown, server;
    tableMoney(shown, server);
    std::string where = "the table's seats";
    if (shown.empty()) {
        lobbyMoney(shown, server);
        where = "the lobby's bar";
    }
    if (shown.empty()) {
        mismatchSeconds = 0.0f;
        return;
    }
    ++screenChecks;
    if (shown == server) {
        mismatchSeconds = 0.0f;
        return;
    }
    const std::string now = where + " show " + joined(shown) + ", the server has " + joined(server);
    if (now != mismatch) {
        mismatch = now;
        mismatchSeconds = 0.0f;
    }
    mismatchSeconds += dt;
    if (mismatchSeconds >= kSettleSeconds) {
        fault(mismatch);
        mismatchSeconds = -1e9f;  // once per difference
    }
}

}  // namespace robot
