// The transport: encoding limits, the 0.05 s delivery on the global scheduler, order, requests
// sent inside a delivery, the close carried out after the server's call, decoding.
#include "ClientFixture.h"
#include "scene/Scene.h"

namespace {

// Tests send requests, step time with frames and read the answers from sends. The recorder is the
// server's send hook, so an id there shows that a request was delivered and answered, not just
// queued. It goes in after loginToLobby, which keeps the login's own messages out of the list.
class TransportTest : public ClientFixture {
  protected:
    // What the server sends to the player, by command id, and how deep in the server's calls.
    void recordServerSends() {
        ::GameMsgHandle::getInstance()->setSendHook(
            [this](const std::vector<uint32_t>&, const uint8_t* bytes, size_t length) {
                Command header = Command_init_zero;
                if (pbutil::decode(Command_fields, bytes, length, &header)) sends.push_back(header.cmdId);
                // The id is pushed before the callback runs, so a callback that counts its own
                // message already finds it there.
                if (onSend) onSend(header.cmdId);
            });
    }
    int count(int cmd) const { return static_cast<int>(std::count(sends.begin(), sends.end(), cmd)); }

    std::vector<int> sends;
    std::function<void(int)> onSend;
};

TEST_F(TransportTest, ARecordTooLargeForItsBufferIsRefusedWithItsId) {
    loginToLobby();
    recordServerSends();
    CommandRequestJoinGameServer request = CommandRequestJoinGameServer_init_zero;
    request.cmdId = kCmdRequestJoinGameServer;
    request.gameSvrId = 3;
    // The record has two fields, each a tag byte and at least one value byte, so it needs at least
    // 4 bytes and cannot fit in 3.
    net()->sendPBCmd(&request, CommandRequestJoinGameServer_fields, 3);
    EXPECT_EQ(0, net()->getPendingCount());
    EXPECT_TRUE(eng::LogCapture::contains("request 5 not sent"));
    // 0.25 s is five times the delay, so a request queued by mistake would have been answered by
    // now.
    frames(10);
    EXPECT_TRUE(sends.empty());
    EXPECT_EQ(-1, GlobalVar::curGameSvrId);
}

TEST_F(TransportTest, RequestsArriveInOrderAfterTheirDelay) {
    loginToLobby();
    recordServerSends();
    sendHeader(kCmdRequestMyInfo);
    joinGameServer(2);
    EXPECT_EQ(2, net()->getPendingCount());
    frames(1);  // 0.025 s
    EXPECT_TRUE(sends.empty()) << "nothing before 0.05 s";
    frames(2);
    ASSERT_GE(sends.size(), 2u);
    EXPECT_EQ(kCmdNotifyMyInfo, sends[0]);
    EXPECT_EQ(kCmdNotifyJoinGameServerSuccess, sends[1]);
}

TEST_F(TransportTest, ARequestSurvivesTheSceneItWasSentFrom) {
    loginToLobby();
    recordServerSends();
    sendHeader(kCmdRequestMyInfo);
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    frames(1);  // the lobby is gone
    EXPECT_EQ(nullptr, current<LobbyScene>());
    // The scene changed at 0.025 s, with the request still waiting; these frames take it past 0.05
    // s.
    frames(3);
    EXPECT_EQ(1, count(kCmdNotifyMyInfo));
}

TEST_F(TransportTest, ARequestSentInsideADeliveryWaitsForItsOwnDelay) {
    loginToLobby();
    recordServerSends();
    bool nested = false;
    onSend = [&](int cmd) {
        if (cmd != kCmdNotifyMyInfo) return;
        // Only the first answer sends again, else each delivery would start another without end.
        if (count(kCmdNotifyMyInfo) == 1) {
            sendHeader(kCmdRequestMyInfo);  // as a reply handler would
            nested = count(kCmdNotifyMyInfo) > 1;
        }
    };
    sendHeader(kCmdRequestMyInfo);
    // Within these 0.075 s the first request is delivered, but the one sent from its answer has
    // not yet waited 0.05 s.
    frames(3);
    EXPECT_EQ(1, count(kCmdNotifyMyInfo));
    EXPECT_FALSE(nested);
    EXPECT_EQ(1, net()->getPendingCount());
    frames(3);
    EXPECT_EQ(2, count(kCmdNotifyMyInfo));
}

TEST_F(TransportTest, ACloseInsideTheServersCallWaitsForTheNextFrame) {
    loginToLobby();
    {
        // While this guard lives the client counts as inside a server call, so close only marks
        // itself pending.
        CLIENT::NetworkManager::ServerCall inServer;
        net()->close(false);
        net()->close(false);
        EXPECT_TRUE(net()->isClosePending());
        EXPECT_TRUE(FakeServer::getInstance()->isLoggedIn()) << "the server's call is not cut short";
    }
    frames(1);
    EXPECT_FALSE(net()->isClosePending());
    EXPECT_FALSE(FakeServer::getInstance()->isLoggedIn());
    frames(1);
    EXPECT_NE(nullptr, current<LoginScene>());
}

TEST_F(TransportTest, CloseWithNobodyLoggedInStillReturnsToLogin) {
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    frames(1);
    net()->close(false);
    EXPECT_FALSE(FakeServer::getInstance()->isLoggedIn());
    frames(1);
    EXPECT_NE(nullptr, current<LoginScene>());
}

TEST_F(TransportTest, DecodingNeedsTheRequiredFields) {
    Command header = Command_init_zero;
    EXPECT_FALSE(net()->decodePBCmd(nullptr, 0, Command_fields, &header));
    // 0x08 is the tag of field 1 as a varint and 0x09 its value, so cmdId reads 9; cut to one
    // byte, the tag has no value and decoding fails.
    const unsigned char bytes[] = {0x08, 0x09};
    EXPECT_TRUE(net()->decodePBCmd(bytes, sizeof bytes, Command_fields, &header));
    EXPECT_EQ(9, header.cmdId);
    EXPECT_FALSE(net()->decodePBCmd(bytes, 1, Command_fields, &header));
}

TEST_F(TransportTest, PendingRequestsGoWithADirectorReset) {
    loginToLobby();
    sendHeader(kCmdRequestMyInfo);
    EXPECT_EQ(1, net()->getPendingCount());
    eng::Director::getInstance()->reset();  // the sanitizer build checks nothing leaks
}

}  // namespace
