/*
 * Checks how the reply of an address service is turned into a yes or no about the country, from
 * the raw bytes up to the whole fetch. A local helper hands literal replies to _ipReturn and
 * records both the result and how often the callback ran. The conversion and range functions are
 * also called directly with malformed input. The last test puts a fake download backend under
 * util_checkIPVN, so the reply arrives while frames are being run and not during the call itself.
 */
#include "BaseTestEnv.h"
#include "Constants.h"
#include "UtilIP.h"
#include "network/FakeDownloadBackend.h"

namespace {

// The answer of the address service, as bytes without a terminator; -1 when onResult never ran,
// else 0 or 1, and the number of calls.
std::pair<int, int> test(const std::string& answer) {
    int result = -1;
    int calls = 0;
    // Pointer and length travel together, so the parser has to stop at the given size and may not
    // look for a terminator.
    _ipReturn(reinterpret_cast<const unsigned char*>(answer.data()), answer.size(), [&](bool in) {
        result = in ? 1 : 0;
        ++calls;
    });
    return {result, calls};
}

}  // namespace

TEST(AddressTest, BoundariesOfTheBlocks) {
    struct Case {
        const char* answer;
        bool inCountry;
    };
    const Case cases[] = {
        {"1.52.0.0", true},
        {"1.55.255.255", true},
        {"1.56.0.0", false},
        {"1.51.255.255", false},
        {"5.10.84.183", false},
        {"5.10.84.184", true},
        {"5.10.84.191", true},
        {"5.10.84.192", false},
        {"14.160.1.2\n", true},
        {"223.27.111.255", true},
        {"223.27.112.0", false},
        {"8.8.8.8", false},
        {"", false},
        {"abc", false},
        {"1.52.0", false},
        {"300.52.0.1", false},
        {"1.52.256.0", false},
        {"-1.52.0.0", false},
        {"1..52.0", false},
        {"0.0.0.0", false},
    };
    for (const Case& c : cases) {
        const auto [result, calls] = test(c.answer);
        EXPECT_EQ(calls, 1) << c.answer;
        EXPECT_EQ(result, c.inCountry ? 1 : 0) << "\"" << c.answer << "\"";
    }
}

TEST(AddressTest, ConversionRefusesWhatItCannotRead) {
    // The first part lands in the highest byte, so addresses compare as numbers in their written
    // order.
    EXPECT_EQ(_IPToUInt("1.2.3.4"), 0x01020304u);
    EXPECT_EQ(_IPToUInt("255.255.255.255"), 0xFFFFFFFFu);
    EXPECT_EQ(_IPToUInt(" 10.0.0.1 "), 0x0A000001u)
        << "white space around the address is read as %d reads it";
    // A part above 255 would spill into its neighbour and could test as inside the country.
    EXPECT_EQ(_IPToUInt("1.300.3.4"), 0u);
    EXPECT_EQ(_IPToUInt("1.2.3.99999999999"), 0u);
    EXPECT_EQ(_IPToUInt("1.2.3"), 0u);
    // Prefix lengths outside 0 to 32 give an empty mask.
    EXPECT_EQ(_cidr2subnet(33), "");
    EXPECT_EQ(_cidr2subnet(-1), "");
    EXPECT_TRUE(_IsIPInRange("10.0.0.255", "10.0.0.0", "255.255.255.0"));
    EXPECT_FALSE(_IsIPInRange("10.0.1.0", "10.0.0.0", "255.255.255.0"));
}

class AddressCheckTest : public BaseTest {};

TEST_F(AddressCheckTest, TheServiceAnswerIsTestedAndAFailureNeverAnswers) {
    eng::network::FakeDownloadBackend fake;
    fake.respond(Constants::CONST_URL_IP, std::string("1.53.4.5"));
    int answers = 0;
    bool inCountry = false;
    util_checkIPVN([&](bool in) {
        ++answers;
        inCountry = in;
    });
    frames(3);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(inCountry);
    EXPECT_TRUE(eng::LogCapture::contains("ip 1.53.4.5"));

    fake.fail(Constants::CONST_URL_IP, eng::network::kErrorNetwork, 7, "refused");
    // The counter still holds 1 from the successful fetch, so it is cleared before checking that a
    // failure leaves it untouched.
    answers = 0;
    util_checkIPVN([&](bool) { ++answers; });
    frames(3);
    EXPECT_EQ(answers, 0) << "a failed fetch must not be taken for an answer";
}
