/*
 * Stands in for the network by replaying scripted answers to downloaders on later frames. Scripts
 * are stored by address; start() records the request and copies the matching script into _pending,
 * and poll() counts frames down and reports what is due through the owner's transferProgress and
 * transferFinished. The constructor installs the object as the current transport and the
 * destructor puts the earlier one back.
 */
#include "network/FakeDownloadBackend.h"

#include "scene/Director.h"

namespace eng {
namespace network {

FakeDownloadBackend::FakeDownloadBackend() : _previous(Downloader::getBackend()) {
    Downloader::setBackend(this);
}

FakeDownloadBackend::~FakeDownloadBackend() {
    Director::getInstance()->removeFramePoller(kPollerKey);
    // The earlier transport may have been destroyed in the meantime; nullptr then selects the
    // libcurl one.
    Downloader::setBackend(DownloaderBackend::isAlive(_previous) ? _previous : nullptr);
}

void FakeDownloadBackend::respond(const std::string& url, const std::vector<unsigned char>& data,
                                  int frames) {
    Script s;
    s.outcome.ok = true;
    s.outcome.data = data;
    s.frames = frames;
    _scripts[url] = s;
}

void FakeDownloadBackend::respond(const std::string& url, const std::string& body, int frames) {
    respond(url, std::vector<unsigned char>(body.begin(), body.end()), frames);
}

void FakeDownloadBackend::fail(const std::string& url, int errorCode, int errorCodeInternal,
                               const std::string& errorStr, int frames) {
    Script s;
    s.outcome.errorCode = errorCode;
    s.outcome.errorCodeInternal = errorCodeInternal;
    s.outcome.errorStr = errorStr;
    s.frames = frames;
    _scripts[url] = s;
}

void FakeDownloadBackend::neverAnswer(const std::string& url) {
    Script s;
    s.answers = false;
    _scripts[url] = s;
}

void FakeDownloadBackend::start(Downloader* owner, const DownloadTask& task, double timeoutInSeconds) {
    _requests.push_back(Request{task.requestURL, task.identifier, timeoutInSeconds});
    Script script;
    auto it = _scripts.find(task.requestURL);
    if (it != _scripts.end()) {
        // A copy, so the script stays in place and answers repeated requests for the same address.
        script = it->second;
    } else {
        script.outcome.errorCode = kErrorNetwork;
        script.outcome.errorCodeInternal = 7;  // as libcurl reports a refused connection
        script.outcome.errorStr = "no scripted answer";
    }
    _pending[task.id] = Pending{owner, script, script.frames < 1 ? 1 : script.frames};
    Director::getInstance()->addFramePoller(kPollerKey, [this] { poll(); });
}

void FakeDownloadBackend::cancel(uint64_t taskId) {
    _pending.erase(taskId);
}

void FakeDownloadBackend::poll() {
    std::vector<uint64_t> due;
    for (auto& kv : _pending) {
        // The test of answers comes first, so an unanswered request never counts down. With frames
        // = 3 the counter goes 2, 1, 0 and the request is due on the third poll.
        if (kv.second.script.answers && --kv.second.framesLeft <= 0) due.push_back(kv.first);
    }
    // Ids are collected first because callbacks may start or cancel tasks, which changes _pending
    // and could invalidate an iterator held across them.
    for (uint64_t id : due) {
        auto it = _pending.find(id);
        if (it == _pending.end()) continue;  // cancelled by an earlier callback
        Downloader* owner = it->second.owner;
        if (it->second.script.outcome.ok) {
            int64_t size = static_cast<int64_t>(it->second.script.outcome.data.size());
            owner->transferProgress(id, size, size, size);
            it = _pending.find(id);
            if (it == _pending.end()) continue;  // the progress callback cancelled it
        }
        // The outcome is moved out and the entry erased before reporting, so the callback already
        // sees this request as no longer pending.
        DownloadOutcome outcome = std::move(it->second.script.outcome);
        _pending.erase(it);
        owner->transferFinished(id, outcome);
    }
    if (_pending.empty()) Director::getInstance()->removeFramePoller(kPollerKey);
}

}  // namespace network
}  // namespace eng
