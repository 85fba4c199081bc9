// The screen check on every screen the robot reaches while it plays every game in turn with the
// errands between them (each new screen as it settles: the one its snapshot keeps), at 16:9 and
// 4:3, in both languages.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "CGameConfig.h"
#include "RobotGame.h"
#include "RobotPlayer.h"
#include "RobotSession.h"
#include "ScreenCheck.h"
#include "ServerSeed.h"
#include "VantoApp.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace {

using robot::RobotPlayer;
using robot::RobotSession;

struct Shape {
    const char* name;
    float width, height;
};
const Shape kShapes[] = {{"16x9", 1280, 720}, {"4x3", 1024, 768}};
const char* const kLanguages[] = {"vn", "en"};

class RobotScreenCheckTest : public RobotGame,
                             public ::testing::WithParamInterface<std::tuple<Shape, const char*>> {};

TEST_P(RobotScreenCheckTest, EveryScreenReachedPassesTheScreenCheck) {
    const Shape shape = std::get<0>(GetParam());
    constexpr uint32_t kSeed = 20261228;
    ServerSeed::set(kSeed);
    VantoApp* app = prepareGame(options);
    eng::UserDefault::getInstance()->setStringForKey("lang", std::get<1>(GetParam()));
    eng::GLView* view = eng::GLView::create("robot");
    view->setFrameSize(shape.width, shape.height);
    eng::Director::getInstance()->setOpenGLView(view);
    eng::Director::getInstance()->setRenderer(nullptr);
    ASSERT_TRUE(app->launch());

    // Every game in turn, a short stay at each, an errand between every two: the screens of the
    // whole game within a few minutes.
    RobotSession session(kSeed);
    RobotPlayer::Habits habits;
    habits.turnSeconds = 45.0f;
    habits.errandPercent = 100;
    session.player().setHabits(habits);
    session.player().setGameKinds(RobotPlayer::everyGame());
    std::map<std::string, std::vector<std::string>> problems;  // the settled picture's, by screen
    session.setSnapshotHook(
        [&](const std::string& screen, int) { problems[screen] = testsupport::screenProblems(); });
    session.runUntil([&] { return session.player().getCounts().tablesLeft >= kGameKindCount; }, 1200.0);
    ASSERT_GE(session.player().getCounts().tablesLeft, kGameKindCount)
        << RobotSession::format(session.summary());
    for (int kind = kGameTala; kind < kGameKindCount; ++kind) {
        bool table = false;
        for (const auto& entry : problems)
            table = table || entry.first.rfind("table " + std::to_string(kind), 0) == 0;
        EXPECT_TRUE(table) << "a table of game " << kind << " checked";
    }
    EXPECT_GE(session.player().getCounts().settingsVisits, 1) << RobotSession::format(session.summary());
    for (const auto& [screen, lines] : problems) {
        std::string list;
        for (const std::string& line : lines) list += "\n  " + line;
        EXPECT_TRUE(lines.empty()) << "the screen check on \"" << screen << "\" (" << shape.name << ", "
                                   << std::get<1>(GetParam()) << "):" << list;
    }
}

INSTANTIATE_TEST_SUITE_P(ShapesAndLanguages, RobotScreenCheckTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

}  // namespace
