// Every command is encoded into a buffer of a fixed size. These tests hold
// each buffer against the generator's maximum size and against the widest
// record that can really be sent.
#include <gtest/gtest.h>
#include <pb_common.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Command.pb.h"
#include "CommandIds.h"
#include "PbUtil.h"
#include "Records.pb.h"
#include "Room.pb.h"

namespace {

struct BufferCase {
    const char* message;
    int32_t cmdId;  // 0 for a record without a command id
    const pb_msgdesc_t* fields;
    size_t recordSize;
    size_t buffer;        // the size the senders pass
    size_t generatedMax;  // the generator's Name_size
    // How far the buffer falls below the generated maximum. That maximum
    // counts cmdId as a negative int32 (11 bytes); every command carries its
    // own small positive id (2 bytes), so a real record needs 9 bytes less.
    size_t shortBy;
};

#define ROW(id, Msg, buffer, shortBy) \
    { #Msg, id, Msg##_fields, sizeof(Msg), buffer, Msg##_size, shortBy }

const BufferCase kBufferCases[] = {
    ROW(kCmdNotifyError, CommandNotifyError, 17, 5),
    ROW(kCmdRequestLogin, CommandRequestLogin, 2489, 5),
    ROW(kCmdNotifyLoginResult, CommandNotifyLoginResult, 13245, 1),
    ROW(kCmdRequestJoinGameServer, CommandRequestJoinGameServer, 17, 5),
    ROW(kCmdNotifyJoinGameServerSuccess, CommandNotifyJoinGameServerSuccess, 17, 5),
    ROW(kCmdRequestLeftGameServer, CommandRequestLeftGameServer, 6, 5),
    ROW(kCmdNotifyLeftGameServerSuccess, CommandNotifyLeftGameServerSuccess, 6, 5),
    ROW(kCmdRequestMyInfo, CommandRequestMyInfo, 6, 5),
    ROW(kCmdNotifyMyInfo, CommandNotifyMyInfo, 1409, 2),
    ROW(kCmdRequestCardTopup, CommandRequestCardTopup, 399, 7),
    ROW(kCmdNotifyCardTopup, CommandNotifyCardTopup, 25, 5),
    ROW(kCmdRequestCCU, CommandRequestCCU, 5732, 0),
    ROW(kCmdNotifyCCU, CommandNotifyCCU, 5732, 5),
    ROW(kCmdNotifySytemMsg, CommandNotifySytemMsg, 81, 4),
    ROW(kCmdRequestUpdateHardMode, CommandRequestUpdateHardMode, 17, 5),
    ROW(kCmdRequestCheckIAP, CommandRequestCheckIAP, 119, 0),
    ROW(kCmdNotifyCheckIAP, CommandNotifyCheckIAP, 119, 4),
    ROW(kCmdRequestCheckTN, CommandRequestCheckTN, 8, 5),
    ROW(kCmdRequestCheckIAB, CommandRequestCheckIAB, 16031, 3),
    ROW(kCmdNotifyCheckIAB, CommandNotifyCheckIAB, 32, 4),
    ROW(kCmdRequestJoinRoom, CommandRequestJoinRoom, 40, 5),
    ROW(kCmdNotifyJoinRoomSuccess, CommandNotifyJoinRoomSuccess, 22601, 0),
    ROW(kCmdNotifyUserJoinRoom, CommandNotifyUserJoinRoom, 1434, 2),
    ROW(kCmdRequestLeftRoom, CommandRequestLeftRoom, 6, 5),
    ROW(kCmdNotifyLeftRoomSuccess, CommandNotifyLeftRoomSuccess, 6, 5),
    ROW(kCmdNotifyUserLeftRoom, CommandNotifyUserLeftRoom, 1423, 2),
    ROW(kCmdChatRoom, CommandChatRoom, 276, 4),
    ROW(kCmdNotifyUserReady, CommandNotifyUserReady, 17, 5),
    ROW(kCmdNotifyGameEnd, CommandNotifyGameEnd, 6, 5),
    ROW(kCmdRequestBuyIn, CommandRequestBuyIn, 28, 5),
    ROW(kCmdRequestStandUp, CommandRequestStandUp, 6, 5),
    ROW(kCmdNotifyKickFromRoom, CommandNotifyKickFromRoom, 28, 5),
    ROW(kCmdRequestRoomList, CommandRequestRoomList, 39, 5),
    ROW(kCmdNotifyRoomList, CommandNotifyRoomList, 1546, 5),
    ROW(kCmdRequestInvitePlay, CommandRequestInvitePlay, 1440, 2),
    ROW(kCmdRequestAcceptInvitePlay, CommandRequestAcceptInvitePlay, 39, 5),
    ROW(kCmdRequestUpdateFreeChip, CommandRequestUpdateFreeChip, 17, 5),
    ROW(kCmdNotifyFriendsInfo, CommandNotifyFriendsInfo, 5008, 0),
    ROW(kCmdRequestFriendsStatus, CommandRequestFriendsStatus, 6, 5),
    ROW(kCmdNotifyFriendsStatus, CommandNotifyFriendsStatus, 6106, 5),
    ROW(kCmdRequestJoinRoomWithFriend, CommandRequestJoinRoomWithFriend, 12, 5),
    ROW(kCmdNotifyMyGiftCode, CommandNotifyMyGiftCode, 23, 4),
    ROW(kCmdNotifyGiftCodeResult, CommandNotifyGiftCodeResult, 19, 5),
    ROW(kCmdRequestChangeMinBet, CommandRequestChangeMinBet, 28, 5),
    ROW(kCmdNotifyChangeMinBet, CommandNotifyChangeMinBet, 28, 5),
    ROW(kCmdNotifyGameLog, CommandNotifyGameLog, 3009, 4),
    ROW(0, sOfflineData, 63, 0),
};

#undef ROW

// Zeroed storage for one record of any message, aligned for its widest member.
std::vector<uint64_t> recordStorage(size_t size) {
    return std::vector<uint64_t>((size + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
}

void fillWidest(const pb_msgdesc_t* fields, void* record);

// One value whose encoding is as long as its type allows.
void fillWidestValue(const pb_field_iter_t& it, uint8_t* data) {
    switch (PB_LTYPE(it.type)) {
        case PB_LTYPE_BOOL:
            *reinterpret_cast<bool*>(data) = true;
            break;
        case PB_LTYPE_VARINT:   // -1 takes ten bytes
        case PB_LTYPE_UVARINT:  // all bits set
            std::memset(data, 0xFF, it.data_size);
            break;
        case PB_LTYPE_SVARINT:  // the most negative value zig-zags to all bits set
            std::memset(data, 0, it.data_size);
            data[it.data_size - 1] = 0x80;
            break;
        case PB_LTYPE_STRING:
            std::memset(data, 'x', it.data_size - 1);
            data[it.data_size - 1] = '\0';
            break;
        case PB_LTYPE_BYTES: {
            auto* bytes = reinterpret_cast<pb_bytes_array_t*>(data);
            bytes->size = static_cast<pb_size_t>(it.data_size - offsetof(pb_bytes_array_t, bytes));
            std::memset(bytes->bytes, 0xAB, bytes->size);
            break;
        }
        case PB_LTYPE_SUBMESSAGE:
            fillWidest(it.submsg_desc, data);
            break;
        default:
            ADD_FAILURE() << "field " << it.tag << " has a type these tests do not fill";
    }
}

// Every optional field present, every array full, every value at its widest.
void fillWidest(const pb_msgdesc_t* fields, void* record) {
    pb_field_iter_t it;
    if (!pb_field_iter_begin(&it, fields, record)) return;
    do {
        pb_size_t count = 1;
        if (PB_HTYPE(it.type) == PB_HTYPE_REPEATED) {
            count = it.array_size;
            *static_cast<pb_size_t*>(it.pSize) = count;
        } else if (PB_HTYPE(it.type) == PB_HTYPE_OPTIONAL) {
            *static_cast<bool*>(it.pSize) = true;
        }
        for (pb_size_t i = 0; i < count; ++i)
            fillWidestValue(it, static_cast<uint8_t*>(it.pData) + i * it.data_size);
    } while (pb_field_iter_next(&it));
}

void setCmdId(const pb_msgdesc_t* fields, void* record, int32_t cmdId) {
    pb_field_iter_t it;
    ASSERT_TRUE(pb_field_iter_begin(&it, fields, record) && pb_field_iter_find(&it, 1));
    ASSERT_EQ(PB_LTYPE(it.type), PB_LTYPE_VARINT);
    *static_cast<int32_t*>(it.pData) = cmdId;
}

}  // namespace

TEST(CommandBuffers, GeneratedMaximumAgainstTheSendersBuffer) {
    for (const BufferCase& c : kBufferCases) {
        size_t shortBy = c.generatedMax > c.buffer ? c.generatedMax - c.buffer : 0;
        EXPECT_EQ(shortBy, c.shortBy)
            << c.message << ": buffer " << c.buffer << ", generated maximum " << c.generatedMax;
        // The gap is only ever the part of a negative id that no command has.
        size_t idAllowance = c.cmdId == 0 ? 0 : 9;
        EXPECT_LE(c.generatedMax, c.buffer + idAllowance)
            << c.message << ": a real record may not fit its buffer";
    }
}

TEST(CommandBuffers, WidestRecordWithItsOwnIdEncodesIntoItsBufferAndReadsBack) {
    for (const BufferCase& c : kBufferCases) {
        SCOPED_TRACE(c.message);
        auto record = recordStorage(c.recordSize);
        fillWidest(c.fields, record.data());
        if (c.cmdId != 0) setCmdId(c.fields, record.data(), c.cmdId);

        std::vector<uint8_t> bytes;
        const char* error = nullptr;
        ASSERT_TRUE(pbutil::encode(c.fields, record.data(), c.buffer, bytes, &error))
            << "the widest record does not fit " << c.buffer << " bytes: " << (error ? error : "(none)");

        // Reading it back and encoding again gives the same bytes: nothing was
        // lost or cut, nested records included.
        auto decoded = recordStorage(c.recordSize);
        ASSERT_TRUE(pbutil::decode(c.fields, bytes.data(), bytes.size(), decoded.data(), &error))
            << (error ? error : "(none)");
        std::vector<uint8_t> again;
        ASSERT_TRUE(pbutil::encode(c.fields, decoded.data(), c.buffer, again, &error));
        EXPECT_EQ(again, bytes);

        if (c.cmdId != 0) {
            Command header = Command_init_zero;
            ASSERT_TRUE(pbutil::decode(Command_fields, bytes.data(), bytes.size(), &header));
            EXPECT_EQ(header.cmdId, c.cmdId);
        }
    }
}

TEST(CommandBuffers, ARecordOneByteOverItsBufferDoesNotEncode) {
    // A chat line at full length fits its 276 bytes, but not a buffer one
    // byte shorter than its encoding: the send gets an error and no bytes.
    CommandChatRoom chat = CommandChatRoom_init_zero;
    chat.cmdId = kCmdChatRoom;
    chat.chair = -1;
    std::memset(chat.text, 'x', sizeof(chat.text) - 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(pbutil::encode(CommandChatRoom_fields, &chat, 276, bytes));
    const size_t full = bytes.size();
    const char* error = nullptr;
    EXPECT_FALSE(pbutil::encode(CommandChatRoom_fields, &chat, full - 1, bytes, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error, nullptr);
}
