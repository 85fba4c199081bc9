// The end of a hold'em hand on the table: the pot gathered, the hands still in turned face up,
// each winner's best five cards highlighted with the hand's name, the pot paid out winner by winner
// with flying money, and every seat's new table money; a hand everybody else folded is paid in a
// short form without revealing cards. A hand that pays the jackpot shows the jackpot first.
#include <algorithm>
#include <memory>
#include <vector>

#include "ClientRoom.h"
#include "GamePokerUSScene.h"
#include "GlobalVar.h"
#include "PlayerStates.h"
#include "PokerBar.h"
#include "PokerChair.h"
#include "PokerRule.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "ui/AutoFadeText.h"

namespace {

// Indexed by a hand's groupType, 0 to 9, so the order here must stay the same as the numbering
// used by PokerRule. The entries are configuration keys, not the words shown.
const char* const kHandNames[10] = {
    "groupHighCard", "groupPair",      "groupTwoPairs",  "groupThreeKinds",    "groupStraight",
    "groupFlush",    "groupFullHouse", "groupFourKinds", "groupStraightFlush", "groupRoyalFlush"};

using SharedFlags = std::shared_ptr<int>;
// Builds a counted array with the values from index 1, so {1, 0} puts 1 at index 1 and 0 at index
// 2. The shared pointer frees it through ChairUI when the last step holding it is gone, which lets
// deferred steps keep it without an owner of their own.
SharedFlags flagsOf(std::initializer_list<int> flags) {
    int* array = ChairUI::prepareCardsMem(static_cast<unsigned>(flags.size()), 0);
    int i = 1;
    for (int f : flags) array[i++] = f;
    return SharedFlags(array, [](int* p) { ChairUI::deleteCardsMem(p); });
}

// Bounded by the stated count and by the array's capacity, so a count that is too large cannot
// lead the search past the end.
bool inGroup(const _CardGroup& group, int card) {
    for (int i = 0; i < group.cardCount && i < static_cast<int>(group.cards_count); ++i)
        if (group.cards[i] == card) return true;
    return false;
}

// A chair outside the record counts as out, which makes the callers skip it.
int stateOf(const PokerUSData& d, int chair) {
    return chair >= 0 && chair < static_cast<int>(d.playerState_count) ? d.playerState[chair]
                                                                       : kPokerPlayerOut;
}

eng::CallFunc* call(std::function<void()> f) {
    return eng::CallFunc::create(std::move(f));
}

}  // namespace

void GamePokerUSScene::handleGameResult(int* winners, int winnerCount, int64_t* wins, int64_t* tableMoney,
                                        int seconds) {
    VantoScene::handleGameResult(winners, winnerCount, wins, tableMoney, seconds);
    // A result can end the player's turn without another turn being announced, so the open turn is
    // closed here and counted as run out if he sent nothing.
    closeMyTurn();
    if (actionBar) {
        actionBar->setDisableState(kBarDisableNotInHand);
        actionBar->changeState(kBarStatePreselect);
        actionBar->setVisible(false);
    }
    CLIENT::CRoom* room = GlobalVar::room;
    PokerChair* panel = getPanel();
    if (!room || !panel || !wins || !tableMoney) return;
    const PokerUSData d = gameData();
    // Starts from the whole pot; highlight then takes each payment off this value as the winners
    // are shown.
    potValue = d.pot;
    panel->updatePotMoney(d.pot, true);
    const int n = std::min(room->getMaxUser(), static_cast<int>(d.playerState_count));
    // Counts only chairs whose state is exactly kPokerPlayerIn. Two or more lead to the reveal of
    // cards, fewer to the short payout below.
    int stillIn = 0;
    for (int c = 0; c < n; ++c)
        if (d.playerState[c] == kPokerPlayerIn) ++stillIn;
    const bool jackpot = room->jackpotCountdown == 1;

    if (stillIn >= 2) {
        // The hands still in, and the folded ones their owners chose to show, face up.
        for (int c = 0; c < n && c < static_cast<int>(d.hands_count); ++c) {
            if (d.playerState[c] == kPokerPlayerOut) continue;
            if (d.playerState[c] == kPokerPlayerFolded && !d.hands[c].isShown) continue;
            const int count = std::min<int>(d.hands[c].cardCount, static_cast<int>(d.hands[c].cards_count));
            if (count < 1) continue;
            int* cards = ChairUI::prepareCardsMem(count, -1);
            for (int i = 0; i < count; ++i) cards[i + 1] = d.hands[c].cards[i];
            panel->updateCards(panel->cChair(c), cards, true);
            ChairUI::deleteCardsMem(cards);
        }
        if (jackpot) {
            // Copies that live with the completion, whenever (or whether) the jackpot show ends.
            const int count = std::max(winnerCount, 0);
            // These copies read getMaxUser entries from each money array and count entries from
            // winners, so the caller's arrays must be at least that long.
            auto money = std::make_shared<std::vector<int64_t>>(tableMoney, tableMoney + room->getMaxUser());
            auto paid = std::make_shared<std::vector<int64_t>>(wins, wins + room->getMaxUser());
            auto list = std::make_shared<std::vector<int>>(winners, winners + count);
            panel->showEffectJackpotWon(
                [this, money, paid, list, count, seconds] {
                    // The vectors own their memory, so ownsArrays has to be false; otherwise the
                    // arrays would be deleted twice. Two seconds are taken off for the payout:
                    // with 8 seconds and two paid chairs, each step lasts 6 / 3 = 2 seconds.
                    playEffectWin(money->data(), paid->data(), list->data(), count, seconds - 2, false);
                },
                -1, -1);
        } else {
            playEffectWin(tableMoney, wins, winners, winnerCount, seconds, false);
        }
        return;
    }

    // Everybody else folded: the one chair left takes the pot.
    int winner = -1;
    // Takes the first chair that is neither out nor folded, bounded by the record and by the room.
    // If no chair qualifies, nothing is paid on the screen.
    for (int c = 0; c < static_cast<int>(d.hands_count) && c < room->getMaxUser(); ++c)
        if (stateOf(d, c) != kPokerPlayerOut && stateOf(d, c) != kPokerPlayerFolded) {
            winner = c;
            break;
        }
    if (winner < 0) return;
    const int seat = panel->cChair(winner);
    const int64_t win = wins[winner];
    const int64_t money = tableMoney[winner];
    potValue = potValue > win ? potValue - win : 0;
    // The payout and the money label are built when called, so in the jackpot case their actions
    // are created only once the jackpot show has ended. The Spawn starts the pot, the flying money
    // and the win effect together.
    auto payout = [panel, seat, win] {
        return eng::Spawn::create(call([panel] { panel->updatePotMoney(0, false); }),
                                  call([panel, seat, win] { panel->showMoneyEffect(seat, win, -1); }),
                                  call([panel, seat] { panel->playWin(seat); }));
    };
    auto moneyLabel = [panel, seat, money] {
        return call([panel, seat, money] { panel->updateUserInfo(seat, money, -1); });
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

// Lines up the chairs in a single sequence and gives each listed winner an equal share of the
// time. The divisor is the number of paid chairs plus one, which leaves a share over and avoids
// dividing by zero: 9 seconds and two paid chairs give steps of 3 seconds. A chair that is paid
// but not in the winners list adds no delay.
void GamePokerUSScene::playEffectWin(int64_t* tableMoney, int64_t* wins, int* winners, int winnerCount,
                                     int seconds, bool ownsArrays) {
    CLIENT::CRoom* room = GlobalVar::room;
    PokerChair* panel = getPanel();
    if (room && panel && tableMoney && wins) {
        const int n = room->getMaxUser();
        int paidChairs = 0;
        for (int c = 0; c < n; ++c)
            if (wins[c] > 0) ++paidChairs;
        const float step = static_cast<float>(seconds) / static_cast<float>(paidChairs + 1);
        const PokerUSData d = gameData();
        std::vector<eng::FiniteTimeAction*> steps;
        int found = 0;
        // Counts the paid chairs still to come. At 0 the current payment is the last one, and
        // highlight then empties the pot whatever the subtraction would leave.
        int remaining = paidChairs;
        for (int c = 0; c < n; ++c) {
            if (stateOf(d, c) == kPokerPlayerOut) continue;
            const int seat = panel->cChair(c);
            const bool isWinner = winners && std::find(winners, winners + std::max(winnerCount, 0), c) !=
                                                 winners + std::max(winnerCount, 0);
            if (isWinner) ++found;
            if (wins[c] > 0) --remaining;
            const int64_t money = tableMoney[c];
            const int64_t win = wins[c];
            const bool last = remaining == 0;
            // The amounts are captured by value, so the steps do not need the arrays after this
            // function returns.
            steps.push_back(call([this, c, money, win, step, isWinner, last] {
                highlight(c, money, win, step, isWinner, last);
            }));
            if (isWinner) {
                // Once the step is over, both hole cards get the same flag again, which undoes the
                // marking of the best five made by highlight.
                SharedFlags white = flagsOf({1, 1});
                steps.push_back(
                    call([panel, seat] { panel->updatePlayerAction(seat, ChairUI::ACTION_WIN); }));
                steps.push_back(call([panel, seat] { panel->playWin(seat); }));
                steps.push_back(eng::DelayTime::create(step));
                steps.push_back(call([panel, seat, white] { panel->highlight(seat, white.get()); }));
            }
            steps.push_back(call([panel, seat] { panel->updatePlayerAction(seat, ChairUI::ACTION_NONE); }));
            // After the last listed winner the board's five flags all go back to 1 as a timed
            // step. The direct call does the same at once, while the sequence is still being
            // built.
            if (found == winnerCount) {
                SharedFlags board = flagsOf({1, 1, 1, 1, 1});
                panel->highlightPCards(board.get());
                steps.push_back(call([panel, board] { panel->highlightPCards(board.get()); }));
            }
        }
        if (!steps.empty()) runAction(eng::Sequence::create(steps));
    }
    // By now the steps hold copies of the values, so the arrays can go even though the sequence
    // has yet to play. They must have been allocated with new[].
    if (ownsArrays) {
        delete[] tableMoney;
        delete[] wins;
        delete[] winners;
    }
}

// Runs as a step of playEffectWin for each chair that is not out. For a winner it marks the cards
// that make up the best hand; for any chair it then schedules the pot and money labels.
void GamePokerUSScene::highlight(int chair, int64_t tableMoney, int64_t win, float step, bool isWinner,
                                 bool lastPayout) {
    PokerChair* panel = getPanel();
    if (!panel) return;
    const int seat = panel->cChair(chair);
    if (isWinner) {
        PokerUSData d = gameData();
        if (chair >= 0 && chair < static_cast<int>(d.hands_count)) {
            _CardGroup hand = d.hands[chair];
            _CardGroup board = d.publicCards;
            // The rule is given copies, while the flags below are taken from d, so they follow the
            // order in which the cards lie on the table.
            const _CardGroup best = PokerRule::findBestGroup(hand, board);
            const int holes = std::min<int>(hand.cardCount, static_cast<int>(hand.cards_count));
            // One flag per hole card: if only the second is among the best five, the result is {0,
            // 1}. A missing card is never looked up and gets 0.
            SharedFlags own = flagsOf({holes > 0 && inGroup(best, d.hands[chair].cards[0]) ? 1 : 0,
                                       holes > 1 && inGroup(best, d.hands[chair].cards[1]) ? 1 : 0});
            panel->highlight(seat, own.get());
            SharedFlags pub = flagsOf({0, 0, 0, 0, 0});
            const int dealt =
                std::min<int>(std::min<int>(d.publicCards.cardCount, d.publicCards.cards_count), 5);
            // Board cards not dealt yet keep the flag 0; dealt is capped at 5, the size of the
            // flag array.
            for (int i = 0; i < dealt; ++i) pub.get()[i + 1] = inGroup(best, d.publicCards.cards[i]) ? 1 : 0;
            panel->highlightPCards(pub.get());
            if (best.groupType >= 0 && best.groupType <= 9) {
                AutoFadeText* name = AutoFadeText::create();
                name->show(util_getConfig(kHandNames[best.groupType], eng::Value("")).asString().c_str(),
                           step);
                const eng::Size size = panel->getContentSize();
                name->setPosition(panel->getPositionX() + size.width * 0.5f * panel->getScaleX(),
                                  panel->getPositionY() + size.height * 0.5f * panel->getScaleY());
            }
        }
    }
    // With a pot of 1000 and payments of 600 and 400 the value goes to 400 and then to 0. The last
    // payout sets 0 directly, so no remainder stays on the table.
    potValue = lastPayout ? 0 : (potValue > win ? potValue - win : 0);
    // The label step runs after a wait, when the next chair may already have changed potValue, so
    // this chair's own result is kept.
    const int64_t newPot = potValue;
    eng::CallFunc* moneyLabel =
        call([panel, seat, tableMoney] { panel->updateUserInfo(seat, tableMoney, -1); });
    // The money sets off one second before the step ends: a step of 3 seconds waits 2, and a step
    // of 1 second or less does not wait at all.
    const float wait = std::max(step - 1.0f, 0.0f);
    if (win <= 0) {
        panel->runAction(eng::Sequence::create(eng::DelayTime::create(wait), moneyLabel));
    } else {
        // Runs on the panel beside the scene's own sequence, which for a winner is in its delay at
        // that time.
        panel->runAction(eng::Sequence::create(
            eng::DelayTime::create(wait),
            eng::Spawn::create(call([panel, newPot] { panel->updatePotMoney(newPot, false); }),
                               call([panel, seat, win] { panel->showMoneyEffect(seat, win, -1); })),
            eng::DelayTime::create(0.5f), moneyLabel));
    }
}
