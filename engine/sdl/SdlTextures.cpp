#include "sdl/SdlTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "base/Log.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"

namespace eng {

namespace {
// No pixel lets anything through: such a picture can be copied without blending. Read on the
// decoded picture in its own format: one without an alpha channel is opaque unread, and the scan
// stops at the first pixel that is not.
bool isOpaque(SDL_Surface* decoded) {
    const SDL_PixelFormat* f = decoded->format;
    if (f->Amask == 0) return true;
    for (int y = 0; y < decoded->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(decoded->pixels) + y * decoded->pitch);
        for (int x = 0; x < decoded->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) return false;
    }
    return true;
}

// A decoded picture whose pixels can go into the texture by a plain conversion: 32 bits with
// alpha, or 24 without, and no palette or colour key (those go through SDL's surface conversion).
bool convertsDirectly(SDL_Surface* decoded) {
    const SDL_PixelFormat* f = decoded->format;
    if (f->palette || SDL_HasColorKey(decoded)) return false;
    return (f->BytesPerPixel == 4 && f->Amask != 0) || (f->BytesPerPixel == 3 && f->Amask == 0);
}

// The picture as an ARGB8888 texture, converted once: straight into the pixels of the software
// renderer's texture, or into one buffer handed to an accelerated renderer (whose streaming
// textures would keep a second copy of every picture for their lifetime).
SDL_Texture* textureFrom(SDL_Renderer* renderer, SDL_Surface* decoded) {
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    const int access = software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, decoded->w, decoded->h);
    if (!texture) return nullptr;
    bool done = false;
    if (software) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            done = SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels,
                                     decoded->pitch, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
            SDL_UnlockTexture(texture);
        }
    } else {
        std::vector<Uint32> pixels(static_cast<size_t>(decoded->w) * static_cast<size_t>(decoded->h));
        const int pitch = decoded->w * 4;
        done = SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels,
                                 decoded->pitch, SDL_PIXELFORMAT_ARGB8888, pixels.data(), pitch) == 0 &&
               SDL_UpdateTexture(texture, nullptr, pixels.data(), pitch) == 0;
    }
    if (!done) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}
}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : _renderer(renderer) {
    // A picture this set reads into the cache itself is decoded by the load that reads it.
    TextureCache::addPreparer(this, [this](Texture2D* texture) {
        if (!_loading && texture && !texture->getPath().empty()) get(texture->getPath());
    });
}

SdlTextures::~SdlTextures() {
    TextureCache::removePreparer(this);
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

void SdlTextures::dropForgotten() {
    const TextureCache* cache = TextureCache::getInstance();
    for (auto it = _entries.begin(); it != _entries.end();) {
        // A failed picture keeps its checker (a damaged one is still in the cache, without the
        // source the entry never took), so that it is not read and logged again every frame.
        if (!it->second.placeholder && cache->getTextureForKey(it->first) != it->second.source) {
            release(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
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
    if (!source && !key.empty()) {
        _loading = true;
        source = cache->addImage(key);  // logs a missing file
        _loading = false;
    }
    if (!source || source->getBytes().empty()) {
        log("SdlTextures: no picture for texture \"%s\"; drawing a placeholder", key.c_str());
        return placeholder();
    }
    const std::vector<unsigned char>& bytes = source->getBytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    // Textures in the canvas's own format: SDL's software blitters have fast paths for ARGB8888 onto
    // ARGB8888, tinted and faded blends included, and none for most other pairs.
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    if (decoded && convertsDirectly(decoded)) {
        texture = textureFrom(_renderer, decoded);
        opaque = texture && isOpaque(decoded);
    } else if (decoded) {
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        texture = surface ? SDL_CreateTextureFromSurface(_renderer, surface) : nullptr;
        opaque = texture && isOpaque(surface);
        if (surface) SDL_FreeSurface(surface);
    }
    if (decoded) SDL_FreeSurface(decoded);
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
