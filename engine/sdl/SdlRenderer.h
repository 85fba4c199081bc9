#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/Renderer.h"
#include "sdl/SdlTextures.h"

namespace eng {

// Paints the render queue with an SDL renderer (a window's, or a software renderer on a
// surface): every draw record becomes textured triangles through SDL_RenderGeometry, so the
// node's whole transform applies, and the clip rectangle in force becomes SDL's clip rectangle.
// The design space (the director's window size, origin bottom-left) is stretched over the
// renderer's output. The SDL renderer is not owned; it must outlive this backend.
//
// A frame's draws are gathered as the queue plays and painted when it ends. On the software
// renderer the bottom of the frame that drew exactly as the frame before it did (a table's felt
// and centre pictures) is painted once into a picture of the output's size, the static layer,
// and copied from then on; any change to one of its draws, to their order, to the output's size
// or to the clear colour paints it again.
class SdlRenderer : public Renderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* getSdlRenderer() const { return _sdl; }
    SdlTextures& getTextures() { return _textures; }

    // What the frame is cleared to before the queue is played. Opaque black by default.
    void setClearColor(const Color4B& color) { _clear = color; }
    // The design size stretched over the output; by default the director's window size (the
    // output's own pixel size when there is no view).
    void setDesignSize(const Size& size) { _fixedDesign = size; }

    // Where a design-space point lands on the output, in pixels from its top-left (valid after
    // a frame was played, or after updateMapping()).
    Vec2 toPixel(const Vec2& world) const { return _toPixels.apply(world); }
    void updateMapping();

    // The surface a software renderer draws into. Given it, the draws SDL's software renderer makes
    // slowly (blended fills, stretched and tinted pictures) are put straight onto its pixels, with
    // the pixels SDL would give, and the static layer is kept as a copy of those pixels.
    void setOutputSurface(SDL_Surface* surface) { _output = surface; }
    // Drawing straight onto the output surface; on by default (a test turns it off to compare).
    void setDirectDraw(bool on) { _directOn = on; }

    // The static layer; on by default (it only ever applies on the software renderer).
    void setStaticLayer(bool on) { _staticLayerOn = on; }
    // How many draws the static layer held in the last frame (0: none).
    size_t getStaticDrawCount() const { return _staticCount; }

  protected:
    void beginFrame() override;
    void drawRecord(const DrawRecord& record, bool clipped, const Rect& clip) override;
    void endFrame() override;

  private:
    struct Picture;
    // A draw of the frame as it will be painted: the record, the output's clip in force (pixels)
    // and the decodings of the textures it reads, which tell a redecoded picture apart.
    struct Pending {
        DrawRecord record;
        AffineTransform toPixels;
        bool clipped = false;
        SDL_Rect clip{0, 0, 0, 0};
        std::vector<unsigned> serials;
    };
    // False when the clip leaves nothing to draw in; the clip rectangle in output pixels.
    bool clipPixels(bool clipped, const Rect& clip, SDL_Rect* out) const;
    void applyClip(bool clipped, const SDL_Rect& clip);
    // Points SDL at a target (nullptr: the output) and puts the clip in force back on it.
    void retarget(SDL_Texture* target);
    void paint(const Pending& draw);
    std::vector<unsigned> texturesOf(const DrawRecord& record);
    static bool samePixels(const Pending& a, const Pending& b);
    // How many of the frame's draws the static layer can hold, painting it again when needed.
    size_t prepareStaticLayer();
    bool paintStaticLayer(size_t count);
    void vertex(const AffineTransform& toPixels, const Vec2& p, SDL_FPoint uv, SDL_Color color);
    void quadIndices(int first);
    // One quad of a picture (corners bottom-left, bottom-right, top-left, top-right).
    void cell(const AffineTransform& toPixels, const Picture& picture, const Vec2 corners[4],
              const SDL_FPoint uvs[4], const SDL_Color colors[4]);
    // Nothing of the record can reach the canvas: fully transparent, or a plain picture wholly off it.
    bool cannotShow(const DrawRecord& record, const AffineTransform& toPixels) const;
    void drawPicture(const DrawRecord& record, const AffineTransform& toPixels);
    // Fast paths for upright quads the software renderer would otherwise rasterise or stretch
    // again every frame; false when the record needs the general path.
    bool fillUpright(const DrawRecord& record, const AffineTransform& toPixels);
    bool copyStretched(const DrawRecord& record, const Picture& picture, const SdlTextures::Entry& entry,
                       const AffineTransform& toPixels);
    void dropStretched(bool all);
    void drawScale9(const DrawRecord& record, const Picture& picture, const AffineTransform& toPixels);
    void drawBar(const DrawRecord& record, const Picture& picture, const AffineTransform& toPixels);
    void drawRadial(const DrawRecord& record, const Picture& picture, const AffineTransform& toPixels);
    void drawGlyphs(const DrawRecord& record, const AffineTransform& toPixels);
    void drawParticles(const DrawRecord& record, const AffineTransform& toPixels);
    void flush(SDL_Texture* texture);
    // Straight onto the output: false when this draw must go through SDL.
    bool direct() const { return _output && _directOn && _target == nullptr; }
    bool directFill(const SDL_Rect& rect, const Color4B& color);
    // An upright quad of a texture (output corners bottom-left, bottom-right, top-left, top-right).
    bool directQuad(SDL_Texture* texture, const Vec2 px[4], const SDL_FPoint uvs[4], SDL_Color color);
    bool copyStaticLayerOut();
    // Puts a part of the static layer back on the output (a rectangle within it).
    void copyStaticLayerIn(const SDL_Rect& rect);
    // The output pixels a draw can change, cut to its clip; false when none.
    bool coveredBy(const Pending& draw, SDL_Rect* out) const;

    SDL_Renderer* _sdl;
    SdlTextures _textures;
    SDL_Surface* _output = nullptr;
    bool _directOn = true;
    SDL_Surface* _staticPixels = nullptr;  // the static layer as pixels, beside an output surface
    bool _staticFresh = false;             // painted on the output this frame
    // What the last frame drew over the pixel layer, when it drew over one.
    std::vector<SDL_Rect> _covered;
    bool _coveredKnown = false;
    Color4B _clear = Color4B(0, 0, 0, 255);
    Size _fixedDesign;
    AffineTransform _toPixels;  // design space to output pixels
    int _outW = 0, _outH = 0;
    bool _clipOn = false;
    SDL_Rect _clipRect{0, 0, 0, 0};
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    // Large opaque pictures drawn stretched at the same size frame after frame (backgrounds) are
    // stretched once into a texture of their own and copied from then on. A size is kept once
    // it was asked for in two frames running, so a picture that grows or shrinks is not.
    bool _software = false;
    struct Stretched {
        SDL_Texture* texture = nullptr;
        bool used = false;
    };
    std::unordered_map<std::string, Stretched> _stretched;
    std::unordered_set<std::string> _stretchAsked, _stretchAskedNow;
    SDL_Texture* _target = nullptr;  // what SDL draws into now; nullptr: the output
    // This frame's draws, the last frame's, and those painted into the static layer.
    std::vector<Pending> _frame, _last, _static;
    bool _staticLayerOn = true;
    SDL_Texture* _staticLayer = nullptr;
    size_t _staticCount = 0;
    int _staticW = 0, _staticH = 0;
    Color4B _staticClear;
    float _staticScale = 0.0f;
};

}  // namespace eng
