/*
 * Serves canned HTTP answers on loopback from one background thread, one connection at a time. The
 * constructor binds a port and starts the accept loop, which hands each connection to a handler
 * that reads the request head, logs its target and answers from the route table. The test thread
 * and the server thread share that table and the log, so both are touched only under the mutex.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

int listenOnLoopback(int* port, bool listening) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        (listening && ::listen(fd, 16) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

void sendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // send may take only part of the text, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE that
        // would end the test process.
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

TestHttpServer::TestHttpServer() {
    _listenFd = listenOnLoopback(&_port, true);
    if (_listenFd >= 0) _thread = std::thread([this] { run(); });
}

TestHttpServer::~TestHttpServer() {
    // The flag goes up before the join, since both polling loops leave only when they see it.
    // Joining first also means _held is no longer being written when it is closed below.
    _stop = true;
    if (_thread.joinable()) _thread.join();
    if (_listenFd >= 0) ::close(_listenFd);
    for (int fd : _held) ::close(fd);
}

int TestHttpServer::closedPort() {
    int port = 0;
    int fd = listenOnLoopback(&port, false);  // bound, never listening: connections are refused
    if (fd >= 0) ::close(fd);
    return port;
}

void TestHttpServer::route(const std::string& path, const Route& r) {
    std::lock_guard<std::mutex> lock(_mutex);
    _routes[path] = r;
}

std::string TestHttpServer::url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(_port) + pathAndQuery;
}

std::vector<std::string> TestHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

void TestHttpServer::run() {
    while (!_stop) {
        pollfd p{_listenFd, POLLIN, 0};
        // The 20 ms timeout brings the loop back to _stop even when no client connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) serve(fd);
    }
}

void TestHttpServer::serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && !_stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    // "GET /path?query HTTP/1.1"
    size_t start = request.find(' ');
    // "GET /a?x=1 HTTP/1.1" gives the target "/a?x=1" and the path "/a". Without two spaces the
    // target is empty, and is still logged.
    size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    std::string target = end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    std::string path = target.substr(0, target.find('?'));

    Route r;
    bool known;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.push_back(target);
        auto it = _routes.find(path);
        known = it != _routes.end();
        // The route is copied so that the answer goes out without holding the lock.
        if (known) r = it->second;
    }
    if (!known) r.status = 404;
    if (r.neverAnswer) {
        _held.push_back(fd);  // closed when the server stops
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reasonOf(r.status) + "\r\n" +
                       "Content-Length: " + std::to_string(r.body.size()) + "\r\n" + "Connection: close\r\n";
    if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
    sendAll(fd, head + "\r\n" + r.body);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}
