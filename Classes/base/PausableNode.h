#pragma once
// A layer whose drawing can be switched off and on without touching its children or their
// actions: while paused neither it nor any descendant is drawn, but everything keeps running.
#include "scene/Layer.h"

class PausableNode : public eng::Layer {
  public:
    static PausableNode* create();

    void pauseRender() { _renderPaused = true; }
    void resumeRender() { _renderPaused = false; }
    bool isRenderPaused() const { return _renderPaused; }

    void visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform,
               uint32_t parentFlags) override;
    void draw(eng::Renderer* renderer, const eng::AffineTransform& transform, uint32_t flags) override;

  protected:
    PausableNode() = default;

  private:
    bool _renderPaused = false;
};
