#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "resources/Texture2D.h"

namespace eng {

class Image;

// Textures by full path (or by the key given for a texture made from bytes). The cache holds one
// reference to each texture.
//
// A drawing backend decodes pictures into its own textures. So that no screen's first frame waits
// for that, a backend registers a preparer: every texture the cache takes in (an atlas page as its
// frame list loads, a font page, a picture file, an avatar) is handed to each preparer at once,
// while the screen is being prepared or built, not when it is first drawn. The registrations
// outlive the cache itself (the cache may be emptied or replaced while a backend lives).
class TextureCache {
  public:
    using Preparer = std::function<void(Texture2D*)>;
    static void addPreparer(const void* owner, Preparer preparer);
    static void removePreparer(const void* owner);
    static bool hasPreparers();

    static TextureCache* getInstance();
    static void destroyInstance();

    // nullptr with a log line when the file is not found on the search paths.
    Texture2D* addImage(const std::string& path);
    // A texture from already loaded picture bytes (downloaded avatars); replaces one under the key.
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    // The texture for a file, read now and handed to the preparers (again, if it was read before:
    // a backend made since then has not seen it). Only when a backend has registered; nullptr
    // otherwise, or when the file is missing.
    Texture2D* prepare(const std::string& path);

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    ~TextureCache();

  private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    static void handToPreparers(Texture2D* texture);

    std::unordered_map<std::string, Texture2D*> _textures;
};

}  // namespace eng
