/*
 * Finds, reads and writes files for the engine. Reads by name go through fullPathForFilename,
 * which tries the search paths and then the default root, while writing, removing, renaming and
 * readFileAtPath take the path as given. Directories are kept with a trailing slash, so joining is
 * plain concatenation. Writes go to a temporary file that then replaces the target, so a failed
 * write leaves the old content in place.
 */
#include "resources/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/Log.h"
#include "resources/PlistReader.h"

namespace eng {

namespace {

FileUtils* s_instance = nullptr;

// An empty path stays empty, as adding a slash would turn it into the file system root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A relative path is the one under the working directory now, made absolute and tidied ("./" and
// "a/../" gone), ending with "/".
std::string absoluteDirectory(const std::string& path) {
    std::filesystem::path full(path);
    if (!full.is_absolute()) {
        // If the working directory cannot be read the path stays relative; the error code form
        // keeps this from throwing.
        std::error_code ec;
        const std::filesystem::path cwd = std::filesystem::current_path(ec);
        if (!ec) full = cwd / full;
    }
    return withSlash(full.lexically_normal().string());
}

// A variable that is set but empty counts as unset. With HOME as /home/u and no XDG_DATA_HOME the
// result is /home/u/.local/share/vanto/.
std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) return absoluteDirectory(dataHome) + "vanto/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/vanto/";
    return "/tmp/vanto/";
}

bool readWholeFile(const std::string& path, std::string* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
    // fread returns 0 both at the end and on an error, and only ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!s_instance) s_instance = new FileUtils();
    return s_instance;
}

void FileUtils::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// The working directory is captured once here, so changing it later does not move the default
// root.
FileUtils::FileUtils() {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) {
        _defaultRoot = withSlash(cwd) + "Resources/";
    } else {
        _defaultRoot = "Resources/";
    }
}

// Search paths added earlier were resolved against the old root and keep it, so set the root
// before adding relative ones.
void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    _defaultRoot = withSlash(path);
}

std::string FileUtils::resolveSearchPath(const std::string& path) const {
    if (isAbsolutePath(path)) return withSlash(path);
    return withSlash(_defaultRoot + path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const std::string& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string resolved = resolveSearchPath(path);
    for (const std::string& p : _searchPaths) {
        // This holds for front as well: a folder already listed is not moved forward.
        if (p == resolved) return;  // each folder once, in the place it was first given
    }
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), resolved);
    } else {
        _searchPaths.push_back(resolved);
    }
}

std::string FileUtils::getWritablePath() const {
    // The default is worked out on first use and kept, but the directory is checked on each call
    // and made again if it has been removed. The path is returned even when that fails.
    if (_writablePath.empty()) _writablePath = defaultWritablePath();
    if (!isDirectoryExist(_writablePath) && !createDirectory(_writablePath)) {
        log("FileUtils: cannot create the writable directory %s", _writablePath.c_str());
    }
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty path brings back the default, which the next getWritablePath works out again.
    _writablePath = path.empty() ? std::string() : absoluteDirectory(path);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    // Absolute names skip the search paths, and a directory of that name does not count as a file.
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : "";
    for (const std::string& dir : _searchPaths) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    // The default root comes last, so a file in a search path hides one of the same name here.
    std::string candidate = _defaultRoot + filename;
    if (isRegularFile(candidate)) return candidate;
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash. For "/a/b" the prefixes are "/a" and then,
        // when no slash is left, the whole path, which also ends the loop.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty() || isDirectoryExist(partial)) continue;
        // EEXIST is accepted because someone else may have made the directory since the check; the
        // final test catches a plain file in its place.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDirectoryExist(path);
}

bool FileUtils::removeFile(const std::string& path) const {
    return ::unlink(path.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// A missing or unreadable file gives an empty string, just as an empty file does; readFileAtPath
// tells them apart.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    std::string out;
    if (full.empty()) {
        log("FileUtils: file not found: %s", filename.c_str());
        return out;
    }
    if (!readWholeFile(full, &out)) {
        log("FileUtils: cannot read %s", full.c_str());
        out.clear();
    }
    return out;
}

FileUtils::ReadStatus FileUtils::readFileAtPath(const std::string& path, std::string* out,
                                                std::string* error) const {
    out->clear();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // Only ENOENT counts as missing. Other errors, such as a denied permission, are failures,
        // so a caller does not take an unreadable file for one that was never written.
        if (errno == ENOENT) return ReadStatus::MISSING;
        *error = std::strerror(errno);
        return ReadStatus::FAILED;
    }
    if (S_ISDIR(st.st_mode)) {
        *error = "a directory is in its place";
        return ReadStatus::FAILED;
    }
    // Cleared so that a stale error from an earlier call is not reported as the reason for this
    // one.
    errno = 0;
    if (!readWholeFile(path, out)) {
        *error = errno ? std::strerror(errno) : "a read error";
        out->clear();
        return ReadStatus::FAILED;
    }
    return ReadStatus::OK;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string text = getStringFromFile(filename);
    return std::vector<unsigned char>(text.begin(), text.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) {
        log("FileUtils: property list not found: %s", filename.c_str());
        return ValueMap();
    }
    std::string text;
    if (!readWholeFile(full, &text)) {
        log("FileUtils: cannot read %s", full.c_str());
        return ValueMap();
    }
    return PlistReader::parseDictionary(text, full);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) const {
    return writeBytesToFile(data.data(), data.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const {
    return writeBytesToFile(data.data(), data.size(), path);
}

// Writes everything to a temporary file, flushes it to disk and renames it over the target.
// Readers see either the old content or the new, not a half-written file. The parent directory
// must already exist.
bool FileUtils::writeBytesToFile(const void* data, size_t size, const std::string& path) const {
    if (path.empty()) {
        log("FileUtils: cannot write a file without a name");
        return false;
    }
    // Placed beside the target because rename cannot cross file systems.
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Flushed before the rename, or a crash could leave the target's name on content that never
    // reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // A hook that returns false ends the write here, with the target untouched and the temporary
    // file left on disk.
    if (_beforeRename && !_beforeRename(temp)) return false;
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        log("FileUtils: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    // A bare name such as "save.dat" has no directory part, so the current directory is flushed.
    // Failing to open it is not an error, since the new file is already in place.
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace eng
