#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VantoOptions.h"
#include "TempDir.h"

namespace {

VantoOptions::Outcome parse(std::vector<std::string> args, const std::string& resources, VantoOptions& options,
                            std::string& error) {
    args.insert(args.begin(), "vanto");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return VantoOptions::parse(static_cast<int>(argv.size()), argv.data(), resources, options, error);
}

}  // namespace

TEST(VantoOptionsTest, WindowAndSnapshotModesWithTheirDefaults) {
    TempDir assets, other;
    VantoOptions o;
    std::string error;

    ASSERT_EQ(parse({}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_FALSE(o.headless());
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.frames, 0) << "the window runs until it is closed";
    EXPECT_EQ(o.resourcesDir, assets.path);

    ASSERT_EQ(parse({"--snapshot", "out.png"}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_TRUE(o.headless());
    EXPECT_EQ(o.snapshotFile, "out.png");
    EXPECT_EQ(o.frames, 1) << "a snapshot without --frames is of the first frame";

    ASSERT_EQ(parse({"--snapshot=a.png", "--frames=40", "--size", "800x480", "--resources", other.path},
                    assets.path, o, error),
              VantoOptions::kRun)
        << error;
    EXPECT_EQ(o.snapshotFile, "a.png");
    EXPECT_EQ(o.frames, 40);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.resourcesDir, other.path);

    ASSERT_EQ(parse({"--frames", "40", "--screenshot", "w.png"}, assets.path, o, error), VantoOptions::kRun) << error;
    EXPECT_FALSE(o.headless());
    EXPECT_EQ(o.screenshotFile, "w.png");
    EXPECT_EQ(o.frames, 40);

    EXPECT_EQ(parse({"--frames", "2", "--help"}, assets.path, o, error), VantoOptions::kHelp);
    EXPECT_NE(VantoOptions::usage("vanto").find("--snapshot FILE"), std::string::npos);
}

TEST(VantoOptionsTest, BadArgumentsSayWhatIsWrong) {
    TempDir assets;
    struct Case {
        std::vector<std::string> args;
        const char* error;  // a part of the message
    };
    const Case cases[] = {
        {{"--fullscreen"}, "unknown argument \"--fullscreen\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames: \"0\" is not a whole number from 1"},
        {{"--frames", "-3"}, "--frames: \"-3\""},
        {{"--frames", "12x"}, "--frames: \"12x\""},
        {{"--frames", "99999999999999999999"}, "--frames: \"99999999999999999999\""},
        {{"--size", "1280"}, "--size: \"1280\" is not WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size: \"10x10\""},
        {{"--size", "1280x99999"}, "--size: \"1280x99999\""},
        {{"--snapshot", ""}, "--snapshot needs a file name"},
        {{"--snapshot=a.png", "--screenshot=b.png", "--frames=3"}, "give only one of them"},
        {{"--screenshot", "b.png"}, "--screenshot needs --frames N"},
        {{"--resources", "/nonexistent/vanto-assets"}, "/nonexistent/vanto-assets is not a directory"},
    };
    for (const Case& c : cases) {
        VantoOptions o;
        std::string error;
        EXPECT_EQ(parse(c.args, assets.path, o, error), VantoOptions::kBadArgument) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
    VantoOptions o;
    std::string error;
    EXPECT_EQ(parse({}, "/nonexistent/built-assets", o, error), VantoOptions::kBadArgument)
        << "a build without its generated assets is named";
    EXPECT_NE(error.find("/nonexistent/built-assets"), std::string::npos);
}
