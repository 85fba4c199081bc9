#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, run in a thread of the test.
// Routes are matched on the path (without the query); each answer closes the connection.
class TestHttpServer {
  public:
    struct Route {
        int status = 200;
        std::string body;
        std::string location;      // for redirects
        bool neverAnswer = false;  // read the request, then hold the connection silently
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    void route(const std::string& path, const Route& r);
    int port() const { return _port; }
    std::string url(const std::string& pathAndQuery) const;
    // Request targets seen so far ("/avatar.png?token=x").
    std::vector<std::string> requests() const;

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort();

  private:
    void run();
    void serve(int fd);

    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::map<std::string, Route> _routes;
    std::vector<std::string> _requests;
    std::vector<int> _held;
    std::thread _thread;
};
