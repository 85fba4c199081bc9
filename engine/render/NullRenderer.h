#pragma once

#include "render/Renderer.h"

namespace eng {

// Plays commands (so scissor state stays consistent) and draws nothing.
class NullRenderer : public Renderer {
  protected:
    void drawRecord(const DrawRecord&, bool, const Rect&) override {}
};

}  // namespace eng
