#pragma once
// The one concrete server: builds the game servers from the configuration,
// makes player records and creates each room's referee by game kind.
#include "CBaseServer.h"

class CMyServer : public CBaseServer {
  public:
    CMyServer();
    ~CMyServer() override;

    int onUserLogin(CUserInfo* user) override;
    void onUserLogout(CUserInfo* user) override;
    void onUserDis(CUserInfo* user) override;
    int onUserMsg(uint32_t uid, const uint8_t* bytes, size_t length) override;
    void onUpdate(float dt) override;
    void init() override;
    SERVER::CAbstractGameLogic* createGameLogicForRoom(SERVER::CRoom* room, int kind, int level) override;
    CUserInfo* createUserInfo(const SUserLoginData& data) override;

    // The referee the server builds for a game kind when no factory is set; nullptr for a kind
    // it has none for. A test's factory hands the kinds it does not watch to this.
    static SERVER::CAbstractGameLogic* createStandardGameLogic(int kind);
};
