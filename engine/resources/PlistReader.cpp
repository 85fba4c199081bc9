/*
 * Turns property-list XML into a ValueMap. The parsed document's root dictionary goes to readDict,
 * which pairs each key with the element after it and asks read for the value; read calls readDict
 * for a nested dictionary and itself for array items. A value that can't be read is logged and
 * left out by the container holding it, so its neighbours survive. The depth handed down through
 * these calls bounds the recursion.
 */
#include "resources/PlistReader.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/Log.h"
#include "resources/Base64.h"

namespace eng {

namespace {

struct Reader {
    // Held by reference, so the string must outlive the reader.
    const std::string& name;

    void bad(const tinyxml2::XMLElement* e, const char* what) const {
        log("plist %s: line %d: %s", name.c_str(), e ? e->GetLineNum() : 0, what);
    }

    static std::string textOf(const tinyxml2::XMLElement* e) {
        // GetText gives null for an element without text, such as an empty string element, which
        // is read as "".
        const char* t = e->GetText();
        return t ? t : "";
    }

    // A number's text without the white space an editor may put around it.
    static std::string numberTextOf(const tinyxml2::XMLElement* e) {
        std::string t = textOf(e);
        size_t first = t.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return "";
        return t.substr(first, t.find_last_not_of(" \t\r\n") - first + 1);
    }

    // False when the element is not a value this reader knows or its text does not fit its kind.
    bool read(const tinyxml2::XMLElement* e, Value* out, int depth) const {
        // Values of the root dictionary are read at depth 0 and each dict or array adds one, so a
        // value within 64 containers below the root is still read and one level more is dropped.
        if (depth > 64) {
            bad(e, "nested too deeply");
            return false;
        }
        const char* tag = e->Name();
        if (std::strcmp(tag, "dict") == 0) {
            ValueMap map;
            // A nested dictionary counts as read even when entries in it were skipped, so it may
            // come out empty.
            readDict(e, &map, depth + 1);
            *out = Value(std::move(map));
        } else if (std::strcmp(tag, "array") == 0) {
            ValueVector vec;
            for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                Value item;
                // A skipped item leaves no gap: if the second of three is bad, the third ends up
                // at index 1.
                if (read(c, &item, depth + 1)) vec.push_back(std::move(item));
            }
            *out = Value(std::move(vec));
        } else if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0) {
            *out = Value(textOf(e));
        } else if (std::strcmp(tag, "integer") == 0) {
            std::string t = numberTextOf(e);
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE
            // would make a good number look bad.
            errno = 0;
            long long v = std::strtoll(t.c_str(), &end, 10);
            // The whole text must be used up: "12px" stops at 'p' and is refused, and blank text
            // is refused as empty.
            if (t.empty() || *end != '\0' || errno == ERANGE) {
                bad(e, "integer expected");
                return false;
            }
            // Beyond int the number is kept exactly as a double (to 2^53).
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                *out = Value(static_cast<double>(v));
            } else {
                *out = Value(static_cast<int>(v));
            }
        } else if (std::strcmp(tag, "real") == 0) {
            std::string t = numberTextOf(e);
            char* end = nullptr;
            double v = std::strtod(t.c_str(), &end);
            // As for integers, text left after the number refuses it: "1.5x" stops at 'x'.
            if (t.empty() || *end != '\0') {
                bad(e, "real number expected");
                return false;
            }
            *out = Value(v);
        } else if (std::strcmp(tag, "true") == 0) {
            *out = Value(true);
        } else if (std::strcmp(tag, "false") == 0) {
            *out = Value(false);
        } else if (std::strcmp(tag, "data") == 0) {
            // The string is later built from the byte range rather than a C string, so zero bytes
            // inside the data are kept.
            std::vector<unsigned char> bytes;
            if (!Base64::decode(textOf(e), &bytes)) {
                bad(e, "base64 data expected");
                return false;
            }
            *out = Value(std::string(bytes.begin(), bytes.end()));
        } else {
            std::string what = std::string("unknown element <") + tag + ">";
            bad(e, what.c_str());
            return false;
        }
        return true;
    }

    void readDict(const tinyxml2::XMLElement* dict, ValueMap* out, int depth) const {
        const tinyxml2::XMLElement* c = dict->FirstChildElement();
        while (c) {
            // Moves on by one element only, so a stray value costs just itself and pairing resumes
            // at the next key.
            if (std::strcmp(c->Name(), "key") != 0) {
                bad(c, "<key> expected in <dict>");
                c = c->NextSiblingElement();
                continue;
            }
            std::string key = textOf(c);
            const tinyxml2::XMLElement* valueElement = c->NextSiblingElement();
            if (!valueElement || std::strcmp(valueElement->Name(), "key") == 0) {
                std::string what = "key \"" + key + "\" has no value";
                bad(c, what.c_str());
                // Continues at the element that was found instead of a value, because it is the
                // next key. With key a, key b, integer 1, only a is lost and b gets 1. At the end
                // of the dictionary this is null and ends the loop.
                c = valueElement;
                continue;
            }
            Value v;
            // A repeated key takes the last value that could be read; a bad repeat leaves the
            // earlier one in place.
            if (read(valueElement, &v, depth)) (*out)[key] = std::move(v);
            c = valueElement->NextSiblingElement();
        }
    }
};

}  // namespace

ValueMap PlistReader::parseDictionary(const std::string& xml, const std::string& nameForLog) {
    ValueMap result;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("plist %s: not a readable property list (line %d: %s)", nameForLog.c_str(), doc.ErrorLineNum(),
            doc.ErrorStr());
        return result;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // The plist wrapper is optional: a dict may also be the document's root itself.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    Reader reader{nameForLog};
    if (!root || std::strcmp(root->Name(), "dict") != 0) {
        reader.bad(root, "the root is not a dictionary");
        return result;
    }
    reader.readDict(root, &result, 0);
    return result;
}

}  // namespace eng
