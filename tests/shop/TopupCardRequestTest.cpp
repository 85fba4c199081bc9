// The scratch-card request: what the player types becomes the service address (spaces and hyphens
// dropped, every byte but letters and digits percent-encoded, only over https), the inputs sleep
// while the answer is awaited, and neither serial nor PIN ever reaches the log.
#include "Constants.h"
#include "TopupFixture.h"
#include "network/FakeDownloadBackend.h"

namespace {

// Inner, leading and trailing separators all go, while other punctuation stays for the encoder:
// "AB-CD.EF&1" keeps its dot and ampersand. Input made only of separators becomes empty, which the
// window treats as not filled in.
TEST(CardRequestRules, TypedTextLosesOnlySpacesAndHyphens) {
    const std::pair<const char*, const char*> cases[] = {
        {"12-34 5", "12345"},
        {"  1234 5678 9012 ", "123456789012"},
        {"AB-CD.EF&1", "ABCD.EF&1"},
        {"- -", ""},
    };
    for (const auto& [typed, kept] : cases) EXPECT_EQ(TopupCardWindow::cleanInput(typed), kept) << typed;
}

// Stricter than usual URL escaping: even "-", "_", "~" and "." are encoded. Encoding works byte by
// byte, so the two UTF-8 bytes of "é" give "%C3%A9".
TEST(CardRequestRules, EveryByteButLettersAndDigitsIsEncoded) {
    const std::pair<const char*, const char*> cases[] = {
        {"Az09", "Az09"},         {"12&34", "12%2634"}, {"a.png", "a%2Epng"},
        {"-_~,", "%2D%5F%7E%2C"}, {"é", "%C3%A9"},      {"1=2?#/", "1%3D2%3F%23%2F"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(TopupCardWindow::encodeCardText(text), encoded) << text;
}

TEST(CardRequestRules, TheAddressCarriesTypeSerialCommaPinOverHttpsOnly) {
    // The template takes the type first and then the serial and PIN as one string. The comma
    // between them is added unencoded, while a comma inside either part would become "%2C", so the
    // bare one still separates them.
    const std::string https = "https://cards.example:8443/service?card_type=%d&serialAndPin=%s";
    EXPECT_EQ(TopupCardWindow::buildRequestAddress(https, 2, "123", "9&8.7"),
              "https://cards.example:8443/service?card_type=2&serialAndPin=123,9%268%2E7");
    // An empty result means refusal. The third entry begins with the letters of the scheme but
    // lacks "://", so matching "https" alone would not be enough.
    for (const char* unsafe : {"http://cards.example/service?card_type=%d&serialAndPin=%s",
                               "ftp://cards.example/service?card_type=%d&serialAndPin=%s",
                               "HTTPS-less/service?card_type=%d&serialAndPin=%s", ""}) {
        EXPECT_EQ(TopupCardWindow::buildRequestAddress(unsafe, 0, "1", "2"), "") << unsafe;
    }
    EXPECT_EQ(Constants::CONST_URL_CARD_SERVICE.compare(0, 8, "https://"), 0)
        << "the build's default is https";
}

TEST(CardRequestRules, TheAnswerIsACheckedSignedNumber) {
    // Leading whitespace and one sign are accepted, and reading stops at the first character that
    // is no digit. Although the result is 64 bits wide, a value outside the signed 32-bit range
    // becomes 0 instead of being clamped: 2147483647 passes, 2147483648 gives 0. So 0 covers a
    // real zero, no number and overflow alike.
    const std::pair<const char*, int64_t> cases[] = {
        {"100001", 100001},
        {"100000", 100000},
        {"  \t42xyz", 42},
        {"+7", 7},
        {"-1", -1},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999999", 0},
    };
    for (const auto& [body, value] : cases) EXPECT_EQ(TopupCardWindow::parseAnswer(body), value) << body;
}

class CardRequestTest : public TopupFixture {
  protected:
    // Builds the address with the window's own builder, so that the scripted answer matches the
    // request exactly.
    static std::string addressFor(int type, const std::string& serial, const std::string& pin) {
        return TopupCardWindow::buildRequestAddress(Constants::CONST_URL_CARD_SERVICE, type, serial, pin);
    }
};

TEST_F(CardRequestTest, ASendAsksTheServiceOnceAndPutsTheWindowToWait) {
    eng::network::FakeDownloadBackend service;
    TopupCardWindow* window = showCard(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TopupCardWindow::currentWindow, window);
    type(box(window, TopupCardWindow::kTagSerial), "12-34 5");
    type(box(window, TopupCardWindow::kTagPin), "9876 5432&1");
    EXPECT_EQ(window->getSerial(), "12345");
    // Cleaning leaves the "&" alone; it is encoded only when the address is built.
    EXPECT_EQ(window->getPin(), "98765432&1");
    EXPECT_EQ(box(window, TopupCardWindow::kTagSerial)->getText(), "12-34 5")
        << "the box keeps what was typed";

    const std::string address = addressFor(1, "12345", "98765432&1");
    // The address comes from the code under test, so this literal checks it independently before
    // an answer is scripted for it.
    ASSERT_NE(address.find("card_type=1&serialAndPin=12345,98765432%261"), std::string::npos) << address;
    // Scripted before the tap. The answer has to stay outstanding through the checks and the
    // second tap below, or the window would no longer be waiting.
    service.respond(address, std::string("3"), 20);
    tap(button(window, TopupCardWindow::kTagSend));
    ASSERT_EQ(service.getRequests().size(), 1u);
    EXPECT_EQ(service.getRequests()[0].url, address);
    EXPECT_EQ(service.getRequests()[0].timeoutInSeconds, 15.0);

    eng::ui::Button* send = button(window, TopupCardWindow::kTagSend);
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(send->getColor(), eng::Color3B(166, 166, 166));
    EXPECT_FALSE(box(window, TopupCardWindow::kTagSerial)->isEnabled());
    EXPECT_FALSE(box(window, TopupCardWindow::kTagPin)->isEnabled());
    EXPECT_EQ(message(window), util_getText("requestFileInfo"));

    // A waiting window takes no second send.
    tap(send);
    // Lets a wrongly accepted second send show up before the requests are counted.
    frames(3);
    EXPECT_EQ(service.getRequests().size(), 1u);
    ASSERT_TRUE(runUntil([&] { return send->isEnabled(); }));
    EXPECT_EQ(message(window), "Nạp thất bại: thẻ không hợp lệ.");
    // The answer "3" is a failure and uses up one of the three attempts.
    EXPECT_EQ(window->getAttemptsLeft(), 2);
}

TEST_F(CardRequestTest, NothingIsSentWithoutBothSerialAndPin) {
    eng::network::FakeDownloadBackend service;
    TopupCardWindow* window = showCard(0);
    ASSERT_NE(window, nullptr);
    // Three sends follow: with both boxes empty, with only the serial, and with a PIN of
    // separators. The last shows that emptiness is judged after cleaning.
    tap(button(window, TopupCardWindow::kTagSend));
    type(box(window, TopupCardWindow::kTagSerial), "123456");
    tap(button(window, TopupCardWindow::kTagSend));
    type(box(window, TopupCardWindow::kTagPin), " - - ");
    tap(button(window, TopupCardWindow::kTagSend));
    frames(2);
    EXPECT_TRUE(service.getRequests().empty());
    // No message and an enabled button show that the window never went into its waiting state.
    EXPECT_EQ(message(window), "");
    EXPECT_TRUE(button(window, TopupCardWindow::kTagSend)->isEnabled());
}

// The address carries the PIN: the whole road, answer included, writes neither it nor the
// serial to the log.
TEST_F(CardRequestTest, NeitherSerialNorPinReachesTheLog) {
    eng::network::FakeDownloadBackend service;
    TopupCardWindow* window = showCard(2);
    ASSERT_NE(window, nullptr);
    // Both values are plain letters and digits, so encoding leaves them unchanged and a plain
    // search finds them even inside a logged address.
    type(box(window, TopupCardWindow::kTagSerial), "SERIAL777");
    type(box(window, TopupCardWindow::kTagPin), "PIN31415");
    service.respond(addressFor(2, "SERIAL777", "PIN31415"), std::string("3"));
    tap(button(window, TopupCardWindow::kTagSend));
    // Waits for the answer's text, so the lines logged while handling it are searched too.
    ASSERT_TRUE(runUntil([&] { return message(window).find("thẻ không hợp lệ") != std::string::npos; }));
    // Shows that the request did leave a line in the log; otherwise the searches below could pass
    // on an empty one.
    EXPECT_TRUE(eng::LogCapture::contains("url: https://"));
    for (const std::string& line : eng::LogCapture::lines()) {
        EXPECT_EQ(line.find("SERIAL777"), std::string::npos) << line;
        EXPECT_EQ(line.find("PIN31415"), std::string::npos) << line;
    }
}

TEST_F(CardRequestTest, OnlyTheThreeCardTypesHaveAWindow) {
    // Tries both sides of the valid range, including 3, the first value past the last type.
    for (int type : {-1, 3, 100}) EXPECT_EQ(TopupCardWindow::create(type), nullptr) << type;
    EXPECT_TRUE(eng::LogCapture::contains("no scratch-card window for card type 3"));
    for (int type = 0; type < TopupCardWindow::kCardTypeCount; ++type) {
        TopupCardWindow* window = TopupCardWindow::create(type);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getCardType(), type);
        EXPECT_EQ(window->getAttemptsLeft(), 3);
        // No edit has begun yet, so the countdown that delays closing is still at rest.
        EXPECT_EQ(window->getCloseCountdown(), 0);
    }
}

}  // namespace
