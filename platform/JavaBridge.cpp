/*
 * Answers Java static calls from a table of handlers keyed by class, method and signature
 * together. The constructor fills the table with defaults, and the scripting functions replace or
 * erase entries in it, so lookups and calls see the same state. A call is looked up, recorded,
 * checked against its parsed signature, run and converted to the return type. A failed lookup or
 * check still leaves a record but runs no handler.
 */
#include "JavaBridge.h"

#include "DeviceId.h"
#include "base/Log.h"

namespace platform {

namespace {

JavaBridge* s_instance = nullptr;

const char* const kUtils = JavaBridge::kUtilsClass;
const char* const kActivity = JavaBridge::kActivityClass;

// The static methods of the Android layer, as the library calls them.
const std::vector<JavaBridge::MethodSpec> kJavaMethods = {
    // class      method                signature
    {kUtils, "getPurchaseToken", "(Ljava/lang/String;)Ljava/lang/String;"},
    {kActivity, "restartGame", "()V"},
    {kUtils, "hasRewardedVideo", "()Z"},
    {kUtils, "hasInternet", "()Z"},
    {kUtils, "showLikeBt", "()V"},
    {kUtils, "hideLikeBt", "()V"},
    {kUtils, "showRewardedVideo", "()V"},
    {kActivity, "clearFbToken", "()V"},
    {kActivity, "getFBToken", "()Ljava/lang/String;"},
    {kUtils, "clickLikeButton", "()V"},
    {kUtils, "getAppVer", "()Ljava/lang/String;"},
    {kUtils, "getAndroidVer", "()I"},
    {kActivity, "getDeviceUniqueID", "()Ljava/lang/String;"},
    {kActivity, "sendSMS", "(Ljava/lang/String;Ljava/lang/String;)Z"},
    {kActivity, "vibrate", "(I)V"},
    {kUtils, "isBillingAvailable", "()Z"},
    {kUtils, "purchase", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {kUtils, "consume", "(Ljava/lang/String;)Z"},
    {kUtils, "isPurchased", "(Ljava/lang/String;)Z"},
    {kUtils, "rateApp", "(Ljava/lang/String;)V"},
    {kUtils, "addLikeButton", "()V"},
};

// What a desktop stands in with: a network, no store, no videos, no SMS, no Android version.
struct DefaultResult {
    const char* methodName;
    eng::Value (*make)();
};
// Matched by method name alone in restoreDefaults(). A method without an entry here is still
// present and answers from a null value.
const DefaultResult kDefaultResults[] = {
    {"hasInternet", [] { return eng::Value(true); }},
    {"getAppVer", [] { return eng::Value("1.0"); }},
    {"getDeviceUniqueID", [] { return eng::Value(DeviceId::get()); }},
};

// OTHER stands for types the bridge does not convert as well as for malformed text. fits() refuses
// it, so a method with such a parameter does not run.
enum class Kind { VOID, BOOLEAN, INT, STRING, OTHER };

// One type of a Java signature starting at text[pos]; pos moves past it.
Kind readType(const std::string& text, size_t* pos) {
    if (*pos >= text.size()) return Kind::OTHER;
    char c = text[(*pos)++];
    switch (c) {
        case 'V':
            return Kind::VOID;
        case 'Z':
            return Kind::BOOLEAN;
        case 'I':
            return Kind::INT;
        case 'L': {
            size_t end = text.find(';', *pos);
            // In a parameter list, using up the rest of the text leaves no ')' to find, so
            // parseSignature() fails.
            if (end == std::string::npos) {
                *pos = text.size();
                return Kind::OTHER;
            }
            std::string name = text.substr(*pos, end - *pos);
            *pos = end + 1;
            return name == "java/lang/String" ? Kind::STRING : Kind::OTHER;
        }
        case '[':
            // The element type is read only to move pos past it: "[I" takes two characters but
            // counts as one parameter.
            readType(text, pos);
            return Kind::OTHER;
        default:
            return Kind::OTHER;
    }
}

// "(Ljava/lang/String;I)Z" gives the parameters STRING and INT and the result BOOLEAN. Types are
// appended to params, so it must come in empty; after a failure it may hold the types read so far.
bool parseSignature(const std::string& sig, std::vector<Kind>* params, Kind* result) {
    if (sig.empty() || sig[0] != '(') return false;
    size_t pos = 1;
    while (pos < sig.size() && sig[pos] != ')') params->push_back(readType(sig, &pos));
    if (pos >= sig.size()) return false;
    ++pos;
    *result = readType(sig, &pos);
    // Text left after the return type makes the signature invalid: "()VI" stops at pos 3 of 4 and
    // fails.
    return pos == sig.size();
}

// The types must match exactly: an INTEGER is refused for a "Z" parameter, with no conversion
// tried.
bool fits(const eng::Value& v, Kind kind) {
    switch (kind) {
        case Kind::BOOLEAN:
            return v.getType() == eng::Value::Type::BOOLEAN;
        case Kind::INT:
            return v.getType() == eng::Value::Type::INTEGER;
        case Kind::STRING:
            return v.getType() == eng::Value::Type::STRING;
        default:
            return false;
    }
}

// The caller gets the declared type whatever type the handler returned; for VOID and OTHER the
// handler's result is dropped.
eng::Value convert(const eng::Value& v, Kind kind) {
    switch (kind) {
        case Kind::BOOLEAN:
            return eng::Value(v.asBool());
        case Kind::INT:
            return eng::Value(v.asInt());
        case Kind::STRING:
            return eng::Value(v.asString());
        default:
            return eng::Value();
    }
}

}  // namespace

JavaBridge* JavaBridge::getInstance() {
    if (!s_instance) s_instance = new JavaBridge();
    return s_instance;
}

// Pointers from earlier getInstance() calls dangle after this. The next call builds a bridge with
// the default table and no recorded calls.
void JavaBridge::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

const std::vector<JavaBridge::MethodSpec>& JavaBridge::javaMethods() {
    return kJavaMethods;
}

JavaBridge::JavaBridge() {
    restoreDefaults();
}

// Clearing first also removes handlers set under keys outside kJavaMethods. The recorded calls
// stay.
void JavaBridge::restoreDefaults() {
    _methods.clear();
    for (const MethodSpec& m : kJavaMethods) {
        eng::Value (*make)() = nullptr;
        for (const DefaultResult& d : kDefaultResults) {
            // The std::string makes this compare the text; two plain char pointers would compare
            // addresses.
            if (m.methodName == std::string(d.methodName)) make = d.make;
        }
        // make is captured as a pointer and runs at each call, so the device id is fetched when
        // asked for, not when the table is filled.
        _methods[Key(m.className, m.methodName, m.signature)] = [make](const eng::ValueVector&) {
            return make ? make() : eng::Value();
        };
    }
}

bool JavaBridge::findStaticMethod(const std::string& className, const std::string& methodName,
                                  const std::string& signature) const {
    return _methods.count(Key(className, methodName, signature)) > 0;
}

eng::Value JavaBridge::callStaticMethod(const std::string& className, const std::string& methodName,
                                        const std::string& signature, const eng::ValueVector& args) {
    auto it = _methods.find(Key(className, methodName, signature));
    // Recorded before the checks so that failed calls show up too. ran starts as whether the
    // method was found, and the argument check below may still turn it false.
    _calls.push_back(Call{className, methodName, signature, args, it != _methods.end()});
    if (it == _methods.end()) {
        eng::log("JavaBridge: no static method %s.%s %s", className.c_str(), methodName.c_str(),
                 signature.c_str());
        return eng::Value();
    }
    std::vector<Kind> params;
    Kind result = Kind::OTHER;
    // Comparing the counts first keeps args[i] in range in the loop, which stops at the first
    // argument that does not fit.
    bool ok = parseSignature(signature, &params, &result) && params.size() == args.size();
    for (size_t i = 0; ok && i < params.size(); ++i) ok = fits(args[i], params[i]);
    if (!ok) {
        eng::log("JavaBridge: arguments do not fit %s.%s %s", className.c_str(), methodName.c_str(),
                 signature.c_str());
        _calls.back().ran = false;
        return eng::Value();
    }
    // Without the copy, a handler that replaces or erases its own entry would destroy the function
    // object while it is running.
    Handler handler = it->second;  // a handler may rescript the bridge
    // An empty Handler counts as present, but calling an empty std::function throws, so it answers
    // from a null value instead.
    return convert(handler ? handler(args) : eng::Value(), result);
}

void JavaBridge::setResult(const std::string& className, const std::string& methodName,
                           const std::string& signature, const eng::Value& result) {
    _methods[Key(className, methodName, signature)] = [result](const eng::ValueVector&) { return result; };
}

void JavaBridge::setHandler(const std::string& className, const std::string& methodName,
                            const std::string& signature, Handler handler) {
    _methods[Key(className, methodName, signature)] = std::move(handler);
}

void JavaBridge::setMissing(const std::string& className, const std::string& methodName,
                            const std::string& signature) {
    _methods.erase(Key(className, methodName, signature));
}

void JavaBridge::setAllMissing() {
    _methods.clear();
}

// Matches the name alone, so calls with other classes or signatures, and those that did not run,
// are included in call order.
std::vector<JavaBridge::Call> JavaBridge::callsOf(const std::string& methodName) const {
    std::vector<Call> out;
    for (const Call& c : _calls) {
        if (c.methodName == methodName) out.push_back(c);
    }
    return out;
}

}  // namespace platform
