// The pending delayed step every referee keeps in the base: the room's one-second tick
// lowers its countdown once per second and runs it on the tick it reaches 0, whatever the game.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "RoomHarness.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicSlotMachine.h"
#include "logic/GameLogicTLMN.h"

namespace {

struct RefereeKind {
    const char* name;
    int kind;
    std::function<SERVER::CAbstractGameLogic*()> factory;
};

void PrintTo(const RefereeKind& referee, std::ostream* out) {
    *out << referee.name;
}

const RefereeKind kReferees[] = {
    {"Tala", kGameTala, [] { return new SERVER::CGameLogicTala(); }},
    {"TLMN", kGameTLMN, [] { return new SERVER::GameLogicTLMN(); }},
    {"PokerUS", kGamePokerUS, [] { return new SERVER::GameLogicPokerUS(); }},
    {"PokerHK", kGamePokerHK, [] { return new SERVER::GameLogicPokerHK(); }},
    {"Slot", kGameSlotMachine, [] { return new SERVER::GameLogicSlotMachine(); }},
    {"Binh", kGameBinh, [] { return new SERVER::GameLogicBinh(); }},
};

class DelayedStepTest : public RoomHarness, public ::testing::WithParamInterface<RefereeKind> {};

// One player alone at an open table, no game running; the step is the end of a game, which
// does nothing while no game runs, so only the timing is seen.
TEST_P(DelayedStepTest, TheRoomsTickRunsThePendingStepOnceItsSecondsHavePassed) {
    SERVER::CAbstractGameLogic* ref = openRoom(GetParam().kind, 0, GetParam().factory);
    ASSERT_NE(ref, nullptr);
    seatHuman(0, 1000000);
    constexpr int kStep = 13;
    constexpr int kSeconds = 3;
    CBaseServer::curLogicUpdateId = -1;
    ref->setDelayFunc(kStep, kSeconds);
    for (int left = kSeconds - 1; left > 0; --left) {
        tickRoom(1);
        EXPECT_EQ(ref->getDelayStep(), kStep) << left << " seconds before it is due";
        EXPECT_EQ(ref->getDelaySeconds(), left);
        EXPECT_EQ(CBaseServer::curLogicUpdateId, -1) << "the step ran " << left << " seconds early";
    }
    tickRoom(1);
    EXPECT_EQ(ref->getDelayStep(), SERVER::DelayedStep::kNone)
        << "the step did not run on the tick it fell due";
    EXPECT_EQ(CBaseServer::curLogicUpdateId, kStep);
    tickRoom(1);
    EXPECT_EQ(ref->getDelayStep(), SERVER::DelayedStep::kNone) << "a step runs once";
}

// A new step replaces the pending one: only the second runs, on its own time.
TEST_P(DelayedStepTest, ANewStepReplacesThePendingOne) {
    SERVER::CAbstractGameLogic* ref = openRoom(GetParam().kind, 0, GetParam().factory);
    ASSERT_NE(ref, nullptr);
    seatHuman(0, 1000000);
    CBaseServer::curLogicUpdateId = -1;
    ref->setDelayFunc(13, 1);
    ref->setDelayFunc(13, 2);
    tickRoom(1);
    EXPECT_EQ(CBaseServer::curLogicUpdateId, -1) << "the replaced step ran";
    tickRoom(1);
    EXPECT_EQ(CBaseServer::curLogicUpdateId, 13);
}

INSTANTIATE_TEST_SUITE_P(EveryReferee, DelayedStepTest, ::testing::ValuesIn(kReferees),
                         [](const ::testing::TestParamInfo<RefereeKind>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
