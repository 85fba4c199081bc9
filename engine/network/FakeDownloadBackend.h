#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "network/Downloader.h"

namespace eng {
namespace network {

// A scripted transport for unit tests. While it exists it is the transport of every new
// downloader. Answers are given by address (the whole address, query included) and delivered on
// a later frame; every request is recorded. An address without a script fails with kErrorNetwork.
class FakeDownloadBackend : public DownloaderBackend {
  public:
    struct Request {
        std::string url;
        std::string identifier;
        double timeoutInSeconds;
    };

    FakeDownloadBackend();
    ~FakeDownloadBackend() override;

    // The answer comes `frames` frames after the request (at least 1).
    void respond(const std::string& url, const std::vector<unsigned char>& data, int frames = 1);
    void respond(const std::string& url, const std::string& body, int frames = 1);
    void fail(const std::string& url, int errorCode, int errorCodeInternal, const std::string& errorStr,
              int frames = 1);
    // The request stays unanswered until it is cancelled.
    void neverAnswer(const std::string& url);

    const std::vector<Request>& getRequests() const { return _requests; }
    size_t getPendingCount() const { return _pending.size(); }

    void start(Downloader* owner, const DownloadTask& task, double timeoutInSeconds) override;
    void cancel(uint64_t taskId) override;
    void poll();

    static constexpr const char* kPollerKey = "eng.network.fake";

  private:
    struct Script {
        DownloadOutcome outcome;
        int frames = 1;
        bool answers = true;
    };
    struct Pending {
        Downloader* owner;
        Script script;
        int framesLeft;
    };

    DownloaderBackend* _previous;
    std::map<std::string, Script> _scripts;
    std::map<uint64_t, Pending> _pending;
    std::vector<Request> _requests;
};

}  // namespace network
}  // namespace eng
