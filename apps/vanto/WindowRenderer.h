/*
 * Fills the target with one background colour when a frame begins, then draws quad records as
 * plain filled rectangles and skips records of other kinds.
 */
#pragma once
// Placeholder until the pixel backend lands: clears the target.
#include <SDL.h>

#include "render/Renderer.h"
#include "scene/GLView.h"

class WindowRenderer : public eng::Renderer {
public:
    explicit WindowRenderer(SDL_Renderer* sdl) : _sdl(sdl) {}

protected:
    void beginFrame() override {
        SDL_SetRenderDrawColor(_sdl, 20, 80, 50, 255);
        SDL_RenderClear(_sdl);
    }
    void drawRecord(const eng::DrawRecord& r, bool, const eng::Rect&) override {
        if (r.kind != eng::DrawKind::Quad) return;
        SDL_SetRenderDrawColor(_sdl, r.color.r, r.color.g, r.color.b, r.opacity);
        eng::GLView* v = getView();
        float sx = v->getScaleX(), sy = v->getScaleY();
        float fh = v->getFrameSize().height;
        // World y grows upwards and SDL's downwards, so the top edge is measured from the frame's
        // height: 720 high, scale 2, y 10 and height 20 give 720 - 30 * 2 = 660.
        SDL_FRect rect{r.worldPosition.x * sx, fh - (r.worldPosition.y + r.size.height) * sy, r.size.width * sx,
                       r.size.height * sy};
        SDL_RenderFillRectF(_sdl, &rect);
    }

private:
    SDL_Renderer* _sdl;
};
