// The showdown: every hand revealed, special hands celebrated, the focus player compared with
// each other player row by row (one comparison every three seconds), the jackpot, the money
// results, then the hand-over. Everything is scheduled at once as timed steps on the scene.
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BinhBar.h"
#include "BinhChair.h"
#include "BinhScene.h"
#include "CardUtils.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PlayerStates.h"
#include "UtilAsset.h"
#include "UtilSound.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "ui/VShake.h"

namespace {

using Money = std::shared_ptr<std::array<int64_t, BinhChair::kSeats>>;

constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 20.0f;

// A chair takes part when its state is arranging or shown. An index outside the seat states
// received counts as not taking part, so callers may pass a chair number without checking it
// first.
bool participating(const BinhData& d, int chair) {
    if (chair < 0 || chair >= static_cast<int>(d.seatStates_count)) return false;
    return d.seatStates[chair] == kBinhSeatArranging || d.seatStates[chair] == kBinhSeatShown;
}

// Returns 0 for a chair outside the hands received, so a single comparison with kSlots rejects
// both an unknown chair and a hand that was not dealt in full.
int dealtCount(const BinhData& d, int chair) {
    return chair >= 0 && chair < static_cast<int>(d.hands_count) ? CardUtils::countOf(d.hands[chair]) : 0;
}

// Copies the amounts into shared storage because the timed steps read them long after endGame has
// returned to its caller. A null source gives zeros; any other source must hold at least kSeats
// entries.
Money copyMoney(const int64_t* from) {
    Money to = std::make_shared<std::array<int64_t, BinhChair::kSeats>>();
    for (int i = 0; i < BinhChair::kSeats; ++i) (*to)[i] = from ? from[i] : 0;
    return to;
}

void shake(eng::Node* scene) {
    scene->runAction(VShake::actionWithDuration(kShakeSeconds, kShakeStrength));
}

}  // namespace

// Plays the bursts one after another, kFireworkStep apart, so seven bursts last 2.1 seconds. The
// offsets a and b (0 to 99) are drawn once and shared by the whole show: with a = 20 and b = 10
// the first burst is at (-70, 60) and the second at (70, 60). The lowest bit of r decides which of
// the two sounds goes with which bursts.
void BinhScene::fireworks(int seat) {
    BinhChair* panel = getPanel();
    if (!panel) return;
    const long r = lrand48();
    const float a = static_cast<float>(lrand48() % 100);
    const float b = static_cast<float>(lrand48() % 100);
    const char* soundA = (r & 1) ? Constants::ASS_SND_FIREWORK : Constants::ASS_SND_FIREWORK_ALT;
    const char* soundB = (r & 1) ? Constants::ASS_SND_FIREWORK_ALT : Constants::ASS_SND_FIREWORK;
    struct Burst {
        float x, y;
        eng::Color4F end;
        const char* sound;
    };
    const Burst bursts[kFireworkBursts] = {
        {-50 - a, 50 + b, eng::Color4F::RED, soundB},    {50 + a, 50 + b, eng::Color4F::YELLOW, soundA},
        {0, -50 - b, eng::Color4F::BLUE, soundB},        {-50 - a, -50 - b, eng::Color4F::RED, soundB},
        {50 + a, -50 - b, eng::Color4F::YELLOW, soundA}, {0, 50 + b, eng::Color4F::BLUE, soundB},
        {0, -50 - b, eng::Color4F::BLUE, soundB},
    };
    const std::string star = util_getAssetName(Constants::ASS_ICO_STAR);
    std::vector<eng::FiniteTimeAction*> steps;
    for (const Burst& burst : bursts) {
        steps.push_back(eng::DelayTime::create(kFireworkStep));
        // The burst and the star name are captured by value, since the local array is gone by the
        // time the step runs.
        steps.push_back(eng::CallFunc::create([panel, seat, burst, star] {
            panel->showParticle(seat, Constants::ASS_PARTICLE_CARDGAME_FIREWORK, star, burst.x, burst.y, true,
                                eng::Color4F::WHITE, burst.end);
            util_playSoundNoResponse(burst.sound, false);
        }));
    }
    runAction(eng::Sequence::create(steps));
}

void BinhScene::endGame(int64_t* moneyAfter, int64_t* moneyDelta, _CardGroup* hands, float, int* types,
                        int jackpotChair) {
    resultPending = true;
    eng::log("#binh scene end game");
    running = false;
    const Money after = copyMoney(moneyAfter);
    const Money delta = copyMoney(moneyDelta);
    CLIENT::CRoom* room = GlobalVar::room;
    BinhChair* panel = getPanel();
    if (!room || !panel || !hands || !types) return;
    // The loops stop at the smaller of the room's size and kSeats, because the money copies and
    // the shown flags have only kSeats entries.
    const int n = room->getMaxUser() < BinhChair::kSeats ? room->getMaxUser() : BinhChair::kSeats;
    const int me = room->myChair;
    const BinhData d = gameData();

    for (int i = 0; i < n; ++i) {
        if (!participating(d, i)) continue;
        panel->updateBinhStatus(panel->cChair(i), BinhChair::kStatusReady);
        // The player's own dial is left out here; it is ended in the reveal loop, together with
        // the other revealed seats.
        if (i != me) panel->endTimeoutTurn(panel->cChair(i));
    }
    if (bar) bar->setState(BinhBar::kStateNone);

    // The focus is the chair whose hand is compared with the others. It is the player's own chair
    // when he is in the hand, otherwise the first chair taking part. If there is none, it falls
    // back to his own chair or to 0, so that types[focus] never gets a negative index.
    int focus = -1;
    if (me >= 0 && me < n && stateOf(d, me) != kBinhSeatOut) {
        focus = me;
    } else {
        resultPending = false;
        for (int i = 0; i < n && focus < 0; ++i)
            if (participating(d, i)) focus = i;
        if (focus < 0) focus = me >= 0 && me < n ? me : 0;
    }
    const bool focusSpecial = BinhChair::checkBao(types[focus]);
    panel->enableOrderCard(false, -1);
    panel->updateJackpot(room->jackpotMoney, false);

    // Reveal every hand that was dealt and is still in the game.
    int revealed = 0;
    bool shown[BinhChair::kSeats] = {};
    for (int i = 0; i < n; ++i) {
        if (dealtCount(d, i) != BinhChair::kSlots || !participating(d, i)) continue;
        // The work is done on a copy, so filling in cards below leaves the caller's hand as it
        // was.
        _CardGroup hand = hands[i];
        CardUtils::syncCounts(hand);
        bool valid = true;
        for (int k = 0; k < CardUtils::countOf(hand); ++k)
            valid = valid && CardUtils::isValidCard(hand.cards[k]);
        if (!valid || CardUtils::countOf(hand) > BinhChair::kSlots) {
            eng::log("binh table: the result's hand of chair %d holds a card outside the deck; not shown", i);
            continue;
        }
        const _CardGroup& dealt = d.hands[i];
        // When the result holds a different number of cards than were dealt, the dealt cards it
        // lacks are added to it. A result with 10 of the 13 cards gets the other 3, and an empty
        // one gets the whole dealt hand.
        if (CardUtils::countOf(hand) != CardUtils::countOf(dealt))
            for (int k = 0; k < CardUtils::countOf(dealt); ++k)
                if (dealt.cards[k] >= 0 && CardUtils::getCardIndex(hand, dealt.cards[k]) < 0)
                    CardUtils::addCard(hand, dealt.cards[k]);
        // Cards go in from index 1, as index 0 is kept for the count; a slot without a card keeps
        // the filler -3.
        int* cards = ChairUI::prepareCardsMem(BinhChair::kSlots, -3);
        for (int k = 0; k < CardUtils::countOf(hand) && k < BinhChair::kSlots; ++k)
            cards[k + 1] = hand.cards[k];
        const int s = panel->cChair(i);
        panel->endTimeoutTurn(s);
        panel->updateBinhCards(s, cards, false, BinhChair::checkBao(types[i]) || focusSpecial);
        ChairUI::deleteCardsMem(cards);
        panel->setBinhGroupLbls(s);
        shown[i] = true;
        ++revealed;
    }

    // With one hand revealed there is nobody to compare it with, so the money is shown at once and
    // the hand-over follows after kSingleHandOver seconds.
    if (revealed == 1) {
        showOverallResult(after->data(), delta->data());
        eng::Action* handOver = eng::Sequence::create(eng::DelayTime::create(kSingleHandOver),
                                                      eng::CallFunc::create([this] { handleEndGameDone(); }));
        handOver->setTag(kActionHandOver);
        runAction(handOver);
        return;
    }

    bool fireworksShown = false;
    // The special hand is celebrated before the focus moves on, because the status and the
    // fireworks belong to its own seat. If every shown hand is special, the focus stays where it
    // is and the loop below schedules no comparison.
    if (focusSpecial) {
        const int s = panel->cChair(focus);
        panel->updateBinhStatus(s, types[focus]);
        fireworks(s);
        shake(this);
        fireworksShown = true;
        // The comparisons are shown for the first player in the game without a special hand.
        for (int i = 0; i < n; ++i)
            if (shown[i] && !BinhChair::checkBao(types[i])) {
                focus = i;
                break;
            }
    }
    // Worked out only now, since the focus may just have moved and checkBinhLung is asked by seat,
    // after the reveal has given the panel its cards.
    const int focusType =
        panel->checkBinhLung(panel->cChair(focus)) ? BinhChair::TYPE_LUNG : BinhChair::TYPE_BINH;

    // Here s counts steps of kStepSeconds, and each scheduled item moves it on by one. With four
    // ordinary hands there are 3 rows times 3 opponents, so 9 comparisons: the first at 0.5 * 3 =
    // 1.5 seconds, the last at 8.5 * 3 = 25.5. The money follows at 28.5 and the hand-over at
    // 34.5; a jackpot moves both back by 3 seconds.
    float s = kFirstStep;
    // The row is the outer loop, so the focus meets each opponent in one row before the next row
    // starts.
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < n; ++i) {
            if (i == focus || dealtCount(d, i) != BinhChair::kSlots) continue;
            const int si = panel->cChair(i);
            const int* seatCards = panel->seatCards[si];
            // A seat whose hand was not revealed has no cards on the panel and takes up no step in
            // the schedule.
            if (!seatCards || seatCards[0] == 0) continue;
            // A special hand is not compared: its status is set right away and s does not move.
            // The branch is reached once per row, so the shake is tied to the first row and
            // fireworksShown keeps the show from starting again.
            if (BinhChair::checkBao(types[i])) {
                if (!fireworksShown) fireworks(si);
                panel->updateBinhStatus(si, types[i]);
                if (k == 0) shake(this);
                fireworksShown = true;
                continue;
            }
            if (BinhChair::checkBao(types[focus])) continue;  // every hand special: nothing to compare
            const int otherType = panel->checkBinhLung(si) ? BinhChair::TYPE_LUNG : BinhChair::TYPE_BINH;
            const int chairA = focus;
            runAction(eng::Sequence::create(eng::DelayTime::create(kStepSeconds * s),
                                            eng::CallFunc::create([this, chairA, i, k, focusType, otherType] {
                                                compare2players(chairA, i, k, focusType, otherType);
                                            })));
            s += 1;
        }
    }
    if (jackpotChair >= 0 && jackpotChair < n) {
        const int seat = panel->cChair(jackpotChair);
        // The amount is read now, so a later change of the room's jackpot does not alter what the
        // effect shows.
        const int64_t amount = room->jackpotMoney;
        runAction(eng::Sequence::create(eng::DelayTime::create(kStepSeconds * s),
                                        eng::CallFunc::create([panel, seat, amount] {
                                            panel->showEffectJackpotWon([] {}, seat, amount);
                                        })));
        s += 1;
    } else if (jackpotChair >= n) {
        eng::log("binh table: a jackpot for chair %d, outside the table, is not shown", jackpotChair);
    }
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kStepSeconds * s),
        eng::CallFunc::create([this, after, delta] { showOverallResult(after->data(), delta->data()); })));
    // Two steps, 6 seconds, are left between the money results and the hand-over. The tag lets
    // this action be found apart from the other timed steps.
    eng::Action* handOver = eng::Sequence::create(eng::DelayTime::create(kStepSeconds * (s + 2)),
                                                  eng::CallFunc::create([this] { handleEndGameDone(); }));
    handOver->setTag(kActionHandOver);
    runAction(handOver);
    if (bar) bar->setVisible(false);
    if (room->ownerChair == me && changeBetButton) changeBetButton->setVisible(false);
}

// Turns chairs into panel seats only when the step runs. The row, chi, runs from 0 to 2 in the
// calls made by endGame.
void BinhScene::compare2players(int chairA, int chairB, int chi, int typeA, int typeB) {
    BinhChair* panel = getPanel();
    if (!panel) return;
    panel->group2Players(panel->cChair(chairA), panel->cChair(chairB), chi, typeA, typeB);
}

// Runs directly from endGame for a single revealed hand and as a timed step otherwise, so the
// hand's record and the room are fetched again here instead of being handed over.
void BinhScene::showOverallResult(int64_t* moneyAfter, int64_t* moneyDelta) {
    BinhChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!panel || !room || !moneyAfter || !moneyDelta) return;
    panel->group2Players(-1, -1, -1, 0, 0);
    const BinhData d = gameData();
    const int n = room->getMaxUser() < BinhChair::kSeats ? room->getMaxUser() : BinhChair::kSeats;
    for (int i = 0; i < n; ++i) {
        const int s = panel->cChair(i);
        if (stateOf(d, i) != kBinhSeatOut) panel->updateUserInfo(s, moneyAfter[i], 0);
        // The input is ordered by chair but moneyChange by seat, hence the conversion. It must be
        // filled before showMoneyResultEffect, which is given no amounts of its own.
        if (s >= 0 && s < BinhChair::kSeats) panel->moneyChange[s] = moneyDelta[i];
    }
    if (room->myChair >= 0 && room->myChair < n && stateOf(d, room->myChair) != kBinhSeatOut)
        panel->focusSeat = 0;
    panel->showMoneyResultEffect();
}
