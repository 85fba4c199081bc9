#pragma once
// The shape of a WebSocket client, kept so that the transport reads as one written against a
// socket. Nothing in this system opens a socket: the local server is reached in-process.
#include <cstddef>
#include <string>

namespace CLIENT {

class WebSocket {
  public:
    struct Data {
        const char* bytes = nullptr;
        size_t len = 0;
        bool isBinary = false;
    };

    class Delegate {
      public:
        virtual ~Delegate() = default;
        virtual void onOpen(WebSocket* socket) = 0;
        virtual void onMessage(WebSocket* socket, const Data& data) = 0;
        virtual void onClose(WebSocket* socket) = 0;
        virtual void onError(WebSocket* socket, int code) = 0;
    };

    virtual ~WebSocket() = default;
    virtual void send(const std::string& text) = 0;
    virtual void close() = 0;
};

}  // namespace CLIENT
