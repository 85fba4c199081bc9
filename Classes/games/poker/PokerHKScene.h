#pragma once
// The Hong Kong five-card stud table (game kind 4, five chairs). Two cards are dealt face down,
// each player chooses in a dialog which one everybody sees, three more cards follow one at a time
// with a betting round after each. The client game logic drives the scene after updating its
// copy of the hand; the scene reads that copy back, animates the deal, the choices, the bets and
// the result on its seats panel and tells the action bar which buttons to offer.
#include <cstdint>
#include <string>

#include "ClientGameScenes.h"
#include "Poker.pb.h"
#include "PokerTableApi.h"
#include "TopStrip.h"
#include "VantoScene.h"

class MenuQuitRoom;
class PokerHKBar;
class PokerHKChair;
class PokerHKHelp;
class UISelectCardPokerHK;

class PokerHKScene : public VantoScene, public PokerTableApi, public CLIENT::PokerHKSceneApi {
  public:
    static constexpr int kChairs = 5;
    static constexpr float kOpeningDealStep = 0.2f;
    static constexpr float kNextCardStep = 0.3f;

    static PokerHKScene* create();
    // Makes the Hong Kong stud room list build this table for game kind 4.
    static void registerTable();
    ~PokerHKScene() override;

    bool onInit() override;
    void onLoadScene() override;
    void onUpdate(float) override {}
    void handleEndGameDone() override;
    void handleUserJoinRoom(CUserInfo* info, int chair) override;
    void handleUserLeftRoom(CUserInfo* info, int chair) override;
    void handleChangeTurn(int chair, int seconds) override;
    void handleUserBet(int chair, int64_t amount, bool hideBet) override;
    void handleGameResult(int* bestChairs, int n, int64_t* winnings, int64_t* money, int seconds) override;
    void startGame(int seconds) override;
    void activateJackpot(bool won) override;

    // The logic's calls of this game (commands 201 and 208).
    void handleUserCard(unsigned count, int* cards) override;
    void handleChoosePublicCard(int chair, int index) override;
    // The choose dialog's answer: the request to show the first (0) or second (1) card.
    void onChoosePublicCard(int index);

    // The result presentation: the winners' sequence and one chair's step of it.
    void playWinEffect(int64_t* winnings, int64_t* money, int* bestChairs, int n, int seconds,
                       bool ownsArrays);
    void highlight(int chair, int64_t win, int64_t money, float step, bool showHand, bool lastWinner);

    // PokerTableApi: the round bets the bar reads.
    int64_t getRoundBet(int chair) const override;

    PokerHKChair* getPanel() const;
    PokerHKHelp* getHelp() const { return help; }
    // The text key of a hand type's name (0 high card .. 9 royal flush); null for any other.
    static const char* handNameKey(int type);

    PokerHKBar* actionBar = nullptr;
    UISelectCardPokerHK* chooseDialog = nullptr;  // one reference of our own
    MenuQuitRoom* quitMenu = nullptr;
    int32_t shownCardChoice[kChairs] = {-1, -1, -1, -1, -1};

    // Widget names the UI robot looks up.
    static constexpr const char* kNameBar = "pokerHKBar";
    static constexpr const char* kNamePanel = "pokerHKChair";
    static constexpr const char* kNameTopStrip = kTopStripName;
    static constexpr const char* kNameChat = "messengerCombo";
    static constexpr const char* kNameHelp = "pokerHelp";
    static constexpr const char* kNameChooseDialog = "chooseCard";

  protected:
    PokerHKScene() = default;

    // The logic's copy of the hand (all zero outside a Hong Kong stud room).
    static PokerHKData gameData();
    static int seatStatus(int chair);
    // A face-down card of another player: the golden back while this hand pays the jackpot.
    static int hiddenValue();
    static int64_t tableMoneyOf(int chair);
    void openingDeal(const PokerHKData& d, bool playing, int seconds);
    void drawAsTheyStand(const PokerHKData& d);

    PokerHKHelp* help = nullptr;
};
