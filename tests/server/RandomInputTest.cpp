// Seeded random input through the front door, as user 1: random bytes after a
// valid command header, whole and cut-short frames of every message with
// random field values, fields longer than their message allows, unknown ids
// and plain noise; before login, after it, inside a game server and seated in
// a room of each game, with the server ticking now and then. Nothing may crash
// or leak (the sanitizer build runs this), the world's chips must balance after
// every input once the player is logged in (WorldLedger), and the stored account
// must still decode and hold exactly the player's chips.
//
// The draws of the inputs are fixed; the referees reseed the shared generator
// with the time when a room opens, so the games around the inputs differ from
// run to run. A failure names the input that came last.
#include <pb_common.h>

#include <cstring>
#include <iomanip>
#include <random>
#include <sstream>

#include "Binh.pb.h"
#include "Poker.pb.h"
#include "Records.pb.h"
#include "ServerFixture.h"
#include "Slot.pb.h"
#include "StructuredInput.h"
#include "TLMN.pb.h"
#include "Tala.pb.h"
#include "WorldLedger.h"

namespace {

// A message that a command id carries, in either direction; the server must survive all of them.
struct MsgKind {
    int32_t cmdId;
    const pb_msgdesc_t* fields;
    size_t size;
    const char* name;
};

#define MSG_KIND(id, Name) \
    { id, &Name##_msg, sizeof(Name), #Name }
const MsgKind kMessages[] = {
    MSG_KIND(kCmdNotifyError, CommandNotifyError),
    MSG_KIND(kCmdRequestLogin, CommandRequestLogin),
    MSG_KIND(kCmdNotifyLoginResult, CommandNotifyLoginResult),
    MSG_KIND(kCmdRequestJoinGameServer, CommandRequestJoinGameServer),
    MSG_KIND(kCmdNotifyJoinGameServerSuccess, CommandNotifyJoinGameServerSuccess),
    MSG_KIND(kCmdRequestLeftGameServer, CommandRequestLeftGameServer),
    MSG_KIND(kCmdNotifyLeftGameServerSuccess, CommandNotifyLeftGameServerSuccess),
    MSG_KIND(kCmdRequestMyInfo, CommandRequestMyInfo),
    MSG_KIND(kCmdNotifyMyInfo, CommandNotifyMyInfo),
    MSG_KIND(kCmdRequestCardTopup, CommandRequestCardTopup),
    MSG_KIND(kCmdNotifyCardTopup, CommandNotifyCardTopup),
    MSG_KIND(kCmdRequestCCU, CommandRequestCCU),
    MSG_KIND(kCmdNotifyCCU, CommandNotifyCCU),
    MSG_KIND(kCmdNotifySytemMsg, CommandNotifySytemMsg),
    MSG_KIND(kCmdRequestUpdateHardMode, CommandRequestUpdateHardMode),
    MSG_KIND(kCmdRequestCheckIAP, CommandRequestCheckIAP),
    MSG_KIND(kCmdNotifyCheckIAP, CommandNotifyCheckIAP),
    MSG_KIND(kCmdRequestCheckTN, Command),
    MSG_KIND(kCmdRequestCheckTN, CommandRequestCheckTN),
    MSG_KIND(kCmdRequestCheckIAB, CommandRequestCheckIAB),
    MSG_KIND(kCmdNotifyCheckIAB, CommandNotifyCheckIAB),
    MSG_KIND(kCmdRequestCreateRoom, CommandRequestCreateRoom),
    MSG_KIND(kCmdRequestJoinRoom, CommandRequestJoinRoom),
    MSG_KIND(kCmdNotifyJoinRoomSuccess, CommandNotifyJoinRoomSuccess),
    MSG_KIND(kCmdNotifyUserJoinRoom, CommandNotifyUserJoinRoom),
    MSG_KIND(kCmdRequestLeftRoom, CommandRequestLeftRoom),
    MSG_KIND(kCmdNotifyLeftRoomSuccess, CommandNotifyLeftRoomSuccess),
    MSG_KIND(kCmdNotifyUserLeftRoom, CommandNotifyUserLeftRoom),
    MSG_KIND(kCmdChatRoom, CommandChatRoom),
    MSG_KIND(kCmdRequestReady, CommandRequestReady),
    MSG_KIND(kCmdNotifyUserReady, CommandNotifyUserReady),
    MSG_KIND(kCmdNotifyStartGame, CommandNotifyGameStart),
    MSG_KIND(kCmdNotifyStartGame, CommandNotifyStartGamePokerUS),
    MSG_KIND(kCmdNotifyStartGame, CommandNotifyStartGamePokerHK),
    MSG_KIND(kCmdNotifyStartGame, CommandNotifyStartGameTLMN),
    MSG_KIND(kCmdNotifyStartGame, CommandNotifyStartGameTaLa),
    MSG_KIND(kCmdNotifyStartGame, CommandNotifyStartBinh),
    MSG_KIND(kCmdNotifyStartGame, CommandNotifyStartSlotMachine),
    MSG_KIND(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS),
    MSG_KIND(kCmdNotifyGameResult, CommandNotifyGameResultTLMN),
    MSG_KIND(kCmdNotifyGameResult, CommandNotifyGameResultTaLa),
    MSG_KIND(kCmdNotifyGameResult, CommandNotifyGameResultBinh),
    MSG_KIND(kCmdNotifyGameResult, CommandNotifyGameResultSlotMachine),
    MSG_KIND(kCmdNotifyGameEnd, CommandNotifyGameEnd),
    MSG_KIND(kCmdRequestBuyIn, CommandRequestBuyIn),
    MSG_KIND(kCmdRequestStandUp, CommandRequestStandUp),
    MSG_KIND(kCmdNotifyKickFromRoom, CommandNotifyKickFromRoom),
    MSG_KIND(kCmdRequestRoomList, CommandRequestRoomList),
    MSG_KIND(kCmdNotifyRoomList, CommandNotifyRoomList),
    MSG_KIND(kCmdRequestInvitePlay, CommandRequestInvitePlay),
    MSG_KIND(kCmdRequestAcceptInvitePlay, CommandRequestAcceptInvitePlay),
    MSG_KIND(kCmdRequestUpdateFreeChip, CommandRequestUpdateFreeChip),
    MSG_KIND(kCmdNotifyFriendsInfo, CommandNotifyFriendsInfo),
    MSG_KIND(kCmdRequestFriendsStatus, CommandRequestFriendsStatus),
    MSG_KIND(kCmdNotifyFriendsStatus, CommandNotifyFriendsStatus),
    MSG_KIND(kCmdRequestJoinRoomWithFriend, CommandRequestJoinRoomWithFriend),
    MSG_KIND(kCmdNotifyMyGiftCode, CommandNotifyMyGiftCode),
    MSG_KIND(kCmdNotifyGiftCodeResult, CommandNotifyGiftCodeResult),
    MSG_KIND(kCmdRequestChangeMinBet, CommandRequestChangeMinBet),
    MSG_KIND(kCmdNotifyChangeMinBet, CommandNotifyChangeMinBet),
    MSG_KIND(kCmdNotifyGameLog, CommandNotifyGameLog),
    MSG_KIND(kCmdNotifyDealCard, CommandNotifyDealCardPokerUS),
    MSG_KIND(kCmdNotifyDealCard, CommandNotifyDealCardPokerHK),
    MSG_KIND(kCmdNotifyChangeTurn, CommandNotifyChangeTurnPokerUS),
    MSG_KIND(kCmdNotifyChangeTurn, CommandNotifyChangeTurnTLMN),
    MSG_KIND(kCmdNotifyChangeTurn, CommandNotifyChangeTurnTaLa),
    MSG_KIND(kCmdRequestBet, CommandRequestBetPokerUS),
    MSG_KIND(kCmdNotifyBet, CommandNotifyBetPokerUS),
    MSG_KIND(kCmdRequestPublicCards, CommandRequestPublicCards),
    MSG_KIND(kCmdNotifyPublicCards, CommandNotifyPublicCards),
    MSG_KIND(kCmdRequestChoosePublicCard, CommandRequestChoosePublicCard),
    MSG_KIND(kCmdNotifyChoosePublicCard, CommandNotifyChoosePublicCard),
    MSG_KIND(kCmdNotifyGetCard, CommandNotifyGetCardTaLa),
    MSG_KIND(kCmdNotifyThrowCard, CommandNotifyThrowCardTaLa),
    MSG_KIND(kCmdNotifyThrowCard, CommandNotifyThrowCardTLMN),
    MSG_KIND(kCmdNotifySpendCard, CommandNotifySpendCardTaLa),
    MSG_KIND(kCmdNotifyU, CommandNotifyUTaLa),
    MSG_KIND(kCmdNotifyU, CommandNotifyUTLMN),
    MSG_KIND(kCmdNotifyShowCards, CommandNotifyShowCardsTaLa),
    MSG_KIND(kCmdNotifyShowCards, CommandNotifyShowCardsBinh),
    MSG_KIND(kCmdNotifyRankTLTT, CommandNotifyRankTLTT),
    MSG_KIND(kCmdRequestSpinSlotMachine, CommandRequestSpinSlotMachine),
    MSG_KIND(kCmdRequestSlotJackpot, CommandRequestSlotJackpot),
};
#undef MSG_KIND

// Ids no message has, and values no id can be.
const int32_t kUnknownIds[] = {0,   1,   19,  48,  100,  199, 200, 209,
                               219, 226, 229, 232, 1000, -1,  -5,  2147483647};

constexpr int kInputs = 100000;
constexpr int kTickEvery = 25;  // inputs between two server ticks
constexpr int kBeforeLoginInputs = 5000;
constexpr int kCycleInputs = 4000;  // outside, in a game server, in a room, then out again
constexpr size_t kMaxFrame = 1 << 17;

using Rng = std::mt19937;

int64_t pick(Rng& rng, int64_t n) {
    return static_cast<int64_t>(rng() % static_cast<uint64_t>(n));
}

void appendVarint(std::vector<uint8_t>& out, uint64_t value) {
    do {
        uint8_t byte = value & 0x7f;
        value >>= 7;
        out.push_back(byte | (value ? 0x80 : 0));
    } while (value);
}

std::vector<uint8_t> headerFor(int32_t cmdId) {
    Command header = Command_init_zero;
    header.cmdId = cmdId;
    std::vector<uint8_t> bytes;
    pbutil::encode(Command_fields, &header, 16, bytes);
    return bytes;
}

// A whole frame of that message with random field values and the command id in field 1.
std::vector<uint8_t> filledFrame(const MsgKind& kind, Rng& rng) {
    std::vector<std::max_align_t> storage(kind.size / sizeof(std::max_align_t) + 1);
    void* record = storage.data();
    structured::Draws draws(rng());
    structured::fillRecord(kind.fields, record, draws, 0);
    pb_field_iter_t it;
    if (pb_field_iter_begin(&it, kind.fields, record) && pb_field_iter_find(&it, 1) &&
        it.data_size == sizeof(int32_t)) {
        std::memcpy(it.pData, &kind.cmdId, sizeof(int32_t));
    }
    std::vector<uint8_t> bytes;
    if (!pbutil::encode(kind.fields, record, kMaxFrame, bytes)) return headerFor(kind.cmdId);
    return bytes;
}

struct Input {
    std::string form;
    int32_t cmdId = 0;
    std::vector<uint8_t> bytes;
};

Input makeInput(Rng& rng) {
    Input in;
    const MsgKind& kind = kMessages[pick(rng, sizeof(kMessages) / sizeof(kMessages[0]))];
    in.cmdId = kind.cmdId;
    const int64_t form = pick(rng, 100);
    if (form < 35) {
        in.form = "header and random bytes";
        in.bytes = headerFor(kind.cmdId);
        const int64_t extra = pick(rng, 10) == 0 ? pick(rng, 2000) : pick(rng, 48);
        for (int64_t i = 0; i < extra; ++i) in.bytes.push_back(static_cast<uint8_t>(rng()));
    } else if (form < 60) {
        in.form = std::string("whole ") + kind.name;
        in.bytes = filledFrame(kind, rng);
    } else if (form < 75) {
        in.form = std::string("cut-short ") + kind.name;
        in.bytes = filledFrame(kind, rng);
        in.bytes.resize(static_cast<size_t>(pick(rng, static_cast<int64_t>(in.bytes.size()))));
    } else if (form < 90) {
        // A string, byte or packed field longer than the message allows, or a length that runs past the end.
        in.form = std::string("oversized field in ") + kind.name;
        in.bytes = filledFrame(kind, rng);
        appendVarint(in.bytes, (static_cast<uint64_t>(pick(rng, 16) + 2) << 3) | 2);
        const bool lying = pick(rng, 4) == 0;
        const uint64_t length = lying ? 0xffffffffull - pick(rng, 1000) : 300 + pick(rng, 20000);
        appendVarint(in.bytes, length);
        // Bytes below 0x80 read as one varint each, so a packed field overflows its element count.
        const uint8_t mask = pick(rng, 2) ? 0x7f : 0xff;
        const uint64_t body = lying ? pick(rng, 64) : length;
        const uint32_t fill = rng();
        for (uint64_t i = 0; i < body; ++i) in.bytes.push_back(static_cast<uint8_t>((fill + i * 37) & mask));
    } else if (form < 95) {
        in.cmdId = kUnknownIds[pick(rng, sizeof(kUnknownIds) / sizeof(kUnknownIds[0]))];
        in.form = "unknown id";
        in.bytes = headerFor(in.cmdId);
        const int64_t extra = pick(rng, 32);
        for (int64_t i = 0; i < extra; ++i) in.bytes.push_back(static_cast<uint8_t>(rng()));
    } else {
        in.cmdId = -1;
        in.form = "noise";
        const int64_t length = pick(rng, 64);
        for (int64_t i = 0; i < length; ++i) in.bytes.push_back(static_cast<uint8_t>(rng()));
    }
    return in;
}

std::string describe(int index, const Input& in) {
    std::ostringstream text;
    text << "input " << index << " (" << in.form << ", id " << in.cmdId << ", " << in.bytes.size()
         << " bytes:";
    for (size_t i = 0; i < in.bytes.size() && i < 24; ++i) {
        text << ' ' << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(in.bytes[i])
             << std::dec;
    }
    text << (in.bytes.size() > 24 ? " ...)" : ")");
    return text.str();
}

class RandomInputTest : public ServerFixture {
  protected:
    // The packaged configuration: every game server enabled, automatic rooms on, the real referees.
    void SetUp() override {
        restart(nullptr);
        CBaseServer::setGameLogicFactory(nullptr);
        // Keep no messages: a hundred thousand inputs would pile them up.
        GameMsgHandle::getInstance()->setMsgHook(nullptr);
    }

    int send(const std::vector<uint8_t>& bytes) {
        return FakeServer::getInstance()->handleUserMsg(kMe, bytes.data(), bytes.size());
    }

    bool inRunningGame() const { return structured::inRunningGame(me()); }

    // The stored account decodes and holds the player's chips, wallet plus table money.
    void expectStoredAccountHoldsChips(const std::string& when) {
        EXPECT_EQ(structured::storedAccountHolds(me()), "") << when;
    }

    // Back to a logged-in player however the inputs left the front end (a social login waiting
    // for the platform, say).
    void ensureLoggedIn() {
        if (me()) return;
        FakeServer::getInstance()->close();
        login();
    }

    // A cycle of inputs: outside every game server, then in one of that game, then seated in one
    // of its rooms by quick play, then outside again. The inputs themselves move the player too;
    // every hundred inputs the player is put back where the cycle wants it (a move may be refused,
    // for a player short of chips say).
    void moveTo(int cycleInput, int kind) {
        if (!me()) ensureLoggedIn();
        if (!me()) return;
        const int serverFrom = kCycleInputs / 4, roomFrom = kCycleInputs / 2,
                  outFrom = kCycleInputs - kCycleInputs / 8;
        if (cycleInput == outFrom) {
            sendHeader(kCmdRequestLeftRoom);
            sendHeader(kCmdRequestLeftGameServer);
            return;
        }
        if (cycleInput < serverFrom || cycleInput > outFrom || cycleInput % 100 != 0) return;
        if (me()->gameSvrId < 0) joinGameServer(kind);
        if (cycleInput >= roomFrom && me()->roomIndex < 0) joinRoom(-1);
    }
};

TEST_F(RandomInputTest, NoInputCrashesOrDamagesTheStoredAccount) {
    Rng rng(20240611);
    int outside = 0, inGameServer = 0, inRoom = 0;
    int inRoomOf[kGameKindCount] = {0};
    Input last;
    int lastIndex = -1;
    WorldLedger ledger(kMe);
    for (int i = 0; i < kInputs; ++i) {
        if (i == kBeforeLoginInputs) {
            ensureLoggedIn();
            ledger.start();
        }
        if (i >= kBeforeLoginInputs) {
            const int cycle = (i - kBeforeLoginInputs) / kCycleInputs;
            moveTo((i - kBeforeLoginInputs) % kCycleInputs, cycle % kGameKindCount);
        }
        last = makeInput(rng);
        lastIndex = i;
        send(last.bytes);
        if (i < kBeforeLoginInputs) {
            // Every login that got through is undone, so the next input meets a logged-out front end again.
            if (FakeServer::getInstance()->isLoggedIn()) FakeServer::getInstance()->close();
        } else if (!me()) {
            // A social login waiting for the platform; the next move logs in again.
        } else if (me()->roomIndex >= 0) {
            ++inRoom;
            if (me()->gameSvrId >= 0 && me()->gameSvrId < kGameKindCount) ++inRoomOf[me()->gameSvrId];
        } else if (me()->gameSvrId >= 0) {
            ++inGameServer;
        } else {
            ++outside;
        }
        if (i % kTickEvery == 0) tick(1);
        if (i >= kBeforeLoginInputs) {
            const std::string books = ledger.check();
            ASSERT_EQ(books, "") << "after " << describe(lastIndex, last);
        }
        if (i > kBeforeLoginInputs && i % 1000 == 0 && me() && !inRunningGame()) {
            expectStoredAccountHoldsChips("after " + describe(lastIndex, last));
            if (::testing::Test::HasFailure()) return;
        }
    }

    // Let a game that is still running end, then look at the account as the disk has it.
    ensureLoggedIn();
    for (int t = 0; t < 300 && inRunningGame(); ++t) tick(1);
    expectStoredAccountHoldsChips("at the end, last " + describe(lastIndex, last));
    const int64_t chips = me()->money + me()->tableMoney;
    FakeServer::getInstance()->close();
    eng::UserDefault::destroyInstance();
    const sOfflineData reloaded = Exchange::getUserData();
    EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey(Exchange::kKeyUserDataBad));
    EXPECT_EQ(reloaded.money, chips) << "the account read back from the disk";

    // The inputs reached every situation, not only the front end.
    const std::string reached = "inputs outside every game server " + std::to_string(outside) +
                                ", in a game server " + std::to_string(inGameServer) + ", in a room " +
                                std::to_string(inRoom);
    EXPECT_GT(outside, kInputs / 10) << reached;
    EXPECT_GT(inGameServer, kInputs / 10) << reached;
    EXPECT_GT(inRoom, kInputs / 10) << reached;
    for (int kind = 0; kind < kGameKindCount; ++kind) {
        EXPECT_GT(inRoomOf[kind], 0) << "the player never sat in a room of game " << kind << "; " << reached;
    }
}

}  // namespace
