#pragma once

#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Texture2D;

// The SDL textures of one SDL renderer, by texture key. A texture is decoded from the bytes the
// engine's texture cache holds as soon as the cache takes it in (the textures set registers with
// the cache for that), or else the first time it is drawn; a key whose picture is missing or
// cannot be decoded is logged once and drawn as a magenta-and-black checker from then on.
class SdlTextures {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // never null: the placeholder when the picture failed
        int width = 1;
        int height = 1;
        bool placeholder = false;
        bool opaque = false;          // every pixel fully opaque
        Texture2D* source = nullptr;  // the engine texture it was decoded from (retained)
        unsigned serial = 0;          // which decoding this is: a texture decoded again gets a new one
    };

    explicit SdlTextures(SDL_Renderer* renderer);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // The texture for a key (a file name or path, or the key a texture was cached under). A key
    // the engine's cache now holds a different texture for (an avatar replaced) is decoded
    // again.
    const Entry& get(const std::string& key);
    // The checker drawn for pictures that failed.
    const Entry& placeholder();
    // Drops every SDL texture (they are decoded again when next drawn).
    void clear();
    // Drops the textures of pictures the engine's cache no longer holds (a game's atlases unloaded
    // as the player leaves it), so that they do not stay decoded, with their source, for the
    // program's life. A picture still drawn is decoded again from the cache when next drawn.
    void dropForgotten();
    size_t size() const { return _entries.size(); }

  private:
    Entry load(const std::string& key);
    void release(Entry& entry);

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, Entry> _entries;
    Entry _placeholder;
    unsigned _decoded = 0;
    bool _loading = false;
};

}  // namespace eng
