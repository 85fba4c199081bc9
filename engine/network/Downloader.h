#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace network {

struct DownloaderHints {
    uint32_t countOfMaxProcessingTasks = 6;   // tasks beyond this wait for a free slot
    double timeoutInSeconds = 15.0;           // for the whole transfer, connection included
    std::string tempFileNameSuffix = ".tmp";  // for file tasks; data tasks never touch the disk
};

struct DownloadTask {
    uint64_t id = 0;  // unique in the process
    std::string identifier;
    std::string requestURL;
};

// The errorCode of onTaskError; errorCodeInternal then holds the transport's own code
// (the libcurl code, or the HTTP status for kErrorHttpStatus).
enum DownloadError : int {
    kErrorNetwork = -1,     // could not connect, connection lost, bad answer
    kErrorTimeout = -2,     // no complete answer within the time-out
    kErrorHttpStatus = -3,  // the server answered with a status outside 200..299
};

// What a transport reports when a transfer ends.
struct DownloadOutcome {
    bool ok = false;
    int errorCode = 0;
    int errorCodeInternal = 0;
    std::string errorStr;
    std::vector<unsigned char> data;
};

class Downloader;

// A transport for downloads. Backends report from the main loop (a director frame poller), never
// from another thread, and never from inside start() or cancel().
class DownloaderBackend {
  public:
    DownloaderBackend();
    virtual ~DownloaderBackend();
    DownloaderBackend(const DownloaderBackend&) = delete;
    DownloaderBackend& operator=(const DownloaderBackend&) = delete;

    virtual void start(Downloader* owner, const DownloadTask& task, double timeoutInSeconds) = 0;
    // After this the task is never reported.
    virtual void cancel(uint64_t taskId) = 0;

    static bool isAlive(const DownloaderBackend* backend);
};

// Downloads into memory. The callbacks run on the main thread at the start of a frame
// (Director::mainLoop); a callback may destroy the downloader. Destroying it cancels its tasks,
// whose callbacks then never run.
class Downloader {
  public:
    Downloader();
    explicit Downloader(const DownloaderHints& hints);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // nullptr with a log line for an address that is not http:// or https:// (nothing is fetched
    // and no callback runs). The log line shows the address without its query.
    std::shared_ptr<const DownloadTask> createDownloadDataTask(const std::string& url,
                                                               const std::string& identifier = "");

    std::function<void(const DownloadTask& task, std::vector<unsigned char>& data)> onDataTaskSuccess;
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal,
                       const std::string& errorStr)>
        onTaskError;

    const DownloaderHints& getHints() const { return _hints; }
    // Tasks started or waiting, not yet reported.
    size_t getTaskCount() const { return _running.size() + _waiting.size(); }

    // Called by backends. totalBytesExpected is -1 when the server did not say.
    void transferProgress(uint64_t taskId, int64_t bytesReceived, int64_t totalBytesReceived,
                          int64_t totalBytesExpected);
    void transferFinished(uint64_t taskId, DownloadOutcome& outcome);

    // The transport new downloaders use; nullptr restores the libcurl one.
    static void setBackend(DownloaderBackend* backend);
    static DownloaderBackend* getBackend();
    // The address as it may appear in a log: everything from "?" or "#" on is left out.
    static std::string addressForLog(const std::string& url);

  private:
    std::shared_ptr<const DownloadTask> find(uint64_t taskId) const;
    void startWaitingTasks();

    DownloaderHints _hints;
    DownloaderBackend* _backend;
    std::vector<std::shared_ptr<const DownloadTask>> _running;
    std::deque<std::shared_ptr<const DownloadTask>> _waiting;
};

}  // namespace network
}  // namespace eng
