/*
 * Recognises PNG and JPEG bytes by their headers and keeps them, still encoded, with the width and
 * height found there. A file name is resolved and loaded first, then its bytes go the same way as
 * bytes given directly: the PNG reader is tried, then the JPEG one. Members are written only after
 * a header has been accepted, so a failed call leaves an earlier picture as it was.
 */
#include "resources/Image.h"

#include <cstring>

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace eng {

namespace {

unsigned readBigEndian32(const unsigned char* p) {
    // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more would
    // overflow a signed int. Bytes 00 00 01 00 give 256.
    return (static_cast<unsigned>(p[0]) << 24) | (static_cast<unsigned>(p[1]) << 16) |
           (static_cast<unsigned>(p[2]) << 8) | p[3];
}

unsigned readBigEndian16(const unsigned char* p) {
    return (static_cast<unsigned>(p[0]) << 8) | p[1];
}

// The signature, then the IHDR chunk: length, "IHDR", width, height.
bool pngSize(const unsigned char* d, size_t n, int* w, int* h) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height
    // (4), so the reads at 16 and 20 stay inside the data.
    if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    unsigned width = readBigEndian32(d + 16);
    unsigned height = readBigEndian32(d + 20);
    // The upper bound keeps the casts to int from turning negative.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return false;
    *w = static_cast<int>(width);
    *h = static_cast<int>(height);
    return true;
}

// Walks the marker segments up to the first start-of-frame, which carries the size.
bool jpegSize(const unsigned char* d, size_t n, int* w, int* h) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    size_t pos = 2;
    while (pos + 4 <= n) {
        if (d[pos] != 0xFF) return false;
        unsigned char marker = d[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;  // markers without a length
            continue;
        }
        // The length counts its own two bytes but not the marker's, so less than 2 is malformed
        // and the next segment is 2 + length away: length 16 at position 2 leads to 20.
        unsigned length = readBigEndian16(d + pos + 2);
        if (length < 2) return false;
        // C4, C8 and CC lie in the same range but do not begin a frame.
        bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Marker 2, length 2, precision 1, height 2 and width 2 make 9 bytes; the segment's
            // own length leaves out the marker, hence 7.
            if (pos + 9 > n || length < 7) return false;
            unsigned height = readBigEndian16(d + pos + 5);
            unsigned width = readBigEndian16(d + pos + 7);
            if (width == 0 || height == 0) return false;
            *w = static_cast<int>(width);
            *h = static_cast<int>(height);
            return true;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // image data before any frame header
        pos += 2 + length;
    }
    return false;
}

}  // namespace

Image::Image() = default;

bool Image::readPictureSize(const unsigned char* data, size_t length, Format* format, int* width,
                            int* height) {
    if (!data) return false;
    int w = 0, h = 0;
    if (pngSize(data, length, &w, &h)) {
        *format = Format::PNG;
    } else if (jpegSize(data, length, &w, &h)) {
        *format = Format::JPG;
    } else {
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

bool Image::initWithImageData(const unsigned char* data, size_t length) {
    Format format = Format::UNKNOWN;
    int w = 0, h = 0;
    if (!data || length == 0 || !readPictureSize(data, length, &format, &w, &h)) {
        log("Image: %zu bytes are not a PNG or JPEG picture", data ? length : 0);
        return false;
    }
    _format = format;
    _width = w;
    _height = h;
    _data.assign(data, data + length);
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (full.empty()) {
        log("Image: file not found: %s", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes = fu->getDataFromFile(full);
    if (!initWithImageData(bytes.data(), bytes.size())) return false;
    _filePath = full;
    return true;
}

}  // namespace eng
