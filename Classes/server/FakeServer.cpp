/*
 * Stands in for the front door with almost nothing behind it: one instance, built on first use,
 * that takes hold of the core server, answers commands with 0 and grants no daily gift. Login,
 * clock and name loading do nothing, and the account calls return a record with just the uid
 * filled in, without touching the settings store.
 */
#include "FakeServer.h"

#include "CBaseServer.h"

namespace {
FakeServer* gFakeServer = nullptr;
}

FakeServer* FakeServer::getInstance() {
    if (!gFakeServer) gFakeServer = new FakeServer();
    return gFakeServer;
}

void FakeServer::destroyInstance() {
    // Clearing the pointer lets the next getInstance() build a fresh object; with no instance this
    // does nothing.
    delete gFakeServer;
    gFakeServer = nullptr;
}

FakeServer::FakeServer() : loggedIn(false), server(CBaseServer::getInstance()), pendingSocialName(false) {}

int FakeServer::handleUserMsg(uint32_t, const uint8_t*, size_t) { return 0; }
void FakeServer::handleLogin(uint32_t, const uint8_t*, size_t) {}
void FakeServer::loop(float) {}
void FakeServer::updateFacebookName() {}
void FakeServer::close() {}
void FakeServer::connect() {}
std::string FakeServer::getRandomNameAndAvt(bool) { return {}; }
std::string FakeServer::generateAvatar(int, bool) { return {}; }
SUserLoginData FakeServer::loadUserData(uint32_t uid, const std::string&, bool, const std::string&) {
    SUserLoginData data;
    data.uid = uid;
    return data;
}
SUserLoginData FakeServer::createDefaultUserData(uint32_t uid, const std::string&, bool) {
    SUserLoginData data;
    data.uid = uid;
    return data;
}
int64_t FakeServer::getDailyGiftReward() { return 0; }
int64_t FakeServer::checkDailyGift() { return 0; }
void FakeServer::onCardResult(int64_t) {}
void FakeServer::loadNames() {}
int FakeServer::dailyGiftDay() { return 0; }
