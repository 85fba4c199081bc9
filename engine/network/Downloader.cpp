/*
 * Queues HTTP downloads, runs a limited number at once and reports their results through
 * callbacks. A created task enters _waiting, moves to _running when a slot is free and is then
 * passed to the backend. The backend reports by task id through transferProgress and
 * transferFinished; the latter frees the slot and starts the next waiting task. A registry of live
 * backends lets a downloader outlive its transport without calling into it.
 */
#include "network/Downloader.h"

#include <algorithm>
#include <set>

#include "base/Log.h"
#include "network/CurlDownloadBackend.h"

namespace eng {
namespace network {

namespace {

// Function-local, so the set exists before the first backend registers, and it outlives a backend
// with static storage because its construction finishes first.
std::set<const DownloaderBackend*>& liveBackends() {
    static std::set<const DownloaderBackend*> backends;
    return backends;
}

DownloaderBackend* s_backend = nullptr;
uint64_t s_nextTaskId = 1;

bool hasHttpScheme(const std::string& url) {
    return url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0;
}

}  // namespace

DownloaderBackend::DownloaderBackend() {
    liveBackends().insert(this);
}

DownloaderBackend::~DownloaderBackend() {
    liveBackends().erase(this);
    if (s_backend == this) s_backend = nullptr;
}

// Compares the pointer value and never dereferences it, so the question may be asked about a
// backend that is already destroyed.
bool DownloaderBackend::isAlive(const DownloaderBackend* backend) {
    return liveBackends().count(backend) > 0;
}

void Downloader::setBackend(DownloaderBackend* backend) {
    s_backend = backend;
}

DownloaderBackend* Downloader::getBackend() {
    return s_backend ? s_backend : CurlDownloadBackend::getInstance();
}

std::string Downloader::addressForLog(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

Downloader::Downloader() : Downloader(DownloaderHints()) {}

// The backend is picked once, here: a later setBackend() does not move existing downloaders.
Downloader::Downloader(const DownloaderHints& hints) : _hints(hints), _backend(getBackend()) {
    // A limit of 0 would keep startWaitingTasks() from ever starting a task.
    if (_hints.countOfMaxProcessingTasks == 0) _hints.countOfMaxProcessingTasks = 1;
}

Downloader::~Downloader() {
    if (!DownloaderBackend::isAlive(_backend)) return;
    // Waiting tasks need no cancel, since the backend has not heard of them yet.
    for (const auto& task : _running) _backend->cancel(task->id);
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadDataTask(const std::string& url,
                                                                       const std::string& identifier) {
    const std::string shown = addressForLog(url);
    if (!hasHttpScheme(url)) {
        log("Downloader: not an HTTP address, ignored: %s", shown.c_str());
        return nullptr;
    }
    auto task = std::make_shared<DownloadTask>();
    task->id = s_nextTaskId++;
    task->identifier = identifier;
    task->requestURL = url;
    log("Downloader: GET %s", shown.c_str());
    // Goes through the queue even when a slot is free, so tasks start in the order they were
    // created.
    _waiting.push_back(task);
    startWaitingTasks();
    return task;
}

void Downloader::startWaitingTasks() {
    if (!DownloaderBackend::isAlive(_backend)) {
        log("Downloader: the transport is gone; %zu task(s) stay unanswered", _waiting.size());
        return;
    }
    // With a limit of 6 and 8 tasks created in a row, 6 start at once and 2 wait for a
    // transferFinished().
    while (!_waiting.empty() && _running.size() < _hints.countOfMaxProcessingTasks) {
        std::shared_ptr<const DownloadTask> task = _waiting.front();
        _waiting.pop_front();
        _running.push_back(task);
        _backend->start(this, *task, _hints.timeoutInSeconds);
    }
}

std::shared_ptr<const DownloadTask> Downloader::find(uint64_t taskId) const {
    for (const auto& task : _running) {
        if (task->id == taskId) return task;
    }
    return nullptr;
}

void Downloader::transferProgress(uint64_t taskId, int64_t bytesReceived, int64_t totalBytesReceived,
                                  int64_t totalBytesExpected) {
    // This shared pointer keeps the task alive for the callback even if the downloader, and
    // _running with it, is destroyed meanwhile.
    std::shared_ptr<const DownloadTask> task = find(taskId);
    if (!task || !onTaskProgress) return;
    auto callback = onTaskProgress;  // the callback may destroy this downloader
    callback(*task, bytesReceived, totalBytesReceived, totalBytesExpected);
}

void Downloader::transferFinished(uint64_t taskId, DownloadOutcome& outcome) {
    std::shared_ptr<const DownloadTask> task = find(taskId);
    if (!task) return;
    _running.erase(std::find(_running.begin(), _running.end(), task));
    // The freed slot is refilled before any callback runs, as members are off limits afterwards.
    startWaitingTasks();
    // The callback may destroy this downloader: nothing below may touch it.
    if (outcome.ok) {
        if (onDataTaskSuccess) {
            auto callback = onDataTaskSuccess;
            callback(*task, outcome.data);
        }
        return;
    }
    log("Downloader: %s failed: %s (%d, %d)", addressForLog(task->requestURL).c_str(),
        outcome.errorStr.c_str(), outcome.errorCode, outcome.errorCodeInternal);
    if (onTaskError) {
        auto callback = onTaskError;
        callback(*task, outcome.errorCode, outcome.errorCodeInternal, outcome.errorStr);
    }
}

}  // namespace network
}  // namespace eng
