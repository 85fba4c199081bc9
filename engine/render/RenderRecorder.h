#pragma once

#include <string>
#include <vector>

#include "render/Renderer.h"

namespace eng {

// A draw as it was played: the record and the clip rectangle in force.
struct RecordedDraw {
    DrawRecord record;
    bool clipped = false;
    Rect clip;
};

// Keeps what the last played frame drew, in order, for tests to read.
class RenderRecorder : public Renderer {
  public:
    const std::vector<RecordedDraw>& getDraws() const { return _draws; }
    // The first draw by a node of that name, or nullptr.
    const RecordedDraw* findByName(const std::string& name) const;
    // Names of the drawing nodes, in draw order.
    std::vector<std::string> drawnNames() const;
    bool wasDrawn(const Node* node) const;
    // Index of the node's first draw, or -1.
    int indexOf(const Node* node) const;
    int getFrameCount() const { return _frames; }
    void clear() { _draws.clear(); }

  protected:
    void beginFrame() override;
    void drawRecord(const DrawRecord& record, bool clipped, const Rect& clip) override;
    void endFrame() override { ++_frames; }

  private:
    std::vector<RecordedDraw> _draws;
    int _frames = 0;
};

}  // namespace eng
