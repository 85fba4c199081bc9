#pragma once
// HTTP fetches (one downloader per request), the picture cache in the writable directory, the
// content-pack address and state file, and the return to the login scene after a failure.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

using DataCallback = std::function<void(const unsigned char* data, size_t length)>;
using ProgressCallback =
    std::function<void(int64_t bytesReceived, int64_t totalBytesReceived, int64_t totalBytesExpected)>;

constexpr float kDownloadTimeout = 15.0f;
constexpr int kZOrderDownloadError = 1200;  // the box of a failed download, above everything else

// One download into memory. An address that does not start with "http" is refused (logged, no
// callback). On failure onData never runs; with showErrors the "errInternet" box is shown and
// its answer returns to the login scene.
void util_download(const std::string& url, DataCallback onData, ProgressCallback onProgress, bool showErrors,
                   const std::string& identifier);
// A picture address (http://host/path/name.png or .jpg) is served from its cache file when one
// is found on the search paths, synchronously; otherwise fetched and then stored in the writable
// directory. Other addresses are fetched every time. keepCopy has no effect.
void util_downloadData(const std::string& url, DataCallback onData, bool showErrors, bool keepCopy);
// The cache file name of an address ("http://h/a/b/c.png" -> "abc.png"); empty when the address
// is not cached.
std::string util_getCacheName(const std::string& url);

std::string util_getCacheDirectory();
std::string util_getTmpDirectory();

std::string util_buildContentURL(const std::string& packName);
// Content packs ship with the application: reports completion at once, fetches nothing.
void util_checkAndDownload(const std::string& url, std::function<void()> onDone, const std::string& packName,
                           ProgressCallback onProgress);
// Content packs are never fetched after installation; logs and does nothing.
void util_checkNeedRedownloadRes();
// Marks the pack invalid ("-1") in "downloadState.xml" in the writable directory.
bool util_invalidateContentPack(const std::string& packName);

// Percent-encodes every byte but ASCII letters and digits: "%" and two upper-case hexadecimal
// digits. The scratch-card service reads nothing else (not even "-", ".", "_" or "~") as it is.
std::string util_encodeURL(const std::string& text);
// Sends a line to the remote log, when the build has an endpoint for it; silent.
void util_logToWeb(const std::string& message, const std::string& downloadURL);

// hard: restart the application through the platform; otherwise back to the login scene.
void util_restartGame(bool hard);
// Closes the connection, leaves the room, forgets the own avatar and shows a new login scene.
void util_returnToLoginScene();
