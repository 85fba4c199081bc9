// Built only by the test client_cannot_include_server, which expects it not to build: a client
// source sees the shared records and the server's front door, never the server's own headers.
#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "FakeServer.h"

int clientReachesServer() {
    return CBaseServer::getInstance() != nullptr;
}
