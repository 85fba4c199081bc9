#pragma once
// Bots' emoticons: the emoticon marker followed by a decimal emoticon number,
// drawn from one small table per kind of moment.
#include <string>

class AutoChat {
  public:
    enum Kind {
        kWin = 0,
        kLose = 1,
        kIngame = 2,
        kHappy = 3,
        kSad = 4,
        kKindCount = 5,
    };
    static constexpr int kTableSize = 5;

    static const char* const CONST_CHAT_EMO;
    static const int eWin[kTableSize];
    static const int eLose[kTableSize];
    static const int eIngame[kTableSize];
    static const int eHappy[kTableSize];
    static const int eSad[kTableSize];
    // Percent chance that a bot answers a moment of each kind with an emoticon.
    static const int emoChance[kKindCount];

    static std::string rndWinEmo();
    static std::string rndLoseEmo();
    static std::string rndIngameEmo();
    static std::string rndHappyEmo();
    static std::string rndSadEmo();
    // The text for that kind; empty for another kind.
    static std::string autoEmo(int kind);
    // Percent chance of that kind; 0 for another kind.
    static int getEmoChance(int kind);
};
