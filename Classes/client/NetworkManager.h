#pragma once
// The client's only road to the server. A request is a command record encoded here and handed,
// 0.05 s later, to the local server's front door as user 1; the server answers synchronously
// through the client dispatcher, so every reaction to a request runs inside that delivery.
//
// Deliveries are timed on the engine's global scheduler, not on a scene: a request survives the
// scene it was sent from being replaced, and a director reset drops what is still pending
// without leaking it. A request sent while a delivery runs waits for its own delay (deliveries
// never nest); requests sent in one frame arrive in sending order.
#include <pb.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "WebSocket.h"
#include "base/Ref.h"

namespace CLIENT {

class NetworkManager : public eng::Ref, public WebSocket::Delegate {
  public:
    static constexpr float kSendDelay = 0.05f;
    // The client is always this user of the local server.
    static constexpr uint32_t kUid = 1;
    // The connection id that connect() sets; any fixed non-empty text.
    static constexpr const char* kConnectionId = "lcl";

    static NetworkManager* getInstance();
    static void destroyInstance();

    // Empty until connect(); the automatic login appends it to the login secret.
    static std::string ssid;

    // Encodes the record into at most maxSize bytes and schedules its delivery. A record that
    // does not fit is dropped with a log line naming its command id.
    void sendPBCmd(const void* record, const pb_msgdesc_t* fields, unsigned maxSize);
    // Hands one encoded request to the front door.
    void delaySendBinary(const unsigned char* bytes, unsigned length);
    // Where requests go instead of the local server's front door while set: screen tests read
    // what a screen asked for without a server behind it.
    static std::function<void(const unsigned char* bytes, unsigned length)> frontDoorForTest;
    // Decodes a whole buffer into a record (set to its defaults first); true on success.
    bool decodePBCmd(const unsigned char* data, unsigned length, const pb_msgdesc_t* fields, void* record);

    // The same for a message from the server: what does not decode is logged and dropped.
    bool decodeMsg(const unsigned char* data, unsigned length, const pb_msgdesc_t* fields, void* record);

    // Sets the connection id and starts the automatic login at once. Always true.
    bool connect(const std::string& address);
    // Logs the player out of the local server and returns to the login scene. Called from a
    // handler inside the server's own send, it is carried out at the start of the next frame,
    // so the server never loses a record it is still using.
    void close(bool keepSocketLink);
    void sendText(const std::string& text);
    void sendBinary(const unsigned char* data, unsigned length);

    // Requests encoded and not yet delivered.
    int getPendingCount() const { return pendingCount; }
    bool isClosePending() const { return closePending; }

    // Marks a stretch of code that runs inside the local server's call (a delivery, or a
    // message the server sends on its own clock).
    class ServerCall {
      public:
        ServerCall() { ++depth; }
        ~ServerCall() { --depth; }
        ServerCall(const ServerCall&) = delete;
        ServerCall& operator=(const ServerCall&) = delete;
        static bool active() { return depth > 0; }

      private:
        static int depth;
    };

    // The socket's side; no socket exists, so none of these runs in this system.
    void onOpen(WebSocket* socket) override;
    void onMessage(WebSocket* socket, const WebSocket::Data& data) override;
    void onClose(WebSocket* socket) override;
    void onError(WebSocket* socket, int code) override;

  private:
    NetworkManager() = default;
    ~NetworkManager() override;
    void closeNow(bool keepSocketLink);
    void handleTextMessage(const std::string& text);

    static NetworkManager* _instance;

    WebSocket* socket = nullptr;  // always null
    int pendingCount = 0;
    unsigned long long sendCounter = 0;
    bool closePending = false;
};

}  // namespace CLIENT
