#include "CMyServer.h"

namespace {
CMyServer* makeServer() { return new CMyServer(); }
}  // namespace

// Made during static initialisation and kept until exit; uninitialised until the front end starts it.
CBaseServer* CBaseServer::instance = makeServer();

void CBaseServer::resetInstance() {
    delete instance;
    instance = makeServer();
}

CMyServer::CMyServer() {}
CMyServer::~CMyServer() {}
int CMyServer::onUserLogin(CUserInfo*) { return 1; }
void CMyServer::onUserLogout(CUserInfo*) {}
void CMyServer::onUserDis(CUserInfo*) {}
int CMyServer::onUserMsg(uint32_t, const uint8_t*, size_t) { return 0; }
void CMyServer::onUpdate(float) {}
void CMyServer::init() {}
SERVER::CAbstractGameLogic* CMyServer::createGameLogicForRoom(SERVER::CRoom*, int, int) { return nullptr; }
CUserInfo* CMyServer::createUserInfo(const SUserLoginData& data) { return new CUserInfo(data); }
