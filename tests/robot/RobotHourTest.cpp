// The robot's simulated hour as CI runs it under the sanitizers: from the game's launch, every
// game in turn through the lobby, its room list and its tables, the errands between games (the
// shop's free-chip hub, the settings' language switch and back), a custom table now and then, all
// under the checks (the screen's money against the server, the chip ledger, the stored account,
// no error logged by any frame), with zero faults and every game played. The game and its server
// play from the robot's seed, so a failure here replays with
// `vanto --autoplay --minutes 60 --seed 20261227` over a fresh --data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CGameConfig.h"
#include "RobotGame.h"
#include "RobotPlayer.h"
#include "RobotSession.h"
#include "ServerSeed.h"
#include "resources/UserDefault.h"

namespace {

using robot::RobotPlayer;
using robot::RobotSession;

class RobotHourTest : public RobotGame {};

// The figures of one game kind in the summary; null when it was never its turn.
const RobotSession::GameFigures* figuresOf(const RobotSession::Summary& summary, int kind) {
    for (const RobotSession::GameFigures& game : summary.games)
        if (game.kind == kind) return &game;
    return nullptr;
}

bool sawScreenStarting(const RobotSession::GameFigures& game, const std::string& start) {
    for (const std::string& screen : game.screens)
        if (screen.rfind(start, 0) == 0) return true;
    return false;
}

TEST_F(RobotHourTest, OneSimulatedHourOfEveryGameHasNoFault) {
    constexpr uint32_t kSeed = 20261227;
    ServerSeed::set(kSeed);
    launch();
    RobotSession session(kSeed);
    RobotPlayer& robot = session.player();
    robot.setGameKinds(RobotPlayer::everyGame());
    session.run(3600.0);
    const RobotSession::Summary summary = session.summary();
    std::fputs(RobotSession::format(summary).c_str(), stdout);
    EXPECT_EQ(summary.frames, 144000);
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
    EXPECT_GE(summary.bookChecks, 59) << "the books every minute once logged in";
    EXPECT_TRUE(summary.ledgerBalanced);
    EXPECT_GT(summary.screenChecks, 1000) << "the seats' and the bar's money compared";
    EXPECT_GE(summary.playerChips, 0);

    // Every game had its turn: its room list, its table, hands played there.
    for (int kind = kGameTala; kind < kGameKindCount; ++kind) {
        const RobotSession::GameFigures* game = figuresOf(summary, kind);
        ASSERT_NE(game, nullptr) << "game " << kind << " never had its turn";
        EXPECT_GT(game->hands, 0) << "game " << kind;
        EXPECT_TRUE(sawScreenStarting(*game, "room list " + std::to_string(kind))) << "game " << kind;
        EXPECT_TRUE(sawScreenStarting(*game, "table " + std::to_string(kind))) << "game " << kind;
        EXPECT_EQ(game->faults, 0) << "game " << kind;
        EXPECT_GT(game->chipsWon + game->chipsLost, 0) << "chips moved at the tables of game " << kind;
    }
    const RobotPlayer::Counts& c = summary.counts;
    EXPECT_GE(c.tablesLeft, kGameKindCount) << "each table left through the quit menu";
    EXPECT_GT(c.turnsPlayed, 0) << "turns played from the action bars";
    EXPECT_GE(c.buyIns, 1) << "a table joined through the buy-in dialog";
    EXPECT_GE(c.tablesPicked, 1) << "a table picked from a room list";
    EXPECT_GE(c.customTables, 1) << "a table of its own through the create button";
    EXPECT_GE(c.hubErrands, 1) << "the shop's free-chip hub between games";
    EXPECT_GE(c.settingsVisits, 1);
    EXPECT_GE(c.languageSwitches, 2) << "the language switched and back";
    EXPECT_EQ(c.languageSwitches, 2 * c.settingsVisits) << "each visit switched the language and back";
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("lang", "vn"), "vn");
    if (c.freeChipVisits > 0) {
        EXPECT_GE(c.freeChipsTaken, 1) << "free chips taken when short";
    }

    // What each table's own play must show within its turns.
    EXPECT_GT(robot.getStudChoices(), 0) << "Hong Kong stud: shown cards chosen in the dialog";
    EXPECT_GT(robot.getStudPreselections(), 0) << "Hong Kong stud: actions pre-selected while others acted";
    EXPECT_GT(robot.tienLenDrags(), 0) << "Tiến lên: picks by a drag across the hand";
    EXPECT_GE(c.standUps, 1) << "stood up and sat again through the buy-in dialog";
    EXPECT_GT(robot.getTalaLays(), 0) << "Tá lả: melds laid through the bar";
    EXPECT_GT(robot.tienLenThrows(), 0) << "Tiến lên: throws sent";
    EXPECT_GT(robot.tienLenPasses(), 0) << "Tiến lên: passes sent";
    EXPECT_GT(robot.binhHandsArranged + robot.binhSpecialsDeclared, 0) << "Mậu binh: hands shown";
    EXPECT_EQ(robot.binhFouledSeen, 0) << "Mậu binh: it arranges legal hands";
    const RobotPlayer::SlotCounts& slot = robot.getSlotCounts();
    EXPECT_GT(slot.pulls + slot.taps + slot.runs, 0) << "the slot machine spun";
    std::printf(
        "stud: %lld chosen, %lld pre-selected; tala: %lld eats, %lld lays, %lld sends; tien len: %lld "
        "throws, %lld passes, %lld drags; binh: %lld arranged, %lld declared; slot: %lld pulls, %lld "
        "taps, %lld runs, %lld pay tables\n",
        static_cast<long long>(robot.getStudChoices()), static_cast<long long>(robot.getStudPreselections()),
        static_cast<long long>(robot.getTalaEats()), static_cast<long long>(robot.getTalaLays()),
        static_cast<long long>(robot.getTalaSends()), static_cast<long long>(robot.tienLenThrows()),
        static_cast<long long>(robot.tienLenPasses()), static_cast<long long>(robot.tienLenDrags()),
        static_cast<long long>(robot.binhHandsArranged), static_cast<long long>(robot.binhSpecialsDeclared),
        static_cast<long long>(slot.pulls), static_cast<long long>(slot.taps),
        static_cast<long long>(slot.runs), static_cast<long long>(slot.helps));
}

}  // namespace
