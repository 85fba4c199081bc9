// What the robot's checks count as a fault: a log line that reports an error, heard from any
// frame; the books are not read before the player has logged in.
#include <gtest/gtest.h>

#include "ResetAll.h"
#include "RobotChecks.h"
#include "base/Log.h"

namespace {

using robot::RobotChecks;

TEST(RobotChecksTest, TellsErrorLinesFromOrdinaryOnes) {
    struct Case {
        const char* line;
        bool error;
    };
    const Case cases[] = {
        {"text key \"buyin\" is missing", true},
        {"FileUtils: cannot write /x/UserDefault.xml: No space left on device", true},
        {"util_getSprite: no frame or picture file named \"ico_bg_notif\"; showing an empty sprite", true},
        {"ui/pokerBar.json: children[2]: Invalid type", true},
        {"bitmap font a.fnt is broken (no page); using fixed metrics", true},
        {"Downloader: http://127.0.0.1/a failed: refused (7, 0)", true},
        {"error web socket", true},
        // What the engine logs for a picture or layout that the build does not have.
        {"SpriteFrameCache: frame not found: chargeMoney", true},
        {"ui/talaBar.json: layout file not found", true},
        {"init lobby scene", false},
        {"Login OK", false},
        {"show room list", false},
    };
    for (const Case& c : cases) EXPECT_EQ(RobotChecks::isErrorLine(c.line), c.error) << c.line;
}

TEST(RobotChecksTest, AnErrorLoggedInAFrameIsOneFaultAndTheFaultLineIsNotCountedAgain) {
    testsupport::resetAll();
    RobotChecks checks;
    checks.start();
    eng::log("init lobby scene");
    checks.afterFrame(0.025f);
    EXPECT_TRUE(checks.getFaults().empty());

    eng::log("text key \"qplay\" is missing");
    checks.afterFrame(0.025f);
    ASSERT_EQ(checks.getFaults().size(), 1u);
    EXPECT_NE(checks.getFaults()[0].find("qplay"), std::string::npos) << checks.getFaults()[0];
    // The fault's own log line names an error too; it is not heard back as a second fault.
    checks.afterFrame(0.025f);
    checks.afterFrame(0.025f);
    EXPECT_EQ(checks.getFaults().size(), 1u);

    checks.stop();
    eng::log("FileUtils: cannot write after the run");
    checks.afterFrame(0.025f);
    EXPECT_EQ(checks.getFaults().size(), 1u) << "a stopped check hears nothing";
    EXPECT_FALSE(checks.ledgerStarted()) << "no screen past the login: the books wait";
}

}  // namespace
