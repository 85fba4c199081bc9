#pragma once

#include <map>
#include <string>
#include <vector>

namespace eng {

// The settings store: typed values by key, kept in memory and written to "UserDefault.xml" in the
// writable directory by flush(). The file is replaced atomically (temporary file, fsync, rename), so
// a crash loses at most the changes made since the last flush. A file that cannot be read is moved
// aside to "UserDefault.xml.bad" (or .bad.1, .bad.2, ...) with a log line, and the store starts empty.
class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.xml";

    // Loads the file from the writable directory on first use.
    static UserDefault* getInstance();
    // Forgets the store without writing it; the next getInstance() reads the file again.
    static void destroyInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    float getFloatForKey(const char* key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const char* key, double defaultValue = 0.0) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = "") const;
    std::vector<unsigned char> getDataForKey(const char* key,
                                             const std::vector<unsigned char>& defaultValue = {}) const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void setDataForKey(const char* key, const std::vector<unsigned char>& value);
    void setDataForKey(const char* key, const unsigned char* data, size_t length);
    void deleteValueForKey(const char* key);
    bool hasKey(const char* key) const;

    // Writes every value to the file. False (with a log line) when the file could not be replaced;
    // the old file then stays as it was.
    bool flush();

    // For tests: flushes so far, and set calls so far.
    int getFlushCount() const { return _flushCount; }
    int getWriteCount() const { return _writeCount; }
    std::string getFilePath() const;

private:
    enum class Kind { BOOL, INT, DOUBLE, STRING, DATA };
    struct Entry {
        Kind kind;
        std::string text;  // as written in the file; base64 for data
    };

    UserDefault();
    void load();
    void moveBrokenFileAside(const std::string& path, const char* reason);
    const Entry* find(const char* key) const;
    void put(const char* key, Kind kind, std::string text);

    std::map<std::string, Entry> _entries;
    int _flushCount = 0;
    int _writeCount = 0;
};

}  // namespace eng
