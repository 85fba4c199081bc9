#pragma once
// The client with the real local server (LobbyFixture: generated art, texts, bots), logged in and
// seated at a Hong Kong stud table through the room list's quick play. The stud referee of every
// room writes down each bet and card choice it receives from the player, so a test sees exactly
// what the screen sent.
#include <vector>

#include "ClientPokerHK.h"
#include "PokerLobbyFixture.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"

// What the stud referees heard from the player: bet amounts and card choices.
struct HeardStud {
    std::vector<int64_t> bets;
    std::vector<int> choices;
    void clear() {
        bets.clear();
        choices.clear();
    }
};
inline HeardStud& heardStud() {
    static HeardStud requests;
    return requests;
}

class ListeningStudReferee : public ListeningPokerReferee<SERVER::GameLogicPokerHK> {
  protected:
    void noteRequest(int cmdId, const uint8_t* bytes, size_t length) override {
        int64_t amount = 0;
        CommandRequestChoosePublicCard choice = CommandRequestChoosePublicCard_init_zero;
        if (betOf(cmdId, bytes, length, amount)) {
            heardStud().bets.push_back(amount);
        } else if (cmdId == kCmdRequestChoosePublicCard &&
                   pbutil::decode(CommandRequestChoosePublicCard_fields, bytes, length, &choice)) {
            heardStud().choices.push_back(choice.index);
        }
    }
};

class HKFixture : public PokerLobbyFixture {
  protected:
    void SetUp() override {
        PokerLobbyFixture::SetUp();
        heardStud().clear();
        serveReferees([] { return new SERVER::GameLogicPokerUS(); },
                      [] { return new ListeningStudReferee(); });
    }

    // Logged in, in the stud game server, seated (or watching) at the table quick play finds.
    void enterStudTable() { enterPokerTable(kGamePokerHK); }

    static CLIENT::GameLogicPokerHK* logic() {
        return GlobalVar::room ? dynamic_cast<CLIENT::GameLogicPokerHK*>(GlobalVar::room->getGameLogic())
                               : nullptr;
    }
    static PokerHKData state() {
        return logic() ? logic()->getGameData() : PokerHKData(PokerHKData_init_zero);
    }
    static bool playingThisHand() {
        if (!seated()) return false;
        CRoomUser* seat = GlobalVar::room->getUserByChair(myChair());
        return seat && seat->getUserStatus() == 3 && state().playerState[myChair()] == 1;
    }
};
