#pragma once
// One room of a chosen game kind and level for referee tests, on the server
// fixture's fresh server with the packaged configuration. The test chooses who
// sits where with how many chips, feeds encoded requests from a seat or a
// viewer, ticks the room second by second and reads every message the server
// sent. Each referee offers its own way to fix the cards of its next deal
// (reach it with referee<T>()).
//
//   class MyTest : public RoomHarness {};
//   TEST_F(MyTest, Something) {
//       openRoom(kGamePokerUS, 0, [] { return new SERVER::GameLogicPokerUS(); });
//       CUserInfo* me = seatHuman(0, 50000);
//       seatBot(3, 50000);
//       reseed(7, 7);
//       tickRoom(4);  // the start countdown
//       ...
//   }
#include <pb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CAbstractGameLogic.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "GameConfig.pb.h"
#include "PbUtil.h"
#include "ServerFixture.h"

// One send of the server.
struct SentRecord {
    std::vector<uint32_t> uids;  // its receivers; empty when the server does not report them
    int deliveries = 0;          // times the client seam received the bytes
    int32_t cmdId = -1;
    std::vector<uint8_t> bytes;

    template <typename T>
    bool decode(const pb_msgdesc_t* fields, T& record) const {
        return pbutil::decode(fields, bytes.data(), bytes.size(), &record);
    }
};

class RoomHarness : public ServerFixture {
  protected:
    using Factory = std::function<SERVER::CAbstractGameLogic*()>;
    using Tune = std::function<void(SGameLogicParam&)>;

    void SetUp() override;
    void TearDown() override;

    // Makes room roomId of game server `kind` ready at `level`: the referee comes from the
    // factory and is linked, given the buy-in limits and initialised as the server core does,
    // with the level record first passed through tune. bet 0 takes the level's first bet.
    // The room opens when the first player sits down; no bot joins by itself.
    SERVER::CAbstractGameLogic* openRoom(int kind, int level, const Factory& factory,
                                         const Tune& tune = nullptr, int64_t bet = 0, int roomId = 0);

    // The room's referee (null once the room has closed and deleted it).
    template <typename T>
    T* referee() const {
        return dynamic_cast<T*>(currentLogic());
    }
    SERVER::CAbstractGameLogic* currentLogic() const { return opened ? roomPtr->getGameLogic() : logic; }
    SERVER::CRoom* table() const { return roomPtr; }
    int kind() const { return gameKind; }

    // Seats a player at that chair and then sets its table money (the wallet stays as given).
    // A human gets the next uid (1, 2, ...); its record belongs to the harness.
    CUserInfo* seatHuman(int chair, int64_t tableMoney, int64_t wallet = 0);
    // A bot (uid 0) belongs to the room, which releases it when it leaves. It keeps its seat
    // until a test lets it quit (keepBots = false).
    CUserInfo* seatBot(int chair, int64_t tableMoney);
    // A human in the room without a seat: seated at a free chair, then stood up.
    CUserInfo* addViewer(int64_t wallet = 0);
    // The user at a chair (null for an empty seat or a chair outside the table).
    CUserInfo* userAt(int chair) const;

    // Requests as the room receives them; the result is what the room answered.
    int request(CUserInfo* from, const void* record, const pb_msgdesc_t* fields, size_t size = 4096);
    int requestFromChair(int chair, const void* record, const pb_msgdesc_t* fields, size_t size = 4096);
    int requestBytes(CUserInfo* from, int32_t cmdId, const std::vector<uint8_t>& bytes);
    int leave(CUserInfo* user);
    int disconnect(CUserInfo* user);

    // Ticks this room alone, one second each time.
    void tickRoom(int seconds);
    // Ticks until a message with this id has been sent (true), at most maxTicks seconds.
    bool tickUntil(int32_t cmdId, int maxTicks = 600);
    // Both generators: the shared MTRand_int32 state and the C library's lrand48.
    static void reseed(unsigned long mtSeed, long lrandSeed);
    // Starts a game now, as the base's countdown would.
    void startGameNow();

    // ---- What the server sent (since the last clearSends) ----------------------------------
    void clearSends();
    const SentRecord* lastSend(int32_t cmdId) const;
    std::vector<const SentRecord*> sendsOf(int32_t cmdId) const;
    int countSends(int32_t cmdId) const { return static_cast<int>(sendsOf(cmdId).size()); }
    std::vector<int32_t> sendIds() const;

    // The last (or every) send with this id decoded as T; a missing or undecodable send fails the test.
    template <typename T>
    T lastAs(int32_t cmdId, const pb_msgdesc_t* fields) const {
        T record{};
        const SentRecord* found = lastSend(cmdId);
        if (!found) {
            ADD_FAILURE() << "no message " << cmdId << " was sent";
            return record;
        }
        EXPECT_TRUE(found->decode(fields, record)) << "message " << cmdId << " does not decode";
        return record;
    }
    template <typename T>
    std::vector<T> allAs(int32_t cmdId, const pb_msgdesc_t* fields) const {
        std::vector<T> out;
        for (const SentRecord* s : sendsOf(cmdId)) {
            T record{};
            EXPECT_TRUE(s->decode(fields, record)) << "message " << cmdId << " does not decode";
            out.push_back(record);
        }
        return out;
    }

    // Called with every send as it is captured (for invariants checked after each message).
    std::function<void(const SentRecord&)> onSend;

    std::vector<SentRecord> sends;
    bool keepBots = true;

  private:
    template <typename Handle>
    void installCapture(Handle& handle);
    void captureDelivery(const uint8_t* bytes, size_t length, bool grouped);
    CUserInfo* seat(CUserInfo* user, int chair, int64_t tableMoney);
    void keepBotsSeated();

    SERVER::CAbstractGameLogic* logic = nullptr;  // owned by the room once it opened
    SERVER::CRoom* roomPtr = nullptr;
    int gameKind = -1;
    int gameLevel = -1;
    bool opened = false;
    uint32_t nextUid = 1;
    std::vector<std::unique_ptr<CUserInfo>> humans;
};
