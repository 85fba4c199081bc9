#pragma once
// The base of every table scene. For now what the app base and the client connection ask of it:
// the type test, the avatar reload after a return from the background, the table operations
// the client game logics call (empty here; the table framework fills them), the release of the
// room list kept alive since the join, and the way back to the room list.
#include <cstdint>
#include <functional>

#include "BaseScene.h"
#include "ClientScenes.h"

class VantoScene : public BaseScene, public CLIENT::VantoSceneApi {
public:
    static VantoScene* create();
    bool init() override;

    // Asks the seats panel to reload every seat's avatar; nothing while there is no panel.
    void reloadAvatars();

    void handleUserJoinRoom(CUserInfo*, int) override {}
    void handleUserLeftRoom(CUserInfo*, int) override {}
    void handleChangeTurn(int, int) override {}
    void handleDealCard(int*, int, bool) override {}
    void handleUserBet(int, int64_t, bool) override {}
    void handleGameResult(int*, int, int64_t*, int64_t*, int) override {}
    void onChatMsg(char*, int) override {}
    void startGame(int) override {}
    void handleUserDis(CUserInfo*, int) override {}
    void showGUIChangeBet(int) override {}
    void showGUIConfirmChangeBet(int, int64_t, int64_t) override {}
    void activateBrokeSupport(int) override {}

    // After the left-room answer or a kick, once the room list was rebuilt (it is the current
    // scene): shows it, tells it that its resources are ready and asks for the player's record.
    static void leftRoom();

    // The table scene of each game kind, registered by the game's folder; a kind without one
    // gets a plain table.
    using Factory = std::function<VantoScene*()>;
    static void setTableFactory(int gameKind, Factory factory);
    static VantoScene* createForGame(int gameKind);

    // Makes the app base and the client connection recognise table scenes and reach them.
    static void registerWithAppBase();
};
