// The screen check on every screen the robot reaches while it plays (each new screen as it
// settles: the one its snapshot keeps), at 16:9 and 4:3, in both languages.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "RobotGame.h"
#include "RobotSession.h"
#include "ScreenCheck.h"
#include "ServerSeed.h"
#include "VantoApp.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace {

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

    RobotSession session(kSeed);
    std::map<std::string, std::vector<std::string>> problems;  // the settled picture's, by screen
    session.setSnapshotHook(
        [&](const std::string& screen, int) { problems[screen] = testsupport::screenProblems(); });
    session.run(240.0);
    ASSERT_GE(problems.size(), 4u) << RobotSession::format(session.summary());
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
