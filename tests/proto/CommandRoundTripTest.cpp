// Commands and records through the wire and back: optional fields and their
// defaults, seats and room lists at their counts, bytes that decode as a
// header but not as the message of their id, and fields at their capacity.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Command.pb.h"
#include "CommandIds.h"
#include "PbUtil.h"
#include "Records.pb.h"
#include "Room.pb.h"

namespace {

// A failure is reported with EXPECT, so the test goes on and the caller gets whatever is in bytes.
// Pass the senders' buffer size as maxSize where the test should also show that the record fits
// it.
template <class T>
std::vector<uint8_t> encodeOrFail(const pb_msgdesc_t* fields, const T& record, size_t maxSize) {
    std::vector<uint8_t> bytes;
    const char* error = nullptr;
    EXPECT_TRUE(pbutil::encode(fields, &record, maxSize, bytes, &error)) << (error ? error : "(none)");
    return bytes;
}

// The record starts all zero, so a default such as -1 found in the result was put there by the
// decoder.
template <class T>
T decodeOrFail(const pb_msgdesc_t* fields, const std::vector<uint8_t>& bytes) {
    T record{};
    const char* error = nullptr;
    EXPECT_TRUE(pbutil::decode(fields, bytes.data(), bytes.size(), &record, &error))
        << (error ? error : "(none)");
    return record;
}

// 64-bit words of storage for one record of any message (no member needs a
// wider alignment).
size_t recordWords(size_t recordSize) {
    // Rounds up to whole words: a record of 17 bytes gives (17 + 7) / 8 = 3 words, or 24 bytes.
    return (recordSize + sizeof(uint64_t) - 1) / sizeof(uint64_t);
}

// Hand-made wire bytes, for input that our own encoder would never produce.
struct Wire {
    std::vector<uint8_t> bytes;
    // Writes seven bits at a time, lowest first, with the high bit set on every byte but the last:
    // 300 becomes 0xAC 0x02. The loop tests at its end, so that 0 still produces one byte.
    Wire& varint(uint64_t v) {
        do {
            uint8_t b = v & 0x7F;
            v >>= 7;
            bytes.push_back(v ? (b | 0x80) : b);
        } while (v);
        return *this;
    }
    // The low three bits hold the wire type and the rest the tag: tag 3 with type 2 gives 26, the
    // byte 0x1A.
    Wire& key(uint32_t tag, uint32_t wireType) { return varint((tag << 3) | wireType); }
    // The cast extends the sign, so a negative id would take ten bytes, as protobuf encodes an
    // int32.
    Wire& cmdId(int32_t id) { return key(1, 0).varint(static_cast<uint64_t>(id)); }
    // Writes key, length and raw bytes without a terminator. The length is not checked against any
    // field, which lets a test send more than a record can hold.
    Wire& text(uint32_t tag, const std::string& s) {
        key(tag, 2).varint(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The count doubles as the length in bytes. That holds only while each value takes one byte,
    // so oneByteValue must stay below 0x80.
    Wire& packed(uint32_t tag, size_t count, uint8_t oneByteValue) {
        key(tag, 2).varint(count);
        bytes.insert(bytes.end(), count, oneByteValue);
        return *this;
    }
};

// The name is copied without a length check and must fit userName with its terminator, 63 bytes of
// text at most. The chair needs its presence flag to be sent at all; displayName is left absent.
UserInfo seatedPlayer(uint32_t uid, const char* name, int32_t chair) {
    UserInfo u = UserInfo_init_zero;
    u.uid = uid;
    std::strcpy(u.userName, name);
    u.money = 300000;
    u.has_chair = true;
    u.chair = chair;
    u.tableMoney = 20000;
    std::strcpy(u.avatar, "ava_3");
    return u;
}

}  // namespace

TEST(UserInfoWire, DisplayNameIsAbsentWhenEmptyAndKeptWhenSet) {
    UserInfo guest = seatedPlayer(1, "guest_1", 2);
    UserInfo back =
        decodeOrFail<UserInfo>(UserInfo_fields, encodeOrFail(UserInfo_fields, guest, UserInfo_size));
    // The flag was never set, so the field was not sent, and the record reads it as absent with an
    // empty text.
    EXPECT_FALSE(back.has_displayName);
    EXPECT_STREQ(back.displayName, "");
    EXPECT_EQ(back.uid, 1u);
    EXPECT_STREQ(back.userName, "guest_1");
    EXPECT_EQ(back.chair, 2);
    EXPECT_EQ(back.money, 300000);
    EXPECT_EQ(back.tableMoney, 20000);
    EXPECT_STREQ(back.avatar, "ava_3");

    UserInfo named = guest;
    named.has_displayName = true;
    std::strcpy(named.displayName, "Ngọc Lan");
    back = decodeOrFail<UserInfo>(UserInfo_fields, encodeOrFail(UserInfo_fields, named, UserInfo_size));
    EXPECT_TRUE(back.has_displayName);
    // The name holds a letter of three bytes in UTF-8; the comparison is by bytes, so all ten must
    // come back unchanged.
    EXPECT_STREQ(back.displayName, "Ngọc Lan");
}

TEST(OptionalDefaults, AbsentFieldsReadMinusOneAndPresentNegativesSurvive) {
    UserInfo user = UserInfo_init_zero;
    user = decodeOrFail<UserInfo>(UserInfo_fields, encodeOrFail(UserInfo_fields, user, UserInfo_size));
    EXPECT_FALSE(user.has_chair);
    // The chair was 0 before encoding. Without its flag that 0 is not sent, and the decoder fills
    // in the default -1.
    EXPECT_EQ(user.chair, -1);

    CommandNotifyLoginResult login{};
    login.cmdId = kCmdNotifyLoginResult;
    login.success = true;
    login = decodeOrFail<CommandNotifyLoginResult>(
        CommandNotifyLoginResult_fields,
        encodeOrFail(CommandNotifyLoginResult_fields, login, CommandNotifyLoginResult_size));
    EXPECT_FALSE(login.has_failCode);
    EXPECT_EQ(login.failCode, -1);

    CommandNotifyCardTopup topup = CommandNotifyCardTopup_init_zero;
    topup.cmdId = kCmdNotifyCardTopup;
    topup.success = true;
    topup.amount = 500000;
    topup = decodeOrFail<CommandNotifyCardTopup>(CommandNotifyCardTopup_fields,
                                                 encodeOrFail(CommandNotifyCardTopup_fields, topup, 25));
    EXPECT_FALSE(topup.has_failCode);
    EXPECT_EQ(topup.failCode, -1);
    EXPECT_EQ(topup.amount, 500000u);

    // Quick play: neither a room nor a chair chosen.
    CommandRequestJoinRoom join = CommandRequestJoinRoom_init_zero;
    join.cmdId = kCmdRequestJoinRoom;
    // These two are sent as ordinary values, so their -1 really travels, unlike the -1 of roomId
    // and chair, which stands for a field that was not sent.
    join.roomLevel = -1;
    join.minBet = -1;
    CommandRequestJoinRoom quick = decodeOrFail<CommandRequestJoinRoom>(
        CommandRequestJoinRoom_fields, encodeOrFail(CommandRequestJoinRoom_fields, join, 40));
    EXPECT_FALSE(quick.has_roomId);
    EXPECT_EQ(quick.roomId, -1);
    EXPECT_FALSE(quick.has_chair);
    EXPECT_EQ(quick.chair, -1);
    EXPECT_EQ(quick.roomLevel, -1);
    EXPECT_EQ(quick.minBet, -1);

    // A negative room id other than -1 asks for a new room; it must not come
    // back as "absent".
    join.has_roomId = true;
    join.roomId = -2;
    join.has_chair = true;
    // Seat 0 is a real choice. Only the flag tells it from no choice, so it must not turn into the
    // default -1.
    join.chair = 0;
    CommandRequestJoinRoom create = decodeOrFail<CommandRequestJoinRoom>(
        CommandRequestJoinRoom_fields, encodeOrFail(CommandRequestJoinRoom_fields, join, 40));
    EXPECT_TRUE(create.has_roomId);
    EXPECT_EQ(create.roomId, -2);
    EXPECT_TRUE(create.has_chair);
    EXPECT_EQ(create.chair, 0);
}

TEST(JoinRoomAnswer, SixSeatRoomCarriesSixRecordsWithEmptySeatsAllZero) {
    // Seats 0, 2, 3 and 5 taken; 1 and 4 free.
    auto answer = std::make_unique<CommandNotifyJoinRoomSuccess>();
    *answer = CommandNotifyJoinRoomSuccess_init_zero;
    answer->cmdId = kCmdNotifyJoinRoomSuccess;
    answer->roomLevel = 1;
    answer->roomId = 7;
    answer->roomState = 0;
    answer->chair = 3;
    // Both arrays are indexed by chair, so a free seat is still sent, as an empty record. Leaving
    // it out would shift every later player to a wrong seat.
    answer->users_count = 6;
    answer->seatStatus_count = 6;
    // A -1 marks a free seat; the loop below fills a player record only for the other values.
    const int32_t status[6] = {1, -1, 2, 1, -1, 3};
    for (int32_t chair = 0; chair < 6; ++chair) {
        answer->seatStatus[chair] = status[chair];
        // Only chair 3, the answer's own chair, gets uid 1. Finding that uid at index 3 after
        // decoding shows that the records kept their places.
        if (status[chair] != -1) answer->users[chair] = seatedPlayer(chair == 3 ? 1 : 0, "p", chair);
    }
    answer->jackpot = 1500000;
    answer->jackpotCountdown = 12;
    answer->minBet = 1000;
    answer->userStatus = 1;
    answer->ownerChair = 0;

    std::vector<uint8_t> bytes = encodeOrFail(CommandNotifyJoinRoomSuccess_fields, *answer, 22601);
    auto back = std::make_unique<CommandNotifyJoinRoomSuccess>();
    const char* error = nullptr;
    ASSERT_TRUE(
        pbutil::decode(CommandNotifyJoinRoomSuccess_fields, bytes.data(), bytes.size(), back.get(), &error))
        << (error ? error : "(none)");

    // The counts are asserted first because the loop relies on six entries in each array.
    ASSERT_EQ(back->users_count, 6);
    ASSERT_EQ(back->seatStatus_count, 6);
    for (int32_t chair = 0; chair < 6; ++chair) {
        SCOPED_TRACE("chair " + std::to_string(chair));
        EXPECT_EQ(back->seatStatus[chair], status[chair]);
        const UserInfo& u = back->users[chair];
        if (status[chair] == -1) {
            EXPECT_EQ(u.uid, 0u);
            EXPECT_STREQ(u.userName, "");
            EXPECT_EQ(u.money, 0);
            EXPECT_EQ(u.tableMoney, 0);
            EXPECT_STREQ(u.avatar, "");
        } else {
            EXPECT_EQ(u.chair, chair);
            EXPECT_EQ(u.tableMoney, 20000);
        }
    }
    EXPECT_EQ(back->users[3].uid, 1u);
    EXPECT_EQ(back->chair, 3);
    EXPECT_EQ(back->jackpot, 1500000);
    EXPECT_EQ(back->minBet, 1000);
}

TEST(RoomList, TwentyRoomsTravelAndTwentyOneDoNot) {
    CommandNotifyRoomList list = CommandNotifyRoomList_init_zero;
    list.cmdId = kCmdNotifyRoomList;
    // The seven arrays are columns of one table: row i is index i in each of them, so all counts
    // are set together.
    list.roomLevel_count = list.minBet_count = list.userCount_count = list.roomState_count =
        list.jackpot_count = list.roomId_count = list.jackpotCountdown_count = 20;
    for (int i = 0; i < 20; ++i) {
        list.roomLevel[i] = 2;
        list.minBet[i] = 1000 * (i + 1);
        list.userCount[i] = i % 4;
        list.roomState[i] = i % 2;
        list.jackpot[i] = 5000000;
        list.roomId[i] = 100 - i;
        list.jackpotCountdown[i] = i;
    }
    CommandNotifyRoomList back = decodeOrFail<CommandNotifyRoomList>(
        CommandNotifyRoomList_fields, encodeOrFail(CommandNotifyRoomList_fields, list, 1546));
    ASSERT_EQ(back.roomId_count, 20);
    EXPECT_EQ(back.minBet_count, 20);
    // The last row, i = 19, shows that none was cut: its room id is 100 - 19 = 81 and its minimum
    // bet 1000 * 20 = 20000.
    EXPECT_EQ(back.roomId[19], 81);
    EXPECT_EQ(back.minBet[19], 20000);

    // The record has room for 20: a 21st row neither encodes nor decodes.
    list.roomId_count = 21;
    std::vector<uint8_t> bytes;
    // The small values of this list encode to far less than 1546 bytes, so it is the count of 21
    // that is refused and not the total size.
    EXPECT_FALSE(pbutil::encode(CommandNotifyRoomList_fields, &list, 1546, bytes));

    struct Case {
        size_t rows;
        bool decodes;
    };
    for (Case c : {Case{20, true}, Case{21, false}}) {
        Wire wire;
        // Only the room ids are sent. The other lists may be empty, so the row with 20 decodes and
        // the 21st id alone makes the difference.
        wire.cmdId(kCmdNotifyRoomList).packed(7, c.rows, 0x05);
        CommandNotifyRoomList in{};
        EXPECT_EQ(pbutil::decode(CommandNotifyRoomList_fields, wire.bytes.data(), wire.bytes.size(), &in),
                  c.decodes)
            << c.rows << " room ids";
    }
}

// A received message is decoded twice: first as a bare header to learn its id, then as the message
// of that id. Success of the first says nothing about the rest, so callers must check the second
// as well.
TEST(DecodeTwice, BytesThatAreAHeaderButNotTheirMessageFailTheSecondDecode) {
    struct Case {
        const char* what;
        int32_t cmdId;
        const pb_msgdesc_t* fields;
        size_t recordSize;
        std::vector<uint8_t> bytes;
    };
    const std::string tooLong(256, 'a');  // the chat line holds 255 bytes
    // The rows fail for different reasons: required fields left out, 256 characters where the
    // terminator leaves room for 255, text where a number is expected, and 387 password bytes for
    // a field of 386.
    const Case cases[] = {
        {"join request without its required fields", kCmdRequestJoinRoom, CommandRequestJoinRoom_fields,
         sizeof(CommandRequestJoinRoom), Wire().cmdId(kCmdRequestJoinRoom).bytes},
        {"chat line over its capacity", kCmdChatRoom, CommandChatRoom_fields, sizeof(CommandChatRoom),
         Wire().cmdId(kCmdChatRoom).key(2, 0).varint(1).text(3, tooLong).bytes},
        {"error code sent as text", kCmdNotifyError, CommandNotifyError_fields, sizeof(CommandNotifyError),
         Wire().cmdId(kCmdNotifyError).text(2, "-17").bytes},
        {"login with a password past its 386 bytes", kCmdRequestLogin, CommandRequestLogin_fields,
         sizeof(CommandRequestLogin),
         Wire()
             .cmdId(kCmdRequestLogin)
             .text(2, "u")
             .text(3, std::string(387, 'p'))
             .key(4, 0)
             .varint(0)
             .bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Command header = Command_init_zero;
        // The header decode skips the fields it does not know, so even a damaged body gets this
        // far.
        ASSERT_TRUE(pbutil::decode(Command_fields, c.bytes.data(), c.bytes.size(), &header));
        EXPECT_EQ(header.cmdId, c.cmdId);

        std::vector<uint64_t> record(recordWords(c.recordSize), 0);
        const char* error = nullptr;
        EXPECT_FALSE(pbutil::decode(c.fields, c.bytes.data(), c.bytes.size(), record.data(), &error));
        EXPECT_NE(error, nullptr);
    }
}

namespace {

// Describes a text field by its offset in the record, so that one loop can fill and check fields
// of unrelated message types.
struct StringCase {
    const char* field;
    const pb_msgdesc_t* fields;
    size_t recordSize;
    size_t offset;
    size_t arraySize;
    size_t capacity;  // as the protocol gives it: capacity - 1 bytes of text
    long hasOffset;   // the presence flag of an optional field, else -1
};

// Size and offset are taken from the generated struct while the capacity is written by hand, so a
// change in the generated code shows up as a difference between the two.
#define STR(Msg, field, capacity) \
    { #Msg "." #field, Msg##_fields, sizeof(Msg), offsetof(Msg, field), sizeof(Msg::field), capacity, -1 }
// Adds the offset of the matching has_ flag, cast to a signed type because -1 means that there is
// none.
#define OPT_STR(Msg, field, capacity)                                                                   \
    {                                                                                                   \
#Msg "." #field, Msg##_fields, sizeof(Msg), offsetof(Msg, field), sizeof(Msg::field), capacity, \
            static_cast < long>(offsetof(Msg, has_##field))                                             \
    }

const StringCase kStringCases[] = {
    STR(UserInfo, userName, 64),
    OPT_STR(UserInfo, displayName, 256),
    STR(UserInfo, avatar, 1024),
    STR(FriendInfo, userName, 40),
    STR(CommandRequestLogin, userName, 41),
    OPT_STR(CommandRequestLogin, tokenHead, 2048),
    STR(CommandNotifyLoginResult, supportPhone, 20),
    STR(CommandNotifyLoginResult, resVersion, 256),
    STR(CommandNotifyLoginResult, gameOrder, 100),
    STR(CommandNotifyLoginResult, supportMail, 100),
    STR(CommandNotifySytemMsg, text, 40),
    STR(CommandRequestCheckIAP, productId, 100),
    STR(CommandNotifyCheckIAP, productId, 100),
    STR(CommandRequestCheckIAB, productId, 20),
    STR(CommandRequestCheckIAB, purchaseData, 16000),
    STR(CommandNotifyCheckIAB, productId, 20),
    STR(CommandChatRoom, text, 256),
    STR(CommandNotifyMyGiftCode, code, 15),
    STR(CommandNotifyGameLog, entry, 3000),
};

#undef STR
#undef OPT_STR

}  // namespace

TEST(Capacities, StringsHoldOneByteLessThanTheirCapacityAndRefuseAnUnterminatedFill) {
    for (const StringCase& c : kStringCases) {
        SCOPED_TRACE(c.field);
        // Must stop the test on a mismatch: the writes below go up to capacity - 1 and would leave
        // a smaller array.
        ASSERT_EQ(c.arraySize, c.capacity);
        std::vector<uint64_t> record(recordWords(c.recordSize), 0);
        char* text = reinterpret_cast<char*>(record.data()) + c.offset;
        // Without its flag an optional field is skipped by the encoder, and neither the full text
        // nor the missing terminator would be tested.
        if (c.hasOffset >= 0)
            *reinterpret_cast<bool*>(reinterpret_cast<char*>(record.data()) + c.hasOffset) = true;

        std::memset(text, 'a', c.capacity - 1);
        text[c.capacity - 1] = '\0';
        std::vector<uint8_t> bytes;
        const char* error = nullptr;
        // The limit lies above the record's own size to leave room for keys and lengths. The
        // refusal further down is then about the terminator and not about a full buffer.
        ASSERT_TRUE(pbutil::encode(c.fields, record.data(), c.recordSize + 64, bytes, &error)) << error;

        std::vector<uint64_t> back(record.size(), 0);
        ASSERT_TRUE(pbutil::decode(c.fields, bytes.data(), bytes.size(), back.data()));
        // A capacity of 64, for example, must give back 63 characters.
        EXPECT_EQ(std::strlen(reinterpret_cast<char*>(back.data()) + c.offset), c.capacity - 1);

        // Filled to the last byte there is no terminator: the encoder stops at
        // the capacity and refuses, instead of reading past the field.
        text[c.capacity - 1] = 'a';
        // Reset so that the message checked below can only come from the encode that follows.
        error = nullptr;
        EXPECT_FALSE(pbutil::encode(c.fields, record.data(), c.recordSize + 64, bytes, &error));
        EXPECT_NE(error, nullptr);
    }
}

TEST(Capacities, ByteFieldsHoldTheirSizeLessTheTwoLengthBytes) {
    // "388 bytes" counts the two-byte length: 386 bytes of data.
    CommandRequestLogin login = CommandRequestLogin_init_zero;
    CommandRequestCardTopup card = CommandRequestCardTopup_init_zero;
    EXPECT_EQ(sizeof(login.password), 388u);
    EXPECT_EQ(sizeof(login.password.bytes), 386u);
    EXPECT_EQ(sizeof(card.cardData.bytes), 386u);

    login.cmdId = kCmdRequestLogin;
    // Filled exactly to capacity; index 385, checked after decoding, is the last byte.
    login.password.size = 386;
    std::memset(login.password.bytes, 0x5A, 386);
    CommandRequestLogin back = decodeOrFail<CommandRequestLogin>(
        CommandRequestLogin_fields, encodeOrFail(CommandRequestLogin_fields, login, 2489));
    EXPECT_EQ(back.password.size, 386);
    EXPECT_EQ(back.password.bytes[385], 0x5A);

    card.cmdId = kCmdRequestCardTopup;
    // One more than the array holds. Only the size is set, so the encoder has to refuse by the
    // number alone, before it reads past the field. The record would still fit 399 bytes, so the
    // buffer is not the reason.
    card.cardData.size = 387;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(pbutil::encode(CommandRequestCardTopup_fields, &card, 399, bytes));
}
