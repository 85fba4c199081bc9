// The exchange: sends to the client seam, their failure lines, and the stored
// account in the settings store.
#include <cstring>

#include "ServerFixture.h"

namespace {

using ExchangeTest = ServerFixture;

// Reads the record still encoded, so that a test can hold its size against
// Exchange::kUserDataSize, which the decoded fields cannot show.
std::vector<unsigned char> storedBytes() {
    return eng::UserDefault::getInstance()->getDataForKey(Exchange::kKeyUserData);
}

TEST_F(ExchangeTest, StoredRecordRoundTrip) {
    // No record yet: every field 0.
    sOfflineData empty = Exchange::getUserData();
    EXPECT_EQ(empty.money, 0);
    EXPECT_EQ(empty.giftDay, 0);

    // The values go in by position: luckyPt, rated, money, shared, invited, liked, rateVersion,
    // giftDay, giftDayOfYear. The money does not fit in 32 bits, so a narrowed field would show,
    // and shared is the one false flag, so swapping it with another flag would show too.
    sOfflineData data = {123, true, 987654321012LL, false, true, true, 10, 4, 200};
    Exchange::saveUserData(data);
    eng::UserDefault::destroyInstance();  // read back from the file, as a new run would
    sOfflineData back = Exchange::getUserData();
    EXPECT_EQ(back.luckyPt, 123);
    EXPECT_TRUE(back.rated);
    EXPECT_EQ(back.money, 987654321012LL);
    EXPECT_FALSE(back.shared);
    EXPECT_TRUE(back.invited);
    EXPECT_TRUE(back.liked);
    EXPECT_EQ(back.rateVersion, 10);
    EXPECT_EQ(back.giftDay, 4);
    EXPECT_EQ(back.giftDayOfYear, 200);
    EXPECT_LE(storedBytes().size(), Exchange::kUserDataSize);
}

TEST_F(ExchangeTest, UndecodableRecordIsKeptAside) {
    const std::vector<unsigned char> damaged = {0x08, 0x05, 0x18, 0xFF, 0xFF};  // field 3 cut short
    eng::UserDefault::getInstance()->setDataForKey(Exchange::kKeyUserData, damaged);
    testing::internal::CaptureStdout();
    sOfflineData data = Exchange::getUserData();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("nanopb decoding error: "), std::string::npos) << out;
    EXPECT_EQ(data.luckyPt, 5);  // what decoded before the failure
    // A failed decode does not wipe what came before it: luckyPt keeps its 5, while money, the
    // field that was cut short, stays at 0.
    EXPECT_EQ(data.money, 0);
    EXPECT_EQ(eng::UserDefault::getInstance()->getDataForKey(Exchange::kKeyUserDataBad), damaged);

    // The next change writes a sound record; the damaged bytes stay where they were put.
    Exchange::updateMoney(1, 1000);
    // The update starts from the partly decoded record, so the balance is 0 + 1000.
    EXPECT_EQ(Exchange::getUserData().money, 1000);
    eng::UserDefault::destroyInstance();
    EXPECT_EQ(eng::UserDefault::getInstance()->getDataForKey(Exchange::kKeyUserDataBad), damaged);
}

TEST_F(ExchangeTest, AccountFieldsByKeyAndType) {
    // giftDay starts at -1 rather than 0, so that the check near the end can tell an untouched
    // field from one that was reset.
    Exchange::saveUserData({0, false, 500, false, false, false, 0, -1, 0});
    Exchange::updateMoney(77, -200);  // the uid is not looked at
    // The amount is a change, not a new balance: 500 - 200 = 300.
    EXPECT_EQ(Exchange::getUserData().money, 300);
    Exchange::updateMoney(1, -1000000);
    EXPECT_EQ(Exchange::getUserData().money, 0);  // never below 0

    // Pairs each type number with the field it must set, through a pointer to member, so one loop
    // can check all four flags.
    struct FlagCase {
        int type;
        bool sOfflineData::*flag;
    };
    const FlagCase flags[] = {{1, &sOfflineData::rated},
                              {2, &sOfflineData::shared},
                              {3, &sOfflineData::invited},
                              {4, &sOfflineData::liked}};
    // 5 and 0 lie just outside the valid types 1 to 4, one at each end.
    Exchange::saveFreeChipInfo(1, 5);  // other types change nothing
    Exchange::saveFreeChipInfo(1, 0);
    for (const FlagCase& c : flags) EXPECT_FALSE(Exchange::getUserData().*c.flag) << "type " << c.type;
    for (const FlagCase& c : flags) {
        Exchange::saveFreeChipInfo(1, c.type);
        EXPECT_TRUE(Exchange::getUserData().*c.flag) << "type " << c.type;
    }

    Exchange::setExtraIntInfo(1, "luckyPt", 17);
    Exchange::setExtraIntInfo(1, "rateVersion", 9);
    Exchange::setExtraIntInfo(1, "somethingElse", 5);
    EXPECT_EQ(Exchange::getExtraIntInfo(1, "luckyPt", -1), 17);
    EXPECT_EQ(Exchange::getExtraIntInfo(1, "rateVersion", -1), 9);
    // An unknown key reads as 0 and not as the -1 passed in, and the value 5 set under it above is
    // not kept.
    EXPECT_EQ(Exchange::getExtraIntInfo(1, "somethingElse", -1), 0);
    EXPECT_EQ(Exchange::getUserData().giftDay, -1);  // untouched by the rest
    EXPECT_EQ(Exchange::getExtraStringInfo(1, "curGlobalGiftCode", "x"), "");
}

TEST_F(ExchangeTest, SendsReachTheClientOncePerRealUser) {
    CommandNotifyGameEnd end = CommandNotifyGameEnd_init_default;
    end.cmdId = kCmdNotifyGameEnd;
    std::vector<std::vector<uint32_t>> receivers;
    // The hook is called once per send with the whole list of uids, while count() counts
    // deliveries. The send to {1, 0, 1} therefore appears here as one call with {1, 1} and there
    // as 2.
    GameMsgHandle::getInstance()->setSendHook(
        [&](const std::vector<uint32_t>& uids, const uint8_t*, size_t) { receivers.push_back(uids); });

    CBaseServer::getInstance()->sendMsgTo(0, &end, CommandNotifyGameEnd_fields, CmdBuf::NotifyGameEnd);
    EXPECT_EQ(count(kCmdNotifyGameEnd), 0) << "a bot receives nothing";
    CBaseServer::getInstance()->sendMultiMsgTo({1, 0, 1}, &end, CommandNotifyGameEnd_fields,
                                               CmdBuf::NotifyGameEnd);
    EXPECT_EQ(count(kCmdNotifyGameEnd), 2) << "uid 1 listed twice gets it twice";
    ASSERT_EQ(receivers.size(), 1u);
    EXPECT_EQ(receivers[0], (std::vector<uint32_t>{1, 1}));
}

TEST_F(ExchangeTest, EncodingFailureIsLoggedAndNothingIsSent) {
    CommandChatRoom chat = CommandChatRoom_init_default;
    chat.cmdId = kCmdChatRoom;
    // Fills all but the last byte, which stays 0, so the text is a proper string of the greatest
    // length. The encoding then fails on the limit of 40 passed below, not on a broken string.
    std::memset(chat.text, 'a', sizeof(chat.text) - 1);
    // The two send functions word their failure line differently, so each case carries its own
    // text and must be changed together with that function's log line.
    const struct {
        bool multi;
        const char* line;
    } cases[] = {{false, "fail endcode cmdId = 27"}, {true, "fail encode cmdId = 27"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        if (c.multi)
            Exchange::sendMultiPBCmd({1}, &chat, CommandChatRoom_fields, 40);
        else
            Exchange::sendPBCmd(1, &chat, CommandChatRoom_fields, 40);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("nanopb encoding error: "), std::string::npos) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
    // Checked after both cases, so neither the single nor the multiple send let a partly encoded
    // message through.
    EXPECT_TRUE(sent.empty());
}

}  // namespace
