/*
 * Builds the text of a bot's emoticon by joining CONST_CHAT_EMO and a number drawn at random from
 * the table for one kind of moment. autoEmo turns a kind into the matching draw, while
 * getEmoChance only reports a percentage and leaves rolling against it to the caller.
 */
#include "AutoChat.h"

#include <cstdlib>

const char* const AutoChat::CONST_CHAT_EMO = "~!#";

//                                         emoticon numbers
const int AutoChat::eWin[kTableSize] = {1, 2, 13, 19, 20};
const int AutoChat::eLose[kTableSize] = {3, 5, 7, 8, 10};
const int AutoChat::eIngame[kTableSize] = {0, 9, 11, 12, 18};
const int AutoChat::eHappy[kTableSize] = {1, 4, 6, 14, 23};
const int AutoChat::eSad[kTableSize] = {15, 16, 17, 21, 24};

//                                           win lose ingame happy sad
const int AutoChat::emoChance[kKindCount] = {20, 20, 5, 10, 25};

namespace {

// lrand48 never returns a negative number, so the index stays within 0 to 4; index 2 of eWin gives
// "~!#13".
std::string _pickEmo(const int (&table)[AutoChat::kTableSize]) {
    return std::string(AutoChat::CONST_CHAT_EMO) + std::to_string(table[lrand48() % AutoChat::kTableSize]);
}

}  // namespace

std::string AutoChat::rndWinEmo() {
    return _pickEmo(eWin);
}
std::string AutoChat::rndLoseEmo() {
    return _pickEmo(eLose);
}
std::string AutoChat::rndIngameEmo() {
    return _pickEmo(eIngame);
}
std::string AutoChat::rndHappyEmo() {
    return _pickEmo(eHappy);
}
std::string AutoChat::rndSadEmo() {
    return _pickEmo(eSad);
}

std::string AutoChat::autoEmo(int kind) {
    switch (kind) {
        case kWin:
            return rndWinEmo();
        case kLose:
            return rndLoseEmo();
        case kIngame:
            return rndIngameEmo();
        case kHappy:
            return rndHappyEmo();
        case kSad:
            return rndSadEmo();
        default:
            return std::string();
    }
}

int AutoChat::getEmoChance(int kind) {
    // The range test keeps an unknown kind from reading outside emoChance.
    return kind >= 0 && kind < kKindCount ? emoChance[kind] : 0;
}
