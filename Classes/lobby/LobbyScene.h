#pragma once
// The lobby: the screen between login and the room lists. It shows the background and logo,
// shows the terms of use once to a new account, answers the back key (closing the top dialog or
// asking whether to quit), opens a waiting daily gift once it is on screen, and is the scene on
// which a game is prepared before its room list opens.
#include <functional>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "ClientScenes.h"
#include "events/EventKeyboard.h"

class Dlg;
class LobbyBottomUI;
class LobbyGameList;
class LobbyTopUI;
namespace eng {
class Event;
class Scene;
}  // namespace eng

class LobbyScene : public BaseScene, public CLIENT::LobbySceneApi {
  public:
    static constexpr unsigned kAcceptInviteMaxSize = 39;
    static constexpr int kTagBottomBar = 123;
    static constexpr int kTagTopBar = 121;
    static constexpr int kTagGameList = 56;
    static constexpr int kTagLoadingIcon = 1999;
    static constexpr int kZOrderTerms = 1201;
    static constexpr int kZOrderGift = 100;
    // The chips of a new account: only a wallet of exactly this much is shown the terms.
    static constexpr int64_t kNewAccountMoney = 300000;
    static constexpr float kEnterLoadingSeconds = 3.0f;
    static constexpr float kLogoMargin = 20.0f;
    // The slot pack's check shows a label and a bar under the loading icon.
    static constexpr int kTagCheckLabel = 45;
    static constexpr int kTagCheckBar = 121;
    static constexpr float kCheckOffsetY = -250.0f;
    static constexpr float kCheckLabelScale = 0.8f;

    ~LobbyScene() override;
    static LobbyScene* create();
    // A new scene (the lobby at tag 0, with its back-key listener); the lobby becomes current.
    static eng::Scene* scene();
    bool init() override;

    void updateUserInfo(const std::string& money, const std::string& name) override;
    void prepareGame(int gameId, bool enter, std::function<void()> done) override;
    void loadIntoGame(int gameId) override;
    void prepareGameAndJoinRoom(int gameSvrId, int roomId, int chair) override;
    // The game's assets are ready: shows the room list that is the current scene.
    void prepareDone();
    // The preparations of Tá lả, Mậu binh and the slot machine (prepareGame's own steps).
    void loadTala(bool useCallback, std::function<void()> callback);
    void loadBinh(bool useCallback, std::function<void()> callback);
    void loadSlot(bool useCallback, std::function<void()> callback);
    // Progress of the slot pack's check, shown under the loading icon.
    void progressCB(const std::string& file, int64_t bytesReceived, int64_t totalReceived,
                    int64_t totalExpected, const std::string& stepText);
    // The answer of the "gameDataError" box: back to the login scene, which checks the packs again.
    void onGameDataErrorClosed();

    // Reached by no path of the game. The top bar's social state becomes !shown.
    void showFbBtn(bool shown);
    // Empties the lobby, shows the loading icon and prepares Tá lả, then joins its game server.
    void firstGameEverLaunch();
    // Shows a new Tá lả table in place of the lobby.
    void loadIntoFirstGame();

    LobbyBottomUI* getBottomBar() const;
    LobbyTopUI* getTopBar() const;
    LobbyGameList* getGameList() const;

    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event) override;
    void onEnterTransitionDidFinish() override;

    // The texts last put on the player's bar.
    const std::string& getShownMoney() const { return shownMoney; }
    const std::string& getShownName() const { return shownName; }
    // The open terms dialog, or null.
    Dlg* getTermsDialog() const { return termsDialog; }

    // The shop's daily-gift window (DailyGiftWindow), shown at z 100, modal; filled by the shop.
    static std::function<Dlg*(int day)> createDailyGiftWindow;

    // Makes the client connection build this scene and the room lists.
    static void registerWithAppBase();

  private:
    LobbyScene() = default;
    void showTerms();
    void onAcceptLicenseTouched();
    void handleMsgBox(bool accepted);
    void buildBars();
    // The card games' atlases, then the layouts once per process; false (box shown) on a failure.
    void loadCardGame(int gameId, bool useCallback, std::function<void()> callback);
    void finishPreparation(const std::vector<std::string>& layouts, bool& once, bool useCallback,
                           std::function<void()> callback);
    void showGameDataError();

    std::string shownMoney;
    std::string shownName;
    Dlg* termsDialog = nullptr;
};
