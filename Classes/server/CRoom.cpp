#include "CRoom.h"

#include "CAbstractGameLogic.h"

namespace SERVER {

CRoom::CRoom()
    : closeRequested(false), roomId(0), maxUser(0), roomState(kRoomFree), gameLogic(nullptr), gameType(-1),
      jackpotCount(0), jackpotValue(0), gameSvrId(-1), jackpotRoundsLeft(0), bet(0), minBuyIn(1000),
      maxBuyIn(1000), allowBots(true) {}
CRoom::~CRoom() { delete gameLogic; }

void CRoom::init(int roomId, int maxUser, int, int jackpotCount) {
    this->roomId = roomId;
    this->maxUser = maxUser;
    this->jackpotCount = jackpotCount;
    jackpotRoundsLeft = jackpotCount;
}
void CRoom::setGameSvrId(int id) { gameSvrId = id; }
int CRoom::getGameSvrId() const { return gameSvrId; }
int CRoom::getMaxUser() const { return maxUser; }
int CRoom::getRoomId() const { return roomId; }
int CRoom::getRoomState() const { return roomState; }
void CRoom::setRoomState(int state) { roomState = state; }
int CRoom::getGameType() const { return gameType; }
CRoomUser* CRoom::getUserByChair(int) { return nullptr; }
const CRoomUser* CRoom::getUserByChair(int) const { return nullptr; }
int CRoom::getNumUserPlaying() const { return 0; }
int CRoom::getNumUserReady() const { return 0; }
int CRoom::getNumRealUser() const { return 0; }
int CRoom::getNumAutoBot() const { return 0; }
int CRoom::getNumUserViewing() const { return 0; }
int CRoom::canUserJoinRoom() const { return 1; }
const std::vector<CUserInfo*>& CRoom::getViewers() const { return viewers; }
bool CRoom::isViewer(const CUserInfo*) const { return false; }
bool CRoom::hasFreeSeat() const { return false; }
int64_t CRoom::getBet() const { return bet; }
void CRoom::setBet(int64_t bet) { this->bet = bet; }
int64_t CRoom::getMinBuyIn() const { return minBuyIn; }
int64_t CRoom::getMaxBuyIn() const { return maxBuyIn; }
void CRoom::setMinBuyIn(int64_t amount) { minBuyIn = amount; }
void CRoom::setMaxBuyIn(int64_t amount) { maxBuyIn = amount; }
bool CRoom::getAllowBots() const { return allowBots; }
void CRoom::setAllowBots(bool allow) { allowBots = allow; }
CAbstractGameLogic* CRoom::getGameLogic() const { return gameLogic; }
bool CRoom::isCloseRequested() const { return closeRequested; }
int64_t CRoom::getJackpotValue() const { return jackpotValue; }
int CRoom::getJackpotCount() const { return jackpotRoundsLeft; }
void CRoom::addJackpot(int64_t) {}
bool CRoom::canUseJackpot() const { return false; }
int64_t CRoom::useJackpot() { return 0; }
int CRoom::openAndJoinRoom(CUserInfo*, CAbstractGameLogic*, int, int) { return -10; }
void CRoom::closeRoom() {}
void CRoom::checkCloseRoom() {}
void CRoom::setRoomClose() {}
int CRoom::handleUserJoinRoom(CUserInfo*, int) { return -11; }
int CRoom::handleUserLeftRoom(CUserInfo*) { return 0; }
int CRoom::handleUserDis(CUserInfo*) { return 0; }
int CRoom::handleUserBuyIn(CUserInfo*, int, int64_t) { return -12; }
int CRoom::handleUserStandUp(int) { return -12; }
void CRoom::kickUserFromRoom(CUserInfo*, int) {}
int CRoom::canUserLeftRoom(CUserInfo*) const { return 1; }
int CRoom::handleUserMsg(CUserInfo*, int, const uint8_t*, size_t) { return 0; }
void CRoom::update(float) {}
bool CRoom::isSeatedHere(const CUserInfo*) const { return false; }
void CRoom::removeViewer(const CUserInfo*) {}
int CRoom::leaveOrDisconnect(CUserInfo*, bool) { return 0; }
void CRoom::releaseIfBot(CUserInfo*) {}

}  // namespace SERVER
