// Rules of the client game logics that the table relies on: the room's jackpot taken from every
// game's result (and, in Mậu binh, the paid jackpot while the result is shown), a player who
// leaves or drops mid-game out of the hand, hold'em's own table money when the player sits down
// again, Mậu binh's "ready" mark only for the others, and Tá lả's sends to a set before a run and
// the winner's melds laid at an instant win.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CGameConfig.h"
#include "CardUtils.h"
#include "ClientBinh.h"
#include "ClientPokerHK.h"
#include "ClientPokerUS.h"
#include "ClientTLMN.h"
#include "ClientTala.h"
#include "LogicFixture.h"
#include "TalaRule.h"
#include "rules/CardText.h"

namespace {

using logictest::LogicFixture;
using logictest::RecordingTable;

class LogicRulesTest : public LogicFixture {
  protected:
    CLIENT::CGameLogicTLMN* startTLMN() {
        auto* logic = open<CLIENT::CGameLogicTLMN>(4);
        CommandNotifyStartGameTLMN s = CommandNotifyStartGameTLMN_init_zero;
        s.cmdId = kCmdNotifyStartGame;
        s.data.hands_count = s.data.playerStates_count = s.data.canTurn_count = 4;
        for (int c = 0; c < 4; ++c) {
            s.data.playerStates[c] = 1;
            s.data.canTurn[c] = true;
        }
        s.data.lastGroup = CardUtils::emptyGroup();
        send(kCmdNotifyStartGame, s, CommandNotifyStartGameTLMN_fields);
        return logic;
    }
    CLIENT::GameLogicPokerHK* startStud() {
        auto* logic = open<CLIENT::GameLogicPokerHK>(5);
        CommandNotifyStartGamePokerHK s = CommandNotifyStartGamePokerHK_init_zero;
        s.cmdId = kCmdNotifyStartGame;
        s.data.hands_count = s.data.playerState_count = s.data.handBet_count = 5;
        for (int c = 0; c < 5; ++c) s.data.playerState[c] = 1;
        send(kCmdNotifyStartGame, s, CommandNotifyStartGamePokerHK_fields);
        return logic;
    }
    // Hands by chair as text ("" for none) and melds already laid, by chair.
    CLIENT::CGameLogicTala* startTala(const std::vector<std::string>& hands = {},
                                      const std::vector<std::vector<_CardGroup>>& laid = {}) {
        auto* logic = open<CLIENT::CGameLogicTala>(4);
        CommandNotifyStartGameTaLa s = CommandNotifyStartGameTaLa_init_zero;
        s.cmdId = kCmdNotifyStartGame;
        TaLaData& d = s.data;
        d.hands_count = d.playing_count = d.laidMelds_count = d.piles_count = 4;
        for (int c = 0; c < 4; ++c) {
            d.playing[c] = 1;
            d.laidMelds[c] = TalaRule::emptyPhom();
            d.piles[c] = CardUtils::emptyGroup();
            d.hands[c] =
                c < static_cast<int>(hands.size()) ? cardtext::tala(hands[c]) : CardUtils::emptyGroup();
            for (size_t m = 0; c < static_cast<int>(laid.size()) && m < laid[c].size(); ++m) {
                d.laidMelds[c].melds[d.laidMelds[c].meldCount++] = laid[c][m];
                d.laidMelds[c].melds_count = d.laidMelds[c].meldCount;
            }
        }
        send(kCmdNotifyStartGame, s, CommandNotifyStartGameTaLa_fields);
        return logic;
    }
    CLIENT::GameLogicBinh* startBinh() {
        auto* logic = open<CLIENT::GameLogicBinh>(4);
        CommandNotifyStartBinh s = CommandNotifyStartBinh_init_zero;
        s.cmdId = kCmdNotifyStartGame;
        s.timeLeft = 70;
        s.binhData.hands_count = s.binhData.seatStates_count = 4;
        for (int c = 0; c < 4; ++c) s.binhData.seatStates[c] = 1;
        send(kCmdNotifyStartGame, s, CommandNotifyStartBinh_fields);
        return logic;
    }
    static _CardGroup meld(const char* cards, int type) {
        _CardGroup g = cardtext::tala(cards);
        g.has_groupType = true;
        g.groupType = type;
        return g;
    }
    bool called(const std::string& prefix) const {
        for (const std::string& c : table->calls)
            if (c.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

// ---- The jackpot ------------------------------------------------------------------------------

enum ResultCase { kTLMNResult, kTLMNInstantWin, kTalaResult, kTalaInstantWin, kStudResult };

class JackpotTest : public LogicRulesTest, public ::testing::WithParamInterface<ResultCase> {
  protected:
    // Starts a game and sends its result with the jackpot at 515151, paying in 6 games.
    void playResult(ResultCase which) {
        switch (which) {
            case kTLMNResult: {
                startTLMN();
                CommandNotifyGameResultTLMN r = CommandNotifyGameResultTLMN_init_zero;
                r.cmdId = kCmdNotifyGameResult;
                r.jackpotValue = 515151;
                r.jackpotCountdown = 6;
                send(kCmdNotifyGameResult, r, CommandNotifyGameResultTLMN_fields);
                break;
            }
            case kTLMNInstantWin: {
                startTLMN();
                CommandNotifyUTLMN r = CommandNotifyUTLMN_init_zero;
                r.cmdId = kCmdNotifyU;
                r.jackpotValue = 515151;
                r.jackpotCountdown = 6;
                send(kCmdNotifyU, r, CommandNotifyUTLMN_fields);
                break;
            }
            case kTalaResult: {
                startTala();
                CommandNotifyGameResultTaLa r = CommandNotifyGameResultTaLa_init_zero;
                r.cmdId = kCmdNotifyGameResult;
                r.jackpotValue = 515151;
                r.jackpotCount = 6;
                send(kCmdNotifyGameResult, r, CommandNotifyGameResultTaLa_fields);
                break;
            }
            case kTalaInstantWin: {
                startTala();
                CommandNotifyUTaLa r = CommandNotifyUTaLa_init_zero;
                r.cmdId = kCmdNotifyU;
                r.winner = 1;
                r.denChair = -1;
                r.jackpotValue = 515151;
                r.jackpotCount = 6;
                send(kCmdNotifyU, r, CommandNotifyUTaLa_fields);
                break;
            }
            case kStudResult: {
                startStud();
                CommandNotifyGameResultPokerUS r = CommandNotifyGameResultPokerUS_init_zero;
                r.cmdId = kCmdNotifyGameResult;
                r.jackpotValue = 515151;
                r.jackpotRoundsLeft = 6;
                send(kCmdNotifyGameResult, r, CommandNotifyGameResultPokerUS_fields);
                break;
            }
        }
    }
};

TEST_P(JackpotTest, TheResultLeavesTheRoomWithTheServersJackpotAndCountdown) {
    room.jackpotMoney = 1;
    room.jackpotCountdown = 1;
    playResult(GetParam());
    EXPECT_EQ(515151, room.jackpotMoney);
    EXPECT_EQ(6, room.jackpotCountdown);
}

std::string resultName(const ::testing::TestParamInfo<ResultCase>& info) {
    const char* names[] = {"TienLenResult", "TienLenInstantWin", "TalaResult", "TalaInstantWin",
                           "HongKongStudResult"};
    return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(Results, JackpotTest,
                         ::testing::Values(kTLMNResult, kTLMNInstantWin, kTalaResult, kTalaInstantWin,
                                           kStudResult),
                         resultName);

// Mậu binh's result: while the table shows it, the room holds what the jackpot paid (the jackpot
// effect on the winner's seat reads it there); afterwards the jackpot that is left.
class BinhJackpotTest : public LogicRulesTest {
  protected:
    struct Spy : RecordingTable {
        using RecordingTable::RecordingTable;
        void endGame(int64_t*, int64_t*, _CardGroup*, float, int*, int jackpotChair) override {
            seen = room->jackpotMoney;
            chair = jackpotChair;
        }
        int64_t seen = -1;
        int chair = -2;
    };
    void TearDown() override {
        GlobalVar::curScene = table;
        if (spy) spy->release();
        LogicRulesTest::TearDown();
    }
    // A result in which chair 2 wins the jackpot (or nobody, for a win of 0).
    void result(int64_t jackpotWin, int64_t jackpotLeft) {
        startBinh();
        spy = new Spy(&room);
        GlobalVar::curScene = spy;
        CommandNotifyGameResultBinh r = CommandNotifyGameResultBinh_init_zero;
        r.cmdId = kCmdNotifyGameResult;
        r.hands_count = r.moneyChanges_count = r.tableMoney_count = r.binhTypes_count = 4;
        for (int c = 0; c < 4; ++c) r.binhTypes[c] = -1;
        r.jackpotChair = jackpotWin > 0 ? 2 : -1;
        r.jackpotWin = jackpotWin;
        r.jackpot = jackpotLeft;
        send(kCmdNotifyGameResult, r, CommandNotifyGameResultBinh_fields);
    }
    Spy* spy = nullptr;
};

TEST_F(BinhJackpotTest, APayoutIsShownThenTheRoomKeepsWhatIsLeft) {
    room.jackpotMoney = 1000000;
    result(900000, 100000);
    EXPECT_EQ(900000, spy->seen) << "the paid jackpot while the result is shown";
    EXPECT_EQ(2, spy->chair);
    EXPECT_EQ(100000, room.jackpotMoney) << "the jackpot left after the payout";
}

TEST_F(BinhJackpotTest, WithoutAPayoutTheRoomKeepsTheGrownJackpot) {
    room.jackpotMoney = 100000;
    result(0, 130000);
    EXPECT_EQ(-1, spy->chair);
    EXPECT_EQ(100000, spy->seen);
    EXPECT_EQ(130000, room.jackpotMoney);
}

// ---- Leaving mid-game -------------------------------------------------------------------------

struct LeaveCase {
    int game;
    bool dropped;  // a lost connection rather than a leave
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << "game " << c.game << (c.dropped ? ", dropped" : ", left");
}

class LeaveMidGameTest : public LogicRulesTest, public ::testing::WithParamInterface<LeaveCase> {};

// Chair 2 leaves (or loses his connection) while the game runs: his hand is out of the game, so
// no turn, send or settlement waits for him; chair 1 plays on.
TEST_P(LeaveMidGameTest, APlayerWhoGoesMidGameIsOutOfTheHand) {
    const LeaveCase c = GetParam();
    const auto go = [this, &c] {
        if (c.dropped) {
            room.handleUserDis(2);
        } else {
            room.handleUserLeftRoom(2);
        }
    };
    switch (c.game) {
        case kGameTLMN: {
            auto* logic = startTLMN();
            go();
            EXPECT_EQ(0, logic->getGameData().playerStates[2]);
            EXPECT_EQ(1, logic->getGameData().playerStates[1]);
            break;
        }
        case kGamePokerHK: {
            auto* logic = startStud();
            go();
            EXPECT_EQ(2, logic->getGameData().playerState[2]) << "he folds";
            EXPECT_EQ(1, logic->getGameData().playerState[1]);
            break;
        }
        case kGameTala: {
            auto* logic = startTala();
            go();
            EXPECT_EQ(0, logic->getGameData().playing[2]);
            EXPECT_EQ(1, logic->getGameData().playing[1]);
            break;
        }
        default: {
            auto* logic = startBinh();
            go();
            EXPECT_EQ(2, logic->getGameData().seatStates[2]) << "his arrangement is void";
            EXPECT_EQ(1, logic->getGameData().seatStates[1]);
            break;
        }
    }
    EXPECT_EQ(kSeatLeftDuringGame, room.getUserByChair(2)->getUserStatus());
}

INSTANTIATE_TEST_SUITE_P(Games, LeaveMidGameTest,
                         ::testing::Values(LeaveCase{kGameTLMN, false}, LeaveCase{kGameTLMN, true},
                                           LeaveCase{kGamePokerHK, false}, LeaveCase{kGamePokerHK, true},
                                           LeaveCase{kGameTala, false}, LeaveCase{kGameTala, true},
                                           LeaveCase{kGameBinh, false}, LeaveCase{kGameBinh, true}));

// ---- Mậu binh's ready marks -------------------------------------------------------------------

// The player's own arrangement is on his screen already: only the others' chairs get the mark.
TEST_F(LogicRulesTest, MauBinhMarksOnlyTheOthersAsReady) {
    startBinh();
    ASSERT_EQ(0, room.myChair);
    const auto show = [this](int chair, int type) {
        CommandNotifyShowCardsBinh m = CommandNotifyShowCardsBinh_init_zero;
        m.cmdId = kCmdNotifyShowCards;
        m.chair = chair;
        m.binhType = type;
        m.cards = CardUtils::emptyGroup();
        send(kCmdNotifyShowCards, m, CommandNotifyShowCardsBinh_fields);
    };
    table->calls.clear();
    show(0, 1);
    EXPECT_FALSE(called("ready")) << "the player's own chair";
    show(2, 1);
    show(2, -1);  // takes it back
    EXPECT_EQ((std::vector<std::string>{"ready 2 1 @100000", "ready 2 0 @100000"}), table->calls);
}

// ---- Tá lả ------------------------------------------------------------------------------------

// Chair 2 has laid the run 4-5-6 of hearts, chair 3 the set of sevens: the seven of hearts fits
// both, and goes to the set.
TEST_F(LogicRulesTest, TalaSendsACardThatFitsASetAndARunToTheSet) {
    auto* logic =
        startTala({}, {{}, {}, {meld("4h 5h 6h", TalaRule::kRun)}, {meld("7s 7c 7d", TalaRule::kSet)}});
    const auto sends = logic->getSpendAblesNew(cardtext::tala("7h"));
    ASSERT_EQ(1u, sends.size());
    EXPECT_EQ(1, sends[0].numTargets);
    EXPECT_EQ(3, sends[0].targetChairs[0]);
    EXPECT_EQ(0, sends[0].targetPhoms[0]);
    EXPECT_EQ(TalaRule::kSet, sends[0].phomTypes[0]);
}

// The same with the set laid before the run (chair 1, the run at chair 2): still the set.
TEST_F(LogicRulesTest, TalaSendsToTheSetWhicheverChairLaidItFirst) {
    auto* logic = startTala({}, {{}, {meld("7s 7c 7d", TalaRule::kSet)}, {meld("4h 5h 6h", TalaRule::kRun)}});
    const auto sends = logic->getSpendAblesNew(cardtext::tala("7h"));
    ASSERT_EQ(1u, sends.size());
    EXPECT_EQ(1, sends[0].targetChairs[0]);
    EXPECT_EQ(TalaRule::kSet, sends[0].phomTypes[0]);
}

// Chair 1 wins at once holding three melds and the king of diamonds: the client lays the melds
// he holds and discards the king, as the table then shows them.
TEST_F(LogicRulesTest, AtATalaInstantWinTheWinnersMeldsAreLaidAndHisLastCardDiscarded) {
    auto* logic = startTala({"", "3h 4h 5h 7s 7c 7d 9c 10c Jc Kd"});
    CommandNotifyUTaLa u = CommandNotifyUTaLa_init_zero;
    u.cmdId = kCmdNotifyU;
    u.winner = 1;
    u.denChair = -1;
    u.allMelded = false;
    send(kCmdNotifyU, u, CommandNotifyUTaLa_fields);
    const TaLaData d = logic->getGameData();
    EXPECT_EQ(3, TalaRule::countOfMelds(d.laidMelds[1])) << "the three melds are laid";
    EXPECT_EQ(0, CardUtils::countOf(d.hands[1])) << cardtext::talaText(d.hands[1]) << " left in the hand";
    ASSERT_EQ(1, CardUtils::countOf(d.piles[1]));
    EXPECT_EQ(cardtext::card("Kd", CardFamily::TaLa), d.piles[1].cards[0])
        << "the leftover card is discarded";
    EXPECT_TRUE(called("u 1 0")) << "an ordinary instant win, not a hand without melds";
}

// ---- Hold'em ----------------------------------------------------------------------------------

// The player stood up and sits down again at his chair with a new record (the notice's): the
// record the screens read, GlobalVar::myInfo, takes the table money he brought; another player
// sitting down leaves it alone.
TEST_F(LogicRulesTest, HoldemCopiesThePlayersTableMoneyWhenHeSitsDownAgain) {
    open<CLIENT::GameLogicPokerUS>(4, 50000);
    ASSERT_EQ(0, room.myChair);
    room.handleUserLeftRoom(0);
    room.handleUserLeftRoom(3);
    SUserLoginData data;
    data.uid = 100;  // the player himself
    CUserInfo again(data);
    again.tableMoney = 77777;
    ASSERT_EQ(0, room.handleUserJoinRoom(&again, 0));
    EXPECT_EQ(77777, GlobalVar::myInfo->tableMoney);

    data.uid = 300;
    CUserInfo other(data);
    other.tableMoney = 1234;
    ASSERT_EQ(3, room.handleUserJoinRoom(&other, 3));
    EXPECT_EQ(77777, GlobalVar::myInfo->tableMoney) << "another player's money";
    room.handleUserLeftRoom(0);
    room.handleUserLeftRoom(3);
}

}  // namespace
