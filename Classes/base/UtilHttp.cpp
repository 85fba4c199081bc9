/*
 * Fetches data over HTTP, keeps pictures on disk and leads back to the login scene after a
 * failure. util_downloadData derives a cache name, answers from the cached file when that holds
 * bytes, and otherwise passes the request to util_download and stores what arrives. A failure that
 * is to be shown goes through util_showDownloadError to util_returnToLoginScene, which relies on
 * hooks registered in AppHooks beforehand. Separate helpers build content-pack addresses and
 * percent-encode text for the remote log.
 */
#include "UtilHttp.h"

#include <cstring>
#include <vector>

#include "AppHooks.h"
#include "CGameConfig.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "PlatformCall.h"
#include "UtilText.h"
#include "base/Log.h"
#include "network/Downloader.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"

using eng::network::Downloader;
using eng::network::DownloadTask;

namespace {

std::string hostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "";
    const size_t start = scheme + 3;
    return url.substr(start, url.find('/', start) - start);
}

// Retired mirror host names are sent to the current content host.
std::string rewriteHost(std::string url) {
    util_replace(url, "www.", "");
    const std::string current = hostOf(Constants::CONST_URL_SERVER_WEB);
    const std::string& retired = Constants::kRetiredContentHosts;
    for (size_t start = 0; start < retired.size();) {
        size_t end = retired.find(',', start);
        if (end == std::string::npos) end = retired.size();
        const std::string host = retired.substr(start, end - start);
        // An empty list entry is skipped, and with no current host the address keeps its old one
        // instead of losing it.
        if (!host.empty() && !current.empty()) util_replace(url, host, current);
        start = end + 1;
    }
    return url;
}

}  // namespace

void util_download(const std::string& url, DataCallback onData, ProgressCallback onProgress, bool showErrors,
                   const std::string& identifier) {
    if (url.compare(0, 4, "http") != 0) {
        eng::log("url refused, not an HTTP address: %s", Downloader::addressForLog(url).c_str());
        return;
    }
    // The query may carry a card serial and PIN: it never reaches the log.
    eng::log("url: %s", Downloader::addressForLog(url).c_str());
    eng::network::DownloaderHints hints;
    hints.countOfMaxProcessingTasks = 1;
    hints.timeoutInSeconds = kDownloadTimeout;
    hints.tempFileNameSuffix = ".tmp";
    // Lives on the heap until its task ends: the success and error callbacks delete it, and the
    // last line of this function does so when no task was created.
    Downloader* downloader = new Downloader(hints);
    downloader->onDataTaskSuccess = [downloader, onData](const DownloadTask&,
                                                         std::vector<unsigned char>& data) {
        // Copied to the stack first, because deleting the downloader also destroys its stored
        // callbacks, and with them the captured onData.
        DataCallback deliver = onData;
        delete downloader;
        if (deliver) deliver(data.data(), data.size());
    };
    if (onProgress) {
        downloader->onTaskProgress = [onProgress](const DownloadTask&, int64_t got, int64_t total,
                                                  int64_t expected) { onProgress(got, total, expected); };
    }
    downloader->onTaskError = [downloader, showErrors, url](const DownloadTask&, int code, int internal,
                                                            const std::string& text) {
        delete downloader;
        eng::log("download of %s failed: %d/%d %s", Downloader::addressForLog(url).c_str(), code, internal,
                 text.c_str());
        if (showErrors) util_showDownloadError(std::to_string(internal));
    };
    if (!downloader->createDownloadDataTask(url, identifier)) delete downloader;
}

std::string util_getCacheName(const std::string& url) {
    // Only "http://" + host + "/" ... "/" + name + ".png" or ".jpg" is cached.
    const size_t last = url.rfind('/');
    if (last == std::string::npos) return "";
    const std::string file = url.substr(last + 1);
    const auto endsWith = [&file](const char* suffix) {
        const size_t n = std::strlen(suffix);
        // The strict comparison refuses a file called just ".png"; the match is case-sensitive.
        return file.size() > n && file.compare(file.size() - n, n, suffix) == 0;
    };
    if (!endsWith(".png") && !endsWith(".jpg")) return "";
    for (size_t at = url.find("http://"); at != std::string::npos; at = url.find("http://", at + 1)) {
        const size_t hostStart = at + 7;
        if (hostStart >= url.size() || url[hostStart] == '/') continue;
        const size_t slash = url.find('/', hostStart);
        if (slash == std::string::npos) return "";
        std::string name = url.substr(slash + 1);
        util_replace(name, "/", "");
        return name;
    }
    return "";
}

void util_downloadData(const std::string& url, DataCallback onData, bool showErrors, bool /*keepCopy*/) {
    eng::log("# data download start");
    const std::string cacheName = util_getCacheName(url);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!cacheName.empty() && files->isFileExist(cacheName)) {
        std::vector<unsigned char> bytes = files->getDataFromFile(cacheName);
        // An empty cache file counts as a miss, so the picture is fetched again and the file
        // rewritten.
        if (!bytes.empty()) {
            if (onData) onData(bytes.data(), bytes.size());
            return;
        }
    }
    eng::log("# fix url");
    // Picture addresses alone get the host swap. The cache name was taken from the address as
    // given, so lookup and storing agree whatever host serves the picture.
    const std::string address = cacheName.empty() ? url : rewriteHost(url);
    eng::log("# invoke download");
    util_download(
        address,
        [onData, cacheName](const unsigned char* data, size_t length) {
            // The caller gets the bytes before they are stored, so a failed write costs no more
            // than another fetch later.
            if (onData) onData(data, length);
            if (cacheName.empty()) return;
            const std::string path = eng::FileUtils::getInstance()->getWritablePath() + cacheName;
            if (!eng::FileUtils::getInstance()->writeBytesToFile(data, length, path)) {
                eng::log("picture cache: could not write %s; it is fetched again next time",
                         cacheName.c_str());
            }
        },
        nullptr, showErrors, "");
}

std::string util_getCacheDirectory() {
    const std::string path = eng::FileUtils::getInstance()->getWritablePath();
    eng::log("get cache %s", path.c_str());
    return path;
}

std::string util_getTmpDirectory() {
    return eng::FileUtils::getInstance()->getWritablePath();
}

std::string util_buildContentURL(const std::string& packName) {
    std::string base =
        GlobalVar::isIPVN ? Constants::CONST_URL_SERVER_WEB : Constants::CONST_URL_SERVER_WEB_FOREIGN;
    // Once the configuration is validated, a version below the client's selects the review server,
    // overriding both the domestic and the foreign base.
    if (util_isResConfigValidated() && CGameConfig::getInstance()->gameVersion < GlobalVar::gameVersion) {
        base = Constants::CONST_URL_SERVER_REVIEW;
    }
    const float scale = eng::Director::getInstance()->getContentScaleFactor();
    // Exact comparison works here because 0.25, 0.5 and 2.0 have exact float representations; a
    // scale other than these three falls to "4".
    const char* digit = scale == 0.25f ? "1" : scale == 0.5f ? "2" : scale == 2.0f ? "8" : "4";
    const bool pvrtc = eng::Configuration::getInstance()->supportsPVRTC() && std::string(digit) != "8";
    std::string path = pvrtc ? Constants::CONST_URL_CONTENT_PVRTC : Constants::CONST_URL_CONTENT_RGB;
    util_replace(path, "#scale", digit);
    util_replace(path, "#file", packName);
    return base + path;
}

void util_checkAndDownload(const std::string&, std::function<void()> onDone, const std::string&,
                           ProgressCallback) {
    if (onDone) onDone();
}

std::string util_encodeURL(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned char so that bytes from 128 up stay positive and both halves index hex
    // within 0..15: byte 0xC3 becomes "%C3", a space "%20".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void util_logToWeb(const std::string& message, const std::string& downloadURL) {
    if (Constants::CONST_URL_LOG.empty()) {
        eng::log("remote log: no endpoint in this build");
        return;
    }
    // With no callbacks and showErrors false, the outcome reaches neither the caller nor the
    // screen.
    util_download(Constants::CONST_URL_LOG + "?downloadURL=" + downloadURL + "_" + util_encodeURL(message),
                  nullptr, nullptr, false, "avatar");
}

void util_showDownloadError(const std::string& detail) {
    std::string text = util_getText("errInternet");
    util_replace(text, "@e", detail);
    MsgBox* box = MsgBox::create();
    box->callback = [](bool) { util_returnToLoginScene(); };
    box->show(text.c_str(), false, 0.0f);
    // The order is raised after show, and just when the box has a parent by then.
    if (box->getParent()) box->setLocalZOrder(kZOrderDownloadError);
}

void util_restartGame(bool hard) {
    if (hard) {
        PlatformCall::restartGame();
        return;
    }
    util_returnToLoginScene();
}

void util_returnToLoginScene() {
    if (AppHooks::get().closeConnection) AppHooks::get().closeConnection();
    GlobalVar::myData.inRoom = false;
    GlobalVar::avaTex = nullptr;
    // The connection is closed and the room left even when no login scene is registered; the scene
    // on screen then stays as it is.
    if (!AppHooks::get().createLoginScene) {
        eng::log("back to the login scene: no login scene is registered");
        return;
    }
    eng::Director::getInstance()->replaceScene(AppHooks::get().createLoginScene());
}
