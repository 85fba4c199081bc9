#pragma once
// The Mậu binh table (game kind 6, four seats): thirteen cards each, arranged against the clock
// into three rows, then compared row by row with every other player. The client game logic
// calls startGame, binhReady and endGame; the scene deals on its seats panel, offers the bar's
// buttons the panel asks for and plays the showdown as one schedule of timed steps.
#include <cstdint>
#include <memory>

#include "Binh.pb.h"
#include "ClientGameScenes.h"
#include "TopStrip.h"
#include "VantoScene.h"

class BinhBar;
class BinhChair;
class BinhHelpBt;
class MenuQuitRoom;

class BinhScene : public VantoScene, public CLIENT::BinhSceneApi {
  public:
    static constexpr float kDialSeconds = 70.0f;  // a full arrangement dial
    static constexpr float kStepSeconds = 3.0f;   // one showdown step
    static constexpr float kFirstStep = 0.5f;
    static constexpr float kSingleHandOver = 7.0f;
    static constexpr int kZPanel = 4;
    static constexpr int kZBar = 5;
    static constexpr int kZChat = 5;
    static constexpr int kZHelp = 3;
    static constexpr int kZTopStrip = 901;
    static constexpr int kQuitMenuStandUp = 4;
    static constexpr int kFireworkBursts = 7;
    static constexpr float kFireworkStep = 0.3f;

    // Widget names the UI robot and the tests look up.
    static constexpr const char* kNameBar = "binhBar";
    static constexpr const char* kNamePanel = "binhChair";
    static constexpr const char* kNameTopStrip = kTopStripName;
    static constexpr const char* kNameChat = "messengerCombo";
    static constexpr const char* kNameHelp = "binhHelp";

    static BinhScene* create();
    // Makes the Mậu binh room list build this table for game kind 6.
    static void registerTable();
    ~BinhScene() override;

    bool onInit() override { return true; }
    void onLoadScene() override;
    void onUpdate(float) override {}
    void handleUserJoinRoom(CUserInfo* user, int chair) override;
    void startGame(int seconds) override;
    void activateJackpot(bool) override {}

    // CLIENT::BinhSceneApi
    void binhReady(int chair, bool ready) override;
    void endGame(int64_t* moneyAfter, int64_t* moneyDelta, _CardGroup* hands, float displaySeconds,
                 int* types, int jackpotChair) override;

    void compare2players(int chairA, int chairB, int chi, int typeA, int typeB);
    void showOverallResult(int64_t* moneyAfter, int64_t* moneyDelta);

    BinhChair* getPanel() const;
    // The logic's copy of the hand (all zero outside a Mậu binh room).
    static BinhData gameData();
    // A chair's arrangement state in the hand (0 for a chair outside the state record).
    static int stateOf(const BinhData& d, int chair);

    BinhBar* bar = nullptr;
    MenuQuitRoom* quitMenu = nullptr;
    BinhHelpBt* help = nullptr;

  protected:
    BinhScene() = default;
    void fireworks(int seat);
};
