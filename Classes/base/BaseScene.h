#pragma once
// The base of every scene layer. Building one makes it the current scene (GlobalVar::curScene)
// and starts the one-second tick that is the local server's only clock. The scene's content
// lives in a holder whose drawing can be paused while dialogs on the scene itself stay drawn.
#include <functional>

#include "PausableNode.h"

class BaseScene : public PausableNode {
  public:
    static constexpr float kTickSeconds = 1.0f;
    static constexpr const char* kTickKey = "BaseScene::loop";

    BaseScene();
    ~BaseScene() override;

    // One server step of exactly one second, whatever time really passed.
    void loop(float elapsed);
    // Tells the player once that his progress cannot be saved, when the settings store failed to write.
    static void warnIfProgressNotSaved();

    // Act on the content holder only.
    void pauseRender();
    void resumeRender();

    PausableNode* getContentHolder() const { return _contentHolder; }

    // Where a tick goes; empty means the local server's front end. Tests count the steps here.
    static std::function<void(float)> serverStep;

  protected:
    // A derived scene may put a fresh holder in place when it loads its content.
    void setContentHolder(PausableNode* holder) { _contentHolder = holder; }

    PausableNode* _contentHolder = nullptr;
};
