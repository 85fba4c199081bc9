#pragma once

#include <string>
#include <unordered_map>

#include "resources/Texture2D.h"

namespace eng {

class Image;

// Textures by full path (or by the key given for a texture made from bytes). The cache holds one
// reference to each texture.
class TextureCache {
  public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // nullptr with a log line when the file is not found on the search paths.
    Texture2D* addImage(const std::string& path);
    // A texture from already loaded picture bytes (downloaded avatars); replaces one under the key.
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    ~TextureCache();

  private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, Texture2D*> _textures;
};

}  // namespace eng
