/*
 * Holds the system messages of the last mail answer and combines them with the read marks kept in
 * a file. readAnswer refills the shared list with all messages unread, so verifyReadUnread has to
 * run after it and before countUnread for the stored marks to count. storeReadMsg changes only the
 * file; the flag of a message already in the list is left to the caller or to the next
 * verifyReadUnread.
 */
#include "SystemMail.h"

#include <rapidjson/document.h>

#include <cstdlib>

#include "CGameConfig.h"
#include "UtilHttp.h"
#include "UtilText.h"
#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/JsonFile.h"

std::vector<SystemMessageData> SystemMail::msgs;

std::string SystemMail::filePath() {
    return util_getCacheDirectory() + kFileName;
}

// Only FAILED gives false. Callers rely on that difference: empty content with true means there
// are no marks yet, while false means marks may exist and must not be overwritten.
bool SystemMail::readStored(std::string* content) {
    content->clear();
    std::string error;
    const auto status = eng::FileUtils::getInstance()->readFileAtPath(filePath(), content, &error);
    if (status == eng::FileUtils::ReadStatus::FAILED) {
        eng::log("[SystemMail] %s cannot be read (%s); the read marks it holds are not applied", kFileName,
                 error.c_str());
        content->clear();
        return false;
    }
    // A file holding just a line break becomes empty here, so storeReadMsg does not begin the list
    // with a separator.
    util_trimSpace(*content, false);
    return true;
}

void SystemMail::storeReadMsg(int id) {
    std::string content;
    if (!readStored(&content)) {
        // Rewriting it would drop every id it holds.
        eng::log("[SystemMail] message %d stays unmarked in %s", id, kFileName);
        return;
    }
    // Storing 12 and then 15 gives "12" and then "12;15". An id stored twice is listed twice,
    // which changes nothing when the marks are applied.
    content += content.empty() ? std::to_string(id) : ";" + std::to_string(id);
    if (!eng::FileUtils::getInstance()->writeStringToFile(content, filePath()))
        eng::log("[SystemMail] message %d could not be marked read in %s", id, kFileName);
}

// Marks are only ever set here, not cleared. Ids without a message in the list are ignored, and
// messages sharing an id are all marked.
void SystemMail::verifyReadUnread() {
    std::string content;
    if (!readStored(&content) || content.empty()) return;
    for (const std::string& piece : CGameConfig::strSplit(content, ';')) {
        const int id = std::atoi(piece.c_str());
        for (SystemMessageData& message : msgs)
            if (message.id == id) message.read = true;
    }
}

namespace {

// A missing member is normal and gives an empty text silently; one of the wrong type is logged.
// Passing the length keeps texts that contain a zero character whole.
std::string textMember(const rapidjson::Value& element, const char* name, size_t index) {
    auto member = element.FindMember(name);
    if (member == element.MemberEnd()) return "";
    if (!member->value.IsString()) {
        eng::log("[SystemMail] message %zu: \"%s\" is not a text; left empty", index, name);
        return "";
    }
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

}  // namespace

bool SystemMail::readAnswer(const std::string& answer) {
    rapidjson::Document doc;
    std::string error;
    if (!eng::JsonFile::parse(answer, &doc, &error)) {
        eng::log("[SystemMail] the mail answer is not JSON (%s); the list is kept", error.c_str());
        return false;
    }
    if (!doc.IsArray()) {
        eng::log("[SystemMail] the mail answer is not a list; the list is kept");
        return false;
    }
    // Cleared only after both shape checks have passed, so a bad answer cannot empty the list.
    msgs.clear();
    size_t index = 0;
    for (const rapidjson::Value& element : doc.GetArray()) {
        // Counted before the checks, so logged numbers are positions in the answer: in [5, {"id":
        // 1}] the object is message 1 although it is stored first.
        const size_t at = index++;
        if (!element.IsObject()) {
            eng::log("[SystemMail] message %zu is not an object; skipped", at);
            continue;
        }
        auto id = element.FindMember("id");
        // IsInt refuses "3", 3.0 and numbers beyond 32 bits, so GetInt below is valid.
        if (id == element.MemberEnd() || !id->value.IsInt()) {
            eng::log("[SystemMail] message %zu has no whole-number \"id\"; skipped", at);
            continue;
        }
        SystemMessageData message;
        message.id = id->value.GetInt();
        message.title = textMember(element, "title", at);
        message.content = textMember(element, "msg", at);
        msgs.push_back(message);
    }
    return true;
}

int SystemMail::countUnread() {
    int count = 0;
    for (const SystemMessageData& message : msgs)
        if (!message.read) ++count;
    return count;
}
