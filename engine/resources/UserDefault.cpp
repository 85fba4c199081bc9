/*
 * Holds settings as text with a kind per key, and moves them between an XML file and typed getters
 * and setters. The first getInstance loads the file into the map; after that the getters convert
 * the stored text on each call, and the setters go through put, which marks the store changed only
 * for a real difference. Nothing reaches the disk until flush, which builds the whole text and
 * compares it with what the file is known to hold. A load that finds a file it must protect sets
 * _keepFileAsIs, and every later flush then refuses.
 */
#include "resources/UserDefault.h"

#include <sys/stat.h>
#include <tinyxml2.h>

#include <cstring>

#include "base/Log.h"
#include "base/Value.h"
#include "resources/Base64.h"
#include "resources/FileUtils.h"

namespace eng {

namespace {

UserDefault* s_instance = nullptr;

// The numbers follow the order of UserDefault::Kind, because they are cast to and from it.
// Reordering one without the other would give entries the wrong type.
struct KindName {
    const char* name;
    int kind;
};

// The type attribute of each entry in the file.
const KindName kKindNames[] = {
    {"bool", 0}, {"int", 1}, {"double", 2}, {"string", 3}, {"data", 4},
};

const char* nameOfKind(int kind) {
    for (const KindName& k : kKindNames) {
        if (k.kind == kind) return k.name;
    }
    return "string";
}

// Leaves kind untouched when the name is null or unknown, so the result must be checked before
// kind is used.
bool kindOfName(const char* name, int* kind) {
    if (!name) return false;
    for (const KindName& k : kKindNames) {
        if (std::strcmp(k.name, name) == 0) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

// XML cannot carry every byte (control characters, a lone carriage return), so such strings are
// written in base64 and marked with encoding="base64".
bool survivesXml(const std::string& text) {
    // Read as unsigned, so UTF-8 bytes from 0x80 up do not turn negative and count as control
    // characters. "a\rb" fails on its 0x0D, while a tab or newline passes.
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\n' && c != '\t') return false;
    }
    return true;
}

bool validKey(const char* key) {
    if (key && *key) return true;
    log("UserDefault: a value needs a key");
    return false;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!s_instance) {
        s_instance = new UserDefault();
        s_instance->load();
    }
    return s_instance;
}

void UserDefault::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

UserDefault::UserDefault() = default;

std::string UserDefault::getFilePath() const {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

// Tries .bad first, then .bad.1 and so on up to .bad.999. With .bad and .bad.1 on the disk, the
// result is .bad.2.
std::string UserDefault::freeAsideName(const std::string& path) {
    FileUtils* fu = FileUtils::getInstance();
    std::string aside = path + ".bad";
    for (int i = 1; fu->isFileExist(aside) && i < 1000; ++i) aside = path + ".bad." + std::to_string(i);
    return aside;
}

void UserDefault::moveBrokenFileAside(const std::string& path, const char* reason) {
    const std::string aside = freeAsideName(path);
    if (FileUtils::getInstance()->renameFile(path, aside)) {
        log("UserDefault: %s is unreadable (%s); kept as %s, starting with defaults", path.c_str(), reason,
            aside.c_str());
    } else {
        log("UserDefault: %s is unreadable (%s) and could not be moved aside; starting with defaults",
            path.c_str(), reason);
    }
}

// Returns false only when there is no "<userDefault" at all; other damage is described in problems
// and the result is still true. When a key occurs twice, the later entry replaces the earlier one.
bool UserDefault::parseEntries(const std::string& text, std::map<std::string, Entry>* entries,
                               std::vector<std::string>* problems) {
    // The file is split at each "<entry" and every piece parsed on its own, so damage in one entry
    // (a stray "<", a cut-short end) costs that entry only. Written values never hold a raw "<".
    const size_t root = text.find("<userDefault");
    if (root == std::string::npos) return false;
    const size_t rootEnd = text.rfind("</userDefault>");
    auto entryAt = [&text](size_t from) {
        for (size_t at = text.find("<entry", from); at != std::string::npos;
             at = text.find("<entry", at + 1)) {
            // "<entry" is six characters long, so the one after it must end the tag name;
            // "<entryList" is passed over.
            const char next = at + 6 < text.size() ? text[at + 6] : '\0';
            if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>' || next == '/')
                return at;
        }
        return std::string::npos;
    };
    int number = 0;
    for (size_t at = entryAt(root); at != std::string::npos;) {
        const size_t next = entryAt(at + 1);
        size_t end = next == std::string::npos ? text.size() : next;
        // The last entry would otherwise run on into the closing root tag, which has no opening
        // tag in the piece and would make it fail to parse.
        if (rootEnd != std::string::npos && rootEnd > at && rootEnd < end) end = rootEnd;
        const std::string piece = text.substr(at, end - at);
        // Moved on before the checks, so the continue for a damaged entry goes to the next one
        // instead of repeating this one.
        at = next;
        ++number;

        tinyxml2::XMLDocument doc;
        // Stays null when parsing fails, and the problem is then reported by number alone. A piece
        // with a second element keeps its first entry here, so the report can still name the key.
        const tinyxml2::XMLElement* e = nullptr;
        std::string problem;
        if (doc.Parse(piece.data(), piece.size()) != tinyxml2::XML_SUCCESS) {
            problem = doc.ErrorStr();
        } else if (!(e = doc.FirstChildElement("entry")) || e->NextSiblingElement()) {
            problem = "not one entry";
        }
        // Points into doc, which lives for this round of the loop only; the map takes its own copy
        // of the string.
        const char* key = e ? e->Attribute("key") : nullptr;
        int kind = 0;
        if (problem.empty() && (!key || !*key)) problem = "no key";
        if (problem.empty() && !kindOfName(e->Attribute("type"), &kind)) problem = "no known type";
        std::string valueText;
        if (problem.empty()) {
            const char* value = e->GetText();
            // GetText gives null for an element without text, which is how an empty string comes
            // back from the file.
            valueText = value ? value : "";
            const bool encoded = e->Attribute("encoding", "base64") != nullptr;
            // Data is decoded only as a check and stays base64 in the entry. Other kinds marked as
            // encoded are replaced by their decoded bytes, so the getters see the plain text.
            if (kind == static_cast<int>(Kind::DATA) || encoded) {
                std::vector<unsigned char> bytes;
                if (!Base64::decode(valueText, &bytes)) {
                    problem = "bad base64 data";
                } else if (encoded && kind != static_cast<int>(Kind::DATA)) {
                    valueText.assign(bytes.begin(), bytes.end());
                }
            }
        }
        if (!problem.empty()) {
            const std::string named = key && *key ? " (\"" + std::string(key) + "\")" : "";
            problems->push_back("entry " + std::to_string(number) + named + ": " + problem);
            continue;
        }
        (*entries)[key] = Entry{static_cast<Kind>(kind), valueText};
    }
    // A file cut between two whole entries parses entry by entry, but what came after the cut is
    // lost all the same: a file that does not end its root is damaged.
    if (rootEnd == std::string::npos || rootEnd < root) {
        problems->push_back("the end of the file (no </userDefault>: it was cut short after " +
                            std::to_string(number) + " entries)");
    }
    return true;
}

void UserDefault::load() {
    _entries.clear();
    _keepFileAsIs = false;
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = getFilePath();
    std::string text;
    std::string error;
    switch (fu->readFileAtPath(path, &text, &error)) {
        case FileUtils::ReadStatus::MISSING:
            return;  // first run
        case FileUtils::ReadStatus::FAILED:
            // Not damage: the settings are there, only out of reach. Nothing may replace them.
            _keepFileAsIs = true;
            log("UserDefault: %s is there but cannot be read (%s); it is left as it is, the settings start "
                "empty and nothing is saved over it",
                path.c_str(), error.c_str());
            return;
        case FileUtils::ReadStatus::OK:
            break;
    }

    std::map<std::string, Entry> entries;
    std::vector<std::string> problems;
    if (!parseEntries(text, &entries, &problems)) {
        // _savedStamp is still unknown after this return, so the next flush writes a new file even
        // if nothing was set.
        moveBrokenFileAside(path, "no <userDefault> root");
        return;
    }
    _entries = std::move(entries);
    // A flush writes the file again only when its bytes would change (a file written elsewhere, or
    // with damaged entries, is written anew by the first flush).
    noteFileHolds(text);
    // Keeps the first flush from returning on the stamp alone: it has to build the text and
    // compare it with the bytes just loaded.
    _changed = true;
    if (problems.empty()) return;
    // The next flush drops the damaged entries, so the file as it was is kept beside it first.
    const std::string aside = freeAsideName(path);
    // Written from the text already in memory, before any flush can replace the original.
    const bool kept = fu->writeStringToFile(text, aside);
    for (const std::string& problem : problems) {
        log("UserDefault: %s of %s is unreadable and left out; the other entries load", problem.c_str(),
            path.c_str());
    }
    if (kept) {
        log("UserDefault: %s as it was is kept as %s", path.c_str(), aside.c_str());
    } else {
        // Without a copy, flushing would lose the damaged entries for good.
        _keepFileAsIs = true;
        log("UserDefault: %s could not be copied to %s; nothing is saved over it", path.c_str(),
            aside.c_str());
    }
}

// Goes to the disk and not to _entries, so a value set but not yet flushed is not seen. Damaged
// entries elsewhere in the file do not matter, but one under this key counts as absent.
bool UserDefault::readSavedDataForKey(const char* key, std::vector<unsigned char>* value) const {
    std::string text;
    std::string error;
    if (!key ||
        FileUtils::getInstance()->readFileAtPath(getFilePath(), &text, &error) != FileUtils::ReadStatus::OK)
        return false;
    std::map<std::string, Entry> entries;
    std::vector<std::string> problems;
    if (!parseEntries(text, &entries, &problems)) return false;
    auto it = entries.find(key);
    if (it == entries.end() || it->second.kind != Kind::DATA) return false;
    return Base64::decode(it->second.text, value);
}

// The pointer leads into _entries and is good only until that entry is removed. Null is turned
// away first because a std::string cannot be made from it.
const UserDefault::Entry* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

void UserDefault::put(const char* key, Kind kind, std::string text) {
    if (!validKey(key)) return;
    // Counted before the comparison, so setting a value that is already there still counts as a
    // set call.
    ++_writeCount;
    auto it = _entries.find(key);
    // The kind is compared too: the integer 1 over the string "1" is a change, since the type
    // attribute in the file differs.
    if (it != _entries.end() && it->second.kind == kind && it->second.text == text) return;  // as it was
    _entries[key] = Entry{kind, std::move(text)};
    _changed = true;
}

bool UserDefault::hasKey(const char* key) const {
    return find(key) != nullptr;
}

// A stored kind other than the one asked for is converted from its text, except data, which gives
// the default.
bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    const Entry* e = find(key);
    if (!e || e->kind == Kind::DATA) return defaultValue;
    return Value(e->text).asBool();
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    const Entry* e = find(key);
    if (!e || e->kind == Kind::DATA) return defaultValue;
    // A bool is stored as a word, not a digit, so it is turned into 1 or 0 here instead of being
    // parsed as a number.
    if (e->kind == Kind::BOOL) return e->text == "true" ? 1 : 0;
    return Value(e->text).asInt();
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) const {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) const {
    const Entry* e = find(key);
    if (!e || e->kind == Kind::DATA) return defaultValue;
    if (e->kind == Kind::BOOL) return e->text == "true" ? 1.0 : 0.0;
    return Value(e->text).asDouble();
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    const Entry* e = find(key);
    if (!e || e->kind == Kind::DATA) return defaultValue;
    // Any kind but data is returned as its stored text, so an integer 5 reads as "5" and a bool as
    // "true" or "false".
    return e->text;
}

std::vector<unsigned char> UserDefault::getDataForKey(const char* key,
                                                      const std::vector<unsigned char>& defaultValue) const {
    const Entry* e = find(key);
    if (!e || e->kind != Kind::DATA) return defaultValue;
    std::vector<unsigned char> bytes;
    Base64::decode(e->text, &bytes);  // checked when it was read or written
    return bytes;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    put(key, Kind::BOOL, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    put(key, Kind::INT, std::to_string(value));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    // There is no float kind: floats are stored as doubles, and getFloatForKey narrows them again
    // on the way out.
    put(key, Kind::DOUBLE, Value(value).asString());
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    put(key, Kind::DOUBLE, Value(value).asString());
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    put(key, Kind::STRING, value);
}

void UserDefault::setDataForKey(const char* key, const std::vector<unsigned char>& value) {
    put(key, Kind::DATA, Base64::encode(value));
}

void UserDefault::setDataForKey(const char* key, const unsigned char* data, size_t length) {
    // Null data counts as empty whatever the length says, so the key is stored with an empty
    // value.
    put(key, Kind::DATA, Base64::encode(data, data ? length : 0));
}

void UserDefault::deleteValueForKey(const char* key) {
    // Removing a key that is not there changes neither the counter nor the flag, so it causes no
    // write.
    if (key && _entries.erase(key)) {
        ++_writeCount;
        _changed = true;
    }
}

std::string UserDefault::fileText() const {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement("userDefault");
    doc.InsertEndChild(root);
    // The map is sorted by key, so the same values give the same bytes in whatever order they were
    // set. The text comparison in flush depends on this.
    for (const auto& kv : _entries) {
        tinyxml2::XMLElement* e = doc.NewElement("entry");
        e->SetAttribute("key", kv.first.c_str());
        e->SetAttribute("type", nameOfKind(static_cast<int>(kv.second.kind)));
        // Data is base64 already and its type says so; only the other kinds need the marker. The
        // string "a\rb" is written as "YQ1i".
        if (kv.second.kind != Kind::DATA && !survivesXml(kv.second.text)) {
            e->SetAttribute("encoding", "base64");
            e->SetText(Base64::encode(reinterpret_cast<const unsigned char*>(kv.second.text.data()),
                                      kv.second.text.size())
                           .c_str());
        } else {
            e->SetText(kv.second.text.c_str());
        }
        root->InsertEndChild(e);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the terminating zero, which must not end up in the file.
    return std::string(printer.CStr(),
                       static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

UserDefault::FileStamp UserDefault::fileStamp() const {
    FileStamp stamp;
    struct stat st;
    // A failed stat returns the stamp with known still false, and flush then treats the file as
    // not the saved one.
    if (::stat(getFilePath().c_str(), &st) != 0) return stamp;
    const long long second = 1000000000LL;
    stamp.known = true;
    stamp.device = static_cast<long long>(st.st_dev);
    stamp.inode = static_cast<long long>(st.st_ino);
    stamp.size = static_cast<long long>(st.st_size);
    // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005. Two writes
    // within the same second can then still differ.
    stamp.modified = st.st_mtim.tv_sec * second + st.st_mtim.tv_nsec;
    stamp.changed = st.st_ctim.tv_sec * second + st.st_ctim.tv_nsec;
    return stamp;
}

// Call it straight after reading or writing the file: the stamp is taken from the disk at this
// moment and has to belong to the same bytes.
void UserDefault::noteFileHolds(std::string text) {
    _savedText = std::move(text);
    _savedStamp = fileStamp();
}

bool UserDefault::flush() {
    ++_flushCount;
    if (_keepFileAsIs) {
        ++_failedFlushCount;
        _lastFlushFailed = true;
        log("UserDefault: not saved: %s is left as it was found at start (it could not be read or kept "
            "aside)",
            getFilePath().c_str());
        return false;
    }
    // A flush with nothing new to save (no set call since the last one, or only set calls that stored
    // what was there) leaves the file alone, as long as it is still the version last read or written.
    const bool fileAsSaved = _savedStamp.known && fileStamp() == _savedStamp;
    // If the file was deleted or replaced since, fileAsSaved is false and it is written again even
    // though no value changed.
    if (fileAsSaved && !_changed) {
        _lastFlushFailed = false;
        return true;
    }
    std::string text = fileText();
    // Catches changes that cancel out: a value going from 1 to 2 and back to 1 sets _changed
    // twice, yet the text is the same, so only the flag is cleared.
    if (fileAsSaved && text == _savedText) {
        _changed = false;
        _lastFlushFailed = false;
        return true;
    }
    ++_fileWriteCount;
    // On failure _changed stays true, so the unsaved values are still pending.
    if (!FileUtils::getInstance()->writeStringToFile(text, getFilePath())) {
        ++_failedFlushCount;
        _lastFlushFailed = true;
        // What the file holds now is not known for sure: the next flush writes it whatever changes.
        _savedStamp = FileStamp();
        log("UserDefault: flush failed; the settings file keeps its previous contents, and the next flush "
            "writes the changes again");
        return false;
    }
    // Comes after the write, so that the stamp describes the new file and not the one it replaced.
    noteFileHolds(std::move(text));
    _changed = false;
    _lastFlushFailed = false;
    return true;
}

}  // namespace eng
