#pragma once

#include <string>
#include <vector>

#include "base/Math.h"
#include "base/Ref.h"

namespace eng {

class Image;

// A texture as the headless engine keeps it: the file's bytes and the pixel size. A PNG gives its
// size from its header; other formats (compressed atlases) are held with size 0 x 0, since frame
// sizes come from the atlas's frame list.
class Texture2D : public Ref {
  public:
    Texture2D();
    ~Texture2D() override;

    bool initWithImage(Image* image);
    bool initWithData(std::vector<unsigned char> bytes, const std::string& path);

    // Full path of the file, or the key the texture was cached under.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSizeInPixels() const;
    // Pixel size divided by the director's content scale factor.
    Size getContentSize() const;
    const std::vector<unsigned char>& getBytes() const { return _bytes; }

    // Filtering has no effect headless; kept so callers need no checks.
    void setAntiAliasTexParameters() {}
    void setAliasTexParameters() {}

  private:
    std::string _path;
    std::vector<unsigned char> _bytes;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
};

}  // namespace eng
