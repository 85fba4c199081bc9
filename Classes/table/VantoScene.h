#pragma once
// The base of every table scene (hold'em, Hong Kong stud, Tiến lên, Tá lả, Mậu binh, the slot
// machine and the plain table of a game whose own table is not built yet). It builds the shared
// table frame, keeps the per-chair bets of the betting round and the flags of the game cycle,
// turns the client game logic's calls into seats-panel updates, sounds, headbands and dialogs,
// and runs the pause between a result and the next game with the hand-over at its end.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "ClientScenes.h"
#include "base/Color.h"
#include "events/EventKeyboard.h"

class ChairUI;
class CUserInfo;
class HeadbandMessage;
namespace eng {
class Event;
class Label;
class Node;
}  // namespace eng

class VantoScene : public BaseScene, public CLIENT::VantoSceneApi {
  public:
    // Node tags on the scene.
    static constexpr int kTagBackground = 0;
    static constexpr int kTagRoomInfo = 2;
    static constexpr int kTagHolder = 3;
    // The slot table's overlay the back key closes first.
    static constexpr int kTagSlotOverlay = 1066;
    // Children of the background.
    static constexpr int kTagCenterBelow = 0;
    static constexpr int kTagCenter = 1;
    static constexpr int kTagJackpotBorder = 5;
    // The pending hand-over after a result.
    static constexpr int kActionHandOver = 333;

    static constexpr unsigned kMyInfoMaxSize = 6;
    static constexpr float kShortHandOverSeconds = 0.3f;
    static constexpr float kWaitHeadbandSeconds = 3.0f;
    static constexpr float kWaitHeadbandAlpha = 0.7f;
    static constexpr int kLevelTints = 4;

    // The base alone, without a seats panel or anything drawn (a stand-in scene for tests and
    // the launch); a game without its own table gets the plain table (PlainTable).
    static VantoScene* create();
    ~VantoScene() override;

    // The engine's initialisation: the creation steps (onInit, the room list released, the scene
    // made current, onLoadScene, loadScene, the per-frame update).
    bool init() override;
    // onUpdate(dt), then the room's game logic.
    void update(float dt) override;
    // Only the back key acts.
    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event) override;

    // The virtual operations of every table, in this order.
    // The first three are the game scene's own; the plain table (and a scene that records the
    // client's calls in a test) needs none of them, so they do nothing here.
    // The game scene's first creation step (its result is not used).
    virtual bool onInit() { return true; }
    // The game scene builds its layout and creates its seats panel, kept in seatsPanel.
    virtual void onLoadScene() {}
    // The game scene's per-frame work.
    virtual void onUpdate(float) {}
    // The hand-over after a result: seats cleared, jackpot settled, support window, registered quit.
    virtual void handleEndGameDone();
    void handleUserJoinRoom(CUserInfo* user, int chair) override;
    void handleUserLeftRoom(CUserInfo* user, int chair) override;
    void handleChangeTurn(int chair, int seconds) override;
    // Public cards dealt; the flag is the game scenes' own.
    void handleDealCard(int* cards, int count, bool flag) override;
    // A bet (amount > 0), a check (0) or a fold (< 0).
    void handleUserBet(int chair, int64_t amount, bool hideBet) override;
    // The base uses only the seconds until the next game; the chairs and money are the game scenes'.
    void handleGameResult(int* winnerChairs, int winnerCount, int64_t* moneyChanges, int64_t* tableMoney,
                          int nextGameSeconds) override;
    // A chat bubble or emoticon over a seat; the base shows nothing without a chat layer.
    void onChatMsg(char* text, int chair) override;
    // The integer is the game scenes' own.
    void startGame(int value) override;
    // The jackpot banner (won) or the coming-jackpot banner, and the table's jackpot tint.
    virtual void activateJackpot(bool won);
    // The room bet, shortened.
    virtual std::string getBetMoney();

    // Builds the table frame (background, tinted centre, jackpot border, holder, change-bet button).
    void loadScene();
    // A covering backdrop wider than the screen squeezed to its width, the pieces on it kept in
    // shape at that width's scale; nothing when it fits.
    static void fitFeltToWidth(eng::Node* background, float screenWidth);
    // A seats panel scaled down to the screen's width less a margin and to the height above
    // `below`, anchored at its bottom left and centred in that space. Returns the space left
    // between its top and the screen's top.
    static float fitPanelAbove(eng::Node* panel, float W, float H, float below);
    // After the left-room answer or a kick, once the room list was rebuilt (it is the current
    // scene): shows it, tells it that its resources are ready and asks for the player's record.
    static void leftRoom();
    void handleUserDis(CUserInfo* user, int chair) override;
    void handleUserReady(int chair);
    // Bankruptcy support granted: the buy-in dialog and message boxes close, the window opens at
    // the next hand-over.
    void activateBrokeSupport(int amount) override;
    // Asks the seats panel to reload every seat's avatar; nothing while there is no panel.
    void reloadAvatars();
    // The owner's bet chooser (on the server's answer 45).
    void showGUIChangeBet(int seconds) override;
    // The new bet announced (46): the room-info label refreshed, the players' box or the owner's countdown.
    void showGUIConfirmChangeBet(int seconds, int64_t oldBet, int64_t newBet) override;

    // The answer of the not-eligible box: the top-up window, or back to the room list.
    void _handleUserOutOfMoney(bool yes);

    // Whether the local player sits at the table with a seat status of playing.
    static bool isPlaying();
    // The game kind of this table (GlobalVar::curGameSvrId).
    static int gameKind();
    // The seats occupied on the panel (0 without a panel).
    int occupiedSeats() const;
    // The room-info text ("roomInfo" with the bet and the room number); empty without a room.
    static std::string roomInfoText();

    // The table scene of each game kind, registered by the game's folder; a kind without one
    // gets the plain table (the room's name and bet, and the quit menu).
    using Factory = std::function<VantoScene*()>;
    static void setTableFactory(int gameKind, Factory factory);
    static VantoScene* createForGame(int gameKind);
    static bool hasTableFor(int gameKind);

    // Makes the app base and the client connection recognise table scenes and reach them, and the
    // room lists leave the game server through the quit menu.
    static void registerWithAppBase();

    // Fields, in the order the game scenes know them.
    HeadbandMessage* waitHeadband = nullptr;
    eng::Color3B tableTints[kLevelTints];
    eng::Color3B tintOffset;
    ChairUI* seatsPanel = nullptr;
    bool firstJoinPending = false;
    bool quietOwnRejoin = false;
    eng::Node* changeBetButton = nullptr;
    int32_t pendingSupport = -1;
    // Chips each chair put in during the current betting round; empty until the first join.
    std::vector<int64_t> roundBets;
    bool running = false;
    bool resultPending = false;
    // The pot as the poker scenes show it; only they write and read it.
    int64_t potValue = 0;

  protected:
    VantoScene();

    // Tints of the table centre: a level's own, or the jackpot's.
    void applyLevelTint();
    void applyJackpotTint();
    void applyTint(const eng::Color3B& tint);
    // Shows the room-info label, creating it on first use.
    void updateRoomInfoLabel();
    void keepRoomInfoOffTheCounter(eng::Label* label);
    // The owner mark and the change-bet button after a join or a leave.
    void refreshOwner();
    // The box for a player whose wallet cannot cover the smallest buy-in.
    void showNotEligible();
    // A seat left: its name, money, bet, action and cards cleared, its id dropped, sit states anew.
    void clearSeat(int seat);
    // A registered leave runs (the lobby before the room list); both registrations end.
    static void carryOutRegisteredQuit();
    bool isSeat(int chair) const;
};
