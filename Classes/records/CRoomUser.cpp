/*
 * Keeps the state of one seat as plain values: setters store what they are given without checks,
 * and changing one field leaves the others alone.
 */
#include "CRoomUser.h"

// The room sets the status when it builds its seats.
CRoomUser::CRoomUser() : status(kSeatEmpty), user(nullptr), chair(-1), idleCount(0) {}

void CRoomUser::setUserStatus(int status) {
    this->status = status;
}
int CRoomUser::getUserStatus() const {
    return status;
}
void CRoomUser::setUserInfo(CUserInfo* user) {
    this->user = user;
}
CUserInfo* CRoomUser::getUserInfo() const {
    return user;
}
void CRoomUser::setChair(int chair) {
    this->chair = chair;
}
int CRoomUser::getChair() const {
    return chair;
}

void CRoomUser::resetIdle() {
    idleCount = 0;
}
void CRoomUser::addIdle() {
    ++idleCount;
}
int CRoomUser::getIdleCount() const {
    return idleCount;
}

// Decided by status alone: setting or clearing the user pointer does not change the answer.
bool CRoomUser::isOccupied() const {
    return status != kSeatEmpty && status != kSeatLeftDuringGame;
}
