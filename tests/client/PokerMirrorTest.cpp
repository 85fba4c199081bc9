// Hold'em and Hong Kong stud: the real referee plays seeded games with the client's player
// seated (checking, calling or folding, and now and then showing or hiding his hand, during
// the game or after its result); after every message the server sends him, the client logic's
// hand state and every chair's table money equal the referee's.
#include <algorithm>
#include <random>
#include <string>

#include "ClientMirror.h"
#include "ClientPokerHK.h"
#include "ClientPokerUS.h"
#include "PokerTableFixture.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"

namespace {

// The server zeroes its round bet and turn between betting rounds without a message; the client
// keeps, as its table reads them, the highest bet of any chair and the last turn announced.
template <typename Data>
void expectSameHand(const Data& client, const Data& server, int cmdId, const std::string& where) {
    if (cmdId == kCmdNotifyChangeTurn) {
        EXPECT_EQ(server.turnChair, client.turnChair) << where;
    }
    EXPECT_EQ(server.pot, client.pot) << where;
    int64_t highest = 0;
    for (int c = 0; c < static_cast<int>(server.playerState_count); ++c) {
        EXPECT_EQ(server.playerState[c], client.playerState[c]) << where << " chair " << c;
        EXPECT_EQ(server.handBet[c], client.handBet[c]) << where << " chair " << c;
        EXPECT_EQ(server.hands[c].isShown, client.hands[c].isShown) << where << " chair " << c;
        highest = std::max(highest, server.handBet[c]);
    }
    EXPECT_EQ(highest, client.roundBet) << where;
    if (cmdId == kCmdNotifyDealCard) {
        EXPECT_EQ(client.roundBet, client.lastRoundBet) << where;
    }
}

template <typename Referee, typename Logic>
class PokerMirror : public PokerTableFixture<Referee> {
  protected:
    using Base = PokerTableFixture<Referee>;

    // Plays `games` seeded games at a table of `seats` (the client at chair 1) and checks the
    // mirror after every message; extra(client, server, where) adds the game's own checks.
    template <typename Extra>
    void play(int kind, int seats, int games, unsigned seed, Extra extra) {
        this->open(kind);
        CUserInfo* me = this->seatHuman(1, 400000);
        for (int c = 0; c < seats; ++c)
            if (c != 1) this->seatBot(c, 20000 + 5000 * c);
        this->reseed(seed, seed);
        ClientMirror mirror;
        auto* logic = new Logic();
        mirror.open(
            *this->table(), [this](int c) { return this->userAt(c); }, kind, 0, logic, 1, me->uid);
        int checked = 0;
        std::mt19937 pick(seed);
        this->onSend = [&](const SentRecord& sent) {
            if (!mirror.feed(sent) || !this->ref() || !ClientMirror::isGameMsg(sent.cmdId)) return;
            const std::string where =
                "message " + std::to_string(sent.cmdId) + " #" + std::to_string(++checked);
            expectSameHand(logic->getGameData(), this->ref()->getGameData(), sent.cmdId, where);
            for (int c = 0; c < this->table()->getMaxUser(); ++c) {
                const CUserInfo* u = this->userAt(c);
                if (u) {
                    EXPECT_EQ(u->tableMoney, mirror.money(c)) << where << " chair " << c;
                }
            }
            CommandNotifyPublicCards shown = CommandNotifyPublicCards_init_zero;
            if (sent.cmdId == kCmdNotifyPublicCards && sent.decode(CommandNotifyPublicCards_fields, shown)) {
                ASSERT_TRUE(shown.chair >= 0 && shown.chair < this->table()->getMaxUser()) << where;
                EXPECT_EQ(shown.isShown, logic->getGameData().hands[shown.chair].isShown) << where;
                shownFlags[shown.isShown != 0] += 1;
            }
            // The player's own cards, face down ones included, are the ones the referee dealt him.
            const auto& mine = logic->getGameData().hands[1];
            const _CardGroup& dealt = this->ref()->getHand(1);
            ASSERT_EQ(dealt.cardCount, mine.cardCount) << where << " the player's hand";
            for (int i = 0; i < dealt.cardCount; ++i)
                EXPECT_EQ(dealt.cards[i], mine.cards[i]) << where << " the player's card " << i;
            extra(logic, this->ref(), where);
        };
        // The player shows his hand, or hides it again, through the client's request.
        const auto showOrHide = [&](int chair) {
            const uint32_t flag = pick() % 2;
            EXPECT_EQ(0, this->showHand(chair, flag)) << "show flag " << flag;
        };
        for (int g = 0; g < games && !this->HasFailure(); ++g) {
            this->startGameNow();
            ASSERT_TRUE(this->playUntilResult([&](int chair) -> int64_t {
                if (pick() % 4 == 0) showOrHide(chair);
                if (pick() % 9 == 0) return -1;
                return this->due(chair);
            }));
            if (g % 2 == 0) showOrHide(1);
            this->tickUntil(kCmdNotifyGameEnd, 60);
        }
        this->onSend = nullptr;
        for (int id : {kCmdNotifyStartGame, kCmdNotifyGameResult, kCmdNotifyDealCard, kCmdNotifyChangeTurn,
                       kCmdNotifyBet})
            EXPECT_GT(mirror.messages[id], 0) << "message " << id << " never came";
        EXPECT_GT(shownFlags[1], 0) << "the player never showed his hand";
        EXPECT_GT(shownFlags[0], 0) << "the player never hid his hand";
        seen208 += mirror.messages[kCmdNotifyChoosePublicCard];
    }
    int shownFlags[2] = {};  // message 206 by its flag
    int seen208 = 0;
};

class HoldemMirrorTest : public PokerMirror<SERVER::GameLogicPokerUS, CLIENT::GameLogicPokerUS> {};
class PokerHKMirrorTest : public PokerMirror<SERVER::GameLogicPokerHK, CLIENT::GameLogicPokerHK> {};

TEST_F(HoldemMirrorTest, ClientKeepsTheRefereesHandAndMoney) {
    play(kGamePokerUS, 5, 12, 11,
         [](CLIENT::GameLogicPokerUS* client, SERVER::GameLogicPokerUS* server, const std::string& where) {
             const PokerUSData s = server->getGameData();
             const PokerUSData c = client->getGameData();
             ASSERT_EQ(s.publicCards.cardCount, c.publicCards.cardCount) << where;
             for (int i = 0; i < s.publicCards.cardCount; ++i)
                 EXPECT_EQ(s.publicCards.cards[i], c.publicCards.cards[i]) << where;
         });
}

TEST_F(PokerHKMirrorTest, ClientKeepsTheRefereesHandMoneyAndOpener) {
    play(kGamePokerHK, 4, 12, 21,
         [](CLIENT::GameLogicPokerHK* client, SERVER::GameLogicPokerHK* server, const std::string& where) {
             const PokerHKData s = server->getGameData();
             const PokerHKData c = client->getGameData();
             EXPECT_EQ(s.dealtCount, c.dealtCount) << where;
             for (int chair = 0; chair < 5; ++chair) {
                 ASSERT_EQ(s.hands[chair].cardCount, c.hands[chair].cardCount) << where << " chair " << chair;
                 for (int i = 0; i < s.hands[chair].cardCount; ++i) {
                     EXPECT_EQ(s.hands[chair].cardFlags[i] != 0, c.hands[chair].cardFlags[i] != 0)
                         << where << " chair " << chair << " card " << i;
                     if (s.hands[chair].cardFlags[i]) {
                         EXPECT_EQ(s.hands[chair].cards[i], c.hands[chair].cards[i]) << where;
                     }
                 }
             }
             // The seat the table starts each deal from is the referee's opener.
             EXPECT_EQ(server->findOpener(), client->findStartRoundBet()) << where;
         });
    EXPECT_GT(seen208, 0) << "no shown-card choice came";
}

}  // namespace
