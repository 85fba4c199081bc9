/*
 * Exercises the bridge to the static methods of the Java layer: which methods are found, what a
 * call returns and what gets recorded. Class, name and signature together identify a method, and
 * the signature also decides which arguments are accepted and what kind of result comes back. The
 * tests script results, install handlers or mark methods missing on one shared instance, call
 * through it, and then look at the result, the call record and the captured log. That instance is
 * shared between tests, so the fixture ends each one with a reset.
 */
#include <gtest/gtest.h>

#include "JavaBridge.h"
#include "ResetAll.h"
#include "base/Log.h"

using eng::LogCapture;
using eng::Value;
using eng::ValueVector;
using platform::JavaBridge;

namespace {

const char* const kUtils = JavaBridge::kUtilsClass;
const char* const kActivity = JavaBridge::kActivityClass;

class JavaBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bridge = JavaBridge::getInstance();
        LogCapture::start();
    }
    void TearDown() override { testsupport::resetAll(); }
    JavaBridge* bridge = nullptr;
};

}  // namespace

TEST_F(JavaBridgeTest, EveryMethodOfTheAndroidLayerIsThereByDefault) {
    const std::vector<JavaBridge::MethodSpec>& methods = JavaBridge::javaMethods();
    // The count is pinned, so a method added to or removed from the table must be changed here
    // too.
    EXPECT_EQ(methods.size(), 21u);
    for (const JavaBridge::MethodSpec& m : methods) {
        EXPECT_TRUE(bridge->findStaticMethod(m.className, m.methodName, m.signature))
            << m.className << "." << m.methodName;
    }
    // The same name with another signature or class is a different method.
    EXPECT_FALSE(bridge->findStaticMethod(kUtils, "getAppVer", "()I"));
    EXPECT_FALSE(bridge->findStaticMethod(kActivity, "getAppVer", "()Ljava/lang/String;"));
    // Class names are matched in their dotted form; the slash form used in JNI descriptors finds
    // nothing.
    EXPECT_FALSE(bridge->findStaticMethod("utils/Utils", "getAppVer", "()Ljava/lang/String;"));
}

TEST_F(JavaBridgeTest, ResultsFollowTheSignatureAndScripts) {
    EXPECT_EQ(bridge->callStaticMethod(kUtils, "hasRewardedVideo", "()Z"), Value(false));
    EXPECT_EQ(bridge->callStaticMethod(kUtils, "getAndroidVer", "()I"), Value(0));
    EXPECT_TRUE(bridge->callStaticMethod(kActivity, "restartGame", "()V").isNull());
    EXPECT_EQ(bridge->callStaticMethod(kActivity, "getDeviceUniqueID", "()Ljava/lang/String;").getType(),
              Value::Type::STRING);

    bridge->setResult(kUtils, "getAppVer", "()Ljava/lang/String;", Value("1.2"));
    EXPECT_EQ(bridge->callStaticMethod(kUtils, "getAppVer", "()Ljava/lang/String;"), Value("1.2"));
    // A scripted result of another kind is converted as the signature says.
    bridge->setResult(kUtils, "getAndroidVer", "()I", Value("23"));
    EXPECT_EQ(bridge->callStaticMethod(kUtils, "getAndroidVer", "()I"), Value(23));

    // A handler computes its result from the arguments of the call, where setResult gives a fixed
    // one.
    bridge->setHandler(kUtils, "getPurchaseToken", "(Ljava/lang/String;)Ljava/lang/String;",
                       [](const ValueVector& args) { return Value("token-of-" + args[0].asString()); });
    EXPECT_EQ(bridge->callStaticMethod(kUtils, "getPurchaseToken", "(Ljava/lang/String;)Ljava/lang/String;",
                                       {Value("vantooff_1")}),
              Value("token-of-vantooff_1"));
}

// An older Android layer without the method: nothing runs, the caller gets a null value.
TEST_F(JavaBridgeTest, MissingMethodsGiveNullAndALogLine) {
    bridge->setMissing(kUtils, "consume", "(Ljava/lang/String;)Z");
    EXPECT_FALSE(bridge->findStaticMethod(kUtils, "consume", "(Ljava/lang/String;)Z"));
    // The argument fits the signature, so the null comes from the missing method and not from a
    // refused argument.
    EXPECT_TRUE(bridge->callStaticMethod(kUtils, "consume", "(Ljava/lang/String;)Z", {Value("p")}).isNull());
    EXPECT_TRUE(LogCapture::contains("utils.Utils.consume"));

    bridge->setAllMissing();
    EXPECT_FALSE(bridge->findStaticMethod(kActivity, "vibrate", "(I)V"));
    // Undoes both kinds of removal: vibrate was lost to setAllMissing, consume had also been
    // marked by itself.
    bridge->restoreDefaults();
    EXPECT_TRUE(bridge->findStaticMethod(kActivity, "vibrate", "(I)V"));
    EXPECT_TRUE(bridge->findStaticMethod(kUtils, "consume", "(Ljava/lang/String;)Z"));
}

TEST_F(JavaBridgeTest, CallsAreRecordedWithTheirArguments) {
    bridge->callStaticMethod(kActivity, "vibrate", "(I)V", {Value(200)});
    bridge->callStaticMethod(kActivity, "sendSMS", "(Ljava/lang/String;Ljava/lang/String;)Z",
                             {Value("8798"), Value("NAP 10000")});
    // A call to a missing method is still recorded, as the third entry, with ran left false.
    bridge->setMissing(kUtils, "hasInternet", "()Z");
    bridge->callStaticMethod(kUtils, "hasInternet", "()Z");

    const auto& calls = bridge->getCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].methodName, "vibrate");
    EXPECT_EQ(calls[0].args, ValueVector{Value(200)});
    EXPECT_TRUE(calls[0].ran);
    EXPECT_EQ(calls[1].className, kActivity);
    EXPECT_EQ(calls[1].args[1].asString(), "NAP 10000");
    EXPECT_FALSE(calls[2].ran);
    EXPECT_EQ(bridge->callsOf("sendSMS").size(), 1u);
}

TEST_F(JavaBridgeTest, ArgumentsThatDoNotFitTheSignatureAreRefused) {
    struct Case {
        const char* label;
        const char* cls;
        const char* method;
        const char* signature;
        ValueVector args;
    };
    // Each row breaks the signature in one way. Arguments are not converted as results are: the
    // text "200" is refused for an int.
    const Case cases[] = {
        {"too few", kActivity, "sendSMS", "(Ljava/lang/String;Ljava/lang/String;)Z", {Value("8798")}},
        {"too many", kUtils, "hasInternet", "()Z", {Value(1)}},
        {"int for string", kUtils, "consume", "(Ljava/lang/String;)Z", {Value(5)}},
        {"string for int", kActivity, "vibrate", "(I)V", {Value("200")}},
    };
    int handled = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The handler is there to be counted: if a bad call got through, handled would rise above
        // 0.
        bridge->setHandler(c.cls, c.method, c.signature, [&handled](const ValueVector&) {
            ++handled;
            return Value(true);
        });
        // Cleared for every row, or the line logged for an earlier row would satisfy the check
        // below.
        LogCapture::clear();
        EXPECT_TRUE(bridge->callStaticMethod(c.cls, c.method, c.signature, c.args).isNull());
        EXPECT_TRUE(LogCapture::contains("do not fit"));
        EXPECT_FALSE(bridge->getCalls().back().ran);
    }
    EXPECT_EQ(handled, 0) << "a method ran with arguments that do not fit";
}
