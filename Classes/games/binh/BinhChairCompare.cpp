// The showdown on the seats panel: one row of two players compared in an overlay above the table,
// then every seat's money result, the sweeps and the money flying between the players.
#include <cstdlib>
#include <vector>

#include "BaseScene.h"
#include "BinhChair.h"
#include "CardUtils.h"
#include "ClientBinh.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PokerRule.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/AutoFadeText.h"
#include "ui/TextBMFont.h"

namespace {

// A call to group2Players stages one row of one pair: it dims the hands on the panel, fans the row
// out in an overlay on the current scene, decides the winner and prints both outcomes. What
// carries over between calls is kept in the tags of the overlay's children, which tell a new row
// from a further opponent in the same row. It also leaves the focus player in focusSeat, which
// showMoneyResultEffect reads afterwards to choose whose payments to animate. A call with seatA at
// -1 takes the overlay down and leaves focusSeat as it was.
const eng::Color3B kGreyCard(190, 190, 190);
constexpr int kTagTitle = 200;
// The tag of the focus player's label is this plus 10 * seat + row, so seat 2 in the second row
// gets 121. The highest value, 132 for seat 3, stays clear of the row titles, which start at 200.
constexpr int kTagFocusLabel = 100;
constexpr int kZResultLabel = 50;
constexpr float kLabelDelay = 1.5f;
constexpr float kResultTextDelay = 3.0f;
constexpr float kFanStep = 100.0f;
constexpr float kLabelDrop = 140.0f;
constexpr float kSmokeDrop = -110.0f;

// A missing key gives an empty string, so callers can join the result to other text without
// testing it.
std::string textOf(const char* key) {
    const eng::Value value = util_getConfig(key, eng::Value());
    return value.isNull() ? std::string() : value.asString();
}

// The sign comes from the flag alone and the amount is made positive first: -500 with plus false
// gives "- $" followed by the shortened 500, not a double minus.
std::string moneyText(int64_t amount, bool plus) {
    return std::string(plus ? "+ $" : "- $") + util_moneyShorten(amount < 0 ? -amount : amount);
}

// Seats 1 and 2 lay their cards out right to left.
bool rightToLeft(int seat) {
    return seat == 1 || seat == 2;
}

// Tag 0 goes on the inner label, because the node returned is the glow wrapper; group2Players
// looks that tag up inside the wrapper to change the text later.
eng::Node* makeLabel(const std::string& text, const eng::Color3B& colour) {
    eng::Label* label =
        eng::Label::createWithBMFont(Constants::ASS_FONT_EFFECT, text, eng::TextHAlignment::CENTER);
    label->setColor(colour);
    label->setTag(0);
    return util_textWithGlow(label);
}

void showLater(eng::Node* node, float seconds) {
    node->setVisible(false);
    node->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::Show::create()));
}

// The label keeps its present text until the delay has run, so a colour set in the meantime shows
// on the old text first.
void textLater(eng::ui::TextBMFont* label, const std::string& text) {
    label->runAction(eng::Sequence::create(eng::DelayTime::create(kResultTextDelay),
                                           eng::CallFunc::create([label, text] { label->setString(text); })));
}

}  // namespace

// Compares row chi (0 to 2) of seatA, the focus player, with the same row of seatB. A type of
// TYPE_LUNG makes that side lose the row whatever its cards are, unless both are fouled. Negative
// values are special requests: seatA at -1 clears the display, and seatA with both seatB and chi
// at -1 just dims seatA's hand.
void BinhChair::group2Players(int seatA, int seatB, int chi, int typeA, int typeB) {
    if (seatA >= 0 && seatB >= 0) {
        if (!validSeat(seatA) || !validSeat(seatB) || chi < 0 || chi > 2) return;
        // Both hands must be complete and known before anything on screen changes. Entry 0 holds
        // the count and entries 1 to 13 the card ids, where a negative id rejects the call.
        for (int seat : {seatA, seatB}) {
            const int* cards = seatCards[seat];
            if (!cards || cards[0] != kSlots) return;
            for (int i = 1; i <= kSlots; ++i)
                if (cards[i] < 0) return;
        }
    }
    eng::Node* scene = GlobalVar::curScene;
    CLIENT::GameLogicBinh* binh = logic();
    if (!scene || !GlobalVar::room || !binh || !_rootWidget) return;
    eng::Node* mini = miniPanel();
    eng::Node* overlay = scene->getChildByTag(kTagOverlay);
    // True when the overlay has no label yet for this focus seat and row, which marks the first
    // opponent of the row. With seatA at -1 the tag falls below those the labels use, so the
    // clearing call also goes through the reset that follows.
    const bool chiStart = !overlay || !overlay->getChildByTag(kTagFocusLabel + 10 * seatA + chi);
    const int seats = GlobalVar::room->getMaxUser();
    // Undoes the dimming, hiding and raised z order of the previous row. Further opponents in the
    // same row skip this, so the cards of those already compared stay as they were left.
    if (chiStart) {
        for (int i = 0; i < kSlots; ++i) {
            for (int j = 0; j < seats && j < MAX_SEATS; ++j)
                if (eng::Node* card = _rootWidget->getChildByTag(kTagCard + 100 * j + i)) {
                    card->setVisible(true);
                    card->setColor(eng::Color3B::WHITE);
                }
            if (eng::Node* card = mini ? mini->getChildByTag(kTagCard + i) : nullptr) {
                card->setColor(eng::Color3B::WHITE);
                card->setLocalZOrder(cardZ(i));
            }
        }
    }
    // The reset has already restored the panel's cards, so removing the overlay is all that
    // remains.
    if (seatA == -1) {
        if (overlay) {
            overlay->removeAllChildren();
            overlay->removeFromParent();
        }
        return;
    }
    focusSeat = seatA;
    const float S = getScale();
    if (!overlay) {
        overlay = eng::Node::create();
        overlay->setContentSize(util_getScreenSize());
        overlay->setAnchorPoint(eng::Vec2(0, 0));
        overlay->setPosition(0, 0);
        scene->addChild(overlay, kZOverlay, kTagOverlay);
    }
    if (chiStart) {
        // The fans, labels and title of the previous row shrink for 0.2 seconds before they go, so
        // they briefly share the overlay with the new row's nodes.
        const std::vector<eng::Node*> old = overlay->getChildren();
        for (eng::Node* child : old)
            child->runAction(
                eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.5f * S), eng::RemoveSelf::create()));
    }
    for (int i = 0; i < kSlots; ++i) {
        // Row 1 covers slots 5 to 9. Row 2 would reach slot 14, but the loop ends at 12, which
        // leaves its three cards. A chi of -1 matches no slot, so the whole hand turns grey.
        const bool inside = i >= 5 * chi && i < 5 * chi + 5;
        for (int seat : {seatA, seatB})
            if (eng::Node* card = _rootWidget->getChildByTag(kTagCard + 100 * seat + i)) {
                card->setColor(kGreyCard);
                // The compared row is hidden on the panel because enlarged copies of it are drawn
                // in the overlay.
                card->setVisible(!inside);
            }
        if (seatA == 0 && mini)
            if (eng::Node* card = mini->getChildByTag(kTagCard + i)) {
                card->setColor(inside ? eng::Color3B::WHITE : kGreyCard);
                // The compact hand has no enlarged copy, so its own row is lifted instead: slots 5
                // to 9 get z 20 to 24. The other slots return to their normal order, which drops a
                // row lifted earlier.
                if (chi >= 1) card->setLocalZOrder(inside ? i + 15 : cardZ(i));
            }
    }
    if (chi < 0) return;

    // The title is shared by the opponents of a row, so it is added just once and shows the row
    // counted from 1.
    if (!overlay->getChildByTag(kTagTitle + chi)) {
        eng::Node* title = makeLabel(textOf("chi") + std::to_string(chi + 1), eng::Color3B::GREEN);
        const eng::Size size = _rootWidget->getContentSize();
        title->setPosition(getPositionX() + size.width * S / 2, getPositionY() + size.height * S / 2 + 70);
        overlay->addChild(title, 0, kTagTitle + chi);
    }

    const int n = chi == 2 ? 3 : 5;
    auto groupOf = [&](int seat) {
        _CardGroup g = CardUtils::emptyGroup();
        // The stored ids start at entry 1, hence the extra 1: row 1 reads entries 6 to 10.
        for (int k = 0; k < n; ++k) CardUtils::addCard(g, seatCards[seat][5 * chi + k + 1]);
        return binh->findBestGroup(g);
    };
    _CardGroup ga = groupOf(seatA);
    _CardGroup gb = groupOf(seatB);
    // From here on 1 means seatA wins the row, -1 means seatB wins and 0 is a draw. A single
    // fouled side overrides the comparison of the cards.
    int result = PokerRule::compare2GroupBinh(&ga, &gb, true);
    if (typeA == TYPE_LUNG && typeB == TYPE_LUNG)
        result = 0;
    else if (typeA == TYPE_LUNG)
        result = -1;
    else if (typeB == TYPE_LUNG)
        result = 1;

    // Where each player's fan and label go, in the overlay's space.
    auto origin = [overlay](eng::Node* node) {
        return overlay->convertToNodeSpace(node->convertToWorldSpace(eng::Vec2()));
    };
    // These flags are set when a seat's cards are children of the layout root. A seat shown by the
    // compact hand leaves its flag false and gets no enlarged fan, just a position for its label.
    bool aFirst = false;
    bool bFirst = false;
    eng::Vec2 pa;
    eng::Vec2 pb;
    // Slot 10, the first of the last row, anchors the fan whichever row is compared. The point is
    // moved to the card's top edge, and to its right edge for seats laid out right to left, to
    // match the top corner anchors chosen below.
    if (eng::Node* node = _rootWidget->getChildByTag(kTagCard + 100 * seatA + 10)) {
        aFirst = true;
        pa = origin(node);
        if (rightToLeft(seatA)) pa.x += node->getBoundingBox().size.width * S;
        pa.y += node->getBoundingBox().size.height * S;
    } else if (eng::Node* compact = mini ? mini->getChildByTag(kTagCard + 100 * seatA + 5 * chi) : nullptr) {
        pa = origin(compact);
        if (rightToLeft(seatA)) pa.x += compact->getBoundingBox().size.width * S;
        if (seatA == 0) pa.x += 282 * S;
        pa.y += compact->getBoundingBox().size.height * S * mini->getScale();
        // The compact hand sits low on the screen: its label goes beside the row, not under it.
        if (seatA == 0) pa.y += kLabelDrop;
    }
    if (eng::Node* node = _rootWidget->getChildByTag(kTagCard + 100 * seatB + 10)) {
        bFirst = true;
        pb = origin(node);
        if (rightToLeft(seatB)) pb.x += (node->getContentSize().width - 70) * node->getScale() * S;
        pb.y += node->getContentSize().height * node->getScale() * S;
    } else if (eng::Node* compact = mini ? mini->getChildByTag(kTagCard + 100 * seatB + 10) : nullptr) {
        pb = origin(compact);
        pb.y += compact->getContentSize().height * compact->getScale() * S * mini->getScale();
    }
    const eng::Vec2 anchorA = rightToLeft(seatA) ? eng::Vec2(1, 1) : eng::Vec2(0, 1);
    const eng::Vec2 anchorB = rightToLeft(seatB) ? eng::Vec2(1, 1) : eng::Vec2(0, 1);
    const float dA = rightToLeft(seatA) ? -1.0f : 1.0f;
    const float dB = rightToLeft(seatB) ? -1.0f : 1.0f;

    for (int k = 0; k < n && k < CardUtils::countOf(ga) && k < CardUtils::countOf(gb); ++k) {
        // The card further right covers its neighbour in both directions. Left to right, z rises
        // with k; right to left, card 0 is the rightmost and gets 5, card 1 to its left gets 4,
        // and so on.
        const int z = [&](int seat) { return rightToLeft(seat) ? 5 - k : k; }(seatA);
        // The focus player's fan is drawn for the first opponent and stays up while further
        // opponents are compared in the same row.
        if (chiStart && aFirst) {
            const std::string face = getCardTextureName(ga.cards[k], false, true);
            if (eng::Sprite* card = eng::Sprite::createWithSpriteFrameName(face)) {
                card->setAnchorPoint(anchorA);
                card->setPosition(pa.x + k * dA * kFanStep * S, pa.y);
                card->setScale(S);
                overlay->addChild(card, z);
            }
            // The hidden panel card takes the same face as its enlarged copy, so it is already
            // face up when a later call makes it visible again.
            if (auto* under = dynamic_cast<eng::Sprite*>(
                    _rootWidget->getChildByTag(kTagCard + 100 * seatA + 5 * chi + k)))
                under->setSpriteFrame(face);
        }
        if (bFirst) {
            const std::string face = getCardTextureName(gb.cards[k], false, true);
            if (eng::Sprite* card =
                    eng::Sprite::createWithSpriteFrameName(getCardFoldTextureName(false, true))) {
                card->setAnchorPoint(anchorB);
                card->setPosition(pb.x + k * dB * kFanStep * S, pb.y);
                card->setScale(0.7f * S);
                overlay->addChild(card, rightToLeft(seatB) ? 5 - k : k);
                // The flip is a squeeze: the card grows to full size, waits 0.1 seconds longer for
                // each place in the row, narrows to a sliver, changes its frame while almost
                // edge-on and widens again. Card 2 changes its face 0.9 seconds after the start.
                card->runAction(
                    eng::Sequence::create(eng::ScaleTo::create(0.5f, S), eng::DelayTime::create(0.1f * k),
                                          eng::ScaleTo::create(0.2f, 0.1f, S),
                                          eng::CallFunc::create([card, face] { card->setSpriteFrame(face); }),
                                          eng::ScaleTo::create(0.2f, S, S)));
            }
            if (auto* under = dynamic_cast<eng::Sprite*>(
                    _rootWidget->getChildByTag(kTagCard + 100 * seatB + 5 * chi + k)))
                under->setSpriteFrame(face);
        }
    }
    // Relies on the group types being numbered in rising strength; one strong row on either side
    // is enough for the sound.
    if (ga.groupType >= PokerRule::TYPE_FOUR_OF_A_KIND || gb.groupType >= PokerRule::TYPE_FOUR_OF_A_KIND)
        util_playSound(Constants::ASS_SND_ALLIN, false);

    std::string moneyA;
    std::string moneyB;
    if (result == 0) {
        moneyA = moneyB = textOf("draw");
    } else {
        // The amount depends on the winner's hand and on the row, and both sides show the same
        // figure with opposite signs.
        const int64_t amount = binh->getWinMoney(result == 1 ? ga.groupType : gb.groupType, chi);
        moneyA = moneyText(amount, result == 1);
        moneyB = moneyText(amount, result == -1);
    }
    // A fouled side shows its money without a hand name, since its cards did not decide the row.
    const std::string textA =
        typeA == TYPE_LUNG ? moneyA : _getGroupType(ga.groupType, false) + "\n" + moneyA;
    const std::string textB =
        typeB == TYPE_LUNG ? moneyB : _getGroupType(gb.groupType, false) + "\n" + moneyB;
    const eng::Color3B colourA = result == 1 ? eng::Color3B::YELLOW : eng::Color3B::WHITE;
    const eng::Color3B colourB = result == -1 ? eng::Color3B::YELLOW : eng::Color3B::WHITE;

    // For a further opponent the existing label is rewritten and hidden again until the new flip
    // is over. It shows the result against the current opponent, not a running sum.
    if (eng::Node* wrapper = overlay->getChildByTag(kTagFocusLabel + 10 * seatA + chi)) {
        if (auto* inner = dynamic_cast<eng::Label*>(wrapper->getChildByTag(0))) {
            inner->setString(textA);
            inner->setColor(colourA);
        }
        showLater(wrapper, kLabelDelay);
    } else {
        eng::Node* label = makeLabel(textA, colourA);
        label->setAnchorPoint(anchorA);
        // For seat 0 this drop cancels the one added to pa.y earlier, so the label's top lines up
        // with the top of the compact row.
        label->setPosition(pa.x, pa.y - kLabelDrop);
        label->setScale(S);
        overlay->addChild(label, kZResultLabel, kTagFocusLabel + 10 * seatA + chi);
        showLater(label, kLabelDelay);
    }
    eng::Node* other = makeLabel(textB, colourB);
    other->setAnchorPoint(anchorB);
    other->setPosition(pb.x, pb.y - kLabelDrop);
    other->setScale(S);
    overlay->addChild(other, kZResultLabel);
    showLater(other, kLabelDelay);
    util_playSound(Constants::ASS_SND_REVEAL_CARD, false);
}

// Shows the final money for the table. Chairs of the game logic (p, q, c) index the money records
// and the local arrays, while panel seats index labels, cards and moneyChange; cChair turns a
// chair into a seat and sChair does the reverse. Mixing the two would credit the wrong player.
void BinhChair::showMoneyResultEffect() {
    CLIENT::GameLogicBinh* binh = logic();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room || !binh) return;
    const int n = room->getMaxUser() < kSeats ? room->getMaxUser() : kSeats;
    const int focus = sChair(focusSeat);
    const CLIENT::sBinhUserData* users = binh->getUserDatas();
    bool part[kSeats] = {};
    int taking = 0;
    for (int c = 0; c < n; ++c) {
        const int seat = cChair(c);
        // A chair takes part if its seat is occupied and holds a full hand of 13, so empty seats
        // and players without cards do not count in the sweeps or totals.
        part[c] = validSeat(seat) && seatUid[seat] != -1 && seatCards[seat] && seatCards[seat][0] == kSlots;
        if (part[c]) ++taking;
    }
    int64_t total[kSeats] = {};
    bool sweptByFocus[kSeats] = {};
    bool sweptFocus[kSeats] = {};
    int sweeper = -1;
    for (int p = 0; p < n; ++p) {
        if (!part[p]) continue;
        bool all = true;
        int others = 0;
        for (int q = 0; q < n; ++q) {
            if (q == p || !part[q]) continue;
            ++others;
            const int64_t* chi = users[p].chiMoney[q];
            // A sweep of one opponent needs a gain in all three rows; a single drawn row, worth 0,
            // already prevents it.
            const bool won = chi[0] > 0 && chi[1] > 0 && chi[2] > 0;
            if (p == focus) sweptByFocus[q] = won;
            if (q == focus) sweptFocus[p] = won;
            all = all && won;
            total[p] += users[p].totalMoney[q];
        }
        // Sweeping the whole table takes at least two opponents. With two players, winning all
        // three rows counts just as a sweep of that opponent.
        if (all && others >= 2) sweeper = p;
    }
    if (sweeper >= 0) {
        util_playSound(Constants::ASS_SND_BRAVO, false);
        if (AutoFadeText* toast = AutoFadeText::create()) toast->show(textOf("sapLang").c_str(), 1.5f);
        const int ws = cChair(sweeper);
        if (auto* label = sapChiLabel(ws)) {
            label->setColor(eng::Color3B::YELLOW);
            textLater(label, moneyText(total[sweeper], true));
        }
        playWin(ws);
        for (int q = 0; q < n; ++q) {
            if (q == sweeper || !part[q]) continue;
            const int64_t owed = std::llabs(users[sweeper].totalMoney[q]);
            if (auto* label = sapChiLabel(cChair(q))) {
                textLater(label, moneyText(owed, false));
                label->setColor(eng::Color3B::WHITE);
            }
            // The arguments are receiver, amount and payer, the order also used for the focus
            // player's payments below.
            showMoneyEffect(ws, owed, cChair(q));
        }
        // If the focus player swept the table, the loop above has already shown every payment that
        // involves them. Otherwise the rest still has to run for the focus player's dealings with
        // the other seats.
        if (sweeper == focus) return;
    }
    std::vector<eng::FiniteTimeAction*> steps;
    steps.push_back(eng::DelayTime::create(sweeper >= 0 ? 1.0f : 0.5f));
    steps.push_back(eng::CallFunc::create([this] { playWin(-1); }));
    const CLIENT::sBinhUserData focusRecord =
        focus >= 0 && focus < kSeats ? users[focus] : CLIENT::sBinhUserData{};
    const std::string smoke = util_getAssetName(Constants::ASS_ICO_SMOKE);
    bool focusSwept = false;
    for (int q = 0; q < n; ++q) {
        // The sweeper is skipped because their label and the focus player's payment to them were
        // handled above; including them would show that payment twice.
        if (!part[q] || q == focus || q == sweeper) continue;
        const int qs = cChair(q);
        eng::ui::TextBMFont* label = sapChiLabel(qs);
        if (!label) continue;
        std::string text;
        if (sweptByFocus[q]) {
            text = textOf("sapChi") + "\n";
            showParticle(qs, Constants::ASS_PARTICLE_CARDGAME_SMOKE, smoke, 0, kSmokeDrop, false,
                         eng::Color4F::WHITE, eng::Color4F::WHITE);
            util_playSound(Constants::ASS_SND_SMOKE, false);
        }
        // The label shows the seat's net change over the whole hand, while the flying money below
        // uses just what passed between this seat and the focus player.
        const int64_t m = validSeat(qs) ? moneyChange[qs] : 0;
        text += moneyText(m, m > 0);
        textLater(label, text);
        steps.push_back(eng::CallFunc::create(
            [label, m] { label->setColor(m > 0 ? eng::Color3B::YELLOW : eng::Color3B::WHITE); }));
        const int64_t v = focusRecord.totalMoney[q];
        const int fs = focusSeat;
        // The sign of v sets the direction: 300 flies from this seat to the focus player, and -300
        // flies as 300 the other way. Zero adds no step.
        if (v > 0) steps.push_back(eng::CallFunc::create([this, fs, v, qs] { showMoneyEffect(fs, v, qs); }));
        if (v < 0) steps.push_back(eng::CallFunc::create([this, fs, v, qs] { showMoneyEffect(qs, -v, fs); }));
        if (sweptFocus[q]) focusSwept = true;
    }
    std::string text;
    // Several opponents may have swept the focus player, but the smoke, sound and vibration are
    // played once. A sweep by the table's sweeper does not count here, as the loop skips that
    // chair.
    if (focusSwept) {
        text = textOf("sapChi") + "\n";
        showParticle(focusSeat, Constants::ASS_PARTICLE_CARDGAME_SMOKE, smoke, 0, kSmokeDrop, false,
                     eng::Color4F::WHITE, eng::Color4F::WHITE);
        util_playSound(Constants::ASS_SND_SMOKE, false);
        util_vibrate();
    }
    const int64_t m = validSeat(focusSeat) ? moneyChange[focusSeat] : 0;
    text += moneyText(m, m >= 0);
    if (eng::ui::TextBMFont* label = sapChiLabel(focusSeat)) {
        textLater(label, text);
        const bool lost = focus >= 0 && focus < kSeats && total[focus] < 0;
        steps.push_back(eng::CallFunc::create(
            [label, lost] { label->setColor(lost ? eng::Color3B::WHITE : eng::Color3B::YELLOW); }));
    }
    // Only the first step takes time, so after 0.5 seconds, or 1 second following a table sweep,
    // the colours change and the payments start together. The texts follow their own 3 second
    // delay on the labels.
    runAction(eng::Sequence::create(steps));
}
