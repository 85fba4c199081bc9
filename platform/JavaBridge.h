#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/Value.h"

namespace platform {

// Stand-in for the Android layer's static Java methods, reached by dotted class name, method
// name and Java type signature as the engine's bridge would reach them. It starts with every
// method the Android layer offers (kJavaMethods), each answering its default result; tests and
// hosts mark methods missing, script results or install handlers. Every call is recorded.
//
// Arguments and results are eng::Value: "I" an INTEGER, "Z" a BOOLEAN,
// "Ljava/lang/String;" a STRING; a "V" method gives a null value.
class JavaBridge {
  public:
    struct MethodSpec {
        const char* className;
        const char* methodName;
        const char* signature;
    };
    struct Call {
        std::string className;
        std::string methodName;
        std::string signature;
        eng::ValueVector args;
        bool ran;  // false when the method was missing or the arguments did not fit
    };
    using Handler = std::function<eng::Value(const eng::ValueVector& args)>;

    static constexpr const char* kUtilsClass = "utils.Utils";
    static constexpr const char* kActivityClass = "com.telvaresk.qorvaOff.AppActivity";

    static JavaBridge* getInstance();
    static void destroyInstance();

    // The methods the Android layer offers.
    static const std::vector<MethodSpec>& javaMethods();

    // The lookup the bridge does before a call.
    bool findStaticMethod(const std::string& className, const std::string& methodName,
                          const std::string& signature) const;
    // Runs the method and converts its result to the signature's return type. A missing method,
    // or arguments that do not fit the signature, give a log line and a null value.
    eng::Value callStaticMethod(const std::string& className, const std::string& methodName,
                                const std::string& signature, const eng::ValueVector& args = {});

    // Scripting. A method set or handled here is present.
    void setResult(const std::string& className, const std::string& methodName, const std::string& signature,
                   const eng::Value& result);
    void setHandler(const std::string& className, const std::string& methodName, const std::string& signature,
                    Handler handler);
    void setMissing(const std::string& className, const std::string& methodName,
                    const std::string& signature);
    void setAllMissing();  // an Android layer without any of them
    void restoreDefaults();

    const std::vector<Call>& getCalls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    // Calls of one method so far.
    std::vector<Call> callsOf(const std::string& methodName) const;

  private:
    using Key = std::tuple<std::string, std::string, std::string>;
    JavaBridge();

    std::map<Key, Handler> _methods;
    std::vector<Call> _calls;
};

}  // namespace platform
