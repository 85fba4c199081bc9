/*
 * A variant that holds nothing, a bool, a number, a string, a list or a map, and converts
 * leniently between them. The type tag decides which field is read; lists and maps are owned
 * through unique pointers, so copying duplicates the whole tree while moving hands it over and
 * leaves the source NONE. The as...() readers do not report a type that does not fit: they fall
 * back to false, zero or something empty.
 */
#include "base/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace eng {

const Value Value::Null;

namespace {

// Shortest text that reads back as the same number.
std::string numberToString(double v, int maxDigits) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    // Whole numbers read best written out in full ("5000000000", not "5e+09").
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        // Below 1e15 a double holds every whole number exactly, so all the digits printed are
        // real.
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    // Adds digits until the text reads back as the same number; 9 are enough for any float and 17
    // for any double.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        double back = std::strtod(buf, nullptr);
        // The digit limit also tells which type v came from. Float 0.1 is about 0.10000000149 as a
        // double: compared as floats, "0.1" matches at the first digit, while compared as doubles
        // it would run on to "0.100000001".
        if (maxDigits <= 9 ? static_cast<float>(back) == static_cast<float>(v) : back == v) break;
    }
    return buf;
}

double stringToDouble(const std::string& s) {
    const char* begin = s.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    // strtod stops at the first character that does not fit: "12px" gives 12, and "px", where
    // nothing was read, gives 0.
    return end == begin ? 0.0 : v;
}

// Converting an out-of-range double or NaN to int is undefined in C++, so those cases are settled
// before the cast. 3e9 gives the largest int, and -2.7 is cut to -2.
int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int stringToInt(const std::string& s) {
    const char* begin = s.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // mistaken for a new one.
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    if (end == begin) return 0;
    // "1.5" reads as 1, "1e3" as 1000: fall back to the number reader for the rest.
    if (*end == '.' || *end == 'e' || *end == 'E') return clampToInt(stringToDouble(s));
    // On ERANGE v is the lowest or highest long long, so its sign picks the limit. "3000000000"
    // fits a long long without error but exceeds a 32-bit int, and gives the largest int.
    if (errno == ERANGE || v > std::numeric_limits<int>::max())
        return v < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

ValueVector& scratchVector() {
    static ValueVector v;
    v.clear();
    return v;
}

ValueMap& scratchMap() {
    static ValueMap m;
    m.clear();
    return m;
}

}  // namespace

Value::Value() : _double(0.0) {}
Value::Value(bool v) : _type(Type::BOOLEAN), _bool(v) {}
Value::Value(int v) : _type(Type::INTEGER), _int(v) {}
Value::Value(float v) : _type(Type::FLOAT), _float(v) {}
Value::Value(double v) : _type(Type::DOUBLE), _double(v) {}
// A null pointer becomes the empty string, since std::string must not be built from null.
Value::Value(const char* v) : _type(Type::STRING), _double(0.0), _string(v ? v : "") {}
Value::Value(const std::string& v) : _type(Type::STRING), _double(0.0), _string(v) {}
Value::Value(std::string&& v) : _type(Type::STRING), _double(0.0), _string(std::move(v)) {}
Value::Value(const ValueVector& v)
    : _type(Type::VECTOR), _double(0.0), _vector(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v)
    : _type(Type::VECTOR), _double(0.0), _vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : _type(Type::MAP), _double(0.0), _map(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : _type(Type::MAP), _double(0.0), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) : _double(0.0) {
    copyFrom(other);
}
Value::Value(Value&& other) noexcept : _double(0.0) {
    moveFrom(std::move(other));
}
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        Value copy(other);  // other may live inside this value's own container
        // The copy is complete by now, so had allocating it thrown, the old value would still be
        // intact.
        reset();
        moveFrom(std::move(copy));
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        Value taken;
        // The source may be an element of this value's own list or map; reset() would destroy it
        // before it was read, so its content is taken out first.
        taken.moveFrom(std::move(other));
        reset();
        moveFrom(std::move(taken));
    }
    return *this;
}

void Value::reset() {
    _type = Type::NONE;
    _double = 0.0;
    _string.clear();
    _vector.reset();
    _map.reset();
}

// Writes only the field that belongs to the other's type, so it needs a fresh target: an old
// string or container would stay behind.
void Value::copyFrom(const Value& other) {
    _type = other._type;
    switch (other._type) {
        case Type::NONE:
            _double = 0.0;
            break;
        case Type::BOOLEAN:
            _bool = other._bool;
            break;
        case Type::INTEGER:
            _int = other._int;
            break;
        case Type::FLOAT:
            _float = other._float;
            break;
        case Type::DOUBLE:
            _double = other._double;
            break;
        case Type::STRING:
            _string = other._string;
            break;
        case Type::VECTOR:
            // A value tagged VECTOR or MAP has a non-null pointer to match; the dereferences here
            // and in the readers rely on it.
            _vector = std::make_unique<ValueVector>(*other._vector);
            break;
        case Type::MAP:
            _map = std::make_unique<ValueMap>(*other._map);
            break;
    }
}

void Value::moveFrom(Value&& other) noexcept {
    _type = other._type;
    switch (other._type) {
        case Type::BOOLEAN:
            _bool = other._bool;
            break;
        case Type::INTEGER:
            _int = other._int;
            break;
        case Type::FLOAT:
            _float = other._float;
            break;
        case Type::DOUBLE:
            _double = other._double;
            break;
        default:
            _double = 0.0;
            break;
    }
    _string = std::move(other._string);
    _vector = std::move(other._vector);
    _map = std::move(other._map);
    // The source's pointers are null after the move, so its tag must go back to NONE; left as
    // VECTOR, its next reader would dereference null.
    other.reset();
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: the integer 1 and the double 1.0 are unequal, though asInt()
    // gives 1 for both.
    if (_type != other._type) return false;
    switch (_type) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return _bool == other._bool;
        case Type::INTEGER:
            return _int == other._int;
        case Type::FLOAT:
            return _float == other._float;
        case Type::DOUBLE:
            return _double == other._double;
        case Type::STRING:
            return _string == other._string;
        case Type::VECTOR:
            // Compares contents, not pointers, and comes back to this operator for nested values.
            return *_vector == *other._vector;
        case Type::MAP:
            return *_map == *other._map;
    }
    return false;
}

bool Value::asBool() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool;
        case Type::INTEGER:
            return _int != 0;
        case Type::FLOAT:
            return _float != 0.0f;
        case Type::DOUBLE:
            return _double != 0.0;
        case Type::STRING:
            // Exactly these three texts are false; "0.0", "False" and "no" all count as true.
            return !(_string.empty() || _string == "0" || _string == "false");
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool ? 1 : 0;
        case Type::INTEGER:
            return _int;
        case Type::FLOAT:
            return clampToInt(_float);
        case Type::DOUBLE:
            return clampToInt(_double);
        case Type::STRING:
            return stringToInt(_string);
        default:
            return 0;
    }
}

float Value::asFloat() const {
    switch (_type) {
        case Type::FLOAT:
            return _float;
        default:
            // The remaining types go through double and are then rounded to float: the integer
            // 16777217 comes back as 16777216.
            return static_cast<float>(asDouble());
    }
}

double Value::asDouble() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool ? 1.0 : 0.0;
        case Type::INTEGER:
            return _int;
        case Type::FLOAT:
            return _float;
        case Type::DOUBLE:
            return _double;
        case Type::STRING:
            return stringToDouble(_string);
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(_int);
        case Type::FLOAT:
            return numberToString(_float, 9);
        case Type::DOUBLE:
            return numberToString(_double, 17);
        case Type::STRING:
            return _string;
        default:
            // Lists and maps end up here along with NONE; getDescription() is the one that spells
            // out their contents.
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    // A static object, so the returned reference stays valid after the call.
    static const ValueVector empty;
    return _type == Type::VECTOR ? *_vector : empty;
}

ValueVector& Value::asValueVector() {
    // Asking for a list does not turn the value into one: with another type, changes go to the
    // scratch list and this value stays as it was.
    return _type == Type::VECTOR ? *_vector : scratchVector();
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return _type == Type::MAP ? *_map : empty;
}

ValueMap& Value::asValueMap() {
    return _type == Type::MAP ? *_map : scratchMap();
}

std::string Value::getDescription() const {
    switch (_type) {
        case Type::NONE:
            return "null";
        case Type::STRING:
            // The quotes tell the string "1" from the number 1. Quotes inside the text are not
            // escaped, so the result is for reading, not for parsing.
            return "\"" + _string + "\"";
        case Type::VECTOR: {
            std::string out = "[";
            for (size_t i = 0; i < _vector->size(); ++i) {
                if (i) out += ", ";
                // Nested values describe themselves, so a list of 1, the string a and an empty
                // value gives [1, "a", null].
                out += (*_vector)[i].getDescription();
            }
            return out + "]";
        }
        case Type::MAP: {
            std::string out = "{";
            bool first = true;
            for (const auto& kv : *_map) {
                if (!first) out += ", ";
                first = false;
                // Keys are written without quotes, and entries come in the map's own iteration
                // order.
                out += kv.first + ": " + kv.second.getDescription();
            }
            return out + "}";
        }
        default:
            return asString();
    }
}

}  // namespace eng
