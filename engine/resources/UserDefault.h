#pragma once

#include <map>
#include <string>
#include <vector>

namespace eng {

// The settings store: typed values by key, kept in memory and written to "UserDefault.xml" in the
// writable directory (always by its absolute path, never looked up in the resource folders) by
// flush(). The file is replaced atomically (temporary file, fsync, rename), so a crash loses at most
// the changes made since the last flush. The file is read entry by entry: an entry that does not
// parse is reported and left out, the others load, and the file as it was is kept aside as
// "UserDefault.xml.bad" (or .bad.1, .bad.2, ...). A file that is no settings file at all is moved
// aside there and the store starts empty. A file that is there but cannot be read (permissions, a
// directory in its place) is left exactly as it is: the store starts empty and refuses to flush over it.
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
    // the old file then stays as it was, and the next flush writes the changes again. When the file
    // already holds exactly the bytes this store would write (nothing changed since the last flush
    // that succeeded, and the file is still the one it wrote), nothing is written and it succeeds.
    bool flush();
    // Flushes that failed so far, and whether the latest one did: the file is then behind the store.
    int getFailedFlushCount() const { return _failedFlushCount; }
    bool lastFlushFailed() const { return _lastFlushFailed; }

    // What the file on the disk holds now for a data key, read afresh; false when the file cannot be
    // read or holds no such value. Lets a caller report what was really saved.
    bool readSavedDataForKey(const char* key, std::vector<unsigned char>* value) const;

    // For tests: flushes so far, set calls so far, and flushes that wrote the file.
    int getFlushCount() const { return _flushCount; }
    int getWriteCount() const { return _writeCount; }
    int getFileWriteCount() const { return _fileWriteCount; }
    std::string getFilePath() const;

  private:
    enum class Kind { BOOL, INT, DOUBLE, STRING, DATA };
    struct Entry {
        Kind kind;
        std::string text;  // as written in the file; base64 for data
    };

    UserDefault();
    void load();
    // The entries of a settings file's text; false when it is no settings file at all. Each entry that
    // does not parse is left out and described in problems.
    static bool parseEntries(const std::string& text, std::map<std::string, Entry>* entries,
                             std::vector<std::string>* problems);
    static std::string freeAsideName(const std::string& path);
    void moveBrokenFileAside(const std::string& path, const char* reason);
    const Entry* find(const char* key) const;
    void put(const char* key, Kind kind, std::string text);
    // The whole file as flush writes it.
    std::string fileText() const;
    // What tells one version of the file on the disk from another; known is false when there is no
    // file (or it cannot be looked at).
    struct FileStamp {
        bool known = false;
        long long device = 0, inode = 0, size = 0, modified = 0, changed = 0;  // times in nanoseconds
        bool operator==(const FileStamp& o) const {
            return known == o.known && device == o.device && inode == o.inode && size == o.size &&
                   modified == o.modified && changed == o.changed;
        }
    };
    FileStamp fileStamp() const;
    // The file now holds exactly these bytes.
    void noteFileHolds(std::string text);

    std::map<std::string, Entry> _entries;
    int _flushCount = 0;
    int _writeCount = 0;
    int _failedFlushCount = 0;
    int _fileWriteCount = 0;
    bool _lastFlushFailed = false;
    // The bytes the file is known to hold, and its stamp when they were read or written; the stamp
    // is not known when the file's contents are not (no file yet, or a write that failed).
    std::string _savedText;
    FileStamp _savedStamp;
    // A value was set or removed since the file was last read or written.
    bool _changed = true;
    // The file found at start must not be written over: it could not be read, or its damaged
    // entries could not be kept aside.
    bool _keepFileAsIs = false;
};

}  // namespace eng
