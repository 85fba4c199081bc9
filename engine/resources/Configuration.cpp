/*
 * Holds one dictionary that files and setValue both write into, the latest write winning.
 * Destroying the instance drops all of it, and the next getInstance starts empty.
 */
#include "resources/Configuration.h"

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace eng {

namespace {
Configuration* s_instance = nullptr;
}

Configuration* Configuration::getInstance() {
    if (!s_instance) s_instance = new Configuration();
    return s_instance;
}

void Configuration::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

bool Configuration::loadConfigFile(const std::string& filename) {
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(filename);
    if (dict.empty()) {
        log("Configuration: nothing loaded from %s", filename.c_str());
        return false;
    }
    // Keys the file does not mention keep their values, so several files can be layered.
    for (auto& kv : dict) _values[kv.first] = std::move(kv.second);
    return true;
}

// Returns a reference to the stored value or to the caller's own default, so a temporary default
// must not be used after the calling statement ends.
const Value& Configuration::getValue(const std::string& key, const Value& defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void Configuration::setValue(const std::string& key, const Value& value) {
    _values[key] = value;
}

}  // namespace eng
