// Tiến lên (all three variants) and Mậu binh: the real referee plays seeded games with the
// client's player seated (playing his own legal moves, bots everywhere else); after every message the server
// sends him, what the client logic holds and every chair's table money equal the referee's.
#include <algorithm>
#include <string>

#include "ClientBinh.h"
#include "ClientMirror.h"
#include "ClientTLMN.h"
#include "TLMNFixture.h"
#include "TLMNPlainMove.h"
#include "TLMNRule.h"
#include "logic/GameLogicBinh.h"

namespace {

void expectSameGroup(const _CardGroup& server, const _CardGroup& client, const std::string& where) {
    ASSERT_EQ(server.cardCount, client.cardCount) << where;
    for (int i = 0; i < server.cardCount; ++i)
        EXPECT_EQ(server.cards[i], client.cards[i]) << where << " card " << i;
}

class TLMNMirrorTest : public RoomHarness, public ::testing::WithParamInterface<int> {
  protected:
    // The client's player acts on his turn as a player would: he leads his lowest card (the
    // opening card when one is due), beats the table with the rule engine's smallest answer,
    // or passes. A move the referee refuses is left to his time-out.
    void playMyTurn(TLMNProbe* ref, CUserInfo* me, int chair) {
        const TLMNData& d = ref->gameData;
        if (d.state != SERVER::GameLogicTLMN::kStatePlaying || d.turnChair != chair || ref->turnUsed) return;
        const _CardGroup& hand = d.hands[chair];
        if (CardUtils::countOf(hand) == 0) return;
        CommandNotifyThrowCardTLMN move = testsupport::plainTLMNMove(d, chair);
        request(me, &move, CommandNotifyThrowCardTLMN_fields);
    }
};

TEST_P(TLMNMirrorTest, ClientKeepsTheRefereesTable) {
    const int kind = GetParam();
    openRoom(kind, 0, [] { return new TLMNProbe(); });
    CUserInfo* me = seatHuman(1, 5000000);
    const int seats = table()->getMaxUser();
    for (int c = 0; c < seats; ++c)
        if (c != 1) seatBot(c, 4000000);
    reseed(31 + kind, 31 + kind);
    ClientMirror mirror;
    auto* logic = new CLIENT::CGameLogicTLMN();
    mirror.open(
        *table(), [this](int c) { return userAt(c); }, kind, 0, logic, 1, me->uid);
    int checked = 0;
    int ranks = 0;
    int myThrows = 0;
    onSend = [&](const SentRecord& sent) {
        TLMNProbe* ref = referee<TLMNProbe>();
        if (!mirror.feed(sent) || !ref || !ClientMirror::isGameMsg(sent.cmdId)) return;
        const std::string where = "message " + std::to_string(sent.cmdId) + " #" + std::to_string(++checked);
        const TLMNData& s = ref->gameData;
        const TLMNData c = logic->getGameData();
        if (sent.cmdId == kCmdNotifyChangeTurn) {
            EXPECT_EQ(s.turnChair, c.turnChair) << where;
        }
        for (int chair = 0; chair < seats; ++chair) {
            expectSameGroup(s.hands[chair], c.hands[chair], where + " hand " + std::to_string(chair));
            // The ranked referee pays each rank as it is given and marks ranks its own way; the
            // client shows the rank and takes the money from the result.
            const bool ranksPaid = kind == kGameTLMNRank && mirror.messages[kCmdNotifyRankTLTT] > 0 &&
                                   sent.cmdId != kCmdNotifyStartGame && sent.cmdId != kCmdNotifyGameResult;
            if (sent.cmdId != kCmdNotifyGameResult && sent.cmdId != kCmdNotifyU && !ranksPaid) {
                EXPECT_EQ(s.playerStates[chair], c.playerStates[chair]) << where << " chair " << chair;
                // The referee gives the rights of a closed round back at the next turn.
                if (sent.cmdId == kCmdNotifyChangeTurn) {
                    EXPECT_EQ(s.canTurn[chair], c.canTurn[chair]) << where << " chair " << chair;
                }
            }
            if (const CUserInfo* u = userAt(chair); u && !ranksPaid) {
                EXPECT_EQ(u->tableMoney, mirror.money(chair)) << where << " chair " << chair;
            }
        }
        CommandNotifyThrowCardTLMN thrown = CommandNotifyThrowCardTLMN_init_zero;
        if (sent.cmdId == kCmdNotifyThrowCard && sent.decode(CommandNotifyThrowCardTLMN_fields, thrown)) {
            if (thrown.chair == 1 && thrown.type >= 0) ++myThrows;
            // The referee keeps the closed round's combination until the next throw; the client
            // clears it at once.
            EXPECT_EQ(thrown.newRound ? -1 : s.lastGroup.groupType, c.lastGroup.groupType) << where;
            if (!thrown.newRound && s.lastGroup.groupType >= 0) {
                expectSameGroup(s.lastGroup, c.lastGroup, where + " table");
                EXPECT_EQ(s.lastThrower, c.lastThrower) << where;
            }
        }
    };
    for (int g = 0; g < 10 && !HasFailure(); ++g) {
        mirror.messages[kCmdNotifyRankTLTT] = 0;
        startGameNow();
        bool ended = false;
        for (int t = 0; t < 1500 && !ended && !HasFailure(); ++t) {
            if (TLMNProbe* ref = referee<TLMNProbe>()) playMyTurn(ref, me, 1);
            tickRoom(1);
            ended = countSends(kCmdNotifyGameEnd) > 0;
        }
        ASSERT_TRUE(ended) << "game " << g;
        ranks += mirror.messages[kCmdNotifyRankTLTT];
        clearSends();
    }
    onSend = nullptr;
    EXPECT_EQ(me, userAt(1)) << "the client's player lost his seat";
    for (int id : {kCmdNotifyStartGame, kCmdNotifyChangeTurn, kCmdNotifyThrowCard})
        EXPECT_GT(mirror.messages[id], 0) << "message " << id << " never came";
    EXPECT_GT(mirror.messages[kCmdNotifyGameResult] + mirror.messages[kCmdNotifyU], 0);
    EXPECT_GT(myThrows, 0) << "the client's player never threw";
    if (kind == kGameTLMNRank) {
        EXPECT_GT(ranks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, TLMNMirrorTest,
                         ::testing::Values(kGameTLMN, kGameTLMNSolo, kGameTLMNRank));

class BinhMirrorTest : public RoomHarness {};

TEST_F(BinhMirrorTest, ClientSettlesEveryPairAsTheReferee) {
    openRoom(kGameBinh, 0, [] { return new SERVER::GameLogicBinh(); });
    CUserInfo* me = seatHuman(1, 300000);
    for (int c : {0, 2, 3}) seatBot(c, 200000);
    reseed(41, 41);
    ClientMirror mirror;
    auto* logic = new CLIENT::GameLogicBinh();
    mirror.open(
        *table(), [this](int c) { return userAt(c); }, kGameBinh, 0, logic, 1, me->uid);
    int checked = 0;
    int settled = 0;
    onSend = [&](const SentRecord& sent) {
        SERVER::GameLogicBinh* ref = referee<SERVER::GameLogicBinh>();
        if (!mirror.feed(sent) || !ref || !ClientMirror::isGameMsg(sent.cmdId)) return;
        const std::string where = "message " + std::to_string(sent.cmdId) + " #" + std::to_string(++checked);
        const BinhData& s = ref->getBinhData();
        const BinhData c = logic->getGameData();
        for (int chair = 0; chair < 4; ++chair) {
            if (sent.cmdId != kCmdNotifyGameResult) {
                EXPECT_EQ(s.seatStates[chair], c.seatStates[chair]) << where << " chair " << chair;
            }
            if (const CUserInfo* u = userAt(chair)) {
                EXPECT_EQ(u->tableMoney, mirror.money(chair)) << where << " chair " << chair;
            }
        }
        if (sent.cmdId != kCmdNotifyGameResult) return;
        CommandNotifyGameResultBinh result = CommandNotifyGameResultBinh_init_zero;
        ASSERT_TRUE(sent.decode(CommandNotifyGameResultBinh_fields, result));
        for (int k = 0; k < 4; ++k) {
            if (result.binhTypes[k] < 0) continue;
            for (int m = 0; m < 4; ++m) {
                if (m == k || result.binhTypes[m] < 0) continue;
                EXPECT_EQ(ref->getUserData(k).money[m], logic->getUserDatas()[k].totalMoney[m])
                    << where << " chair " << k << " against " << m;
                ++settled;
            }
        }
    };
    for (int g = 0; g < 10 && !HasFailure(); ++g) {
        startGameNow();
        tickRoom(3);
        // The client's player shows his cards as dealt; every third game he claims a dragon he
        // does not hold, which the referee scores as the arrangement it is.
        if (SERVER::GameLogicBinh* ref = referee<SERVER::GameLogicBinh>()) {
            CommandNotifyShowCardsBinh show = CommandNotifyShowCardsBinh_init_zero;
            show.cmdId = kCmdNotifyShowCards;
            show.cards = ref->getBinhData().hands[1];
            show.binhType = g % 3 == 2 ? 5 : 1;
            show.chair = 1;
            request(me, &show, CommandNotifyShowCardsBinh_fields);
        }
        ASSERT_TRUE(tickUntil(kCmdNotifyGameEnd, 400)) << "game " << g;
        clearSends();
    }
    onSend = nullptr;
    EXPECT_EQ(me, userAt(1)) << "the client's player lost his seat";
    EXPECT_GT(settled, 0);
    EXPECT_GT(mirror.messages[kCmdNotifyShowCards], 0);
}

}  // namespace
