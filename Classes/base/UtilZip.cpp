/*
 * Unpacks a zip archive from memory and checks the form of entry names. util_readZip finds the end
 * record from the back, follows it to the directory, and for each directory entry locates the
 * local header and the packed bytes behind it. Offsets and lengths are compared with the buffer
 * before the bytes they lead to are read. Any failure empties the result, so a caller gets all
 * entries or none.
 */
#include "UtilZip.h"

#include <zlib.h>

#include <cstring>

namespace {

// Record signatures as le32 reads them: the bytes 50 4b 05 06 in the archive give 0x06054b50.
constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint32_t kDirectoryEntry = 0x02014b50;
constexpr uint32_t kLocalHeader = 0x04034b50;
// The sizes cover the fixed part of each record; names, extra fields and comments follow it.
constexpr size_t kEndRecordSize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kFlagEncrypted = 1;

// Reads byte by byte, so neither alignment nor the host's byte order matters. The caller must have
// checked that the bytes exist.
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// out must already have the declared size, because it is the whole output space inflate gets. The
// caller handles empty entries itself.
bool inflateRaw(const unsigned char* in, size_t inLength, std::vector<unsigned char>* out) {
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    // Negative window bits select raw deflate data without a zlib header, which is how a zip
    // stores it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inLength);
    stream.next_out = out->data();
    stream.avail_out = static_cast<uInt>(out->size());
    const int result = inflate(&stream, Z_FINISH);
    // Both tests are needed: the stream must reach its own end and must fill the output exactly,
    // so a short entry fails as well as a long one.
    const bool whole = result == Z_STREAM_END && stream.total_out == out->size();
    inflateEnd(&stream);
    return whole;
}

}  // namespace

// util_readZip returns names as stored, so a caller that writes entries to disk has to ask this
// itself.
bool util_isSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos || name.find('\0') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    // The bound includes name.size() so that the empty part after a trailing "/" is visited and
    // accepted as a folder: "a/b/" passes, "a//b" does not.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        const bool last = end == name.size();
        if (part == ".." || part == "." || (part.empty() && !last)) return false;
        start = end + 1;
    }
    return true;
}

bool util_readZip(const unsigned char* data, size_t length, std::vector<ZipEntry>* entries,
                  std::string* error) {
    entries->clear();
    const auto fail = [entries, error](const char* why) {
        entries->clear();
        if (error) *error = why;
        return false;
    };
    if (!data || length < kEndRecordSize) return fail("too short for an archive");
    // The end record sits last, possibly followed by a comment of up to 65535 bytes.
    size_t end = std::string::npos;
    const size_t earliest = length > kEndRecordSize + 65535 ? length - kEndRecordSize - 65535 : 0;
    // Tries length - 22 first and earliest last. Comparing before the decrement keeps the unsigned
    // index from wrapping when earliest is 0.
    for (size_t at = length - kEndRecordSize + 1; at-- > earliest;) {
        if (le32(data + at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) return fail("no end of directory");
    const uint16_t count = le16(data + end + 10);
    const uint32_t dirSize = le32(data + end + 12);
    const uint32_t dirOffset = le32(data + end + 16);
    if (dirOffset == 0xFFFFFFFFu || count == 0xFFFF) return fail("zip64 archives are refused");
    // Added in 64 bits, so the sum cannot wrap where size_t has 32.
    if (static_cast<uint64_t>(dirOffset) + dirSize > end) return fail("directory outside the archive");
    size_t at = dirOffset;
    size_t total = 0;
    for (uint16_t i = 0; i < count; ++i) {
        if (at + kDirectoryEntrySize > end || le32(data + at) != kDirectoryEntry)
            return fail("damaged directory");
        const uint16_t flags = le16(data + at + 8);
        const uint16_t method = le16(data + at + 10);
        const uint32_t crc = le32(data + at + 16);
        const uint32_t packed = le32(data + at + 20);
        const uint32_t size = le32(data + at + 24);
        const uint16_t nameLength = le16(data + at + 28);
        const uint16_t extraLength = le16(data + at + 30);
        const uint16_t commentLength = le16(data + at + 32);
        const uint32_t localOffset = le32(data + at + 42);
        const size_t next = at + kDirectoryEntrySize + nameLength + extraLength + commentLength;
        if (next > end) return fail("damaged directory");
        if (flags & kFlagEncrypted) return fail("encrypted entries are refused");
        if (method != kMethodStored && method != kMethodDeflated) return fail("unknown compression");
        // Both limits are tested on the declared sizes before anything is allocated for the entry.
        if (size > kZipMaxEntryBytes) return fail("an entry is too large");
        total += size;
        if (total > kZipMaxTotalBytes) return fail("the archive unpacks too large");
        ZipEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(data + at + kDirectoryEntrySize), nameLength);
        if (static_cast<uint64_t>(localOffset) + kLocalHeaderSize > dirOffset ||
            le32(data + localOffset) != kLocalHeader) {
            return fail("damaged entry header");
        }
        // The name and extra lengths are read again from the local header, since they may differ
        // from the directory's. With offset 0, a five-byte name and no extra field, the data
        // starts at 35.
        const size_t body =
            localOffset + kLocalHeaderSize + le16(data + localOffset + 26) + le16(data + localOffset + 28);
        if (static_cast<uint64_t>(body) + packed > dirOffset) return fail("entry outside the archive");
        entry.bytes.resize(size);
        if (method == kMethodStored) {
            if (packed != size) return fail("damaged stored entry");
            if (size) std::memcpy(entry.bytes.data(), data + body, size);
        } else if (size && !inflateRaw(data + body, packed, &entry.bytes)) {
            return fail("damaged compressed entry");
        }
        // An empty entry is not inflated but still gets here, and its checksum must be 0.
        if (crc32(0L, entry.bytes.data(), static_cast<uInt>(entry.bytes.size())) != crc)
            return fail("an entry does not match its checksum");
        entries->push_back(std::move(entry));
        at = next;
    }
    return true;
}
