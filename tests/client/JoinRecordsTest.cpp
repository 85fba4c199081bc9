// What a join leaves in the client: the room's jackpot and its countdown from the join answer,
// and the player's one-time reward flags carried over to the new record the join answer and a
// join notice about himself make (a lost flag would offer a reward he already took).
#include <memory>

#include "CGameConfig.h"
#include "ClientFixture.h"

namespace {

class JoinRecordsTest : public ClientFixture {
  protected:
    void SetUp() override {
        ClientFixture::SetUp();
        loginToLobby();
        joinGameServer(kGameTLMN);
        ASSERT_TRUE(runUntil([] { return current<VantoRooms>() != nullptr; }));
        ASSERT_NE(nullptr, GlobalVar::myInfo);
        // Rated and liked, not shared nor invited.
        GlobalVar::myInfo->rewardFlags[kRewardRated] = 1;
        GlobalVar::myInfo->rewardFlags[kRewardShared] = 0;
        GlobalVar::myInfo->rewardFlags[kRewardInvited] = 0;
        GlobalVar::myInfo->rewardFlags[kRewardLiked] = 1;
    }

    UserInfo me() const {
        UserInfo info = UserInfo_init_default;
        info.uid = GlobalVar::myInfo->uid;
        std::snprintf(info.userName, sizeof info.userName, "%s", GlobalVar::myInfo->userName.c_str());
        info.money = 50000;
        return info;
    }

    // The server's answer to a join of room 3 at chair 0, the jackpot as given.
    void answerJoin(int64_t jackpot, int64_t countdown) {
        auto answer = std::make_unique<CommandNotifyJoinRoomSuccess>();
        *answer = CommandNotifyJoinRoomSuccess_init_zero;
        answer->cmdId = kCmdNotifyJoinRoomSuccess;
        answer->roomId = 3;
        answer->chair = 0;
        answer->users_count = 1;
        answer->users[0] = me();
        answer->seatStatus_count = 1;
        answer->seatStatus[0] = kSeatSeated;
        answer->jackpot = jackpot;
        answer->jackpotCountdown = countdown;
        answer->minBet = 1000;
        answer->userStatus = kSeatSeated;
        deliver(*answer, CommandNotifyJoinRoomSuccess_fields);
    }

    static void expectFlagsKept(const CUserInfo* record, const char* where) {
        ASSERT_NE(nullptr, record) << where;
        EXPECT_EQ(1, record->rewardFlags[kRewardRated]) << where;
        EXPECT_EQ(0, record->rewardFlags[kRewardShared]) << where;
        EXPECT_EQ(0, record->rewardFlags[kRewardInvited]) << where;
        EXPECT_EQ(1, record->rewardFlags[kRewardLiked]) << where;
    }
};

TEST_F(JoinRecordsTest, TheJoinAnswerGivesTheRoomItsJackpotAndThePlayerKeepsHisRewardFlags) {
    const CUserInfo* before = GlobalVar::myInfo;
    answerJoin(4242420, 17);
    ASSERT_NE(nullptr, GlobalVar::room);
    EXPECT_EQ(4242420, GlobalVar::room->jackpotMoney);
    EXPECT_EQ(17, GlobalVar::room->jackpotCountdown);
    EXPECT_NE(before, GlobalVar::myInfo) << "the answer's record replaces the lobby's";
    expectFlagsKept(GlobalVar::myInfo, "after the join answer");
}

// The player buys in from watching: the notice about his own join makes his record again.
TEST_F(JoinRecordsTest, AJoinNoticeAboutThePlayerKeepsHisRewardFlags) {
    answerJoin(0, 0);
    ASSERT_NE(nullptr, GlobalVar::room);
    const CUserInfo* before = GlobalVar::myInfo;
    auto notice = std::make_unique<CommandNotifyUserJoinRoom>();
    *notice = CommandNotifyUserJoinRoom_init_zero;
    notice->cmdId = kCmdNotifyUserJoinRoom;
    notice->userInfo = me();
    notice->chair = 1;
    notice->seatStatus = kSeatSeated;
    deliver(*notice, CommandNotifyUserJoinRoom_fields);
    EXPECT_NE(before, GlobalVar::myInfo);
    expectFlagsKept(GlobalVar::myInfo, "after the join notice");
}

}  // namespace
