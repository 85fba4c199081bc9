// Tá lả: the real referee plays seeded games with the client's player seated, bots everywhere
// else. The player plays his own turns from what his client logic holds: he eats the previous
// player's discard when it fits his hand (most of the time) or draws, lays the melds the client's
// selection search forms, sends the cards the client's send search offers (one at a time or all
// at once), and throws a card outside his melds; each move goes to the server as the client's
// request. After every message the server sends him, the client's hands, melds, discard piles,
// turn, phase and every chair's table money equal the referee's.
#include <algorithm>
#include <random>
#include <string>

#include "CardUtils.h"
#include "ClientMirror.h"
#include "ClientTala.h"
#include "TalaRule.h"
#include "logic/CGameLogicTala.h"
#include "rules/CardText.h"

namespace {

using Tala = SERVER::CGameLogicTala;

void expectSameCards(const _CardGroup& server, const _CardGroup& client, const std::string& where) {
    ASSERT_EQ(CardUtils::countOf(server), CardUtils::countOf(client)) << where;
    for (int i = 0; i < CardUtils::countOf(server); ++i) {
        EXPECT_EQ(server.cards[i], client.cards[i]) << where << " card " << i;
    }
}

class TalaMirrorTest : public RoomHarness {
  protected:
    static constexpr int kMe = 1;

    // One move of the client's player when his copy of the table says it is his turn; at most
    // one request per phase of a turn, except sends, which may follow one another.
    void playMyTurn(CLIENT::CGameLogicTala* logic, const ClientMirror& mirror, CUserInfo* me) {
        const TaLaData c = logic->getGameData();
        if (c.turnChair != kMe) return;
        const int turn = mirror.messages[kCmdNotifyChangeTurn];
        if (turn == actedAt && c.phase != Tala::kPhaseSpend) return;
        const _CardGroup& hand = c.hands[kMe];
        const int sendsBefore = countSends(kCmdNotifySpendCard);
        switch (c.phase) {
            case Tala::kPhaseGetCard: {
                const int source = previousPlayer(c);
                const _CardGroup& pile = c.piles[source < 0 ? kMe : source];
                const int count = CardUtils::countOf(pile);
                const int card = source >= 0 && count > 0 ? pile.cards[count - 1] : -1;
                CommandNotifyGetCardTaLa req = CommandNotifyGetCardTaLa_init_zero;
                req.cmdId = kCmdNotifyGetCard;
                req.source = req.card = -1;
                if (card >= 0 && TalaRule::checkEatCard(card, hand, pile) && pick() % 5 != 0) {
                    req.source = source;
                    req.card = card;
                    ++eats;
                }
                EXPECT_EQ(0, request(me, &req, CommandNotifyGetCardTaLa_fields))
                    << "take from " << req.source << " card " << req.card;
                break;
            }
            case Tala::kPhaseShow: {
                // The player selects the cards of his best partition; the client forms the melds.
                const _AllPhom best = TalaRule::getUserAllPhom(hand, false);
                _CardGroup selected = CardUtils::emptyGroup();
                for (int i = 0; i < CardUtils::countOf(hand); ++i)
                    for (int m = 0; m < TalaRule::countOfMelds(best); ++m)
                        if (CardUtils::getCardIndex(best.melds[m], hand.cards[i]) >= 0)
                            CardUtils::addCard(selected, hand.cards[i], hand.cardFlags[i]);
                CommandNotifyShowCardsTaLa req = CommandNotifyShowCardsTaLa_init_zero;
                req.cmdId = kCmdNotifyShowCards;
                req.melds = logic->getAllPhom(hand, selected);
                EXPECT_EQ(TalaRule::countOfMelds(best), TalaRule::countOfMelds(req.melds))
                    << "the client's selection search lost a meld: hand " << cardtext::talaText(hand)
                    << " eaten " << TalaRule::countEatCards(hand) << " selected "
                    << cardtext::talaText(selected);
                const int eatenBefore = TalaRule::countEatCards(hand);
                EXPECT_EQ(0, request(me, &req, CommandNotifyShowCardsTaLa_fields)) << "laying melds";
                if (TalaRule::countEatCards(logic->getGameData().hands[kMe]) == 0) myEatenLaid += eatenBefore;
                ++shows;
                break;
            }
            case Tala::kPhaseSpend: {
                // The referee waits in this phase only while a card of his fits a laid meld.
                const std::vector<CLIENT::STalaSpendAble> offer = logic->getSpendAblesNew(hand);
                EXPECT_FALSE(offer.empty()) << "the client finds nothing to send where the referee does";
                CommandNotifySpendCardTaLa req = CommandNotifySpendCardTaLa_init_zero;
                req.cmdId = kCmdNotifySpendCard;
                // All at once on every other turn, else the first the client offers.
                const size_t take = turn % 2 == 0 ? offer.size() : std::min<size_t>(offer.size(), 1);
                for (size_t i = 0; i < take && req.cards_count < 16; ++i) {
                    req.targetChairs[req.targetChairs_count++] = offer[i].targetChairs[0];
                    req.cards[req.cards_count++] = offer[i].card;
                    req.meldIndexes[req.meldIndexes_count++] = offer[i].targetPhoms[0];
                }
                req.decline = req.cards_count == 0;
                EXPECT_EQ(0, request(me, &req, CommandNotifySpendCardTaLa_fields)) << "sending cards";
                if (req.cards_count > 0) {
                    ASSERT_EQ(sendsBefore + 1, countSends(kCmdNotifySpendCard))
                        << "the referee took none of the cards the client offered";
                    CommandNotifySpendCardTaLa sent = lastAs<CommandNotifySpendCardTaLa>(
                        kCmdNotifySpendCard, CommandNotifySpendCardTaLa_fields);
                    EXPECT_EQ(req.cards_count, sent.cards_count)
                        << "the referee refused a card the client offered";
                    mySends += static_cast<int>(sent.cards_count);
                    for (pb_size_t i = 0; i < sent.targetChairs_count; ++i)
                        mySendsToOthers += sent.targetChairs[i] != kMe;
                }
                break;
            }
            case Tala::kPhaseThrow: {
                // A card outside his melds that was not eaten, the highest first; else any card.
                const _CardGroup rest =
                    TalaRule::findCardsNotInPhom(hand, TalaRule::getUserAllPhom(hand, false));
                std::vector<int> order;
                for (int i = 0; i < CardUtils::countOf(rest); ++i) order.push_back(rest.cards[i]);
                std::sort(order.begin(), order.end(),
                          [](int a, int b) { return CardUtils::getCardKind(a) > CardUtils::getCardKind(b); });
                for (int i = 0; i < CardUtils::countOf(hand); ++i) order.push_back(hand.cards[i]);
                bool thrown = false;
                for (int card : order) {
                    CommandNotifyThrowCardTaLa req = CommandNotifyThrowCardTaLa_init_zero;
                    req.cmdId = kCmdNotifyThrowCard;
                    req.card = card;
                    if (request(me, &req, CommandNotifyThrowCardTaLa_fields) == 0) {
                        thrown = true;
                        break;
                    }
                }
                EXPECT_TRUE(thrown) << "no card of the hand could be thrown";
                ++throws;
                break;
            }
            default:
                return;
        }
        actedAt = turn;
    }

    // The chair whose discards the player may eat: the one before him that plays this game.
    static int previousPlayer(const TaLaData& c) {
        for (int i = 1; i < Tala::kChairs; ++i) {
            const int chair = (kMe - i + Tala::kChairs) % Tala::kChairs;
            if (c.playing[chair] == 1) return chair;
        }
        return -1;
    }

    std::mt19937 pick{61};
    int actedAt = -1;
    int eats = 0;
    int shows = 0;
    int mySends = 0;
    int mySendsToOthers = 0;
    int throws = 0;
    int myEatenLaid = 0;
};

TEST_F(TalaMirrorTest, ClientPlayingHisOwnMovesKeepsTheRefereesTable) {
    openRoom(kGameTala, 0, [] { return new Tala(); });
    CUserInfo* me = seatHuman(kMe, 5000000);
    for (int c : {0, 2, 3}) seatBot(c, 4000000);
    reseed(51, 51);
    ClientMirror mirror;
    auto* logic = new CLIENT::CGameLogicTala();
    mirror.open(
        *table(), [this](int c) { return userAt(c); }, kGameTala, 0, logic, kMe, me->uid);
    int checked = 0;
    int eatenLaid = 0;
    onSend = [&](const SentRecord& sent) {
        Tala* ref = referee<Tala>();
        // What the laying chair had eaten, to count the eaten cards that went into melds.
        CommandNotifyShowCardsTaLa show = CommandNotifyShowCardsTaLa_init_zero;
        int eatenBefore = 0;
        const bool laying = sent.cmdId == kCmdNotifyShowCards &&
                            sent.decode(CommandNotifyShowCardsTaLa_fields, show) && show.chair >= 0 &&
                            show.chair < Tala::kChairs;
        if (laying) eatenBefore = TalaRule::countEatCards(logic->getGameData().hands[show.chair]);
        if (!mirror.feed(sent) || !ref || !ClientMirror::isGameMsg(sent.cmdId)) return;
        if (laying)
            eatenLaid += eatenBefore - TalaRule::countEatCards(logic->getGameData().hands[show.chair]);
        const std::string where = "message " + std::to_string(sent.cmdId) + " #" + std::to_string(++checked);
        const TaLaData& s = ref->getTableState();
        const TaLaData c = logic->getGameData();
        if (sent.cmdId == kCmdNotifyChangeTurn) {
            EXPECT_EQ(s.turnChair, c.turnChair) << where;
            EXPECT_EQ(s.phase, c.phase) << where;
        }
        // At an instant win the client lays the winner's melds for the show; the referee keeps
        // his hand as it was.
        const bool instantWin = sent.cmdId == kCmdNotifyU;
        for (int chair = 0; chair < Tala::kChairs; ++chair) {
            if (const CUserInfo* u = userAt(chair)) {
                EXPECT_EQ(u->tableMoney, mirror.money(chair)) << where << " chair " << chair;
            }
            if (instantWin) continue;
            const std::string at = where + " chair " + std::to_string(chair);
            expectSameCards(s.hands[chair], c.hands[chair], at + " hand");
            for (int i = 0; i < CardUtils::countOf(s.hands[chair]); ++i) {
                EXPECT_EQ(s.hands[chair].cardFlags[i] != 0, c.hands[chair].cardFlags[i] != 0)
                    << at << " eaten " << i;
            }
            expectSameCards(s.piles[chair], c.piles[chair], at + " pile");
            ASSERT_EQ(TalaRule::countOfMelds(s.laidMelds[chair]), TalaRule::countOfMelds(c.laidMelds[chair]))
                << at;
            for (int m = 0; m < TalaRule::countOfMelds(s.laidMelds[chair]); ++m) {
                _CardGroup a = s.laidMelds[chair].melds[m];
                _CardGroup b = c.laidMelds[chair].melds[m];
                CardUtils::sortGroup(&a, 1);
                CardUtils::sortGroup(&b, 1);
                expectSameCards(a, b, at + " meld " + std::to_string(m));
            }
        }
    };
    constexpr int kGames = 24;
    for (int g = 0; g < kGames && !HasFailure(); ++g) {
        startGameNow();
        bool ended = false;
        for (int t = 0; t < 1500 && !ended && !HasFailure(); ++t) {
            playMyTurn(logic, mirror, me);
            tickRoom(1);
            ended = countSends(kCmdNotifyGameEnd) > 0;
        }
        ASSERT_TRUE(ended) << "game " << g;
        clearSends();
    }
    onSend = nullptr;
    EXPECT_EQ(me, userAt(kMe)) << "the client's player lost his seat";
    for (int id : {kCmdNotifyStartGame, kCmdNotifyChangeTurn, kCmdNotifyGetCard, kCmdNotifyThrowCard,
                   kCmdNotifyShowCards, kCmdNotifySpendCard, kCmdNotifyGameResult, kCmdNotifyU})
        EXPECT_GT(mirror.messages[id], 0) << "message " << id << " never came";
    // The player's own moves, each kind of them, went through.
    EXPECT_GT(eats, 0);
    EXPECT_GT(shows, 0);
    EXPECT_GT(mySends, 0);
    EXPECT_GT(mySendsToOthers, 0) << "the player never sent a card onto another player's meld";
    EXPECT_GT(throws, 0);
    EXPECT_GT(myEatenLaid, 0) << "the player never laid a card he had eaten";
    EXPECT_GT(eatenLaid, myEatenLaid) << "no bot laid a card it had eaten";
}

}  // namespace
