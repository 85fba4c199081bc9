// The content-state file and the content-pack update that no screen starts (see UtilHttp.h).
#include <openssl/evp.h>
#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "AppHooks.h"
#include "CGameConfig.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "UtilHttp.h"
#include "UtilText.h"
#include "UtilZip.h"
#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

constexpr const char* kStateFile = "downloadState.xml";
constexpr const char* kDigestSuffix = "_sha256";
// SHA-256 gives 32 bytes, written as two hex digits each.
constexpr size_t kDigestHexLength = 64;

// Set once the version file has been compared, and it then stops util_checkNeedRedownloadRes from
// downloading again. Setting it to false through util_setResConfigValidated allows another check.
bool s_resConfigValidated = false;
// The trimmed version file from the last _parseJson that could read its pack's version, or empty
// after one that could not. __utilValidateResConfig compares newer downloads against it.
std::string s_serverVersionText;

// A pack's version as published: a decimal integer, as a JSON number or text; false otherwise.
bool readVersion(const rapidjson::Value& doc, const std::string& pack, int64_t* version) {
    if (!doc.IsObject()) return false;
    auto member = doc.FindMember(pack.c_str());
    if (member == doc.MemberEnd()) return false;
    if (member->value.IsInt64()) {
        *version = member->value.GetInt64();
        return true;
    }
    if (!member->value.IsString()) return false;
    const char* text = member->value.GetString();
    char* end = nullptr;
    // strtoll reports overflow through errno but never resets it, so an old error has to be
    // cleared first.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // The whole text must be one number: "12" is read as 12, while "", "12a" and values beyond the
    // range of long long are refused.
    if (end == text || *end != '\0' || errno == ERANGE) return false;
    *version = value;
    return true;
}

// Returns an empty string when the digest is missing, is not text or is not 64 hex digits, so
// callers need only one test. The document must be a JSON object; _parseJson makes sure of that by
// calling readVersion first.
std::string publishedDigest(const rapidjson::Value& doc, const std::string& pack) {
    const std::string key = pack + kDigestSuffix;
    auto member = doc.FindMember(key.c_str());
    if (member == doc.MemberEnd() || !member->value.IsString()) return "";
    std::string digest = member->value.GetString();
    // Lower case matches what util_sha256Hex writes, so the two can be compared as plain strings.
    // The cast avoids passing a negative char to tolower, which is undefined.
    for (char& c : digest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (digest.size() != kDigestHexLength ||
        digest.find_first_not_of("0123456789abcdef") != std::string::npos)
        return "";
    return digest;
}

void showParseError() {
    MsgBox* box = MsgBox::create();
    box->callback = [](bool) { util_returnToLoginScene(); };
    box->show(util_getText("errParseJSON").c_str(), false, 0.0f);
}

// The kept version file's entry of the pack, rewritten to the version now installed.
void replaceKeptEntry(const std::string& pack, int64_t version) {
    char entry[128];
    std::snprintf(entry, sizeof(entry), "\"%s\":\"%i\"", pack.c_str(), static_cast<int>(version));
    // The quotes and colon are part of the search, so a pack "a" matches neither "ba" nor its own
    // "a_sha256" entry.
    const std::string key = "\"" + pack + "\":";
    const size_t at = s_serverVersionText.find(key);
    if (at == std::string::npos) return;
    // The old value ends at the next comma or brace. In {"a":"3","b":"7"}, setting a to 4 replaces
    // "a":"3" and leaves the comma and the entry of b untouched.
    size_t end = s_serverVersionText.find_first_of(",}", at + key.size());
    if (end == std::string::npos) end = s_serverVersionText.size();
    s_serverVersionText.replace(at, end - at, entry);
}

}  // namespace

bool util_isResConfigValidated() {
    return s_resConfigValidated;
}

void util_setResConfigValidated(bool validated) {
    s_resConfigValidated = validated;
}

// Hands out the variable itself, so a write through the reference changes what the next validation
// compares with.
std::string& util_serverVersionText() {
    return s_serverVersionText;
}

bool util_writeContentPackVersion(const std::string& packName, const std::string& version) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + kStateFile;
    std::string text;
    std::string error;
    tinyxml2::XMLDocument doc;
    // A file that cannot be read leaves the document empty, just as a damaged one does after
    // Clear, and the root is then created below. The error is logged before Clear, which discards
    // it.
    if (files->readFileAtPath(path, &text, &error) == eng::FileUtils::ReadStatus::OK &&
        doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        eng::log("%s is damaged (%s); it is written afresh", kStateFile, doc.ErrorStr());
        doc.Clear();
    }
    tinyxml2::XMLElement* root = doc.FirstChildElement("downloadState");
    if (!root) {
        root = doc.NewElement("downloadState");
        doc.InsertFirstChild(root);
    }
    const std::string name = "verContent" + packName;
    tinyxml2::XMLElement* entry = root->FirstChildElement(name.c_str());
    if (entry) {
        // SetText rewrites only a leading text node, so any other children are removed first.
        entry->DeleteChildren();
    } else {
        entry = doc.NewElement(name.c_str());
        root->InsertFirstChild(entry);
    }
    entry->SetText(version.c_str());
    tinyxml2::XMLPrinter printer;
    // The whole document is printed and written back, which keeps the entries of the other packs.
    doc.Print(&printer);
    if (!files->writeStringToFile(printer.CStr(), path)) {
        eng::log("%s could not be written", kStateFile);
        return false;
    }
    return true;
}

// Records -1, which is below any published version from 0 up. When that number is later given to
// _parseJson as the installed version, the pack counts as outdated.
bool util_invalidateContentPack(const std::string& packName) {
    return util_writeContentPackVersion(packName, "-1");
}

std::string util_sha256Hex(const unsigned char* bytes, size_t length) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A failed hash gives an empty string, which can never equal a 64-digit digest, so _parseJson
    // then refuses the archive.
    if (!EVP_Digest(bytes, length, digest, &size, EVP_sha256(), nullptr)) return "";
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0x3f gives '3' and then 'f'.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

void util_checkNeedRedownloadRes() {
    // Nothing is fetched once the check has been made, or when the config's gameVersion is at
    // least the one in GlobalVar.
    if (s_resConfigValidated || CGameConfig::getInstance()->gameVersion >= GlobalVar::gameVersion) return;
    util_downloadData(
        Constants::CONST_URL_SERVER_REVIEW + Constants::CONST_URL_VERCONTENT,
        [](const unsigned char* data, size_t length) { __utilValidateResConfig(data, length); }, false,
        false);
}

// Compares a newly downloaded version file with the kept one and asks the player to restart the
// session if a listed pack has become newer. Each way out sets the validated flag, so one download
// settles the check.
void __utilValidateResConfig(const unsigned char* bytes, size_t length) {
    std::string received(reinterpret_cast<const char*>(bytes), length);
    // Trimmed the same way as in _parseJson, so that an unchanged file gives equal text and needs
    // no parsing.
    util_trimSpace(received, true);
    if (received == s_serverVersionText) {
        s_resConfigValidated = true;
        return;
    }
    rapidjson::Document fresh;
    fresh.Parse(received.c_str(), received.size());
    if (fresh.HasParseError() || !fresh.IsObject()) {
        eng::log("content version file does not parse; nothing is checked");
        showParseError();
        s_resConfigValidated = true;
        return;
    }
    rapidjson::Document kept;
    kept.Parse(s_serverVersionText.c_str(), s_serverVersionText.size());
    bool newer = false;
    // With no kept text there is nothing to compare, so newer stays false and no message appears.
    if (!kept.HasParseError() && kept.IsObject()) {
        for (const std::string& pack : Constants::ASS_CHECK_LIST) {
            int64_t now = 0, before = 0;
            // A pack counts only when both files hold a readable version of it; one that was just
            // added or removed does not trigger the message.
            if (readVersion(fresh, pack, &now) && readVersion(kept, pack, &before) && now > before)
                newer = true;
        }
    }
    s_resConfigValidated = true;
    if (!newer) return;
    MsgBox* box = MsgBox::create();
    box->closeOnOutsideTouch = false;
    box->callback = [](bool) {
        // Frames refer to their textures, so they are dropped before the textures are.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        // Calling an empty std::function throws, so the hook is tested first.
        if (AppHooks::get().closeConnection) AppHooks::get().closeConnection();
    };
    box->setTitleText(util_getText("notice").c_str());
    box->show(util_getText("gameDataError").c_str(), "", "accept");
    box->setScale(Constants::CONST_SCALE_DLG);
}

// Decides from the downloaded version file whether the pack has to be fetched; version is the
// number the caller holds for it. An up-to-date pack, or one without a usable digest, goes
// straight to onDone. Otherwise the archive is downloaded, checked and unpacked, and onDone is
// left to _util_download_handler.
void _parseJson(const unsigned char* bytes, size_t length, const std::string& pack, int64_t version,
                const std::string& url, std::function<void()> onDone, ProgressCallback onProgress) {
    eng::log("parse json");
    std::string text(reinterpret_cast<const char*>(bytes), length);
    util_trimSpace(text, true);
    s_serverVersionText = text;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    int64_t published = 0;
    if (doc.HasParseError() || !readVersion(doc, pack, &published)) {
        eng::log("content version file: no version of %s", pack.c_str());
        // The text was stored before it was checked, so it is cleared here to keep an unusable
        // file from serving as the basis of a later comparison.
        s_serverVersionText.clear();
        showParseError();
        return;
    }
    eng::log("check version to download");
    // With version 5, a published 5 or 4 needs no download, while 6 goes on.
    if (published <= version) {
        eng::log("parse done and run");
        if (onDone) onDone();
        return;
    }
    const std::string digest = publishedDigest(doc, pack);
    if (digest.empty()) {
        // An archive that cannot be checked is never unpacked: the installed pack stays.
        eng::log("content pack %s: no digest published; it is not downloaded", pack.c_str());
        if (onDone) onDone();
        return;
    }
    eng::log("parse done and download");
    util_download(
        url,
        [pack, published, digest, onDone](const unsigned char* data, size_t size) {
            // The digest covers the raw archive, so it is checked before anything is unpacked. On
            // a mismatch no file is written, the recorded version stays and onDone does not run.
            if (util_sha256Hex(data, size) != digest) {
                eng::log("content pack %s: the archive does not match its digest; it is not unpacked",
                         pack.c_str());
                util_showDownloadError(" checksum mismatch!");
                return;
            }
            const std::string directory = eng::FileUtils::getInstance()->getWritablePath();
            // The kept text is touched only when the files and the new version were all written.
            if (_util_download_handler(data, size, onDone, directory, std::to_string(published), pack))
                replaceKeptEntry(pack, published);
        },
        onProgress, true, pack);
}

// Unpacks the archive below directory and records the version. An unreadable archive returns false
// without calling onDone; after unpacking, onDone runs even if some file failed, and the result
// tells whether all writes succeeded.
bool _util_download_handler(const unsigned char* bytes, size_t length, std::function<void()> onDone,
                            const std::string& directory, const std::string& version,
                            const std::string& pack) {
    std::vector<ZipEntry> entries;
    std::string error;
    if (!util_readZip(bytes, length, &entries, &error)) {
        eng::log("content pack %s: %s", pack.c_str(), error.c_str());
        util_showDownloadError(" unzip errored!");
        return false;
    }
    eng::FileUtils* files = eng::FileUtils::getInstance();
    bool whole = true;
    for (const ZipEntry& entry : entries) {
        if (!util_isSafeEntryName(entry.name)) {
            eng::log("content pack %s: entry \"%s\" would leave its folder; skipped", pack.c_str(),
                     entry.name.c_str());
            continue;
        }
        const std::string path = directory + entry.name;
        // With directory "/d/" and entry "ui/a.png", the cut after the last slash gives "/d/ui/",
        // which must exist before the file can be written.
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos && !files->isDirectoryExist(path.substr(0, slash + 1)) &&
            !files->createDirectory(path.substr(0, slash + 1))) {
            eng::log("content pack %s: folder of %s cannot be made", pack.c_str(), entry.name.c_str());
            // One failure does not stop the loop: the remaining entries are still written, but the
            // version will not be recorded.
            whole = false;
            continue;
        }
        // A name ending in a slash is a folder, already made above, and has no bytes to write.
        if (entry.name.back() == '/') continue;
        if (!files->writeBytesToFile(entry.bytes.data(), entry.bytes.size(), path)) {
            eng::log("content pack %s: %s cannot be written", pack.c_str(), entry.name.c_str());
            whole = false;
        }
    }
    // A pack not written whole keeps its old version, so the next check fetches it again.
    if (whole) whole = util_writeContentPackVersion(pack, version);
    // Called after the version is recorded, so code started from here finds the new number in the
    // state file.
    if (onDone) onDone();
    return whole;
}
