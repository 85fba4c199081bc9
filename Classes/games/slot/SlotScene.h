#pragma once
// The slot machine table (game kind 5): three reels of three visible rows, one to five bet lines,
// a pull handle, automatic runs of 10, 50 or 100 spins, free spins, a big-win show and the pay
// table. It has no seats panel. A pull sends the spin request and takes the total bet off the
// shown money at once; the client slot logic hands the server's result back through
// onGameResult, the reels land on it one after the other and the winning lines are shown.
#include <cstdint>
#include <vector>

#include "ClientGameScenes.h"
#include "TopStrip.h"
#include "VantoScene.h"
#include "ui/Widget.h"

class MenuQuitRoom;
namespace eng {
class ClippingRectangleNode;
class Event;
class Label;
class Node;
class Sprite;
class Touch;
}  // namespace eng

class SlotScene : public VantoScene, public CLIENT::SlotSceneApi {
  public:
    static SlotScene* create();
    // Makes the slot machine's room list build this table for game kind 5.
    static void registerTable();
    ~SlotScene() override;

    // Tags of the root's labels and the popup.
    static constexpr int kTagBetLabel = 12;
    static constexpr int kTagMoneyLabel = 13;
    static constexpr int kTagLinesLabel = 14;
    static constexpr int kTagAutoPopup = 15;
    // The scene's action that opens the top-up window after a touch on a handle that cannot spin.
    static constexpr int kActionTopUp = 1998;
    static constexpr int kLines = 5;
    static constexpr int kReels = 3;
    static constexpr int kWindowCells = 9;
    static constexpr int kSymbols = 15;
    static constexpr int kSymbolWild = 14;
    static constexpr int kSymbolLone = 0;
    static constexpr int kAutoChoices = 3;
    static constexpr float kResultSeconds = 4.5f;
    static constexpr float kLineSeconds = 1.5f;
    // Names the UI robot and the tests look up.
    static constexpr const char* kNameRoot = "slot";
    static constexpr const char* kNameTopStrip = kTopStripName;
    static constexpr const char* kNameReelWindow = "reelWindow";
    static constexpr const char* kNameHelp = "slotHelp";

    // Widget names of the layout.
    const char* const payButtonName = "bt_pay";
    const char* const incButtonName = "bt_inc";
    const char* const decButtonName = "bt_dec";
    const char* const stopButtonName = "bt_stop";
    const char* const maxButtonName = "bt_max";
    const char* const lineImagePrefix = "img_line";
    const char* const lineSignPrefix = "img_line_sign";
    const char* const handleName = "img_handler";
    const char* const handleTipName = "img_handler_tip";

    // Tuning values.
    const int handleTravel = 420;
    const float maxReelSpeed = -80.0f;
    const int spritesPerStop = 6;
    const float startAcceleration = -2.0f;
    const float windowWidth = 1188.0f;
    const float windowHeight = 655.0f;
    const float cellWidth = 350.0f;
    const float cellHeight = 218.0f;
    const int reelPitch = 425;

    // Line i takes on reel j the sprite at this index of the reel's list (1 top .. 3 bottom).
    static const int lineRowTable[kLines][kReels];
    static const int autoRunCounts[kAutoChoices];

    bool onInit() override;
    void onLoadScene() override;
    void onUpdate(float dt) override;
    void handleUserJoinRoom(CUserInfo* info, int chair) override;

    // CLIENT::SlotSceneApi.
    void onGameStart() override;
    void onGameResult(int* symbols, bool* lineWon, int64_t* lineMoney, int freeSpins, bool bigWin) override;

    // The handle.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    // The pull: starts the reels, sends the spin and charges a paid spin.
    void animateSwitchBack();
    void spin();
    void sendRequestSpin();
    void onImageClick(eng::Ref* sender);
    void onChangeLineOptions(int change);
    void onAutoTimesTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The pay table.
    void onHelpButton();
    void onHelpCloseBt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // The reels.
    void setGoal(const int* symbols, float seconds);
    void addResultAndStop(std::vector<int> three, int reel);
    eng::Sprite* getSlotType(int symbol);
    void addAndRemove(int reel);
    void updatePos(int reel);

    // The result.
    void presentResult();
    void effectMoney(int64_t money);
    void endGame();
    // Whether a winning line highlights only its 0s and wilds.
    static bool highlightsSpecialOnly(const int symbols[kReels]);
    // Whether the symbol of a winning line blinks.
    static bool symbolBlinks(int symbol, bool specialOnly);

    // For the tests and the robot.
    eng::ui::Widget* getRoot() const { return rootWidget; }
    eng::ClippingRectangleNode* getReelWindow() const { return reelWindow; }
    const std::vector<eng::Sprite*>& getReel(int reel) const { return reelSprites[reel]; }
    eng::Node* child(const char* name) const;

    eng::ui::Widget* rootWidget = nullptr;
    eng::ClippingRectangleNode* reelWindow = nullptr;
    MenuQuitRoom* quitMenu = nullptr;

    bool handleHeld = false;
    bool bigWinPending = false;
    bool noFreeSpinPending = true;
    float handleTipRestX = 0;
    float handleTipRestY = 0;
    int64_t shownMoney = 0;
    int64_t shownTotalBet = 0;
    int64_t targetMoney = 0;
    int64_t totalBet = 0;
    std::vector<int64_t> lineMoney;
    bool spinning = false;
    int lineCount = 1;
    bool autoIdle = true;
    int autoSpinsLeft = 0;
    bool presenting = false;
    bool controlsLocked = false;
    unsigned spinningSoundId = 0;
    int reelToBrake = -1;
    float reelSpeed[kReels] = {};
    float reelAcceleration[kReels] = {};
    float reelCorrection[kReels] = {};
    bool lineWon[kLines] = {};
    int freeSpinsLeft = 0;
    std::vector<eng::Sprite*> reelSprites[kReels];
    float handlePullFraction = 0;
    bool readyToSpin = false;
    // Where the touch on the handle began, in the knob's parent.
    float touchStartY = 0;
    // Spins requested and results taken in, for the robot's and the tests' eyes.
    int spinsSent = 0;
    int resultsShown = 0;

  protected:
    SlotScene() = default;

    // The room's bet, 0 without a room.
    static int64_t roomBet();
    static int64_t myTableMoney();
    void showBetLabel(int64_t amount);
    void setStopPicture(const char* frame);
    void easeLabels();
    void drawHandle();
    void buildAutoPopup();
    void showLine(int line, float at, eng::Label* betLabel);
    void showBigWin();
    void continueAfterResult(int winningLines);
};
