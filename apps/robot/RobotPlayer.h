#pragma once
// The UI robot: a player who only looks at the screen and touches it. Each call of step() looks
// at the running scene and the dialog on top, and at most every think interval of game time does
// what a person would do there: accept the terms, open the hold'em room list from the lobby,
// quick-play or pick a row it can afford from the list, play each turn from the action bar by the
// strength of the cards it sees, now and then send an emoticon, now and then between hands stand
// up and sit again at an empty seat through the buy-in dialog, leave through the quit menu after
// some hands, and take the free chips when it is short. Everything it does goes through
// UiScreen's touches, drags and back key.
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
    // After a free-chip claim in the shop hub, the hub's balance must rise within this.
    static constexpr float kClaimWaitSeconds = 20.0f;
    // Standing, with no empty seat's sit icon shown for this long: the robot leaves instead.
    static constexpr float kStandingWaitSeconds = 30.0f;
    // After buying in, the seat must show the amount chosen within this (unless a hand starts).
    static constexpr float kSeatedWaitSeconds = 10.0f;
    // Drags along the room list before giving up on a row and quick-playing.
    static constexpr int kMostScrolls = 4;
    // In the settings, the rebuilt lobby must come within this after a language tap, else the tap
    // is made again.
    static constexpr float kLanguageWaitSeconds = 5.0f;

    // How often it chooses (seeded): a row of the list instead of quick play, on a visit to the
    // room list; standing up and sitting again through the buy-in dialog, after a hand. A person
    // varies his way too: after this many visits or hands without, the other way is taken for
    // sure (0 never forces it).
    struct Habits {
        int pickRowPercent = 40;
        int standUpPercent = 12;
        int mostQuickPlaysInRow = 2;
        int mostHandsWithoutStand = 8;
        // Between two games: an errand first (the shop's free-chip hub, or the settings with a
        // language switch and back), and among the rows picked, a new (custom) table.
        int errandPercent = 35;
        int customTablePercent = 25;
        // Playing several games, a table's turn ends after this many seconds of game time at it
        // (the leave still waits for the hand's end), so that every game has its turn in an hour.
        float turnSeconds = 300.0f;
    };

    struct Counts {
        int64_t taps = 0;
        int64_t drags = 0;
        int64_t backs = 0;
        int64_t handsSeen = 0;  // hands whose cards the robot saw dealt and cleared
        int64_t turnsPlayed = 0;
        int64_t folds = 0, checks = 0, calls = 0, raises = 0, allIns = 0;
        int64_t emoticons = 0;
        int64_t buyIns = 0;        // tables joined through the buy-in dialog, the seat seen with the amount
        int64_t tablesPicked = 0;  // tables reached by a tap on a row of the room list
        int64_t standUps = 0;
        int64_t buyInsUnchecked = 0;  // seated, but a hand began before the seat could be read
        int64_t buyInsNotTaken = 0;   // still standing after a buy-in: the seat went to another
        int64_t tablesJoined = 0;
        int64_t tablesLeft = 0;
        int64_t freeChipVisits = 0;
        int64_t freeChipsTaken = 0;  // claims in the shop hub whose chips reached its balance
        int64_t termsAccepted = 0;
        int64_t boxesAnswered = 0;
        int64_t customTables = 0;       // new tables reached through a row marked new
        int64_t hubErrands = 0;         // visits to the shop's free-chip hub between games
        int64_t settingsVisits = 0;     // the settings opened between games
        int64_t languageSwitches = 0;   // the lobby seen rebuilt in another language (there and back: 2)
        int64_t turnsWithoutTable = 0;  // games' turns given up for reaching no table
    };

    explicit RobotPlayer(uint32_t seed);

    void setHabits(const Habits& h) { habits = h; }
    // The game it plays (a game kind, hold'em unless set): the lobby tile it opens, the room list it
    // plays from and the table it expects.
    void setGameKind(int kind) { gameKind = kind; }
    // The games it plays in turn: after each table it leaves, the lobby opens the next one's.
    void setGameKinds(const std::vector<int>& kinds);
    int getGameKind() const { return gameKind; }
    // Every game kind, in order: what the main job plays by default.
    static std::vector<int> everyGame();

    // Looks at the screen after a frame of dt seconds and acts when it is time.
    void step(float dt);

    // A money text as the screen writes it ("$300K", "12,5M", "1,234") read back as chips,
    // to the precision shown; -1 for a text without digits.
    static int64_t shownMoney(const std::string& text);

    // The screen now, and a short name of what is up ("lobby", "lobby + terms", "table 3 +
    // buy-in", "table + my turn", ...): what the snapshots and the summary count as one screen.
    static Screen currentScreen();
    static std::string screenName();

    // True when the next step of dt will look and act.
    bool aboutToAct(float dt) const { return sinceAct + dt >= kThinkSeconds; }

    const Counts& getCounts() const { return counts; }
    // What the robot saw go wrong on screen (a seat not showing the money it bought in with).
    const std::vector<std::string>& getFaults() const { return faults; }
    // The money the seat showed at the last buy-in seen through ("$300K"); empty before one.
    const std::string& getLastBuyIn() const { return lastBuyIn; }
    // Why the robot waits, when the screen offers it nothing to do (a lobby with no game list),
    // else empty; set by the last look.
    const std::string& getWaitingFor() const { return waitingFor; }

  private:
    void act();
    bool answerDialog();
    void inLobby();
    // Back in the lobby from a table, with several games to play: the next one's turn (true when
    // the turn passed).
    bool nextGameAfterATable();
    // Between games (RobotErrands.cpp): the errand chosen, done from the lobby; the settings
    // dialog's language switch and back.
    bool runErrand();
    bool inSettings(eng::Node* dialog);
    // The room list's custom-bet dialog: the bet raised a few steps, then confirmed.
    bool inCustomBet(eng::Node* dialog);
    void inRoomList();
    bool pickRow();
    void atTable();
    // A table of a game other than hold'em (RobotGames.cpp): one case per game it knows.
    void atGameTable();
    // A dialog of such a game's table that the robot answers its own way (RobotGames.cpp); false
    // when the dialog is not one.
    bool answerGameDialog(eng::Node* dialog);
    bool standOrSit(bool betweenHands);
    bool buyIn(eng::Node* dialog);
    void checkSeated(float dt);
    bool playTurn();
    void raise(double strength);
    bool sendEmoticon();
    bool leaveTable();
    // The shop hub (RobotPlayerShop.cpp).
    static bool isShopHub(eng::Node* dialog);
    bool inShopHub(eng::Node* hub);
    bool leaveShopHub(eng::Node* hub);
    bool acceptDialog(eng::Node* dialog);
    bool tap(eng::Node* node);
    bool tapButton(const std::string& textKey);
    bool chance(int percent);

    int gameKind = kHoldemKind;
    std::vector<int> gameKinds;  // the turn of games, when several
    size_t gameTurn = 0;
    int64_t tablesLeftAtTurn = 0;
    float secondsAtTable = 0.0f;  // at the table now, since it was reached
    float secondsInTurn = 0.0f;   // since the game's turn began
    // A turn away from any table for this many turn lengths passes to the next game.
    static constexpr float kTurnWithoutTable = 2.0f;
    void passTurn();
    enum Errand { kNoErrand, kHubErrand, kSettingsErrand };
    Errand errand = kNoErrand;
    // The settings' language switch: its step, the language it came from, the scene when it tapped.
    enum SettingsStep { kSettingsClosed, kSettingsOpened, kSwitchedAway, kSwitchedBack };
    SettingsStep settingsStep = kSettingsClosed;
    std::string languageBefore;
    const eng::Node* sceneAtLanguageTap = nullptr;
    float languageWaited = 0.0f;
    std::mt19937 rng;
    Habits habits;
    float sinceAct = 0.0f;
    Counts counts;
    std::vector<std::string> faults;
    int64_t walletSeen = -1;  // the lobby bar's chips when last read
    // The room list's visit: the choice made for it, drags along it, rows tapped.
    bool listChoiceMade = false, listPick = false, tabTried = false;
    int listScrolls = 0, listLooks = 0, rowTaps = 0;
    int quickPlaysInRow = 0;
    bool rowTapped = false;
    bool customAsked = false;      // the room list's create button tapped; its bet dialog next
    bool customConfirmed = false;  // the custom bet confirmed: the table reached counts as custom
    int customSteps = -1;          // plus taps still to make in the bet dialog (-1: not chosen)
    // Standing up and sitting again.
    bool standWanted = false, standing = false;
    int standTries = 0;
    int handsWithoutStand = 0;
    float standingFor = 0.0f;
    std::string boughtText;  // the money the seat must show after the buy-in ("$300K")
    float sinceBought = 0.0f;
    std::string lastBuyIn;
    std::string waitingFor;
    int handsAtTable = 0;
    std::vector<int> dealt;  // the face cards first seen in this hand
    float sinceLeaveAsked = kLeaveWaitSeconds;
    float sinceFreeChips = kFreeChipWaitSeconds;
    bool wasMyTurn = false;
    int64_t claimBalance = -1;  // the hub's balance when the robot claimed, while it waits for more
    float claimWaited = 0.0f;
    bool leaving = false;
    size_t publicAtTurn = 0;  // public cards shown when the robot last acted

    // The slot machine (RobotSlot.cpp): spins seen through count as hands; after this many at
    // one machine it leaves.
  public:
    static constexpr int kSlotSpinsPerTable = 30;
    struct SlotCounts {
        int64_t pulls = 0;  // spins by a drag of the handle's knob
        int64_t taps = 0;   // spins by a tap on the knob
        int64_t runs = 0;   // automatic runs started from the popup
        int64_t helps = 0;  // pay tables opened
    };
    const SlotCounts& getSlotCounts() const { return slotCounts; }

  private:
    void atSlotTable();
    SlotCounts slotCounts;
    const eng::Node* slotRoot = nullptr;  // the machine looked at last
    std::string slotLastLook;             // where the reels' symbols stood at the last look
    std::string slotLastRest;             // where the knob stood and what the labels read
    bool slotSawMotion = false;
    bool slotCheckPending = false;  // results seen whose money is read once the machine is idle
    bool slotWantsRun = false;
    int slotSpinsAtTable = 0;

  public:
    // Tá lả (RobotTala.cpp): the table's play through its action bar and its card sprites.
    int64_t getTalaEats() const { return talaEats; }
    int64_t getTalaLays() const { return talaLays; }
    int64_t getTalaSends() const { return talaSends; }

  private:
    void atTalaTable();
    bool playTalaTurn();
    int talaCardsSeen = 0;    // card sprites on the table at the last look
    float talaIdle = 0.0f;    // seconds at the table since it last acted or saw a game end
    float talaWaited = 0.0f;  // seconds of a lay or send phase waited for the table's raise
    int talaLastThrow = -1;   // the card it last pressed discard for
    int talaRefused = -1;     // a card the rules would not let go this turn
    int64_t talaEats = 0, talaLays = 0, talaSends = 0;
    // Hong Kong stud (RobotPokerHK.cpp): the choose-card dialog, the turns from the bar with
    // pre-selections while others act.
  public:
    // Cards shown through the choose-card dialog's accept; boxes ticked while others acted.
    int64_t getStudChoices() const { return hkChoices; }
    int64_t getStudPreselections() const { return hkPreselections; }

  private:
    bool inChooseCard(eng::Node* dialog);
    void atPokerHKTable();
    bool playPokerHKTurn();
    bool preselectPokerHK();
    int hkCardsAtTurn = -1;      // own cards shown when the robot last acted (a new street is a new turn)
    bool hkPreselected = false;  // a box ticked while others acted: the bar sends it when the turn comes
    int hkPicked = -1;           // the card tapped in the choose dialog, before its accept
    int64_t hkChoices = 0;
    int64_t hkPreselections = 0;
    // Tiến lên (game kinds 1, 2 and 7; RobotTienLen.cpp). The lobby's Tiến lên tile opens a list
    // of its variants: the robot opens it and taps the variant it plays.
    bool openGameGroup();
    bool pickGameInGroup(eng::Node* dialog);
    void atTienLenTable();
    bool playTienLenTurn();
    bool tlBarShown = false;  // the bar was up at the last look: a game ran
    bool tlTurn = false;      // the throw button was on at the last look
    size_t tlNextCard = 0;    // the next card of the hand to try this turn, from the left
    int tlLastStep = 0;       // what the robot did last this turn (RobotTienLen.cpp)
    int tlLayBacks = 0;       // picks laid back after a refused throw, this turn
    int64_t tlDrags = 0, tlThrows = 0, tlPasses = 0, tlSorts = 0;

  public:
    // Tiến lên: throws and passes sent, drags across the hand, sorts.
    int64_t tienLenThrows() const { return tlThrows; }
    int64_t tienLenPasses() const { return tlPasses; }
    int64_t tienLenDrags() const { return tlDrags; }
    int64_t tienLenSorts() const { return tlSorts; }
    // --- Mậu binh (RobotBinh.cpp): arranges its thirteen cards by dragging one onto another
    // until the rows are the arrangement it chose, reading the row labels and the fouled mark the
    // screen shows; declares a special hand when the bar offers it; shows before the clock ends.
    void atBinhTable();
    bool arrangeBinh(eng::Node* zoom);
    // The arrangement it plays: the strongest five cards first, the strongest five of the rest
    // next, the last three at the top (a legal order, each row at least as strong as the next).
    static std::vector<int> chooseBinhRows(const std::vector<int>& cards);
    std::vector<int> binhTarget;   // the slots' cards it is arranging towards; empty: none yet
    bool binhRowsSwapped = false;  // the fouled mark was seen on the target: rows 0 and 1 exchanged
    bool binhShown = false;        // the arrangement was shown for this hand
    bool binhHandOpen = false;     // cards were seen on the table since the last hand-over
  public:
    int64_t binhSpecialsDeclared = 0;
    int64_t binhHandsArranged = 0;
    int64_t binhFouledSeen = 0;  // a fouled mark read on the arrangement it was about to show
};

}  // namespace robot
