// The top-up gate in its two forms and the shop's two entries, against a scripted side service.
#include "TopupGateFixture.h"

namespace {

// Only a view of the text: it is valid as long as the string lives, and the length has to be
// passed separately.
const unsigned char* bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

TEST(TopupGateVersionTest, TheLeadingNumberOfTheBodyIsThePublishedVersion) {
    struct Case {
        const char* body;
        int64_t version;
    };
    // Whitespace and a sign may precede the digits, and anything after them is ignored, so "1.9"
    // reads as 1. No number gives 0, which is below our version 12 and keeps the gate closed. A
    // number too large is clamped to INT64_MAX, unlike the card answer, where overflow gives 0.
    const Case cases[] = {
        {"12", 12},
        {"12\n", 12},
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {"-3", -3},
        {" 7", 7},
        {"007", 7},
        {"1.9", 1},
        {"\n12", 12},
        {"99999999999999999999", INT64_MAX},
    };
    for (const Case& c : cases) {
        const std::string body = c.body;
        EXPECT_EQ(TopupGate::readVersion(bytes(body), body.size()), c.version) << "\"" << c.body << "\"";
    }
    EXPECT_EQ(TopupGate::readVersion(nullptr, 0), 0);
    // The body is not a C string: nothing past its length is read.
    const std::string padded = "34567";
    EXPECT_EQ(TopupGate::readVersion(bytes(padded), 2), 34);
}

class TopupGateTest : public TopupGateFixture {};

TEST_F(TopupGateTest, TheSilentCheckAnswersTrueAtOnceAndAsksUntilTheGateOpens) {
    sideService(kInCountry, "11");
    // Both calls come before any frame runs, so neither knows the other's result. Each asks for
    // the version only after its address answer, hence two "/checkip" before two "/version".
    EXPECT_TRUE(util_checkShowTopUP());
    EXPECT_TRUE(util_checkShowTopUP());
    frames(4);
    EXPECT_EQ(asked(), (std::vector<std::string>{"/checkip", "/checkip", "/version", "/version"}))
        << "one check per call while the gate is closed";
    EXPECT_FALSE(GlobalVar::myData.topUpAllowed) << "a published version below ours keeps the gate closed";

    // The new answers replace the scripted ones. The trailing newline is ignored, so the body
    // reads as 12 and equals ours.
    sideService(kInCountry, "12\n");
    EXPECT_TRUE(util_checkShowTopUP());
    frames(4);
    EXPECT_TRUE(GlobalVar::myData.topUpAllowed) << "an equal version opens the gate";
    EXPECT_EQ(newDialogs(), 0u) << "the silent check shows nothing";
    EXPECT_FALSE(spinnerShown());

    const size_t before = asked().size();
    EXPECT_TRUE(util_checkShowTopUP());
    frames(3);
    EXPECT_EQ(asked().size(), before) << "an open gate asks nothing more";
}

TEST_F(TopupGateTest, TheSilentCheckStopsAbroadAndOnFailuresWithoutAWord) {
    // Version 99 would pass by itself, so only the address can stop this check.
    sideService(kAbroad, "99");
    util_checkShowTopUP();
    frames(4);
    EXPECT_EQ(asked(), std::vector<std::string>{"/checkip"}) << "abroad, the version is never asked";

    // Two checks overlap from here: the first is asked while the address request is set to fail,
    // the second with a passing address and a failing version request.
    fake->fail(TopupGate::addressUrl(), eng::network::kErrorNetwork, 7, "refused");
    util_checkShowTopUP();
    sideService(kInCountry, "99");
    fake->fail(TopupGate::versionUrl(), eng::network::kErrorTimeout, 28, "timed out");
    util_checkShowTopUP();
    frames(4);
    EXPECT_FALSE(GlobalVar::myData.topUpAllowed);
    EXPECT_EQ(newDialogs(), 0u) << "no error box from the silent check";
    EXPECT_NE(current<LobbyScene>(), nullptr);
}

TEST_F(TopupGateTest, TheInteractiveGateOpensTheTopupHubWhenBothAnswersPass) {
    sideService(kInCountry, "12abc");
    util_showTopup();
    EXPECT_TRUE(spinnerShown()) << "the spinner shows while the service is asked";
    frames(4);
    EXPECT_EQ(asked(), (std::vector<std::string>{"/checkip", "/version"}));
    EXPECT_TRUE(GlobalVar::myData.topUpAllowed);
    EXPECT_EQ(hubs(), std::vector<std::string>{"999 top-up"});
    EXPECT_FALSE(spinnerShown());
    EXPECT_TRUE(eng::LogCapture::contains("ver remote 12abc => convert: 12, compare to local: 12"));
}

TEST_F(TopupGateTest, AnOpenGateOpensTheHubAtOnceWithoutAsking) {
    GlobalVar::myData.topUpAllowed = true;
    // Set to true beforehand, so the check below proves that opening the hub clears it.
    PlatformCall::canUseIAP = true;
    util_showTopup();
    EXPECT_EQ(hubs(), std::vector<std::string>{"999 top-up"});
    EXPECT_FALSE(spinnerShown());
    EXPECT_FALSE(PlatformCall::canUseIAP) << "the store is never offered";
    // Gives a late request the chance to appear before the list is checked.
    frames(3);
    EXPECT_TRUE(asked().empty());
}

TEST_F(TopupGateTest, AbroadOrOnAnOlderVersionTheVideoIsOffered) {
    struct Case {
        const char* address;
        const char* version;
    };
    // The first and last rows carry a version that would pass, so the address alone decides them;
    // 11 is one below ours.
    const Case cases[] = {{kAbroad, "99"}, {kInCountry, "11"}, {kInCountry, ""}, {"not an address", "99"}};
    for (const Case& c : cases) {
        sideService(c.address, c.version);
        util_showTopup();
        frames(4);
        MsgBox* box = topBox();
        ASSERT_NE(box, nullptr) << c.address << " / " << c.version;
        EXPECT_EQ(box->getText(), util_getText("adconfirm"));
        EXPECT_TRUE(box->hasTwoButtons());
        EXPECT_FALSE(spinnerShown());
        EXPECT_TRUE(hubs().empty());
        EXPECT_FALSE(GlobalVar::myData.topUpAllowed);
        // Declining closes the box, so the next row cannot mistake it for its own.
        box->onAnswer(false);
        frames(1);
    }
}

TEST_F(TopupGateTest, AFailedRequestShowsTheErrorAndThePlayerStays) {
    for (const char* failing : {"/checkip", "/version"}) {
        // Scripts both answers afresh on each pass, so the failure set for "/checkip" does not
        // carry over into the "/version" pass.
        sideService(kInCountry, "12");
        fake->fail(std::string(kBase) + failing, eng::network::kErrorNetwork, 6, "could not resolve");
        LobbyScene* lobby = current<LobbyScene>();
        ASSERT_NE(lobby, nullptr);
        util_showTopup();
        frames(4);
        MsgBox* box = topBox();
        ASSERT_NE(box, nullptr) << failing;
        // The text holds "@e" as a placeholder for the error number, here the 6 given to the
        // failing request.
        std::string expected = util_getText("errInternet");
        util_replace(expected, "@e", "6");
        EXPECT_EQ(box->getText(), expected);
        EXPECT_FALSE(spinnerShown()) << "the wait is over";
        box->onAnswer(true);
        frames(10);
        // Compares the scene pointer, so leaving the lobby and building a new one would fail as
        // well.
        EXPECT_EQ(current<LobbyScene>(), lobby) << "the answer of the box keeps the player where he was";
        EXPECT_NE(GlobalVar::myInfo, nullptr) << "still logged in";
        EXPECT_TRUE(hubs().empty());
    }
}

TEST_F(TopupGateTest, AServiceAddressThatIsNotHttpIsRefused) {
    TopupGate::setServiceBase("ftp://side.test:4223");
    util_checkShowTopUP();
    frames(2);
    EXPECT_TRUE(fake->getRequests().empty());
    EXPECT_EQ(newDialogs(), 0u);

    util_showTopup();
    EXPECT_TRUE(spinnerShown());
    // Stops four frames short of the spinner's full time, and the eight frames further down end
    // four past it. The margin on both sides keeps the test from depending on the exact frame.
    frames(static_cast<int>(TopupGate::kGateSpinnerSeconds / kDt) - 4);
    EXPECT_TRUE(spinnerShown()) << "only the spinner, for its 10 s";
    EXPECT_TRUE(fake->getRequests().empty());
    frames(8);
    EXPECT_FALSE(spinnerShown());
    EXPECT_EQ(newDialogs(), 0u);
    EXPECT_TRUE(eng::LogCapture::contains("side service address refused"));
}

TEST_F(TopupGateTest, WithoutASideServiceTheTopupButtonOffersTheVideo) {
    TopupGate::setServiceBase("");
    util_checkShowTopUP();
    EXPECT_TRUE(eng::LogCapture::contains("names no side service"));
    util_showTopup();
    // No frame has run since the call, so the offer is made within it and not after a wait.
    ASSERT_NE(topBox(), nullptr);
    EXPECT_EQ(topBox()->getText(), util_getText("adconfirm"));
    EXPECT_FALSE(spinnerShown());
    frames(2);
    EXPECT_TRUE(fake->getRequests().empty());
}

TEST_F(TopupGateTest, TheFreeChipEntryNeverConsultsTheGate) {
    util_showFreeChip();
    // The free-chip hub opens within the call and at z order 100, whereas the top-up hub sits at
    // 999.
    EXPECT_EQ(hubs(), std::vector<std::string>{"100 free-chip"});
    EXPECT_FALSE(spinnerShown());
    frames(3);
    // Both outcomes are accepted, but a "/version" request or a second "/checkip" would fail the
    // test.
    EXPECT_TRUE(asked().empty() || asked() == std::vector<std::string>{"/checkip"})
        << "at most the hub's own silent check";
    EXPECT_FALSE(GlobalVar::myData.topUpAllowed);
}

}  // namespace
