// Mậu binh bots: their hands are not dealt at random but built from the deck,
// already arranged, with row types drawn from a table (strong hands, or
// weaker ones while a lucky human plays).
#include <cstdio>
#include <vector>

#include "CardUtils.h"
#include "PokerRule.h"
#include "logic/GameLogicBinh.h"

namespace SERVER {

namespace {

constexpr int kKinds = 13;
constexpr int kSuits = 4;
constexpr int kMaxSuitUse = 4;  // more cards of one suit could form a flush by accident
constexpr int kFlushKindDraws = 100;

// Pieces a hand is built from, in the order they are drawn.
enum Piece { kStraightFlush, kFour, kThree, kPair, kFlush, kStraight, kSingle, kNumPieces };

const int kRowSizes[GameLogicBinh::kNumRows] = {5, 5, 3};

// The pieces each row type needs (a row of type 0 or 1 fills up with singles).
void addNeeds(int type, int rowSize, int needs[kNumPieces]) {
    // Needs are added to what is already there, so calling this once per row gives the total for
    // the hand. Rows of full house, two pair and pair need one three, 1 + 2 + 1 = 4 pairs and two
    // singles: 3 + 8 + 2 = 13 cards.
    switch (type) {
        case PokerRule::TYPE_HIGH_CARD:
            needs[kSingle] += rowSize;
            break;
        case PokerRule::TYPE_PAIR:
            ++needs[kPair];
            needs[kSingle] += rowSize - 2;
            break;
        case PokerRule::TYPE_TWO_PAIR:
            needs[kPair] += 2;
            needs[kSingle] += rowSize - 4;
            break;
        case PokerRule::TYPE_THREE_OF_A_KIND:
            ++needs[kThree];
            needs[kSingle] += rowSize - 3;
            break;
        case PokerRule::TYPE_STRAIGHT:
            ++needs[kStraight];
            break;
        case PokerRule::TYPE_FLUSH:
            ++needs[kFlush];
            break;
        case PokerRule::TYPE_FULL_HOUSE:
            ++needs[kThree];
            ++needs[kPair];
            break;
        case PokerRule::TYPE_FOUR_OF_A_KIND:
            ++needs[kFour];
            ++needs[kSingle];
            break;
        case PokerRule::TYPE_STRAIGHT_FLUSH:
            ++needs[kStraightFlush];
            break;
        default:
            needs[kSingle] += rowSize;
            break;
    }
}

// The cards still free for building, and what the pieces built so far used.
class CardTable {
  public:
    // Only which cards are present matters, not their order, and invalid ids are skipped. The
    // generator is held by reference, so the draws made here advance the game's own sequence.
    CardTable(const int32_t* deck, int count, MTRand_int32& generator) : generator(generator) {
        for (int i = 0; i < count; ++i)
            if (CardUtils::isValidCard(deck[i]))
                avail[CardUtils::getCardKind(deck[i])][CardUtils::getCardShape(deck[i])] = true;
    }

    int freeOfKind(int kind) const {
        int n = 0;
        for (int s = 0; s < kSuits; ++s) n += avail[kind][s] ? 1 : 0;
        return n;
    }
    int freeOfSuit(int suit) const {
        int n = 0;
        for (int k = 0; k < kKinds; ++k) n += avail[k][suit] ? 1 : 0;
        return n;
    }

    // Does not check that the card is free; callers do that first. The three records change
    // together here and are undone together in giveBack, so a failed try leaves no trace.
    void take(int kind, int suit, _CardGroup& piece) {
        avail[kind][suit] = false;
        ++kindTaken[kind];
        ++suitUsed[suit];
        CardUtils::addCard(piece, CardUtils::getCardId(kind, suit));
    }
    void giveBack(_CardGroup& piece) {
        for (int i = 0; i < CardUtils::countOf(piece); ++i) {
            const int kind = CardUtils::getCardKind(piece.cards[i]);
            const int suit = CardUtils::getCardShape(piece.cards[i]);
            avail[kind][suit] = true;
            --kindTaken[kind];
            --suitUsed[suit];
        }
        // Emptied only after the loop has read its cards; the empty piece is also how callers see
        // that the try failed.
        piece = CardUtils::emptyGroup();
    }
    // A card of the kind in a suit from a drawn one onwards, avoiding suits already used four
    // times; false when none fits.
    bool takeSpread(int kind, _CardGroup& piece) {
        // The remainder by 4 wraps around: a start of 2 tries suits 2, 3, 0 and 1.
        const int start = static_cast<int>(generator() & 3);
        for (int k = 0; k < kSuits; ++k) {
            const int suit = (start + k) & 3;
            if (avail[kind][suit] && suitUsed[suit] < kMaxSuitUse) {
                take(kind, suit, piece);
                return true;
            }
        }
        return false;
    }
    // On failure the cards taken so far stay in the piece, and tryPiece gives them back.
    bool takeSpread(int kind, int count, _CardGroup& piece) {
        for (int i = 0; i < count; ++i)
            if (!takeSpread(kind, piece)) return false;
        return true;
    }

    // One try at a piece; an empty piece when it cannot be completed.
    _CardGroup tryPiece(int type) {
        _CardGroup piece = CardUtils::emptyGroup();
        bool ok = false;
        switch (type) {
            case kStraightFlush: {
                const int suit = static_cast<int>(generator() & 3);
                // The low kind is 0 to 7, so the five kinds reach 11 at most and kind 12 never
                // appears in a run built this way.
                const int low = static_cast<int>(generator() & 7);
                ok = true;
                // All five cards are checked before the first is taken. The suit limit does not
                // apply here, as five cards of one suit would break it.
                for (int k = low; k < low + 5; ++k) ok = ok && avail[k][suit];
                for (int k = low; ok && k < low + 5; ++k) take(k, suit, piece);
                break;
            }
            case kFour: {
                const int kind = static_cast<int>(generator() % kKinds);
                // This piece needs every suit, so it cannot be completed once any suit has been
                // used four times, for example after a straight flush has taken five.
                ok = freeOfKind(kind) == kSuits && takeSpread(kind, kSuits, piece);
                break;
            }
            case kThree: {
                const int kind = static_cast<int>(generator() % kKinds);
                // A kind that an earlier piece has touched is refused, so the fourth card of a
                // three's kind never comes from a piece drawn before it.
                ok = freeOfKind(kind) >= 3 && kindTaken[kind] == 0 && takeSpread(kind, 3, piece);
                break;
            }
            case kPair: {
                const int kind = static_cast<int>(generator() % kKinds);
                // One earlier card of the kind is allowed, such as one from a straight flush, but
                // not two. Two pairs of the same kind, which would make four of a kind in one row,
                // are thus ruled out.
                ok = freeOfKind(kind) >= 2 && kindTaken[kind] <= 1 && takeSpread(kind, 2, piece);
                break;
            }
            case kFlush: {
                const int suit = static_cast<int>(generator() & 3);
                // With fewer than five free cards in the suit no flush is possible, and leaving
                // here keeps ok false.
                if (freeOfSuit(suit) <= 4) break;
                // A draw may hit a kind that is gone or already taken twice, so up to 100 draws
                // are allowed for five cards. They are taken directly, past the suit limit.
                for (int d = 0; d < kFlushKindDraws && CardUtils::countOf(piece) < 5; ++d) {
                    const int kind = static_cast<int>(generator() % kKinds);
                    if (avail[kind][suit] && kindTaken[kind] < 2) take(kind, suit, piece);
                }
                ok = CardUtils::countOf(piece) == 5;
                break;
            }
            case kStraight: {
                const int low = static_cast<int>(generator() & 7);
                ok = true;
                // Each card comes through takeSpread, which never brings a suit above four, so
                // these five cannot all share a suit and turn into a straight flush.
                for (int k = low; ok && k < low + 5; ++k) ok = kindTaken[k] <= 1 && takeSpread(k, piece);
                break;
            }
            case kSingle: {
                const int kind = static_cast<int>(generator() % kKinds);
                // Singles are drawn last and only from untouched kinds, so they cannot pair up
                // with another card of the hand and change a row's type.
                ok = freeOfKind(kind) > 0 && kindTaken[kind] == 0 && takeSpread(kind, piece);
                break;
            }
            default:
                break;
        }
        if (!ok) giveBack(piece);
        return piece;
    }

  private:
    MTRand_int32& generator;
    bool avail[kKinds][kSuits] = {};
    int kindTaken[kKinds] = {};
    int suitUsed[kSuits] = {};
};

// Strongest first; the order of equal pieces is kept.
void sortStrongestFirst(std::vector<_CardGroup>& pieces) {
    for (size_t i = 1; i < pieces.size(); ++i) {
        for (size_t j = i; j > 0; --j) {
            // Copies are compared, so the pieces keep their contents whatever the comparison does
            // to its arguments. A piece moves forward only while it is strictly stronger, which
            // keeps equal ones in order.
            _CardGroup a = pieces[j];
            _CardGroup b = pieces[j - 1];
            if (PokerRule::compare2GroupPokerUS(&a, &b, false) <= 0) break;
            std::swap(pieces[j], pieces[j - 1]);
        }
    }
}

// Moves the strongest remaining piece of a kind into the row; false when none is left.
bool takeInto(std::vector<_CardGroup>& pieces, size_t& next, _CardGroup& row) {
    if (next >= pieces.size()) return false;
    const _CardGroup& piece = pieces[next++];
    for (int i = 0; i < CardUtils::countOf(piece); ++i) CardUtils::addCard(row, piece.cards[i]);
    return true;
}

int drawRowType1(uint32_t r, bool easy) {
    // With r from 0 to 999 the easy table gives type 8 and type 7 in 0.3% of draws each, 6 in
    // 7.4%, 5 in 17%, 4 in 25% and 2 in half of them.
    if (easy) return r <= 2 ? 8 : r <= 5 ? 7 : r <= 79 ? 6 : r <= 249 ? 5 : r <= 499 ? 4 : 2;
    // The strong table gives 8 in 0.7%, 7 in 1.3%, 6 in 23%, 5 in 35%, 4 in 25% and 2 in 15%.
    return r < 7 ? 8 : r < 20 ? 7 : r < 250 ? 6 : r < 600 ? 5 : r < 850 ? 4 : 2;
}

int drawRowType2(uint32_t r, int row1, bool easy) {
    // The cap below turns a drawn 5 into 4 when the first row is a 4. Draws of 2 and 1 need no
    // cap, because drawRowType1 never answers less than 2.
    const int type = easy ? (r <= 19    ? 5
                             : r <= 149 ? 4
                             : r <= 599 ? 2
                                        : 1)
                          : (r < 10    ? 6
                             : r < 150 ? 5
                             : r < 450 ? 4
                             : r < 900 ? 2
                                       : 1);
    // The second row must not outrank the first.
    return type >= PokerRule::TYPE_STRAIGHT && type > row1 ? row1 : type;
}

}  // namespace

_CardGroup GameLogicBinh::makeAutoGroup(const int types[kNumRows], const int32_t* deck, int count) {
    int needs[kNumPieces] = {};
    for (int r = 0; r < kNumRows; ++r) addNeeds(types[r], kRowSizes[r], needs);

    CardTable table(deck, count, generator);
    std::vector<_CardGroup> pieces[kNumPieces];
    // All kinds of piece share this one budget of 49 draws, and failed tries count too. The rarer
    // pieces come first, while the most cards are free; if the budget runs out, the later kinds
    // stay short and the build fails below.
    int draws = 0;
    for (int type = 0; type < kNumPieces; ++type) {
        while (static_cast<int>(pieces[type].size()) < needs[type] && draws < kMaxComponentDraws) {
            ++draws;
            const _CardGroup piece = table.tryPiece(type);
            if (CardUtils::countOf(piece) > 0) pieces[type].push_back(piece);
        }
        sortStrongestFirst(pieces[type]);
    }

    // These positions carry over from row to row, so the first row takes the strongest pieces of a
    // kind and the third gets what is left.
    size_t next[kNumPieces] = {};
    _CardGroup rows[kNumRows];
    for (int r = 0; r < kNumRows; ++r) {
        int rowNeeds[kNumPieces] = {};
        addNeeds(types[r], kRowSizes[r], rowNeeds);
        rows[r] = CardUtils::emptyGroup();
        for (int type = 0; type < kNumPieces; ++type) {
            for (int k = 0; k < rowNeeds[type]; ++k) {
                if (takeInto(pieces[type], next[type], rows[r])) continue;
                std::printf("ko co to hop %d\n", types[r]);
                // The first missing piece ends the build. A full set of pieces makes exactly 13
                // cards, so this partial hand is always shorter, and that is how the callers know
                // to try again.
                _CardGroup partial = CardUtils::emptyGroup();
                for (int done = 0; done <= r; ++done)
                    for (int i = 0; i < CardUtils::countOf(rows[done]); ++i)
                        CardUtils::addCard(partial, rows[done].cards[i]);
                return partial;
            }
        }
        // Typed as Mậu binh types them: a flush of A-2-3-4-5 is the highest straight flush and
        // must go first, or the bot's hand would be fouled.
        rows[r] = findBestGroup(rows[r]);
    }
    // Two rows of the same type, or one that came out stronger than planned, can end up in the
    // wrong order. Both have five cards, so swapping them keeps the row sizes.
    if (PokerRule::compare2GroupBinh(&rows[0], &rows[1], true) < 0) std::swap(rows[0], rows[1]);

    _CardGroup hand = CardUtils::emptyGroup();
    for (const _CardGroup& row : rows)
        for (int i = 0; i < CardUtils::countOf(row); ++i) CardUtils::addCard(hand, row.cards[i]);
    return hand;
}

_CardGroup GameLogicBinh::dealCardForAI(bool easy, const int32_t* deck, int count) {
    const uint32_t r1 = generator() % 1000;
    const uint32_t r2 = generator() % 1000;
    const uint32_t r3 = generator() % 1000;
    int types[kNumRows];
    types[0] = drawRowType1(r1, easy);
    types[1] = drawRowType2(r2, types[0], easy);
    // The third row is a pair in half of the easy hands and in 70% of the strong ones. A strong
    // hand whose second row is a single pair always gets one.
    const bool pair = easy ? r3 <= 499 : r3 < 700 || types[1] == PokerRule::TYPE_PAIR;
    types[2] = pair ? PokerRule::TYPE_PAIR : PokerRule::TYPE_HIGH_CARD;
    _CardGroup hand = CardUtils::emptyGroup();
    // The three builds keep the same row types and differ only in the cards drawn. makeBotHand
    // calls this up to five times with new types, so a bot's hand gets at most 15 builds.
    for (int attempt = 0; attempt < kAutoGroupTries && CardUtils::countOf(hand) < kHandSize; ++attempt)
        hand = makeAutoGroup(types, deck, count);
    return hand;
}

_CardGroup GameLogicBinh::dealCardForAIHard(const int32_t* deck, int count) {
    return dealCardForAI(false, deck, count);
}
_CardGroup GameLogicBinh::dealCardForAIEasy(const int32_t* deck, int count) {
    return dealCardForAI(true, deck, count);
}

}  // namespace SERVER
