/*
 * Fills a texture's bytes and pixel size from an image or from raw file bytes. Both init calls
 * refuse empty input and leave the texture as it was; the size getters work from the pixels stored
 * there.
 */
#include "resources/Texture2D.h"

#include "resources/Image.h"
#include "resources/ResourceScale.h"

namespace eng {

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() = default;

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getData().empty()) return false;
    _bytes = image->getData();
    _pixelsWide = image->getWidth();
    _pixelsHigh = image->getHeight();
    // A path set beforehand wins: TextureCache sets its key first and keeps it here.
    if (_path.empty()) _path = image->getFilePath();
    return true;
}

bool Texture2D::initWithData(std::vector<unsigned char> bytes, const std::string& path) {
    if (bytes.empty()) return false;
    Image::Format format;
    int w = 0, h = 0;
    if (Image::readPictureSize(bytes.data(), bytes.size(), &format, &w, &h)) {
        _pixelsWide = w;
        _pixelsHigh = h;
    } else {
        // Also clears a size left by an earlier init.
        _pixelsWide = 0;
        _pixelsHigh = 0;
    }
    _bytes = std::move(bytes);
    _path = path;
    return true;
}

Size Texture2D::getContentSizeInPixels() const {
    return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
}

Size Texture2D::getContentSize() const {
    return getContentSizeInPixels() / ResourceScale::contentScaleFactor();
}

}  // namespace eng
