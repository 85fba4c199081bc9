/*
 * Stores a copy of each draw handed over during playback, so the list can be read after the frame
 * has ended. Starting a frame drops the previous list, and the lookups scan what is left in draw
 * order.
 */
#include "render/RenderRecorder.h"

namespace eng {

void RenderRecorder::beginFrame() {
    _draws.clear();
}

void RenderRecorder::drawRecord(const DrawRecord& record, bool clipped, const Rect& clip) {
    _draws.push_back(RecordedDraw{record, clipped, clip});
}

const RecordedDraw* RenderRecorder::findByName(const std::string& name) const {
    for (const RecordedDraw& draw : _draws)
        if (draw.record.name == name) return &draw;
    return nullptr;
}

std::vector<std::string> RenderRecorder::drawnNames() const {
    std::vector<std::string> names;
    names.reserve(_draws.size());
    for (const RecordedDraw& draw : _draws) names.push_back(draw.record.name);
    return names;
}

// Compares addresses only and never follows the stored pointer, so a record may outlive its node.
int RenderRecorder::indexOf(const Node* node) const {
    for (size_t i = 0; i < _draws.size(); ++i)
        if (_draws[i].record.node == node) return static_cast<int>(i);
    return -1;
}

bool RenderRecorder::wasDrawn(const Node* node) const {
    return indexOf(node) >= 0;
}

}  // namespace eng
