#pragma once
// The Tiến lên table: game kinds 1 (four seats, paid by cards left) and 7 (paid by finishing
// rank); SoloTLDLScene is the two-seat table of kind 2. The client game logic drives it after
// updating its copy of the game; the scene reads that copy back, draws every seat's hand and
// thrown cards on the seats panel, tells the action bar which buttons to offer, and presents
// chops, banners, finishing ranks and the result. It never changes the game itself.
#include <cstdint>

#include "CardGroup.pb.h"
#include "ClientGameScenes.h"
#include "TLMN.pb.h"
#include "TopStrip.h"
#include "VantoScene.h"

class MenuQuitRoom;
class TLDLBar;
class TLDLChair;

class TLDLScene : public VantoScene, public CLIENT::TLDLSceneApi {
  public:
    static constexpr int kChairs = 4;
    static constexpr int kActionBarStart = 911;
    static constexpr int kStatePlayerDealt = 5;
    static constexpr int kStateEnded = 10;
    static constexpr int kPlayerOut = 0;
    static constexpr int kPlayerIn = 1;
    static constexpr int kRankOut = 4;
    static constexpr float kBarStartDelay = 2.0f;
    static constexpr float kBannerAfterThrow = 1.5f;

    // Combination types named by the table.
    static constexpr int kTypeNone = -1;
    static constexpr int kTypeSingleTwo = 1;
    static constexpr int kTypePairOfTwos = 3;
    static constexpr int kTypeThreePairs = 6;
    static constexpr int kTypeFourPairs = 8;
    static constexpr int kTypeLoneSpade3 = -3;  // banner only
    static constexpr int kMaxType = 13;

    // Widget names the UI robot looks up.
    static constexpr const char* kNameBar = "tldlBar";
    static constexpr const char* kNamePanel = "tldlChair";
    static constexpr const char* kNameTopStrip = kTopStripName;
    static constexpr const char* kNameChat = "messengerCombo";

    static TLDLScene* create();
    // Makes the Tiến lên room list build these tables for game kinds 1, 2 and 7.
    static void registerTables();
    ~TLDLScene() override;

    bool onInit() override;
    void onLoadScene() override;
    void onUpdate(float) override {}
    void handleUserJoinRoom(CUserInfo* user, int chair) override;
    void handleChangeTurn(int chair, int seconds) override;
    void startGame(int value) override;

    // CLIENT::TLDLSceneApi
    void handleCardsThrow(int chair, int* cards, int count, int type, int receiverChair, int payerChair,
                          int64_t money, bool newRound) override;
    void fold(int chair) override;
    using VantoScene::handleGameResult;
    void handleGameResult(int winner, int64_t* moneyChange, int64_t* tableMoney, int seconds, bool instantWin,
                          _CardGroup winGroup) override;
    void showRank(int chair, int rank, int64_t money) override;

    void onCardSelected(int card, bool selected);
    void updateGameBoard(int onlyChair, _CardGroup myHand, int instantWinChair, _CardGroup winGroup);
    int getHighestRankChair() const;

    TLDLChair* getPanel() const;
    // The logic's copy of the game (all zero outside a Tiến lên room).
    static TLMNData gameData();

    TLDLBar* actionBar = nullptr;
    MenuQuitRoom* quitMenu = nullptr;
    int32_t turnChair = -1;
    bool frozenChairs[kChairs] = {};
    int64_t rankMoney[kChairs] = {};
    int32_t playerCount = 0;
    bool inGame[kChairs] = {};
    int32_t rankChairs[kChairs] = {-1, -1, -1, -1};

  protected:
    TLDLScene() = default;
    // The screen around a seats panel layout; the two-seat table passes its own.
    void buildScreen(const char* panelLayout, bool shiftPanelTop, int quitMenuZ);
    static int seatStatus(int chair);
    static bool isLocalChair(int chair);
    void newRound(const TLMNData& d);
    void countingResult(int winner, const int64_t* moneyChange, bool instantWin, int W, const TLMNData& d);
    void rankResult(int winner, const int64_t* moneyChange, int W, const TLMNData& d);
};

// The two-seat table (game kind 2): the same table around the two-seat seats panel.
class SoloTLDLScene : public TLDLScene {
  public:
    static SoloTLDLScene* create();
    void onLoadScene() override;

  protected:
    SoloTLDLScene() = default;
};

// The banner of a combination (or of an instant win) for 3 s; nothing for a type without one.
void _showAutoText(int type, bool instantWin);
// The banner's text key; null for a type without one.
const char* tlBannerKey(int type, bool instantWin);
// A short shake of the running scene (a run of pairs thrown, an instant win, the lone 3 of spades).
void tlShakeScreen();
