#include "Exchange.h"

bool Exchange::decodePBCmd(const uint8_t*, size_t, const pb_msgdesc_t*, void*) { return false; }
void Exchange::sendPBCmd(uint32_t, const void*, const pb_msgdesc_t*, size_t) {}
void Exchange::sendMultiPBCmd(const std::vector<uint32_t>&, const void*, const pb_msgdesc_t*, size_t) {}
bool Exchange::encodePBCmd(const void*, const pb_msgdesc_t*, size_t) { return false; }
sOfflineData Exchange::getUserData() { return sOfflineData_init_zero; }
void Exchange::saveUserData(const sOfflineData&) {}
void Exchange::updateMoney(uint32_t, int64_t) {}
void Exchange::saveFreeChipInfo(uint32_t, int) {}
void Exchange::setExtraIntInfo(uint32_t, const std::string&, int) {}
int Exchange::getExtraIntInfo(uint32_t, const std::string&, int) { return 0; }
std::string Exchange::getExtraStringInfo(uint32_t, const std::string&, const std::string&) { return {}; }
void Exchange::setExtraStringInfo(uint32_t, const std::string&, const std::string&) {}
void Exchange::setExtraBinaryInfo(uint32_t, const std::string&, const std::vector<uint8_t>&) {}
std::vector<uint8_t> Exchange::getExtraBinaryInfo(uint32_t, const std::string&) { return {}; }
void Exchange::saveMetric(const std::vector<uint8_t>&) {}
std::vector<uint8_t> Exchange::loadMetric() { return {}; }
void Exchange::saveGiftCode(const std::string&) {}
std::string Exchange::loadGiftCode() { return {}; }
void Exchange::sysAddGold(const std::string&, int64_t) {}
void Exchange::checkIAP(uint32_t, const std::string&) {}
void Exchange::handleCardTopup(uint32_t, uint32_t, const std::string&) {}
void Exchange::kickUserFromServer(uint32_t) {}
void Exchange::sendBinary(uint32_t, const uint8_t*, size_t) {}
std::string Exchange::getRandomNameAndAvatar() { return {}; }
