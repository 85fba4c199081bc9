#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Math.h"

namespace eng {

class Node;

enum class DrawKind { Quad, Sprite, Text, Particles };

// How much of a picture a progress timer shows.
enum class ProgressKind { None, Bar, Radial };

// One character of a label: where it sits in the label's space and which part of the font's
// page it shows (page pixels). A glyph without a page rectangle (fixed metrics: no font to show)
// is drawn as a block in the text colour, so the text still shows where it is.
struct GlyphQuad {
    Rect quad;
    Rect source;
    int page = 0;  // which of the record's pages the source lies on
};

// One live particle, in the emitter's space.
struct ParticleQuad {
    Vec2 position;
    float size = 0.0f;
    float rotation = 0.0f;  // degrees, clockwise
    Color4B color;
};

// What a node draws: enough for a test to tell which node drew what, where and how, and for a
// pixel backend to paint it without ever looking at the node.
struct DrawRecord {
    DrawKind kind = DrawKind::Quad;
    std::string nodeType;       // "Sprite", "Label", ... as the drawing node names itself
    std::string name;           // the node's name
    int tag = -1;               // the node's tag
    std::string frameName;      // sprite frame, when drawn from one
    std::string textureName;    // texture file or key; empty for an untextured quad
    std::string text;           // label text
    AffineTransform transform;  // node space to world space
    Vec2 worldPosition;         // where the node's position point lies in world space
    Size size;                  // content size in node space
    Color3B color;              // displayed colour
    uint8_t opacity = 255;      // displayed opacity
    float globalZ = 0.0f;
    const Node* node = nullptr;  // identity only; never dereference after the frame

    // --- how it is painted
    // The part of the texture shown, in texture pixels. A rotated rectangle is given with its
    // upright size: the atlas holds it turned a quarter turn clockwise (so it covers height x
    // width pixels there).
    Rect textureRect;
    bool textureRotated = false;
    bool flippedX = false;
    bool flippedY = false;
    // Where the texture rectangle lands in node space (a trimmed frame sits inside its size).
    Rect quad;
    // Colour with opacity of the corners: bottom-left, bottom-right, top-left, top-right. They
    // differ only for gradients; a texture is multiplied by them.
    Color4B corners[4];
    // Nine-slice: the middle rectangle of the picture in texture pixels, measured like
    // textureRect from the upright picture's top-left; the corners keep their size.
    bool scale9 = false;
    Rect capInsets;
    // Progress timers: the kind, 0 to 100, the midpoint a bar grows from or a sweep turns
    // round (fractions of the quad), the bar's change rate, and a counter-clockwise sweep.
    ProgressKind progress = ProgressKind::None;
    float percentage = 100.0f;
    Vec2 midpoint = Vec2(0.5f, 0.5f);
    Vec2 barChangeRate = Vec2(1.0f, 1.0f);
    bool reverse = false;
    std::vector<GlyphQuad> glyphs;
    // A font of several pages: each page's texture by page number (textureName is the first).
    // Empty for a font of one page.
    std::vector<std::string> glyphPages;
    // Particles: their quads (centred squares, the texture rectangle on each), and whether they
    // add their light onto what lies under them instead of covering it.
    std::vector<ParticleQuad> particles;
    bool additive = false;

    // Every corner the displayed colour and opacity.
    void fillCorners() {
        for (Color4B& c : corners) c = Color4B(color, opacity);
    }
};

// One entry of the render queue. Draws carry a record; custom commands run a function when the
// queue is played (a clipping node turns the scissor on and off this way); scissor commands
// push and pop a clip rectangle on the view's scissor stack.
struct RenderCommand {
    enum class Type { Draw, Custom, PushScissor, PopScissor };

    Type type = Type::Draw;
    float globalZ = 0.0f;
    DrawRecord draw;
    std::function<void()> func;
    Rect scissorRect;  // world space, for PushScissor
};

}  // namespace eng
