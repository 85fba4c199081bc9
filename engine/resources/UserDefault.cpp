#include "resources/UserDefault.h"

#include <tinyxml2.h>

#include <cstring>

#include "base/Log.h"
#include "base/Value.h"
#include "resources/Base64.h"
#include "resources/FileUtils.h"

namespace eng {

namespace {

UserDefault* s_instance = nullptr;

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

void UserDefault::moveBrokenFileAside(const std::string& path, const char* reason) {
    FileUtils* fu = FileUtils::getInstance();
    std::string aside = path + ".bad";
    for (int i = 1; fu->isFileExist(aside) && i < 1000; ++i) aside = path + ".bad." + std::to_string(i);
    if (fu->renameFile(path, aside)) {
        log("UserDefault: %s is unreadable (%s); kept as %s, starting with defaults", path.c_str(), reason,
            aside.c_str());
    } else {
        log("UserDefault: %s is unreadable (%s) and could not be moved aside; starting with defaults",
            path.c_str(), reason);
    }
}

void UserDefault::load() {
    _entries.clear();
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = getFilePath();
    if (!fu->isFileExist(path)) return;  // first run
    std::string text = fu->getStringFromFile(path);

    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        moveBrokenFileAside(path, doc.ErrorStr());
        return;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "userDefault") != 0) {
        moveBrokenFileAside(path, "no <userDefault> root");
        return;
    }
    std::map<std::string, Entry> entries;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("entry"); e; e = e->NextSiblingElement("entry")) {
        const char* key = e->Attribute("key");
        int kind = 0;
        if (!key || !*key || !kindOfName(e->Attribute("type"), &kind)) {
            moveBrokenFileAside(path, "an entry without a key or a known type");
            return;
        }
        const char* value = e->GetText();
        std::string valueText = value ? value : "";
        const bool encoded = e->Attribute("encoding", "base64") != nullptr;
        if (kind == static_cast<int>(Kind::DATA) || encoded) {
            std::vector<unsigned char> bytes;
            if (!Base64::decode(valueText, &bytes)) {
                moveBrokenFileAside(path, "bad base64 data");
                return;
            }
            if (encoded && kind != static_cast<int>(Kind::DATA)) valueText.assign(bytes.begin(), bytes.end());
        }
        entries[key] = Entry{static_cast<Kind>(kind), valueText};
    }
    _entries = std::move(entries);
}

const UserDefault::Entry* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

void UserDefault::put(const char* key, Kind kind, std::string text) {
    if (!validKey(key)) return;
    _entries[key] = Entry{kind, std::move(text)};
    ++_writeCount;
}

bool UserDefault::hasKey(const char* key) const {
    return find(key) != nullptr;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    const Entry* e = find(key);
    if (!e || e->kind == Kind::DATA) return defaultValue;
    return Value(e->text).asBool();
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    const Entry* e = find(key);
    if (!e || e->kind == Kind::DATA) return defaultValue;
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
    put(key, Kind::DATA, Base64::encode(data, data ? length : 0));
}

void UserDefault::deleteValueForKey(const char* key) {
    if (key && _entries.erase(key)) ++_writeCount;
}

bool UserDefault::flush() {
    ++_flushCount;
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement("userDefault");
    doc.InsertEndChild(root);
    for (const auto& kv : _entries) {
        tinyxml2::XMLElement* e = doc.NewElement("entry");
        e->SetAttribute("key", kv.first.c_str());
        e->SetAttribute("type", nameOfKind(static_cast<int>(kv.second.kind)));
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
    std::string text(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
    if (!FileUtils::getInstance()->writeStringToFile(text, getFilePath())) {
        log("UserDefault: flush failed; the settings file keeps its previous contents");
        return false;
    }
    return true;
}

}  // namespace eng
