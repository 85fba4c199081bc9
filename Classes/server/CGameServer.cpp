#include "CGameServer.h"

#include "CRoom.h"

namespace SERVER {

CGameServer::CGameServer()
    : gameSvrId(-1), numRoom(0), initialised(false), userCount(0), autoRoomCountdown(kFirstAutoRoomDelay) {}
CGameServer::~CGameServer() = default;

void CGameServer::init(int gameSvrId, int numRoom, int, int, int) {
    this->gameSvrId = gameSvrId;
    this->numRoom = numRoom;
    initialised = true;
}
bool CGameServer::isInitialised() const { return initialised; }
int CGameServer::getGameSvrId() const { return gameSvrId; }
int CGameServer::getNumRoom() const { return numRoom; }
int CGameServer::getUserCount() const { return userCount; }
int CGameServer::handleUserJoinGameServer(CUserInfo*) { return -4; }
int CGameServer::handleUserLeftGameServer(CUserInfo*) { return -3; }
int CGameServer::handleUserDis(CUserInfo*) { return -3; }
int CGameServer::handleGameMsg(CUserInfo*, int, const uint8_t*, size_t) { return 0; }
int CGameServer::handleUserJoinRoom(CUserInfo*, const uint8_t*, size_t) { return -1; }
int CGameServer::handleUserCreateRoom(CUserInfo*, const uint8_t*, size_t) { return -6; }
int CGameServer::handleUserLeftRoom(CUserInfo*) { return -8; }
int CGameServer::handleRequestRoomList(CUserInfo*, const uint8_t*, size_t) { return -1; }
int CGameServer::handleRequestSlotJackpot(CUserInfo*, const uint8_t*, size_t) { return -17; }
CRoom* CGameServer::createRoom(int, CUserInfo*, int, int64_t, bool) { return nullptr; }
CRoom* CGameServer::getFreeRoom() { return nullptr; }
CRoom* CGameServer::getRoomById(int) { return nullptr; }
CRoom* CGameServer::getRandomOpenRoom(int, int64_t) { return nullptr; }
std::vector<CRoom*> CGameServer::getRoomsByGameType(int64_t, int, bool) { return {}; }
bool CGameServer::canJoinGameType(const CUserInfo*, int, int64_t) const { return false; }
bool CGameServer::canJoinRoom(const CUserInfo*, int) { return false; }
void CGameServer::update(float) {}
void CGameServer::createAutoRoom() {}
CUserInfo* CGameServer::createAutoBot(int) { return nullptr; }
const SGameSvrParam* CGameServer::getParam() const { return nullptr; }
const SGameLogicParam* CGameServer::getLevel(int) const { return nullptr; }
int CGameServer::countRoomsWithSeats(int, int64_t) const { return 0; }

}  // namespace SERVER
