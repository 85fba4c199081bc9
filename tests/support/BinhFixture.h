#pragma once
// A Mậu binh room (level 0 of the packaged configuration: bet 1,000, buy-in
// 10,000 to 50,000, taxes 5 % and 2 %), hands written as text with "|"
// between the rows, and the show request as a human sends it.
#include <gtest/gtest.h>

#include <string>

#include "Binh.pb.h"
#include "CommandIds.h"
#include "PokerRule.h"
#include "RoomHarness.h"
#include "logic/GameLogicBinh.h"
#include "rules/CardText.h"

// "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s": rows 1, 2 and 3 in order.
inline _CardGroup binhHand(const std::string& text) {
    std::string cards;
    for (char ch : text)
        if (ch != '|') cards += ch;
    return cardtext::poker(cards);
}

// An arrangement split into rows and evaluated, as the referee scores it.
inline SERVER::sBinhUserData binhArranged(const std::string& text) {
    SERVER::sBinhUserData data{};
    SERVER::GameLogicBinh::copyUserData(binhHand(text), data);
    SERVER::GameLogicBinh::makeUserData(data);
    return data;
}

class BinhFixture : public RoomHarness {
  protected:
    using Binh = SERVER::GameLogicBinh;

    Binh* openBinh(const Tune& tune = nullptr) {
        openRoom(
            kGameBinh, 0, [] { return new Binh(); }, tune);
        reseed(5, 5);
        return referee<Binh>();
    }
    Binh* binh() const { return referee<Binh>(); }
    int64_t bet() const { return table()->getBet(); }

    static _CardGroup hand(const std::string& text) { return binhHand(text); }
    static SERVER::sBinhUserData arranged(const std::string& text) { return binhArranged(text); }
    static SERVER::sBinhUserData special(int binhType) {
        SERVER::sBinhUserData data{};
        for (_CardGroup& row : data.chi) row = CardUtils::emptyGroup();
        data.binhType = binhType;
        return data;
    }

    CommandNotifyShowCardsBinh showRequest(const _CardGroup& cards, int claim) const {
        CommandNotifyShowCardsBinh msg = CommandNotifyShowCardsBinh_init_zero;
        msg.cmdId = kCmdNotifyShowCards;
        msg.cards = cards;
        msg.binhType = claim;
        msg.chair = -1;
        return msg;
    }
    int show(CUserInfo* user, const std::string& text, int claim = Binh::kBinhOrdinary) {
        const CommandNotifyShowCardsBinh msg = showRequest(hand(text), claim);
        return request(user, &msg, CommandNotifyShowCardsBinh_fields);
    }
    // Through the referee itself, to read the code the room does not pass on.
    int showEx(CUserInfo* user, const std::string& text, int claim = Binh::kBinhOrdinary) {
        return binh()->handleUserShowCardsEx(user, showRequest(hand(text), claim));
    }

    // Starts a game now and gives the chairs these hands (null: keep the dealt one).
    void startWith(const char* const (&hands)[Binh::kNumChairs]) {
        startGameNow();
        for (int c = 0; c < Binh::kNumChairs; ++c)
            if (hands[c]) binh()->setHand(c, hand(hands[c]));
    }

    // Two humans with 50,000 each at chairs 0 and 1 are dealt and show these arrangements.
    // True once the result has been sent.
    bool playTwo(const char* first, const char* second) {
        CUserInfo* a = seatHuman(0, 50000);
        CUserInfo* b = seatHuman(1, 50000);
        startWith({first, second, nullptr, nullptr});
        show(a, first);
        show(b, second);
        return tickToResult();
    }

    CommandNotifyGameResultBinh lastResult() const {
        return lastAs<CommandNotifyGameResultBinh>(kCmdNotifyGameResult, CommandNotifyGameResultBinh_fields);
    }
    // Ticks until the result is sent (at most the arranging time and a little more).
    bool tickToResult() {
        for (int t = 0; t <= Binh::kArrangeSeconds + 1; ++t) {
            if (countSends(kCmdNotifyGameResult) > 0) return true;
            tickRoom(1);
        }
        return countSends(kCmdNotifyGameResult) > 0;
    }
    // What a positive total pays after the win and jackpot taxes.
    int64_t afterTax(int64_t total) const {
        const SGameLogicParam& p = binh()->getParam();
        return total > 0 ? total * (100 - p.winTax - p.jackpotTax) / 100 : total;
    }
    int64_t jackpotShareOf(int64_t total) const {
        return total > 0 ? total * binh()->getParam().jackpotTax / 100 : 0;
    }
};
