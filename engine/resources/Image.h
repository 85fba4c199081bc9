#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace eng {

// Encoded picture bytes with the size read from their header. Nothing is decoded: headless, a
// picture only needs to be recognised and measured.
class Image : public Ref {
  public:
    enum class Format { UNKNOWN, PNG, JPG };

    Image();

    // False (with a log line) for empty bytes or bytes that are neither PNG nor JPEG.
    bool initWithImageData(const unsigned char* data, size_t length);
    // Reads the file through FileUtils; false when it is missing or not a picture.
    bool initWithImageFile(const std::string& path);

    Format getFileType() const { return _format; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<unsigned char>& getData() const { return _data; }
    const std::string& getFilePath() const { return _filePath; }

    // Size from a PNG or JPEG header; false when the bytes are not one or are cut short.
    static bool readPictureSize(const unsigned char* data, size_t length, Format* format, int* width,
                                int* height);

  private:
    Format _format = Format::UNKNOWN;
    int _width = 0;
    int _height = 0;
    std::vector<unsigned char> _data;
    std::string _filePath;
};

}  // namespace eng
