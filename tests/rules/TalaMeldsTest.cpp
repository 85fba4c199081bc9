#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "CardText.h"
#include "TalaRule.h"

using cardtext::tala;
using cardtext::talaText;

namespace {

// "[7s 7c 7d] [Kc Kd Kh] | 5s 6s 2h": the melds, then the hand's cards left over.
std::string phomText(const _CardGroup& hand, const _AllPhom& p) {
    std::string s;
    for (int m = 0; m < p.meldCount; ++m) s += "[" + talaText(p.melds[m]) + "] ";
    std::string left = talaText(TalaRule::findCardsNotInPhom(hand, p));
    return s + "|" + (left.empty() ? "" : " " + left);
}

std::vector<std::string> partitionsText(const std::string& hand, bool allowOneLeft) {
    _CardGroup h = tala(hand);
    std::vector<std::string> out;
    for (const _AllPhom& p : TalaRule::getUserAllPhoms(h, allowOneLeft)) out.push_back(phomText(h, p));
    return out;
}

_AllPhom melds(const std::vector<std::string>& groups, int type = -1) {
    _AllPhom p = TalaRule::emptyPhom();
    for (const std::string& g : groups) {
        _CardGroup meld = tala(g);
        meld.has_groupType = type >= 0;
        meld.groupType = type;
        p.melds[p.meldCount++] = meld;
    }
    return p;
}

}  // namespace

TEST(TalaMelds, CountsOfKindsAndRuns) {
    struct Case {
        const char* group;
        int n;
        bool kinds, straight;
    } cases[] = {
        {"7s 7c 7h 2d", 3, true, false},
        {"7s 7c 7h 2d", 0, false, false},  // n below 1 asks for the whole group
        {"As 2s 3s", 0, false, true},
        {"Qh Kh Ah", 3, false, false},  // the ace is low only
        {"5h 6h 6h", 3, false, false},  // a repeated card does not lengthen a run
        {"9d 10d Jd Qd Kd 2c", 5, false, true},
        {"", 0, true, true},
    };
    for (const auto& c : cases) {
        _CardGroup g = tala(c.group);
        EXPECT_EQ(TalaRule::hasNumOfKinds(g, c.n), c.kinds) << c.group << " n=" << c.n;
        EXPECT_EQ(TalaRule::hasStraight(g, c.n), c.straight) << c.group << " n=" << c.n;
    }
}

TEST(TalaMelds, CandidatesComeSetsByKindThenRunsByTopCard) {
    _CardGroup hand = tala("2s 3s 4s As Ac Ad Ah* 9h");
    std::vector<std::string> got;
    std::vector<int> types;
    for (const _CardGroup& c : TalaRule::getUserAllCase(hand)) {
        got.push_back(talaText(c));
        types.push_back(c.groupType);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"As Ac Ad", "As Ac Ah*", "As Ad Ah*", "Ac Ad Ah*", "As 2s 3s",
                                             "2s 3s 4s"}));
    EXPECT_EQ(types, (std::vector<int>{0, 0, 0, 0, 1, 1}));
}

TEST(TalaMelds, CandidateWithTwoEatenCardsIsNeverUsed) {
    // A♣ and 2♣ were both eaten and only meld together with 3♣.
    _CardGroup hand = tala("Ac* 2c* 3c 3s 3d");
    std::vector<std::string> got;
    for (const _CardGroup& c : TalaRule::getUserAllCase(hand)) got.push_back(talaText(c));
    EXPECT_EQ(got, (std::vector<std::string>{"3s 3c 3d"}));
    EXPECT_TRUE(TalaRule::getUserAllPhoms(hand, false).empty());
    EXPECT_EQ(TalaRule::getUserAllPhom(hand, false).meldCount, 0);
}

TEST(TalaMelds, PartitionLeavingAnEatenCardIsNotListed) {
    // The set of sevens would leave the eaten 5♥ over, so only the run counts.
    EXPECT_EQ(partitionsText("5h* 6h 7h 7s 7c", false), (std::vector<std::string>{"[5h* 6h 7h] | 7s 7c"}));
}

TEST(TalaMelds, ExtensionMergesEqualPartitions) {
    EXPECT_EQ(partitionsText("As Ac Ad Ah", false), (std::vector<std::string>{"[Ah Ad Ac As] |"}));
    EXPECT_EQ(partitionsText("5s 6s 7s 8s", false), (std::vector<std::string>{"[8s 7s 6s 5s] |"}));
}

// Candidates, in list order: 7♠7♣7♦, K♣K♦K♥, 5♠6♠7♠ (the last, L). The sevens
// and the run share 7♠. The kings alone are not listed, since L could join
// them; the sevens and the kings are listed as a pair, since L cannot.
TEST(TalaMelds, GoldenListingWithTheLastCandidateRule) {
    EXPECT_EQ(partitionsText("7s 7c 7d 5s 6s Kc Kd Kh 2h", false), (std::vector<std::string>{
                                                                       "[7s 7c 7d] [Kc Kd Kh] | 5s 6s 2h",
                                                                       "[Kc Kd Kh] [5s 6s 7s] | 7c 7d 2h",
                                                                       "[7s 7c 7d] | 5s 6s Kc Kd Kh 2h",
                                                                       "[5s 6s 7s] | 7c 7d Kc Kd Kh 2h",
                                                                   }));
}

// Both of the first two leave 3 points, but leftovers score by kind (ace 0):
// A♣ 2♣ score 1, a lone 3♦ scores 2. Extended melds become equal neighbours
// and collapse into one.
TEST(TalaMelds, GoldenScoresByKindNotPoints) {
    EXPECT_EQ(partitionsText("2c Ac 6h 3c 5h 3h 4h 3d", false), (std::vector<std::string>{
                                                                    "[3c 3d 3h] [4h 5h 6h] | 2c Ac",
                                                                    "[Ac 2c 3c] [6h 5h 4h 3h] | 3d",
                                                                    "[6h 5h 4h 3h] | 2c Ac 3c 3d",
                                                                }));
}

// Four fives and 2♦ to 6♦. With one card allowed over, leaving the 6♦ scores
// 0 like leaving nothing, so the earlier listed partition stays first; the
// exchange order then parts two equal partitions, and only neighbours merge.
TEST(TalaMelds, GoldenOrderWithAndWithoutOneCardLeft) {
    const char* hand = "5s 5c 5d 5h 3d 4d 6d 2d";
    EXPECT_EQ(partitionsText(hand, true), (std::vector<std::string>{
                                              "[5h 5d 5c 5s] [2d 3d 4d] | 6d",
                                              "[5s 5c 5h] [6d 5d 4d 3d 2d] |",
                                              "[5h 5d 5c 5s] [2d 3d 4d] | 6d",
                                              "[5h 5d 5c 5s] | 3d 4d 6d 2d",
                                              "[6d 5d 4d 3d 2d] | 5s 5c 5h",
                                          }));
    EXPECT_EQ(partitionsText(hand, false), (std::vector<std::string>{
                                               "[5s 5c 5h] [6d 5d 4d 3d 2d] |",
                                               "[5h 5d 5c 5s] [2d 3d 4d] | 6d",
                                               "[5h 5d 5c 5s] | 3d 4d 6d 2d",
                                               "[6d 5d 4d 3d 2d] | 5s 5c 5h",
                                           }));
}

TEST(TalaMelds, PartitionsCarryTheirWireShape) {
    for (const _AllPhom& p : TalaRule::getUserAllPhoms(tala("7s 7c 7d 5s 6s Kc Kd Kh 2h"), false)) {
        EXPECT_EQ(p.melds_count, 3u);
        for (int m = 0; m < 3; ++m) {
            const _CardGroup& meld = p.melds[m];
            bool used = m < p.meldCount;
            EXPECT_EQ(meld.has_groupType, used) << "meld " << m;
            EXPECT_EQ(meld.cards_count, static_cast<pb_size_t>(meld.cardCount)) << "meld " << m;
            EXPECT_EQ(meld.cardFlags_count, static_cast<pb_size_t>(meld.cardCount)) << "meld " << m;
            if (!used) {
                EXPECT_EQ(meld.cardCount, 0) << "meld " << m;
            }
        }
    }
    _AllPhom none = TalaRule::getUserAllPhom(tala("Ks 9d 3h"), false);
    EXPECT_EQ(none.meldCount, 0);
    EXPECT_EQ(none.melds_count, 3u);
}

TEST(TalaMelds, SpendCardExtendsOnlyRealMelds) {
    struct Case {
        const char* card;
        const char* meld;
        int type;
        int expected;
    } cases[] = {
        {"10h", "Jh Qh Kh", TalaRule::kRun, 1},
        {"Ah", "Jh Qh Kh", TalaRule::kRun, 0},  // no wrap past the king
        {"9h", "Jh Qh Kh", TalaRule::kRun, 0},
        {"Kh", "Jh Qh Kh", TalaRule::kRun, 0},  // already in the meld
        {"Kc", "Ks Kd Kh", TalaRule::kSet, 1},
        {"Qc", "Ks Kd Kh", TalaRule::kSet, 0},
        {"10h", "Jh Qh Kh", TalaRule::kSet, 0},  // the meld's own type decides
        {"10h", "Jh Qh Kh", -1, 0},
    };
    for (const auto& c : cases) {
        _CardGroup meld = tala(c.meld);
        meld.groupType = c.type;
        EXPECT_EQ(TalaRule::checkSpendCard(cardtext::card(c.card, CardFamily::TaLa), meld), c.expected)
            << c.card << " onto " << c.meld;
    }
    _CardGroup set = tala("Ks Kd Kh");
    set.groupType = TalaRule::kSet;
    EXPECT_EQ(TalaRule::checkSpendCard(-1, set), 0);
    EXPECT_EQ(TalaRule::checkSpendCard(52, set), 0);
}

TEST(TalaMelds, LayingMeldsChecksEveryNewMeld) {
    struct Case {
        const char* what;
        const char* hand;
        std::vector<std::string> melds;
        int first, expected;
    } cases[] = {
        {"set and run with its eaten card", "7s 7c 7d 5h* 6h 7h 2c", {"7s 7c 7d", "5h* 6h 7h"}, 0, 1},
        {"four-card set and run", "9s 9c 9d 9h Jd Qd Kd 10d", {"9s 9c 9d 9h", "10d Jd Qd Kd"}, 0, 1},
        {"card not in hand", "7s 7c 2c", {"7s 7c 7d"}, 0, 0},
        {"eaten card kept back", "7s 7c 7d 5h* 6h", {"7s 7c 7d"}, 0, 0},
        {"not a meld", "7s 7c 8d 2c", {"7s 7c 8d"}, 0, 0},
        {"eleven cards", "As 2s 3s 4s 5s 6s 7s 8s 9s 10s Js", {"As 2s 3s 4s 5s 6s 7s 8s 9s 10s Js"}, 0, 0},
        {"earlier melds are not checked again", "7s 7c 7d", {"Ks", "7s 7c 7d"}, 1, 1},
        {"nothing new, nothing eaten", "2c 9h", {"7s 7c 7d"}, 1, 1},
        // Melds laid from a request must be whole melds with one eaten card at most.
        {"two-card meld", "7s 7c 2h", {"7s 7c"}, 0, 0},
        {"one-card meld", "Kh 2c", {"Kh"}, 0, 0},
        {"empty meld", "Kh 2c", {""}, 0, 0},
        {"two eaten cards in one meld", "5h* 6h 7h* 2c", {"5h 6h 7h"}, 0, 0},
        {"eaten cards in two melds", "5h* 6h 7h 9s* 9c 9d", {"5h 6h 7h", "9s 9c 9d"}, 0, 1},
    };
    for (const auto& c : cases) {
        _CardGroup hand = tala(c.hand);
        _AllPhom laid = melds(c.melds);
        EXPECT_EQ(TalaRule::checkHaPhom(hand, laid, c.first), c.expected) << c.what << ": " << c.hand;
        _CardGroup before = hand;
        int shown = TalaRule::handleShowPhoms(hand, laid, c.first);
        EXPECT_EQ(shown, c.expected) << c.what;
        if (!shown) {
            EXPECT_EQ(talaText(hand), talaText(before)) << c.what << ": a refused lay changed the hand";
        }
    }
}

TEST(TalaMelds, LayingRefusesBadMeldCounts) {
    _CardGroup hand = tala("7s 7c 7d 9s 9c 9d Js Jc Jd Ks Kc Kd");
    _AllPhom laid = melds({"7s 7c 7d", "9s 9c 9d", "Js Jc Jd"});
    EXPECT_EQ(TalaRule::checkHaPhom(hand, laid, 0), 1);
    laid.meldCount = 4;  // a record from a peer with more melds than it can hold
    EXPECT_EQ(TalaRule::checkHaPhom(hand, laid, 0), 0);
    laid.meldCount = -1;
    EXPECT_EQ(TalaRule::checkHaPhom(hand, laid, 0), 0);
    EXPECT_EQ(TalaRule::handleShowPhoms(hand, laid, 0), 0);
    EXPECT_EQ(hand.cardCount, 12);
    laid.meldCount = 3;
    laid.melds[1].cardCount = 25;
    EXPECT_EQ(TalaRule::checkHaPhom(hand, laid, 0), 0);
    laid.melds[1].cardCount = -4;
    EXPECT_EQ(TalaRule::checkHaPhom(hand, laid, -3), 0);  // a negative first checks from meld 0
}

TEST(TalaMelds, ShowPhomsRemovesLaidCardsWithTheirFlags) {
    _CardGroup hand = tala("2c 7s 5h* 7c 6h 7d 7h Kd");
    _AllPhom laid = melds({"7s 7c 7d"});
    laid.melds[1] = tala("5h* 6h 7h");
    laid.meldCount = 2;
    ASSERT_EQ(TalaRule::handleShowPhoms(hand, laid, 0), 1);
    EXPECT_EQ(talaText(hand), "2c Kd");
    EXPECT_EQ(hand.cards_count, 2u);
    EXPECT_EQ(hand.cardFlags_count, 2u);
}

TEST(TalaMelds, UpdateIsShowCopiesFlagsFromTheHand) {
    _CardGroup hand = tala("5h* 6h 7h 2c");
    _AllPhom laid = melds({"7h 6h 5h", "Ks Kc Kd*"});
    TalaRule::updateIsShow(hand, laid);
    EXPECT_EQ(talaText(laid.melds[0]), "7h 6h 5h*");
    EXPECT_EQ(talaText(laid.melds[1]), "Ks Kc Kd*");  // cards not in the hand keep their flags
}

TEST(TalaMelds, CardsNotInPhomKeepHandOrderAndFlags) {
    _CardGroup hand = tala("Kd 7s 2c* 7c 9h 7d");
    _AllPhom laid = melds({"7s 7c 7d"});
    EXPECT_EQ(talaText(TalaRule::findCardsNotInPhom(hand, laid)), "Kd 2c* 9h");
    laid.meldCount = 0;
    EXPECT_EQ(talaText(TalaRule::findCardsNotInPhom(hand, laid)), talaText(hand));
}

// Whatever the hand, the engine's own best partition can be laid down: each
// meld has three cards or more and one eaten card at most.
TEST(TalaMelds, EngineMeldsAlwaysPassTheLayingCheck) {
    std::mt19937 rng(20240611);
    int laidSome = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<int> deck(52);
        for (int i = 0; i < 52; ++i) deck[i] = i;
        std::shuffle(deck.begin(), deck.end(), rng);
        _CardGroup hand = CardUtils::makeGroup(std::vector<int>(deck.begin(), deck.begin() + 9 + round % 2));
        if (round % 3 == 0) hand.cardFlags[rng() % hand.cardCount] = 1;
        _AllPhom best = TalaRule::getUserAllPhom(hand, false);
        if (best.meldCount == 0) continue;
        ++laidSome;
        _CardGroup left = TalaRule::findCardsNotInPhom(hand, best);
        ASSERT_EQ(TalaRule::handleShowPhoms(hand, best, 0), 1) << cardtext::talaText(hand);
        EXPECT_EQ(talaText(hand), talaText(left));
    }
    EXPECT_GT(laidSome, 50);
}
