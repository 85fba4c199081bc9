/*
 * Checks the functions that Java calls into: an event goes to its hook when one is set, and to the
 * log when none is. The hooks sit in one shared object, and the lambdas set here capture a local
 * vector by reference, so they must be cleared once the test is over.
 */
#include <gtest/gtest.h>

#include "NativeEntryPoints.h"
#include "base/Log.h"

using eng::LogCapture;
using platform::NativeHooks;

namespace {

class NativeEntryPointsTest : public ::testing::Test {
  protected:
    void SetUp() override { LogCapture::start(); }
    void TearDown() override {
        LogCapture::stop();
        NativeHooks::clear();
    }
};

}  // namespace

TEST_F(NativeEntryPointsTest, WithoutHooksEachEntryLogs) {
    Java_com_telvaresk_qorvaOff_AppActivity_nativeUpdateFBStatus(2);
    Java_utils_Utils_didCompleteAdMustReward(-1);
    Java_utils_Utils_billingError(7);
    // A null purchase id has to be survived; only the entry's name is looked for in the log.
    Java_utils_Utils_onPurchased(nullptr);
    EXPECT_TRUE(LogCapture::contains("nativeUpdateFBStatus 2"));
    EXPECT_TRUE(LogCapture::contains("didCompleteAdMustReward -1"));
    EXPECT_TRUE(LogCapture::contains("###error biling 7"));
    EXPECT_TRUE(LogCapture::contains("onPurchased"));
    EXPECT_FALSE(Java_utils_Utils_isPOTI());
}

TEST_F(NativeEntryPointsTest, HooksReceiveTheArguments) {
    std::vector<std::string> seen;
    NativeHooks& hooks = NativeHooks::get();
    hooks.nativeUpdateFBStatus = [&](int s) { seen.push_back("fb " + std::to_string(s)); };
    hooks.didCompleteAdMustReward = [&](int a) { seen.push_back("ad " + std::to_string(a)); };
    hooks.billingError = [&](int c) { seen.push_back("billing " + std::to_string(c)); };
    hooks.onPurchased = [&](const std::string& id) { seen.push_back("bought " + id); };

    Java_com_telvaresk_qorvaOff_AppActivity_nativeUpdateFBStatus(1);
    Java_utils_Utils_didCompleteAdMustReward(0);
    Java_utils_Utils_billingError(3);
    Java_utils_Utils_onPurchased("vantooff_1");
    EXPECT_EQ(seen, (std::vector<std::string>{"fb 1", "ad 0", "billing 3", "bought vantooff_1"}));
    // The log line is a fallback: an event that reached its hook leaves nothing in the log.
    EXPECT_TRUE(LogCapture::lines().empty());
}
