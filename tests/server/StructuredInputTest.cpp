// Seeded structured input through the front door, as user 1: whole, valid
// requests of every command id the client sends, their fields filled with
// random values of the right types and sizes, in every situation (outside any
// game server, inside one, seated while a game runs and between games,
// viewing), each game server in turn, the server ticking so games run. After
// every input nothing may have crashed (the sanitizer build runs this), no
// user the server holds may have negative chips, the world's chips must balance
// against the server's figures of what came in and went out (WorldLedger), and
// between games the stored account must decode and hold exactly the player's
// wallet plus table money.
//
// STRUCTURED_INPUTS in the environment changes the number of inputs (for a
// longer run by hand).
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "ServerFixture.h"
#include "StructuredInput.h"
#include "WorldLedger.h"

namespace {

constexpr int kDefaultInputs = 100000;
constexpr int kTickEvery = 20;  // inputs between two server ticks
constexpr int kMoveEvery = 50;  // inputs in one situation before the next move
constexpr uint32_t kDrawSeed = 20261227;

int inputCount() {
    const char* text = std::getenv("STRUCTURED_INPUTS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : kDefaultInputs;
}

std::string describe(int index, const structured::RequestKind& kind, const std::vector<uint8_t>& bytes) {
    std::ostringstream text;
    text << "input " << index << " (" << kind.name << ", id " << kind.cmdId << ", " << bytes.size()
         << " bytes:";
    for (size_t i = 0; i < bytes.size() && i < 32; ++i) {
        text << ' ' << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(bytes[i])
             << std::dec;
    }
    text << (bytes.size() > 32 ? " ...)" : ")");
    return text.str();
}

class StructuredInputTest : public ServerFixture {
  protected:
    // The packaged configuration: every game server, automatic rooms, the real referees.
    void SetUp() override {
        restart(nullptr);
        CBaseServer::setGameLogicFactory(nullptr);
        GameMsgHandle::getInstance()->setMsgHook(nullptr);  // keep no messages
        login();
    }
};

TEST_F(StructuredInputTest, EveryRequestInEverySituationKeepsTheChips) {
    structured::Draws draws(kDrawSeed);
    const int inputs = inputCount();
    const int gameServers = CGameConfig::getInstance()->numGameSvr;
    ASSERT_GT(gameServers, 0);
    int reached[structured::kSituationCount + 1] = {0};  // the last one: seated while a game runs
    int sentOf[structured::kRequestCount] = {0};
    WorldLedger ledger(kMe);
    ledger.start();
    for (int i = 0; i < inputs; ++i) {
        if (i % kMoveEvery == 0) {
            const int step = i / kMoveEvery;
            structured::moveTo(kMe, static_cast<structured::Situation>(step % structured::kSituationCount),
                               (step / structured::kSituationCount) % gameServers);
        }
        const size_t which = static_cast<size_t>(draws.pick(structured::kRequestCount));
        const structured::RequestKind& kind = structured::kRequests[which];
        const std::vector<uint8_t> bytes = structured::requestFrame(kind, draws);
        FakeServer::getInstance()->handleUserMsg(kMe, bytes.data(), bytes.size());
        ++sentOf[which];
        if (i % kTickEvery == 0) tick(1);

        const CUserInfo* user = me();
        if (!user) {
            // A social login waiting for the platform; the next move logs in again.
        } else if (user->roomIndex < 0) {
            ++reached[user->gameSvrId < 0 ? structured::kOutside : structured::kInGameServer];
        } else {
            const SERVER::CRoom* r = myRoom();
            bool seated = false;
            for (int chair = 0; r && chair < r->getMaxUser(); ++chair) {
                const CRoomUser* seat = r->getUserByChair(chair);
                seated = seated || (seat && seat->isOccupied() && seat->getUserInfo() == user);
            }
            ++reached[seated ? structured::kSeated : structured::kViewing];
            if (seated && structured::inRunningGame(user)) ++reached[structured::kSituationCount];
        }
        const std::string negative = structured::negativeMoney();
        ASSERT_EQ(negative, "") << "after " << describe(i, kind, bytes);
        const std::string stored = structured::storedAccountProblem(kMe);
        ASSERT_EQ(stored, "") << "after " << describe(i, kind, bytes);
        const std::string books = ledger.check();
        ASSERT_EQ(books, "") << "after " << describe(i, kind, bytes);
    }

    // Let a running game end, then read the account back from the disk.
    if (!me()) structured::moveTo(kMe, structured::kOutside, 0);
    ASSERT_NE(me(), nullptr);
    for (int t = 0; t < 300 && structured::inRunningGame(me()); ++t) tick(1);
    EXPECT_EQ(structured::storedAccountProblem(kMe), "");
    const int64_t chips = me()->money + me()->tableMoney;
    FakeServer::getInstance()->close();
    eng::UserDefault::destroyInstance();
    EXPECT_EQ(Exchange::getUserData().money, chips) << "the account read back from the disk";
    EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey(Exchange::kKeyUserDataBad));

    // The inputs met every situation and every request went out.
    if (inputs < kDefaultInputs) return;
    const char* const names[] = {"outside", "in a game server", "seated", "viewing",
                                 "seated in a running game"};
    for (int s = 0; s <= structured::kSituationCount; ++s) {
        EXPECT_GT(reached[s], inputs / 100) << "inputs " << names[s] << ": " << reached[s];
    }
    for (size_t k = 0; k < structured::kRequestCount; ++k) {
        EXPECT_GT(sentOf[k], 0) << structured::kRequests[k].name << " was never sent";
    }
}

}  // namespace
