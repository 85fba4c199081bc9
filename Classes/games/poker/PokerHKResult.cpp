// The end of a Hong Kong stud hand on the table: every hand still in (and each folded one its
// owner chose to show) turned face up, the winners paid one after another with the pot
// shrinking, the best hand's name, its win animation and lit cards; a hand everybody else folded
// is paid in a short form. A hand that pays the jackpot shows the jackpot first.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "ClientRoom.h"
#include "GlobalVar.h"
#include "PokerHKBar.h"
#include "PokerHKChair.h"
#include "PokerHKScene.h"
#include "PokerRule.h"
#include "UISelectCardPokerHK.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "ui/AutoFadeText.h"

namespace {

// Indexed by hand type, 0 to 9. The entries are keys for util_getConfig, not the words shown. Type
// 9 keeps its own name here, while the help list draws it in the row of type 8.
const char* const kHandNames[10] = {
    "groupHighCardHK", "groupPairHK",    "groupTwoPairsHK", "groupThreeKindsHK",  "groupStraight",
    "groupFlushHK",    "groupFullHouse", "groupFourKinds",  "groupStraightFlush", "groupRoyalFlush"};

// A chair outside the state array reads as 0, which the code below treats as not in the hand; 1 is
// still in and 2 is folded.
int stateOf(const PokerHKData& d, int chair) {
    return chair >= 0 && chair < static_cast<int>(d.playerState_count) ? d.playerState[chair] : 0;
}

eng::CallFunc* call(std::function<void()> f) {
    return eng::CallFunc::create(std::move(f));
}

}  // namespace

const char* PokerHKScene::handNameKey(int type) {
    return type >= 0 && type <= 9 ? kHandNames[type] : nullptr;
}

// Both winnings and money are indexed by chair and must hold an entry for each chair up to the
// room's seat count. The number of chairs still in state 1 picks the path: two or more go through
// a showdown, fewer through the short payment at the end.
void PokerHKScene::handleGameResult(int* bestChairs, int n, int64_t* winnings, int64_t* money, int seconds) {
    VantoScene::handleGameResult(bestChairs, n, winnings, money, seconds);
    if (chooseDialog && chooseDialog->isShown()) chooseDialog->close();
    if (actionBar) {
        actionBar->setDisableState(0);
        actionBar->changeState(2);
        actionBar->setVisible(false);
    }
    CLIENT::CRoom* room = GlobalVar::room;
    PokerHKChair* panel = getPanel();
    if (!room || !panel || !winnings || !money) return;
    const PokerHKData d = gameData();
    // The running pot starts from the full amount; each payment then takes its win off it, so this
    // must be set before the first one.
    potValue = d.pot;
    panel->updatePotMoney(d.pot, true);
    const int chairs = std::min(room->getMaxUser(), static_cast<int>(kChairs));
    int stillIn = 0;
    for (int c = 0; c < chairs; ++c)
        if (stateOf(d, c) == 1) ++stillIn;
    const bool jackpot = room->jackpotCountdown == 1;

    if (stillIn >= 2) {
        // Every hand still in, and the folded ones their owners asked to show, face up.
        for (int c = 0; c < chairs && c < static_cast<int>(d.hands_count); ++c) {
            const int state = stateOf(d, c);
            if (state == 0 || (state == 2 && !d.hands[c].isShown)) continue;
            const _CardGroup& hand = d.hands[c];
            // The hand's own count is held between 0 and the array's size, so the copy below can't
            // read past the cards.
            const int count = std::max(0, std::min<int>(hand.cardCount, static_cast<int>(hand.cards_count)));
            if (count < 1) continue;
            // Slot 0 of a counted array is the count, so card i goes to slot i + 1.
            int* cards = ChairUI::prepareCardsMem(static_cast<unsigned>(count), -1);
            for (int i = 0; i < count; ++i) cards[i + 1] = hand.cards[i];
            // A choice of 1 means the owner showed his first card, and the table has since drawn
            // the kept card in front. The same swap here keeps the two cards in their places as
            // they turn over.
            if (shownCardChoice[c] == 1 && count >= 2) std::swap(cards[1], cards[2]);
            panel->updateCards(panel->cChair(c), cards, true);
            ChairUI::deleteCardsMem(cards);
        }
        if (jackpot) {
            // Copies that live with the completion, whenever the jackpot show ends.
            auto* paid = new int64_t[chairs];
            auto* after = new int64_t[chairs];
            const int count = std::max(n, 0);
            auto* best = new int[count > 0 ? count : 1];
            std::copy(winnings, winnings + chairs, paid);
            std::copy(money, money + chairs, after);
            if (bestChairs) std::copy(bestChairs, bestChairs + count, best);
            // The memory comes from new[], so the array deleter is named; the default one for this
            // pointer type would use plain delete.
            std::shared_ptr<int64_t> keepPaid(paid, std::default_delete<int64_t[]>());
            std::shared_ptr<int64_t> keepAfter(after, std::default_delete<int64_t[]>());
            std::shared_ptr<int> keepBest(best, std::default_delete<int[]>());
            panel->showEffectJackpotWon(
                [this, keepPaid, keepAfter, keepBest, count, seconds] {
                    // The shared pointers free the copies, so playWinEffect is told not to. Two
                    // seconds come off the time: with 10 seconds and two winners a step is (8 - 1)
                    // / 3, about 2.3 s, instead of 3 s.
                    playWinEffect(keepPaid.get(), keepAfter.get(), keepBest.get(), count, seconds - 2, false);
                },
                -1, -1);
        } else {
            playWinEffect(winnings, money, bestChairs, n, seconds, false);
        }
        return;
    }

    // Everybody else folded: the last player in takes the pot.
    int winner = -1;
    for (int c = 0; c < static_cast<int>(d.hands_count) && c < chairs; ++c)
        if (stateOf(d, c) != 0 && stateOf(d, c) != 2) {
            winner = c;
            break;
        }
    // With nobody left to pay, the pot label stays as set above.
    if (winner < 0) return;
    const int seat = panel->cChair(winner);
    const int64_t win = winnings[winner];
    const int64_t after = money[winner];
    // Held at 0, so a win larger than the known pot can't make it negative.
    potValue = win < potValue ? potValue - win : 0;
    // Payout and moneyLabel build their actions when called, so the jackpot branch creates them
    // once its show is over. They hold copies of the amounts, since the caller's arrays may be
    // gone by then.
    auto payout = [panel, seat, win] {
        return eng::Spawn::create(call([panel] { panel->updatePotMoney(0, false); }),
                                  call([panel, seat, win] { panel->showMoneyEffect(seat, win, -1); }),
                                  call([panel, seat] { panel->playWin(seat); }));
    };
    auto moneyLabel = [panel, seat, after] {
        return call([panel, seat, after] { panel->updateUserInfo(seat, after, -1); });
    };
    if (jackpot) {
        panel->showEffectJackpotWon(
            [this, payout, moneyLabel] {
                runAction(eng::Sequence::create(payout(), eng::DelayTime::create(0.5f), moneyLabel()));
            },
            -1, -1);
    } else {
        runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), payout(), eng::DelayTime::create(0.5f),
                                        moneyLabel()));
    }
}

// Builds one sequence over the chairs that took part and starts it on the scene. The amounts are
// copied into the steps here, so the arrays aren't needed once this returns.
void PokerHKScene::playWinEffect(int64_t* winnings, int64_t* money, int* bestChairs, int n, int seconds,
                                 bool ownsArrays) {
    CLIENT::CRoom* room = GlobalVar::room;
    PokerHKChair* panel = getPanel();
    if (room && panel && winnings && money) {
        const int chairs = std::min(room->getMaxUser(), static_cast<int>(kChairs));
        const int count = std::max(n, 0);
        int winners = 0;
        for (int c = 0; c < chairs; ++c)
            if (winnings[c] > 0) ++winners;
        // The time is shared among the winners plus one spare part, which also avoids dividing by
        // zero when nobody won. Ten seconds and two winners give 9 / 3 = 3 s.
        const float step = static_cast<float>(seconds - 1) / static_cast<float>(winners + 1);
        const PokerHKData d = gameData();
        std::vector<eng::FiniteTimeAction*> steps;
        int remaining = winners;
        for (int c = 0; c < chairs; ++c) {
            if (stateOf(d, c) == 0) continue;
            const int seat = panel->cChair(c);
            const bool showHand =
                bestChairs && std::find(bestChairs, bestChairs + count, c) != bestChairs + count;
            // Counts down to the last winner, after whom the pot must read 0. Winnings of 0, 300,
            // 0, 200 leave 2, 1, 1, 0, so the fourth chair is the last. Losers behind it get the
            // mark too, which keeps the pot at 0.
            if (winnings[c] > 0) --remaining;
            const bool last = remaining == 0;
            const int64_t win = winnings[c];
            const int64_t after = money[c];
            steps.push_back(call([this, c, win, after, step, showHand, last] {
                highlight(c, win, after, step, showHand, last);
            }));
            // A chair among the best hands holds the sequence for one step; any other chair's
            // steps pass without a wait, so its payment overlaps with the next chair's.
            if (showHand) {
                steps.push_back(
                    call([panel, seat] { panel->updatePlayerAction(seat, ChairUI::ACTION_WIN); }));
                steps.push_back(call([panel, seat] { panel->playWin(seat); }));
                steps.push_back(eng::DelayTime::create(step));
                steps.push_back(call([panel, seat] {
                    // Five ones, a mark for each card slot of the seat, and not card ids.
                    int* lit = ChairUI::prepareCardsMem(5, 1);
                    panel->highlight(seat, lit);
                    ChairUI::deleteCardsMem(lit);
                }));
            }
            steps.push_back(call([panel, seat] { panel->updatePlayerAction(seat, ChairUI::ACTION_NONE); }));
        }
        if (!steps.empty()) runAction(eng::Sequence::create(steps));
    }
    // Outside the check above, so owned arrays are freed even when the room or the panel is gone.
    if (ownsArrays) {
        delete[] winnings;
        delete[] money;
        delete[] bestChairs;
    }
}

// Pays one chair. The payment runs on the panel, not in the scene's sequence, so the caller's own
// delays set the pace between chairs.
void PokerHKScene::highlight(int chair, int64_t win, int64_t money, float step, bool showHand,
                             bool lastWinner) {
    PokerHKChair* panel = getPanel();
    if (!panel) return;
    if (showHand) {
        PokerHKData d = gameData();
        if (chair >= 0 && chair < static_cast<int>(d.hands_count)) {
            const _CardGroup group = PokerRule::getGroupTypePokerHK(&d.hands[chair], false);
            // A hand without a type has no key and shows no name, but the payment below still goes
            // ahead.
            if (const char* key = handNameKey(group.groupType)) {
                AutoFadeText* name = AutoFadeText::create();
                name->show(util_getConfig(key, eng::Value("")).asString().c_str(), step);
                const eng::Size size = panel->getContentSize();
                name->setPosition(panel->getPositionX() + size.width * 0.5f * panel->getScaleX(),
                                  panel->getPositionY() + size.height * 0.5f * panel->getScaleY());
            }
        }
    }
    const int seat = panel->cChair(chair);
    // The last winner empties the pot whatever the sums say. From 500, wins of 300 and 190 leave
    // 200 and then 0, not 10.
    potValue = lastWinner ? 0 : (win < potValue ? potValue - win : 0);
    // Copied for the delayed label, because the next chair's call may change potValue before the
    // label is drawn.
    const int64_t pot = potValue;
    eng::CallFunc* moneyLabel = call([panel, seat, money] { panel->updateUserInfo(seat, money, -1); });
    // The payment starts a second before the step ends and the new balance follows half a second
    // later: a 3 s step pays at 2 s and updates at 2.5 s. Steps under a second pay at once.
    const float wait = std::max(step - 1.0f, 0.0f);
    if (win <= 0) {
        panel->runAction(eng::Sequence::create(eng::DelayTime::create(wait), moneyLabel));
    } else {
        panel->runAction(eng::Sequence::create(
            eng::DelayTime::create(wait),
            eng::Spawn::create(call([panel, pot] { panel->updatePotMoney(pot, false); }),
                               call([panel, seat, win] { panel->showMoneyEffect(seat, win, -1); })),
            eng::DelayTime::create(0.5f), moneyLabel));
    }
}
