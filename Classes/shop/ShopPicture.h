#pragma once
// A framed picture of the atlas, nine-sliced up to the least size a dialog's fixed places need when
// our art is smaller (a larger picture keeps its own size). A missing frame is logged and an empty
// picture stands in.
#include <string>

#include "base/Math.h"

namespace eng {
class Node;
}

eng::Node* shop_pictureAtLeast(const char* name, const eng::Size& least);

// The frame of a small report window (the daily gift, the bankruptcy support): every touch claimed,
// the message-box picture from its corner at z 1 giving the window its size, and the title in the
// huge font, middle-top 30 units under the top at z 4 with the tag. Returns the window's size.
eng::Size shop_frameReportWindow(eng::Node* window, const std::string& title, int titleTag);
