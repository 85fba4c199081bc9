#pragma once

#include <vector>

#include "render/RenderCommand.h"

namespace eng {

class GLView;

// Collects the commands of one visit, then plays them: commands are ordered by global z
// (stable, so equal z keeps visit order), custom and scissor commands act on the view's scissor
// state as they come, and each draw is handed to the backend with the clip rectangle in force.
class Renderer {
  public:
    virtual ~Renderer() = default;

    void addCommand(RenderCommand command);
    void addDraw(const DrawRecord& record);
    void addDraw(DrawRecord&& record);
    void addCustomCommand(float globalZ, std::function<void()> func);
    void addPushScissor(float globalZ, const Rect& rect);
    void addPopScissor(float globalZ);

    // Plays the queued commands and empties the queue.
    void render();
    // Drops queued commands without playing them.
    void clearQueue() { _queue.clear(); }
    size_t getQueuedCount() const { return _queue.size(); }

    // The view whose scissor state commands change and draws are clipped by; none by default.
    void setView(GLView* view) { _view = view; }
    GLView* getView() const { return _view; }

  protected:
    virtual void beginFrame() {}
    // clipped: the scissor test is on and clip is its rectangle (world space).
    virtual void drawRecord(const DrawRecord& record, bool clipped, const Rect& clip) = 0;
    virtual void endFrame() {}

  private:
    void play(const RenderCommand& command);

    std::vector<RenderCommand> _queue;
    std::vector<RenderCommand> _playing;  // kept between frames for its capacity
    std::vector<size_t> _order;
    GLView* _view = nullptr;
};

}  // namespace eng
