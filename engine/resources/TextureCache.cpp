/*
 * Loads each texture once and passes it to the registered preparers as it enters the map. A path
 * is resolved to its full path, looked up, and read from disk only on a miss; a texture made from
 * an image goes in under the caller's own key. The map's reference is given up on removal, so
 * callers get borrowed pointers.
 */
#include "resources/TextureCache.h"

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"

namespace eng {

namespace {
TextureCache* s_instance = nullptr;

// Built on first use, so a registration made while other static objects are being initialised
// still finds a live list.
std::vector<std::pair<const void*, TextureCache::Preparer>>& preparers() {
    static std::vector<std::pair<const void*, TextureCache::Preparer>> list;
    return list;
}
}  // namespace

void TextureCache::addPreparer(const void* owner, Preparer preparer) {
    // Keeps one entry per owner: registering again replaces the earlier preparer and puts it last,
    // and an empty preparer just unregisters the owner.
    removePreparer(owner);
    if (owner && preparer) preparers().emplace_back(owner, std::move(preparer));
}

void TextureCache::removePreparer(const void* owner) {
    auto& list = preparers();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first == owner) {
            list.erase(it);
            return;
        }
    }
}

bool TextureCache::hasPreparers() {
    return !preparers().empty();
}

void TextureCache::handToPreparers(Texture2D* texture) {
    if (!texture) return;
    // A copy: a preparer may register or leave while it runs.
    const auto list = preparers();
    for (const auto& entry : list) entry.second(texture);
}

TextureCache* TextureCache::getInstance() {
    if (!s_instance) s_instance = new TextureCache();
    return s_instance;
}

void TextureCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string full = keyFor(path);
    if (full.empty()) {
        log("TextureCache: image not found: %s", path.c_str());
        return nullptr;
    }
    auto it = _textures.find(full);
    if (it != _textures.end()) return it->second;
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(full);
    Texture2D* texture = new Texture2D();
    if (!texture->initWithData(std::move(bytes), full)) {
        log("TextureCache: image is empty: %s", full.c_str());
        texture->release();
        return nullptr;
    }
    _textures[full] = texture;
    handToPreparers(texture);
    return texture;
}

Texture2D* TextureCache::prepare(const std::string& path) {
    if (!hasPreparers()) return nullptr;
    // Asked before addImage, which stores a new file and hands it out itself; asking afterwards
    // would hand a new texture out twice.
    const bool known = getTextureForKey(path) != nullptr;
    Texture2D* texture = addImage(path);
    if (known) handToPreparers(texture);
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    Texture2D* texture = new Texture2D();
    texture->setPath(key);
    if (!texture->initWithImage(image)) {
        log("TextureCache: cannot make a texture for %s", key.c_str());
        texture->release();
        return nullptr;
    }
    // Runs once the new texture is ready, so an image that fails leaves the old texture in place.
    removeTextureForKey(key);
    _textures[key] = texture;
    handToPreparers(texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    // The key as given comes first, for textures stored under a caller's key; then it is tried as
    // a path.
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    std::string full = keyFor(key);
    it = full.empty() ? _textures.end() : _textures.find(full);
    return it != _textures.end() ? it->second : nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    Texture2D* texture = getTextureForKey(key);
    if (texture) removeTexture(texture);
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the first release, so nothing run by a texture's destruction can
    // find a released pointer in it.
    auto textures = std::move(_textures);
    _textures.clear();
    for (auto& kv : textures) kv.second->release();
}

}  // namespace eng
