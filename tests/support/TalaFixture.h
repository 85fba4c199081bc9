#pragma once
// What the Tá lả referee tests share: a room of the game, deals fixed by
// text, the four game requests as a client sends them, direct access to the
// table for positions set up by hand, and the card and money checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "CommandIds.h"
#include "RoomHarness.h"
#include "Tala.pb.h"
#include "TalaRule.h"
#include "logic/CGameLogicTala.h"
#include "rules/CardText.h"

class TalaFixture : public RoomHarness {
  protected:
    using Tala = SERVER::CGameLogicTala;
    static constexpr int64_t kBet = 1000;
    static constexpr int64_t kChips = 200000;

    // Room 0 of the Tá lả server at a level, with a bet of kBet unless told otherwise.
    Tala* openTala(int level = 0, const Tune& tune = nullptr, int64_t bet = kBet) {
        openRoom(
            kGameTala, level, [] { return new Tala(); }, tune, bet);
        reseed(5, 5);
        return tala();
    }
    Tala* tala() const { return referee<Tala>(); }

    // Humans at these chairs, each with kChips on the table.
    std::vector<CUserInfo*> seatHumans(const std::vector<int>& chairs, int64_t chips = kChips) {
        std::vector<CUserInfo*> out;
        for (int c : chairs) out.push_back(seatHuman(c, chips));
        return out;
    }

    // The next game deals these hands (by chair; the first player needs ten cards), starts with
    // these discard piles and draws exactly these cards, in order.
    void fixDeal(const std::vector<std::string>& hands, const std::string& draws,
                 const std::vector<std::string>& piles = {}) {
        std::vector<_CardGroup> handGroups;
        std::vector<_CardGroup> pileGroups;
        for (const std::string& h : hands) handGroups.push_back(cardtext::tala(h));
        for (const std::string& p : piles) pileGroups.push_back(cardtext::tala(p));
        tala()->initTestCase(0, true);
        tala()->setTestDeal(handGroups, cardtext::cards(draws, CardFamily::TaLa), pileGroups);
    }

    // Starts a game now and lets the dealing seconds pass: the first player is to throw.
    void startDealt() {
        startGameNow();
        tickRoom(tala()->getTableState().phase == Tala::kPhaseDealt ? countPlaying() : 0);
    }

    int countPlaying() const {
        int n = 0;
        for (int c = 0; c < Tala::kChairs; ++c) n += tala()->isPlaying(c) ? 1 : 0;
        return n;
    }

    // Ticks until a message with this id has been sent (true), at most maxTicks seconds.
    bool tickUntil(int32_t cmdId, int maxTicks = 600) {
        const size_t seen = sendsOf(cmdId).size();
        for (int i = 0; i < maxTicks; ++i) {
            tickRoom(1);
            if (sendsOf(cmdId).size() > seen) return true;
        }
        return false;
    }
    // Ticks until the chair holds the turn in that phase.
    bool tickUntilTurn(int chair, int phase, int maxTicks = 120) {
        for (int i = 0;; ++i) {
            if (this->phase() == phase && turn() == chair) return true;
            if (i >= maxTicks) return false;
            tickRoom(1);
        }
    }

    static std::string cardName(int id) {
        return id < 0 ? "none" : cardtext::talaText(CardUtils::makeGroup({id}));
    }

    // ---- The table -----------------------------------------------------------------------
    TaLaData& state() const { return tala()->getTableState(); }
    int phase() const { return state().phase; }
    int turn() const { return state().turnChair; }
    std::string handText(int chair) const { return cardtext::talaText(state().hands[chair]); }
    // Without the flags: every discard carries one (expectCardsConserved checks it).
    std::string pileText(int chair) const {
        _CardGroup pile = state().piles[chair];
        std::fill(std::begin(pile.cardFlags), std::end(pile.cardFlags), 0);
        return cardtext::talaText(pile);
    }
    std::string meldText(int chair, int meld) const {
        return cardtext::talaText(state().laidMelds[chair].melds[meld]);
    }
    int laidCount(int chair) const { return TalaRule::countOfMelds(state().laidMelds[chair]); }

    // Positions set up by hand, during a running game.
    void setHand(int chair, const std::string& cards) { state().hands[chair] = cardtext::tala(cards); }
    void setPile(int chair, const std::string& cards) {
        _CardGroup pile = CardUtils::emptyGroup();
        for (int id : cardtext::cards(cards, CardFamily::TaLa)) CardUtils::addCard(pile, id, 1);
        state().piles[chair] = pile;
    }
    void setLaid(int chair, const std::vector<std::string>& melds) {
        _AllPhom laid = TalaRule::emptyPhom();
        for (const std::string& m : melds) {
            _CardGroup meld = cardtext::tala(m);
            meld.has_groupType = true;
            meld.groupType = TalaRule::hasNumOfKinds(meld, 0) ? TalaRule::kSet : TalaRule::kRun;
            TalaRule::sortGroup(&meld, 1);
            laid.melds[laid.meldCount++] = meld;
        }
        state().laidMelds[chair] = laid;
    }

    // ---- Requests, as the client sends them ----------------------------------------------
    int draw(int chair) { return getCard(chair, -1, -1); }
    int eat(int chair, int source, const std::string& card) {
        return getCard(chair, source, cardtext::card(card, CardFamily::TaLa));
    }
    int getCard(int chair, int source, int card) {
        CommandNotifyGetCardTaLa req = CommandNotifyGetCardTaLa_init_zero;
        req.cmdId = kCmdNotifyGetCard;
        req.source = source;
        req.card = card;
        return requestFromChair(chair, &req, CommandNotifyGetCardTaLa_fields);
    }
    int throwCard(int chair, const std::string& card) {
        CommandNotifyThrowCardTaLa req = CommandNotifyThrowCardTaLa_init_zero;
        req.cmdId = kCmdNotifyThrowCard;
        req.card = cardtext::card(card, CardFamily::TaLa);
        return requestFromChair(chair, &req, CommandNotifyThrowCardTaLa_fields);
    }
    struct Send {
        int target;
        std::string card;
        int meld;
    };
    static CommandNotifySpendCardTaLa spendRequest(const std::vector<Send>& entries, bool decline = false) {
        CommandNotifySpendCardTaLa req = CommandNotifySpendCardTaLa_init_zero;
        req.cmdId = kCmdNotifySpendCard;
        req.decline = decline;
        for (const Send& e : entries) {
            req.targetChairs[req.targetChairs_count++] = e.target;
            req.cards[req.cards_count++] = cardtext::card(e.card, CardFamily::TaLa);
            req.meldIndexes[req.meldIndexes_count++] = e.meld;
        }
        return req;
    }
    int spend(int chair, const std::vector<Send>& entries, bool decline = false) {
        const CommandNotifySpendCardTaLa req = spendRequest(entries, decline);
        return requestFromChair(chair, &req, CommandNotifySpendCardTaLa_fields);
    }
    // Melds as the client labels them: label -1 takes the true type.
    static _AllPhom meldsOf(const std::vector<std::string>& melds, int label = -1) {
        _AllPhom out = TalaRule::emptyPhom();
        for (const std::string& m : melds) {
            if (out.meldCount >= TalaRule::kMaxMelds) {
                ADD_FAILURE() << "a melds record holds three melds";
                break;
            }
            _CardGroup meld = cardtext::tala(m);
            meld.has_groupType = true;
            meld.groupType = label >= 0                         ? label
                             : TalaRule::hasNumOfKinds(meld, 0) ? TalaRule::kSet
                                                                : TalaRule::kRun;
            out.melds[out.meldCount++] = meld;
        }
        return out;
    }
    int lay(int chair, const std::vector<std::string>& melds, int label = -1) {
        CommandNotifyShowCardsTaLa req = CommandNotifyShowCardsTaLa_init_zero;
        req.cmdId = kCmdNotifyShowCards;
        req.melds = meldsOf(melds, label);
        return requestFromChair(chair, &req, CommandNotifyShowCardsTaLa_fields);
    }

    // ---- Checks ---------------------------------------------------------------------------

    // Every card of the deck is in exactly one place: a hand, a pile, a laid meld or the deck.
    void expectCardsConserved() const {
        std::multiset<int> seen;
        const auto add = [&](const _CardGroup& g) {
            for (int i = 0; i < CardUtils::countOf(g); ++i) seen.insert(g.cards[i]);
        };
        for (int c = 0; c < Tala::kChairs; ++c) {
            add(state().hands[c]);
            add(state().piles[c]);
            const _CardGroup& pile = state().piles[c];
            for (int i = 0; i < CardUtils::countOf(pile); ++i)
                EXPECT_EQ(pile.cardFlags[i], 1u) << "discard " << cardName(pile.cards[i]) << " unflagged";
            for (int m = 0; m < laidCount(c); ++m) add(state().laidMelds[c].melds[m]);
        }
        for (int id : seen) {
            ASSERT_TRUE(CardUtils::isValidCard(id)) << "card id " << id << " on the table";
            ASSERT_EQ(seen.count(id), 1u) << cardName(id) << " is on the table twice";
        }
        EXPECT_EQ(static_cast<int>(seen.size()) + tala()->getDeckCount(), Tala::kDeckCards)
            << "cards on the table and in the deck do not make a deck";
    }

    // Every turn notice goes to a chair that plays; a bot then thinks 1 to 5 seconds before drawing
    // or laying melds and 1 to 3 before throwing or sending, a human gets the whole phase time.
    void checkTurnNotice(const SentRecord& s) const {
        if (s.cmdId != kCmdNotifyChangeTurn) return;
        CommandNotifyChangeTurnTaLa t = CommandNotifyChangeTurnTaLa_init_zero;
        ASSERT_TRUE(s.decode(CommandNotifyChangeTurnTaLa_fields, t));
        EXPECT_TRUE(tala()->isPlaying(t.chair))
            << "the turn went to chair " << t.chair << ", which does not play";
        EXPECT_EQ(t.chair, turn());
        const CUserInfo* user = userAt(t.chair);
        const int delay = tala()->getDelaySeconds();
        if (user && user->isBot()) {
            const int longest = t.phase == Tala::kPhaseGetCard || t.phase == Tala::kPhaseShow ? 5 : 3;
            EXPECT_TRUE(delay >= 1 && delay <= longest)
                << "bot at chair " << t.chair << " thinks " << delay << " s in phase " << t.phase;
        } else {
            EXPECT_EQ(delay, t.seconds) << "human at chair " << t.chair << " in phase " << t.phase;
        }
    }

    int64_t money(int chair) const {
        const CUserInfo* u = userAt(chair);
        return u ? u->tableMoney : 0;
    }
    std::vector<int64_t> moneyOfAll() const {
        std::vector<int64_t> out;
        for (int c = 0; c < Tala::kChairs; ++c) out.push_back(money(c));
        return out;
    }
};
