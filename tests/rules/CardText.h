/*
 * Turns card text into ids and groups, and groups back into text, so that tests can state hands
 * legibly. An id is kind * 4 + suit, where the kind is a position in the family's name table and
 * the suit a position in "scdh". Parsing runs from words through card() and kindIndex() to that
 * table, and toText() walks the same table backwards. Text that names no card throws
 * std::invalid_argument, so a typo fails the test instead of yielding a wrong card.
 */
#pragma once
// Readable cards for tests: "As Kh 10d 2c" (suits s c d h = spades, clubs,
// diamonds, hearts). Each game family reads the kind letters in its own order.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CardUtils.h"

namespace cardtext {

// The same id reads differently by family: 51 is kind 12, an ace in poker, a 2 in TienLen and a K
// in TaLa.
inline const char* const* kindNames(CardFamily family) {
    static const char* const poker[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static const char* const tienlen[13] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"};
    static const char* const tala[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return family == CardFamily::TienLen ? tienlen : family == CardFamily::TaLa ? tala : poker;
}

inline int kindIndex(const std::string& kind, CardFamily family) {
    const char* const* names = kindNames(family);
    for (int k = 0; k < 13; ++k)
        if (kind == names[k]) return k;
    throw std::invalid_argument("bad card kind: " + kind);
}

// The last character is the suit and the rest is the kind, which lets "10d" work: poker kind 8,
// suit 2, id 34.
inline int card(const std::string& text, CardFamily family) {
    if (text.size() < 2) throw std::invalid_argument("bad card: " + text);
    static const std::string suits = "scdh";
    size_t shape = suits.find(text.back());
    if (shape == std::string::npos) throw std::invalid_argument("bad card suit: " + text);
    return kindIndex(text.substr(0, text.size() - 1), family) * 4 + static_cast<int>(shape);
}

inline std::vector<int> cards(const std::string& text, CardFamily family) {
    std::istringstream in(text);
    std::vector<int> out;
    for (std::string word; in >> word;) out.push_back(card(word, family));
    return out;
}

// A group of the given cards; a trailing '*' on a card sets its flag ("5h*").
inline _CardGroup group(const std::string& text, CardFamily family) {
    std::istringstream in(text);
    _CardGroup g = CardUtils::emptyGroup();
    for (std::string word; in >> word;) {
        bool flagged = !word.empty() && word.back() == '*';
        // The star has to come off first, because card() takes the last character as the suit.
        if (flagged) word.pop_back();
        CardUtils::addCard(g, card(word, family), flagged ? 1 : 0);
    }
    return g;
}

inline std::string toText(const _CardGroup& g, CardFamily family) {
    const char* const* names = kindNames(family);
    std::string s;
    for (int i = 0; i < CardUtils::countOf(g); ++i) {
        int id = g.cards[i];
        if (!s.empty()) s += ' ';
        // Ids outside the deck would index past the name table, so they are printed raw, as in
        // "?60", and without a flag star.
        if (id < 0 || id > 51) {
            s += "?" + std::to_string(id);
            continue;
        }
        s += names[id / 4];
        s += "scdh"[id % 4];
        if (g.cardFlags[i]) s += '*';
    }
    return s;
}

inline _CardGroup poker(const std::string& t) {
    return group(t, CardFamily::Poker);
}
inline _CardGroup tienlen(const std::string& t) {
    return group(t, CardFamily::TienLen);
}
inline _CardGroup tala(const std::string& t) {
    return group(t, CardFamily::TaLa);
}
inline std::string pokerText(const _CardGroup& g) {
    return toText(g, CardFamily::Poker);
}
inline std::string tienlenText(const _CardGroup& g) {
    return toText(g, CardFamily::TienLen);
}
inline std::string talaText(const _CardGroup& g) {
    return toText(g, CardFamily::TaLa);
}

}  // namespace cardtext
