// The row labels and the status label of every seat, the special hands and the fouled warning.
#include "BinhChair.h"
#include "CardUtils.h"
#include "ClientBinh.h"
#include "ClientRoom.h"
#include "GlobalVar.h"
#include "PokerRule.h"
#include "UtilText.h"
#include "ui/TextBMFont.h"

namespace {

const eng::Color3B kSpecialText(255, 255, 128);

// Holds the two config keys for one hand type. _getGroupType chooses between them with its binh
// flag, and both are the same key where the wording does not differ, as for pairs and straights.
struct GroupKeys {
    const char* poker;
    const char* binh;
};

// By poker hand type; 9 (royal) shares the straight flush's names.
const GroupKeys kGroupKeys[] = {
    {"groupHighCardHK", "groupHighCardHKBinh"}, {"groupPair", "groupPair"},
    {"groupTwoPairsHK", "groupTwoPairsHK"},     {"groupThreeKindsHK", "groupThreeKindsHKBinh"},
    {"groupStraight", "groupStraight"},         {"groupFlushHK", "groupFlushHK"},
    {"groupFullHouse", "groupFullHouseBinh"},   {"groupFourKinds", "groupFourKindsBinh"},
    {"groupRoyalFlush", "groupRoyalFlushBinh"}, {"groupRoyalFlush", "groupRoyalFlushBinh"},
};

// A key without a config entry gives an empty string, so callers can pass the result straight to
// setString.
std::string textOf(const char* key) {
    const eng::Value value = util_getConfig(key, eng::Value());
    return value.isNull() ? std::string() : value.asString();
}

// Element 0 of the array is the card count, so slot n is read from cards[n + 1]. Rows 0 and 1 span
// five slots and row 2 only three: for row 2 the loop runs over slots 10 to 12, that is cards[11]
// to cards[13]. A null array gives an empty group and a short array a partial row.
_CardGroup rowOf(const int* cards, int row) {
    _CardGroup group = CardUtils::emptyGroup();
    const int size = row == 2 ? 3 : 5;
    for (int i = 5 * row; i < 5 * row + size && cards && i < cards[0]; ++i)
        CardUtils::addCard(group, cards[i + 1]);
    return group;
}

}  // namespace

bool BinhChair::checkBao(int type) {
    return type >= 2 && type <= 5;
}

std::string BinhChair::_getBaoType(int code) {
    switch (code) {
        case 2:
            return textOf("binh3straight");
        case 3:
            return textOf("binh3flush");
        case 4:
            return textOf("binh6pairs");
        case 5:
            return textOf("binhDragonStraight");
        case kStatusReady:
            return textOf("readyBinh");
        default:
            return "";
    }
}

// The key table has ten entries, so only types 0 to 9 may reach the index; both bounds are tested
// first.
std::string BinhChair::_getGroupType(int type, bool binh) {
    if (type < 0) return "";
    if (type > 9) return textOf("");
    return textOf(binh ? kGroupKeys[type].binh : kGroupKeys[type].poker);
}

// Tells whether the cards, in their present order, already lay out the special hand. Type 2 is
// left to the game rules, type 3 is tested row by row below, and other types pass because their
// order is not examined.
bool BinhChair::_canShowBao(_CardGroup cards, int type) {
    if (type == 2) return rules().is3Straight(cards);
    if (type != 3) return true;
    CardUtils::syncCounts(cards);
    if (CardUtils::countOf(cards) < kSlots) return false;
    for (int row = 0; row < 3; ++row) {
        const int size = row == 2 ? 3 : 5;
        _CardGroup group = CardUtils::emptyGroup();
        for (int i = 5 * row; i < 5 * row + size; ++i) CardUtils::addCard(group, cards.cards[i]);
        CardUtils::sortGroup(&group, 1);
        CardUtils::sGroupAttribute flush = PokerRule::bDef[PokerRule::TYPE_FLUSH];
        // The attribute is a local copy, so lowering both counts to three for the short row leaves
        // the shared flush definition at its own values for the next caller.
        if (row == 2) flush.stopCount = flush.needCount = 3;
        _CardGroup found = CardUtils::emptyGroup();
        if (!CardUtils::findGroupWithAttribute(flush, group, found, true)) return false;
    }
    return true;
}

// Rates each row by its best group and compares every earlier row with every later one. A single
// negative result fouls the hand, while equal rows pass. False also covers a hand that cannot be
// judged: a bad seat, no cards, a count other than kSlots or an invalid card.
bool BinhChair::checkBinhLung(int seat) {
    const int* cards = seat >= 0 && seat < MAX_SEATS ? seatCards[seat] : nullptr;
    if (!cards || cards[0] == 0) return false;
    if (cards[0] != kSlots) return false;
    for (int i = 1; i <= kSlots; ++i)
        if (!CardUtils::isValidCard(cards[i])) return false;
    _CardGroup rows[3];
    for (int r = 0; r < 3; ++r) rows[r] = rules().findBestGroup(rowOf(cards, r));
    return PokerRule::compare2GroupBinh(&rows[0], &rows[1], true) < 0 ||
           PokerRule::compare2GroupBinh(&rows[0], &rows[2], true) < 0 ||
           PokerRule::compare2GroupBinh(&rows[1], &rows[2], true) < 0;
}

// Passing null for the cards is how callers blank all three row labels.
void BinhChair::setBinhHighLbls(eng::Node* node, int seat, const int* cards) {
    for (int k = 0; k < 3; ++k) {
        eng::ui::TextBMFont* label = chiLabel(node, seat, k);
        if (!label) continue;
        if (!cards) {
            label->setString("");
            continue;
        }
        const _CardGroup best = rules().findBestGroup(rowOf(cards, k));
        label->setString(_getGroupType(best.groupType, true));
    }
}

// Works in three stages: refuse an incomplete hand, decide whether it counts as special, then
// write the labels. Seat 0 also reports through onBaoAvailability, while other seats only have
// their labels changed.
void BinhChair::setBinhGroupLbls(int seat) {
    if (!validSeat(seat) && seat != 0) return;
    const int* cards = seatCards[seat];
    if (!cards || cards[0] != cardSlotCount || cards[0] != kSlots) return;
    // A face-down or otherwise invalid card ends the call with the labels left as they were.
    for (int i = 1; i <= kSlots; ++i)
        if (cards[i] < 0 || !CardUtils::isValidCard(cards[i])) return;
    _CardGroup hand = seatGroup(seat);
    const int t = rules().getBinhType(hand);
    eng::Node* zoom = zoomPanel();
    eng::Node* mini = miniPanel();
    const bool arranging = seat == 0 && zoom && zoom->isVisible();
    auto tell = [this](int available) {
        if (onBaoAvailability) onBaoAvailability(available);
    };
    std::string special;
    bool isSpecial = false;
    // Types 2 and 3 depend on the order of the cards. For seat 0 they count as special only while
    // the large panel is open and the rows really show them; otherwise the hand falls through to
    // the ordinary row labels.
    if (t == 2 || t == 3) {
        if (arranging && _canShowBao(hand, t)) {
            special = _getBaoType(t);
            tell(1);
            isSpecial = true;
        } else if (seat == 0) {
            tell(0);
        } else {
            isSpecial = true;  // another seat's hand of that shape, whatever its order
        }
    } else if (t == 4 || t == 5) {
        // Types 4 and 5 hold whatever the order, so the name is shown even when the panel is
        // closed, though availability is then reported as 0.
        special = _getBaoType(t);
        if (arranging) {
            tell(1);
        } else if (seat == 0) {
            tell(0);
        }
        isSpecial = true;
    } else if (seat == 0) {
        tell(0);
    }
    if (isSpecial && seat == 0) {
        setBinhHighLbls(zoom, 0, nullptr);
        for (eng::Node* panel : {mini, zoom})
            if (auto* status = statusLabel(panel, 0)) {
                status->setColor(kSpecialText);
                status->setString(special);
            }
        return;
    }
    if (isSpecial) {
        setBinhHighLbls(_rootWidget, seat, nullptr);
        if (auto* status = statusLabel(_rootWidget, seat)) {
            status->setVisible(true);
            status->setColor(kSpecialText);
            status->setString("");
        }
        return;
    }
    const bool fouled = checkBinhLung(seat);
    const std::string mark = fouled ? textOf("binhLungLbl") : std::string();
    if (seat != 0) {
        if (auto* status = statusLabel(_rootWidget, seat)) {
            status->setColor(eng::Color3B::WHITE);
            status->setString(mark);
        }
        return;
    }
    for (eng::Node* panel : {zoom, mini})
        if (auto* status = statusLabel(panel, 0)) {
            status->setColor(eng::Color3B::WHITE);
            status->setString(mark);
        }
    setBinhHighLbls(zoom, 0, cards);
    if (arranging) tell(0);
}

void BinhChair::updateBinhStatus(int seat, int code) {
    if (!validSeat(seat)) return;
    eng::ui::TextBMFont* label = statusLabel(_rootWidget, seat);
    // Seat 0 shows its status on the compact panel instead of the root widget.
    if (seat == 0) label = statusLabel(miniPanel(), 0);
    if (label) {
        if (checkBao(code))
            label->setColor(eng::Color3B::YELLOW);
        else if (code == kStatusReady)
            label->setColor(eng::Color3B::GREEN);
        else
            label->setColor(eng::Color3B::WHITE);
        label->setString(_getBaoType(code));
    }
    // A ready seat no longer rearranges its cards, so the action tagged for that seat is stopped.
    if (code == kStatusReady) stopAllActionsByTag(kActionSwapBase + seat);
}

// Types 2 to 4 pay six times the room's minimum bet and type 5 twelve times: with a minimum of
// 1000 that is 6000 or 12000. Without a room the bet counts as 0.
int64_t BinhChair::_getBaoWonMoney(int type) const {
    const int64_t bet = GlobalVar::room ? GlobalVar::room->minBet : 0;
    if (type >= 2 && type <= 4) return 6 * bet;
    if (type == 5) return 12 * bet;
    return 0;
}
