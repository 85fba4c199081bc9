#pragma once
// The login scene. For now an empty screen: the login flow (content check, automatic login)
// replaces it.
#include "BaseScene.h"
#include "ClientScenes.h"

namespace eng {
class Scene;
}

class LoginScene : public BaseScene, public CLIENT::LoginSceneApi {
public:
    static LoginScene* create();
    // A new scene holding a new login scene layer (which becomes the current scene), not running.
    static eng::Scene* scene();
    // The login succeeded: the lobby replaces this scene.
    void prepareAndLoadLobby() override;
    // Makes the launch and the return to login build this scene.
    static void registerWithAppBase();
};
