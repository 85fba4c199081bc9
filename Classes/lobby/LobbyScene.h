#pragma once
// The lobby. For now a stand-in with what the client connection asks of it: the player's money
// and name, the preparation of a game (its assets are ready at once) and the way into a game
// server's room list. The lobby scene proper replaces it.
#include <functional>
#include <string>

#include "BaseScene.h"
#include "ClientScenes.h"

namespace eng {
class Scene;
}

class LobbyScene : public BaseScene, public CLIENT::LobbySceneApi {
public:
    static constexpr unsigned kAcceptInviteMaxSize = 39;

    static LobbyScene* create();
    // A new scene holding a new lobby layer (which becomes the current scene), not running.
    static eng::Scene* scene();

    void updateUserInfo(const std::string& money, const std::string& name) override;
    void prepareGame(int gameId, bool enter, std::function<void()> done) override;
    void loadIntoGame(int gameId) override;
    void prepareGameAndJoinRoom(int gameSvrId, int roomId, int chair) override;
    // The game's assets are ready: shows the room list that is the current scene.
    void prepareDone();

    const std::string& getShownMoney() const { return shownMoney; }
    const std::string& getShownName() const { return shownName; }

    // Makes the client connection build this scene and the room lists.
    static void registerWithAppBase();

private:
    std::string shownMoney;
    std::string shownName;
};
