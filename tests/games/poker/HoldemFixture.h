#pragma once
// The client with the real local server (LobbyFixture: generated art, texts, bots), logged in and
// seated at a hold'em table through the room list's quick play. The hold'em referee of every
// room writes down each bet and reveal request it receives, so a test sees exactly what the
// screen sent.
#include <vector>

#include "ClientPokerUS.h"
#include "PokerLobbyFixture.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"

// What the hold'em referees heard from the player (user 1): bet amounts and reveal flags.
struct HeardRequests {
    std::vector<int64_t> bets;
    std::vector<int> reveals;
    void clear() {
        bets.clear();
        reveals.clear();
    }
};
inline HeardRequests& heard() {
    static HeardRequests requests;
    return requests;
}

class ListeningHoldemReferee : public ListeningPokerReferee<SERVER::GameLogicPokerUS> {
  protected:
    void noteRequest(int cmdId, const uint8_t* bytes, size_t length) override {
        int64_t amount = 0;
        CommandRequestPublicCards reveal = CommandRequestPublicCards_init_zero;
        if (betOf(cmdId, bytes, length, amount)) {
            heard().bets.push_back(amount);
        } else if (cmdId == kCmdRequestPublicCards &&
                   pbutil::decode(CommandRequestPublicCards_fields, bytes, length, &reveal)) {
            heard().reveals.push_back(static_cast<int>(reveal.isShown));
        }
    }
};

class HoldemFixture : public PokerLobbyFixture {
  protected:
    void SetUp() override {
        PokerLobbyFixture::SetUp();
        heard().clear();
        serveReferees([] { return new ListeningHoldemReferee(); },
                      [] { return new SERVER::GameLogicPokerHK(); });
    }

    // Logged in, in the hold'em game server, seated (or watching) at the table quick play finds.
    void enterHoldemTable() { enterPokerTable(kGamePokerUS); }

    static CLIENT::GameLogicPokerUS* logic() {
        return GlobalVar::room ? dynamic_cast<CLIENT::GameLogicPokerUS*>(GlobalVar::room->getGameLogic())
                               : nullptr;
    }
    static PokerUSData state() {
        return logic() ? logic()->getGameData() : PokerUSData(PokerUSData_init_zero);
    }
    // The player sits with the seat status of playing this hand.
    static bool playingThisHand() {
        if (!seated()) return false;
        CRoomUser* seat = GlobalVar::room->getUserByChair(myChair());
        return seat && seat->getUserStatus() == 3;
    }
    static bool myTurn() {
        const PokerUSData d = state();
        return seated() && d.turnChair == myChair() && d.state == 4;
    }
    // Runs until the player holds the turn; false after the given game seconds.
    bool untilMyTurn(float seconds = 240.0f) {
        return runUntil([] { return myTurn(); }, seconds);
    }
};
