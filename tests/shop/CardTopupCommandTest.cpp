// The card request through the command channel: what is sent (command 11, the type, serial and
// PIN joined by a comma), a card text too long for the request refused whole, and the local
// server taking the command without crediting anything.
#include <string>

#include "CUserInfo.h"
#include "Command.pb.h"
#include "ShopSettingsFixture.h"
#include "TopupCardWindow.h"

namespace {

class CardTopupCommandTest : public ShopSettingsFixture {};

std::string cardOf(const CommandRequestCardTopup& request) {
    return std::string(reinterpret_cast<const char*>(request.cardData.bytes), request.cardData.size);
}

}  // namespace

TEST_F(CardTopupCommandTest, TheCardGoesAsTypeAndSerialCommaPinAndCreditsNothing) {
    reachLobby();
    ASSERT_NE(GlobalVar::myInfo, nullptr);
    const int64_t money = GlobalVar::myInfo->money;
    auto sent = watchEncoded<CommandRequestCardTopup>(CommandRequestCardTopup_fields);

    const std::string longest(kCardDataMaxBytes - 4, '7');
    const struct {
        unsigned type;
        std::string serial, pin;
    } cards[] = {{2, "1234567890", "99887766"}, {0, longest, "123"}};
    for (const auto& c : cards) EXPECT_TRUE(util_sendCardTopup(c.type, c.serial, c.pin));
    // One byte more than fits: refused, never cut.
    EXPECT_FALSE(util_sendCardTopup(1, longest, "1234"));
    EXPECT_TRUE(eng::LogCapture::contains("does not fit the card request"));
    frames(4);

    ASSERT_EQ(2u, sent->size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(11, (*sent)[i].cmdId);
        EXPECT_EQ(cards[i].type, (*sent)[i].cardType);
        EXPECT_EQ(cards[i].serial + "," + cards[i].pin, cardOf((*sent)[i]));
    }
    EXPECT_EQ(money, GlobalVar::myInfo->money) << "the local server only reads the command";
    for (const std::string& line : eng::LogCapture::lines())
        EXPECT_EQ(line.find("99887766"), std::string::npos) << "the PIN reached the log: " << line;
}
