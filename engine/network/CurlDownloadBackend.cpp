/*
 * Runs HTTP downloads into memory on one libcurl multi handle, driven from the frame loop. start
 * queues a Transfer and registers the poller; each poll moves the data along, gathers progress and
 * results, then reports them to the owners. A Transfer is owned by _transfers and leaves through
 * detach, whether finished or cancelled. The poller is removed once no transfer is left.
 */
#include "network/CurlDownloadBackend.h"

#include <curl/curl.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "scene/Director.h"

namespace eng {
namespace network {

struct CurlDownloadBackend::Transfer {
    CURL* easy = nullptr;
    uint64_t taskId = 0;
    Downloader* owner = nullptr;
    std::vector<unsigned char> data;
    // Never above data.size(); the difference is what the next progress report announces as
    // received.
    size_t reported = 0;  // bytes already passed to a progress report
    char error[CURL_ERROR_SIZE] = {0};
};

namespace {

// libcurl may call this many times per response. Returning any count other than n would abort the
// transfer.
size_t appendBody(char* bytes, size_t size, size_t count, void* user) {
    auto* data = static_cast<std::vector<unsigned char>*>(user);
    const size_t n = size * count;
    data->insert(data->end(), bytes, bytes + n);
    return n;
}

CURLM* multiOf(void* p) {
    return static_cast<CURLM*>(p);
}

}  // namespace

CurlDownloadBackend* CurlDownloadBackend::getInstance() {
    static CurlDownloadBackend* instance = new CurlDownloadBackend();  // lives as long as the process
    return instance;
}

CurlDownloadBackend::CurlDownloadBackend() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

// Easy handles must leave the multi handle before it is cleaned up. Owners get no report.
CurlDownloadBackend::~CurlDownloadBackend() {
    while (!_transfers.empty()) detach(_transfers.begin()->second.get());
    curl_multi_cleanup(multiOf(_multi));
}

void CurlDownloadBackend::start(Downloader* owner, const DownloadTask& task, double timeoutInSeconds) {
    auto transfer = std::make_unique<Transfer>();
    transfer->taskId = task.id;
    transfer->owner = owner;
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    // Zero or a negative timeout means 15 seconds, so 2.5 gives 2500 and 0 gives 15000. Rounding
    // up keeps 0.0004 at 1 ms, as libcurl takes 0 for no limit.
    const long timeoutMs =
        static_cast<long>(std::ceil((timeoutInSeconds > 0 ? timeoutInSeconds : 15.0) * 1000.0));
    if (easy) {
        curl_easy_setopt(easy, CURLOPT_URL, task.requestURL.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->data);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        // Lets poll get from a finished handle back to its Transfer. This pointer, the buffer and
        // the error text stay valid when the unique_ptr moves into the map, because the Transfer
        // itself stays put.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    }
    if (!easy || curl_multi_add_handle(multiOf(_multi), easy) != CURLM_OK) {
        // Reported on the next frame like any other failure, never from inside start().
        log("Downloader: libcurl could not start a transfer");
        if (easy) curl_easy_cleanup(easy);
        // A null handle marks the failed start, which poll turns into CURLE_FAILED_INIT.
        transfer->easy = nullptr;
    }
    _transfers[task.id] = std::move(transfer);
    Director::getInstance()->addFramePoller(kPollerKey, [this] { poll(); });
}

// The handle is cleaned up before the erase frees the buffers it points to; transfer is dangling
// afterwards.
void CurlDownloadBackend::detach(Transfer* transfer) {
    if (transfer->easy) {
        curl_multi_remove_handle(multiOf(_multi), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer->easy = nullptr;
    }
    _transfers.erase(transfer->taskId);
}

// The owner hears nothing more of a cancelled task, and an unknown id is ignored.
void CurlDownloadBackend::cancel(uint64_t taskId) {
    auto it = _transfers.find(taskId);
    if (it != _transfers.end()) detach(it->second.get());
}

void CurlDownloadBackend::poll() {
    int running = 0;
    // Does whatever work is ready without blocking the frame.
    curl_multi_perform(multiOf(_multi), &running);

    // Gather first and report afterwards: a report may cancel or start transfers.
    struct Progress {
        uint64_t taskId;
        int64_t received, total, expected;
    };
    std::vector<Progress> progress;
    std::vector<std::pair<uint64_t, CURLcode>> finished;
    for (auto& kv : _transfers) {
        Transfer* t = kv.second.get();
        if (!t->easy) {
            finished.emplace_back(t->taskId, CURLE_FAILED_INIT);
        } else if (t->data.size() > t->reported) {
            // libcurl gives -1 when the server announced no length, and that is passed on.
            curl_off_t expected = -1;
            curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            progress.push_back(Progress{t->taskId, static_cast<int64_t>(t->data.size() - t->reported),
                                        static_cast<int64_t>(t->data.size()),
                                        static_cast<int64_t>(expected)});
            t->reported = t->data.size();
        }
    }
    int left = 0;
    // Results are copied out here because removing a handle from the multi invalidates its
    // messages.
    while (CURLMsg* msg = curl_multi_info_read(multiOf(_multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (t) finished.emplace_back(t->taskId, msg->data.result);
    }

    for (const Progress& p : progress) {
        // Looked up by id again, since an earlier report may have cancelled this transfer and
        // freed it.
        auto it = _transfers.find(p.taskId);
        if (it != _transfers.end())
            it->second->owner->transferProgress(p.taskId, p.received, p.total, p.expected);
    }
    for (const auto& f : finished) {
        auto it = _transfers.find(f.first);
        if (it == _transfers.end()) continue;  // cancelled by an earlier report
        Transfer* t = it->second.get();
        DownloadOutcome outcome;
        long status = 0;
        if (t->easy) curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        // An answered request is not yet a success: a 404 arrives as CURLE_OK and becomes
        // kErrorHttpStatus with 404 as the internal code.
        if (f.second == CURLE_OK && status >= 200 && status <= 299) {
            outcome.ok = true;
            outcome.data = std::move(t->data);
        } else if (f.second == CURLE_OK) {
            outcome.errorCode = kErrorHttpStatus;
            outcome.errorCodeInternal = static_cast<int>(status);
            outcome.errorStr = "HTTP status " + std::to_string(status);
        } else {
            outcome.errorCode = f.second == CURLE_OPERATION_TIMEDOUT ? kErrorTimeout : kErrorNetwork;
            outcome.errorCodeInternal = static_cast<int>(f.second);
            // The error buffer holds the more specific text; it stays empty for a transfer that
            // never started.
            outcome.errorStr = t->error[0] ? t->error : curl_easy_strerror(f.second);
        }
        // Saved first because detach frees t. The transfer is gone before the owner is told, so
        // the owner may start or cancel others from its callback.
        Downloader* owner = t->owner;
        detach(t);
        owner->transferFinished(f.first, outcome);
    }
    // Checked after the reports, so a download started by one of them keeps the poller.
    if (_transfers.empty()) Director::getInstance()->removeFramePoller(kPollerKey);
}

}  // namespace network
}  // namespace eng
