#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "network/Downloader.h"

namespace eng {
namespace network {

// Downloads over libcurl's multi interface, driven from a director frame poller while transfers
// are running: no threads of our own. Redirects are followed (http and https only).
class CurlDownloadBackend : public DownloaderBackend {
  public:
    static CurlDownloadBackend* getInstance();

    void start(Downloader* owner, const DownloadTask& task, double timeoutInSeconds) override;
    void cancel(uint64_t taskId) override;

    // One round of transfers and reports; the frame poller calls it.
    void poll();
    size_t getTransferCount() const { return _transfers.size(); }

    static constexpr const char* kPollerKey = "eng.network.curl";

  private:
    struct Transfer;
    CurlDownloadBackend();
    ~CurlDownloadBackend() override;
    void detach(Transfer* transfer);

    void* _multi = nullptr;  // CURLM*
    std::map<uint64_t, std::unique_ptr<Transfer>> _transfers;
};

}  // namespace network
}  // namespace eng
