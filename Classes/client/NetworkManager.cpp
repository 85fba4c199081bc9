/*
 * Turns command records into bytes, delivers them after a delay to the in-process server, and
 * passes connection events on to GameMsgHandle. A request goes from sendPBCmd through a scheduler
 * timer to delaySendBinary, which holds a ServerCall while the server works. close looks at that
 * marker to decide whether closeNow may run at once or has to wait for the server's call to
 * return. connect and the first text message both fill ssid before they report the connection.
 */
#include "NetworkManager.h"

#include <cstring>
#include <utility>
#include <vector>

#include "ClientMsgHandle.h"
#include "FakeServer.h"
#include "PbUtil.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"

namespace CLIENT {

NetworkManager* NetworkManager::_instance = nullptr;
std::string NetworkManager::ssid;
// A counter and not a flag, so that the end of a nested ServerCall does not mark the outer one as
// finished.
int NetworkManager::ServerCall::depth = 0;

namespace {

// Field 1 of every command record is its id, the record's first member.
int32_t commandIdOf(const void* record) {
    // Copied byte by byte because the record arrives as an untyped pointer; this holds only for
    // records whose first member is the 32-bit id.
    int32_t id = 0;
    std::memcpy(&id, record, sizeof id);
    return id;
}

}  // namespace

NetworkManager* NetworkManager::getInstance() {
    if (!_instance) _instance = new NetworkManager();
    return _instance;
}

void NetworkManager::destroyInstance() {
    if (!_instance) return;
    // The request timers capture the raw instance pointer, so they must be gone before the
    // instance is released.
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(_instance);
    _instance->release();
    _instance = nullptr;
}

NetworkManager::~NetworkManager() {
    if (socket) {
        WebSocket* open = socket;
        // Cleared before close(), so that an onClose raised from inside that call finds no socket
        // held.
        socket = nullptr;
        open->close();
    }
}

void NetworkManager::sendPBCmd(const void* record, const pb_msgdesc_t* fields, unsigned maxSize) {
    if (!record || !fields) return;
    std::vector<uint8_t> bytes;
    const char* error = nullptr;
    // Encoding happens now, not at delivery, so the caller may reuse or free the record as soon as
    // this returns.
    if (!pbutil::encode(fields, record, maxSize, bytes, &error)) {
        eng::log("NetworkManager: request %d not sent: it does not encode in %u bytes (%s)",
                 commandIdOf(record), maxSize, error ? error : "unknown error");
        return;
    }
    ++pendingCount;
    const std::string key = "NetworkManager::send#" + std::to_string(++sendCounter);
    // The key is unique per request, so the timer fires once and is then forgotten.
    eng::Director::getInstance()->getScheduler()->schedule(
        [this, payload = std::move(bytes)](float) {
            // Lowered before the delivery, so code that reads the count from inside it sees only
            // the requests still waiting.
            --pendingCount;
            // A copy: what the delivery leads to may drop this timer and its payload.
            const std::vector<uint8_t> request = payload;
            delaySendBinary(request.data(), static_cast<unsigned>(request.size()));
        },
        this, 0.0f, 0, kSendDelay, false, key);
}

std::function<void(const unsigned char*, unsigned)> NetworkManager::frontDoorForTest;

void NetworkManager::delaySendBinary(const unsigned char* bytes, unsigned length) {
    if (frontDoorForTest) {
        frontDoorForTest(bytes, length);
        return;
    }
    // Must live until handleUserMsg returns: a close() made by a handler in between is then
    // postponed. The test door above opens no such stretch, so a close() from there runs
    // immediately.
    ServerCall inServer;
    FakeServer::getInstance()->handleUserMsg(kUid, bytes, length);
}

bool NetworkManager::decodePBCmd(const unsigned char* data, unsigned length, const pb_msgdesc_t* fields,
                                 void* record) {
    // Null data is accepted only with length 0, which stands for an empty message.
    if (!fields || !record || (!data && length > 0)) return false;
    return pbutil::decode(fields, data, length, record);
}

bool NetworkManager::decodeMsg(const unsigned char* data, unsigned length, const pb_msgdesc_t* fields,
                               void* record) {
    if (decodePBCmd(data, length, fields, record)) return true;
    // Decoded a second time as a bare Command just to name the message in the log; -1 means that
    // even the id could not be read.
    Command header = Command_init_zero;
    const int id = decodePBCmd(data, length, Command_fields, &header) ? header.cmdId : -1;
    eng::log("client: a message of command %d that does not decode was dropped (%u bytes)", id, length);
    return false;
}

bool NetworkManager::connect(const std::string& /*address*/) {
    // Set before the handler runs, because the login it starts reads the id.
    ssid = kConnectionId;
    GameMsgHandle::getInstance()->handleOnConnected();
    return true;
}

void NetworkManager::close(bool keepSocketLink) {
    if (!ServerCall::active()) {
        closeNow(keepSocketLink);
        return;
    }
    // The server is still inside the send that led here and may go on using the player's
    // record, which the close frees: finish its call first.
    if (closePending) return;
    closePending = true;
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread([keepSocketLink]() {
        // Fetched again instead of capturing this, since the instance may have been destroyed
        // before the function runs.
        NetworkManager* self = NetworkManager::getInstance();
        self->closePending = false;
        self->closeNow(keepSocketLink);
    });
}

void NetworkManager::closeNow(bool keepSocketLink) {
    FakeServer::getInstance()->close();
    GameMsgHandle::getInstance()->handleOnClosed(false);
    if (socket) {
        WebSocket* open = socket;
        // With keepSocketLink the pointer stays set, so onClose takes its other branch and reports
        // true instead of false.
        if (!keepSocketLink) socket = nullptr;
        open->close();
    }
}

void NetworkManager::sendText(const std::string& text) {
    if (socket) socket->send(text);
}

void NetworkManager::sendBinary(const unsigned char*, unsigned) {}

void NetworkManager::onOpen(WebSocket*) {}

void NetworkManager::onMessage(WebSocket*, const WebSocket::Data& data) {
    if (!data.bytes || data.len == 0) return;
    if (data.isBinary) {
        GameMsgHandle::getInstance()->onGameMsg(reinterpret_cast<const unsigned char*>(data.bytes),
                                                static_cast<unsigned>(data.len));
        return;
    }
    handleTextMessage(std::string(data.bytes, data.len));
}

void NetworkManager::handleTextMessage(const std::string& text) {
    // While no id is known, the whole text is taken as the connection id and not parsed as a
    // command.
    if (ssid.empty()) {
        ssid = text;
        GameMsgHandle::getInstance()->handleOnConnected();
        return;
    }
    if (text.size() < 6) return;
    const std::string head = text.substr(0, 6);
    // Gives 0 for a missing or non-digit character, so "loginf5" yields fail code 5 and a bare
    // "loginf" yields 0.
    auto digitAt = [&](size_t i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : 0;
    };
    // Reads digits up to the first other character; "firstl3500" passes 3 from digitAt(6) and 500
    // from numberFrom(7).
    auto numberFrom = [&](size_t i) {
        long long value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000000LL; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    if (head == "loginf") {
        CommandNotifyLoginResult answer = CommandNotifyLoginResult_init_default;
        answer.cmdId = 4;
        answer.success = false;
        answer.has_failCode = true;
        answer.failCode = digitAt(6);
        GameMsgHandle::getInstance()->handleLoginResult(&answer);
    } else if (head == "cardcf") {
        CommandNotifyCardTopup result = CommandNotifyCardTopup_init_default;
        result.cmdId = 12;
        result.success = false;
        result.has_failCode = true;
        result.failCode = digitAt(6);
        GameMsgHandle::getInstance()->handleCardTopupResult(&result);
    } else if (head == "firstl" && text.size() >= 8) {
        GameMsgHandle::getInstance()->handleFistLoginInDay(digitAt(6), static_cast<int>(numberFrom(7)));
    } else if (head == "brokes") {
        GameMsgHandle::getInstance()->handleBrokeSupport(static_cast<int>(numberFrom(6)));
    }
}

void NetworkManager::onClose(WebSocket* closed) {
    delete closed;
    if (socket) {
        socket = nullptr;
        GameMsgHandle::getInstance()->handleOnClosed(true);
    } else {
        GameMsgHandle::getInstance()->handleOnClosed(false);
    }
}

void NetworkManager::onError(WebSocket*, int code) {
    eng::log("error web socket");
    GameMsgHandle::getInstance()->handleOnConnectError(code);
}

}  // namespace CLIENT
