/*
 * Turns layout JSON into a tree of descriptions and checks it strictly: an unknown key, a repeated
 * key, a key that does not suit the widget type or a bad value ends the parse. One table maps type
 * names to types, and another gives the types each key applies to as a bit mask. Reader::widget()
 * reads the type, checks each key against the table and passes its value to member(), which calls
 * widget() again for children. The first failure is reported with its path, such as
 * "/children/2/size", and the description may by then be partly filled.
 */
#include "ui/LayoutDescription.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "nodes/Label.h"
#include "resources/JsonFile.h"

namespace eng {
namespace ui {

namespace {

using Type = LayoutDescription::Type;
using Json = rapidjson::Value;

// Deep enough for any screen; stops a runaway file before it exhausts the stack.
constexpr int kMaxDepth = 64;

// Used in both directions: typeOf() goes from the name in the file to the type, and typeName()
// goes back for error messages.
struct TypeName {
    const char* name;
    Type type;
};
const TypeName kTypeNames[] = {
    {"Node", Type::NODE},          {"Panel", Type::PANEL},   {"ImageView", Type::IMAGE_VIEW},
    {"Button", Type::BUTTON},      {"Text", Type::TEXT},     {"TextBMFont", Type::TEXT_BMFONT},
    {"CheckBox", Type::CHECK_BOX}, {"Sprite", Type::SPRITE},
};

// Gives each type its own bit, so a set of types fits in one number: an enumerator of value 3
// becomes 1 << 3 = 8.
constexpr unsigned bit(Type t) {
    return 1u << static_cast<unsigned>(t);
}
// Covers enumerators 0 to 7. A type with value 8 would have bit 0x100, which this mask lacks, so
// even its "type" key would be refused until the mask is widened.
constexpr unsigned kAll = 0xFFu;
constexpr unsigned kWidgets = kAll & ~bit(Type::SPRITE);

// A new key needs three things: a value here, a row in kKeys so that it is recognised, and a case
// in member() so that it is read.
enum class Key {
    TYPE,
    NAME,
    TAG,
    POSITION,
    ANCHOR,
    SIZE,
    SCALE,
    ROTATION,
    VISIBLE,
    Z,
    OPACITY,
    COLOR,
    CHILDREN,
    TOUCH_ENABLED,
    ENABLED,
    IMAGE,
    PRESSED,
    DISABLED,
    CROSS,
    SCALE9,
    CAP_INSETS,
    ZOOM_SCALE,
    PRESSED_ACTION,
    SELECTED,
    TEXT,
    FONT,
    FONT_SIZE,
    TITLE_COLOR,
    ALIGNMENT,
    V_ALIGNMENT,
    BG_COLOR,
    BG_IMAGE,
    CLIPPING
};

// The keys of the format and the widget types each applies to.
struct KeyRule {
    const char* name;
    Key key;
    // A union of bit() values; widget() refuses the key when the widget's own bit is not among
    // them.
    unsigned types;
};
// find() returns the first row with a matching name, so a second row for the same name would have
// no effect. To let a key apply to another type, add that type's bit here and check that member()
// stores the value in a field that suits it.
const KeyRule kKeys[] = {
    {"type", Key::TYPE, kAll},
    {"name", Key::NAME, kAll},
    {"tag", Key::TAG, kAll},
    {"position", Key::POSITION, kAll},
    {"anchor", Key::ANCHOR, kAll},
    {"size", Key::SIZE, kWidgets},
    {"scale", Key::SCALE, kAll},
    {"rotation", Key::ROTATION, kAll},
    {"visible", Key::VISIBLE, kAll},
    {"z", Key::Z, kAll},
    {"opacity", Key::OPACITY, kAll},
    {"color", Key::COLOR, kAll},
    {"children", Key::CHILDREN, kAll},
    {"touchEnabled", Key::TOUCH_ENABLED, kWidgets},
    {"enabled", Key::ENABLED, kWidgets},
    {"image", Key::IMAGE,
     bit(Type::SPRITE) | bit(Type::IMAGE_VIEW) | bit(Type::BUTTON) | bit(Type::CHECK_BOX)},
    {"pressed", Key::PRESSED, bit(Type::BUTTON)},
    {"disabled", Key::DISABLED, bit(Type::BUTTON)},
    {"cross", Key::CROSS, bit(Type::CHECK_BOX)},
    {"scale9", Key::SCALE9, bit(Type::IMAGE_VIEW) | bit(Type::BUTTON)},
    {"capInsets", Key::CAP_INSETS, bit(Type::IMAGE_VIEW) | bit(Type::BUTTON)},
    {"zoomScale", Key::ZOOM_SCALE, bit(Type::BUTTON)},
    {"pressedAction", Key::PRESSED_ACTION, bit(Type::BUTTON)},
    {"selected", Key::SELECTED, bit(Type::CHECK_BOX)},
    {"text", Key::TEXT, bit(Type::TEXT) | bit(Type::TEXT_BMFONT) | bit(Type::BUTTON)},
    {"font", Key::FONT, bit(Type::TEXT) | bit(Type::TEXT_BMFONT) | bit(Type::BUTTON)},
    {"fontSize", Key::FONT_SIZE, bit(Type::TEXT) | bit(Type::BUTTON)},
    {"titleColor", Key::TITLE_COLOR, bit(Type::BUTTON)},
    {"alignment", Key::ALIGNMENT, bit(Type::TEXT)},
    {"vAlignment", Key::V_ALIGNMENT, bit(Type::TEXT)},
    {"bgColor", Key::BG_COLOR, bit(Type::PANEL)},
    {"bgImage", Key::BG_IMAGE, bit(Type::PANEL)},
    {"clipping", Key::CLIPPING, bit(Type::PANEL)},
};

const char* typeName(Type type) {
    for (const TypeName& t : kTypeNames)
        if (t.type == type) return t.name;
    return "?";
}

// Reads the values of one widget object; each reader returns false with `error` set.
class Reader {
  public:
    explicit Reader(std::string* error) : _error(error) {}

    // Reads one object and everything below it into out. The root has an empty path and depth 0,
    // so a widget at depth 64 is accepted and one at depth 65 is refused.
    bool widget(const Json& value, const std::string& path, int depth, LayoutDescription* out) {
        if (depth > kMaxDepth)
            return fail(path, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        if (!value.IsObject()) return fail(path, "expected an object");
        out->path = path;
        // Looked up ahead of the loop because the check on each key depends on the type, and
        // "type" may stand anywhere in the object.
        auto type = value.FindMember("type");
        if (type == value.MemberEnd()) return fail(path, "missing key \"type\"");
        if (!type->value.IsString()) return fail(path + "/type", "expected string");
        if (!typeOf(type->value.GetString(), &out->type))
            return fail(path + "/type",
                        std::string("unknown widget type \"") + type->value.GetString() + "\"");

        // RapidJSON keeps repeated members instead of rejecting them, so without this set a later
        // value would silently replace an earlier one.
        std::set<std::string> seen;
        for (auto m = value.MemberBegin(); m != value.MemberEnd(); ++m) {
            std::string key = m->name.GetString();
            std::string at = path + "/" + key;
            if (!seen.insert(key).second) return fail(at, "duplicate key");
            const KeyRule* rule = find(key);
            if (!rule) return fail(at, "unknown key");
            // Makes a misplaced key an error instead of ignoring it: "clipping" on a Button fails
            // with "does not apply to Button".
            if (!(rule->types & bit(out->type)))
                return fail(at, std::string("does not apply to ") + typeName(out->type));
            if (!member(rule->key, m->value, at, depth, out)) return false;
        }
        return true;
    }

  private:
    // Returns false so that a reader can record the error and leave in one statement. The root's
    // empty path is written as "/", which gives "/: expected an object" for a root that is an
    // array.
    bool fail(const std::string& path, const std::string& message) {
        *_error = (path.empty() ? "/" : path) + ": " + message;
        return false;
    }

    static bool typeOf(const std::string& name, Type* type) {
        for (const TypeName& t : kTypeNames)
            if (name == t.name) {
                *type = t.type;
                return true;
            }
        return false;
    }

    static const KeyRule* find(const std::string& key) {
        for (const KeyRule& rule : kKeys)
            if (key == rule.name) return &rule;
        return nullptr;
    }

    // The test is made on the float, not the double: 1e300 is a valid JSON number but becomes
    // infinite once narrowed.
    static bool finite(const Json& v) {
        return v.IsNumber() && std::isfinite(static_cast<float>(v.GetDouble()));
    }

    // Needs room for n floats in out. A bad element leaves the earlier ones already written, which
    // is why callers read into a local array and set the field only on success.
    bool numbers(const Json& v, const std::string& at, size_t n, float* out, const char* expected) {
        if (!v.IsArray() || v.Size() != n) return fail(at, expected);
        for (rapidjson::SizeType i = 0; i < n; ++i) {
            if (!finite(v[i])) return fail(at, expected);
            out[i] = static_cast<float>(v[i].GetDouble());
        }
        return true;
    }

    bool vec2(const Json& v, const std::string& at, std::optional<Vec2>* out) {
        float f[2];
        if (!numbers(v, at, 2, f, "expected array of 2 numbers")) return false;
        *out = Vec2(f[0], f[1]);
        return true;
    }

    // Writes as many bytes as the array has, so with alpha allowed out needs room for 4, and
    // out[3] keeps the caller's value when only 3 are given. IsInt() also refuses 255.0, which
    // RapidJSON stores as a double.
    bool channels(const Json& v, const std::string& at, bool alpha, uint8_t* out) {
        const char* expected =
            alpha ? "expected array of 3 or 4 integers 0-255" : "expected array of 3 integers 0-255";
        if (!v.IsArray() || !(v.Size() == 3 || (alpha && v.Size() == 4))) return fail(at, expected);
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            if (!v[i].IsInt() || v[i].GetInt() < 0 || v[i].GetInt() > 255) return fail(at, expected);
            out[i] = static_cast<uint8_t>(v[i].GetInt());
        }
        return true;
    }

    bool color3(const Json& v, const std::string& at, std::optional<Color3B>* out) {
        // Three bytes are enough because channels() is called without alpha and so refuses a
        // fourth.
        uint8_t c[3];
        if (!channels(v, at, false, c)) return false;
        *out = Color3B(c[0], c[1], c[2]);
        return true;
    }

    bool boolean(const Json& v, const std::string& at, std::optional<bool>* out) {
        if (!v.IsBool()) return fail(at, "expected true or false");
        *out = v.GetBool();
        return true;
    }

    bool string(const Json& v, const std::string& at, std::string* out) {
        // Built with the explicit length, so a string containing an escaped null character is not
        // cut short there.
        if (!v.IsString()) return fail(at, "expected string");
        *out = std::string(v.GetString(), v.GetStringLength());
        return true;
    }

    // Both bounds are inclusive. A lower bound of INT32_MIN means the whole int range, and the
    // message then leaves the range out. Numbers too large for an int fail IsInt() and are not
    // wrapped.
    bool integer(const Json& v, const std::string& at, int lo, int hi, int* out) {
        if (!v.IsInt() || v.GetInt() < lo || v.GetInt() > hi) {
            if (lo == INT32_MIN) return fail(at, "expected integer");
            return fail(at, "expected integer " + std::to_string(lo) + "-" + std::to_string(hi));
        }
        *out = v.GetInt();
        return true;
    }

    bool number(const Json& v, const std::string& at, std::optional<float>* out) {
        if (!finite(v)) return fail(at, "expected number");
        *out = static_cast<float>(v.GetDouble());
        return true;
    }

    // Stores the position of the matching name, so "center" gives 1 in either list. The order of
    // the names must therefore follow the alignment enums.
    bool alignment(const Json& v, const std::string& at, const char* const names[3],
                   std::optional<int>* out) {
        if (v.IsString())
            for (int i = 0; i < 3; ++i)
                if (std::string(v.GetString()) == names[i]) {
                    *out = i;
                    return true;
                }
        return fail(
            at, std::string("expected \"") + names[0] + "\", \"" + names[1] + "\" or \"" + names[2] + "\"");
    }

    // Reads the value of one key into its field. widget() has already checked that the key suits
    // the type, so only the value's form and range are tested here. The path in at is that of the
    // value itself and becomes the prefix for children.
    bool member(Key key, const Json& v, const std::string& at, int depth, LayoutDescription* out) {
        static const char* const kHorizontal[3] = {"left", "center", "right"};
        static const char* const kVertical[3] = {"top", "center", "bottom"};
        static_assert(
            static_cast<int>(TextHAlignment::RIGHT) == 2 && static_cast<int>(TextVAlignment::BOTTOM) == 2,
            "alignment names follow the enums");
        // Holds an integer until its check has passed, so a refused tag or opacity leaves its
        // field unset.
        int i = 0;
        switch (key) {
            case Key::TYPE:
                return true;  // read first
            case Key::NAME:
                return string(v, at, &out->name);
            case Key::TAG:
                if (!integer(v, at, INT32_MIN, INT32_MAX, &i)) return false;
                out->tag = i;
                return true;
            case Key::POSITION:
                return vec2(v, at, &out->position);
            case Key::ANCHOR:
                return vec2(v, at, &out->anchor);
            case Key::SIZE: {
                float f[2];
                if (!numbers(v, at, 2, f, "expected array of 2 numbers")) return false;
                // Tested apart from numbers(), which position and anchor also use and where
                // negative values are allowed.
                if (f[0] < 0.0f || f[1] < 0.0f) return fail(at, "expected a width and height of 0 or more");
                out->size = Size(f[0], f[1]);
                return true;
            }
            case Key::SCALE:
                // A single number scales both axes, so 0.5 gives (0.5, 0.5), while [1, 2] sets
                // them separately. A number too large for a float is not finite and ends at the
                // last message.
                if (finite(v)) {
                    float s = static_cast<float>(v.GetDouble());
                    out->scale = Vec2(s, s);
                    return true;
                }
                if (v.IsArray()) return vec2(v, at, &out->scale);
                return fail(at, "expected number or array of 2 numbers");
            case Key::ROTATION:
                return number(v, at, &out->rotation);
            case Key::VISIBLE:
                return boolean(v, at, &out->visible);
            case Key::Z:
                return integer(v, at, INT32_MIN, INT32_MAX, &out->z);
            case Key::OPACITY:
                if (!integer(v, at, 0, 255, &i)) return false;
                out->opacity = i;
                return true;
            case Key::COLOR:
                return color3(v, at, &out->color);
            case Key::CHILDREN:
                if (!v.IsArray()) return fail(at, "expected array of widgets");
                // Sized once before reading, so the pointer to each child stays valid while its
                // own subtree is filled in. Children keep the order of the file, and the second
                // child of the root gets the path "/children/1".
                out->children.resize(v.Size());
                for (rapidjson::SizeType c = 0; c < v.Size(); ++c)
                    if (!widget(v[c], at + "/" + std::to_string(c), depth + 1, &out->children[c]))
                        return false;
                return true;
            case Key::TOUCH_ENABLED:
                return boolean(v, at, &out->touchEnabled);
            case Key::ENABLED:
                return boolean(v, at, &out->enabled);
            case Key::IMAGE:
                return string(v, at, &out->image);
            case Key::PRESSED:
                return string(v, at, &out->pressed);
            case Key::DISABLED:
                return string(v, at, &out->disabled);
            case Key::CROSS:
                return string(v, at, &out->cross);
            case Key::SCALE9:
                return boolean(v, at, &out->scale9);
            case Key::CAP_INSETS: {
                float f[4];
                if (!numbers(v, at, 4, f, "expected array of 4 numbers")) return false;
                out->capInsets = Rect(f[0], f[1], f[2], f[3]);
                return true;
            }
            case Key::ZOOM_SCALE:
                return number(v, at, &out->zoomScale);
            case Key::PRESSED_ACTION:
                return boolean(v, at, &out->pressedAction);
            case Key::SELECTED:
                return boolean(v, at, &out->selected);
            case Key::TEXT:
                // Creates the string first so that there is something to point at. An empty text
                // in the file therefore counts as given, unlike a missing key.
                out->text.emplace();
                return string(v, at, &*out->text);
            case Key::FONT:
                return string(v, at, &out->font);
            case Key::FONT_SIZE:
                if (!number(v, at, &out->fontSize)) return false;
                // Zero is refused as well as negative sizes. The field already holds the bad value
                // by now, but the whole parse fails with it.
                if (*out->fontSize <= 0.0f) return fail(at, "expected a size above 0");
                return true;
            case Key::TITLE_COLOR:
                return color3(v, at, &out->titleColor);
            case Key::ALIGNMENT:
                return alignment(v, at, kHorizontal, &out->alignment);
            case Key::V_ALIGNMENT:
                return alignment(v, at, kVertical, &out->vAlignment);
            case Key::BG_COLOR: {
                // The alpha starts at 255, so [10, 20, 30] gives an opaque colour and [10, 20, 30,
                // 128] a half-transparent one.
                uint8_t c[4] = {0, 0, 0, 255};
                if (!channels(v, at, true, c)) return false;
                out->bgColor = Color4B(c[0], c[1], c[2], c[3]);
                return true;
            }
            case Key::BG_IMAGE:
                return string(v, at, &out->bgImage);
            case Key::CLIPPING:
                return boolean(v, at, &out->clipping);
        }
        // Reached only by a key that has a row in kKeys but no case above.
        return fail(at, "unknown key");
    }

    // Not owned. It must not be null, since fail() writes through it unchecked.
    std::string* _error;
};

}  // namespace

// Neither out nor error may be null. Text that is not valid JSON leaves out as it was; after that
// step out is reset, so a later failure leaves it partly filled and callers should use it only
// when this returns true.
bool LayoutDescription::parse(const std::string& json, LayoutDescription* out, std::string* error) {
    rapidjson::Document doc;
    if (!JsonFile::parse(json, &doc, error)) return false;
    *out = LayoutDescription();
    if (!Reader(error).widget(doc, "", 0, out)) return false;
    // Checked once the whole tree has been read, so an error deeper in the file is reported before
    // this one. Sprites remain allowed as children at any level.
    if (out->type == Type::SPRITE) {
        *error = "/type: the root must be a widget, not a Sprite";
        return false;
    }
    return true;
}

// Counts this widget and all those below it: a panel with two children, one of which has a child
// of its own, gives 1 + 1 + 2 = 4.
size_t LayoutDescription::count() const {
    size_t n = 1;
    for (const LayoutDescription& child : children) n += child.count();
    return n;
}

}  // namespace ui
}  // namespace eng
