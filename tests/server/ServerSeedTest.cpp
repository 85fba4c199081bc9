// The process-wide seed of a repeatable run: without it every seeding site still takes the
// clock, with it each site gets a seed of its own that the same seed gives again.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <set>
#include <vector>

#include "MTRand.h"
#include "RoomHarness.h"
#include "ServerSeed.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicSlotMachine.h"
#include "logic/GameLogicTLMN.h"

namespace {

// Tests the seed source by itself, then the referees that seed from it. A generator does not tell
// its seed, so the referee tests compare first draws: this helper gives the draw that a known seed
// produces, and drawAfterOpening gives the one a newly opened room leaves behind. Generator
// objects share one state, so calling the helper overwrites what a referee seeded, and the
// referee's draw must be taken first. The run's seed is process-wide too, so the tests that depend
// on it begin by setting or clearing it.
uint32_t firstDrawAfterSeeding(unsigned long seed) {
    MTRand_int32 generator;
    generator.seed(seed);
    return generator();
}

TEST(ServerSeedTest, WithoutASeedEverySiteTakesTheClock) {
    ServerSeed::clear();
    EXPECT_FALSE(ServerSeed::isSet());
    // The clock is read on both sides of the call because the second may change in between; the
    // seed has to lie within that range.
    const unsigned long before = static_cast<unsigned long>(std::time(nullptr));
    const unsigned long seed = ServerSeed::next("referee TLMN");
    const unsigned long after = static_cast<unsigned long>(std::time(nullptr));
    EXPECT_GE(seed, before);
    EXPECT_LE(seed, after);
}

TEST(ServerSeedTest, TheSameSeedGivesTheSameSeedsAgainAndEveryUseItsOwn) {
    const char* const streams[] = {"front end", "server core", "referee Tala", "referee TLMN", "launch"};
    // One run sets the seed and then asks the five streams in turn, three times over, which gives
    // 15 seeds in a fixed order.
    auto draw = [&](uint32_t seed) {
        ServerSeed::set(seed);
        std::vector<unsigned long> seeds;
        for (int use = 0; use < 3; ++use)
            for (const char* stream : streams) seeds.push_back(ServerSeed::next(stream));
        return seeds;
    };
    const std::vector<unsigned long> first = draw(42);
    EXPECT_EQ(draw(42), first) << "set() starts every stream again";
    EXPECT_NE(draw(43), first);
    // Two rooms of one game opened in the same second, or two games, do not share a seed.
    EXPECT_EQ(std::set<unsigned long>(first.begin(), first.end()).size(), first.size());
    // unsigned long can be wider than 32 bits, so the type alone does not keep the seeds in this
    // range.
    for (unsigned long seed : first) EXPECT_LE(seed, 0xffffffffUL);
    EXPECT_TRUE(ServerSeed::isSet());
    // draw(43) was the last call to set(), so 43 is the seed still in force.
    EXPECT_EQ(ServerSeed::get(), 43u);
    EXPECT_EQ(ServerSeed::describe(), "seed 43");
    ServerSeed::clear();
    EXPECT_FALSE(ServerSeed::isSet());
    // get() answers 0 when no seed is set, yet 0 is also a seed that parse accepts; only isSet()
    // tells the two apart.
    EXPECT_EQ(ServerSeed::get(), 0u);
}

TEST(ServerSeedTest, ParsesOnlyAWholeNumberThatFitsThirtyTwoBits) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t seed;
    };
    // 4294967295 is the largest 32-bit value. One more must be refused, not wrapped round to 0.
    const Case cases[] = {
        {"0", true, 0},           {"12345", true, 12345},    {"4294967295", true, 4294967295u},
        {"4294967296", false, 0}, {"99999999999", false, 0}, {"", false, 0},
        {"-1", false, 0},         {"+1", false, 0},          {"12a", false, 0},
        {" 1", false, 0},         {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 7 is none of the expected seeds, so both a missed write and an unwanted one show up.
        uint32_t seed = 7;
        EXPECT_EQ(ServerSeed::parse(c.text, seed), c.ok);
        EXPECT_EQ(seed, c.ok ? c.seed : 7u) << "a refused text leaves the seed alone";
    }
}

// Every referee reseeds the shared generator when its room opens: from the clock without a
// seed, from the run's seed with one.
class RefereeSeedTest : public RoomHarness {
  protected:
    struct Referee {
        const char* name;
        int kind;
        Factory make;
    };
    static std::vector<Referee> referees() {
        return {
            {"Tá lả", kGameTala, [] { return new SERVER::CGameLogicTala(); }},
            {"Tiến lên", kGameTLMN, [] { return new SERVER::GameLogicTLMN(); }},
            {"hold'em", kGamePokerUS, [] { return new SERVER::GameLogicPokerUS(); }},
            {"Hong Kong stud", kGamePokerHK, [] { return new SERVER::GameLogicPokerHK(); }},
            {"slot machine", kGameSlotMachine, [] { return new SERVER::GameLogicSlotMachine(); }},
            {"Mậu binh", kGameBinh, [] { return new SERVER::GameLogicBinh(); }},
        };
    }
    // The shared generator's first draw after the referee's room was initialised.
    uint32_t drawAfterOpening(const Referee& r, int roomId) {
        // Gives the generator a known state first, so a referee that does not seed at all leaves a
        // draw the tests can tell from a proper one.
        reseed(1, 1);
        openRoom(r.kind, 0, r.make, nullptr, 0, roomId);
        // A new generator object reads the shared state, so this is the draw the referee itself
        // would have got next.
        return MTRand_int32()();
    }
};

TEST_F(RefereeSeedTest, WithoutASeedARefereeSeedsFromTheClock) {
    ServerSeed::clear();
    for (const Referee& r : referees()) {
        SCOPED_TRACE(r.name);
        const unsigned long before = static_cast<unsigned long>(std::time(nullptr));
        const uint32_t draw = drawAfterOpening(r, 0);
        const unsigned long after = static_cast<unsigned long>(std::time(nullptr));
        std::set<uint32_t> clockDraws;
        // Opening may run past the turn of a second, so any second from before to after is
        // accepted.
        for (unsigned long t = before; t <= after; ++t) clockDraws.insert(firstDrawAfterSeeding(t));
        EXPECT_EQ(clockDraws.count(draw), 1u) << "the state is the clock's, not 5489's or the test's";
        // The next referee opens room 0 again, so the server is started afresh.
        restart(nullptr);
    }
}

TEST_F(RefereeSeedTest, WithASeedEachRoomGetsItsOwnSeedAndTheSameSeedGivesItAgain) {
    for (const Referee& r : referees()) {
        SCOPED_TRACE(r.name);
        ServerSeed::set(2026);
        const uint32_t first = drawAfterOpening(r, 0);
        const uint32_t second = drawAfterOpening(r, 1);
        EXPECT_NE(first, second) << "two rooms of one game opened in the same second";
        // A match with the clock's draw would mean that the referee passed over the run's seed.
        EXPECT_NE(first, firstDrawAfterSeeding(static_cast<unsigned long>(std::time(nullptr))));
        restart(nullptr);
        // Setting the same seed restarts the streams. The rooms must then be opened in the same
        // order, because each opening takes the next seed of its stream.
        ServerSeed::set(2026);
        EXPECT_EQ(drawAfterOpening(r, 0), first);
        EXPECT_EQ(drawAfterOpening(r, 1), second);
        restart(nullptr);
    }
}

}  // namespace
