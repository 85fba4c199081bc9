// Whole Tá lả games: bots only, a human seat acting through requests, turns
// that time out and players stood up for it, the deal, a late viewer, and the
// strengthened hand of hard mode.
#include "TalaFixture.h"

namespace {

class TalaGameTest : public TalaFixture {
  protected:
    void SetUp() override {
        TalaFixture::SetUp();
        openTala();
    }

    // Ticks until the end of the game (the base's notice); false when it does not come.
    bool playToTheEnd(int maxTicks = 900) { return tickUntil(kCmdNotifyGameEnd, maxTicks); }

    CommandNotifyStartGameTaLa lastStart() const {
        return lastAs<CommandNotifyStartGameTaLa>(kCmdNotifyStartGame, CommandNotifyStartGameTaLa_fields);
    }
    int winnerOfLastGame() const {
        const SentRecord* u = lastSend(kCmdNotifyU);
        const SentRecord* r = lastSend(kCmdNotifyGameResult);
        if (u && (!r || u > r))
            return lastAs<CommandNotifyUTaLa>(kCmdNotifyU, CommandNotifyUTaLa_fields).winner;
        return r ? lastAs<CommandNotifyGameResultTaLa>(kCmdNotifyGameResult,
                                                       CommandNotifyGameResultTaLa_fields)
                       .winner
                 : -1;
    }
    int idle(int chair) const { return table()->getUserByChair(chair)->getIdleCount(); }
};

// Four bots play three games. Each deal gives the first player ten cards and the others nine,
// leaving fifteen to draw; every turn goes to a playing bot with a think delay of a few seconds.
TEST_F(TalaGameTest, BotsPlayWholeGamesAndTheWinnerStartsTheNext) {
    for (int c = 0; c < 4; ++c) seatBot(c, kChips);
    int draws = 0;
    onSend = [&](const SentRecord& s) {
        checkTurnNotice(s);
        if (s.cmdId != kCmdNotifyGetCard) return;
        CommandNotifyGetCardTaLa got = CommandNotifyGetCardTaLa_init_zero;
        if (s.decode(CommandNotifyGetCardTaLa_fields, got) && got.source == -1) ++draws;
    };
    int previousWinner = -1;
    for (int game = 0; game < 3; ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        draws = 0;
        clearSends();
        if (game == 0)
            startGameNow();
        else
            ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
        const auto start = lastStart();
        EXPECT_EQ(start.numPlaying, 4);
        EXPECT_EQ(start.data.phase, Tala::kPhaseDealt);
        const int first = start.data.turnChair;
        EXPECT_EQ(first, previousWinner < 0 ? 0 : previousWinner);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(start.data.playing[c], 1);
            EXPECT_EQ(CardUtils::countOf(start.data.hands[c]), c == first ? 10 : 9) << "chair " << c;
        }
        EXPECT_EQ(tala()->getDeckCount(), 15);
        expectCardsConserved();
        ASSERT_TRUE(playToTheEnd()) << "the game did not end";
        EXPECT_EQ(countSends(kCmdNotifyU) + countSends(kCmdNotifyGameResult), 1);
        EXPECT_LE(draws, 15);
        previousWinner = winnerOfLastGame();
        ASSERT_GE(previousWinner, 0);
    }
}

// A human at chair 0 among three bots acts on each of its phases through requests, as the client
// would: eat what the bot would eat, else draw; throw a loose card; send what fits; lay its melds.
TEST_F(TalaGameTest, AHumanSeatActingThroughRequestsPlaysAWholeGame) {
    CUserInfo* me = seatHuman(0, kChips);
    for (int c = 1; c < 4; ++c) seatBot(c, kChips);
    onSend = [this](const SentRecord& s) { checkTurnNotice(s); };
    for (int game = 0; game < 3; ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        clearSends();
        if (game == 0)
            startGameNow();
        else
            ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
        int acted = 0;
        size_t seenTurns = 0;
        bool ended = false;
        for (int tick = 0; tick < 900 && !ended; ++tick) {
            const size_t turns = sendsOf(kCmdNotifyChangeTurn).size();
            if (turns != seenTurns && turn() == 0) {
                seenTurns = turns;
                ++acted;
                if (phase() == Tala::kPhaseGetCard) {
                    int card = -1;
                    const int source = tala()->chooseEatSource(0, card);
                    getCard(0, source, card);
                    EXPECT_EQ(
                        lastAs<CommandNotifyGetCardTaLa>(kCmdNotifyGetCard, CommandNotifyGetCardTaLa_fields)
                            .chair,
                        0);
                } else if (phase() == Tala::kPhaseThrow) {
                    const _CardGroup& hand = state().hands[0];
                    const _CardGroup loose =
                        TalaRule::findCardsNotInPhom(hand, TalaRule::getUserAllPhom(hand, false));
                    ASSERT_GT(CardUtils::countOf(loose), 0) << cardtext::talaText(hand);
                    throwCard(0, cardtext::talaText(loose).substr(0, cardtext::talaText(loose).find(' ')));
                    EXPECT_EQ(lastAs<CommandNotifyThrowCardTaLa>(kCmdNotifyThrowCard,
                                                                 CommandNotifyThrowCardTaLa_fields)
                                  .chair,
                              0);
                } else if (phase() == Tala::kPhaseSpend) {
                    spend(0, {});
                } else if (phase() == Tala::kPhaseShow) {
                    CommandNotifyShowCardsTaLa req = CommandNotifyShowCardsTaLa_init_zero;
                    req.cmdId = kCmdNotifyShowCards;
                    req.melds = TalaRule::getUserAllPhom(state().hands[0], false);
                    request(me, &req, CommandNotifyShowCardsTaLa_fields);
                    EXPECT_EQ(lastAs<CommandNotifyShowCardsTaLa>(kCmdNotifyShowCards,
                                                                 CommandNotifyShowCardsTaLa_fields)
                                  .chair,
                              0);
                }
                EXPECT_EQ(idle(0), 0) << "the human's turn timed out";
            }
            if (countSends(kCmdNotifyU) + countSends(kCmdNotifyGameResult) > 0) {
                EXPECT_EQ(idle(0), 0);
                ended = true;
            }
            tickRoom(1);
        }
        ASSERT_TRUE(ended) << "the game did not end";
        EXPECT_GT(acted, 0);
        ASSERT_TRUE(playToTheEnd(20));
        EXPECT_EQ(userAt(0), me) << "a player who acted was stood up";
    }
}

// Two humans who never act: every turn runs its whole time, the referee draws and throws for
// them and counts the idle turns, and at the end both are stood up.
TEST_F(TalaGameTest, TurnsTimeOutAndIdlePlayersAreStoodUpAtTheEnd) {
    std::vector<CUserInfo*> players = seatHumans({0, 1});
    onSend = [this](const SentRecord& s) { checkTurnNotice(s); };
    startDealt();
    ASSERT_EQ(turn(), 0);
    ASSERT_EQ(phase(), Tala::kPhaseThrow);
    const _CardGroup before = state().hands[0];
    const _CardGroup loose = TalaRule::findCardsNotInPhom(before, TalaRule::getUserAllPhom(before, false));
    clearSends();
    tickRoom(Tala::kTurnSeconds - 1);
    EXPECT_EQ(countSends(kCmdNotifyThrowCard), 0);
    tickRoom(1);
    ASSERT_EQ(countSends(kCmdNotifyThrowCard), 1);
    const auto thrown =
        lastAs<CommandNotifyThrowCardTaLa>(kCmdNotifyThrowCard, CommandNotifyThrowCardTaLa_fields);
    EXPECT_EQ(thrown.chair, 0);
    EXPECT_GE(TalaRule::getCardIndex(loose, thrown.card), 0)
        << cardName(thrown.card) << " was in a meld of " << cardtext::talaText(before);
    EXPECT_EQ(idle(0), 1);

    // Chair 1 lets its draw time out: the referee draws from the deck, then throws a second later.
    tickRoom(1);
    ASSERT_EQ(turn(), 1);
    ASSERT_EQ(phase(), Tala::kPhaseGetCard);
    clearSends();
    tickRoom(Tala::kTurnSeconds - 1);
    EXPECT_EQ(countSends(kCmdNotifyGetCard), 0);
    tickRoom(1);
    ASSERT_EQ(countSends(kCmdNotifyGetCard), 1);
    EXPECT_EQ(lastAs<CommandNotifyGetCardTaLa>(kCmdNotifyGetCard, CommandNotifyGetCardTaLa_fields).source,
              -1);
    EXPECT_EQ(idle(1), 1);
    tickRoom(2);
    EXPECT_EQ(countSends(kCmdNotifyThrowCard), 1);
    EXPECT_EQ(idle(1), 2);

    // Acting clears the count: chair 0 draws by itself.
    tickRoom(1);
    ASSERT_EQ(turn(), 0);
    draw(0);
    EXPECT_EQ(idle(0), 0);

    // From here nobody acts until the end, melds are laid and sends declined by the referee.
    clearSends();
    ASSERT_TRUE(playToTheEnd());
    EXPECT_EQ(countSends(kCmdNotifyU) + countSends(kCmdNotifyGameResult), 1);
    EXPECT_EQ(countSends(kCmdNotifyUserLeftRoom), 2);
    EXPECT_TRUE(table()->isViewer(players[0]));
    EXPECT_TRUE(table()->isViewer(players[1]));
}

TEST_F(TalaGameTest, AViewerWhoArrivesDuringAGameIsSentTheTable) {
    seatHumans({0, 1, 2});
    startDealt();
    throwCard(0, handText(0).substr(0, handText(0).find(' ')));
    tickRoom(1);
    clearSends();
    CUserInfo* viewer = addViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(countSends(kCmdNotifyStartGame), 1);
    const SentRecord* sent = lastSend(kCmdNotifyStartGame);
    if (!sent->uids.empty()) {
        EXPECT_EQ(sent->uids, std::vector<uint32_t>{viewer->uid});
    }
    EXPECT_EQ(sent->deliveries, 1);
    const auto start = lastStart();
    EXPECT_EQ(start.numPlaying, 3);
    EXPECT_EQ(start.data.phase, Tala::kPhaseGetCard);
    EXPECT_EQ(start.data.turnChair, 1);
    EXPECT_EQ(CardUtils::countOf(start.data.piles[0]), 1);
    EXPECT_EQ(start.data.playing[3], 0);
    // A viewer cannot leave a game it does not play; a player can only once the game is over.
    EXPECT_EQ(tala()->canUserLeftRoom(3), 1);
    EXPECT_EQ(tala()->canUserLeftRoom(0), 0);
}

// Hard mode: a bot is picked for a strengthened hand, dealt from a deck without the lowest kinds,
// without the sixes to eights, or without one suit; the other hands come from the full deck.
TEST_F(TalaGameTest, HardModeDealsAStrengthenedHandFromARestrictedDeck) {
    CGameConfig* config = CGameConfig::getInstance();
    config->hardModeLevel = 0;
    config->luckPercentEasy = 100;
    CUserInfo* me = seatHuman(0, kChips);
    seatBot(1, kChips);
    me->luckyPt = 1000;  // an unlucky human: the bot gets the hand
    for (int game = 0; game < 12; ++game) {
        SCOPED_TRACE("deal " + std::to_string(game + 1));
        reseed(100 + game, 100 + game);
        tala()->onGameStart();
        const _CardGroup& hand = state().hands[1];
        bool hasAce = false, hasMiddle = false;
        bool suits[4] = {};
        for (int i = 0; i < CardUtils::countOf(hand); ++i) {
            const int kind = CardUtils::getCardKind(hand.cards[i]);
            hasAce = hasAce || kind == 0;
            hasMiddle = hasMiddle || (kind >= 5 && kind <= 7);
            suits[CardUtils::getCardShape(hand.cards[i])] = true;
        }
        const bool allSuits = suits[0] && suits[1] && suits[2] && suits[3];
        EXPECT_TRUE(!hasAce || !hasMiddle || !allSuits) << cardtext::talaText(hand);
        expectCardsConserved();
    }
    for (int mode = 0; mode < 3; ++mode) {
        tala()->initFakeCards(mode);
        const int left = tala()->getDeckCount();
        if (mode == 0) {
            EXPECT_TRUE(left == 48 || left == 44 || left == 40 || left == 36) << left;
        }
        if (mode == 1) {
            EXPECT_EQ(left, 40);
        }
        if (mode == 2) {
            EXPECT_EQ(left, 39);
        }
    }
}

}  // namespace
