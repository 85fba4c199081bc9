#pragma once
// A framed picture of the atlas, nine-sliced up to the least size a dialog's fixed places need when
// our art is smaller (a larger picture keeps its own size). A missing frame is logged and an empty
// picture stands in.
#include "base/Math.h"

namespace eng {
class Node;
}

eng::Node* shop_pictureAtLeast(const char* name, const eng::Size& least);
