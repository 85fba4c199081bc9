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
// Marks the pack invalid ("-1") in "downloadState.xml" in the writable directory.
bool util_invalidateContentPack(const std::string& packName);
// Writes the pack's installed version text into "downloadState.xml" (element "verContent" + pack
// under "downloadState", both made when missing); false with a log line when it cannot be saved.
bool util_writeContentPackVersion(const std::string& packName, const std::string& version);

// --- The content-pack update. The packs ship with the application and no screen starts this;
// it is kept whole for a build that would publish packs. A pack is unpacked only once its archive
// matches the SHA-256 digest published beside its version ("<pack>_sha256" in the version file),
// and an entry whose name would lead outside the target folder is skipped.
// Set by the validation below; false at start.
bool util_isResConfigValidated();
void util_setResConfigValidated(bool validated);
// The last content version file received (white space removed); empty at start.
std::string& util_serverVersionText();
// When not yet validated in this run and the configuration's version is below the client's,
// fetches the review service's version file and validates it.
void util_checkNeedRedownloadRes();
// A version file that differs from the kept one: a pack published newer than the kept version
// shows the "gameDataError" notice, whose acceptance drops every texture and frame, shows an
// empty scene and closes the connection. A file that does not parse shows "errParseJSON".
// Either way the configuration counts as validated.
void __utilValidateResConfig(const unsigned char* bytes, size_t length);
// Keeps the version file; when the pack is published newer than version (the installed one),
// downloads its archive from url, checks it against its digest, unpacks it into the writable
// directory and updates the kept file's entry; otherwise (and after unpacking) onDone runs.
void _parseJson(const unsigned char* bytes, size_t length, const std::string& pack, int64_t version,
                const std::string& url, std::function<void()> onDone, ProgressCallback onProgress);
// Unpacks a checked archive into directory (unsafe entry names skipped), records version for the
// pack and runs onDone; true when every entry was written. An archive that does not open shows
// the "errInternet" box (" unzip errored!"), whose answer returns to the login scene.
bool _util_download_handler(const unsigned char* bytes, size_t length, std::function<void()> onDone,
                            const std::string& directory, const std::string& version,
                            const std::string& pack);
// The lower-case hexadecimal SHA-256 digest of the bytes.
std::string util_sha256Hex(const unsigned char* bytes, size_t length);

// Percent-encodes every byte but ASCII letters and digits: "%" and two upper-case hexadecimal
// digits. The scratch-card service reads nothing else (not even "-", ".", "_" or "~") as it is.
std::string util_encodeURL(const std::string& text);
// Sends a line to the remote log, when the build has an endpoint for it; silent.
void util_logToWeb(const std::string& message, const std::string& downloadURL);

// The "errInternet" box with "@e" replaced by detail, at z 1200; its answer returns to the login
// scene.
void util_showDownloadError(const std::string& detail);

// hard: restart the application through the platform; otherwise back to the login scene.
void util_restartGame(bool hard);
// Closes the connection, leaves the room, forgets the own avatar and shows a new login scene.
void util_returnToLoginScene();
