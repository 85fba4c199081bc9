#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Color.h"
#include "base/Math.h"

namespace eng {

class Node;

enum class DrawKind { Quad, Sprite, Text };

// What a node would draw: enough for a test to tell which node drew what, where and how.
struct DrawRecord {
    DrawKind kind = DrawKind::Quad;
    std::string nodeType;     // "Sprite", "Label", ... as the drawing node names itself
    std::string name;         // the node's name
    int tag = -1;             // the node's tag
    std::string frameName;    // sprite frame, when drawn from one
    std::string textureName;  // texture file or key
    std::string text;         // label text
    AffineTransform transform;  // node space to world space
    Vec2 worldPosition;       // where the node's position point lies in world space
    Size size;                // content size in node space
    Color3B color;            // displayed colour
    uint8_t opacity = 255;    // displayed opacity
    float globalZ = 0.0f;
    const Node* node = nullptr;  // identity only; never dereference after the frame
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
