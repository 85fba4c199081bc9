#include "CAbstractGameLogic.h"

#include "CRoom.h"

namespace SERVER {

CAbstractGameLogic::CAbstractGameLogic()
    : param(SGameLogicParam_init_default), room(nullptr), startCountdown(-1), addBotCountdown(-1),
      roomOwnerChair(-1), winChair(-1), luckyChair(-1), autoChatCountdown(-1), autoChatChair(-1),
      autoChatKind(0) {}
CAbstractGameLogic::~CAbstractGameLogic() = default;

void CAbstractGameLogic::init(const SGameLogicParam& p) {
    param = p;
    onInit();
}
void CAbstractGameLogic::setRoom(CRoom* r) { room = r; }
CRoom* CAbstractGameLogic::getRoom() const { return room; }
const SGameLogicParam& CAbstractGameLogic::getParam() const { return param; }
int CAbstractGameLogic::handleUserMsg(CUserInfo*, int, const uint8_t*, size_t) { return 0; }
void CAbstractGameLogic::handleUserJoinRoom(CUserInfo*) {}
void CAbstractGameLogic::handleUserLeftRoom(CUserInfo*) {}
void CAbstractGameLogic::handleUserDis(CUserInfo*) {}
void CAbstractGameLogic::update(float) {}
int CAbstractGameLogic::handleUserReady(CUserInfo*) { return -8; }
int CAbstractGameLogic::handleUserBuyIn(CUserInfo*, const uint8_t*, size_t) { return -17; }
int CAbstractGameLogic::handleUserStandUp(CUserInfo*) { return -12; }
int CAbstractGameLogic::handleRequestInvitePlay(CUserInfo*, const uint8_t*, size_t) { return -17; }
int CAbstractGameLogic::handleRequestChangeMinBet(CUserInfo*, const uint8_t*, size_t) { return -17; }
int CAbstractGameLogic::handleNotifyChangeMinBet(CUserInfo*, const uint8_t*, size_t) { return -17; }
void CAbstractGameLogic::startGame() {}
void CAbstractGameLogic::endGame() {}
void CAbstractGameLogic::sendMsgTo(uint32_t, const void*, const pb_msgdesc_t*, size_t) {}
void CAbstractGameLogic::sendRoomMsg(const void*, const pb_msgdesc_t*, size_t) {}
void CAbstractGameLogic::sendRoomMsgExcept(uint32_t, const void*, const pb_msgdesc_t*, size_t) {}
bool CAbstractGameLogic::decodePBCmd(const uint8_t*, size_t, const pb_msgdesc_t*, void*) { return false; }
int CAbstractGameLogic::canAddAutoBot() { return 0; }
void CAbstractGameLogic::addAutoBot() {}
int CAbstractGameLogic::getCurNumAutoBot() const { return 0; }
void CAbstractGameLogic::doAutoChat(int, int) {}
void CAbstractGameLogic::rndAutoEmo(int, int, int) {}
void CAbstractGameLogic::setAutoChat(int, int, int) {}
void CAbstractGameLogic::rndAutoReplyEmo() {}
int CAbstractGameLogic::getLuckyChair() { return -1; }
void CAbstractGameLogic::setWinChair(int) {}
void CAbstractGameLogic::checkResetLuck(CUserInfo*) {}
void CAbstractGameLogic::addIdle(int) {}
void CAbstractGameLogic::resetIdle(int) {}
int CAbstractGameLogic::changeRoomOwner(int) { return -1; }
void CAbstractGameLogic::addRapeQuit() {}
void CAbstractGameLogic::setCurLogicUpdateId(int) {}
void CAbstractGameLogic::setCurLogicStep(int, int) {}
void CAbstractGameLogic::buyInOnJoin(CUserInfo*, int) {}
int64_t CAbstractGameLogic::makeBotWallet() const { return 0; }
void CAbstractGameLogic::sendJoinRoomSuccess(CUserInfo*) {}
void CAbstractGameLogic::sendUserJoinRoom(CUserInfo*, int, bool) {}
void CAbstractGameLogic::sendUserLeftRoom(CUserInfo*, int, bool) {}
void CAbstractGameLogic::armStartCountdown() {}
void CAbstractGameLogic::armBotCountdown() {}
void CAbstractGameLogic::leaveSeat(CUserInfo*, bool) {}
void CAbstractGameLogic::standUpIdlePlayers() {}
void CAbstractGameLogic::tickBotPatience() {}
bool CAbstractGameLogic::isOwnerChair(const CUserInfo*) const { return false; }
int CAbstractGameLogic::seatedChair(const CUserInfo*) const { return -1; }

}  // namespace SERVER
