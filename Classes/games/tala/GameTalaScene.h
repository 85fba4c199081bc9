#pragma once
// The Tá lả table (game kind 0, four seats): each seat's hand, discards and up to three laid
// melds. The client Tá lả logic updates its copy of the game and then calls one handler here; the
// handler rebuilds each seat's 63-slot card array from that copy for the seats panel, moves the
// money labels, plays the sounds and switches the action bar and the panel by phase. The scene
// never changes the game itself; the bar and the panel send the player's requests.
#include <cstdint>
#include <vector>

#include "ClientGameScenes.h"
#include "ClientTala.h"
#include "Tala.pb.h"
#include "TopStrip.h"
#include "VantoScene.h"

class MenuQuitRoom;
namespace eng {
class FiniteTimeAction;
}
class TalaBar;
class TalaChair;

class GameTalaScene : public VantoScene, public CLIENT::GameTalaSceneApi {
  public:
    static GameTalaScene* create();
    // Makes the Tá lả room list build this table for game kind 0.
    static void registerTable();
    ~GameTalaScene() override;

    bool onInit() override;
    void onLoadScene() override;
    // The base puts the change-bet button in the bottom right corner, where this table's bar runs.
    void onEnter() override;
    void onUpdate(float) override {}
    void startGame(int value) override;

    // The client logic's calls.
    using VantoScene::handleChangeTurn;
    using VantoScene::handleGameResult;
    void handleChangeTurn(int chair, float seconds, float fullSeconds) override;
    void handleUserGetCard(int chair, int card, int fromChair, int64_t money) override;
    void handleUserThrowCard(int chair, int card) override;
    void handleUserSpendCard(int chair, int* targetChairs, int* cards, int* meldIndexes, int count) override;
    void handleUserShowCard(int chair, _AllPhom melds) override;
    void handleUserU(int chair, bool khan, int64_t* deltas, int64_t* moneys, int seconds, bool den, bool k,
                     bool thong, bool tron) override;
    void handleGameResult(int chair, int64_t* deltas, int64_t* moneys, int seconds) override;

    // Rebuilds the card rows of one chair (-1 every chair) from the game state; a hand with cards
    // replaces the chair's hand from the state.
    void updateGameBoard(int chair, _CardGroup hand, bool handInLastRow, bool reveal);
    void markStolenCards();
    void updateAllMoneys();
    void onCardSelected(int card, bool selected);
    void onSpendableCardSelected(std::vector<CLIENT::STalaSpendAble> list);

    // The 63-slot array a rebuild hands the panel for chair c (a counted array the caller frees);
    // null for a chair that is not playing.
    int* buildSeatArray(int chair, const TaLaData& state, const _CardGroup& hand, bool handInLastRow,
                        bool reveal);

    TalaChair* getPanel() const;
    TalaBar* getBar() const { return actionBar; }

    TalaBar* actionBar = nullptr;
    MenuQuitRoom* quitMenu = nullptr;

    // Widget names the UI robot looks up.
    static constexpr const char* kNamePanel = "talaChair";
    static constexpr const char* kNameTopStrip = kTopStripName;
    static constexpr const char* kNameChat = "messengerCombo";
    static constexpr float kBannerSeconds = 3.0f;
    static constexpr float kMoneyLabelDelay = 2.0f;
    static constexpr int kStrongEatFactor = 2;

  protected:
    GameTalaScene() = default;

    // The logic's copy of the game (all zero outside a Tá lả room).
    static TaLaData gameData();
    static int seatStatus(int chair);
    static bool localPlaying();
    static int myChair();
    static int seats();
    // The array the panel shows for the local seat, when it has every hand and discard slot.
    const int* shownLocalArray() const;
    // The money each loser pays flies to the winner's seat; the labels follow.
    void payLosers(int winnerSeat, const int64_t* deltas, std::vector<eng::FiniteTimeAction*>& steps);
    void winnerLabels(int chair, int winnerSeat, const int64_t* deltas,
                      std::vector<eng::FiniteTimeAction*>& steps);
    void finishSteps(int winnerSeat, std::vector<eng::FiniteTimeAction*>& steps, bool markWinner);
};

// The instant-win banner: the first set flag names the kind of win.
void _showAutoText(bool den, bool k, bool thong, bool tron, bool khan);
const char* talaInstantWinKey(bool den, bool k, bool thong, bool tron, bool khan);
