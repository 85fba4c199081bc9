#pragma once

#include <string>

#include "base/Value.h"

namespace eng {

// The process-wide dictionary of settings and texts, loaded from property-list files.
class Configuration {
  public:
    static Configuration* getInstance();
    static void destroyInstance();

    // Merges the file's root dictionary into the configuration (a key already present is replaced).
    // False with a log line when the file is missing, broken or empty.
    bool loadConfigFile(const std::string& filename);

    // The value under key, or defaultValue when there is none.
    const Value& getValue(const std::string& key, const Value& defaultValue = Value::Null) const;
    void setValue(const std::string& key, const Value& value);
    const ValueMap& getDictionary() const { return _values; }

    // Whether the device can use PVRTC-compressed textures: never on this platform, unless a test
    // says otherwise.
    bool supportsPVRTC() const { return _supportsPVRTC; }
    void setSupportsPVRTCForTest(bool supported) { _supportsPVRTC = supported; }

  private:
    Configuration() = default;
    ValueMap _values;
    bool _supportsPVRTC = false;
};

}  // namespace eng
