#pragma once
// The first screen, and the one every connection loss returns to. Its set-up runs one chain
// before the scene is shown: the three content steps (each completes at once), the check that
// the packaged fonts and the "base" atlas load, then the connection, which starts the automatic
// login. While it stays on screen it shows a tip of the day under a loading icon, changing
// every three seconds. A failed check shows the "gameDataError" box, whose answer builds a new
// login scene that checks again.
#include <cstdint>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "ClientScenes.h"
#include "base/Color.h"

class MsgBox;

namespace eng {
class Label;
class Scene;
}  // namespace eng

class LoginScene : public BaseScene, public CLIENT::LoginSceneApi {
  public:
    static constexpr int kTagLoadingIcon = 1999;
    static constexpr int kTagStatus = 123;
    static constexpr int kTagProgressLeft = 124;
    static constexpr int kTagProgressRight = 125;
    static constexpr int kTagProgressBar = 121;
    static constexpr float kTipSeconds = 3.0f;
    // The tip shown when the content steps end, before the first random one.
    static constexpr int kFirstTip = 11;
    static constexpr const char* kConnectingText = "Connecting...";
    // The game server's WebSocket address; the in-process transport ignores it.
    static constexpr const char* kGameServerAddress = "ws://127.0.0.1:8080/vanto";
    // The language chooser: one clickable cell per language in a row across the box's middle,
    // the flag above the cell's centre and the name below it; the languages not chosen dimmed.
    static constexpr float kLanguageChooserDelay = 0.5f;
    static constexpr float kLanguageCellWidth = 400.0f;
    static constexpr float kLanguageCellHeight = 250.0f;
    static constexpr float kLanguageRowOffset = 62.5f;
    static constexpr float kLanguageContentOffsetY = 200.0f;
    static constexpr uint8_t kLanguageDimOpacity = 102;
    static constexpr eng::Color3B kLanguageDimColour{180, 180, 180};
    static constexpr int kZOrderLanguageCell = 5;
    static constexpr const char* kNameLanguagePrefix = "language_";

    static LoginScene* create();
    // A new scene holding a new login scene layer (which becomes the current scene), not running.
    static eng::Scene* scene();
    bool init() override;

    // The login succeeded: the lobby replaces this scene, without a transition.
    void prepareAndLoadLobby() override;
    // A random tip on the status label.
    void randomTip();

    // The chain, each step calling the next.
    void loadScene();
    void startDownload();
    void downloadCardGameTexture();
    void downloadEmoticons();
    void progressCB(int64_t bytesReceived, int64_t totalReceived, int64_t totalExpected,
                    const std::string& step);
    void loadContents();
    void loadGUIFileDone();

    // The address check and the language chooser; no path of the game reaches them. The check's
    // answer sets the address flags; abroad with no stored language the chooser opens (after
    // 0.5 s, with the first language chosen and stored), otherwise the content steps start.
    // Choosing a language stores it and opens the chooser again; its answer starts the steps.
    void checkIP();
    void checkIPDone(bool inCountry);
    void showLanguageChooser();
    void onChooseLanguage(const std::string& code, MsgBox* box);
    void saveLanguage(bool accepted);

    // Makes the launch and the return to login build this scene.
    static void registerWithAppBase();

    const std::string& getLanguage() const { return _language; }

  private:
    LoginScene() = default;
    eng::Label* label(int tag) const;
    void setStatus(const std::string& text);
    void clearProgressLabels();
    void runStep(const std::string& pack, const std::string& step, void (LoginScene::*next)());
    bool filesAndFontsLoad() const;
    void showDataError();

    std::string _language;  // the language chooser's choice (no path reaches the chooser)
};

// The texts of "tips", in order; empty when the key is missing or not a list.
std::vector<std::string> loginTips();
