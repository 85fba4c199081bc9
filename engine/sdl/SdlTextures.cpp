#include "sdl/SdlTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include "base/Log.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"

namespace eng {

namespace {
// No pixel lets anything through: such a picture can be copied without blending. The surface is
// already ARGB8888, so its alpha is read in place.
bool isOpaque(SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}
}  // namespace

SdlTextures::~SdlTextures() {
    clear();
    if (_placeholder.texture) SDL_DestroyTexture(_placeholder.texture);
}

void SdlTextures::release(Entry& entry) {
    if (!entry.placeholder && entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.source) entry.source->release();
    entry = Entry();
}

void SdlTextures::clear() {
    for (auto& kv : _entries) release(kv.second);
    _entries.clear();
}

const SdlTextures::Entry& SdlTextures::placeholder() {
    if (!_placeholder.texture) {
        // Two by two texels, stretched without filtering: a checker over the whole quad.
        const Uint32 magenta = 0xFFFF00FFu, black = 0xFF000000u;  // ARGB
        Uint32 texels[4] = {magenta, black, black, magenta};
        SDL_Texture* texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 2);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, texels, 2 * sizeof(Uint32));
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        } else {
            log("SdlTextures: cannot make the placeholder texture: %s", SDL_GetError());
        }
        _placeholder.texture = texture;
        _placeholder.width = 2;
        _placeholder.height = 2;
        _placeholder.placeholder = true;
    }
    return _placeholder;
}

const SdlTextures::Entry& SdlTextures::get(const std::string& key) {
    auto it = _entries.find(key);
    if (it != _entries.end()) {
        // A failed picture stays the checker: its log line was given and files are not re-read.
        if (it->second.placeholder) return it->second;
        if (TextureCache::getInstance()->getTextureForKey(key) == it->second.source) return it->second;
        release(it->second);
        it->second = load(key);
        return it->second;
    }
    return _entries.emplace(key, load(key)).first->second;
}

SdlTextures::Entry SdlTextures::load(const std::string& key) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* source = key.empty() ? nullptr : cache->getTextureForKey(key);
    if (!source && !key.empty()) source = cache->addImage(key);  // logs a missing file
    if (!source || source->getBytes().empty()) {
        log("SdlTextures: no picture for texture \"%s\"; drawing a placeholder", key.c_str());
        return placeholder();
    }
    const std::vector<unsigned char>& bytes = source->getBytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    // Textures in the canvas's own format: SDL's software blitters have fast paths for ARGB8888 onto
    // ARGB8888, tinted and faded blends included, and none for most other pairs.
    SDL_Surface* surface = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (decoded) SDL_FreeSurface(decoded);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(_renderer, surface) : nullptr;
    bool opaque = surface && isOpaque(surface);
    if (surface) SDL_FreeSurface(surface);
    if (!texture) {
        log("SdlTextures: texture \"%s\" cannot be decoded (%s); drawing a placeholder", key.c_str(),
            IMG_GetError());
        return placeholder();
    }
    Entry entry;
    entry.texture = texture;
    entry.opaque = opaque;
    SDL_QueryTexture(texture, nullptr, nullptr, &entry.width, &entry.height);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry.source = source;
    entry.serial = ++_decoded;
    source->retain();
    return entry;
}

}  // namespace eng
