#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Value.h"

namespace eng {

// Finds and reads the application's files. A relative name is tried under each search path in
// order, then under the default resource root; an absolute name is used as it is. Relative search
// paths are taken under the default resource root. Reads of missing files give empty results and a
// log line; writes replace the whole file through a temporary file, so a reader never sees half of it.
class FileUtils {
  public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // Where relative search paths and names are looked up last ("Resources/" under the working
    // directory unless set). Always ends with "/".
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _defaultRoot; }

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // As given, each ending with "/" (relative ones resolved under the resource root).
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The per-user directory the application may write to, absolute and ending with "/"; created
    // on first use. A relative path (given here or in XDG_DATA_HOME) is taken under the working
    // directory of that moment, so files in it are found the same way for reading and writing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);  // tests point it at a temporary directory

    // Empty when the file is found nowhere.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    bool isDirectoryExist(const std::string& path) const;
    bool createDirectory(const std::string& path) const;  // with its parents
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& from, const std::string& to) const;

    std::string getStringFromFile(const std::string& filename) const;
    // The whole file at exactly this path (no search paths): MISSING when nothing is there, FAILED
    // with the reason in error when something is there but cannot be read.
    enum class ReadStatus { OK, MISSING, FAILED };
    ReadStatus readFileAtPath(const std::string& path, std::string* out, std::string* error) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    // A property-list dictionary; an empty map (with a log line) for a missing or broken file.
    ValueMap getValueMapFromFile(const std::string& filename) const;

    // Replace the file at the path (absolute, or relative to the working directory): write
    // "<path>.tmp", flush it to disk, then rename it over the file.
    bool writeStringToFile(const std::string& data, const std::string& path) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const;
    bool writeBytesToFile(const void* data, size_t size, const std::string& path) const;

    // Tests: called with the temporary file's path once it is written and synced, before the
    // rename. Returning false stops the write there, as a crash at that moment would.
    void setBeforeRenameHookForTest(std::function<bool(const std::string& tempPath)> hook) {
        _beforeRename = std::move(hook);
    }

  private:
    FileUtils();
    std::string resolveSearchPath(const std::string& path) const;

    std::string _defaultRoot;
    std::vector<std::string> _searchPaths;
    mutable std::string _writablePath;
    std::function<bool(const std::string&)> _beforeRename;
};

}  // namespace eng
