/*
 * Finds, loads and parses JSON with limits on size and nesting. The text is read twice: first by a
 * handler that builds nothing and stops at bad syntax or excess depth, then into the document.
 * Failures return false with the reason in the error string, and nothing is logged here.
 */
#include "resources/JsonFile.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <filesystem>
#include <system_error>

#include "resources/FileUtils.h"

namespace eng {

namespace {

// Both readings use these flags, so the second accepts the same syntax as the first.
constexpr unsigned kFlags = rapidjson::kParseIterativeFlag;

// Counts the nesting as the reader goes and stops it past the limit.
struct DepthCheck : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthCheck> {
    int depth = 0;
    bool tooDeep = false;

    // Only the container events are overridden; keys and plain values fall to the base handler,
    // which lets them pass.
    bool StartObject() { return enter(); }
    bool StartArray() { return enter(); }
    bool EndObject(rapidjson::SizeType) { return leave(); }
    bool EndArray(rapidjson::SizeType) { return leave(); }

    bool enter() {
        // Counts before comparing, so level 256 passes and level 257 returns false, which makes
        // the reader stop.
        tooDeep = ++depth > JsonFile::kMaxDepth;
        return !tooDeep;
    }
    bool leave() {
        --depth;
        return true;
    }
};

// "line L, column C" of a byte offset.
std::string where(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string tooLarge(uintmax_t bytes) {
    return std::to_string(bytes) + " bytes, more than the " + std::to_string(JsonFile::kMaxBytes) +
           " allowed";
}

}  // namespace

bool JsonFile::parse(const std::string& text, rapidjson::Document* doc, std::string* error) {
    if (text.size() > kMaxBytes) {
        *error = tooLarge(text.size());
        return false;
    }
    // A first reading only checks the depth and the syntax, so the document is built only from a
    // sound file.
    rapidjson::MemoryStream bytes(text.data(), text.size());
    DepthCheck check;
    rapidjson::Reader reader;
    const rapidjson::ParseResult checked = reader.Parse<kFlags>(bytes, check);
    // A stop asked for by the handler also arrives as a parse error, so tooDeep decides which
    // message is given.
    if (checked.IsError()) {
        *error = where(text, checked.Offset()) + ": " +
                 (check.tooDeep ? "nesting deeper than " + std::to_string(kMaxDepth) + " levels"
                                : std::string(rapidjson::GetParseError_En(checked.Code())));
        return false;
    }
    doc->Parse<kFlags>(text.data(), text.size());
    if (doc->HasParseError()) {
        *error =
            where(text, doc->GetErrorOffset()) + ": " + rapidjson::GetParseError_En(doc->GetParseError());
        return false;
    }
    return true;
}

bool JsonFile::readText(const std::string& filename, std::string* text, std::string* error) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(filename);
    if (path.empty()) {
        *error = "file not found";
        return false;
    }
    std::error_code failed;
    // This overload reports through the error code instead of throwing. If the size can't be had,
    // the file is read anyway, and parse checks the size of the text again.
    const uintmax_t size = std::filesystem::file_size(path, failed);
    if (!failed && size > kMaxBytes) {
        *error = tooLarge(size);
        return false;
    }
    *text = files->getStringFromFile(path);
    return true;
}

bool JsonFile::read(const std::string& filename, rapidjson::Document* doc, std::string* error) {
    std::string text;
    // The text is parsed only if it was read, so the error comes from the step that failed.
    return readText(filename, &text, error) && parse(text, doc, error);
}

}  // namespace eng
