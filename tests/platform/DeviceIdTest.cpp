/*
 * Checks that the device id is 32 lowercase hex digits, is kept in a file under the writable path,
 * and is replaced when that file holds something else. The fixture points the writable path at its
 * own temporary directory, so a directory plays the part of one installation.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "DeviceId.h"
#include "JavaBridge.h"
#include "ResetAll.h"
#include "TempDir.h"
#include "base/Log.h"
#include "resources/FileUtils.h"

using platform::DeviceId;

namespace {

class DeviceIdTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::FileUtils::getInstance()->setWritablePath(tmp.path); }
    void TearDown() override { testsupport::resetAll(); }
    TempDir tmp;
};

}  // namespace

TEST_F(DeviceIdTest, StableAcrossRunsAndDifferentPerInstallation) {
    std::string id = DeviceId::get();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceId::get(), id);

    std::ifstream in(tmp.path + DeviceId::kFileName);
    std::string stored;
    in >> stored;
    EXPECT_EQ(stored, id) << "the id is not kept for the next run";

    TempDir other;
    eng::FileUtils::getInstance()->setWritablePath(other.path);
    // Going back to the first path must give the first id again, so a value cached without regard
    // to the path would fail here.
    EXPECT_NE(DeviceId::get(), id);
    eng::FileUtils::getInstance()->setWritablePath(tmp.path);
    EXPECT_EQ(DeviceId::get(), id);
}

TEST_F(DeviceIdTest, ABrokenStoredIdIsReplaced) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // get() looks for it.
    std::ofstream(tmp.path + DeviceId::kFileName) << "not an id!";
    eng::LogCapture::start();
    std::string id = DeviceId::get();
    eng::LogCapture::stop();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(eng::LogCapture::contains("does not hold an id"));
}

TEST_F(DeviceIdTest, TheJavaLayerAnswersWithIt) {
    DeviceId::setForTest("a1b2c3d4e5");
    eng::Value v = platform::JavaBridge::getInstance()->callStaticMethod(
        platform::JavaBridge::kActivityClass, "getDeviceUniqueID", "()Ljava/lang/String;");
    EXPECT_EQ(v.asString(), "a1b2c3d4e5");
}
