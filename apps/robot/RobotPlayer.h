#pragma once
// The UI robot: a player who only looks at the screen and touches it. Each call of step() looks
// at the running scene and the dialog on top, and at most every think interval of game time does
// what a person would do there: accept the terms, open the hold'em room list from the lobby,
// quick-play, buy in, play each turn from the action bar by the strength of the cards it sees,
// now and then send an emoticon, leave through the quit menu after some hands, and take the free
// chips when it is short. Everything it does goes through UiScreen's touches and back key.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace robot {

class RobotPlayer {
public:
    // What the robot recognises on screen.
    enum class Screen { kNone, kLogin, kLobby, kRoomList, kTable, kOther };

    // A person's pace: one look-and-touch per this many seconds of game time.
    static constexpr float kThinkSeconds = 0.4f;
    // Hands played at one table before leaving through the quit menu.
    static constexpr int kHandsPerTable = 12;
    static constexpr int kHoldemKind = 3;
    static constexpr int kFreeChipCode = 99;  // the lobby's free-chip entry in the game list
    // Fewer chips than the cheapest hold'em table asks (its bet of 500 times the ratio of 20):
    // time for the free chips.
    static constexpr int64_t kShortChips = 10000;
    // After asking to leave, the leave may wait for the hand's end; no second ask before this.
    static constexpr float kLeaveWaitSeconds = 30.0f;
    // Between two visits to the free chips (their window may be only a stand-in that gives none).
    static constexpr float kFreeChipWaitSeconds = 60.0f;

    struct Counts {
        int64_t taps = 0;
        int64_t backs = 0;
        int64_t handsSeen = 0;  // hands whose cards the robot saw dealt and cleared
        int64_t turnsPlayed = 0;
        int64_t folds = 0, checks = 0, calls = 0, raises = 0, allIns = 0;
        int64_t emoticons = 0;
        int64_t buyIns = 0;
        int64_t tablesJoined = 0;
        int64_t tablesLeft = 0;
        int64_t freeChipVisits = 0;
        int64_t termsAccepted = 0;
        int64_t boxesAnswered = 0;
    };

    explicit RobotPlayer(uint32_t seed);

    // Looks at the screen after a frame of dt seconds and acts when it is time.
    void step(float dt);

    // A money text as the screen writes it ("$300K", "12,5M", "1,234") read back as chips,
    // to the precision shown; -1 for a text without digits.
    static int64_t shownMoney(const std::string& text);

    // The screen now, and a short name of what is up ("lobby", "lobby + terms", "table 3 +
    // buy-in", ...): what the snapshots and the summary count as one screen.
    static Screen currentScreen();
    static std::string screenName();

    // True when the next step of dt will look and act.
    bool aboutToAct(float dt) const { return sinceAct + dt >= kThinkSeconds; }

    const Counts& getCounts() const { return counts; }
    // Why the robot waits, when the screen offers it nothing to do (a lobby with no game list),
    // else empty; set by the last look.
    const std::string& getWaitingFor() const { return waitingFor; }

private:
    void act();
    bool answerDialog();
    void inLobby();
    void inRoomList();
    void atTable();
    bool playTurn();
    void raise(double strength);
    bool sendEmoticon();
    bool leaveTable();
    bool tap(eng::Node* node);
    bool tapButton(const std::string& textKey);
    bool chance(int percent);

    std::mt19937 rng;
    float sinceAct = 0.0f;
    Counts counts;
    std::string waitingFor;
    int handsAtTable = 0;
    std::vector<int> dealt;  // the face cards first seen in this hand
    float sinceLeaveAsked = kLeaveWaitSeconds;
    float sinceFreeChips = kFreeChipWaitSeconds;
    bool wasMyTurn = false;
    bool leaving = false;
    size_t publicAtTurn = 0;  // public cards shown when the robot last acted
};

}  // namespace robot
