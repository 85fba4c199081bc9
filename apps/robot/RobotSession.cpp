/*
 * Runs the engine's main loop one fixed step at a time and does the session's work after each
 * step: snapshot, the books' frame check, the robot's move, the figures per game, then a check of
 * the books when one is due. run and runUntil are loops around frame(), which answers false once
 * the engine has no scene left. The robot and the books keep running totals; countForGame turns
 * them into shares for each game by subtracting the values remembered from the frame before.
 * summary copies the totals at any moment and format writes them as text.
 */
#include "RobotSession.h"

#include <cstdio>

#include "CBaseServer.h"
#include "CUserInfo.h"
#include "ServerSeed.h"
#include "WorldSession.h"
#include "scene/Director.h"

namespace robot {

// The robot gets the same seed that is kept here for the summary, and the books are started before
// the first frame can run.
RobotSession::RobotSession(uint32_t seed) : seed(seed), robot(seed) {
    books.start();
}

RobotSession::~RobotSession() {
    books.stop();
}

bool RobotSession::frame() {
    eng::Director* director = eng::Director::getInstance();
    // Before the first frame a scene may not be running yet, so a missing scene ends the session
    // only after frames have been run.
    if (!director->getRunningScene() && frames > 0) return false;
    director->mainLoop(kDt);
    ++frames;
    gameSeconds += kDt;

    // The name is read before the robot acts, so the snapshot and the figures belong to the screen
    // it was looking at, even if its step leads to another.
    const std::string screen = RobotPlayer::screenName();
    // known answers whether a screen is new, screens keeps the order. A new screen takes over from
    // one still settling.
    if (known.insert(screen).second) {
        screens.push_back(screen);
        settling = screen;
        settlingFor = 0.0f;
    }
    // A new screen is drawn at each of its frames until it settles (its dialog has slid in) or
    // the robot is about to touch it, whichever comes first; the last picture is the one kept.
    if (!settling.empty()) {
        // A screen left before it settled gets no further snapshots, as it is already in known
        // when it comes back.
        if (screen != settling) {
            settling.clear();
        } else {
            // The settling screen is the last one added to screens, so the size of that list is
            // its number, counted from 1.
            if (snapshot) snapshot(screen, static_cast<int>(screens.size()));
            settlingFor += kDt;
            // Half a second at 0.025 s a frame is about 20 snapshots, fewer when the robot is
            // ready to act. This is asked before robot.step, while the screen is still untouched.
            if (settlingFor >= kSettleSeconds || robot.aboutToAct(kDt)) settling.clear();
        }
    }
    books.afterFrame(kDt);
    robot.step(kDt);
    // Counted after the step, so hands and faults that the step itself adds fall into this frame.
    countForGame(screen);

    sinceBooks += kDt;
    const int64_t hands = robot.getCounts().handsSeen;
    // Either trigger restarts the minute: a hand ending 40 s after the last check puts the next
    // timed one at 100 s. Faults added by this check reach the game figures with the next frame,
    // since countForGame has already run.
    if (sinceBooks >= kBooksEverySeconds || hands != handsChecked) {
        sinceBooks = 0.0f;
        handsChecked = hands;
        books.checkBooks();
    }
    return true;
}

void RobotSession::countForGame(const std::string& screen) {
    const int kind = robot.getGameKind();
    GameFigures* game = nullptr;
    for (GameFigures& g : games)
        if (g.kind == kind) game = &g;
    // A kind is added only when it is absent, so each has one entry. The pointer is taken again
    // after push_back, which may move the entries, and is not kept beyond this call.
    if (!game) {
        games.push_back(GameFigures{});
        game = &games.back();
        game->kind = kind;
    }
    game->seconds += kDt;
    game->screens.insert(screen);
    const int64_t hands = robot.getCounts().handsSeen;
    game->hands += hands - lastHands;
    lastHands = hands;
    // Both lists are counted together, and the unsigned difference below relies on their only
    // growing.
    const size_t faults = books.getFaults().size() + robot.getFaults().size();
    game->faults += static_cast<int64_t>(faults - lastFaults);
    lastFaults = faults;
    // The chips are the server's figures, as the books read them: counted, never acted on.
    const CUserInfo* me =
        books.ledgerStarted() ? CBaseServer::getInstance()->getUserInfo(WorldSession::kPlayerUid) : nullptr;
    if (!me) return;
    // Wallet and table money are added so that a buy-in is no loss: 1000 in the wallet becomes 800
    // plus 200, and nothing has moved.
    const int64_t chips = me->money + me->tableMoney;
    // lastChips starts at -1, so the first reading only sets the base. If it is 5000 and the next
    // is 4800, moved is -200 and 200 is added to the losses.
    const int64_t moved = lastChips >= 0 ? chips - lastChips : 0;
    lastChips = chips;
    const bool atTable = RobotPlayer::currentScreen() == RobotPlayer::Screen::kTable;
    int64_t& won = atTable ? game->chipsWon : chipsElsewhereWon;
    int64_t& lost = atTable ? game->chipsLost : chipsElsewhereLost;
    if (moved > 0) won += moved;
    if (moved < 0) lost -= moved;
}

void RobotSession::run(double seconds) {
    const double end = gameSeconds + seconds;
    // The half frame absorbs rounding in the summed time, so one second gives 40 frames and not
    // 41. The end is counted from the current time, which lets a later call go on from there.
    while (gameSeconds + kDt / 2 < end)
        if (!frame()) break;
}

bool RobotSession::runUntil(const std::function<bool()>& done, double seconds) {
    const double end = gameSeconds + seconds;
    // done is asked before any frame, so a condition that already holds costs no time. When time
    // or the engine runs out it is asked once more, so it can be called twice with no frame
    // between and should not change anything itself.
    while (!done()) {
        if (gameSeconds + kDt / 2 >= end || !frame()) return done();
    }
    return true;
}

RobotSession::Summary RobotSession::summary() const {
    Summary s;
    s.gameSeconds = gameSeconds;
    s.frames = frames;
    s.counts = robot.getCounts();
    s.screensSeen = screens;
    s.faults = books.getFaults();
    // The books' faults come first, then the robot's; the list is a copy.
    s.faults.insert(s.faults.end(), robot.getFaults().begin(), robot.getFaults().end());
    s.bookChecks = books.getBookChecks();
    s.screenChecks = books.getScreenChecks();
    s.ledgerBalanced = books.ledgerBalanced();
    s.waitingFor = robot.getWaitingFor();
    s.robotSeed = seed;
    s.serverSeeded = ServerSeed::isSet();
    s.serverSeed = ServerSeed::get();
    s.games = games;
    s.chipsWonElsewhere = chipsElsewhereWon;
    s.chipsLostElsewhere = chipsElsewhereLost;
    // The server is asked only once the ledger has started. Until then, or without an account,
    // playerChips keeps its -1.
    if (books.ledgerStarted())
        if (const CUserInfo* me = CBaseServer::getInstance()->getUserInfo(WorldSession::kPlayerUid))
            s.playerChips = me->money + me->tableMoney;
    return s;
}

std::string RobotSession::format(const Summary& s) {
    const RobotPlayer::Counts& c = s.counts;
    // One buffer serves each formatted line, and snprintf cuts a line that would not fit. Screen
    // names and faults have no length limit, so they are appended to the string directly.
    char line[512];
    std::string out;
    std::snprintf(line, sizeof line, "played %.0f s of game time in %lld frames\n", s.gameSeconds,
                  static_cast<long long>(s.frames));
    out += line;
    std::snprintf(
        line, sizeof line,
        "hands played: %lld (turns %lld: %lld folds, %lld checks, %lld calls, %lld raises, %lld all-ins); "
        "tables joined through buy-in %lld, tables picked from the list %lld, left %lld; stood up %lld; "
        "emoticons %lld\n",
        static_cast<long long>(c.handsSeen), static_cast<long long>(c.turnsPlayed),
        static_cast<long long>(c.folds), static_cast<long long>(c.checks), static_cast<long long>(c.calls),
        static_cast<long long>(c.raises), static_cast<long long>(c.allIns), static_cast<long long>(c.buyIns),
        static_cast<long long>(c.tablesPicked), static_cast<long long>(c.tablesLeft),
        static_cast<long long>(c.standUps), static_cast<long long>(c.emoticons));
    out += line;
    // Zero is a real amount and is printed as such; only -1 means that no account was read.
    if (s.playerChips >= 0) {
        std::snprintf(line, sizeof line, "chips: %lld (wallet and table money)\n",
                      static_cast<long long>(s.playerChips));
        out += line;
    } else {
        out += "chips: the player never logged in\n";
    }
    if (c.buyInsUnchecked > 0 || c.buyInsNotTaken > 0) {
        std::snprintf(
            line, sizeof line,
            "buy-ins besides: %lld seated as a hand began (the money not read), %lld not taken (still "
            "standing)\n",
            static_cast<long long>(c.buyInsUnchecked), static_cast<long long>(c.buyInsNotTaken));
        out += line;
    }
    std::snprintf(
        line, sizeof line,
        "touches %lld, back key %lld, terms accepted %lld, boxes answered %lld, free-chip visits %lld, "
        "free chips taken %lld\n",
        static_cast<long long>(c.taps), static_cast<long long>(c.backs),
        static_cast<long long>(c.termsAccepted), static_cast<long long>(c.boxesAnswered),
        static_cast<long long>(c.freeChipVisits), static_cast<long long>(c.freeChipsTaken));
    out += line;
    for (const GameFigures& g : s.games) {
        std::snprintf(
            line, sizeof line,
            "game %d: %lld hands or spins in %.0f s, chips won %lld, lost %lld, %zu screens seen, %lld "
            "faults\n",
            g.kind, static_cast<long long>(g.hands), g.seconds, static_cast<long long>(g.chipsWon),
            static_cast<long long>(g.chipsLost), g.screens.size(), static_cast<long long>(g.faults));
        out += line;
    }
    if (s.chipsWonElsewhere > 0 || s.chipsLostElsewhere > 0) {
        std::snprintf(
            line, sizeof line, "away from the tables: chips won %lld (free chips, gifts), lost %lld\n",
            static_cast<long long>(s.chipsWonElsewhere), static_cast<long long>(s.chipsLostElsewhere));
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "errands: %lld custom tables, %lld shop hub visits, %lld settings visits, %lld language "
                  "switches; %lld turns given up for reaching no table\n",
                  static_cast<long long>(c.customTables), static_cast<long long>(c.hubErrands),
                  static_cast<long long>(c.settingsVisits), static_cast<long long>(c.languageSwitches),
                  static_cast<long long>(c.turnsWithoutTable));
    out += line;
    out += "screens seen (" + std::to_string(s.screensSeen.size()) + "):";
    for (const std::string& screen : s.screensSeen) out += " [" + screen + "]";
    out += "\n";
    std::snprintf(line, sizeof line,
                  "checks: %lld of the books (the chip ledger and the stored account), %lld of the screen's "
                  "money\n",
                  static_cast<long long>(s.bookChecks), static_cast<long long>(s.screenChecks));
    out += line;
    // ledgerBalanced starts as true, so it says something only after at least one check.
    if (s.bookChecks > 0)
        out += std::string("the chip ledger at the last check: ") +
               (s.ledgerBalanced ? "balanced" : "does not balance") + "\n";
    if (!s.waitingFor.empty()) out += "at the end the robot was waiting for " + s.waitingFor + "\n";
    if (s.serverSeeded) {
        std::snprintf(line, sizeof line, "seed: the robot's %u, the game's and its server's %u\n",
                      s.robotSeed, s.serverSeed);
    } else {
        std::snprintf(line, sizeof line, "seed: the robot's %u, the game and its server from the clock\n",
                      s.robotSeed);
    }
    out += line;
    out += "faults: " + std::to_string(s.faults.size()) + "\n";
    for (const std::string& fault : s.faults) out += "  " + fault + "\n";
    return out;
}

}  // namespace robot
