#pragma once
// Reading a zip archive held in memory: its entries (stored or deflated), each checked against its
// own checksum and size. Encrypted entries, archives of more than 4 GB (zip64) and entries above
// kZipMaxEntryBytes are refused. Used only by the content-pack update.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;  // as stored: "/" separates folders; a folder ends in "/"
    std::vector<unsigned char> bytes;
};

constexpr size_t kZipMaxEntryBytes = 64u * 1024u * 1024u;
constexpr size_t kZipMaxTotalBytes = 256u * 1024u * 1024u;

// Every entry of the archive, in the order of its directory; false (with the reason in error)
// when the archive is damaged or holds anything refused above. Nothing is returned in part.
bool util_readZip(const unsigned char* data, size_t length, std::vector<ZipEntry>* entries,
                  std::string* error);
// True when an entry's name stays inside the folder it is unpacked into: relative, no "..", no
// backslash, no drive, no empty or "." part.
bool util_isSafeEntryName(const std::string& name);
