/*
 * Carries commands to the message handler as protobuf bytes and keeps the one stored account in
 * UserDefault. Sending encodes a record once, reports it through onSend and then delivers the same
 * bytes through onGameMsg. Each account change reads the whole record, alters a field and writes
 * it all back, so the uid arguments play no part in choosing an account. Writes are flushed at
 * once unless a SaveTogether is alive, in which case the outermost one flushes when it ends.
 */
#include "Exchange.h"

#include <pb_common.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ChipMath.h"
#include "FakeServer.h"
#include "GameMsgHandle.h"
#include "PbUtil.h"
#include "base/Log.h"
#include "resources/UserDefault.h"

namespace {

// Field 1 of a record (the command id of every command), for the failure lines.
int32_t firstField(const pb_msgdesc_t* fields, const void* record) {
    pb_field_iter_t iter;
    // Gives 0 when the record does not begin with a four-byte field of tag 1, so a failure line
    // showing 0 may mean that there was no id.
    if (!pb_field_iter_begin_const(&iter, fields, record) || iter.tag != 1 ||
        iter.data_size != sizeof(int32_t))
        return 0;
    int32_t value = 0;
    std::memcpy(&value, iter.pData, sizeof(value));
    return value;
}

// On failure it prints the reason and failLine followed by the command id, and returns false;
// callers then send or store nothing.
bool encodeFor(const char* failLine, const void* record, const pb_msgdesc_t* fields, size_t maxSize,
               std::vector<uint8_t>& out) {
    const char* error = nullptr;
    if (pbutil::encode(fields, record, maxSize, out, &error)) return true;
    std::printf("nanopb encoding error: %s\n%s%d\n", error ? error : "(none)", failLine,
                firstField(fields, record));
    return false;
}

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

}  // namespace

bool Exchange::decodePBCmd(const uint8_t* bytes, size_t length, const pb_msgdesc_t* fields, void* record) {
    const char* error = nullptr;
    if (pbutil::decode(fields, bytes, length, record, &error)) return true;
    // The id printed is read from the record as the failed decoding left it.
    std::printf("nanopb decoding error: %s\nfail decode cmdId = %d\n", error ? error : "(none)",
                firstField(fields, record));
    return false;
}

void Exchange::sendPBCmd(uint32_t uid, const void* record, const pb_msgdesc_t* fields, size_t maxSize) {
    std::vector<uint8_t> bytes;
    if (!encodeFor("fail endcode cmdId = ", record, fields, maxSize, bytes)) return;
    GameMsgHandle::getInstance()->onSend({uid}, bytes.data(), bytes.size());
    GameMsgHandle::getInstance()->onGameMsg(bytes.data(), bytes.size());
}

// Uid 0 belongs to bots, which receive nothing. For uids 7, 0 and 9, onSend gets the list 7 and 9,
// and onGameMsg runs twice with the same bytes.
void Exchange::sendMultiPBCmd(const std::vector<uint32_t>& uids, const void* record,
                              const pb_msgdesc_t* fields, size_t maxSize) {
    std::vector<uint8_t> bytes;
    if (!encodeFor("fail encode cmdId = ", record, fields, maxSize, bytes)) return;
    std::vector<uint32_t> receivers;
    for (uint32_t uid : uids) {
        if (uid != 0) receivers.push_back(uid);
    }
    GameMsgHandle::getInstance()->onSend(receivers, bytes.data(), bytes.size());
    for (uint32_t uid : uids) {
        if (uid != 0) GameMsgHandle::getInstance()->onGameMsg(bytes.data(), bytes.size());
    }
}

// Tells only whether the record can be encoded; the bytes are thrown away.
bool Exchange::encodePBCmd(const void* record, const pb_msgdesc_t* fields, size_t maxSize) {
    std::vector<uint8_t> bytes;
    return encodePBCmd(record, fields, maxSize, bytes);
}

bool Exchange::encodePBCmd(const void* record, const pb_msgdesc_t* fields, size_t maxSize,
                           std::vector<uint8_t>& out) {
    return encodeFor("fail endcode cmdId = ", record, fields, maxSize, out);
}

namespace {

int gSaveDepth = 0;         // SaveTogether objects alive
int gWritesBeforeSave = 0;  // the store's write count when the outermost one began

// Flushes now, or leaves it to the SaveTogether alive.
bool saveStore() {
    // True here means that the flush is postponed, not that the data has been saved.
    if (gSaveDepth > 0) return true;
    return store()->flush();
}

}  // namespace

Exchange::SaveTogether::SaveTogether() {
    // Only the outermost object notes the write count; nested ones just raise the depth.
    if (gSaveDepth++ == 0) gWritesBeforeSave = store()->getWriteCount();
}

// May be called more than once; the flag keeps the depth from dropping twice. With two objects
// alive, the inner end takes the depth from 2 to 1 and flushes nothing; the outer one reaches 0
// and flushes if something was written since it began.
void Exchange::SaveTogether::end() {
    if (ended) return;
    ended = true;
    if (--gSaveDepth == 0 && store()->getWriteCount() != gWritesBeforeSave) store()->flush();
}

sOfflineData Exchange::getUserData() {
    sOfflineData data = sOfflineData_init_zero;
    // A first start has no stored account and gets the all-zero record.
    if (!store()->hasKey(kKeyUserData)) return data;
    std::vector<unsigned char> bytes = store()->getDataForKey(kKeyUserData);
    if (decodePBCmd(bytes.data(), bytes.size(), sOfflineData_fields, &data)) return data;
    // Keep the damaged record aside before the next save writes over it.
    eng::log("stored account does not decode (%zu bytes)", bytes.size());
    keepUserDataAside(bytes);
    return data;
}

void Exchange::keepUserDataAside(const std::vector<unsigned char>& bytes) {
    std::string key = kKeyUserDataBad;
    // Stops at the first key that is unused or already holds these same bytes, so reading one
    // damaged record repeatedly keeps a single copy. Different damage goes to suffixes .1, .2 and
    // so on, up to .999.
    for (int i = 1; store()->hasKey(key.c_str()) && store()->getDataForKey(key.c_str()) != bytes && i < 1000;
         ++i)
        key = std::string(kKeyUserDataBad) + "." + std::to_string(i);
    eng::log("stored account: %zu bytes of \"%s\" kept under \"%s\"", bytes.size(), kKeyUserData,
             key.c_str());
    store()->setDataForKey(key.c_str(), bytes);
    saveStore();
}

bool Exchange::saveUserData(const sOfflineData& data) {
    std::vector<uint8_t> bytes;
    // If encoding fails, the account stored before stays as it was.
    if (!encodeFor("fail endcode cmdId = ", &data, sOfflineData_fields, kUserDataSize, bytes)) return false;
    store()->setDataForKey(kKeyUserData, bytes);
    return saveStore();
}

// Goes through readSavedDataForKey instead of the getDataForKey used by getUserData. It reports a
// missing or undecodable record by returning false, and keeps no copy aside.
bool Exchange::readSavedUserData(sOfflineData& data) {
    data = sOfflineData_init_zero;
    std::vector<unsigned char> bytes;
    if (!store()->readSavedDataForKey(kKeyUserData, &bytes)) return false;
    return pbutil::decode(sOfflineData_fields, bytes.data(), bytes.size(), &data);
}

void Exchange::updateMoney(uint32_t, int64_t delta) {
    sOfflineData data = getUserData();
    // The balance cannot go below zero: 300 chips with a delta of -500 become 0. A negative stored
    // balance counts as 0 before the delta is added.
    data.money = std::max<int64_t>(0, saturatingAdd(std::max<int64_t>(0, data.money), delta));
    saveUserData(data);
}

// Flags are only ever set here, never cleared. An unknown type changes no flag, yet the record is
// still written back.
void Exchange::saveFreeChipInfo(uint32_t, int type) {
    sOfflineData data = getUserData();
    switch (type) {
        case 1:
            data.rated = true;
            break;
        case 2:
            data.shared = true;
            break;
        case 3:
            data.invited = true;
            break;
        case 4:
            data.liked = true;
            break;
        default:
            break;
    }
    saveUserData(data);
}

// Just two keys have a field in the account; with another key the record is written back
// unchanged.
void Exchange::setExtraIntInfo(uint32_t, const std::string& key, int value) {
    sOfflineData data = getUserData();
    if (key == kExtraLuckyPt)
        data.luckyPt = value;
    else if (key == kExtraRateVersion)
        data.rateVersion = value;
    saveUserData(data);
}

int Exchange::getExtraIntInfo(uint32_t, const std::string& key, int) {
    if (key == kExtraLuckyPt) return getUserData().luckyPt;
    if (key == kExtraRateVersion) return getUserData().rateVersion;
    // An unknown key gives 0; the caller's last argument is not used.
    return 0;
}

std::string Exchange::getExtraStringInfo(uint32_t, const std::string&, const std::string&) {
    return {};
}
void Exchange::setExtraStringInfo(uint32_t, const std::string&, const std::string&) {}
void Exchange::setExtraBinaryInfo(uint32_t, const std::string&, const std::vector<uint8_t>&) {}
std::vector<uint8_t> Exchange::getExtraBinaryInfo(uint32_t, const std::string&) {
    return {};
}
void Exchange::saveMetric(const std::vector<uint8_t>&) {}
std::vector<uint8_t> Exchange::loadMetric() {
    return {};
}
void Exchange::saveGiftCode(const std::string&) {}
std::string Exchange::loadGiftCode() {
    return {};
}
void Exchange::sysAddGold(const std::string&, int64_t) {}
void Exchange::checkIAP(uint32_t, const std::string&) {}
void Exchange::handleCardTopup(uint32_t, uint32_t, const std::string&) {}
void Exchange::kickUserFromServer(uint32_t) {}
void Exchange::sendBinary(uint32_t, const uint8_t*, size_t) {}

std::string Exchange::getRandomNameAndAvatar() {
    return FakeServer::getInstance()->getRandomNameAndAvt(false);
}
