// Tá lả: the real referee plays seeded games with the client's player seated (his turns
// played by the referee's own legal choice when his time runs out, bots everywhere else); after
// every message the server sends him, the client's hands, melds, discard piles, turn, phase and
// every chair's table money equal the referee's.
#include <string>

#include "CardUtils.h"
#include "ClientMirror.h"
#include "ClientTala.h"
#include "TalaRule.h"
#include "logic/CGameLogicTala.h"

namespace {

void expectSameCards(const _CardGroup& server, const _CardGroup& client, const std::string& where) {
    ASSERT_EQ(CardUtils::countOf(server), CardUtils::countOf(client)) << where;
    for (int i = 0; i < CardUtils::countOf(server); ++i) {
        EXPECT_EQ(server.cards[i], client.cards[i]) << where << " card " << i;
    }
}

class TalaMirrorTest : public RoomHarness {};

TEST_F(TalaMirrorTest, ClientKeepsTheRefereesTable) {
    openRoom(kGameTala, 0, [] { return new SERVER::CGameLogicTala(); });
    CUserInfo* me = seatHuman(1, 5000000);
    for (int c : {0, 2, 3}) seatBot(c, 4000000);
    reseed(51, 51);
    ClientMirror mirror;
    auto* logic = new CLIENT::CGameLogicTala();
    mirror.open(*table(), [this](int c) { return userAt(c); }, kGameTala, 0, logic, 1, me->uid);
    int checked = 0;
    onSend = [&](const SentRecord& sent) {
        SERVER::CGameLogicTala* ref = referee<SERVER::CGameLogicTala>();
        if (!mirror.feed(sent) || !ref || !ClientMirror::isGameMsg(sent.cmdId)) return;
        const std::string where = "message " + std::to_string(sent.cmdId) + " #" + std::to_string(++checked);
        const TaLaData& s = ref->getTableState();
        const TaLaData c = logic->getGameData();
        if (sent.cmdId == kCmdNotifyChangeTurn) {
            EXPECT_EQ(s.turnChair, c.turnChair) << where;
            EXPECT_EQ(s.phase, c.phase) << where;
        }
        // At an instant win the client lays the winner's melds for the show; the referee keeps
        // his hand as it was.
        const bool show = sent.cmdId == kCmdNotifyU;
        for (int chair = 0; chair < 4; ++chair) {
            if (const CUserInfo* u = userAt(chair)) {
                EXPECT_EQ(u->tableMoney, mirror.money(chair)) << where << " chair " << chair;
            }
            if (show) continue;
            const std::string at = where + " chair " + std::to_string(chair);
            expectSameCards(s.hands[chair], c.hands[chair], at + " hand");
            for (int i = 0; i < CardUtils::countOf(s.hands[chair]); ++i) {
                EXPECT_EQ(s.hands[chair].cardFlags[i] != 0, c.hands[chair].cardFlags[i] != 0) << at << " eaten " << i;
            }
            expectSameCards(s.piles[chair], c.piles[chair], at + " pile");
            ASSERT_EQ(TalaRule::countOfMelds(s.laidMelds[chair]), TalaRule::countOfMelds(c.laidMelds[chair])) << at;
            for (int m = 0; m < TalaRule::countOfMelds(s.laidMelds[chair]); ++m) {
                _CardGroup a = s.laidMelds[chair].melds[m];
                _CardGroup b = c.laidMelds[chair].melds[m];
                CardUtils::sortGroup(&a, 1);
                CardUtils::sortGroup(&b, 1);
                expectSameCards(a, b, at + " meld " + std::to_string(m));
            }
        }
    };
    for (int g = 0; g < 10 && !HasFailure(); ++g) {
        startGameNow();
        bool ended = false;
        for (int t = 0; t < 1500 && !ended && !HasFailure(); ++t) {
            // The referee's time-out plays the client's turns; he is not stood up for it.
            if (SERVER::CGameLogicTala* ref = referee<SERVER::CGameLogicTala>()) ref->resetIdle(1);
            tickRoom(1);
            ended = countSends(kCmdNotifyGameEnd) > 0;
        }
        ASSERT_TRUE(ended) << "game " << g;
        clearSends();
    }
    onSend = nullptr;
    EXPECT_EQ(me, userAt(1)) << "the client's player lost his seat";
    for (int id : {kCmdNotifyStartGame, kCmdNotifyChangeTurn, kCmdNotifyGetCard, kCmdNotifyThrowCard,
                   kCmdNotifyShowCards, kCmdNotifySpendCard})
        EXPECT_GT(mirror.messages[id], 0) << "message " << id << " never came";
    EXPECT_GT(mirror.messages[kCmdNotifyGameResult] + mirror.messages[kCmdNotifyU], 0);
}

}  // namespace
